// One value entry of an LDF signal encoding type.
#pragma once

#include <cstdint>

// Kind of an encoding entry; None after Clear. A Logical or Physical entry
// is also an ILdfLogicalValue or ILdfPhysicalValue; Bcd and Ascii entries are
// bare markers.
enum class LdfValueType : uint8_t {
    Logical = 0,
    Physical = 1,
    Bcd = 2,
    Ascii = 3,
    None = 255,
};

class ILdfValue {
public:
    virtual ~ILdfValue() = default;

    virtual void Clear() = 0;
    virtual LdfValueType GetType() const = 0;
};
