// Locale-free number reading of the description readers (ARXML network
// files, SOME/IP service descriptions, ODX and CANdela diagnostic
// descriptions). None of them throws.
#pragma once

#include <cstdint>
#include <string_view>

// A whole number as the C library's strtoul reads it with base 0, with the
// results of a 32-bit unsigned long: ASCII whitespace skipped, an optional
// sign, "0x" or "0X" and hex digits, a leading "0" and octal digits, or
// decimal digits, up to the first byte that does not belong. No digits give
// 0; a magnitude beyond 32 bits gives 0xFFFFFFFF; a minus negates modulo 2^32.
uint32_t ParseCUnsigned32(std::string_view text);

// The same in a fixed base as strtoul reads it: base 16 takes an optional
// "0x"/"0X" before a hex digit; base 0 is ParseCUnsigned32; a base outside
// 0 and 2..16 gives 0.
uint32_t ParseCUnsigned32InBase(std::string_view text, unsigned base);

// A decimal whole number as strtoll reads it with base 10: ASCII whitespace
// skipped, an optional sign, the digits up to the first other byte; no
// digits give 0; beyond 64 bits it saturates at the end of the sign.
int64_t ParseCSigned64(std::string_view text);

// The same with the 32-bit results of strtol on a 32-bit long: saturates at
// -2^31 and 2^31 - 1.
int32_t ParseCSigned32(std::string_view text);

// The same with the 64-bit results of strtoull: a magnitude beyond 64 bits
// gives 0xFFFFFFFFFFFFFFFF; a minus negates modulo 2^64.
uint64_t ParseCUnsigned64(std::string_view text);

// A decimal floating-point number at the start of the text: ASCII whitespace
// skipped, an optional sign, digits with an optional point and exponent (or
// inf, nan); what follows is ignored. False, value unchanged, when the text
// does not start with a number or the number is out of the range of a double.
bool ParseFloating(std::string_view text, double* value);

// A decimal whole number at the start of the text: ASCII whitespace skipped,
// an optional sign (a minus gives the two's complement), decimal digits up to
// the first other byte. False, value unchanged, when there are no digits or
// the magnitude does not fit 64 bits.
bool ParseDecimalUnsigned64(std::string_view text, uint64_t* value);
