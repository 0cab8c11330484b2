// One field of a service interface deployment with its getter, notifier and setter (owned).
#pragma once

#include <cstddef>
#include <cstdint>

class IFieldGet;
class IFieldNotifier;
class IFieldSet;
class ISomeIpServiceCfg;

class IFieldDeployment {
public:
    virtual ~IFieldDeployment() = default;

    // Getter, notifier and setter deleted, service list emptied; names stay.
    virtual void Clear() = 0;
    virtual const char* GetDeploymentName() const = 0;
    virtual const char* GetFieldName() const = 0;
    virtual IFieldGet* GetGetter() const = 0;
    virtual IFieldNotifier* GetNotifier() const = 0;
    virtual IFieldSet* GetSetter() const = 0;
    virtual size_t GetServiceCount() const = 0;
    // Service at index (not owned); null when out of range.
    virtual ISomeIpServiceCfg* GetService(size_t index) const = 0;
    virtual ISomeIpServiceCfg* FindServiceByName(const char* name) const = 0;
};
