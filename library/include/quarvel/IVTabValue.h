// One value-table entry of a diagnostic parameter: a text for one raw value
// or a range of raw values. The diagnostic library owns it.
#pragma once

#include <cstdint>

class IVTabValue {
public:
    virtual ~IVTabValue() = default;

    virtual const char* GetText() const = 0;
    virtual uint32_t GetRangeStart() const = 0;
    virtual uint32_t GetRangeEnd() const = 0;
    virtual const char* GetXmlLocation() const = 0;
    virtual void SetText(const char* text) = 0;
    virtual void SetRange(uint32_t start, uint32_t end) = 0;
};
