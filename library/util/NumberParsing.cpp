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

int DigitValue(char c, unsigned base)
{
    const int value = HexDigitValue(c);
    return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

} // namespace

namespace {

// strtoul/strtoull with base 0 for a result of the given bit width.
uint64_t ParseCUnsigned(std::string_view text, uint64_t maximum)
{
    bool negative = false;
    size_t i = SkipSpaceAndSign(text, negative);
    unsigned base = 10;
    if (i < text.size() && text[i] == '0') {
        // "0x" counts as a prefix only when a hex digit follows; otherwise
        // the number is the "0" alone.
        if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') && DigitValue(text[i + 2], 16) >= 0) {
            base = 16;
            i += 2;
        } else {
            base = 8;
        }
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
        return maximum;
    }
    return negative ? (0 - magnitude) & maximum : magnitude;
}

} // namespace

uint32_t ParseCUnsigned32(std::string_view text)
{
    return static_cast<uint32_t>(ParseCUnsigned(text, 0xFFFFFFFFull));
}

uint64_t ParseCUnsigned64(std::string_view text)
{
    return ParseCUnsigned(text, ~uint64_t(0));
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
    if (value != nullptr) {
        *value = negative ? 0 - magnitude : magnitude;
    }
    return true;
}
