// Locale-free number reading of the DBC reader and model. Whole numbers are
// decimal, or hexadecimal after "0x"; a leading zero does not mean octal.
#pragma once

#include <cstdint>
#include <string_view>

namespace dbc {

// An unsigned 32-bit number from the start of the text: blanks skipped, an
// optional sign, digits up to the first non-digit; no digits gives 0; a minus
// negates modulo 2^32; a value beyond 32 bits gives 0xFFFFFFFF.
uint32_t ParseUnsigned32(std::string_view text);

// A signed number read as ParseUnsigned32 reads it, clamped to 32 bits;
// no digits gives 0.
int32_t ParseSigned32(std::string_view text);

// A 64-bit raw value (value descriptions): as ParseUnsigned32 with 64 bits;
// a minus negates, so "-1" is -1 and "18446744073709551615" is its bit pattern.
int64_t ParseRawValue64(std::string_view text);

// A field that must be a whole number: digits (hex after "0x") filling the
// whole text, without blanks or sign; false for any other text or a value
// above max.
bool ParseWholeField(std::string_view text, uint32_t max, uint32_t* value);

// Decimal digits only (after blanks and an optional sign); false when the text
// does not begin with a digit or the value does not fit 32 bits.
bool ParseDecimal32(std::string_view text, uint32_t* value);

// A real number from the start of the text as the C conversion reads it
// (blanks, sign, digits, point, exponent with E or e, inf, nan, hex "0x");
// text after it is ignored. A value beyond the range of a double reads as
// infinity, one too close to zero as 0. False when nothing converts.
bool ParseReal(std::string_view text, double* value);

// True when the number text is written in exponent form (E or e).
bool HasExponent(std::string_view text);

// Decimals to write the number with: the digits after the point, or for the
// exponent form the mantissa decimals (or the exponent of a zero written
// like 0E-05, or the digits before the E). Kept modulo 256.
uint8_t GetNumberPrecision(std::string_view text, double value);

// The precision rule of a number written in exponent form.
uint8_t GetExponentPrecision(std::string_view text, bool valueIsZero);

} // namespace dbc
