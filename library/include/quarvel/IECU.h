// One ECU of the diagnostic model (one variant of a diagnostic description):
// its functional classes and trouble codes. The diagnostic library owns it.
#pragma once

#include <cstddef>

class IDTC;
class IFunctionalClass;

class IECU {
public:
    virtual ~IECU() = default;

    virtual const char* GetLongName() const = 0;
    // Short name: the name the program shows.
    virtual const char* GetName() const = 0;
    virtual const char* GetVariantName() const = 0;
    virtual const char* GetQualifier() const = 0;
    virtual bool IsBaseVariant() const = 0;
    // The classes as read, or those grouped by service id when grouping is on.
    virtual size_t GetFunctionalClassCount() const = 0;
    // Class at index of the same list; null when out of range.
    virtual IFunctionalClass* GetFunctionalClass(size_t index) const = 0;
    virtual size_t GetDTCCount() const = 0;
    // Trouble code at index; null when out of range.
    virtual IDTC* GetDTC(size_t index) const = 0;
    // Where the ECU's element stands in its source document.
    virtual const char* GetXmlLocation() const = 0;
    // Sets the short name and empties the long name.
    virtual void SetName(const char* name) = 0;
};
