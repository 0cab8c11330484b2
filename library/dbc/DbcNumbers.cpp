#include "dbc/DbcNumbers.h"

#include "util/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace dbc {

namespace {

// Reads sign and magnitude; the magnitude saturates at the 64-bit maximum.
struct WholeNumber {
    bool negative = false;
    bool digits = false;
    bool overflow = false;
    uint64_t magnitude = 0;
    size_t end = 0; // position behind the last digit read
};

// Skips leading blanks and one sign; returns the position behind them.
size_t SkipBlanksAndSign(std::string_view text, bool& negative)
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

WholeNumber ReadWhole(std::string_view text)
{
    WholeNumber result;
    size_t i = SkipBlanksAndSign(text, result.negative);
    unsigned base = 10;
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')
        && HexDigitValue(text[i + 2]) >= 0) {
        base = 16;
        i += 2;
    }
    if (base == 10) {
        // Decimal digits need no table: 19 of them cannot overflow.
        const size_t safeEnd = std::min(text.size(), i + 19);
        for (; i < safeEnd && IsAsciiDigit(text[i]); ++i) {
            result.digits = true;
            result.magnitude = result.magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
        }
    }
    for (; i < text.size(); ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0 || digit >= static_cast<int>(base)) {
            break;
        }
        result.digits = true;
        if (result.overflow) {
            continue;
        }
        if (result.magnitude > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(digit)) / base) {
            result.overflow = true;
            result.magnitude = std::numeric_limits<uint64_t>::max();
            continue;
        }
        result.magnitude = result.magnitude * base + static_cast<uint64_t>(digit);
    }
    result.end = i;
    return result;
}

// For a number text out of the range of a double: true when it is too close
// to zero rather than too large.
bool IsUnderflow(std::string_view number)
{
    const size_t exponent = number.find_first_of("Ee");
    if (exponent != std::string_view::npos) {
        return exponent + 1 < number.size() && number[exponent + 1] == '-';
    }
    for (char c : number) {
        if (c == '.') {
            return true;
        }
        if (c != '0') {
            return false;
        }
    }
    return true;
}

// Digits with at most one point among them, up to 15 digits in all (such as
// "0.05" or "-100" behind its sign): the digits as a whole number and the
// power of ten of the point are both exact doubles, so their quotient is
// the correctly rounded value, as a full conversion gives. False for any
// other text, which the full conversion then reads.
bool ReadPlainDecimal(const char* first, const char* last, double* value)
{
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (last - first > 16) {
        return false;
    }
    uint64_t digits = 0;
    int count = 0;
    int decimals = -1; // digits behind the point; -1 while there is none
    for (const char* c = first; c != last; ++c) {
        if (*c >= '0' && *c <= '9') {
            digits = digits * 10 + static_cast<uint64_t>(*c - '0');
            ++count;
            if (decimals >= 0) {
                ++decimals;
            }
        } else if (*c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || count > 15) {
        return false;
    }
    const double whole = static_cast<double>(digits);
    *value = decimals > 0 ? whole / kPowersOfTen[decimals] : whole;
    return true;
}

} // namespace

uint32_t ParseUnsigned32(std::string_view text)
{
    const WholeNumber number = ReadWhole(text);
    if (!number.digits) {
        return 0;
    }
    if (number.overflow || number.magnitude > 0xFFFFFFFFull) {
        return 0xFFFFFFFFu;
    }
    const uint32_t value = static_cast<uint32_t>(number.magnitude);
    return number.negative ? static_cast<uint32_t>(0u - value) : value;
}

int32_t ParseSigned32(std::string_view text)
{
    const WholeNumber number = ReadWhole(text);
    if (!number.digits) {
        return 0;
    }
    if (number.negative) {
        if (number.overflow || number.magnitude >= 0x80000000ull) {
            return std::numeric_limits<int32_t>::min();
        }
        return -static_cast<int32_t>(number.magnitude);
    }
    if (number.overflow || number.magnitude > 0x7FFFFFFFull) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(number.magnitude);
}

int64_t ParseRawValue64(std::string_view text)
{
    const WholeNumber number = ReadWhole(text);
    if (!number.digits) {
        return 0;
    }
    const uint64_t bits = number.negative ? 0ull - number.magnitude : number.magnitude;
    return static_cast<int64_t>(bits);
}

bool ParseWholeField(std::string_view text, uint32_t max, uint32_t* value)
{
    if (text.empty() || !IsAsciiDigit(text.front())) {
        return false;
    }
    const WholeNumber number = ReadWhole(text);
    if (!number.digits || number.end != text.size() || number.overflow || number.magnitude > max) {
        return false;
    }
    *value = static_cast<uint32_t>(number.magnitude);
    return true;
}

bool ParseDecimal32(std::string_view text, uint32_t* value)
{
    bool negative = false;
    size_t i = SkipBlanksAndSign(text, negative);
    uint64_t magnitude = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
        if (magnitude > 0xFFFFFFFFull) {
            return false;
        }
    }
    if (!digits) {
        return false;
    }
    *value = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude))
                      : static_cast<uint32_t>(magnitude);
    return true;
}

bool ParseReal(std::string_view text, double* value)
{
    bool negative = false;
    const size_t i = SkipBlanksAndSign(text, negative);
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    if (first == last || *first == '+' || *first == '-') {
        return false;
    }
    double result = 0.0;
    if (ReadPlainDecimal(first, last, &result)) {
        *value = negative ? -result : result;
        return true;
    }
    std::from_chars_result parsed{};
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        parsed = std::from_chars(first + 2, last, result, std::chars_format::hex);
        if (parsed.ec == std::errc::invalid_argument) {
            // "0x" without hex digits reads as the zero before the x.
            result = 0.0;
            parsed.ec = std::errc();
        }
    } else {
        parsed = std::from_chars(first, last, result, std::chars_format::general);
    }
    if (parsed.ec == std::errc::result_out_of_range) {
        // As the C conversion gives: too small reads as zero, too large as infinity.
        const bool underflow = IsUnderflow(std::string_view(first, static_cast<size_t>(parsed.ptr - first)));
        result = underflow ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (parsed.ec != std::errc()) {
        return false;
    }
    *value = negative ? -result : result;
    return true;
}

bool HasExponent(std::string_view text)
{
    // A hexadecimal text holds e as a digit, not as an exponent.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 'x' || text[i] == 'X') {
            return false;
        }
        if (text[i] == 'E' || text[i] == 'e') {
            return true;
        }
    }
    return false;
}

uint8_t GetExponentPrecision(std::string_view text, bool valueIsZero)
{
    size_t exponent = text.find_first_of("Ee");
    if (exponent == std::string_view::npos) {
        exponent = text.size();
    }
    const size_t point = text.find('.');
    if (point != std::string_view::npos && point < exponent) {
        return static_cast<uint8_t>(exponent - point - 1);
    }
    if (valueIsZero) {
        const size_t minus = text.find('-');
        std::string_view digits = minus == std::string_view::npos ? text : text.substr(minus + 1);
        unsigned value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') {
                break;
            }
            value = (value * 10 + static_cast<unsigned>(c - '0')) & 0xFFFFu;
        }
        return static_cast<uint8_t>(value);
    }
    return static_cast<uint8_t>(exponent);
}

uint8_t GetNumberPrecision(std::string_view text, double value)
{
    if (HasExponent(text)) {
        return GetExponentPrecision(text, value == 0.0);
    }
    const size_t point = text.find('.');
    if (point == std::string_view::npos) {
        return 0;
    }
    return static_cast<uint8_t>(text.size() - point - 1);
}

} // namespace dbc
