#include "ParamValueEdit.h"

#include <charconv>

namespace {

constexpr std::string_view DecimalDigits = "0123456789";
constexpr std::string_view HexDigits = "0123456789abcdefABCDEF";

bool HasHexPrefix(std::string_view text)
{
    return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

} // namespace

std::string ParamValueEdit::EditorStartText(std::string_view shown, bool valuesInHex)
{
    if (shown.empty()) {
        return valuesInHex ? "0x0" : "0";
    }
    return std::string(shown);
}

std::string ParamValueEdit::Normalised(std::string_view text, bool valuesInHex)
{
    if (text.empty()) {
        return std::string();
    }
    if (HasHexPrefix(text)) {
        text.remove_prefix(2);
    }
    const std::string_view kept = valuesInHex ? HexDigits : DecimalDigits;
    std::string result = valuesInHex ? "0x" : "";
    for (const char c : text) {
        if (kept.find(c) != std::string_view::npos) {
            result += c;
        }
    }
    return result;
}

bool ParamValueEdit::HasDigits(std::string_view text)
{
    if (HasHexPrefix(text)) {
        text.remove_prefix(2);
    }
    return text.find_first_of(HexDigits) != std::string_view::npos;
}

std::optional<uint32_t> ParamValueEdit::EntryValue(std::string_view text)
{
    int base = 10;
    if (HasHexPrefix(text)) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

uint32_t ParamValueEdit::ValueBits(uint32_t bitLength)
{
    return bitLength == 0 || bitLength > 32 ? 32 : bitLength;
}

std::optional<uint32_t> ParamValueEdit::ParamValue(std::string_view text, uint32_t bitLength)
{
    const std::optional<uint32_t> value = EntryValue(text);
    const uint32_t bits = ValueBits(bitLength);
    if (!value || (bits < 32 && (*value >> bits) != 0)) {
        return std::nullopt;
    }
    return value;
}
