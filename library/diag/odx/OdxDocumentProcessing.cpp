// The ODX step of the diagnostic library's build: index every parked
// document, resolve all references, then read the variants of each ODX
// document into ECUs.
#include "diag/CDiagnoseLib.h"
#include "diag/DiagLimits.h"
#include "diag/odx/OdxReadContext.h"
#include "diag/odx/OdxRefIndex.h"
#include "diag/odx/OdxVariantReader.h"
#include "util/Platform.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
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

// What the step takes of one container, found in one walk instead of three
// FindAllLinked searches. The walk is theirs (children in document order,
// continued below the end of each element's link chain, 6 levels deep; a
// search of 5 levels sees the elements that have at least 1 level left) and
// each list is what its search gives.
struct ContainerContent {
    // DATA-OBJECT-PROP in DATA-OBJECT-PROPS, at most 5 levels deep.
    std::vector<NanoXML*> dops;
    // BASE-VARIANT in BASE-VARIANTS, then ECU-VARIANT in ECU-VARIANTS.
    std::vector<NanoXML*> variants;
};

ContainerContent ReadContainerContent(const NanoXML* container)
{
    constexpr int32_t kVariantDepth = 6;
    ContainerContent content;
    std::vector<NanoXML*> ecuVariants;
    std::unordered_set<const NanoXML*> seenDops;
    std::unordered_set<const NanoXML*> seenVariants;
    const auto collect = [](std::vector<NanoXML*>& list, std::unordered_set<const NanoXML*>& seen, NanoXML* end) {
        if (seen.insert(end).second) {
            list.push_back(end);
        }
    };
    struct Item {
        const NanoXML* element;
        int32_t depth;
    };
    std::vector<Item> pending{{container, kVariantDepth}};
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        // Most elements link nowhere: they are their own end.
        NanoXML* end = item.element->GetLink() == nullptr ? const_cast<NanoXML*>(item.element)
                                                          : item.element->GetLinkEnd();
        const NanoXmlString& name = end->GetName();
        const auto parentIs = [&item](std::string_view wanted) {
            const NanoXML* parent = item.element->GetParent();
            return (parent != nullptr ? parent->GetName().view() : std::string_view()) == wanted;
        };
        if (name == "DATA-OBJECT-PROP") {
            if (item.depth >= 1 && parentIs("DATA-OBJECT-PROPS")) {
                collect(content.dops, seenDops, end);
            }
        } else if (name == "BASE-VARIANT") {
            if (parentIs("BASE-VARIANTS")) {
                collect(content.variants, seenVariants, end);
            }
        } else if (name == "ECU-VARIANT") {
            if (parentIs("ECU-VARIANTS")) {
                collect(ecuVariants, seenVariants, end);
            }
        }
        if (item.depth < 1) {
            continue;
        }
        const auto& children = end->GetChildren();
        for (size_t i = children.size(); i > 0; --i) {
            pending.push_back({children[i - 1], item.depth - 1});
        }
    }
    content.variants.insert(content.variants.end(), ecuVariants.begin(), ecuVariants.end());
    return content;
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
    // The time of a later build is no news: the line counts by its words,
    // as the variants' times do.
    const size_t timeLine = log_.size();
    log_ += "ODX Refs multicore: " + ElapsedText(resolveStart) + "\r\n";
    buildLines_.CountAs(timeLine, log_.size(), "ODX Refs multicore");
    // The links are in the documents now; the index goes before the model
    // is built, so that the two never take memory at the same time.
    const std::string resolvedLine = "NEW: Resolved REFS:" + std::to_string(index.GetResolvedCount()) +
                                     " Unresolved REFS:" + std::to_string(index.GetUnresolvedCount()) + "\r\n";
    const OdxDtcListMap dtcLists = MakeOdxDtcListMap(index.TakeDtcLists());
    owned.reset();

    // The data objects and variants of each ODX root, and the sources (a
    // file, or all entries of an archive) that hold any variant.
    OdxDopMap dops;
    std::vector<std::vector<NanoXML*>> variantsOf(roots.size());
    std::unordered_set<uint32_t> sourcesWithVariants;
    for (size_t i = 0; i < roots.size(); ++i) {
        if (const NanoXML* container = OdxContainer(roots[i])) {
            ContainerContent content = ReadContainerContent(container);
            dops.emplace(container->GetAttribute("ID"), std::move(content.dops));
            variantsOf[i] = std::move(content.variants);
            if (!variantsOf[i].empty()) {
                sourcesWithVariants.insert(GetSourceOf(roots[i]));
            }
        }
    }

    // Reading grows with the documents up to the bound of the whole model.
    OdxModelBudget budget(
        diag_limits::GrowingBound(odxLimits_.readingBytes, odxLimits_.readingBytesPerElement, elements),
        odxLimits_.modelBytes);

    // Every variant of every document reads its own services before any
    // inherits, so that the budget, once stopped, leaves no variant without
    // its own services while another keeps inherited ones.
    OdxVariantReader reader;
    std::vector<std::unique_ptr<OdxLayerSet>> parentLayers;
    std::vector<std::unique_ptr<OdxReadContext>> contexts;
    std::vector<std::unique_ptr<CECU>> ecus;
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
        parentLayers.push_back(std::make_unique<OdxLayerSet>(CollectOdxParentLayers(variants)));
        contexts.push_back(std::make_unique<OdxReadContext>());
        OdxReadContext& context = *contexts.back();
        context.parentLayers = parentLayers.back().get();
        context.containerId = container->GetAttribute("ID");
        context.dops = &dops;
        context.notes = &notes;
        context.limits = odxLimits_;
        context.budget = &budget;
        context.dtcLists = &dtcLists;
        for (const NanoXML* variant : variants) {
            ecus.push_back(std::make_unique<CECU>(variant->GetName().str()));
            ecus.back()->source = GetSourceOf(root);
            reader.ReadOwnServices(*ecus.back(), variant, context);
        }
        log_ += resolvedLine;
        const size_t xmlAt = log_.size();
        log_ += NanoXmlLog::Take();
        buildLines_.Keep(xmlAt, xmlAt + std::min(loadXmlLines_, log_.size() - xmlAt));
        loadXmlLines_ = 0;
    }
    reader.Complete();
    for (auto& ecu : ecus) {
        AppendEcu(std::move(ecu));
    }
    timeOdx_ += platform::GetTickCount() - lastStart;
    const size_t notesAt = log_.size();
    log_ += notes.GetText();
    for (const OdxLogText::TimeLine& time : notes.GetTimes()) {
        buildLines_.CountAs(notesAt + time.from, notesAt + time.to, time.key);
    }
    return true;
}
