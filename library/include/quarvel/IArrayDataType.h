// An array type of fixed size.
#pragma once

#include "quarvel/IDataType.h"

#include <cstdint>

class IArrayDataType : public IDataType {
public:
    virtual uint32_t GetSize() const = 0;
    virtual IDataType* GetElementType() const = 0;
};
