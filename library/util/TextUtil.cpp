/*
 * Turns byte strings into other byte strings: XML references, splitting and joining, trimming,
 * path pieces, number texts and Base64. Two encoder pairs must stay in step: EncodeXmlEntities
 * with DecodeXmlEntities treats the text as single Latin-1 bytes and works in place, while
 * EncodeXmlText with DecodeXmlText keeps valid UTF-8 and returns a new string. Both decoders find
 * a reference through FindEntityEnd and copy an "&" that starts no known one unchanged. The
 * functions share only constant tables, so no order of calls is needed. Those that return a
 * string_view point into their argument, which must outlive the result.
 */
#include "util/TextUtil.h"

#include "util/LogExcerpt.h"
#include "util/Platform.h"
#include "util/StaticTables.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// HTML 4 names of the ISO 8859-1 characters 0xA0-0xFF, in byte order.
constexpr const char* kLatin1EntityNames[96] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect",
    "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr",
    "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
    "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil",
    "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml",
    "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig",
    "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil",
    "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml",
    "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide",
    "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml",
};

// The decimal forms that older workspace files hold for German letters.
struct DecimalForm {
    const char* name;  // between "&" and ";"
    unsigned char byte;
};
// Looked up only by WorkspaceEntityByte; EncodeXmlEntities never writes these forms. A decimal
// form not listed here stays in the text as it is, for example "&#200;".
constexpr DecimalForm kDecimalForms[] = {
    {"#246", 0xF6}, {"#214", 0xD6}, {"#228", 0xE4}, {"#196", 0xC4},
    {"#252", 0xFC}, {"#220", 0xDC}, {"#223", 0xDF}, {"#243", 0xF3},
};

// Upper case matters here: WorkspaceEntityByte rejects lower-case digits, so references written
// with other digits would no longer be decoded.
constexpr char kUpperHex[] = "0123456789ABCDEF";

// Longest entity name between "&" and ";" that the decoders look at; the
// search for ";" stops there, so a text full of "&" stays linear.
constexpr size_t kMaxEntityName = 16;

// Position of the ";" that ends an entity starting at amp, or npos.
size_t FindEntityEnd(std::string_view text, size_t amp)
{
    // The name may fill amp + 1 to amp + 16, which puts the ";" at amp + 17 at the latest; last is
    // one past that. With amp = 0 the loop looks at indexes 1 to 17.
    const size_t last = std::min(text.size(), amp + 2 + kMaxEntityName);
    for (size_t i = amp + 1; i < last; ++i) {
        if (text[i] == ';') {
            return i;
        }
        // A second "&" may start a reference of its own, so the first one is given up. In "&a&lt;"
        // the first "&" stays literal and "&lt;" is still found.
        if (text[i] == '&') {
            break;
        }
    }
    return std::string_view::npos;
}

// The byte that one entity name of EncodeXmlEntities stands for, or -1.
int WorkspaceEntityByte(std::string_view name)
{
    if (name.size() == 4 && name[0] == '#' && name[1] == 'x') {
        // Only the upper-case forms "&#x80;".."&#x9F;" that the encoder writes.
        const char high = name[2];
        const char low = name[3];
        const bool lowOk = (low >= '0' && low <= '9') || (low >= 'A' && low <= 'F');
        // From 0xA0 on the encoder writes names, so only high digits 8 and 9 occur. "#x8A" gives
        // (8 << 4) | 10 = 0x8A; "#x8a" and "#xA0" give -1 and remain text.
        if ((high == '8' || high == '9') && lowOk) {
            return (HexDigitValue(high) << 4) | HexDigitValue(low);
        }
        return -1;
    }
    if (name == "lt") {
        return '<';
    }
    if (name == "gt") {
        return '>';
    }
    if (name == "quot") {
        return '"';
    }
    if (name == "amp") {
        return '&';
    }
    for (const DecimalForm& form : kDecimalForms) {
        if (name == form.name) {
            return form.byte;
        }
    }
    return Latin1EntityByte(name);
}

// Writes exactly two digits, so 0x85 becomes "&#x85;". The fixed width is what lets
// WorkspaceEntityByte recognize the form by its name length of 4.
void AppendHexReference(std::string& out, unsigned char byte)
{
    out += "&#x";
    out += kUpperHex[byte >> 4];
    out += kUpperHex[byte & 0x0F];
    out += ';';
}

