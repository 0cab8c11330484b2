// A signal mapped into a PDU of the SOME/IP service database: its I-SIGNAL,
// system signal, base type, position and value table (owned).
#pragma once

#include "quarvel/ISignal.h"

#include "someip/CValueTableEntry.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CSignal final : public ISignal {
public:
    CSignal() = default;
    CSignal(const CSignal&) = delete;
    CSignal& operator=(const CSignal&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    const char* GetISignalName() const override { return iSignalName_.c_str(); }
    SignalNetworkKind GetNetworkKind() const override { return networkKind_; }
    const char* GetNetworkKindText() const override { return networkKindText_.c_str(); }
    const char* GetDataTypePolicy() const override { return dataTypePolicy_.c_str(); }
    uint16_t GetInitValue() const override { return initValue_; }
    uint16_t GetLength() const override { return length_; }
    const char* GetBaseTypeName() const override { return baseTypeName_.c_str(); }
    BaseTypeCategory GetBaseTypeCategory() const override { return baseTypeCategory_; }
    const char* GetBaseTypeCategoryText() const override { return baseTypeCategoryText_.c_str(); }
    const char* GetBaseTypeEncoding() const override { return baseTypeEncoding_.c_str(); }
    SignalByteOrder GetByteOrder() const override { return byteOrder_; }
    const char* GetByteOrderText() const override { return byteOrderText_.c_str(); }
    uint8_t GetExtraByte() const override { return extraByte_; }
    size_t GetExtraValueCount() const override { return extraValues_.size(); }
    uint16_t GetExtraValue(size_t index) const override;
    uint16_t GetStartPosition() const override { return startPosition_; }
    IValueTableEntry* GetValueTable() const override { return valueTable_.get(); }

    void SetName(std::string name) { name_ = std::move(name); }
    void SetISignalName(std::string name) { iSignalName_ = std::move(name); }
    // Sets the code with its text ("can", "ethernet"; empty for None).
    void SetNetworkKind(SignalNetworkKind kind);
    void SetDataTypePolicy(std::string policy) { dataTypePolicy_ = std::move(policy); }
    void SetInitValue(uint16_t value) { initValue_ = value; }
    void SetLength(uint16_t length) { length_ = length; }
    void SetBaseTypeName(std::string name) { baseTypeName_ = std::move(name); }
    // Sets the code with its text ("fixedLength", "variableLength"; empty for None).
    void SetBaseTypeCategory(BaseTypeCategory category);
    void SetBaseTypeEncoding(std::string encoding) { baseTypeEncoding_ = std::move(encoding); }
    // Sets the code with its text ("msb", "lsb"; empty for None).
    void SetByteOrder(SignalByteOrder order);
    void SetStartPosition(uint16_t position) { startPosition_ = position; }
    // Takes ownership of the table (null allowed), deleting the one held before.
    void SetValueTable(CValueTableEntry* table) { valueTable_.reset(table); }

private:
    std::string name_;
    std::string iSignalName_;
    SignalNetworkKind networkKind_ = SignalNetworkKind::None;
    std::string networkKindText_;
    std::string dataTypePolicy_;
    uint16_t initValue_ = 0;
    uint16_t length_ = 0;
    std::string baseTypeName_;
    BaseTypeCategory baseTypeCategory_ = BaseTypeCategory::None;
    std::string baseTypeCategoryText_;
    std::string baseTypeEncoding_;
    SignalByteOrder byteOrder_ = SignalByteOrder::None;
    std::string byteOrderText_;
    uint8_t extraByte_ = 0;
    std::vector<uint16_t> extraValues_;
    uint16_t startPosition_ = 0;
    std::unique_ptr<CValueTableEntry> valueTable_; // owned
};
