// The services of an ECU grouped by UDS service identifier: one class per
// named identifier, with the data-identifier and routine services split into
// one service per identifier of their value tables.
#include "diag/CECU.h"

#include "quarvel/IDiagnoseLib.h"

#include "util/StaticTables.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

using ServicePtr = std::unique_ptr<CUDSService>;
using ServiceVector = std::vector<ServicePtr>;

// The highest identifier the grouping tries; 0xFF never names a class.
constexpr unsigned LastGroupedServiceId = 0xFE;

const char* const UnclassifiedClassName = "Unclassified services";

// "%02X " + " " + name: two blanks between identifier and name.
std::string GroupClassName(uint8_t serviceId, const char* serviceName)
{
    return ByteToHex(serviceId) + " " + serviceName;
}

CFunctionalClass* MakeGroupClass(CECU& ecu, std::string className, ServiceVector& services)
{
    CFunctionalClass* group = ecu.AddGroupedClass(std::make_unique<CFunctionalClass>(std::move(className)));
    for (ServicePtr& service : services) {
        group->AddService(std::move(service));
    }
    return group;
}

// The function of a layout record: request 0 (kind 0) or positive response 0
// (kind 1); null for another kind or a missing function.
CUDSFunction* LayoutFunction(const CUDSService& service, uint32_t messageKind)
{
    if (messageKind > 1) {
        return nullptr;
    }
    const CUDSService::FunctionRange list = messageKind == 0 ? service.GetRequests() : service.GetPositiveResponses();
    return !list.empty() ? list.front().get() : nullptr;
}

CParam* ParamAt(CUDSFunction* function, uint32_t index)
{
    if (function == nullptr || index >= function->GetParams().size()) {
        return nullptr;
    }
    return function->GetParams()[index].get();
}

// Keeps the value-table entries named text; each removal sets the value text
// to the decimal start of the chosen entry.
void TrimValueTable(CParam& param, const std::string& text, uint32_t rangeStart)
{
    CParam::VTabList& entries = param.VTabValues();
    const auto kept = std::stable_partition(entries.begin(), entries.end(),
        [&text](const std::unique_ptr<CVTabValue>& entry) { return entry != nullptr && entry->text == text; });
    if (kept != entries.end()) {
        entries.erase(kept, entries.end());
        // The split's own identifier, which the service as read does not take.
        param.SetOwnValueStr(std::to_string(rangeStart).c_str());
    }
}

// Keeps the cases named text.
void TrimCases(CParam& param, const std::string& text)
{
    CParam::ParamList& cases = param.Cases();
    cases.erase(std::stable_partition(cases.begin(), cases.end(),
                    [&text](const std::unique_ptr<CParam>& selected) {
                        return selected != nullptr && selected->name == text;
                    }),
        cases.end());
}

// The selector of a service the layout splits: the parameter of request 0 at
// the first record's index; null when the service is left as it is.
CParam* FindSelector(CUDSService& service, const UdsParameterLayout*& layout)
{
    layout = FindUdsParameterLayout(service.GetServiceId());
    if (layout == nullptr || layout->count == 0) {
        return nullptr;
    }
    return ParamAt(LayoutFunction(service, 0), layout->descriptors[0].index);
}

// A copy of the service: of the grouped view where the service belongs to it.
ServicePtr CopyService(const CUDSService& service)
{
    if (service.IsGroupedCopy()) {
        return std::make_unique<CGroupedService>(static_cast<const CGroupedService&>(service));
    }
    return CUDSService::Copy(service);
}

// ---- Places of parameters in copies ------------------------------------------------------

// One level of a parameter's place below its message: the list it stands in,
// its index and the list's size there, its name, and how many of that name
// stand before it.
struct ParamStep {
    enum class List : uint8_t { Params, Children, Cases };
    List list = List::Params;
    size_t index = 0;
    size_t size = 0;
    std::string name;
    size_t ordinal = 0;
};

// Fills the index, size and ordinal of param in list; false when the list
// does not hold it.
bool FindIn(const CParam::ParamList& list, const CParam& param, ParamStep& step)
{
    step.size = list.size();
    step.ordinal = 0;
    for (step.index = 0; step.index < list.size(); ++step.index) {
        const auto& member = list[step.index];
        if (member.get() == &param) {
            return true;
        }
        if (member != nullptr && member->name == param.name) {
            ++step.ordinal;
        }
    }
    return false;
}