// The value must be at least 0x80, since there is no one-byte branch; AppendXmlReference passes
// only values from 0x100 on. U+20AC takes the second branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C,
// which is E2 82 AC.
void AppendUtf8(std::string& out, uint32_t value)
{
    if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

// The private-use characters that stand in for control bytes (EncodeXmlText).
constexpr uint32_t kControlByteBase = 0xE000;

// Appends what the reference name (between "&" and ";") stands for in an XML
// text; false when it is not a reference that DecodeXmlText knows.
bool AppendXmlReference(std::string& out, std::string_view name)
{
    // The length test guarantees that digits[0] below exists; a lone "#" falls through to the
    // names and is rejected there.
    if (name.size() >= 2 && name[0] == '#') {
        uint32_t value = 0;
        std::string_view digits = name.substr(1);
        int base = 10;
        if (digits[0] == 'x' || digits[0] == 'X') {
            digits.remove_prefix(1);
            base = 16;
        }
        if (digits.empty()) {
            return false;
        }
        const char* end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
        // from_chars stops at the first character that is no digit, so ptr != end rejects "12a",
        // and ec reports values beyond 32 bits. Surrogates and values above 0x10FFFF have no UTF-8
        // form. Nothing has been appended yet when false is returned.
        if (ec != std::errc() || ptr != end || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        // Values below 0x100 become one raw byte and not a UTF-8 sequence. This reverses
        // EncodeXmlText, which writes a byte that is not part of valid UTF-8 as such a reference:
        // "&#xE4;" gives the single byte 0xE4 back.
        if (value < 0x100) {
            out += static_cast<char>(value);
        } else if (value >= kControlByteBase && value < kControlByteBase + 0x20) {
            out += static_cast<char>(value - kControlByteBase);
        } else {
            AppendUtf8(out, value);
        }
        return true;
    }
    if (name == "amp") {
        out += '&';
    } else if (name == "lt") {
        out += '<';
    } else if (name == "gt") {
        out += '>';
    } else if (name == "quot") {
        out += '"';
    } else if (name == "apos") {
        out += '\'';
    } else if (const int byte = Latin1EntityByte(name); byte >= 0) {
        out += static_cast<char>(byte);
    } else {
        return false;
    }
    return true;
}

// Looks each byte up in a table, so the time does not grow with the number of delimiters. The list
// is cleared first, so text must not point into its strings.
template <typename Piece>
void SplitByCharsInto(std::string_view text, std::string_view delimiters, std::vector<Piece>& pieces,
    bool keepEmpty)
{
    pieces.clear();
    bool isDelimiter[256] = {};
    for (char d : delimiters) {
        isDelimiter[static_cast<unsigned char>(d)] = true;
    }
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isDelimiter[static_cast<unsigned char>(text[i])]) {
            // Two neighbouring delimiters, or one at the start, leave i == begin. Split at ",",
            // the text ",a,,b" gives "", "a", "", "b" with keepEmpty and "a", "b" without.
            if (keepEmpty || i > begin) {
                pieces.emplace_back(text.substr(begin, i - begin));
            }
            begin = i + 1;
        }
    }
    // The rest after the last delimiter. With keepEmpty, "a," ends with an empty piece and an
    // empty text gives one empty piece, so the number of pieces is the number of delimiters plus
    // one.
    if (keepEmpty || text.size() > begin) {
        pieces.emplace_back(text.substr(begin));
    }
}

} // namespace

// ---- Characters and references -------------------------------------------------------

int HexDigitValue(char c)
{
    // Accepts both letter cases; a caller that allows only one, such as WorkspaceEntityByte, has
    // to test that itself.
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The position in the table is the offset from 0xA0, so its order must not change: "auml" is entry
// 68 and gives 0xA0 + 68 = 0xE4. The comparison is case-sensitive, as "Auml" is another character,
// 0xC4.
int Latin1EntityByte(std::string_view name)
{
    for (int i = 0; i < 96; ++i) {
        if (name == kLatin1EntityNames[i]) {
            return 0xA0 + i;
        }
    }
    return -1;
}

// Needs index < text.size(), because the lead byte is read unchecked. The result 0 means no valid
// multi-byte character starts here, which includes plain ASCII; codePoint is written only on
// success.
size_t Utf8CharacterLength(std::string_view text, size_t index, uint32_t* codePoint)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + index;
    const size_t available = text.size() - index;
    const unsigned char lead = p[0];
    size_t length = 0;
    uint32_t minimum = 0;
    uint32_t value = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. Lead bytes
    // above 0xF4 would lead past 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // A character cut off at the end of the text is invalid; without this test the loop would read
    // past the end.
    if (available < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (p[i] & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    const bool nonCharacter = value == 0xFFFE || value == 0xFFFF; // not XML characters
    // The minimum catches overlong forms that the lead byte alone does not show: E0 80 80 decodes
    // to 0, which is below 0x800.
    if (value < minimum || value > 0x10FFFF || surrogate || nonCharacter) {
        return 0;
    }
    if (codePoint != nullptr) {
        *codePoint = value;
    }
    return length;
}

// ---- Conversion and files ----------------------------------------------------------

std::wstring ToWideString(std::string_view text)
{
    // One wide character per byte; UTF-8 sequences are not decoded. ToNarrowString keeps the low 8
    // bits, so the way there and back restores the bytes: 0xE4 becomes 0xFFE4 and then 0xE4 again.
    std::wstring wide(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // Sign extension to 16 bits: 0x80-0xFF become 0xFF80-0xFFFF.
        wide[i] = static_cast<wchar_t>(static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(text[i]))));
    }
    return wide;
}

