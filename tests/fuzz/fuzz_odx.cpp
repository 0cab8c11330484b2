// Fuzz target of the ODX readers: any bytes parsed as an XML document; an
// "ODX" document element is parked in a diagnostic library, built (index,
// resolution, variants, services, parameters and DTCs), and the model
// written as a DiagnoseLib document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "diag/CDiagnoseLib.h"
#include "xml/NanoXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto document = std::make_unique<NanoXML>();
    NanoXmlParseResult result;
    document->Parse(text.c_str(), false, text.size(), 0, 0, result);
    if (!result.Complete() || document->GetName() != "ODX") {
        return 0;
    }
    CDiagnoseLib library;
    // A small bound keeps every run short; the bound itself is what is tested.
    OdxReadLimits limits;
    limits.baseObjects = 5000;
    limits.objectsPerElement = 4;
    library.SetOdxLimits(limits);
    library.GetSourceElement().AddChild(document.release());
    library.Build();
    library.SetGroupBySid(true);
    library.CreateDiagnoseLibXml();
    NanoXML::TakeLog();
    return 0;
}
