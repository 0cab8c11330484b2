// A string type.
#pragma once

#include "quarvel/IDataType.h"

class ITrivialDataType;

class IStringDataType : public IDataType {
public:
    // Callers must include ITrivialDataType.h to use the result or convert it to IDataType*.
    virtual ITrivialDataType* GetCharacterType() const = 0;
    // "std::string".
    virtual const char* GetCppTypeName() const = 0;
};