std::string ToNarrowString(std::wstring_view text)
{
    std::string narrow(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // Characters that did not come from ToWideString lose their upper bits: U+20AC becomes the
        // byte 0xAC.
        narrow[i] = static_cast<char>(static_cast<uint32_t>(text[i]) & 0xFF);
    }
    return narrow;
}

// On entry size is the largest number of bytes wanted, with 0 for the whole file; on success it is
// the number read. Failure is shown by the null result, not by size, which keeps its entry value
// when the file cannot be opened.
std::unique_ptr<char[]> ReadFileContents(const std::string& path, size_t& size)
{
    FILE* file = platform::OpenFile(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    long fileSize = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        fileSize = std::ftell(file);
        // The seek left the file position at the end, so without going back fread would deliver
        // nothing.
        std::rewind(file);
    }
    if (fileSize < 0) {
        std::fclose(file);
        size = 0;
        return nullptr;
    }
    // For a file of 40 bytes, size 0 or 100 gives 40 and size 10 gives 10.
    const size_t wanted = (size == 0 || size >= static_cast<size_t>(fileSize)) ? static_cast<size_t>(fileSize) : size;
    // The extra byte holds a closing NUL, so the contents can also be used as a C string; it is
    // not counted in size. The nothrow form turns a failed allocation into a null result instead
    // of an exception.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[wanted + 1]);
    if (!buffer) {
        std::fclose(file);
        size = 0;
        return nullptr;
    }
    // An empty file is a success: the result is a buffer holding just the NUL, with size 0.
    const size_t got = wanted == 0 ? 0 : std::fread(buffer.get(), 1, wanted, file);
    std::fclose(file);
    // A short read counts as a failure, so a caller never gets part of the requested bytes.
    if (got != wanted) {
        size = 0;
        return nullptr;
    }
    buffer[wanted] = '\0';
    size = wanted;
    return buffer;
}

std::string CannotReadFileLine(std::string_view kind, std::string_view path, std::string_view reason,
                               std::string_view lineEnd)
{
    std::string line = "ERROR: ";
    line.append(kind);
    line.append(" file \"");
    line.append(LogShownBytes(path));
    line.append("\" cannot be read: ");
    line.append(reason);
    line.append(".");
    // The line end comes from the caller, so the same text serves places with different line ends
    // or, with an empty one, none.
    line.append(lineEnd);
    return line;
}

// ---- Replacement ----------------------------------------------------------------

size_t ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty search text would be found at each position without moving on, and the loop below
    // would not end.
    if (text.empty() || from.empty()) {
        return 0;
    }
    size_t found = text.find(from);
    if (found == std::string::npos) {
        return 0;
    }
    // One pass into a new text: linear for texts of any length.
    std::string result;
    result.reserve(text.size());
    size_t count = 0;
    size_t begin = 0;
    while (found != std::string::npos) {
        result.append(text, begin, found - begin);
        result.append(to);
        ++count;
        begin = found + from.size();
        // The search goes on behind the match and in the old text, so inserted text is not
        // searched again: replacing "a" by "aa" in "aba" gives "aabaa" and 2. Matches do not
        // overlap. As text changes only at the swap, from and to may point into it.
        found = text.find(from, begin);
    }
    result.append(text, begin, std::string::npos);
    text.swap(result);
    return count;
}

size_t ReplaceCharWithEntity(std::string& text, char c, std::string_view entity)
{
    return ReplaceAll(text, std::string_view(&c, 1), entity);
}

size_t ReplaceEntityWithChar(std::string& text, std::string_view entity, char c)
{
    return ReplaceAll(text, entity, std::string_view(&c, 1));
}

