// The ODX step of the diagnostic library's build: index every parked
// document, resolve all references, then read the variants of each ODX
// document into ECUs.
#include "diag/CDiagnoseLib.h"
#include "diag/odx/OdxReadContext.h"
#include "diag/odx/OdxRefIndex.h"
#include "util/Platform.h"
#include "xml/NanoXML.h"

#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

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
    for (size_t i = 0; i < roots.size(); ++i) {
        NanoXML* root = roots[i];
        if (root == nullptr) {
            continue;
        }
        const uint32_t source = GetSourceOf(root);
        index.SetSource(source != 0 ? source : kUnparkedSource | static_cast<uint32_t>(i));
        index.AddElement(root);
        index.AddSubtree(root);
    }

    const uint32_t resolveStart = platform::GetTickCount();
    index.Resolve();
    log_ += "ODX Refs multicore: " + ElapsedText(resolveStart) + "\r\n";
    // The links are in the documents now; the index goes before the model
    // is built, so that the two never take memory at the same time.
    const std::string resolvedLine = "NEW: Resolved REFS:" + std::to_string(index.GetResolvedCount()) +
                                     " Unresolved REFS:" + std::to_string(index.GetUnresolvedCount()) + "\r\n";
    owned.reset();

    OdxDopMap dops;
    for (const NanoXML* root : roots) {
        if (const NanoXML* container = OdxContainer(root)) {
            std::vector<NanoXML*> list;
            container->FindAllLinked(list, "DATA-OBJECT-PROP", "", "DATA-OBJECT-PROPS", 5);
            dops.emplace(container->GetAttribute("ID"), std::move(list));
        }
    }

    uint64_t elements = 0;
    for (const NanoXML* root : roots) {
        if (OdxContainer(root) != nullptr) {
            elements += 1 + root->CountDescendants();
        }
    }
    DiagObjectBudget budget(odxLimits_.baseObjects, odxLimits_.objectsPerElement, elements);

    // The variants of each ODX root, and the sources (a file, or all entries
    // of an archive) that hold any.
    std::vector<std::vector<NanoXML*>> variantsOf(roots.size());
    std::unordered_set<uint32_t> sourcesWithVariants;
    for (size_t i = 0; i < roots.size(); ++i) {
        if (const NanoXML* container = OdxContainer(roots[i])) {
            container->FindAllLinked(variantsOf[i], "BASE-VARIANT", "", "BASE-VARIANTS", 6);
            container->FindAllLinked(variantsOf[i], "ECU-VARIANT", "", "ECU-VARIANTS", 6);
            if (!variantsOf[i].empty()) {
                sourcesWithVariants.insert(GetSourceOf(roots[i]));
            }
        }
    }

    uint32_t lastStart = resolveStart;
    for (size_t i = 0; i < roots.size(); ++i) {
        const NanoXML* root = roots[i];
        // A file that gives no ECU says so: it holds only protocol or
        // comparam layers, or a container without variants.
        if (root != nullptr && root->GetName() == "ODX" && variantsOf[i].empty() &&
            (GetSourceOf(root) == 0 || sourcesWithVariants.count(GetSourceOf(root)) == 0)) {
            log_ += "ODX Warning: no base or ECU variant in " + root->GetAttribute("DiagnoseLibSrc") + "\r\n";
        }
        const NanoXML* container = OdxContainer(root);
        if (container == nullptr) {
            continue;
        }
        lastStart = platform::GetTickCount();
        sourceFormat_ = "ODX_" + root->GetAttribute("MODEL-VERSION");
        const std::vector<NanoXML*>& variants = variantsOf[i];
        OdxReadContext context;
        context.containerId = container->GetAttribute("ID");
        context.dops = &dops;
        context.notes = &notes;
        context.limits = odxLimits_;
        context.budget = &budget;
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
