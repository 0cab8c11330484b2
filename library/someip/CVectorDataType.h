// A vector type of the global data-type configuration ("VECTOR"): its
// element type (not owned) and its C++ type text.
#pragma once

#include "quarvel/IVectorDataType.h"

#include "someip/CDataType.h"

#include <string>

class CVectorDataType final : public CDataTypeImpl<IVectorDataType> {
public:
    explicit CVectorDataType(CDataType* parent) : CDataTypeImpl(DataTypeCategory::Vector, parent) {}

    // The C++ type text stays.
    void Clear() override
    {
        CDataType::Clear();
        elementType_ = nullptr;
    }
    IDataType* GetElementType() const override { return elementType_; }
    const char* GetCppTypeName() const override { return cppTypeName_.c_str(); }

    // Stores the type and completes the C++ type text with its C++ name
    // (native declaration of a Trivial type, C++ type of a String type, name
    // of any other kind) and ">".
    void SetElementType(IDataType* type);

private:
    IDataType* elementType_ = nullptr; // not owned
    std::string cppTypeName_ = "std::vector<";
};
