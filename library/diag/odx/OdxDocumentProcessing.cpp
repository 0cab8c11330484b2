// The ODX step of the diagnostic library's build: index every parked
// document, resolve all references, then read the variants of each ODX
// document into ECUs.
#include "diag/CDiagnoseLib.h"
#include "diag/odx/OdxReadContext.h"
#include "diag/odx/OdxRefIndex.h"
#include "util/Platform.h"
#include "xml/NanoXML.h"

#include <memory>
#include <utility>

namespace {

// Roots that no load call parked each count as a source of their own.
constexpr uint32_t kUnparkedSource = 0x80000000u;

std::string ElapsedText(uint32_t start)
{
    return std::to_string(static_cast<int32_t>(platform::GetTickCount() - start)) + "ms";
}

// The DIAG-LAYER-CONTAINER of an "ODX" root; null for other roots.
const NanoXML* OdxContainer(const NanoXML* root)
{
    return root != nullptr && root->GetName() == "ODX" ? root->FindChild(std::string_view("DIAG-LAYER-CONTAINER"))
                                                      : nullptr;
}

} // namespace

bool CDiagnoseLib::ProcessOdxDocuments()
{
    auto owned = std::make_unique<OdxRefIndex>();
    OdxRefIndex& index = *owned;
    OdxLogText notes;
    const auto& roots = source_.GetChildren();
    // The elements of the documents that give ECUs, counted while indexing.
    uint64_t elements = 0;
    for (size_t i = 0; i < roots.size(); ++i) {
        NanoXML* root = roots[i];
        if (root == nullptr) {
            continue;
        }
        const uint32_t source = GetSourceOf(root);
        index.SetSource(source != 0 ? source : kUnparkedSource | static_cast<uint32_t>(i));
        const uint64_t before = index.GetIndexedCount();
        index.AddElement(root);
        index.AddSubtree(root);
        if (OdxContainer(root) != nullptr) {
            elements += index.GetIndexedCount() - before;
        }
    }

    const uint32_t resolveStart = platform::GetTickCount();
    index.Resolve();
    log_ += "ODX Refs multicore: " + ElapsedText(resolveStart) + "\r\n";
    // The links are in the documents now; the index goes before the model
    // is built, so that the two never take memory at the same time.
    const std::string resolvedLine = "NEW: Resolved REFS:" + std::to_string(index.GetResolvedCount()) +
                                     " Unresolved REFS:" + std::to_string(index.GetUnresolvedCount()) + "\r\n";
    const OdxDtcListMap dtcLists = MakeOdxDtcListMap(index.TakeDtcLists());
    owned.reset();

    OdxDopMap dops;
    for (const NanoXML* root : roots) {
        if (const NanoXML* container = OdxContainer(root)) {
            std::vector<NanoXML*> list;
            container->FindAllLinked(list, "DATA-OBJECT-PROP", "", "DATA-OBJECT-PROPS", 5);
            dops.emplace(container->GetAttribute("ID"), std::move(list));
        }
    }

    DiagObjectBudget budget(odxLimits_.baseObjects, odxLimits_.objectsPerElement, elements);

    uint32_t lastStart = resolveStart;
    for (const NanoXML* root : roots) {
        const NanoXML* container = OdxContainer(root);
        if (container == nullptr) {
            continue;
        }
        lastStart = platform::GetTickCount();
        sourceFormat_ = "ODX_" + root->GetAttribute("MODEL-VERSION");
        std::vector<NanoXML*> variants;
        container->FindAllLinked(variants, "BASE-VARIANT", "", "BASE-VARIANTS", 6);
        container->FindAllLinked(variants, "ECU-VARIANT", "", "ECU-VARIANTS", 6);
        OdxReadContext context;
        context.containerId = container->GetAttribute("ID");
        context.dops = &dops;
        context.notes = &notes;
        context.limits = odxLimits_;
        context.budget = &budget;
        context.dtcLists = &dtcLists;
        for (const NanoXML* variant : variants) {
            auto ecu = std::make_unique<CECU>(variant->GetName().str());
            ecu->ReadOdxVariant(variant, context);
            AppendEcu(std::move(ecu));
        }
        log_ += resolvedLine;
        log_ += NanoXmlLog::Take();
    }
    timeOdx_ += platform::GetTickCount() - lastStart;
    log_ += notes.GetText();
    return true;
}
