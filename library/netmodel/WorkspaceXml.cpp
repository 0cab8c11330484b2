#include "netmodel/WorkspaceXml.h"

#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace workspace {

namespace {

void AppendProtected(std::string& out, char c)
{
    switch (c) {
    case ' ':
        out += "&#x20;";
        break;
    case '\t':
        out += "&#x9;";
        break;
    case '\n':
        out += "&#xA;";
        break;
    case '\r':
        out += "&#xD;";
        break;
    default:
        out += EncodeXmlText(std::string_view(&c, 1));
        break;
    }
}

// The ASCII bytes that EncodeText leaves as they are inside a text.
struct ByteTable {
    bool bytes[256] = {};
};

constexpr ByteTable MakeStoredAsItIs()
{
    ByteTable table;
    for (int c = 0x20; c < 0x80; ++c) {
        table.bytes[c] = c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
    }
    table.bytes[static_cast<unsigned char>('\t')] = true;
    table.bytes[static_cast<unsigned char>('\n')] = true;
    table.bytes[static_cast<unsigned char>('\r')] = true;
    return table;
}

constexpr ByteTable kStoredAsItIs = MakeStoredAsItIs();

// The text without blanks around it and without one leading "+"; false when
// a "-" follows that "+".
bool TrimSignPlus(std::string_view& text)
{
    // Nearly every number stands without blanks around it and without a sign.
    if (!text.empty() && static_cast<unsigned char>(text.front()) > ' ' &&
        static_cast<unsigned char>(text.back()) > ' ' && text.front() != '+') {
        return true;
    }
    text = TrimmedView(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    return true;
}

// "[-]digits[.digits]" of at most 15 digits, as the conversion reads it:
// the digits make an exact whole number and 10 to the power of the decimals
// is exact, so their quotient is the correctly rounded value. False (value
// unchanged) for any other text, which the conversion reads.
bool ParseShortDecimal(std::string_view text, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = text.front() == '-';
    size_t i = negative ? 1 : 0;
    uint64_t digits = 0;
    size_t count = 0;
    size_t decimals = 0;
    const size_t integerStart = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++count) {
        digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    if (i == integerStart) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        const size_t fractionStart = ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++count) {
            digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
        }
        decimals = i - fractionStart;
        if (decimals == 0) {
            return false;
        }
    }
    if (i != text.size() || count > 15) {
        return false;
    }
    const double quotient = static_cast<double>(digits) / kPowersOfTen[decimals];
    value = negative ? -quotient : quotient;
    return true;
}

template <typename Number>
bool ParseWhole(std::string_view text, int base, Number& value)
{
    if (text.empty()) {
        return false;
    }
    Number parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, parsed, base);
    if (error != std::errc() || ptr != end) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

std::string EncodeText(std::string_view text)
{
    // The parser trims ASCII whitespace from both ends of an element text.
    const size_t last = FindLastNonSpace(text);
    const size_t first = FindFirstNonSpace(text.substr(0, last));
    std::string out;
    for (size_t i = 0; i < first; ++i) {
        AppendProtected(out, text[i]);
    }
    out += EncodeXmlText(text.substr(first, last - first));
    for (size_t i = last; i < text.size(); ++i) {
        AppendProtected(out, text[i]);
    }
    return out;
}

std::string_view StoredText(std::string_view text, std::string& scratch)
{
    // ASCII without control bytes and the five markup characters stays as it
    // is; line breaks and tabs only inside, where the parser keeps them.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    if (size == 0) {
        return text;
    }
    bool stored = bytes[0] > 0x20 && bytes[size - 1] > 0x20;
    for (size_t i = 0; stored && i < size; ++i) {
        stored = kStoredAsItIs.bytes[bytes[i]];
    }
    if (stored) {
        return text;
    }
    scratch = EncodeText(text);
    return scratch;
}

namespace {

// GetText turns the "&lt;", "&gt;" and doubled forms of older files into
// what their readers gave; text written with EncodeText holds no "&lt;"
// other than a "<" of its own, so this changes nothing for it. Nearly every
// text holds no reference at all and is taken as it stands.
bool TextStandsAsStored(const NanoXML& element)
{
    const NanoXmlString& text = element.text;
    return text.empty() ? element.GetChildCount() == 0 : !HoldsReference(text);
}

} // namespace

