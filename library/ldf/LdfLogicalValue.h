// A logical_value entry: a raw value and the text that names it.
#pragma once

#include "ldf/LdfValue.h"

#include <cstdint>
#include <string>

class LdfLogicalValue final : public CLdfValueImpl<ILdfLogicalValue> {
public:
    // Type None, value 0, no text.
    void Clear() override
    {
        CLdfValueImpl::Clear();
        signalValue_ = 0;
        textInfo_.clear();
    }
    uint32_t GetSignalValue() const override { return signalValue_; }
    const char* GetTextInfo() const override { return textInfo_.c_str(); }

    void SetSignalValue(uint32_t value) { signalValue_ = value; }
    const std::string& GetTextInfoText() const { return textInfo_; }
    void SetTextInfo(std::string text) { textInfo_ = std::move(text); }

private:
    uint32_t signalValue_ = 0;
    std::string textInfo_;
};
