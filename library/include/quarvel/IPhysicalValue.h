// One scale of a value table: its text and limits.
#pragma once

#include <cstddef>
#include <cstdint>

class IPhysicalValue {
public:
    virtual ~IPhysicalValue() = default;

    // Text emptied, limits 0.
    virtual void Clear() = 0;
    virtual const char* GetText() const = 0;
    virtual uint64_t GetLowerLimit() const = 0;
    virtual uint64_t GetUpperLimit() const = 0;
};
