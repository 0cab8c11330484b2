/*
 * Integers and floating-point numbers are taken from the start of a text, and whatever follows
 * them is ignored. Both integer functions share one scan that yields a sign, a magnitude and a
 * byte count, and differ only in how they fit that into 32 bits. Floating-point text goes to
 * std::from_chars instead, once white space, sign and hex prefix have been handled here.
 */
#include "ldf/text/LdfNumbers.h"

#include "util/TextUtil.h"

#include <charconv>

namespace {

// Position after the white space and the sign at the start of the text.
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

int DigitValue(char c, int base)
{
    const int value = HexDigitValue(c);
    return value >= 0 && value < base ? value : -1;
}

} // namespace

namespace {

// An integer in C notation with base 0 at the start of the text: its sign,
// its magnitude (saturated beyond 32 bits, with overflow set) and the count
// of bytes read (0 when no digit was found).
struct ScannedInteger {
    bool negative = false;
    uint64_t magnitude = 0;
    bool overflow = false;
    size_t consumed = 0;
};

ScannedInteger ScanInteger(std::string_view text)
{
    ScannedInteger scanned;
    size_t i = SkipSpaceAndSign(text, scanned.negative);
    int base = 10;
    size_t digitsBegin = i;
    if (i < text.size() && text[i] == '0') {
        // The prefix counts only when a hex digit follows: "0x1F" starts its digits behind the x,
        // while "0xg" reads the 0 as octal and stops at the x with one byte consumed.
        if (i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') && i + 2 < text.size() &&
            DigitValue(text[i + 2], 16) >= 0) {
            base = 16;
            i += 2;
            digitsBegin = i;
        } else {
            // The leading 0 is a digit of its own: "0x" without hex digits reads as 0.
            base = 8;
        }
    }
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) {
            break;
        }
        // Beyond 32 bits the sum stops growing, so the 64-bit product cannot wrap, but the loop
        // goes on so that the count covers the whole run of digits.
        if (!scanned.overflow) {
            scanned.magnitude = scanned.magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
            scanned.overflow = scanned.magnitude > 0xFFFFFFFFull;
        }
    }
    // The count includes white space and sign: " -12ms" gives 4.
    scanned.consumed = i == digitsBegin ? 0 : i;
    return scanned;
}

} // namespace

uint32_t ParseLdfUnsigned(std::string_view text, size_t* consumed)
{
    const ScannedInteger scanned = ScanInteger(text);
    if (consumed != nullptr) {
        *consumed = scanned.consumed;
    }
    if (scanned.consumed == 0) {
        return 0;
    }
    // Tested before the sign, so "-4294967296" gives 0xFFFFFFFF as well.
    if (scanned.overflow) {
        return 0xFFFFFFFFu;
    }
    const uint32_t value = static_cast<uint32_t>(scanned.magnitude);
    return scanned.negative ? 0u - value : value;
}

bool ParseLdfSigned32(std::string_view text, int32_t& value)
{
    const ScannedInteger scanned = ScanInteger(text);
    constexpr uint64_t kLargestMagnitude = 0x7FFFFFFF;
    // The negative side reaches one further: "-2147483648" passes, "2147483648" is refused.
    if (scanned.consumed == 0 || scanned.overflow ||
        scanned.magnitude > kLargestMagnitude + (scanned.negative ? 1 : 0)) {
        return false;
    }
    // The negation is done in 64 bits because 2147483648 does not fit an int32_t.
    const int64_t magnitude = static_cast<int64_t>(scanned.magnitude);
    value = static_cast<int32_t>(scanned.negative ? -magnitude : magnitude);
    return true;
}

bool ParseLdfDouble(std::string_view text, double& value)
{
    bool negative = false;
    const size_t i = SkipSpaceAndSign(text, negative);
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // std::from_chars accepts a minus itself, so without this test "+-5" would be read as a
    // number.
    if (first == last || *first == '+' || *first == '-') {
        return false;
    }
    double result = 0.0;
    std::from_chars_result parsed{};
    // std::from_chars wants hex digits without their prefix, so it is skipped here; "0x" with no
    // digit behind it takes the general branch and reads as 0.
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X') &&
        (IsAsciiHexDigit(first[2]) || (first[2] == '.' && last - first > 3 && IsAsciiHexDigit(first[3])))) {
        parsed = std::from_chars(first + 2, last, result, std::chars_format::hex);
    } else {
        parsed = std::from_chars(first, last, result, std::chars_format::general);
    }
    if (parsed.ec != std::errc()) {
        return false;
    }
    value = negative ? -result : result;
    return true;
}
