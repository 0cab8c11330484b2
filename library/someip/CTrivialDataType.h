// A basic value type of the global data-type configuration ("VALUE").
#pragma once

#include "quarvel/ITrivialDataType.h"

#include "someip/CDataType.h"

#include <cstdint>
#include <string>
#include <utility>

// Holds the properties of one basic type as plain values. The type code has no setter of its own:
// it changes only through SetNativeDeclaration and Clear, so it follows the declaration text.
class CTrivialDataType final : public CDataTypeImpl<ITrivialDataType> {
public:
    explicit CTrivialDataType(CDataType* parent) : CDataTypeImpl(DataTypeCategory::Trivial, parent) {}

    void Clear() override;
    const char* GetBaseTypeName() const override { return baseTypeName_.c_str(); }
    uint32_t GetCppTypeCode() const override { return cppTypeCode_; }
    uint8_t GetBitSize() const override { return bitSize_; }
    uint32_t GetByteOrder() const override { return byteOrder_; }
    const char* GetNativeDeclaration() const override { return nativeDeclaration_.c_str(); }

    void SetBaseTypeName(std::string name) { baseTypeName_ = std::move(name); }
    void SetBitSize(uint8_t size) { bitSize_ = size; }
    void SetByteOrder(uint32_t order) { byteOrder_ = order; }
    // Stores the text and its CppTypeCodes code.
    void SetNativeDeclaration(const char* text);

private:
    std::string baseTypeName_;
    // Starts as unknown until a declaration is set.
    uint32_t cppTypeCode_ = kCppTypeCodeUnknown;
    uint8_t bitSize_ = 0;
    // The start value has all 32 bits set, so it stays distinct from an order of 0. Clear repeats
    // these start values and must change with them.
    uint32_t byteOrder_ = 0xFFFFFFFFu;
    std::string nativeDeclaration_;
};
