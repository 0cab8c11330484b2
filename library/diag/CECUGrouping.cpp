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
        param.SetValueStr(std::to_string(rangeStart).c_str());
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

} // namespace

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
    for (const auto& functionalClass : classesAsRead_) {
        for (const auto& service : functionalClass->GetServices()) {
            ServicePtr copy = CUDSService::Copy(*service);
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
    ServicePtr split = CUDSService::Copy(*service);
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
