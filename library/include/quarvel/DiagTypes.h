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

// A value-table limit (IVTabValue::GetRangeStart, GetRangeEnd), or a value
// compared with it, as a number: unsigned for signedBits 0; for a signed
// parameter, signedBits being its bit length (at most 32), a limit within
// those bits is their two's complement (0xFE is -2 in 8 bits) and one beyond
// them a 32-bit two's complement (0xFFFFFFFE, a negative limit read as 32
// bits, is -2 as well). A range whose end number lies below its start number
// holds no value.
inline int64_t VTabLimitNumber(uint32_t limit, uint32_t signedBits)
{
    if (signedBits == 0) {
        return limit;
    }
    const uint32_t bits = signedBits < 32 ? signedBits : 32;
    const uint64_t mask = (uint64_t(1) << bits) - 1;
    if (limit > mask) {
        return static_cast<int32_t>(limit);
    }
    const uint64_t signBit = uint64_t(1) << (bits - 1);
    return (limit & signBit) != 0 ? static_cast<int64_t>(limit) - static_cast<int64_t>(mask + 1)
                                  : static_cast<int64_t>(limit);
}
