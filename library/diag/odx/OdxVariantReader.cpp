// The ODX variant reader: each BASE-VARIANT or ECU-VARIANT becomes one ECU
// with the services of the variant and its parent layers in their
// functional classes.
#include "diag/odx/OdxVariantReader.h"

#include "diag/CECU.h"
#include "diag/DiagModelBytes.h"
#include "diag/odx/OdxReadContext.h"
#include "diag/odx/OdxRefIndex.h"
#include "util/Platform.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Parent layers deeper than this are not followed; real descriptions nest
// four or five layers.
constexpr uint32_t kMaxParentDepth = 64;

// The short names that a PARENT-REF lists under NOT-INHERITED-DIAG-COMMS.
std::unordered_set<std::string> NotInheritedNames(const NanoXML* parentRef)
{
    std::unordered_set<std::string> names;
    const NanoXML* list = FindOdxChild(parentRef, "NOT-INHERITED-DIAG-COMMS");
    if (list == nullptr) {
        return names;
    }
    for (const NanoXML* entry : list->GetChildren()) {
        if (entry->GetName() != "NOT-INHERITED-DIAG-COMM") {
            continue;
        }
        if (const NanoXML* snRef = FindOdxChild(entry, "DIAG-COMM-SNREF")) {
            names.insert(snRef->GetAttribute("SHORT-NAME"));
        }
    }
    return names;
}

// The layers of one collection: those met so far and the chain from the
// variant to the layer being collected; cuts are noted in the context.
struct ParentWalk {
    std::unordered_set<const NanoXML*> visited;
    std::vector<const NanoXML*> chain;
    OdxReadContext* context = nullptr;

    // Whether layer, a parent of the last layer of the chain, is collected;
    // a cut is noted.
    bool Enter(const NanoXML* layer)
    {
        if (layer == nullptr) {
            return false;
        }
        const bool inChain = std::find(chain.begin(), chain.end(), layer) != chain.end();
        if (!inChain && chain.size() > kMaxParentDepth) {
            Note("go deeper than " + std::to_string(kMaxParentDepth) + " levels; \"" + GetOdxShortName(layer) +
                 "\" and its parents are not inherited");
            return false;
        }
        if (inChain) {
            Note("lead back to \"" + GetOdxShortName(layer) + "\" from \"" + GetOdxShortName(chain.back()) +
                 "\"; that parent is not inherited again");
            return false;
        }
        // A parent reached again on another path adds nothing new.
        return visited.insert(layer).second;
    }

    void Note(const std::string& what) const
    {
        if (context != nullptr && !chain.empty()) {
            context->Note("ODX Warning: the parent layers of \"" + GetOdxShortName(chain.front()) + "\" " + what +
                          "\r\n");
        }
    }
};

// Appends the DIAG-SERVICEs of the layer's own DIAG-COMMS.
void AppendLayerServices(std::vector<const NanoXML*>& services, const NanoXML* layer)
{
    if (const NanoXML* comms = FindOdxChild(layer, "DIAG-COMMS")) {
        for (const NanoXML* comm : comms->GetChildren()) {
            const NanoXML* end = comm->GetLinkEnd();
            if (end->GetName() == "DIAG-SERVICE") {
                services.push_back(end);
            }
        }
    }
}

