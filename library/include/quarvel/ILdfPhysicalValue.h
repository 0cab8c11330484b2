// A physical_value entry of an LDF encoding type: a raw range, the scale and
// offset that turn it into a physical value, and the unit text.
#pragma once

#include "quarvel/ILdfValue.h"

class ILdfPhysicalValue : public ILdfValue {
public:
    ~ILdfPhysicalValue() override = default;

    virtual uint32_t GetMinValue() const = 0;
    virtual uint32_t GetMaxValue() const = 0;
    virtual double GetScale() const = 0;
    // The scale as written in the file.
    virtual const char* GetScaleText() const = 0;
    virtual double GetOffset() const = 0;
    // The offset as written in the file.
    virtual const char* GetOffsetText() const = 0;
    // The unit.
    virtual const char* GetTextInfo() const = 0;
};
