// A basic value type: its base type, C++ type and layout.
#pragma once

#include "quarvel/IDataType.h"

#include <cstdint>

class ITrivialDataType : public IDataType {
public:
    // SHORT-NAME of the SW-BASE-TYPE.
    virtual const char* GetBaseTypeName() const = 0;
    // Code of the native declaration: "std::uint8_t" 0 ... "bool" 10, any other 11.
    virtual uint32_t GetCppTypeCode() const = 0;
    virtual uint8_t GetBitSize() const = 0;
    // 0 most significant byte first, 1 least significant byte first, 0xFFFFFFFF not given.
    virtual uint32_t GetByteOrder() const = 0;
    virtual const char* GetNativeDeclaration() const = 0;
};
