// A vector type of variable length.
#pragma once

#include "quarvel/IDataType.h"

class IVectorDataType : public IDataType {
public:
    virtual IDataType* GetElementType() const = 0;
    // "std::vector<" followed by the element's C++ name and ">" once the element type is set.
    virtual const char* GetCppTypeName() const = 0;
};
