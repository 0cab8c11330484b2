// A signal encoding type of the Signal_encoding_types section: its value
// entries, which it owns, and the standard signals that use it, which it
// does not.
#pragma once

#include "ldf/LdfValue.h"
#include "quarvel/ILdfSignalEncodingType.h"

#include <memory>
#include <string>
#include <vector>

class LdfStandardSignal;

class LdfSignalEncodingType final : public ILdfSignalEncodingType {
public:
    LdfSignalEncodingType() = default;
    explicit LdfSignalEncodingType(std::string name) : name_(std::move(name)) {}
    LdfSignalEncodingType(const LdfSignalEncodingType&) = delete;
    LdfSignalEncodingType& operator=(const LdfSignalEncodingType&) = delete;
    ~LdfSignalEncodingType() override;

    // Name emptied, every entry deleted, no signals (they are not deleted).
    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    size_t GetValuesCount() const override { return values_.size(); }
    ILdfValue* GetValue(size_t index) const override;
    size_t GetSignalsCount() const override { return signals_.size(); }
    ILdfStandardSignal* GetSignal(size_t index) const override;

    const std::string& GetNameText() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Appends the entry (null is ignored) and returns it.
    LdfValue* AddValue(std::unique_ptr<LdfValue> value);
    const std::vector<std::unique_ptr<LdfValue>>& GetValueList() const { return values_; }
    // Appends the signal (null is ignored; no duplicate check).
    void AddSignal(LdfStandardSignal* signal);
    const std::vector<LdfStandardSignal*>& GetSignalList() const { return signals_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<LdfValue>> values_; // owned, file order
    std::vector<LdfStandardSignal*> signals_;       // not owned
};
