// Free functions on byte strings, wide strings and lists of strings.
//
// Texts are byte strings with no assumed encoding. Wide strings hold one unit
// per byte: a byte converts with its sign extended to 16 bits (0xE4 becomes
// 0xFFE4) and a unit converts back to its low byte, so any byte string
// survives the round trip. Every function accepts any input and never throws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// ---- Character classes -------------------------------------------------------
//
// One table over all 256 byte values, so bytes 0x80-0xFF are ordinary
// non-letters instead of negative arguments to the C library's tests.

namespace charclass {

enum : uint8_t {
    Space = 0x01,     // tab, LF, VT, FF, CR, blank
    Digit = 0x02,     // 0-9
    Alpha = 0x04,     // A-Z, a-z
    HexDigit = 0x08,  // 0-9, A-F, a-f
    Upper = 0x10,     // A-Z
    Lower = 0x20,     // a-z
    Base64 = 0x40,    // letters, digits, '+', '/'
};

constexpr std::array<uint8_t, 256> MakeTable()
{
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        uint8_t bits = 0;
        if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ') {
            bits |= Space;
        }
        if (c >= '0' && c <= '9') {
            bits |= Digit | HexDigit | Base64;
        }
        if (c >= 'A' && c <= 'Z') {
            bits |= Alpha | Upper | Base64;
        }
        if (c >= 'a' && c <= 'z') {
            bits |= Alpha | Lower | Base64;
        }
        if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) {
            bits |= HexDigit;
        }
        if (c == '+' || c == '/') {
            bits |= Base64;
        }
        table[static_cast<size_t>(c)] = bits;
    }
    return table;
}

inline constexpr std::array<uint8_t, 256> Table = MakeTable();

constexpr bool Has(char c, uint8_t bits)
{
    return (Table[static_cast<unsigned char>(c)] & bits) != 0;
}

} // namespace charclass

// ASCII whitespace: tab, LF, VT, FF, CR, blank. Bytes 0x80-0xFF are not.
constexpr bool IsAsciiSpace(char c) { return charclass::Has(c, charclass::Space); }
constexpr bool IsAsciiDigit(char c) { return charclass::Has(c, charclass::Digit); }
constexpr bool IsAsciiAlpha(char c) { return charclass::Has(c, charclass::Alpha); }
constexpr bool IsAsciiAlnum(char c) { return charclass::Has(c, charclass::Alpha | charclass::Digit); }
constexpr bool IsAsciiHexDigit(char c) { return charclass::Has(c, charclass::HexDigit); }

