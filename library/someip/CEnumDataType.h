// An enumeration type of the global data-type configuration
// ("TYPE_REFERENCE"): its base type (not owned) and its symbols.
#pragma once

#include "quarvel/IEnumDataType.h"
#include "quarvel/ITrivialDataType.h"

#include "someip/CDataType.h"

#include <cstdint>
#include <map>
#include <string>

class CTrivialDataType;

class CEnumDataType final : public CDataTypeImpl<IEnumDataType> {
public:
    explicit CEnumDataType(CDataType* parent) : CDataTypeImpl(DataTypeCategory::Enum, parent) {}

    void Clear() override;
    const char* GetText() const override { return text_.c_str(); }
    ITrivialDataType* GetBaseType() const override;
    size_t GetEnumeratorCount() const override { return enumerators_.size(); }
    const char* GetEnumeratorName(size_t index) const override;
    uint32_t GetEnumeratorValue(const char* symbol) const override;

    void SetBaseType(CTrivialDataType* type) { baseType_ = type; }
    // A later value of the same symbol replaces the earlier one.
    void SetEnumerator(const std::string& symbol, uint32_t value) { enumerators_[symbol] = value; }

private:
    std::string text_;
    CTrivialDataType* baseType_ = nullptr; // not owned
    std::map<std::string, uint32_t> enumerators_;
};
