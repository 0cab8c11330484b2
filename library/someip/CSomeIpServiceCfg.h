// One SOME/IP service instance of the service database: identifiers,
// versions, role, service-discovery timing, and its field deployments, event
// groups, structures and socket-adapter configurations (all owned). Its ECU
// owns it.
#pragma once

#include "quarvel/IStructDatatype.h"
#include "quarvel/ISomeIpServiceCfg.h"

#include "someip/CEventGroup.h"
#include "someip/CFieldDeployment.h"
#include "someip/CSomeIpSoAdCfg.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IEcu;

class CSomeIpServiceCfg final : public ISomeIpServiceCfg {
public:
    explicit CSomeIpServiceCfg(std::string name) : name_(std::move(name)) {}
    CSomeIpServiceCfg(const CSomeIpServiceCfg&) = delete;
    CSomeIpServiceCfg& operator=(const CSomeIpServiceCfg&) = delete;
    ~CSomeIpServiceCfg() override;

    void Clear() override;
    SomeIpServiceRole GetRole() const override { return role_; }
    const char* GetRoleText() const override { return roleText_.c_str(); }
    const char* GetName() const override { return name_.c_str(); }
    uint16_t GetServiceInstanceId() const override { return serviceInstanceId_; }
    uint16_t GetServiceInterfaceId() const override { return serviceInterfaceId_; }
    uint8_t GetMajorVersion() const override { return majorVersion_; }
    uint32_t GetMinorVersion() const override { return minorVersion_; }
    uint32_t GetTimeToLive() const override { return timeToLive_; }
    double GetInitialDelayMax() const override { return initialDelayMax_; }
    double GetInitialDelayMin() const override { return initialDelayMin_; }
    double GetInitialRepetitionsBaseDelay() const override { return initialRepetitionsBaseDelay_; }
    uint32_t GetInitialRepetitionsMax() const override { return initialRepetitionsMax_; }
    double GetCyclicDelay() const override { return cyclicDelay_; }
    double GetRequestResponseDelayMin() const override { return requestResponseDelayMin_; }
    double GetRequestResponseDelayMax() const override { return requestResponseDelayMax_; }
    bool IsRequired() const override { return GetRole() == SomeIpServiceRole::Required; }
    bool IsProvided() const override { return GetRole() == SomeIpServiceRole::Provided; }
    size_t GetFieldDeploymentCount() const override { return fieldDeployments_.size(); }
    IFieldDeployment* GetFieldDeployment(size_t index) const override;
    size_t GetEventGroupCount() const override { return eventGroups_.size(); }
    IEventGroup* GetEventGroup(size_t index) const override;
    size_t GetStructCount() const override { return structures_.size(); }
    IStructDatatype* GetStruct(size_t index) const override;
    IStructDatatype* FindStructByName(const char* name) const override;
    size_t GetSoAdConfigCount() const override { return soAdConfigs_.size(); }
    ISomeIpSoAdCfg* GetSoAdConfig(size_t index) const override;
    size_t GetNotifierFieldCount() const override;
    const char* GetCompatibilityDefines() override;
    const char* GetStructDeclarations() override;

    void SetServiceInstanceId(uint16_t id) { serviceInstanceId_ = id; }
    void SetServiceInterfaceId(uint16_t id) { serviceInterfaceId_ = id; }
    void SetMajorVersion(uint8_t version) { majorVersion_ = version; }
    void SetMinorVersion(uint32_t version) { minorVersion_ = version; }
    void SetTimeToLive(uint32_t time) { timeToLive_ = time; }
    void SetInitialDelayMax(double delay) { initialDelayMax_ = delay; }
    void SetInitialDelayMin(double delay) { initialDelayMin_ = delay; }
    void SetInitialRepetitionsBaseDelay(double delay) { initialRepetitionsBaseDelay_ = delay; }
    void SetInitialRepetitionsMax(uint32_t count) { initialRepetitionsMax_ = count; }
    void SetCyclicDelay(double delay) { cyclicDelay_ = delay; }
    void SetRequestResponseDelayMin(double delay) { requestResponseDelayMin_ = delay; }
    void SetRequestResponseDelayMax(double delay) { requestResponseDelayMax_ = delay; }
    void SetRole(SomeIpServiceRole role) { role_ = role; }
    void SetRoleText(std::string text) { roleText_ = std::move(text); }

    // Each takes ownership of a non-null object and appends it.
    void AddFieldDeployment(CFieldDeployment* deployment);
    void AddEventGroup(CEventGroup* group);
    void AddItem(IStructDatatype* structure);
    // Takes ownership of a non-null configuration: appends it unless a listed
    // one is equal to it (SoAdConfigEquals), in which case it is deleted.
    // True when it was appended.
    bool AddSoAdConfig(CSomeIpSoAdCfg* configuration);

private:
    uint16_t serviceInstanceId_ = 0;
    uint16_t serviceInterfaceId_ = 0;
    uint8_t majorVersion_ = 0;
    uint32_t minorVersion_ = 0;
    uint32_t timeToLive_ = 0;
    double cyclicDelay_ = 0;
    double requestResponseDelayMin_ = 0;
    double requestResponseDelayMax_ = 0;
    double initialDelayMax_ = 0;
    double initialDelayMin_ = 0;
    double initialRepetitionsBaseDelay_ = 0;
    uint32_t initialRepetitionsMax_ = 0;
    std::string name_;
    SomeIpServiceRole role_ = SomeIpServiceRole::Undefined;
    std::string roleText_;
    std::string declarationsText_;
    std::string compatibilityText_;
    std::vector<std::unique_ptr<CFieldDeployment>> fieldDeployments_; // owned
    std::vector<std::unique_ptr<CEventGroup>> eventGroups_;           // owned
    std::vector<std::unique_ptr<IStructDatatype>> structures_;        // owned
    std::vector<std::unique_ptr<CSomeIpSoAdCfg>> soAdConfigs_;        // owned
};

// The service of that name (equal length and bytes) that the ECU lists,
// when it is a CSomeIpServiceCfg; else a new one appended to the ECU's
// services. Null for a null ECU or one that cannot own services.
CSomeIpServiceCfg* GetOrCreateService(std::string_view name, IEcu* ecu);