void CollectServicesOf(std::vector<const NanoXML*>& services, const NanoXML* layer, ParentWalk& walk)
{
    walk.chain.push_back(layer);
    struct Leave {
        ParentWalk& walk;
        ~Leave() { walk.chain.pop_back(); }
    } leave{walk};
    AppendLayerServices(services, layer);
    const NanoXML* parents = FindOdxChild(layer, "PARENT-REFS");
    if (parents == nullptr) {
        return;
    }
    for (const NanoXML* parentRef : parents->GetChildren()) {
        if (parentRef->GetName().empty()) {
            continue;
        }
        // Shared data counts only when nothing was collected before it.
        if (parentRef->GetAttribute("xsi:type") == "ECU-SHARED-DATA-REF" && !services.empty()) {
            continue;
        }
        const size_t before = services.size();
        const NanoXML* parent = parentRef->GetLink();
        if (walk.Enter(parent)) {
            CollectServicesOf(services, parent, walk);
        }
        const std::unordered_set<std::string> excluded = NotInheritedNames(parentRef);
        if (excluded.empty()) {
            continue;
        }
        services.erase(std::remove_if(services.begin() + static_cast<std::ptrdiff_t>(before), services.end(),
                                      [&excluded](const NanoXML* service) {
                                          return excluded.count(GetOdxShortName(service)) != 0;
                                      }),
                       services.end());
    }
}

// The first FUNCT-CLASS that a search of one level through links meets:
// the end of the list's own link chain, else of its children's.
const NanoXML* FirstLinkedFunctClass(const NanoXML* refs)
{
    const NanoXML* list = refs->GetLinkEnd();
    if (list->GetName() == "FUNCT-CLASS") {
        return list;
    }
    for (const NanoXML* child : list->GetChildren()) {
        const NanoXML* end = child->GetLinkEnd();
        if (end->GetName() == "FUNCT-CLASS") {
            return end;
        }
    }
    return nullptr;
}

} // namespace

// The services read for inheriting, by element, for the variants of one
// document: reading a service depends only on its element, the container
// being read and its data objects, so a copy of what was read once is what
// each variant would read. A service counts here with its bytes and the notes
// its reading wrote; one whose reading the budget cut is not kept.
struct OdxServiceMemo {
    struct Read {
        // The service as read: in the model, or owned here until the first
        // variant that inherits it takes it.
        const CUDSService* service = nullptr;
        std::unique_ptr<CUDSService> owned;
        uint64_t bytes = 0;
        std::string notes;
        bool requestSeen = false;
    };
    std::unordered_map<const NanoXML*, Read> services;
};

OdxLayerSet CollectOdxParentLayers(const std::vector<NanoXML*>& variants)
{
    OdxLayerSet layers;
    std::vector<const NanoXML*> pending(variants.begin(), variants.end());
    while (!pending.empty()) {
        const NanoXML* layer = pending.back();
        pending.pop_back();
        const NanoXML* parents = FindOdxChild(layer, "PARENT-REFS");
        if (parents == nullptr) {
            continue;
        }
        for (const NanoXML* parentRef : parents->GetChildren()) {
            const NanoXML* parent = parentRef->GetLink();
            if (parent != nullptr && layers.insert(parent).second) {
                pending.push_back(parent);
            }
        }
    }
    return layers;
}

std::string GetOdxShortName(const NanoXML* element)
{
    return GetOdxChildText(element, "SHORT-NAME");
}

bool HasSameOdxShortName(const NanoXML* a, const NanoXML* b)
{
    return GetOdxShortName(a) == GetOdxShortName(b);
}

const NanoXML* FindOdxChild(const NanoXML* element, std::string_view name)
{
    return element != nullptr ? element->FindChild(name) : nullptr;
}

std::string GetOdxChildText(const NanoXML* element, std::string_view name)
{
    const NanoXML* child = FindOdxChild(element, name);
    return child != nullptr ? child->GetText() : std::string();
}

void CECU::CollectOdxServices(std::vector<const NanoXML*>& services, const NanoXML* layer, OdxReadContext* context)
{
    if (layer == nullptr) {
        return;
    }
    ParentWalk walk;
    walk.context = context;
    walk.visited.insert(layer);
    CollectServicesOf(services, layer, walk);
}

