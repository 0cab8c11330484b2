// Codes of the diagnostic model's parameters, as IParam reports them.
#pragma once

#include <cstdint>

// Byte order of a parameter (IParam::GetByteOrder); a layout treats every
// code other than LowHigh as HighLow.
enum class ParamByteOrder : uint32_t {
    HighLow = 1, // Motorola: most significant byte first
    LowHigh = 2, // Intel: least significant byte first
};

// Data type of a parameter (IParam::GetDataTypeCode).
enum class ParamDataType : uint32_t {
    None = 0,
    Uint8 = 1,
    Int8 = 2,
    Uint16 = 3,
    Int16 = 4,
    Uint32 = 5,
    Int32 = 6,
    Uint64 = 7,
    Int64 = 8,
    Float32 = 9,
    Float64 = 10,
    Ascii = 11,
    Utf8String = 12,
    Utf16String = 13,
    Struct = 14,
    Proxy = 15,
    ByteField = 16,
};

// How a parameter's value is shown (IParam::GetDisplayFormat).
enum class ParamDisplayFormat : uint32_t {
    None = 0,
    Dec = 1,
    Hex = 2,
    Text = 3,
    Float = 4,
};