// Works byte by byte, so a UTF-8 character becomes one reference per byte: C3 A4 turns into
// "&Atilde;&curren;", which DecodeXmlEntities turns back into the same two bytes. Apostrophes and
// control bytes pass unchanged. Returns the number of bytes replaced.
size_t EncodeXmlEntities(std::string& text)
{
    size_t count = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || c == '<' || c == '>' || c == '&' || c == '"') {
            ++count;
        }
    }
    if (count == 0) {
        return 0;
    }
    std::string result;
    // Only an estimate: "&lt;" adds 3 characters and "&Agrave;" adds 7. The string grows by itself
    // where it falls short.
    result.reserve(text.size() + count * 6);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The larger range has to be tested first, because the name table starts at 0xA0. 0xE4
        // becomes "&auml;", while 0x8A goes on to the next branch and becomes "&#x8A;".
        if (byte >= 0xA0) {
            result += '&';
            result += kLatin1EntityNames[byte - 0xA0];
            result += ';';
        } else if (byte >= 0x80) {
            AppendHexReference(result, byte);
        } else if (c == '<') {
            result += "&lt;";
        } else if (c == '>') {
            result += "&gt;";
        } else if (c == '&') {
            result += "&amp;";
        } else if (c == '"') {
            result += "&quot;";
        } else {
            result += c;
        }
    }
    text.swap(result);
    return count;
}

size_t DecodeXmlEntities(std::string& text)
{
    if (text.find('&') == std::string::npos || text.find(';') == std::string::npos) {
        return 0;
    }
    // Every entity starts with "&", ends at the first ";" and decodes to one
    // byte that starts no entity, so one left-to-right pass gives the same
    // result as one pass per entity kind with "&amp;" last.
    std::string result;
    result.reserve(text.size());
    size_t count = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t amp = text.find('&', i);
        if (amp == std::string::npos) {
            result.append(text, i, std::string::npos);
            break;
        }
        result.append(text, i, amp - i);
        const size_t semicolon = FindEntityEnd(text, amp);
        if (semicolon != std::string::npos) {
            const int byte = WorkspaceEntityByte(std::string_view(text).substr(amp + 1, semicolon - amp - 1));
            if (byte >= 0) {
                result += static_cast<char>(byte);
                ++count;
                i = semicolon + 1;
                continue;
            }
        }
        // Only the "&" is passed over, not the text up to the ";", so a reference right behind it
        // is still found: "&&lt;" gives "&<". Decoded bytes are not looked at again, so "&amp;lt;"
        // gives "&lt;" and not "<".
        result += '&';
        i = amp + 1;
    }
    if (count > 0) {
        text.swap(result);
    }
    return count;
}

std::string EncodeXmlText(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char byte = bytes[i];
        if (byte >= 0x80) {
            // Valid characters are copied whole so that the result stays UTF-8; other bytes become
            // references one at a time. A lone 0xE4 before "n" gives "&#xE4;n", and U+FFFE, which
            // XML excludes, gives three references.
            const size_t length = Utf8CharacterLength(text, i);
            if (length > 0) {
                result.append(text.data() + i, length);
                i += length;
            } else {
                AppendHexReference(result, byte);
                ++i;
            }
            continue;
        }
        switch (byte) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        case '\'': result += "&apos;"; break;
        case '\t':
        case '\n':
        case '\r': result += static_cast<char>(byte); break;
        default:
            if (byte < 0x20) {
                // XML 1.0 cannot hold these bytes in any form, so they travel as
                // private-use characters U+E000-U+E01F, which DecodeXmlText maps back.
                result += "&#xE0";
                // The two digits complete the code point: 0x01 gives "&#xE001;" and 0x1F gives
                // "&#xE01F;". The range must match kControlByteBase in AppendXmlReference.
                result += kUpperHex[byte >> 4];
                result += kUpperHex[byte & 0x0F];
                result += ';';
            } else {
                result += static_cast<char>(byte);
            }
            break;
        }
        ++i;
    }
    return result;
}

// Makes a text printable on one line. It cannot be reversed with certainty, because a backslash
// already in the text is not doubled. Bytes from 0x80 on pass unchanged, so UTF-8 stays readable;
// 0x7F becomes \x7F.
std::string EscapeControlBytes(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown.push_back(c);
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown.push_back(kHex[byte >> 4]);
            shown.push_back(kHex[byte & 0x0F]);
        }
    }
    return shown;
}

std::string DecodeXmlText(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            result.append(text.substr(i));
            break;
        }
        result.append(text.substr(i, amp - i));
        const size_t semicolon = FindEntityEnd(text, amp);
        // AppendXmlReference appends only when it returns true, so after a false the result is
        // untouched and the "&" can be copied as plain text.
        if (semicolon != std::string_view::npos &&
            AppendXmlReference(result, text.substr(amp + 1, semicolon - amp - 1))) {
            i = semicolon + 1;
            continue;
        }
        result += '&';
        i = amp + 1;
    }
    return result;
}

