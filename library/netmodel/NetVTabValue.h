// One value-table entry of a generic signal.
#pragma once

#include "quarvel/INetVTabValue.h"

#include "netmodel/NetText.h"

#include <cstdint>
#include <string_view>

class NetVTabValue final : public INetVTabValue {
public:
    NetVTabValue() = default;
    NetVTabValue(const NetVTabValue&) = default;
    NetVTabValue(NetVTabValue&&) noexcept = default;
    NetVTabValue& operator=(const NetVTabValue&) = default;
    NetVTabValue& operator=(NetVTabValue&&) noexcept = default;
    ~NetVTabValue() override = default;

    void Clear() override;
    uint64_t GetRangeStart() const override { return rangeStart_; }
    uint64_t GetRangeEnd() const override { return rangeEnd_; }
    double GetMinimum() const override { return minimum_; }
    double GetMaximum() const override { return maximum_; }
    const char* GetText() const override { return text_.c_str(); }

    void SetMinimum(double value) { minimum_ = value; }
    void SetMaximum(double value) { maximum_ = value; }
    void SetRangeStart(uint64_t value) { rangeStart_ = value; }
    void SetRangeEnd(uint64_t value) { rangeEnd_ = value; }
    void SetText(std::string_view text) { text_.Assign(text); }
    // As SetText, a text that does not fit in place copied into store.
    void SetText(const char* text, NetStore& store) { text_.Assign(text, store); }
    // Refers to text, which is zero-terminated and outlives the entry, without copying it.
    void ReferText(const char* text) { text_.Refer(text); }
    // Kind of the entry as its source format names it; 255 when not set.
    uint8_t GetKind() const { return kind_; }
    void SetKind(uint8_t kind) { kind_ = kind; }

private:
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    uint64_t rangeStart_ = 0;
    uint64_t rangeEnd_ = 0;
    uint8_t kind_ = 255;
    NetText text_;
};
