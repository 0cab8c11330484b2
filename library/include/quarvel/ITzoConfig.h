// The global data-type configuration of the SOME/IP service database.
#pragma once

#include <cstddef>
#include <cstdint>

class IGlobalConfigDataType;
class ITzoService;

class ITzoConfig {
public:
    virtual ~ITzoConfig() = default;

    // Destroys the root scope; the services stay, without their scopes and structures.
    virtual void Clear() = 0;
    virtual size_t GetServiceCount() const = 0;
    virtual ITzoService* GetService(size_t index) const = 0;
    virtual ITzoService* FindServiceByName(const char* name) const = 0;
    // The root scope; null when none.
    virtual IGlobalConfigDataType* GetGlobalDataType() const = 0;
};