// True for a byte >= 0x80.
constexpr bool IsHighBitSet(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Whitespace of TrimBoth: ASCII whitespace and every byte 0x80-0xFF.
constexpr bool IsSpaceOrHighByte(char c) { return IsAsciiSpace(c) || IsHighBitSet(c); }

// ---- Characters and references --------------------------------------------------

// The value 0-15 of a hex digit of either case; -1 for any other byte.
int HexDigitValue(char c);

// The byte 0xA0-0xFF for which an HTML 4 entity name stands ("auml" gives
// 0xE4); -1 for any other name.
int Latin1EntityByte(std::string_view name);

// Length (2 to 4) of the valid UTF-8 sequence of an XML character that starts
// at text[index]: no overlong form, surrogate, U+FFFE or U+FFFF. 0 when none
// starts there (also for an ASCII byte). codePoint, when given, receives it.
size_t Utf8CharacterLength(std::string_view text, size_t index, uint32_t* codePoint = nullptr);

// ---- Conversion and files ------------------------------------------------------

// One 16-bit unit per byte, sign-extended (0x80-0xFF become 0xFF80-0xFFFF).
std::wstring ToWideString(std::string_view text);

// One byte per unit: its low 8 bits.
std::string ToNarrowString(std::wstring_view text);

// Reads a file opened with "rb". size 0 or not below the file size reads the
// whole file; otherwise at most size bytes. Returns a buffer of size + 1 bytes
// with a zero terminator and sets size to the bytes read; null on an open
// failure (size unchanged) or a short read (size 0).
std::unique_ptr<char[]> ReadFileContents(const std::string& path, size_t& size);

// The log line of a reader that could not take its file, in one form for
// every reader: "ERROR: " kind " file \"" path "\" cannot be read: " reason
// "." and lineEnd, e.g. ERROR: DBC file "/a/b.dbc" cannot be read: No such
// file or directory.
std::string CannotReadFileLine(std::string_view kind, std::string_view path, std::string_view reason,
                               std::string_view lineEnd);

// ---- Replacement ---------------------------------------------------------------
// Left to right, inserted text is never scanned again; the result is the
// number of replacements.

// Replaces every occurrence of from by to; an empty from replaces nothing.
size_t ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// Replaces every byte c by entity.
size_t ReplaceCharWithEntity(std::string& text, char c, std::string_view entity);

// Replaces every occurrence of entity by the byte c.
size_t ReplaceEntityWithChar(std::string& text, std::string_view entity, char c);

// Encodes for the workspace elements: "&" and '"' as "&amp;" and "&quot;",
// bytes 0x80-0x9F as "&#x80;".."&#x9F;", 0xA0-0xFF as their ISO 8859-1 named
// entities ("&nbsp;".."&yuml;"), "<" and ">" as "&lt;" and "&gt;". Every byte
// is encoded on its own (a UTF-8 sequence becomes one entity per byte).
size_t EncodeXmlEntities(std::string& text);

// The inverse of EncodeXmlEntities, also for the decimal forms "&#246;",
// "&#214;", "&#228;", "&#196;", "&#252;", "&#220;", "&#223;", "&#243;". Does
// nothing (0) when the text holds no "&" or no ";". Hex forms are recognised
// with upper-case digits only.
size_t DecodeXmlEntities(std::string& text);

// Well-formed form of a text for a UTF-8 XML file (text or attribute value):
// "& < > \" '" become "&amp; &lt; &gt; &quot; &apos;"; bytes that form valid
// UTF-8 stay as they are; every other byte 0x80-0xFF becomes a numeric
// reference such as "&#xE4;". Control bytes other than tab, LF and CR, which
// XML 1.0 cannot hold at all, become the private-use characters "&#xE000;" to
// "&#xE01F;". DecodeXmlText gives back the same bytes.
std::string EncodeXmlText(std::string_view text);

// Decodes what EncodeXmlText writes and the older forms: the five XML
// entities, numeric references in hex (either case) or decimal, and the ISO
// 8859-1 named entities. A reference below 0x100 gives that one byte,
// U+E000-U+E01F the control byte 0x00-0x1F, any other its UTF-8 sequence.
// Anything that is not a known reference stays as it is.
std::string DecodeXmlText(std::string_view text);

// A text from a foreign file made safe for one log line: every control byte
// (0x00-0x1F, 0x7F) is shown as \r, \n, \t or \xHH (a backslash and hex digits), so
// that a name holding CR LF cannot split the line. Other bytes stay as they are.
std::string EscapeControlBytes(std::string_view text);

// ---- Splitting, joining, lists ------------------------------------------------

using StringList = std::vector<std::string>;

// Cuts at every occurrence of delimiter; a piece is kept when keepEmpty is
// exactly 1 or it is not empty. An empty delimiter does not cut.
StringList SplitByString(std::string_view text, std::string_view delimiter, unsigned char keepEmpty);

// Cuts at every byte of delimiters; empty pieces are dropped unless keepEmpty.
StringList SplitByChars(std::string_view text, std::string_view delimiters, bool keepEmpty = false);
// The same into a list whose storage is reused (cleared first).
void SplitByChars(std::string_view text, std::string_view delimiters, StringList& pieces, bool keepEmpty = false);

// As SplitByChars (empty pieces dropped), but delimiters between openQuote
// and the next closeQuote do not cut; quote bytes stay in the pieces. When a
// quote byte is '"', a quote after a backslash neither opens nor closes
// (except at the first position).
StringList SplitQuoted(std::string_view text, std::string_view delimiters, char openQuote, char closeQuote);
void SplitQuoted(std::string_view text, std::string_view delimiters, char openQuote, char closeQuote,
    StringList& pieces);
// Form with a keep-empty flag that has no effect (empty pieces are dropped).
StringList SplitQuoted(std::string_view text, std::string_view delimiters, bool keepEmpty, char openQuote,
    char closeQuote);

// The delimiters may also be given as a list of bytes: SplitByChars(text, {' ', ':'}).
inline StringList SplitByChars(std::string_view text, std::initializer_list<char> delimiters, bool keepEmpty = false)
{
    return SplitByChars(text, std::string_view(delimiters.begin(), delimiters.size()), keepEmpty);
}
inline StringList SplitByChars(std::string_view text, const std::vector<char>& delimiters, bool keepEmpty = false)
{
    return SplitByChars(text, std::string_view(delimiters.data(), delimiters.size()), keepEmpty);
}
inline StringList SplitQuoted(std::string_view text, std::initializer_list<char> delimiters, char openQuote,
    char closeQuote)
{
    return SplitQuoted(text, std::string_view(delimiters.begin(), delimiters.size()), openQuote, closeQuote);
}
inline StringList SplitQuoted(std::string_view text, const std::vector<char>& delimiters, char openQuote,
    char closeQuote)
{
    return SplitQuoted(text, std::string_view(delimiters.data(), delimiters.size()), openQuote, closeQuote);
}

// The entries with separator between them; empty for an absent or empty list.
std::string Join(const StringList* list, std::string_view separator);
std::string Join(const StringList& list, std::string_view separator);

// Appends text unless an equal entry exists (then false). An absent list
// gives true and nothing happens.
bool AddUnique(StringList* list, std::string_view text);
bool AddUnique(StringList& list, std::string_view text);

// Empties the list and releases its storage.
void ClearStrings(StringList& list);

// Whether text begins / ends with the given bytes.
inline bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}
inline bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Takes the UTF-8 byte-order mark off the start of the text (the first line
// of a file); true when there was one.
inline bool SkipUtf8ByteOrderMark(std::string_view& text)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (!StartsWith(text, kMark)) {
        return false;
    }
    text.remove_prefix(kMark.size());
    return true;
}

