// A scope of the global data-type configuration: the types it declares (owned).
#pragma once

#include "quarvel/IDataType.h"

#include <cstddef>

class IGlobalConfigDataType : public IDataType {
public:
    virtual size_t GetDataTypeCount() const = 0;
    virtual IDataType* GetDataType(size_t index) const = 0;
    // First listed type whose name equals name.
    virtual IDataType* FindDataTypeByName(const char* name) const = 0;
};
