// A symbolic value of a structure member: the limits and the symbol of one
// COMPU-SCALE, as written.
#pragma once

#include "quarvel/IValue.h"

#include <string>
#include <utility>

class CValue final : public IValue {
public:
    CValue() = default;
    CValue(const CValue&) = delete;
    CValue& operator=(const CValue&) = delete;

    void Clear() override;
    const char* GetLowerLimit() const override { return lowerLimit_.c_str(); }
    const char* GetUpperLimit() const override { return upperLimit_.c_str(); }
    const char* GetSymbol() const override { return symbol_.c_str(); }

    void SetLowerLimit(std::string limit) { lowerLimit_ = std::move(limit); }
    void SetUpperLimit(std::string limit) { upperLimit_ = std::move(limit); }
    void SetSymbol(std::string symbol) { symbol_ = std::move(symbol); }

private:
    std::string lowerLimit_;
    std::string upperLimit_;
    std::string symbol_;
};
