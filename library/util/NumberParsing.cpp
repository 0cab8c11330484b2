/*
 * Reads numbers from the start of a text, integers with digit loops and floating point with
 * from_chars. The integer functions modelled on the C library pass bounds or a base to two shared
 * readers, which saturate on overflow and give 0 without digits. The two functions that return
 * bool report such input as false and leave the target alone.
 */
#include "util/NumberParsing.h"

#include "util/TextUtil.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// Skips leading ASCII whitespace and one sign; returns the position behind them.
size_t SkipSpaceAndSign(std::string_view text, bool& negative)
{
    size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) {
        ++i;
    }
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

// Gives -1 for a digit the base does not have, which ends the number: in base 8 the text "0178"
// stops at the 8 and gives 15.
int DigitValue(char c, unsigned base)
{
    const int value = HexDigitValue(c);
    return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

} // namespace

namespace {

// strtoul/strtoull for a result of the given bit width; base 0 chooses it
// from the prefix.
uint64_t ParseCUnsigned(std::string_view text, uint64_t maximum, unsigned base)
{
    // Digits are known only up to F, so bases above 16, which strtoul would take, are refused
    // here.
    if (base == 1 || base > 16) {
        return 0;
    }
    bool negative = false;
    size_t i = SkipSpaceAndSign(text, negative);
    // "0x" counts as a prefix only when a hex digit follows; otherwise the
    // number is the "0" alone.
    const bool hexPrefix = i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                           DigitValue(text[i + 2], 16) >= 0;
    if (base == 0) {
        // The leading "0" is not skipped: it counts as a digit, so "0" alone is a number and "0x"
        // without a hex digit gives 0.
        base = hexPrefix ? 16 : (i < text.size() && text[i] == '0') ? 8 : 10;
    }
    if (base == 16 && hexPrefix) {
        i += 2;
    }
    uint64_t magnitude = 0;
    bool digits = false;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) {
            break;
        }
        digits = true;
        if (!overflow) {
            // Tested before multiplying, so the magnitude never wraps. With a 32-bit maximum and
            // base 10, 429496729 still takes a 5 (4294967295), but a 6 lowers the quotient to
            // 429496728 and overflows.
            if (magnitude > (maximum - static_cast<uint64_t>(digit)) / base) {
                overflow = true;
            } else {
                magnitude = magnitude * base + static_cast<uint64_t>(digit);
            }
        }
    }
    if (!digits) {
        return 0;
    }
    if (overflow) {
        // Saturation comes before the sign, so "-4294967296" read in 32 bits gives 0xFFFFFFFF as
        // well.
        return maximum;
    }
    // The mask cuts the 64-bit negation to the result's width, so maximum must be all one bits:
    // "-1" gives 0xFFFFFFFF for 32 bits.
    return negative ? (0 - magnitude) & maximum : magnitude;
}

// strtoll/strtol with base 10 for a result within minimum..maximum.
int64_t ParseCSigned(std::string_view text, int64_t minimum, int64_t maximum)
{
    bool negative = false;
    size_t i = SkipSpaceAndSign(text, negative);
    // The magnitude as far as it matters: one past the bound saturates.
    const uint64_t bound = negative ? uint64_t(0) - static_cast<uint64_t>(minimum) : static_cast<uint64_t>(maximum);
    uint64_t magnitude = 0;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        // The negative bound is one greater than the positive: in 32 bits "-2147483648" is read
        // exactly, while "2147483648" saturates to 2147483647.
        if (magnitude > (bound - digit) / 10) {
            return negative ? minimum : maximum;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Negated as unsigned, because the magnitude of the smallest 64-bit value, 2^63, does not fit
    // int64_t.
    return negative ? static_cast<int64_t>(uint64_t(0) - magnitude) : static_cast<int64_t>(magnitude);
}

} // namespace

uint32_t ParseCUnsigned32(std::string_view text)
{
    return static_cast<uint32_t>(ParseCUnsigned(text, 0xFFFFFFFFull, 0));
}

uint32_t ParseCUnsigned32InBase(std::string_view text, unsigned base)
{
    return static_cast<uint32_t>(ParseCUnsigned(text, 0xFFFFFFFFull, base));
}

uint64_t ParseCUnsigned64(std::string_view text)
{
    return ParseCUnsigned(text, ~uint64_t(0), 0);
}

int64_t ParseCSigned64(std::string_view text)
{
    return ParseCSigned(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

int32_t ParseCSigned32(std::string_view text)
{
    return static_cast<int32_t>(
        ParseCSigned(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool ParseFloating(std::string_view text, double* value)
{
    size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) {
        ++i;
    }
    // from_chars takes a minus but no plus; a second sign is no number.
    if (i < text.size() && text[i] == '+') {
        ++i;
        if (i < text.size() && text[i] == '-') {
            return false;
        }
    }
    double parsed = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    // The end only has to have moved, so "1.5abc" gives 1.5; "1e999" fails with a range error.
    if (error != std::errc() || end == first) {
        return false;
    }
    if (value != nullptr) {
        *value = parsed;
    }
    return true;
}

bool ParseDecimalUnsigned64(std::string_view text, uint64_t* value)
{
    // No prefix is known here: "0x10" reads as 0 and succeeds, stopping at the x.
    bool negative = false;
    size_t i = SkipSpaceAndSign(text, negative);
    uint64_t magnitude = 0;
    bool digits = false;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        const uint64_t digit = static_cast<uint64_t>(text[i] - '0');
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
        digits = true;
    }
    if (!digits) {
        return false;
    }
    // A null target only asks whether the text starts with a number that fits.
    if (value != nullptr) {
        *value = negative ? 0 - magnitude : magnitude;
    }
    return true;
}