// ---- Trimming and whitespace ----------------------------------------------------

// ASCII whitespace at the left end, the right end (in place).
void TrimLeft(std::string& text);
void TrimRight(std::string& text);
std::string TrimmedCopy(std::string_view text);
// The view without ASCII whitespace at both ends.
std::string_view TrimmedView(std::string_view text);

// ASCII whitespace at both ends (in place), of a std::string or any text
// with data(), size() and an assign(data, size) that may take its own bytes.
template <typename Text>
void Trim(Text& text)
{
    std::string_view trimmed = TrimmedView(std::string_view(text.data(), text.size()));
    if (trimmed.size() != text.size())
        text.assign(trimmed.data(), trimmed.size());
}

// Position of the first byte that is not ASCII whitespace (size when none).
size_t FindFirstNonSpace(std::string_view text);
// Position after the last byte that is not ASCII whitespace (0 when none).
size_t FindLastNonSpace(std::string_view text);

// Removes ASCII whitespace and bytes 0x80-0xFF at both ends / one end.
void TrimBoth(std::string& text);
void TrimLeftSigned(std::string& text);
void TrimRightSigned(std::string& text);

// True when a blank, tab, CR or LF occurs.
bool HasWhitespace(std::string_view text);

// ---- Paths and names --------------------------------------------------------------

// The pieces between '\' and '/' separators, empty pieces dropped.
StringList SplitPath(std::string_view path);