// ---- Splitting, joining, lists ------------------------------------------------------

StringList SplitByString(std::string_view text, std::string_view delimiter, unsigned char keepEmpty)
{
    StringList pieces;
    // Only the value 1 keeps empty pieces; 2, for example, drops them just as 0 does.
    const bool keep = keepEmpty == 1;
    // Without a delimiter the whole text is one piece. The loop below would not advance, since an
    // empty delimiter is found again at the same place.
    if (delimiter.empty()) {
        if (keep || !text.empty()) {
            pieces.emplace_back(text);
        }
        return pieces;
    }
    size_t begin = 0;
    size_t found = text.find(delimiter);
    while (found != std::string_view::npos) {
        if (keep || found > begin) {
            pieces.emplace_back(text.substr(begin, found - begin));
        }
        // The delimiter is skipped as a whole and matches do not overlap: "a::::b" split at "::"
        // gives "a", "", "b" when empty pieces are kept.
        begin = found + delimiter.size();
        found = text.find(delimiter, begin);
    }
    if (keep || text.size() > begin) {
        pieces.emplace_back(text.substr(begin));
    }
    return pieces;
}

StringList SplitByChars(std::string_view text, std::string_view delimiters, bool keepEmpty)
{
    StringList pieces;
    SplitByCharsInto(text, delimiters, pieces, keepEmpty);
    return pieces;
}

void SplitByChars(std::string_view text, std::string_view delimiters, StringList& pieces, bool keepEmpty)
{
    SplitByCharsInto(text, delimiters, pieces, keepEmpty);
}

// Splits only outside quotes. The quotes stay in the pieces and empty pieces are dropped: a "b c"
// d split at the space gives a, "b c" and d.
void SplitQuoted(std::string_view text, std::string_view delimiters, char openQuote, char closeQuote,
    StringList& pieces)
{
    pieces.clear();
    bool isDelimiter[256] = {};
    for (char d : delimiters) {
        isDelimiter[static_cast<unsigned char>(d)] = true;
    }
    // A backslash protects a quote character only when one of the two is the double quote, and
    // then it protects both. Only the character directly before the quote is looked at.
    const bool escapable = openQuote == '"' || closeQuote == '"';
    bool inside = false;
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool escaped = escapable && i > 0 && text[i - 1] == '\\';
        // Testing for an opening quote only while outside lets both quotes be the same character:
        // the first one opens, and the next fails this test and closes below.
        if (c == openQuote && !inside) {
            if (!escaped) {
                inside = true;
            }
            continue;
        }
        if (c == closeQuote && inside) {
            if (!escaped) {
                inside = false;
            }
            continue;
        }
        // A quote character never separates pieces, even when it is listed as a delimiter. This
        // also covers a closing quote without an opening one.
        if (c == openQuote || c == closeQuote || inside || !isDelimiter[static_cast<unsigned char>(c)]) {
            continue;
        }
        if (i > begin) {
            pieces.emplace_back(text.substr(begin, i - begin));
        }
        begin = i + 1;
    }
    // If a quote is never closed, the text from the start of the current piece to the end comes
    // out here as one piece.
    if (text.size() > begin) {
        pieces.emplace_back(text.substr(begin));
    }
}

StringList SplitQuoted(std::string_view text, std::string_view delimiters, char openQuote, char closeQuote)
{
    StringList pieces;
    SplitQuoted(text, delimiters, openQuote, closeQuote, pieces);
    return pieces;
}

StringList SplitQuoted(std::string_view text, std::string_view delimiters, bool /*keepEmpty*/, char openQuote,
    char closeQuote)
{
    return SplitQuoted(text, delimiters, openQuote, closeQuote);
}

std::string Join(const StringList* list, std::string_view separator)
{
    return list != nullptr ? Join(*list, separator) : std::string();
}

std::string Join(const StringList& list, std::string_view separator)
{
    std::string result;
    for (size_t i = 0; i < list.size(); ++i) {
        // Empty elements still get their separators: "a", "", "b" joined with "," gives "a,,b".
        if (i > 0) {
            result.append(separator);
        }
        result.append(list[i]);
    }
    return result;
}

// A null list stores nothing and still returns true, so true does not prove that the text is now
// held.
bool AddUnique(StringList* list, std::string_view text)
{
    return list != nullptr ? AddUnique(*list, text) : true;
}

// Compares exactly, including case, and searches the whole list on each call, so building a long
// list this way takes quadratic time. The order of first insertion is kept.
bool AddUnique(StringList& list, std::string_view text)
{
    if (std::find(list.begin(), list.end(), text) != list.end()) {
        return false;
    }
    list.emplace_back(text);
    return true;
}

