/*
 * Holds a service's model in the lists of read_, renders two texts from the service and finds or
 * creates services in an ECU. The Add methods pass ownership to those lists, and the index getters
 * lend pointers out of them. Both text getters rebuild their text on every call and keep it in a
 * member, so the returned pointer outlives the call.
 */
#include "someip/CSomeIpServiceCfg.h"

#include "someip/CEcu.h"
#include "someip/CStructDatatype.h"
#include "someip/StructDeclarationGenerator.h"
#include "someip/SomeIpModelLookup.h"

CSomeIpServiceCfg::~CSomeIpServiceCfg()
{
    Clear();
}

void CSomeIpServiceCfg::Clear()
{
    // Only the model lists are emptied; the two kept texts stay until they are next requested and
    // rebuilt.
    read_.fieldDeployments.clear();
    read_.eventGroups.clear();
    read_.structures.clear();
    read_.soAdConfigs.clear();
}

IFieldDeployment* CSomeIpServiceCfg::GetFieldDeployment(size_t index) const
{
    return someip::ItemAt(read_.fieldDeployments, index);
}

IEventGroup* CSomeIpServiceCfg::GetEventGroup(size_t index) const
{
    return someip::ItemAt(read_.eventGroups, index);
}

IStructDatatype* CSomeIpServiceCfg::GetStruct(size_t index) const
{
    return someip::ItemAt(read_.structures, index);
}

IStructDatatype* CSomeIpServiceCfg::FindStructByName(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < GetStructCount(); ++i) {
        IStructDatatype* structure = GetStruct(i);
        // The first match in list order wins, so a later structure of the same name is found only
        // by index.
        if (structure != nullptr && someip::TextIs(structure->GetName(), name)) {
            return structure;
        }
    }
    return nullptr;
}

ISomeIpSoAdCfg* CSomeIpServiceCfg::GetSoAdConfig(size_t index) const
{
    return someip::ItemAt(read_.soAdConfigs, index);
}

size_t CSomeIpServiceCfg::GetNotifierFieldCount() const
{
    size_t count = 0;
    for (const auto& deployment : read_.fieldDeployments) {
        // Adds 1 for each deployment with a notifier: three deployments, two of them with one,
        // give 2.
        count += deployment->GetNotifier() != nullptr ? 1 : 0;
    }
    return count;
}

const char* CSomeIpServiceCfg::GetCompatibilityDefines()
{
    // Overwrites the text of the previous call, so a pointer obtained earlier must not be used
    // after this.
    compatibilityText_ = MakeCompatibilityDefines();
    return compatibilityText_.c_str();
}

const char* CSomeIpServiceCfg::GetStructDeclarations()
{
    std::string text;
    for (const auto& structure : read_.structures) {
        // AddItem accepts any IStructDatatype, but only CStructDatatype objects are declared here;
        // others are skipped.
        if (dynamic_cast<const CStructDatatype*>(structure.get()) != nullptr) {
            AppendStructDeclaration(text, *this, *structure, 0);
        }
    }
    // Replaces the kept text only once the new one is complete.
    declarationsText_ = std::move(text);
    return declarationsText_.c_str();
}

void CSomeIpServiceCfg::AddFieldDeployment(CFieldDeployment* deployment)
{
    someip::AppendOwned(read_.fieldDeployments, deployment);
}

void CSomeIpServiceCfg::AddEventGroup(CEventGroup* group)
{
    someip::AppendOwned(read_.eventGroups, group);
}

void CSomeIpServiceCfg::AddItem(IStructDatatype* structure)
{
    someip::AppendOwned(read_.structures, structure);
}

bool CSomeIpServiceCfg::AddSoAdConfig(CSomeIpSoAdCfg* configuration)
{
    // Takes ownership at once, so a duplicate rejected below is deleted on return. After a false
    // result the caller must not use the pointer again.
    std::unique_ptr<CSomeIpSoAdCfg> offered(configuration);
    if (offered == nullptr) {
        return false;
    }
    for (const auto& listed : read_.soAdConfigs) {
        if (SoAdConfigEquals(listed.get(), offered.get())) {
            return false;
        }
    }
    read_.soAdConfigs.push_back(std::move(offered));
    return true;
}

// Searches the ECU's listed services first, then asks the ECU to give one back under that name,
// and creates a new service only when both fail.
CSomeIpServiceCfg* GetOrCreateService(std::string_view name, IEcu* ecu)
{
    if (ecu == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < ecu->GetServiceCount(); ++i) {
        ISomeIpServiceCfg* service = ecu->GetService(i);
        if (service != nullptr && someip::TextIs(service->GetName(), name)) {
            if (auto* found = dynamic_cast<CSomeIpServiceCfg*>(service)) {
                return found;
            }
            // A service with this name but of another class ends the search; the steps below then
            // supply one of the right class.
            break;
        }
    }
    // Taking back and adding need the concrete CEcu. Another IEcu can still have a listed service
    // found above, but otherwise yields null.
    auto* owner = dynamic_cast<CEcu*>(ecu);
    if (owner == nullptr) {
        return nullptr;
    }
    if (CSomeIpServiceCfg* again = owner->TakeBackService(name)) {
        return again;
    }
    auto* service = new CSomeIpServiceCfg(std::string(name));
    owner->AddService(service);
    return service;
}
