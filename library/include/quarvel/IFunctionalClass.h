// A named group of UDS services of one ECU. The diagnostic library owns it.
#pragma once

#include <cstddef>

class IUDSService;

class IFunctionalClass {
public:
    virtual ~IFunctionalClass() = default;

    virtual const char* GetName() const = 0;
    virtual const char* GetDescription() const = 0;
    virtual const char* GetQualifier() const = 0;
    virtual size_t GetServiceCount() const = 0;
    // Service at index; null when out of range.
    virtual IUDSService* GetService(size_t index) const = 0;
    virtual const char* GetXmlLocation() const = 0;
    // Sets the name; the identifier of the source element stays.
    virtual void SetName(const char* name) = 0;
};