void ClearStrings(StringList& list)
{
    // Swapping with a temporary frees the memory of the list, which clear() would leave reserved.
    StringList().swap(list);
}

// ---- Trimming and whitespace ----------------------------------------------------------

size_t FindFirstNonSpace(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) {
        ++i;
    }
    return i;
}

// Returns one past the last character kept, so that it can serve as a length: "ab  " gives 2, and
// a text of spaces alone gives 0.
size_t FindLastNonSpace(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && IsAsciiSpace(text[end - 1])) {
        --end;
    }
    return end;
}

void TrimLeft(std::string& text)
{
    text.erase(0, FindFirstNonSpace(text));
}

void TrimRight(std::string& text)
{
    text.erase(FindLastNonSpace(text));
}

std::string_view TrimmedView(std::string_view text)
{
    // The end is found first and the start is searched only before it, so begin cannot pass end.
    // For a text of spaces both are 0 and the view is empty.
    const size_t end = FindLastNonSpace(text);
    const size_t begin = FindFirstNonSpace(text.substr(0, end));
    return text.substr(begin, end - begin);
}

std::string TrimmedCopy(std::string_view text)
{
    return std::string(TrimmedView(text));
}

void TrimLeftSigned(std::string& text)
{
    size_t i = 0;
    // Differs from TrimLeft only in the test, IsSpaceOrHighByte in place of IsAsciiSpace.
    // TrimRightSigned and TrimBoth use the same test, so they cannot simply be exchanged for the
    // other trimming functions.
    while (i < text.size() && IsSpaceOrHighByte(text[i])) {
        ++i;
    }
    text.erase(0, i);
}

void TrimRightSigned(std::string& text)
{
    size_t end = text.size();
    while (end > 0 && IsSpaceOrHighByte(text[end - 1])) {
        --end;
    }
    text.erase(end);
}

void TrimBoth(std::string& text)
{
    // The right end goes first, so that the erase at the front has fewer bytes to move; the result
    // would be the same the other way round.
    TrimRightSigned(text);
    TrimLeftSigned(text);
}

bool HasWhitespace(std::string_view text)
{
    return text.find_first_of(" \t\r\n") != std::string_view::npos;
}

// ---- Paths and names -------------------------------------------------------------------

StringList SplitPath(std::string_view path)
{
    return SplitByChars(path, "\\/");
}

// Returns everything before the last piece with forward slashes and a closing "/": "a\b\c.txt"
// gives "a/b/", and a bare "c.txt" gives an empty string.
std::string GetDirectory(std::string_view path)
{
    const StringList pieces = SplitPath(path);
    std::string directory;
    if (!path.empty() && (path.front() == '/' || path.front() == '\\')) {
        directory = "/";
    }
    if (pieces.size() <= 1) {
        return directory;
    }
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        directory += pieces[i];
        directory += '/';
    }
    return directory;
}