// The steps from the message down to param, top-level first; false when a
// list does not hold the parameter it names as its own.
bool PlaceOf(const CParam& param, const CUDSFunction& message, std::vector<ParamStep>& steps)
{
    steps.clear();
    for (const CParam* at = &param; at != nullptr;) {
        ParamStep step;
        step.name = at->name.c_str();
        const CParam* parent = at->GetParentParam();
        if (parent == nullptr) {
            if (!FindIn(message.GetParams(), *at, step)) {
                return false;
            }
        } else if (FindIn(parent->GetChildren(), *at, step)) {
            step.list = ParamStep::List::Children;
        } else if (FindIn(parent->GetCases(), *at, step)) {
            step.list = ParamStep::List::Cases;
        } else {
            return false;
        }
        steps.push_back(std::move(step));
        at = parent;
    }
    std::reverse(steps.begin(), steps.end());
    return true;
}

// The member of list at the step. Parameters and children are at their
// index in every copy; cases are the member of the name and ordinal, since
// the split keeps only those of its identifier, at the index only where the
// list holds all of them and the name there is still the one set.
CParam* MemberAt(const CParam::ParamList& list, const ParamStep& step)
{
    if (list.size() == step.size &&
        (step.list != ParamStep::List::Cases || (list[step.index] != nullptr && list[step.index]->name == step.name))) {
        return list[step.index].get();
    }
    if (step.list != ParamStep::List::Cases) {
        return nullptr;
    }
    size_t ordinal = 0;
    for (const auto& member : list) {
        if (member != nullptr && member->name == step.name && ordinal++ == step.ordinal) {
            return member.get();
        }
    }
    return nullptr;
}

// The parameter at the place in message; null where the message has none.
CParam* ParamAtPlace(const CUDSFunction& message, const std::vector<ParamStep>& steps)
{
    CParam* at = nullptr;
    for (const ParamStep& step : steps) {
        switch (step.list) {
        case ParamStep::List::Params:
            at = MemberAt(message.GetParams(), step);
            break;
        case ParamStep::List::Children:
            at = at != nullptr ? MemberAt(at->GetChildren(), step) : nullptr;
            break;
        case ParamStep::List::Cases:
            at = at != nullptr ? MemberAt(at->GetCases(), step) : nullptr;
            break;
        }
        if (at == nullptr) {
            return nullptr;
        }
    }
    return at;
}

// The function of service at place; null where it has none there.
CUDSFunction* MessageAt(const CUDSService& service, const CUDSService::FunctionPlace& place)
{
    const CUDSService::FunctionRange range = service.GetFunctions(place.kind);
    return place.index < range.size() ? range[place.index].get() : nullptr;
}

} // namespace

CGroupedService::CGroupedService(const CUDSService& source, CECU& ecu, uint32_t origin)
    : CUDSService(source), ecu_(&ecu), origin_(origin)
{
    groupedCopy_ = true;
}

CGroupedService::CGroupedService(const CGroupedService& source)
    : CUDSService(source), ecu_(source.ecu_), origin_(source.origin_)
{
    groupedCopy_ = true;
}

CUDSService* CECU::ServiceAsReadAt(uint32_t place) const
{
    for (const auto& functionalClass : classesAsRead_) {
        const CFunctionalClass::ServiceList& services = functionalClass->GetServices();
        if (place < services.size()) {
            return services[place].get();
        }
        place -= static_cast<uint32_t>(services.size());
    }
    return nullptr;
}

void CECU::PassOnGroupedValue(const CUDSService& from, const CParam& param, bool withCount)
{
    const CUDSFunction* message = param.GetOwner();
    const auto place = message != nullptr ? from.PlaceOf(*message) : std::nullopt;
    std::vector<ParamStep> steps;
    if (!from.IsGroupedCopy() || !place || !PlaceOf(param, *message, steps)) {
        return;
    }
    const uint32_t origin = static_cast<const CGroupedService&>(from).GetOrigin();
    const CUDSService* asRead = ServiceAsReadAt(origin);
    const CUDSFunction* originMessage = asRead != nullptr ? MessageAt(*asRead, *place) : nullptr;
    CParam* originParam = originMessage != nullptr ? ParamAtPlace(*originMessage, steps) : nullptr;
    if (originParam == nullptr) {
        return;
    }
    // The text is taken before any target changes it: a target may be the
    // count that param's own setting already set.
    const std::string text(param.valueStr.c_str());
    const auto set = [&text, withCount](CParam& target) {
        if (withCount) {
            target.SetOwnValueStr(text.c_str());
        } else {
            target.valueStr = text;
        }
    };
    set(*originParam);
    const size_t originEntries = originParam->GetVTab().size();
    for (const auto& functionalClass : groupedClasses_) {
        for (const auto& service : functionalClass->GetServices()) {
            if (service == nullptr || service.get() == &from || !service->IsGroupedCopy() ||
                static_cast<const CGroupedService&>(*service).GetOrigin() != origin) {
                continue;
            }
            const CUDSFunction* copyMessage = MessageAt(*service, *place);
            CParam* copy = copyMessage != nullptr ? ParamAtPlace(*copyMessage, steps) : nullptr;
            if (copy != nullptr && copy->GetVTab().size() == originEntries) {
                set(*copy);
            }
        }
    }
}

