// A signal group of the Signal_groups section: its size and its member
// signals, which it does not own.
#pragma once

#include "quarvel/ILdfSignalGroup.h"

#include <cstdint>
#include <string>
#include <vector>

class LdfStandardSignal;

class LdfSignalGroup final : public ILdfSignalGroup {
public:
    LdfSignalGroup() = default;
    explicit LdfSignalGroup(std::string name) : name_(std::move(name)) {}

    // Name emptied, size 0, no signals.
    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    uint8_t GetSize() const override { return size_; }
    size_t GetSignalsCount() const override { return signals_.size(); }
    ILdfStandardSignal* GetSignal(size_t index) const override;
    ILdfStandardSignal* FindSignalByName(const char* name) const override;

    void SetName(std::string name) { name_ = std::move(name); }
    void SetSize(uint8_t size) { size_ = size; }
    // Appends the signal (null is ignored); the signal is not told.
    void AddSignal(LdfStandardSignal* signal);
    const std::vector<LdfStandardSignal*>& GetSignalList() const { return signals_; }

private:
    std::string name_;
    uint8_t size_ = 0;                        // bits
    std::vector<LdfStandardSignal*> signals_; // not owned, file order
};
