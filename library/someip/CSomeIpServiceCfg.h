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
    SomeIpServiceRole GetRole() const override { return read_.role; }
    const char* GetRoleText() const override { return read_.roleText.c_str(); }
    const char* GetName() const override { return name_.c_str(); }
    uint16_t GetServiceInstanceId() const override { return read_.serviceInstanceId; }
    uint16_t GetServiceInterfaceId() const override { return read_.serviceInterfaceId; }
    uint8_t GetMajorVersion() const override { return read_.majorVersion; }
    uint32_t GetMinorVersion() const override { return read_.minorVersion; }
    uint32_t GetTimeToLive() const override { return read_.timeToLive; }
    double GetInitialDelayMax() const override { return read_.initialDelayMax; }
    double GetInitialDelayMin() const override { return read_.initialDelayMin; }
    double GetInitialRepetitionsBaseDelay() const override { return read_.initialRepetitionsBaseDelay; }
    uint32_t GetInitialRepetitionsMax() const override { return read_.initialRepetitionsMax; }
    double GetCyclicDelay() const override { return read_.cyclicDelay; }
    double GetRequestResponseDelayMin() const override { return read_.requestResponseDelayMin; }
    double GetRequestResponseDelayMax() const override { return read_.requestResponseDelayMax; }
    bool IsRequired() const override { return GetRole() == SomeIpServiceRole::Required; }
    bool IsProvided() const override { return GetRole() == SomeIpServiceRole::Provided; }
    size_t GetFieldDeploymentCount() const override { return read_.fieldDeployments.size(); }
    IFieldDeployment* GetFieldDeployment(size_t index) const override;
    size_t GetEventGroupCount() const override { return read_.eventGroups.size(); }
    IEventGroup* GetEventGroup(size_t index) const override;
    size_t GetStructCount() const override { return read_.structures.size(); }
    IStructDatatype* GetStruct(size_t index) const override;
    IStructDatatype* FindStructByName(const char* name) const override;
    size_t GetSoAdConfigCount() const override { return read_.soAdConfigs.size(); }
    ISomeIpSoAdCfg* GetSoAdConfig(size_t index) const override;
    size_t GetNotifierFieldCount() const override;
    const char* GetCompatibilityDefines() override;
    const char* GetStructDeclarations() override;

    void SetServiceInstanceId(uint16_t id) { read_.serviceInstanceId = id; }
    void SetServiceInterfaceId(uint16_t id) { read_.serviceInterfaceId = id; }
    void SetMajorVersion(uint8_t version) { read_.majorVersion = version; }
    void SetMinorVersion(uint32_t version) { read_.minorVersion = version; }
    void SetTimeToLive(uint32_t time) { read_.timeToLive = time; }
    void SetInitialDelayMax(double delay) { read_.initialDelayMax = delay; }
    void SetInitialDelayMin(double delay) { read_.initialDelayMin = delay; }
    void SetInitialRepetitionsBaseDelay(double delay) { read_.initialRepetitionsBaseDelay = delay; }
    void SetInitialRepetitionsMax(uint32_t count) { read_.initialRepetitionsMax = count; }
    void SetCyclicDelay(double delay) { read_.cyclicDelay = delay; }
    void SetRequestResponseDelayMin(double delay) { read_.requestResponseDelayMin = delay; }
    void SetRequestResponseDelayMax(double delay) { read_.requestResponseDelayMax = delay; }
    void SetRole(SomeIpServiceRole role) { read_.role = role; }
    void SetRoleText(std::string text) { read_.roleText = std::move(text); }

    // Each takes ownership of a non-null object and appends it.
    void AddFieldDeployment(CFieldDeployment* deployment);
    void AddEventGroup(CEventGroup* group);
    void AddItem(IStructDatatype* structure);
    // Takes ownership of a non-null configuration: appends it unless a listed
    // one is equal to it (SoAdConfigEquals), in which case it is deleted.
    // True when it was appended.
    bool AddSoAdConfig(CSomeIpSoAdCfg* configuration);
    // Deletes what the readers made and resets what they set; the name and
    // the last generated texts stay. Used before the service is read again.
    void ResetReadContent() { read_ = ReadContent(); }

private:
    // Everything the readers set; a service read again starts from these values.
    struct ReadContent {
        uint16_t serviceInstanceId = 0;
        uint16_t serviceInterfaceId = 0;
        uint8_t majorVersion = 0;
        uint32_t minorVersion = 0;
        uint32_t timeToLive = 0;
        double cyclicDelay = 0;
        double requestResponseDelayMin = 0;
        double requestResponseDelayMax = 0;
        double initialDelayMax = 0;
        double initialDelayMin = 0;
        double initialRepetitionsBaseDelay = 0;
        uint32_t initialRepetitionsMax = 0;
        SomeIpServiceRole role = SomeIpServiceRole::Undefined;
        std::string roleText;
        std::vector<std::unique_ptr<CFieldDeployment>> fieldDeployments; // owned
        std::vector<std::unique_ptr<CEventGroup>> eventGroups;           // owned
        std::vector<std::unique_ptr<IStructDatatype>> structures;        // owned
        std::vector<std::unique_ptr<CSomeIpSoAdCfg>> soAdConfigs;        // owned
    };

    std::string name_;
    ReadContent read_;
    std::string declarationsText_;
    std::string compatibilityText_;
};

// The service of that name (equal length and bytes) that the ECU lists,
// when it is a CSomeIpServiceCfg; else a new one appended to the ECU's
// services. Null for a null ECU or one that cannot own services.
CSomeIpServiceCfg* GetOrCreateService(std::string_view name, IEcu* ecu);
