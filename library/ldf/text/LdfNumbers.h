// Numbers in LDF text, read independent of the process locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// An unsigned number in C notation from the start of the text, as the C
// conversion with base 0 reads it into 32 bits: white space skipped, an
// optional sign, "0x" or "0X" for hex, a leading 0 for octal, else decimal,
// up to the first byte that is no digit of the base. A minus negates modulo
// 2^32; a value beyond 32 bits gives 0xFFFFFFFF; no digits give 0. consumed,
// when given, receives the count of bytes read (0 when no digit was found).
// A field narrower than 32 bits keeps the low bits of the result.
uint32_t ParseLdfUnsigned(std::string_view text, size_t* consumed = nullptr);

// A signed number read as ParseLdfUnsigned reads it, for the checks that
// need the sign: false, with value unchanged, when no digit begins the text
// or the number lies outside the signed 32-bit range.
bool ParseLdfSigned32(std::string_view text, int32_t& value);

// A decimal floating-point number from the start of the text, as the C
// conversion reads it in the C locale: white space skipped, an optional sign,
// the longest valid number (also hex "0x", "inf" and "nan"); "19.2kbps" gives
// 19.2. False, with value unchanged, when no number begins the text or it is
// out of the range of a double.
bool ParseLdfDouble(std::string_view text, double& value);
