// Fuzz target of the PDX entry point: any bytes opened as a ZIP archive from
// memory, its ODX entries parked and built; the entry list read as the
// desktop program reads it.
#include <cstddef>
#include <cstdint>

#include "diag/CDiagnoseLib.h"
#include "diag/PdxArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PdxArchive archive;
    if (!archive.OpenMemory(data, size)) {
        return 0;
    }
    const uint64_t count = archive.GetEntryCount();
    for (uint64_t index = 0; index < count && index < 64; ++index) {
        PdxArchive::Entry entry;
        archive.Stat(index, entry);
    }
    CDiagnoseLib library;
    // Small bounds keep every run short; the bounds themselves are what is tested.
    CDiagnoseLib::PdxLimits limits;
    limits.entryBytes = 1 << 20;
    limits.loadBytes = 4 << 20;
    library.SetPdxLimits(limits);
    const char* const skip[] = {"skip.odx"};
    library.LoadPdxArchive(archive, "fuzz.pdx", true, skip, 1);
    library.CreateDiagnoseLibXml();
    return 0;
}
