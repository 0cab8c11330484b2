// One value-table entry of a diagnostic parameter: a text for one raw value
// (start equal to end) or for a range of raw values.
#pragma once

#include "diag/DiagXmlLocation.h"
#include "quarvel/DiagTypes.h"
#include "quarvel/IVTabValue.h"

#include <cstdint>
#include <memory>
#include <string>

class NanoXML;

class CVTabValue final : public IVTabValue {
public:
    // Empty text, range 0 to 0.
    CVTabValue() = default;
    // The text and the range; the XML location stays empty.
    CVTabValue(std::string text, uint32_t start, uint32_t end);
    // Copies all four fields.
    CVTabValue(const CVTabValue& source) = default;
    CVTabValue& operator=(const CVTabValue&) = delete;
    ~CVTabValue() override = default;

    const char* GetText() const override { return text.c_str(); }
    uint32_t GetRangeStart() const override { return rangeStart; }
    uint32_t GetRangeEnd() const override { return rangeEnd; }
    const char* GetXmlLocation() const override { return xmlLocation.c_str(); }
    void SetText(const char* newText) override;
    void SetRange(uint32_t start, uint32_t end) override;

    // True when the range holds value (start at most, end at least the value).
    bool Holds(uint32_t value) const { return rangeStart <= value && value <= rangeEnd; }
    // The same for the value of a signed number of signedBits bits (1 to 32;
    // 0 compares as Holds(value)): the value and the limits are compared as
    // the numbers LimitNumber gives.
    bool Holds(uint32_t value, uint32_t signedBits) const;
    // Whether any value lies in the range, compared as Holds does: a range
    // whose end lies below its start holds none.
    bool HoldsAnyValue(uint32_t signedBits) const;
    // A limit or value as a number of signedBits bits (VTabLimitNumber).
    static int64_t LimitNumber(uint32_t limit, uint32_t signedBits) { return VTabLimitNumber(limit, signedBits); }

    // A new "Value" element; the caller owns it.
    std::unique_ptr<NanoXML> WriteXml() const;
    // Reads a "Value" element; false, and nothing changed, for null or another name.
    bool ReadXml(const NanoXML* element);

    // Fields the readers fill directly.
    std::string text;
    uint32_t rangeStart = 0;
    uint32_t rangeEnd = 0;
    DiagXmlLocation xmlLocation; // the source element, its path worked out when asked for
};
