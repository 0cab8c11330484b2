/*
 * Turns doubles into the number texts of DBC statements and picks, for a signal's scaling number,
 * a text that loses nothing. FormatSignalNumber tries its candidates in order, and ReadsBackAs
 * tests the first two by parsing them with ParseReal and comparing through IsSameNumber. Both
 * formatters take their digits from DoubleToString and then adjust the tail. The shortest form
 * comes last and is not tested, since it identifies its double by itself.
 */
#include "dbc/DbcNumberFormat.h"

#include <charconv>
#include <cmath>

#include "dbc/DbcNumbers.h"
#include "util/TextUtil.h"

namespace dbc {

namespace {

// A text read from a bracket of SG_ can be written back into it when it holds
// no byte that would end the number's place in the statement.
bool IsWritableNumberText(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Rejects control bytes and the blank, then DEL and bytes outside ASCII.
        if (byte <= 0x20 || byte >= 0x7F) {
            return false;
        }
        switch (c) {
        case ',':
        case '|':
        case '(':
        case ')':
        case '[':
        case ']':
        case '"':
        case ';':
        case ':':
        case '@':
            return false;
        default:
            break;
        }
    }
    return true;
}

bool ReadsBackAs(std::string_view text, double value)
{
    double read = 0.0;
    return ParseReal(text, &read) && IsSameNumber(read, value);
}

} // namespace

std::string FormatPlainNumber(double value, uint8_t precision)
{
    std::string text = DoubleToString(value, precision, 0);
    if (precision == 0) {
        return text;
    }
    size_t end = text.size();
    // Zeros come off before PadDecimals puts back what precision asks for: "0.50" becomes "0.5"
    // and then "0.50" again for precision 2. One character is kept at least.
    while (end > 1 && text[end - 1] == '0') {
        --end;
    }
    if (end > 1 && text[end - 1] == '.') {
        --end;
    }
    text.resize(end);
    return PadDecimals(std::move(text), precision);
}

std::string FormatExponentNumber(double value, uint8_t precision)
{
    if (value == 0.0) {
        // Negative zero lands here too and loses its sign, so ReadsBackAs turns the text down and
        // FormatSignalNumber ends at "-0".
        return "0E-" + std::to_string(precision);
    }
    std::string text = DoubleToString(value, precision, 1);
    const size_t e = text.find('e');
    if (e == std::string::npos) {
        return text;
    }
    text[e] = 'E';
    const size_t digits = e + 2;
    if (digits < text.size() && text[digits] == '0') {
        size_t firstNonZero = digits;
        while (firstNonZero < text.size() && text[firstNonZero] == '0') {
            ++firstNonZero;
        }
        // An exponent of zeros alone keeps them, as erasing them would leave no digit behind the
        // sign.
        if (firstNonZero < text.size()) {
            text.erase(digits, firstNonZero - digits);
        }
    }
    return text;
}

std::string PadDecimals(std::string text, uint8_t precision)
{
    if (precision == 0) {
        return text;
    }
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        text += '.';
        text.append(precision, '0');
        return text;
    }
    const size_t decimals = text.size() - point - 1;
    if (decimals < precision) {
        text.append(precision - decimals, '0');
    }
    return text;
}

std::string FormatShortestNumber(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) {
        return "0";
    }
    return std::string(buffer, end);
}

bool IsSameNumber(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    // 0.0 == -0.0 holds, so only the sign bit tells the two zeros apart.
    return a == b && std::signbit(a) == std::signbit(b);
}

std::string FormatSignalNumber(double value, std::string_view textAsRead, uint8_t precision, bool exponential)
{
    if (IsWritableNumberText(textAsRead) && ReadsBackAs(textAsRead, value)) {
        return std::string(textAsRead);
    }
    if (std::isfinite(value)) {
        std::string formatted = exponential ? FormatExponentNumber(value, precision)
                                            : FormatPlainNumber(value, precision);
        // 0.125 cannot survive two decimals, for example, so it gets its shortest text instead.
        if (ReadsBackAs(formatted, value)) {
            return formatted;
        }
    }
    return FormatShortestNumber(value);
}

} // namespace dbc
