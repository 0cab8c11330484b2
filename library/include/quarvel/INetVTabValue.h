// One value-table entry of a generic signal: a raw range, its physical range
// and its text.
#pragma once

#include <cstdint>

class INetVTabValue {
public:
    virtual ~INetVTabValue() = default;

    // Sets every number to 0 and empties the text.
    virtual void Clear() = 0;
    // First raw value of the range.
    virtual uint64_t GetRangeStart() const = 0;
    // Last raw value of the range.
    virtual uint64_t GetRangeEnd() const = 0;
    // Lower physical value.
    virtual double GetMinimum() const = 0;
    // Upper physical value.
    virtual double GetMaximum() const = 0;
    virtual const char* GetText() const = 0;
};
