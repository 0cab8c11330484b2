// A string type of the global data-type configuration ("STRING"): its
// character type (not owned) and the C++ type "std::string".
#pragma once

#include "quarvel/IStringDataType.h"
#include "quarvel/ITrivialDataType.h"

#include "someip/CDataType.h"
#include "someip/CTrivialDataType.h"

#include <string>

class CStringDataType final : public CDataTypeImpl<IStringDataType> {
public:
    explicit CStringDataType(CDataType* parent) : CDataTypeImpl(DataTypeCategory::String, parent) {}

    // The C++ type text stays.
    void Clear() override
    {
        CDataType::Clear();
        characterType_ = nullptr;
    }
    ITrivialDataType* GetCharacterType() const override { return characterType_; }
    const char* GetCppTypeName() const override { return cppTypeName_.c_str(); }

    void SetCharacterType(CTrivialDataType* type) { characterType_ = type; }

private:
    CTrivialDataType* characterType_ = nullptr; // not owned
    std::string cppTypeName_ = "std::string";
};
