// One scale of a signal's value table (a COMPU-SCALE): its text and limits.
#pragma once

#include "quarvel/IPhysicalValue.h"

#include <string>
#include <utility>

// The limits are independent unsigned 64-bit values: the setters do not compare them, so their
// order is up to the caller.
class CPhysicalValue final : public IPhysicalValue {
public:
    CPhysicalValue() = default;
    CPhysicalValue(const CPhysicalValue&) = delete;
    CPhysicalValue& operator=(const CPhysicalValue&) = delete;

    void Clear() override;
    // Points into text_, so it holds only until the text is set again or cleared; empty, not null,
    // when unset.
    const char* GetText() const override { return text_.c_str(); }
    uint64_t GetLowerLimit() const override { return lowerLimit_; }
    uint64_t GetUpperLimit() const override { return upperLimit_; }

    void SetText(std::string text) { text_ = std::move(text); }
    void SetLowerLimit(uint64_t limit) { lowerLimit_ = limit; }
    void SetUpperLimit(uint64_t limit) { upperLimit_ = limit; }

private:
    std::string text_;
    uint64_t lowerLimit_ = 0;
    uint64_t upperLimit_ = 0;
};
