// A signal of an ARXML PDU. Its PDU owns it.
#pragma once

#include "quarvel/IArxmlSignal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class ArxmlPdu;

// How the raw value of a signal is coded, after the BASE-TYPE-ENCODING of its
// base type: Unknown without one; Unsigned for NONE, BOOLEAN, BCD and every
// other unsigned form; the three signed forms; IEEE754 floating point.
enum class ArxmlValueEncoding : uint8_t {
    Unknown,
    Unsigned,
    TwosComplement,
    OnesComplement,
    SignMagnitude,
    Float,
};

class ArxmlSignal final : public IArxmlSignal {
public:
    ArxmlSignal() = default;
    ArxmlSignal(const ArxmlSignal&) = delete;
    ArxmlSignal& operator=(const ArxmlSignal&) = delete;
    ~ArxmlSignal() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    uint16_t GetBitSize() const override { return bitSize_; }
    uint16_t GetStartBit() const override { return startBit_; }
    char GetByteOrder() const override { return byteOrder_; }
    IArxmlPdu* GetPdu() const override;
    uint64_t GetMaximum() const override { return maximum_; }
    uint64_t GetMinimum() const override { return minimum_; }
    const char* GetDescription() const override { return description_.c_str(); }
    size_t GetValueCount() const override { return values_.size(); }
    uint64_t GetValue(size_t index) const override;
    const char* GetValueText(uint64_t value) const override;
    const char* GetUnit() const override { return unit_.c_str(); }

    // The physical value of a raw value is raw * factor + offset; 1 and 0
    // unless a linear computation method gives others.
    double GetFactor() const { return factor_; }
    double GetOffset() const { return offset_; }
    // The limits as the real numbers written (GetMinimum and GetMaximum keep
    // their whole part); each only when read. Internal limits are raw values.
    bool HasMinimumValue() const { return hasMinimumValue_; }
    bool HasMaximumValue() const { return hasMaximumValue_; }
    double GetMinimumValue() const { return minimumValue_; }
    double GetMaximumValue() const { return maximumValue_; }
    bool AreLimitsInternal() const { return limitsInternal_; }
    ArxmlValueEncoding GetValueEncoding() const { return encoding_; }

    // A signal with every value of this one, for another PDU (not set).
    std::unique_ptr<ArxmlSignal> Copy() const;

    void SetName(std::string name) { name_ = std::move(name); }
    void SetScale(double factor, double offset)
    {
        factor_ = factor;
        offset_ = offset;
    }
    void SetMinimumValue(double value)
    {
        minimumValue_ = value;
        hasMinimumValue_ = true;
    }
    void SetMaximumValue(double value)
    {
        maximumValue_ = value;
        hasMaximumValue_ = true;
    }
    void SetLimitsInternal(bool internal) { limitsInternal_ = internal; }
    void SetValueEncoding(ArxmlValueEncoding encoding) { encoding_ = encoding; }
    // Stores the text without its double quotes.
    void SetDescription(std::string description);
    // Stores the text under the key, replacing an earlier one, without its
    // double quotes.
    void SetValueText(uint64_t value, std::string text);
    void SetMaximum(uint64_t value) { maximum_ = value; }
    void SetMinimum(uint64_t value) { minimum_ = value; }
    void SetUnit(std::string unit) { unit_ = std::move(unit); }
    void SetBitSize(uint16_t bits) { bitSize_ = bits; }
    void SetStartBit(uint16_t bit) { startBit_ = bit; }
    void SetByteOrder(char order) { byteOrder_ = order; }
    void SetPdu(ArxmlPdu* pdu) { pdu_ = pdu; }

    // In a multiplexed PDU: the selector field, or a signal of a dynamic part
    // in use while the selector holds the part's SELECTOR-FIELD-CODE (-1 for
    // other signals).
    bool IsSelector() const { return selector_; }
    void SetSelector()
    {
        selector_ = true;
        selectorCode_ = -1;
    }
    int64_t GetSelectorCode() const { return selectorCode_; }
    void SetSelectorCode(int64_t code) { selectorCode_ = code; }

private:
    std::string name_;
    std::string description_;
    uint64_t maximum_ = 0;
    uint64_t minimum_ = 0;
    std::string unit_;
    // The value table: entries in the order of their first setting, and
    // the position of each key.
    std::vector<std::pair<uint64_t, std::string>> values_;
    std::unordered_map<uint64_t, size_t> valuePositions_;
    uint16_t bitSize_ = 0;
    uint16_t startBit_ = 0;
    char byteOrder_ = 0;
    ArxmlPdu* pdu_ = nullptr; // not owned: the owner
    double factor_ = 1.0;
    double offset_ = 0.0;
    double minimumValue_ = 0.0;
    double maximumValue_ = 0.0;
    bool hasMinimumValue_ = false;
    bool hasMaximumValue_ = false;
    bool limitsInternal_ = false;
    ArxmlValueEncoding encoding_ = ArxmlValueEncoding::Unknown;
    bool selector_ = false;
    int64_t selectorCode_ = -1;
};
