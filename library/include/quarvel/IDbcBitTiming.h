// The bus configuration of a DBC file (BS_).
#pragma once

#include <cstdint>

class IDbcBitTiming {
public:
    virtual ~IDbcBitTiming() = default;

    // Sets all three numbers to 0.
    virtual void Clear() = 0;
    virtual uint32_t GetBaudrate() const = 0;
    virtual uint32_t GetBtr1() const = 0;
    virtual uint32_t GetBtr2() const = 0;
};
