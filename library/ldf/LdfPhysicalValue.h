// A physical_value entry: a raw range with the scale and offset that give
// its physical values (also kept as written) and the unit.
#pragma once

#include "ldf/LdfValue.h"

#include <cstdint>
#include <string>

class LdfPhysicalValue final : public CLdfValueImpl<ILdfPhysicalValue> {
public:
    // Type None, range 0 to 0, scale 1.0, offset 0, their texts emptied; the
    // unit stays.
    void Clear() override
    {
        CLdfValueImpl::Clear();
        minValue_ = 0;
        maxValue_ = 0;
        scale_ = 1.0;
        scaleText_.clear();
        offset_ = 0.0;
        offsetText_.clear();
    }
    uint32_t GetMinValue() const override { return minValue_; }
    uint32_t GetMaxValue() const override { return maxValue_; }
    double GetScale() const override { return scale_; }
    const char* GetScaleText() const override { return scaleText_.c_str(); }
    double GetOffset() const override { return offset_; }
    const char* GetOffsetText() const override { return offsetText_.c_str(); }
    const char* GetTextInfo() const override { return textInfo_.c_str(); }

    void SetMinValue(uint32_t value) { minValue_ = value; }
    void SetMaxValue(uint32_t value) { maxValue_ = value; }
    void SetScale(double scale) { scale_ = scale; }
    void SetScaleText(std::string text) { scaleText_ = std::move(text); }
    void SetOffset(double offset) { offset_ = offset; }
    void SetOffsetText(std::string text) { offsetText_ = std::move(text); }
    const std::string& GetTextInfoText() const { return textInfo_; }
    void SetTextInfo(std::string text) { textInfo_ = std::move(text); }

private:
    uint32_t minValue_ = 0;
    uint32_t maxValue_ = 0;
    double scale_ = 1.0;
    std::string scaleText_;
    double offset_ = 0.0;
    std::string offsetText_;
    std::string textInfo_;
};