namespace {

// Reads the service of the element, with its notes into notes, and counts its
// bytes, which bytes receives (diag_model_bytes); null when the budget
// stopped before the service was whole.
std::unique_ptr<CUDSService> ReadCountedService(const NanoXML* element, OdxReadContext& context, std::string& notes,
                                                uint64_t& bytes)
{
    OdxModelBudget* budget = context.budget;
    const uint64_t before = budget != nullptr ? budget->GetModelBytes() : 0;
    OdxLogText read;
    OdxLogText* documentNotes = context.notes;
    context.notes = &read;
    auto service = std::make_unique<CUDSService>("new service");
    service->ReadOdxService(element, context);
    context.notes = documentNotes;
    notes += read.GetText();
    if (budget != nullptr && budget->IsStopped()) {
        return nullptr;
    }
    bytes = diag_model_bytes::Of(*service);
    if (budget == nullptr) {
        return service;
    }
    // The objects were counted as parameters while they were read; now
    // what the service takes is known.
    const uint64_t counted = budget->GetModelBytes() - before;
    if (bytes < counted) {
        budget->GiveReading(counted - bytes);
    } else if (!budget->TakeReading(bytes - counted)) {
        return nullptr;
    }
    return service;
}

// The memo of the context's document, made on first use.
OdxServiceMemo& MemoOf(OdxReadContext& context)
{
    if (!context.serviceMemo) {
        context.serviceMemo = std::make_shared<OdxServiceMemo>();
    }
    return *context.serviceMemo;
}

// Keeps the service read from the element, with its bytes and the notes of
// its reading, for the variants that inherit it.
OdxServiceMemo::Read& Remember(OdxReadContext& context, const NanoXML* element, const CUDSService& service,
                               uint64_t bytes, std::string notes)
{
    OdxServiceMemo::Read& read = MemoOf(context).services[element];
    read.service = &service;
    read.bytes = bytes;
    read.notes = std::move(notes);
    read.requestSeen = service.requestSeen;
    return read;
}

// The memo's service read from the element, read now when it has none;
// null when the budget stopped before it was whole.
OdxServiceMemo::Read* ReadForInheriting(const NanoXML* element, OdxReadContext& context)
{
    OdxServiceMemo& memo = MemoOf(context);
    const auto found = memo.services.find(element);
    if (found != memo.services.end()) {
        return &found->second;
    }
    std::string notes;
    uint64_t bytes = 0;
    auto service = ReadCountedService(element, context, notes, bytes);
    if (service == nullptr) {
        return nullptr;
    }
    OdxServiceMemo::Read& read = Remember(context, element, *service, bytes, std::move(notes));
    read.owned = std::move(service);
    return &read;
}

// The service a variant takes from what was read for inheriting: the one
// read when no variant took it yet, else a copy (whose bytes the caller
// counted); null when the service has no request.
std::unique_ptr<CUDSService> TakeRead(OdxServiceMemo::Read& read)
{
    if (!read.requestSeen) {
        return nullptr;
    }
    if (read.owned) {
        return std::move(read.owned);
    }
    return CUDSService::Copy(*read.service);
}

// A service of the variant's own list: a copy of the one read before for
// inheriting, else read now (and kept for inheriting when its layer is a
// parent of some variant). Null when it has no request or the budget
// stopped; notes receives the notes of its reading.
std::unique_ptr<CUDSService> ReadOwnService(const NanoXML* element, OdxReadContext& context, std::string& notes)
{
    if (context.serviceMemo) {
        const auto found = context.serviceMemo->services.find(element);
        if (found != context.serviceMemo->services.end()) {
            OdxServiceMemo::Read& read = found->second;
            notes += read.notes;
            const bool counted = read.owned != nullptr || !read.requestSeen || context.budget == nullptr ||
                                 context.budget->TakeCopies(read.bytes);
            return counted ? TakeRead(read) : nullptr;
        }
    }
    const size_t noted = notes.size();
    uint64_t bytes = 0;
    auto service = ReadCountedService(element, context, notes, bytes);
    const bool keep = context.parentLayers != nullptr && context.parentLayers->count(EnclosingOdxLayer(element)) != 0;
    if (service != nullptr && keep) {
        Remember(context, element, *service, bytes, notes.substr(noted));
    }
    return service;
}

// The line of a stop of the budget, with its consequence.
std::string StopLine(const OdxModelBudget& budget, const std::string& consequence)
{
    const std::string bound = std::to_string(budget.GetPassedBytes());
    return "ODX Warning: " +
           (budget.GetPassed() == OdxModelBudget::Bound::Reading
                ? "the descriptions would make more than " + bound + " bytes of model memory"
                : "the model would take more than " + bound + " bytes") +
           "; " + consequence + "\r\n";
}

} // namespace

