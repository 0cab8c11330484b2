/*
 * Decides whether a text typed for a parameter can be its value, and gives back either the text to
 * set or a reason that quotes what was typed. Check trims the text and hands floating-point kinds
 * to CheckFloat. For whole numbers it takes off the sign and the hex prefix, tests the digits, and
 * only then compares the magnitude with the range that the kind and bit length allow. CheckCount
 * runs the same check at 64 unsigned bits and puts its own limit on top. No state is kept between
 * calls.
 */
#include "ParamValueEdit.h"

#include "quarvel/DiagTypes.h"

#include "util/TextUtil.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool HasHexPrefix(std::string_view text)
{
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// True for an empty text, so callers that need at least one digit test for that themselves.
bool AllOf(std::string_view text, bool (*test)(char))
{
    for (const char c : text) {
        if (!test(c)) {
            return false;
        }
    }
    return true;
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Digits, one "." or "," and digits, with an optional "-": a fraction.
bool LooksLikeFraction(std::string_view text)
{
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    const size_t mark = text.find_first_of(".,");
    if (mark == std::string_view::npos) {
        return false;
    }
    const std::string_view whole = text.substr(0, mark);
    const std::string_view fraction = text.substr(mark + 1);
    // One side may be empty, so "1." and ".5" count while a lone "." does not. A second mark fails
    // the digit test, as in "1.2.3".
    return (!whole.empty() || !fraction.empty()) && AllOf(whole, IsDecimalDigit) && AllOf(fraction, IsDecimalDigit);
}

std::string Quoted(std::string_view typed)
{
    return "\"" + std::string(typed) + "\"";
}

ParamValueEdit::Result Refused(std::string reason)
{
    ParamValueEdit::Result result;
    result.reason = std::move(reason);
    return result;
}

ParamValueEdit::Result CheckFloat(std::string_view typed, std::string_view text, uint32_t bitLength)
{
    double number = 0;
    const char* end = text.data() + text.size();
    // An empty text is given the error of an unreadable one without being parsed, so both end in
    // the same refusal below.
    const auto [stop, error] = text.empty() ? std::from_chars_result{text.data(), std::errc::invalid_argument}
                                            : std::from_chars(text.data(), end, number);
    const bool comma = text.find(',') != std::string_view::npos;
    // The range message needs the whole text to be a number: "1e999" gets it, while "1e999z" falls
    // through to "is not a number".
    if (error == std::errc::result_out_of_range && stop == end) {
        return Refused(Quoted(typed) + " is beyond the range of a floating-point value");
    }
    // Parsing stops at the first character that does not belong, so "1.5z" is caught by the stop
    // position. from_chars also reads "inf" and "nan", which the finite test refuses.
    if (error != std::errc() || stop != end || HasHexPrefix(text) ||
        text.find_first_of("xXpP") != std::string_view::npos || !std::isfinite(number)) {
        return Refused(Quoted(typed) + (comma ? " is not a number (the decimal mark is a point)" : " is not a number"));
    }
    // A length of 0 is not held to the 32-bit limit here, unlike whole numbers, for which
    // ValueBits takes 0 as 32 bits.
    const bool single = bitLength != 0 && bitLength <= 32;
    if (single && std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        return Refused(Quoted(typed) + " is beyond the range of a 32-bit floating-point value");
    }
    ParamValueEdit::Result result;
    // The trimmed text is passed on rather than the parsed number, so the digits stay as typed.
    result.value = std::string(text);
    return result;
}

} // namespace

ParamValueEdit::Kind ParamValueEdit::KindOf(uint32_t dataTypeCode)
{
    // Every code not listed, including those that are no number type, counts as unsigned.
    switch (static_cast<ParamDataType>(dataTypeCode)) {
    case ParamDataType::Int8:
    case ParamDataType::Int16:
    case ParamDataType::Int32:
    case ParamDataType::Int64:
        return Kind::Signed;
    case ParamDataType::Float32:
    case ParamDataType::Float64:
        return Kind::Float;
    default:
        return Kind::Unsigned;
    }
}

const char* ParamValueEdit::KindName(Kind kind)
{
    switch (kind) {
    case Kind::Signed:
        return "signed";
    case Kind::Float:
        return "floating-point";
    case Kind::Unsigned:
        break;
    }
    return "unsigned";
}

std::string ParamValueEdit::EditorStartText(std::string_view shown, bool valuesInHex)
{
    if (shown.empty()) {
        return valuesInHex ? "0x0" : "0";
    }
    return std::string(shown);
}

uint32_t ParamValueEdit::ValueBits(uint32_t bitLength)
{
    if (bitLength == 0) {
        return 32;
    }
    return bitLength > 64 ? 64 : bitLength;
}

ParamValueEdit::Result ParamValueEdit::Check(std::string_view typed, Kind kind, uint32_t bitLength, bool valuesInHex)
{
    const std::string_view text = Trimmed(typed);
    if (kind == Kind::Float) {
        return CheckFloat(typed, text, bitLength);
    }
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative) {
        digits.remove_prefix(1);
    }
    // The setting makes bare digits hex, so "10" is 16. A prefix switches to hex even when values
    // are shown in decimal.
    bool hex = valuesInHex;
    if (HasHexPrefix(digits)) {
        digits.remove_prefix(2);
        hex = true;
    }
    // A lone "-" or "0x" leaves no digits and is refused here.
    const bool valid = !digits.empty() && AllOf(digits, hex ? IsHexDigit : IsDecimalDigit);
    if (!valid) {
        return Refused(Quoted(typed) + (LooksLikeFraction(text) ? " is not a whole number" : " is not a number"));
    }
    // The sign alone decides, so even "-0" is refused for an unsigned parameter.
    if (negative && kind == Kind::Unsigned) {
        return Refused(Quoted(typed) + " is negative and the parameter is unsigned");
    }
    const uint32_t bits = ValueBits(bitLength);
    // Shifting a 64-bit number by 64 is undefined, hence the separate case. For 8 bits all is 255,
    // largest 127 and smallest -128.
    const uint64_t all = bits >= 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t(1) << bits) - 1;
    const uint64_t largest = all >> 1;
    const int64_t smallest = -static_cast<int64_t>(largest) - 1;
    // With values in hex the range is quoted in the digits the user types,
    // so that decimal digits read as a larger hex number are seen as such.
    std::string range;
    if (!valuesInHex) {
        range = kind == Kind::Unsigned ? "0 to " + std::to_string(all)
                                       : std::to_string(smallest) + " to " + std::to_string(largest);
    } else if (kind == Kind::Unsigned) {
        range = ToHexByteText64(0) + " to " + ToHexByteText64(all);
    } else {
        // A signed value is typed with a minus or as the bits it is held in.
        range = "-" + ToHexByteText64(largest + 1) + " to " + ToHexByteText64(largest) + ", as bits " +
                ToHexByteText64(0) + " to " + ToHexByteText64(all);
    }
    const std::string held =
        kind == Kind::Signed ? "signed " + std::to_string(bits) + "-bit values" : std::to_string(bits) + " bits";
    const std::string refusedRange = Quoted(typed) + ": the parameter holds " + held + " (" + range + ")" +
                                     (valuesInHex ? "; the digits are read as hex" : "");
    // A number beyond 64 bits lies past every parameter's range.
    uint64_t magnitude = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, hex ? 16 : 10);
    (void)stop;
    // The digits are already known to be valid and not empty, so the only error left is a number
    // beyond 64 bits.
    if (error != std::errc()) {
        Result beyond = Refused(refusedRange);
        beyond.beyondRange = true;
        return beyond;
    }
    bool fits = true;
    int64_t integer = 0;
    if (kind == Kind::Unsigned) {
        fits = magnitude <= all;
        integer = static_cast<int64_t>(magnitude);
    } else {
        if (negative) {
            // The smallest number has no positive counterpart to negate.
            fits = magnitude <= largest + 1;
            // For 8 bits, "-128" has magnitude 128, which is above largest and takes smallest
            // directly. At 64 bits, negating the cast magnitude would overflow.
            integer = magnitude > largest ? smallest : -static_cast<int64_t>(magnitude);
        } else {
            // A positive hex number may give the raw pattern of a negative one.
            fits = hex ? magnitude <= all : magnitude <= largest;
            integer = static_cast<int64_t>(magnitude);
        }
    }
    if (!fits) {
        Result beyond = Refused(refusedRange);
        beyond.beyondRange = true;
        return beyond;
    }
    Result result;
    result.integer = integer;
    // The value carries its own base, whatever the display setting: bare "ff" becomes "0xff", and
    // "-0x80" becomes "-128" because a hex value is written without a sign.
    if (!hex) {
        result.value = std::string(text);
    } else if (negative) {
        result.value = std::to_string(integer);
    } else {
        result.value = "0x" + std::string(digits);
    }
    return result;
}

ParamValueEdit::Result ParamValueEdit::CheckCount(std::string_view typed, uint32_t maximum, bool valuesInHex)
{
    Result result = Check(typed, Kind::Unsigned, 64, valuesInHex);
    // A number beyond 64 bits is beyond every field's maximum too.
    if (result.beyondRange || (result.Accepted() && static_cast<uint64_t>(result.integer) > maximum)) {
        const std::string most = valuesInHex ? ToHexByteText64(maximum) : std::to_string(maximum);
        return Refused(Quoted(typed) + ": the field sends at most " + most + " items" +
                       (valuesInHex ? "; the digits are read as hex" : ""));
    }
    return result;
}
