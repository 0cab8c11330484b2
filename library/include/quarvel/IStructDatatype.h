// A structure that a service's data types declare, with its members (owned).
#pragma once

#include <cstddef>
#include <cstdint>

class ISomeIpServiceCfg;
class IVariable;

class IStructDatatype {
public:
    virtual ~IStructDatatype() = default;

    // Name emptied, members deleted, services emptied.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual size_t GetMemberCount() const = 0;
    virtual IVariable* GetMember(size_t index) const = 0;
    virtual IVariable* FindMemberByName(const char* name) const = 0;
    // Members that have at least one value.
    virtual size_t GetEnumMemberCount() const = 0;
    // 1.
    virtual uint64_t GetInstanceCount() const = 0;
    virtual size_t GetServiceCount() const = 0;
    virtual ISomeIpServiceCfg* GetService(size_t index) const = 0;
    virtual ISomeIpServiceCfg* FindServiceByName(const char* name) const = 0;
};
