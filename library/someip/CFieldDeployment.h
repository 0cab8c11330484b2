// One field of a service interface deployment with its getter, notifier and
// setter (owned) and the services that list it (not owned).
#pragma once

#include "quarvel/IFieldDeployment.h"

#include "someip/CFieldAccessor.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CFieldDeployment final : public IFieldDeployment {
public:
    CFieldDeployment() = default;
    CFieldDeployment(const CFieldDeployment&) = delete;
    CFieldDeployment& operator=(const CFieldDeployment&) = delete;

    void Clear() override;
    const char* GetDeploymentName() const override { return deploymentName_.c_str(); }
    const char* GetFieldName() const override { return fieldName_.c_str(); }
    IFieldGet* GetGetter() const override { return getter_.get(); }
    IFieldNotifier* GetNotifier() const override { return notifier_.get(); }
    IFieldSet* GetSetter() const override { return setter_.get(); }
    size_t GetServiceCount() const override { return services_.size(); }
    ISomeIpServiceCfg* GetService(size_t index) const override;
    ISomeIpServiceCfg* FindServiceByName(const char* name) const override;

    void SetDeploymentName(std::string name) { deploymentName_ = std::move(name); }
    // The field name.
    void SetText(std::string name) { fieldName_ = std::move(name); }
    // Each takes ownership, deleting the object held before.
    void SetGetter(CFieldGet* getter) { getter_.reset(getter); }
    void SetNotifier(CFieldNotifier* notifier) { notifier_.reset(notifier); }
    void SetSetter(CFieldSet* setter) { setter_.reset(setter); }
    // Appends a service (not owned); null is ignored.
    void AddItem(ISomeIpServiceCfg* service);

private:
    std::string deploymentName_;
    std::string fieldName_;
    std::unique_ptr<CFieldGet> getter_;           // owned
    std::unique_ptr<CFieldNotifier> notifier_;    // owned
    std::unique_ptr<CFieldSet> setter_;           // owned
    std::vector<ISomeIpServiceCfg*> services_;    // not owned
};