std::string DecodeText(const NanoXML& element)
{
    if (TextStandsAsStored(element)) {
        return element.text.str();
    }
    return DecodeXmlText(element.GetText());
}

std::string_view DecodedText(const NanoXML& element, std::string& scratch)
{
    if (TextStandsAsStored(element)) {
        return element.text;
    }
    scratch = DecodeXmlText(element.GetText());
    return scratch;
}

std::unique_ptr<NanoXML> NewElement(const char* name)
{
    auto element = std::make_unique<NanoXML>();
    element->name = name;
    return element;
}

NanoXML* AddText(NanoXML& parent, const char* name, std::string_view text)
{
    return parent.NewChild(name, EncodeText(text).c_str(), 0);
}

NanoXML* AddUnsigned(NanoXML& parent, const char* name, uint64_t value)
{
    return parent.NewChild(name, std::to_string(value).c_str(), 0);
}

NanoXML* AddSigned(NanoXML& parent, const char* name, int64_t value)
{
    return parent.NewChild(name, std::to_string(value).c_str(), 0);
}

NanoXML* AddReal(NanoXML& parent, const char* name, double value)
{
    return parent.NewChild(name, FormatReal(value).c_str(), 0);
}

void SetAttributeText(NanoXML& element, const char* name, std::string_view value)
{
    element.SetAttribute(name, EncodeText(value).c_str());
}

bool GetAttributeText(const NanoXML& element, std::string_view name, std::string& value)
{
    const NanoXmlString* stored = element.FindAttribute(name);
    if (stored == nullptr) {
        return false;
    }
    value = DecodeXmlText(*stored);
    return true;
}

bool GetAttributeText(const NanoXML& element, std::string_view name, std::string_view& value, std::string& scratch)
{
    const NanoXmlString* stored = element.FindAttribute(name);
    if (stored == nullptr) {
        return false;
    }
    // Without a reference the decoding is the value itself.
    if (!HoldsReference(*stored)) {
        value = *stored;
    } else {
        scratch = DecodeXmlText(*stored);
        value = scratch;
    }
    return true;
}

const NanoXML* FindChild(const NanoXML& parent, std::string_view name)
{
    // The first byte before the rest: the fields of an element share many
    // lengths but few first bytes.
    for (const NanoXML* child : parent.GetChildren()) {
        const NanoXmlString& childName = child->name;
        if (childName.size() == name.size() &&
            (name.empty() ||
             (childName[0] == name[0] && std::memcmp(childName.data(), name.data(), name.size()) == 0))) {
            return child;
        }
    }
    return nullptr;
}

std::string FormatReal(double value)
{
    NumberText buffer;
    return std::string(FormatReal(value, buffer));
}

std::string_view FormatUnsigned(uint64_t value, NumberText& buffer)
{
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string_view(buffer, static_cast<size_t>(end - buffer));
}

std::string_view FormatSigned(int64_t value, NumberText& buffer)
{
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string_view(buffer, static_cast<size_t>(end - buffer));
}

std::string_view FormatReal(double value, NumberText& buffer)
{
    // The shortest form of a double takes at most 24 characters.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    if (error != std::errc()) {
        return "0";
    }
    return std::string_view(buffer, static_cast<size_t>(end - buffer));
}

bool ParseReal(std::string_view text, double& value)
{
    if (!TrimSignPlus(text) || text.empty()) {
        return false;
    }
    if (ParseShortDecimal(text, value)) {
        return true;
    }
    double parsed = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, parsed);
    if (ptr != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
        return false;
    }
    if (error == std::errc::result_out_of_range) {
        // The C conversion's reading of such a text: infinity or zero, signed.
        const bool negative = text.front() == '-';
        const size_t exponent = text.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() &&
                          text[exponent + 1] == '-';
        parsed = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (negative) {
            parsed = -parsed;
        }
    }
    value = parsed;
    return true;
}

bool ParseUnsigned(std::string_view text, uint64_t& value)
{
    if (!TrimSignPlus(text)) {
        return false;
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ParseWhole(text.substr(2), 16, value);
    }
    if (text.size() > 1 && text[0] == '0') {
        return ParseWhole(text.substr(1), 8, value);
    }
    return ParseWhole(text, 10, value);
}

bool ParseSigned(std::string_view text, int64_t& value)
{
    return TrimSignPlus(text) && ParseWhole(text, 10, value);
}

} // namespace workspace
