// The bus configuration of a DBC file (BS_).
#pragma once

#include "quarvel/IDbcBitTiming.h"

class DbcBitTiming : public IDbcBitTiming {
public:
    DbcBitTiming() = default;
    ~DbcBitTiming() override = default;

    // Zero is also the initial value of the three fields, so a cleared object reads like a new
    // one, and a zero does not tell an unset value from one set to 0.
    void Clear() override { baudrate_ = btr1_ = btr2_ = 0; }
    uint32_t GetBaudrate() const override { return baudrate_; }
    uint32_t GetBtr1() const override { return btr1_; }
    uint32_t GetBtr2() const override { return btr2_; }

    void SetBaudrate(uint32_t value) { baudrate_ = value; }
    void SetBtr1(uint32_t value) { btr1_ = value; }
    void SetBtr2(uint32_t value) { btr2_ = value; }

private:
    uint32_t baudrate_ = 0;
    uint32_t btr1_ = 0;
    uint32_t btr2_ = 0;
};
