// An array type of the global data-type configuration ("ARRAY"): its size
// and element type (not owned).
#pragma once

#include "quarvel/IArrayDataType.h"

#include "someip/CDataType.h"

#include <cstdint>

class CArrayDataType final : public CDataTypeImpl<IArrayDataType> {
public:
    explicit CArrayDataType(CDataType* parent) : CDataTypeImpl(DataTypeCategory::Array, parent) {}

    void Clear() override
    {
        CDataType::Clear();
        size_ = 0;
        elementType_ = nullptr;
    }
    uint32_t GetSize() const override { return size_; }
    IDataType* GetElementType() const override { return elementType_; }

    void SetSize(uint32_t size) { size_ = size; }
    void SetElementType(IDataType* type) { elementType_ = type; }

private:
    uint32_t size_ = 0;
    IDataType* elementType_ = nullptr; // not owned
};
