// The ODX variant reader: one BASE-VARIANT or ECU-VARIANT becomes one ECU
// with the services of the variant and its parent layers in their
// functional classes.
#include "diag/CECU.h"
#include "diag/odx/OdxReadContext.h"
#include "diag/odx/OdxRefIndex.h"
#include "util/Platform.h"
#include "xml/NanoXML.h"

#include <algorithm>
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

void CollectServicesOf(std::vector<const NanoXML*>& services, const NanoXML* layer, ParentWalk& walk)
{
    walk.chain.push_back(layer);
    struct Leave {
        ParentWalk& walk;
        ~Leave() { walk.chain.pop_back(); }
    } leave{walk};
    if (const NanoXML* comms = FindOdxChild(layer, "DIAG-COMMS")) {
        for (const NanoXML* comm : comms->GetChildren()) {
            const NanoXML* end = comm->GetLinkEnd();
            if (end->GetName() == "DIAG-SERVICE") {
                services.push_back(end);
            }
        }
    }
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

std::string ElapsedText(uint32_t start)
{
    return std::to_string(static_cast<int32_t>(platform::GetTickCount() - start)) + "ms";
}

} // namespace

// The services of inherited layers as the variant reader read them, for the
// next variant that inherits them: reading a service depends only on its
// element, the container being read and its data objects, so a copy of what
// one variant read is what the next would read. A service counts here with
// the objects its reading counted and the notes it wrote; one whose reading
// reached the object bound, or that had no request, is not kept.
struct OdxServiceMemo {
    struct Read {
        const CUDSService* service = nullptr; // in the model being built (not owned)
        uint64_t objects = 0;
        std::string notes;
    };
    std::string containerId; // of the context the services were read in
    const OdxDopMap* dops = nullptr;
    std::unordered_map<const NanoXML*, Read> services;

    // Whether what was read in this memo holds for the context.
    bool Serves(const OdxReadContext& context) const
    {
        return context.dops == dops && context.containerId == containerId;
    }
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

// A new service read from the element, or a copy of the one read before
// for another variant (see OdxServiceMemo).
std::unique_ptr<CUDSService> ReadServiceOnce(const NanoXML* element, OdxReadContext& context)
{
    OdxServiceMemo* memo = context.serviceMemo.get();
    if (memo != nullptr && memo->Serves(context)) {
        const auto found = memo->services.find(element);
        if (found != memo->services.end() && context.TakeObjectsBelowBound(found->second.objects)) {
            context.Note(found->second.notes);
            return CUDSService::Copy(*found->second.service);
        }
    }
    const bool keep = context.parentLayers != nullptr && context.parentLayers->count(EnclosingOdxLayer(element)) != 0;
    const uint64_t left = context.ObjectsLeft();
    const size_t noted = context.notes != nullptr ? context.notes->GetText().size() : 0;
    auto service = std::make_unique<CUDSService>("new service");
    service->ReadOdxService(element, context);
    if (!keep || !service->requestSeen || context.IsExhausted()) {
        return service;
    }
    if (memo == nullptr || !memo->Serves(context)) {
        context.serviceMemo = std::make_shared<OdxServiceMemo>();
        memo = context.serviceMemo.get();
        memo->containerId = context.containerId;
        memo->dops = context.dops;
    }
    OdxServiceMemo::Read& read = memo->services[element];
    read.service = service.get();
    read.objects = left - context.ObjectsLeft();
    if (context.notes != nullptr && context.notes->GetText().size() > noted) {
        read.notes = context.notes->GetText().substr(noted);
    }
    return service;
}

} // namespace

void CECU::ReadOdxVariant(const NanoXML* variant, OdxReadContext& context)
{
    if (variant != nullptr) {
        isBaseVariant = variant->GetName() == "BASE-VARIANT";
        xmlLocation.SetElement(variant, "ID");
        for (const NanoXML* child : variant->GetChildren()) {
            if (child->GetName() == "SHORT-NAME") {
                shortName = child->GetText();
            } else if (child->GetName() == "LONG-NAME") {
                longName = child->GetText();
            }
        }

        context.layer = shortName;
        // Once the bound of the build is reached, no variant reads services.
        std::vector<const NanoXML*> services;
        if (!context.IsExhausted()) {
            CollectOdxServices(services, variant, &context);
        }
        // The first service of a short name stays: the layer's own before
        // inherited ones, nearer parents before farther ones.
        std::unordered_set<std::string> seen;
        services.erase(std::remove_if(services.begin(), services.end(),
                                      [&seen](const NanoXML* service) {
                                          return !seen.insert(GetOdxShortName(service)).second;
                                      }),
                       services.end());

        const uint32_t start = platform::GetTickCount();
        for (const NanoXML* element : services) {
            // Each service counts against the bound, inherited ones also
            // against their part of it. Once that part is spent, the
            // inherited services are left out and the own ones still read.
            context.readingInherited = EnclosingOdxLayer(element) != variant;
            if (!context.TakeObject()) {
                context.readingInherited = false;
                if (context.IsExhausted()) {
                    break;
                }
                continue;
            }
            std::string className = "Others";
            const NanoXML* functClass = nullptr;
            if (const NanoXML* refs = FindOdxChild(element, "FUNCT-CLASS-REFS")) {
                if ((functClass = FirstLinkedFunctClass(refs)) != nullptr) {
                    if (const NanoXML* longNameElement = FindOdxChild(functClass, "LONG-NAME")) {
                        className = longNameElement->GetText();
                    } else if (const NanoXML* shortNameElement = FindOdxChild(functClass, "SHORT-NAME")) {
                        className = shortNameElement->GetText();
                    }
                }
            }
            auto service = ReadServiceOnce(element, context);
            context.readingInherited = false;
            if (!service->requestSeen) {
                continue;
            }
            CFunctionalClass* target = FindOrAddFunctionalClass(className);
            if (target->odxId.empty() && functClass != nullptr) {
                target->ReadOdxFunctClass(functClass, context);
            }
            target->AddService(std::move(service));
        }

        ClassList& classes = ClassesAsRead();
        const auto others = std::find_if(classes.begin(), classes.end(),
                                         [](const auto& functionalClass) { return functionalClass->name == "Others"; });
        if (others != classes.end()) {
            std::rotate(others, others + 1, classes.end());
        }
        context.Note("Services collection time: " + ElapsedText(start) + "\r\n");
        ReadOdxDtcs(variant, context.DtcListsOf(variant));
    }
    if (shortName.empty()) {
        shortName = longName;
    }
}
