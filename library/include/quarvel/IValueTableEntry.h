// The value table of a signal: the data constraint's name and limits and the computation method's scales (owned).
#pragma once

#include <cstddef>
#include <cstdint>

class IPhysicalValue;

class IValueTableEntry {
public:
    virtual ~IValueTableEntry() = default;

    // Name emptied, limits 0, values deleted.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual uint64_t GetLowerLimit() const = 0;
    virtual uint64_t GetUpperLimit() const = 0;
    virtual size_t GetValueCount() const = 0;
    virtual IPhysicalValue* GetValue(size_t index) const = 0;
    // First value of exactly that text; null when none.
    virtual IPhysicalValue* FindValueByText(const char* text) const = 0;
};
