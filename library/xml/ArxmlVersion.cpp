/*
 * Scans a schema location twice, first for three separated digits and then for a zero-padded
 * number, so the separated form wins wherever it stands.
 */
#include "xml/ArxmlVersion.h"

#include "xml/NanoXML.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSeparator(char c)
{
    return c == '-' || c == '.';
}

// Subtracting '0' gives a digit's value, so the caller must have checked the character; past the
// end it gives 0.
uint8_t DigitAt(std::string_view text, size_t index)
{
    return index < text.size() ? static_cast<uint8_t>(text[index] - '0') : 0;
}

} // namespace

ArxmlVersion ParseAutosarVersion(std::string_view location)
{
    // A plain scan: a regular expression engine recurses over its input, and
    // the attribute may be megabytes long.
    for (size_t i = 0; i + 5 <= location.size(); ++i) {
        // A part is one digit long: "4-10-2" does not match, as a '0' stands where the second
        // separator must be.
        if (IsDigit(location[i]) && IsSeparator(location[i + 1]) && IsDigit(location[i + 2])
            && IsSeparator(location[i + 3]) && IsDigit(location[i + 4])) {
            return ArxmlVersion{DigitAt(location, i), DigitAt(location, i + 2), DigitAt(location, i + 4)};
        }
    }
    for (size_t i = 0; i + 5 <= location.size(); ++i) {
        if (location.compare(i, 3, "000") == 0 && IsDigit(location[i + 3]) && IsDigit(location[i + 4])) {
            return ArxmlVersion{DigitAt(location, i + 3), DigitAt(location, i + 4), 0};
        }
    }
    return ArxmlVersion{};
}

ArxmlVersion ReadAutosarVersion(const NanoXML* element)
{
    if (element == nullptr) {
        return ArxmlVersion{};
    }
    const NanoXmlString* location = element->FindAttribute("xsi:schemaLocation");
    return location != nullptr ? ParseAutosarVersion(*location) : ArxmlVersion{};
}
