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
    fieldDeployments_.clear();
    eventGroups_.clear();
    structures_.clear();
    soAdConfigs_.clear();
}

IFieldDeployment* CSomeIpServiceCfg::GetFieldDeployment(size_t index) const
{
    return someip::ItemAt(fieldDeployments_, index);
}

IEventGroup* CSomeIpServiceCfg::GetEventGroup(size_t index) const
{
    return someip::ItemAt(eventGroups_, index);
}

IStructDatatype* CSomeIpServiceCfg::GetStruct(size_t index) const
{
    return someip::ItemAt(structures_, index);
}

IStructDatatype* CSomeIpServiceCfg::FindStructByName(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < GetStructCount(); ++i) {
        IStructDatatype* structure = GetStruct(i);
        if (structure != nullptr && someip::TextIs(structure->GetName(), name)) {
            return structure;
        }
    }
    return nullptr;
}

ISomeIpSoAdCfg* CSomeIpServiceCfg::GetSoAdConfig(size_t index) const
{
    return someip::ItemAt(soAdConfigs_, index);
}

size_t CSomeIpServiceCfg::GetNotifierFieldCount() const
{
    size_t count = 0;
    for (const auto& deployment : fieldDeployments_) {
        count += deployment->GetNotifier() != nullptr ? 1 : 0;
    }
    return count;
}

const char* CSomeIpServiceCfg::GetCompatibilityDefines()
{
    compatibilityText_ = MakeCompatibilityDefines();
    return compatibilityText_.c_str();
}

const char* CSomeIpServiceCfg::GetStructDeclarations()
{
    std::string text;
    for (const auto& structure : structures_) {
        if (dynamic_cast<const CStructDatatype*>(structure.get()) != nullptr) {
            text += GenerateStructDeclaration(*this, *structure, 0);
        }
    }
    declarationsText_ = std::move(text);
    return declarationsText_.c_str();
}

void CSomeIpServiceCfg::AddFieldDeployment(CFieldDeployment* deployment)
{
    someip::AppendOwned(fieldDeployments_, deployment);
}

void CSomeIpServiceCfg::AddEventGroup(CEventGroup* group)
{
    someip::AppendOwned(eventGroups_, group);
}

void CSomeIpServiceCfg::AddItem(IStructDatatype* structure)
{
    someip::AppendOwned(structures_, structure);
}

bool CSomeIpServiceCfg::AddSoAdConfig(CSomeIpSoAdCfg* configuration)
{
    std::unique_ptr<CSomeIpSoAdCfg> offered(configuration);
    if (offered == nullptr) {
        return false;
    }
    for (const auto& listed : soAdConfigs_) {
        if (SoAdConfigEquals(listed.get(), offered.get())) {
            return false;
        }
    }
    soAdConfigs_.push_back(std::move(offered));
    return true;
}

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
            break;
        }
    }
    auto* owner = dynamic_cast<CEcu*>(ecu);
    if (owner == nullptr) {
        return nullptr;
    }
    auto* service = new CSomeIpServiceCfg(std::string(name));
    owner->AddService(service);
    return service;
}
