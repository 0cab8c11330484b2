// A number text as the decimal pair (mantissa, exponent) of an .sdf file:
// the value mantissa x 10^exponent with a signed 32-bit mantissa.
#pragma once

#include <cstdint>

struct SdfDecimalPair {
    int32_t mantissa = 0;
    int32_t exponent = 0;

    // Reads the number at the start of the text (ASCII blanks skipped, a sign,
    // digits with an optional point, an optional exponent "e"/"E"; reading
    // stops at the first byte that does not belong). Trailing zeros of the
    // fraction are dropped ("2.50" gives (25, -1), "100" gives (100, 0)); a
    // value whose digits do not fit the mantissa is rounded to the nearest
    // pair that does (half away from zero), and a whole number beyond 32 bits
    // then takes a positive exponent. False, pair unchanged, when the text
    // does not begin with a number.
    static bool FromText(const char* text, SdfDecimalPair* pair);
};
