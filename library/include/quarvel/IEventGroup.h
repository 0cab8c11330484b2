// An event group of a service: its id, the event references as written and the services that list it (not owned).
#pragma once

#include <cstddef>
#include <cstdint>

class ISomeIpServiceCfg;

class IEventGroup {
public:
    virtual ~IEventGroup() = default;

    // Name emptied, id 0, references and services emptied.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual uint16_t GetEventGroupId() const = 0;
    virtual size_t GetEventRefCount() const = 0;
    // Reference path at index; null when out of range.
    virtual const char* GetEventRef(size_t index) const = 0;
    virtual size_t GetServiceCount() const = 0;
    virtual ISomeIpServiceCfg* GetService(size_t index) const = 0;
    virtual ISomeIpServiceCfg* FindServiceByName(const char* name) const = 0;
};