void CECU::GroupServicesBySid(const IDiagnoseLib* library)
{
    if (library == nullptr) {
        return;
    }
    groupedClasses_.clear();

    // One pass over the services as read puts every copy in the bucket of its
    // identifier, or among the unclassified ones, each in the order read.
    std::array<const char*, LastGroupedServiceId + 1> names{};
    for (unsigned id = 0; id <= LastGroupedServiceId; ++id) {
        names[id] = library->GetServiceName(static_cast<uint8_t>(id));
    }
    std::array<ServiceVector, LastGroupedServiceId + 1> byId;
    ServiceVector unclassified;
    uint32_t place = 0;
    for (const auto& functionalClass : classesAsRead_) {
        for (const auto& service : functionalClass->GetServices()) {
            ServicePtr copy = std::make_unique<CGroupedService>(*service, *this, place++);
            const uint8_t id = copy->GetServiceId();
            if (id <= LastGroupedServiceId && names[id] != nullptr) {
                byId[id].push_back(std::move(copy));
            } else {
                unclassified.push_back(std::move(copy));
            }
        }
    }

    for (unsigned id = 0; id <= LastGroupedServiceId; ++id) {
        if (!byId[id].empty()) {
            MakeGroupClass(*this, GroupClassName(static_cast<uint8_t>(id), names[id]), byId[id]);
        }
    }
    if (!unclassified.empty()) {
        MakeGroupClass(*this, UnclassifiedClassName, unclassified);
    }
    RefineSidGroups();
}

void CECU::RefineSidGroups()
{
    for (const auto& functionalClass : groupedClasses_) {
        CFunctionalClass::ServiceList& services = functionalClass->Services();
        // The services that stay are gathered in order instead of being erased
        // one by one, so a class of many services is refined in linear time.
        ServiceVector kept;
        ServiceVector added;
        kept.reserve(services.size());
        for (ServicePtr& service : services) {
            const UdsParameterLayout* layout = nullptr;
            CParam* selector = service != nullptr ? FindSelector(*service, layout) : nullptr;
            if (selector == nullptr) {
                kept.push_back(std::move(service));
                continue;
            }
            const CParam::VTabList& entries = selector->GetVTab();
            if (!entries.empty()) {
                // A description that names one of the identifiers keeps that one only.
                const auto named = std::find_if(entries.begin(), entries.end(),
                    [&service](const std::unique_ptr<CVTabValue>& entry) {
                        return entry != nullptr && service->description.find(entry->text) != std::string::npos;
                    });
                const auto addSplit = [&](const CVTabValue* entry) {
                    if (ServicePtr split = MakeServiceForValue(service.get(), entry, *layout)) {
                        added.push_back(std::move(split));
                    }
                };
                if (named != entries.end()) {
                    addSplit(named->get());
                } else {
                    for (const auto& entry : entries) {
                        addSplit(entry.get());
                    }
                }
                service.reset();
                continue;
            }
            const uint32_t value = selector->GetValue(0);
            if (value == 0) {
                kept.push_back(std::move(service));
                continue;
            }
            service->SetName((ToHexText(value) + " " + service->name).c_str());
            added.push_back(std::move(service));
        }

        // Equal names keep the order in which they were made.
        std::stable_sort(added.begin(), added.end(),
            [](const ServicePtr& left, const ServicePtr& right) { return left->name < right->name; });
        for (ServicePtr& service : added) {
            kept.push_back(std::move(service));
        }
        services = std::move(kept);
    }
}

std::unique_ptr<CUDSService> CECU::MakeServiceForValue(const CUDSService* service, const CVTabValue* entry,
                                                       const UdsParameterLayout& layout)
{
    if (service == nullptr || entry == nullptr) {
        return nullptr;
    }
    ServicePtr split = CopyService(*service);
    split->SetName((ToHexText(entry->rangeStart) + " " + entry->text).c_str());
    for (const UdsParameterDescriptor& record : layout) {
        CParam* param = ParamAt(LayoutFunction(*split, record.messageKind), record.index);
        if (param == nullptr) {
            continue;
        }
        if (record.identifierFlag != 0) {
            TrimValueTable(*param, entry->text, entry->rangeStart);
        } else {
            TrimCases(*param, entry->text);
        }
    }
    // The cases taken away may have held a count or the list it counts.
    split->ForEachFunction([](CUDSFunction& function) { function.LinkItemCounts(); });
    return split;
}
