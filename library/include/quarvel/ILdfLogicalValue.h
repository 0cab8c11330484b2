// A logical_value entry of an LDF encoding type: one raw value and its text.
#pragma once

#include "quarvel/ILdfValue.h"

class ILdfLogicalValue : public ILdfValue {
public:
    ~ILdfLogicalValue() override = default;

    virtual uint32_t GetSignalValue() const = 0;
    virtual const char* GetTextInfo() const = 0;
};
