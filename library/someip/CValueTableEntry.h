// The value table of a signal, made from its system signal: the data
// constraint's name and limits and one value per computation-method scale.
#pragma once

#include "quarvel/IValueTableEntry.h"

#include "someip/CPhysicalValue.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CValueTableEntry final : public IValueTableEntry {
public:
    CValueTableEntry() = default;
    CValueTableEntry(const CValueTableEntry&) = delete;
    CValueTableEntry& operator=(const CValueTableEntry&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    uint64_t GetLowerLimit() const override { return lowerLimit_; }
    uint64_t GetUpperLimit() const override { return upperLimit_; }
    size_t GetValueCount() const override { return values_.size(); }
    IPhysicalValue* GetValue(size_t index) const override;
    IPhysicalValue* FindValueByText(const char* text) const override;

    void SetName(std::string name) { name_ = std::move(name); }
    void SetLowerLimit(uint64_t limit) { lowerLimit_ = limit; }
    void SetUpperLimit(uint64_t limit) { upperLimit_ = limit; }
    // Takes ownership of a non-null value and appends it.
    void AddValue(CPhysicalValue* value);

private:
    std::string name_;
    uint64_t lowerLimit_ = 0;
    uint64_t upperLimit_ = 0;
    std::vector<std::unique_ptr<CPhysicalValue>> values_; // owned
};
