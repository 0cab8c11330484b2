/*
 * Fetches child texts and numbers from XML elements and parses decimal numbers strictly. The child
 * look-ups go through ChildText, and both decimal parsers through ReadSignAndMagnitude, after
 * which each applies its own 32-bit range. A caller's output is written only on success, so a
 * default set beforehand survives a false result.
 */
#include "someip/SomeIpReaderSupport.h"

#include "util/NumberParsing.h"
#include "xml/NanoXML.h"

namespace someip {

namespace {

bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Whitespace and an optional sign taken off the front; the digits that
// follow read as a magnitude. False without a digit or beyond 64 bits.
bool ReadSignAndMagnitude(std::string_view text, bool& negative, uint64_t& magnitude)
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
    // Tested before the parser runs, so a second sign or a blank after the sign is refused: "+-5"
    // and "- 5" both give false.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') {
        return false;
    }
    return ParseDecimalUnsigned64(text.substr(i), &magnitude);
}

} // namespace

// Null counts as a text child, so a caller that skips these needs no null test of its own.
bool IsTextChild(const NanoXML* element)
{
    return element == nullptr || element->name.empty();
}

bool ChildText(const NanoXML& element, const char* name, std::string& text)
{
    const NanoXML* child = element.FindChild(std::string_view(name));
    if (child == nullptr) {
        return false;
    }
    text = child->GetText();
    return true;
}

std::string GetShortNameText(const NanoXML& element)
{
    std::string text;
    ChildText(element, "SHORT-NAME", text);
    return text;
}

std::string GetTextAfterLastSlash(std::string_view text)
{
    const size_t slash = text.rfind('/');
    return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

bool ChildNumber(const NanoXML& element, const char* name, uint32_t& value)
{
    std::string text;
    if (!ChildText(element, name, text)) {
        return false;
    }
    // A child that is present gives true whatever its text holds.
    value = ParseCUnsigned32(text);
    return true;
}

bool ParseDecimal32(std::string_view text, uint32_t* value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ReadSignAndMagnitude(text, negative, magnitude) || magnitude > 0xFFFFFFFFu) {
        return false;
    }
    // The unsigned subtraction wraps: "-1" has magnitude 1 and gives 4294967295.
    const auto result = static_cast<uint32_t>(magnitude);
    *value = negative ? static_cast<uint32_t>(0u - result) : result;
    return true;
}

bool ParseSignedDecimal32(std::string_view text, int32_t* value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    // The negative range reaches one further: "-2147483648" passes, "2147483648" is refused. The
    // negation below runs in 64 bits because that magnitude does not fit int32_t.
    if (!ReadSignAndMagnitude(text, negative, magnitude) || magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu)) {
        return false;
    }
    *value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

} // namespace someip