std::string GetFileExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    // Without a dot the whole path comes back, not an empty string. With several dots the last one
    // counts: "a.tar.gz" gives "gz".
    return std::string(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

std::wstring StripExtensionW(std::wstring_view name)
{
    // Cuts four characters without looking for a dot, so the name has to end in a dot and three
    // letters: "net.dbc" gives "net". Shorter names come back unchanged.
    return std::wstring(name.size() >= 4 ? name.substr(0, name.size() - 4) : name);
}

// Returns -1 also for a slash at index 0, so a result that is not negative always has text before
// it: "a/b" gives 1, "/b" gives -1.
int64_t FindLastSlash(std::string_view text)
{
    if (text.size() < 2) {
        return -1;
    }
    const size_t slash = text.rfind('/');
    return (slash == std::string_view::npos || slash == 0) ? -1 : static_cast<int64_t>(slash);
}

int64_t FindLastSlashW(std::wstring_view text)
{
    if (text.size() < 2) {
        return -1;
    }
    const size_t slash = text.rfind(L'/');
    return (slash == std::wstring_view::npos || slash == 0) ? -1 : static_cast<int64_t>(slash);
}

// A match at index 0 counts as none, so "/b" comes back whole, while "a/b" gives "b" and "a/"
// gives an empty string.
std::string GetTextAfterLastChar(std::string_view text, char c)
{
    if (text.size() < 2) {
        return std::string(text);
    }
    const size_t found = text.rfind(c);
    if (found == std::string_view::npos || found == 0) {
        return std::string(text);
    }
    return std::string(text.substr(found + 1));
}

std::string GetTextAfterLastSlash(std::string_view text)
{
    return GetTextAfterLastChar(text, '/');
}

std::wstring GetFileNameW(std::wstring_view path)
{
    const int64_t slash = FindLastSlashW(path);
    return std::wstring(slash < 0 ? path : path.substr(static_cast<size_t>(slash) + 1));
}

// ---- Case, tests, formatting ----------------------------------------------------------

std::string ToUpper(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (charclass::Has(c, charclass::Lower)) {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        if (charclass::Has(c, charclass::Upper)) {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

bool IsIntegerLiteral(std::string_view text, bool* hasSuffix)
{
    if (hasSuffix != nullptr) {
        *hasSuffix = false;
    }
    // Only the form is tested, not the range, so a number too long for 64 bits passes as well. A
    // leading "+" does not.
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    const size_t digitsBegin = i;
    while (i < text.size() && IsAsciiDigit(text[i])) {
        ++i;
    }
    if (i == digitsBegin) {
        return false; // "-" alone or a suffix alone is no number
    }
    // Upper case lets "12ul" match "UL". The rest of a hex number fails here: "0x10" has the digit
    // "0" and the suffix "X10".
    const std::string suffix = ToUpper(text.substr(i));
    if (suffix.empty()) {
        return true;
    }
    if (suffix == "U" || suffix == "UL" || suffix == "ULL" || suffix == "L" || suffix == "LL") {
        if (hasSuffix != nullptr) {
            *hasSuffix = true;
        }
        return true;
    }
    return false;
}

bool IsHexLiteral(std::string_view text)
{
    // Needs at least one digit after the prefix and a lower-case "x": "0x1F" passes, "0x" and
    // "0X1F" do not.
    if (text.size() < 3 || text[0] != '0' || text[1] != 'x') {
        return false;
    }
    for (size_t i = 2; i < text.size(); ++i) {
        if (!IsAsciiHexDigit(text[i])) {
            return false;
        }
    }
    return true;
}

bool IsBase64Char(char c)
{
    return charclass::Has(c, charclass::Base64);
}

std::string BoolToString(bool value)
{
    return value ? "true" : "false";
}

bool StringToBool(std::string_view text, bool* valid)
{
    // Only the exact lower-case words count. "TRUE" returns false just like "false" does, and only
    // valid tells the two apart.
    const bool isTrue = text == "true";
    if (valid != nullptr) {
        *valid = isTrue || text == "false";
    }
    return isTrue;
}

std::string StringToBoolError(std::string_view text)
{
    std::string message = "Value: ";
    message.append(text);
    message += " is not convertible to bool!";
    return message;
}

std::string ByteToHex(uint8_t value)
{
    // The space is part of the result, so that bytes appended one after the other stay separated:
    // 0x0A gives "0A ". The array has no closing NUL, hence the explicit length.
    const char text[3] = {kUpperHex[value >> 4], kUpperHex[value & 0x0F], ' '};
    return std::string(text, 3);
}

namespace {

// The low 32 bits (all 64 when wide) in upper-case hex, at least minDigits
// digits.
std::string HexDigits(uint64_t value, size_t minDigits, bool wide = false)
{
    // 16 digits hold the largest 64-bit value, so to_chars cannot run out of room and ec needs no
    // test.
    char buffer[16];
    // The cut keeps a negative 32-bit number that was widened to 64 bits at eight digits: -1 gives
    // "FFFFFFFF", or sixteen digits when wide.
    const uint64_t shown = wide ? value : static_cast<uint32_t>(value);
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, shown, 16);
    std::string digits(buffer, end);
    for (char& c : digits) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    // A minimum only, nothing is cut: with minDigits 2, 5 gives "05" and 0x123 gives "123".
    if (digits.size() < minDigits) {
        digits.insert(0, minDigits - digits.size(), '0');
    }
    return digits;
}

} // namespace

std::string ToHexByteText(uint64_t value)
{
    return "0x" + HexDigits(value, 2);
}

std::string ToHexByteText64(uint64_t value)
{
    return "0x" + HexDigits(value, 2, true);
}

std::string ToHexText(uint64_t value)
{
    return "0x" + HexDigits(value, 4);
}

std::string DoubleToString(double value, uint8_t precision, uint8_t exponential)
{
    // Large enough for DBL_MAX in fixed notation with 255 decimals.
    char buffer[700];
    // Only the value 1 selects the exponent form. With precision 2, 1.5 gives "1.50" in fixed and
    // "1.50e+00" in scientific notation. to_chars ignores the locale, so the decimal sign is
    // always a point.
    const auto format = exponential == 1 ? std::chars_format::scientific : std::chars_format::fixed;
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (ec != std::errc()) {
        return std::string();
    }
    return std::string(buffer, end);
}

std::string GetTimeText(std::string_view format)
{
    // strftime needs a closing NUL, which a string_view does not promise, so the format is copied.
    const std::string pattern = format.empty() ? std::string("%Y-%m-%d %H:%M:%S") : std::string(format);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return std::string();
    }
    char buffer[128];
    // A text that does not fit into the buffer gives length 0 and thus an empty result; the buffer
    // contents are then unspecified and must not be used without the length.
    const size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &local);
    return std::string(buffer, length);
}

std::string PadRight(std::string_view text, size_t width)
{
    std::string result(text);
    if (result.size() < width) {
        result.append(width - result.size(), ' ');
    }
    return result;
}

std::string_view UnquotedView(std::string_view text)
{
    // A single quote character would otherwise count as both the opening and the closing one, and
    // size() - 2 would wrap around.
    if (text.size() < 2) {
        return text;
    }
    const char first = text.front();
    if ((first == '"' || first == '\'') && text.back() == first) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

void StripQuotes(std::string& text)
{
    // UnquotedView shortens the text only when it found a matching pair, so a different size is
    // the sign to remove one character at each end.
    if (UnquotedView(text).size() != text.size()) {
        text.pop_back();
        text.erase(0, 1);
    }
}

// ---- Base64 -------------------------------------------------------------------------

std::string Base64Encode(const void* bytes, size_t length)
{
    std::string text;
    if (bytes == nullptr || length == 0) {
        return text;
    }
    const auto* data = static_cast<const unsigned char*>(bytes);
    // Each begun group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // Three bytes form 24 bits, which are read as four 6-bit indexes from the top: 4D 61 6E
        // gives 19, 22, 5 and 46.
        const uint32_t group = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        text += Base64Alphabet[(group >> 18) & 0x3F];
        text += Base64Alphabet[(group >> 12) & 0x3F];
        text += Base64Alphabet[(group >> 6) & 0x3F];
        text += Base64Alphabet[group & 0x3F];
    }
    const size_t rest = length - i;
    // One byte left gives two characters and "==", two give three characters and "=". The missing
    // low bits are zero.
    if (rest > 0) {
        uint32_t group = uint32_t(data[i]) << 16;
        if (rest == 2) {
            group |= uint32_t(data[i + 1]) << 8;
        }
        text += Base64Alphabet[(group >> 18) & 0x3F];
        text += Base64Alphabet[(group >> 12) & 0x3F];
        text += rest == 2 ? Base64Alphabet[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}

std::string Base64Encode(std::string_view bytes)
{
    return Base64Encode(bytes.data(), bytes.size());
}

std::unique_ptr<unsigned char[]> Base64Decode(std::string_view text, size_t& length)
{
    // Set first, so that each null return below leaves length at 0.
    length = 0;
    uint8_t value[256];
    std::memset(value, 0, sizeof value);
    for (size_t i = 0; i < Base64Alphabet.size(); ++i) {
        value[static_cast<unsigned char>(Base64Alphabet[i])] = static_cast<uint8_t>(i);
    }
    size_t count = 0;
    // Decoding ends at the first "=" or other character outside the alphabet, a line break
    // included. What follows is ignored without an error.
    while (count < text.size() && text[count] != '=' && IsBase64Char(text[count])) {
        ++count;
    }
    // Two left-over characters carry one byte and three carry two; a single one has too few bits
    // and adds nothing. Seven characters give 3 + 2 = 5 bytes.
    const size_t decoded = count / 4 * 3 + (count % 4 == 0 ? 0 : count % 4 - 1);
    if (decoded == 0) {
        return nullptr;
    }
    // One byte more than decoded, for the closing NUL that length does not count.
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[decoded + 1]);
    if (!bytes) {
        return nullptr;
    }
    size_t out = 0;
    for (size_t i = 0; i < count; i += 4) {
        const size_t group = std::min<size_t>(4, count - i);
        uint32_t bits = 0;
        for (size_t k = 0; k < 4; ++k) {
            // A short last group is filled with zero bits, so that its bytes sit at the same
            // shifts of 16, 8 and 0 as in a full one.
            bits = (bits << 6) | (k < group ? value[static_cast<unsigned char>(text[i + k])] : 0);
        }
        // A group of n characters yields n - 1 bytes, the same count as in decoded, so out stays
        // within the buffer.
        for (size_t k = 0; k + 1 < group; ++k) {
            bytes[out++] = static_cast<unsigned char>(bits >> (16 - 8 * k));
        }
    }
    bytes[out] = 0;
    length = out;
    return bytes;
}
