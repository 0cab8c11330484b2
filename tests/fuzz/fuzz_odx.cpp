// Fuzz target of the ODX readers: any bytes parsed as an XML document; an
// "ODX" document element is parked in a diagnostic library, built (index,
// resolution, variants, services, parameters and DTCs), every request and
// response encoded, and the model written as a DiagnoseLib document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diag/CDiagnoseLib.h"
#include "diag/CECU.h"
#include "diag/CFunctionalClass.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"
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
    limits.readingBytes = uint64_t(1) << 20;
    limits.readingBytesPerElement = 1024;
    limits.modelBytes = uint64_t(8) << 20;
    library.SetOdxLimits(limits);
    library.GetSourceElement().AddChild(document.release());
    library.Build();
    // The encoder walks what the readers made of the fields: each message
    // within its length, as the window encodes it.
    std::vector<unsigned char> bytes;
    for (const auto& ecu : library.GetEcus()) {
        for (const auto& functionalClass : ecu->GetClassesAsRead()) {
            for (const auto& service : functionalClass->GetServices()) {
                for (const auto& range :
                     {service->GetRequests(), service->GetPositiveResponses(), service->GetNegativeResponses()}) {
                    for (const auto& function : range) {
                        bytes.assign(function->Encode(nullptr, 0), 0);
                        function->Encode(bytes.data(), bytes.size());
                    }
                }
            }
        }
    }
    library.SetGroupBySid(true);
    library.CreateDiagnoseLibXml();
    NanoXML::TakeLog();
    return 0;
}
