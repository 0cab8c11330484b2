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

uint32_t ParseLdfUnsigned(std::string_view text, size_t* consumed)
{
    bool negative = false;
    size_t i = SkipSpaceAndSign(text, negative);
    int base = 10;
    size_t digitsBegin = i;
    if (i < text.size() && text[i] == '0') {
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
    uint64_t magnitude = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) {
            break;
        }
        if (!overflow) {
            magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
            overflow = magnitude > 0xFFFFFFFFull;
        }
    }
    if (i == digitsBegin) {
        if (consumed != nullptr) {
            *consumed = 0;
        }
        return 0;
    }
    if (consumed != nullptr) {
        *consumed = i;
    }
    if (overflow) {
        return 0xFFFFFFFFu;
    }
    const uint32_t value = static_cast<uint32_t>(magnitude);
    return negative ? 0u - value : value;
}

bool ParseLdfDouble(std::string_view text, double& value)
{
    bool negative = false;
    const size_t i = SkipSpaceAndSign(text, negative);
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    if (first == last || *first == '+' || *first == '-') {
        return false;
    }
    double result = 0.0;
    std::from_chars_result parsed{};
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