// One service of a variant's list, in list order.
struct OdxVariantReader::Slot {
    const NanoXML* element = nullptr;
    std::unique_ptr<CUDSService> service;
    std::string notes; // of reading it (or of the reading copied), and a stop
};

struct OdxVariantReader::Variant {
    CECU* ecu = nullptr;
    const NanoXML* element = nullptr;
    OdxReadContext* context = nullptr;
    std::string layer; // the short name as read, for the lines
    // The services of the variant's own DIAG-COMMS, read in the first pass;
    // the inherited ones follow in the second.
    std::vector<Slot> slots;
    size_t ownEntries = 0; // of its DIAG-COMMS, before those with repeated names went
    OdxLogText notes;      // of collecting the services (cuts of the parent walk)
    uint32_t ticks = 0;    // spent on the services so far
};

OdxVariantReader::OdxVariantReader() = default;
OdxVariantReader::~OdxVariantReader() = default;

void OdxVariantReader::ReadOwnServices(CECU& ecu, const NanoXML* variant, OdxReadContext& context)
{
    variants_.push_back(std::make_unique<Variant>());
    Variant& read = *variants_.back();
    read.ecu = &ecu;
    read.element = variant;
    read.context = &context;
    if (variant == nullptr) {
        return;
    }
    ecu.isBaseVariant = variant->GetName() == "BASE-VARIANT";
    ecu.xmlLocation.SetElement(variant, "ID");
    for (const NanoXML* child : variant->GetChildren()) {
        if (child->GetName() == "SHORT-NAME") {
            ecu.shortName = child->GetText();
        } else if (child->GetName() == "LONG-NAME") {
            ecu.longName = child->GetText();
        }
    }
    read.layer = ecu.shortName;

    // Once the budget is stopped, no variant reads services.
    if (context.IsExhausted()) {
        return;
    }
    // The layer's own services come first in its list, and of those of one
    // short name the first stays.
    std::vector<const NanoXML*> own;
    AppendLayerServices(own, variant);
    read.ownEntries = own.size();
    std::unordered_set<std::string> seen;
    const uint32_t start = platform::GetTickCount();
    for (const NanoXML* element : own) {
        if (!seen.insert(GetOdxShortName(element)).second) {
            continue;
        }
        read.slots.emplace_back();
        Slot& slot = read.slots.back();
        slot.element = element;
        slot.service = ReadOwnService(element, context, slot.notes);
        if (context.IsExhausted()) {
            slot.notes += StopLine(*context.budget, "reading stopped in layer \"" + read.layer +
                                                        "\", and no variant inherits services");
            break;
        }
    }
    read.ticks += platform::GetTickCount() - start;
}

void OdxVariantReader::Complete()
{
    for (const auto& variant : variants_) {
        Inherit(*variant);
        Finish(*variant);
    }
    variants_.clear();
}

