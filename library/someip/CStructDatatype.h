// A structure that a service's "datatypes" package declares: its name, its
// members (owned) and the services that declare it (not owned).
#pragma once

#include "quarvel/IStructDatatype.h"

#include "someip/CVariable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CStructDatatype final : public IStructDatatype {
public:
    CStructDatatype() = default;
    CStructDatatype(const CStructDatatype&) = delete;
    CStructDatatype& operator=(const CStructDatatype&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    size_t GetMemberCount() const override { return members_.size(); }
    IVariable* GetMember(size_t index) const override;
    IVariable* FindMemberByName(const char* name) const override;
    size_t GetEnumMemberCount() const override;
    uint64_t GetInstanceCount() const override { return instanceCount_; }
    size_t GetServiceCount() const override { return services_.size(); }
    ISomeIpServiceCfg* GetService(size_t index) const override;
    ISomeIpServiceCfg* FindServiceByName(const char* name) const override;

    void SetName(std::string name) { name_ = std::move(name); }
    // Takes ownership of a non-null member and appends it.
    void AddMember(CVariable* member);
    // Appends a service (not owned); null is ignored.
    void AddService(ISomeIpServiceCfg* service);

private:
    std::string name_;
    std::vector<std::unique_ptr<CVariable>> members_; // owned
    uint64_t instanceCount_ = 1;
    std::vector<ISomeIpServiceCfg*> services_; // not owned
};