// The folder part of a path with a final '/': "/usr/x" gives "/usr/",
// "C:\a\b.txt" gives "C:/a/", "/x" gives "/", a bare name gives "". Both '\'
// and '/' separate; the root of an absolute path is kept.
std::string GetDirectory(std::string_view path);

// The text after the last "."; the whole path when it has none, empty when it
// ends with ".".
std::string GetFileExtension(std::string_view path);

// The name without its last 4 units when it has at least 4; else unchanged.
std::wstring StripExtensionW(std::wstring_view name);

// Position of the last '/' at position 1 or later; -1 when none or the text is
// shorter than 2.
int64_t FindLastSlash(std::string_view text);
int64_t FindLastSlashW(std::wstring_view text);

// The text after the last c at position 1 or later; the whole text when there
// is none or the text is shorter than 2.
std::string GetTextAfterLastChar(std::string_view text, char c);
// GetTextAfterLastChar with '/'.
std::string GetTextAfterLastSlash(std::string_view text);
std::wstring GetFileNameW(std::wstring_view path);

// ---- Case, tests, formatting -------------------------------------------------------

// Copies with only the ASCII letters changed.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// An optional '-', at least one digit, then nothing or one of the suffixes
// U, UL, ULL, L, LL in any case. hasSuffix, when given, tells whether a suffix
// was there.
bool IsIntegerLiteral(std::string_view text, bool* hasSuffix = nullptr);

// At least 3 bytes, "0x" (lower-case x), then only hex digits of either case.
bool IsHexLiteral(std::string_view text);

// ASCII letter, digit, '+' or '/'.
bool IsBase64Char(char c);

// "true" or "false".
std::string BoolToString(bool value);

// "true" gives true, "false" gives false (exact). Any other text gives false
// and, when valid is given, sets it to false (true otherwise).
bool StringToBool(std::string_view text, bool* valid = nullptr);

// The message for a text that StringToBool refuses:
// "Value: " + text + " is not convertible to bool!".
std::string StringToBoolError(std::string_view text);

// "%02X " (two upper-case digits and a blank).
std::string ByteToHex(uint8_t value);

// "0x%02X" of the low 32 bits.
std::string ToHexByteText(uint64_t value);
// The same of all 64 bits.
std::string ToHexByteText64(uint64_t value);

// "0x" and the low 32 bits in upper-case hex, at least 4 digits ("0x0007").
std::string ToHexText(uint64_t value);

// ToHexText of a 32-bit value: 5 gives "0x0005", 0xF190 gives "0xF190".
inline std::string BytesToHex(uint32_t value) { return ToHexText(value); }

// Fixed notation with precision digits after the point, or scientific
// notation ("1.5e-03") when exponential is exactly 1; the C locale always.
std::string DoubleToString(double value, uint8_t precision, uint8_t exponential);

// Local time now through strftime (at most 128 bytes); an empty format means
// "%Y-%m-%d %H:%M:%S".
std::string GetTimeText(std::string_view format = std::string_view());

// Copy with blanks appended up to at least width bytes.
std::string PadRight(std::string_view text, size_t width);

// Removes one pair of enclosing '"' or '\'' (text of at least 2 bytes).
void StripQuotes(std::string& text);
// The same as a view into text.
std::string_view UnquotedView(std::string_view text);

// ---- Base64 ------------------------------------------------------------------------

// Standard Base64 with "=" padding, no line breaks; empty for length 0.
std::string Base64Encode(const void* bytes, size_t length);
std::string Base64Encode(std::string_view bytes);

// Decodes from the start, stopping at the first "=" or non-Base64 byte; a
// final group of 2 or 3 characters gives 1 or 2 bytes. Returns the bytes plus
// one zero byte and sets length to their count; null and 0 when no byte
// results. Callers remove CR, LF and tab first.
std::unique_ptr<unsigned char[]> Base64Decode(std::string_view text, size_t& length);