void OdxVariantReader::Inherit(Variant& variant)
{
    OdxReadContext& context = *variant.context;
    if (variant.element == nullptr || context.IsExhausted()) {
        return;
    }
    // The whole list again, for the inherited services after the own ones:
    // the first service of a short name stays, the layer's own before
    // inherited ones, nearer parents before farther ones.
    std::vector<const NanoXML*> services;
    OdxLogText* documentNotes = context.notes;
    context.notes = &variant.notes;
    CECU::CollectOdxServices(services, variant.element, &context);
    context.notes = documentNotes;
    std::unordered_set<std::string> seen;
    const size_t ownSlots = variant.slots.size();
    for (size_t i = 0; i < services.size(); ++i) {
        if (seen.insert(GetOdxShortName(services[i])).second && i >= variant.ownEntries) {
            variant.slots.emplace_back();
            variant.slots.back().element = services[i];
        }
    }
    if (variant.slots.size() == ownSlots) {
        return;
    }

    const uint32_t start = platform::GetTickCount();
    // A variant inherits all its services or none: first each is read once
    // for all variants, then the copies are counted together.
    std::vector<OdxServiceMemo::Read*> reads;
    uint64_t copies = 0;
    for (size_t i = ownSlots; i < variant.slots.size(); ++i) {
        OdxServiceMemo::Read* read = ReadForInheriting(variant.slots[i].element, context);
        if (read == nullptr) {
            break;
        }
        copies += read->requestSeen && !read->owned ? read->bytes : 0;
        reads.push_back(read);
    }
    Slot& firstInherited = variant.slots[ownSlots];
    if (context.IsExhausted() || (context.budget != nullptr && !context.budget->TakeCopies(copies))) {
        variant.slots.resize(ownSlots + 1);
        firstInherited.notes =
            StopLine(*context.budget, "from layer \"" + variant.layer + "\" on, variants inherit no services");
    } else {
        for (size_t i = 0; i < reads.size(); ++i) {
            Slot& slot = variant.slots[ownSlots + i];
            slot.notes = reads[i]->notes;
            slot.service = TakeRead(*reads[i]);
        }
    }
    variant.ticks += platform::GetTickCount() - start;
}

void OdxVariantReader::Finish(Variant& variant)
{
    CECU& ecu = *variant.ecu;
    if (variant.element != nullptr) {
        OdxReadContext& context = *variant.context;
        const uint32_t start = platform::GetTickCount();
        context.Note(variant.notes.GetText());
        for (Slot& slot : variant.slots) {
            context.Note(slot.notes);
            if (slot.service == nullptr || !slot.service->requestSeen) {
                continue;
            }
            std::string className = "Others";
            const NanoXML* functClass = nullptr;
            if (const NanoXML* refs = FindOdxChild(slot.element, "FUNCT-CLASS-REFS")) {
                if ((functClass = FirstLinkedFunctClass(refs)) != nullptr) {
                    if (const NanoXML* longNameElement = FindOdxChild(functClass, "LONG-NAME")) {
                        className = longNameElement->GetText();
                    } else if (const NanoXML* shortNameElement = FindOdxChild(functClass, "SHORT-NAME")) {
                        className = shortNameElement->GetText();
                    }
                }
            }
            CFunctionalClass* target = ecu.FindOrAddFunctionalClass(className);
            if (target->odxId.empty() && functClass != nullptr) {
                target->ReadOdxFunctClass(functClass, context);
            }
            target->AddService(std::move(slot.service));
        }
        variant.slots.clear();

        CECU::ClassList& classes = ecu.ClassesAsRead();
        const auto others = std::find_if(classes.begin(), classes.end(),
                                         [](const auto& functionalClass) { return functionalClass->name == "Others"; });
        if (others != classes.end()) {
            std::rotate(others, others + 1, classes.end());
        }
        variant.ticks += platform::GetTickCount() - start;
        context.NoteTime("Services collection time: " + std::to_string(static_cast<int32_t>(variant.ticks)) + "ms\r\n",
                         "Services collection time");
        ecu.ReadOdxDtcs(variant.element, context.DtcListsOf(variant.element));
    }
    if (ecu.shortName.empty()) {
        ecu.shortName = ecu.longName;
    }
}
