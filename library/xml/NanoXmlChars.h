// Character classes and small text helpers shared by the NanoXML sources.
// Not part of the public interface.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace nanoxml {

// Bits of the 256-entry character table.
enum CharBits : uint16_t {
    Blank = 1 << 0,        // tab, LF, CR, space: the tokenizer's whitespace class
    TrimBlank = 1 << 1,    // ASCII whitespace of trimming: tab, LF, VT, FF, CR, space
    TextInTag = 1 << 2,    // continues a text token inside a tag (quotes start quoted tokens)
    TextInContent = 1 << 3,  // continues a text token in content (quotes are text)
    ContentPlain = 1 << 4,   // a content byte that needs no token-level care (nor is '&')
    TextAttention = 1 << 5,  // the writer looks closer at this byte in text
    ValueAttention = 1 << 6,  // the writer looks closer at this byte in an attribute value
    NameStart = 1 << 7,    // ASCII name start character (bytes 0x80-0xFF are checked as UTF-8)
    NameChar = 1 << 8,     // ASCII name character
    TagNameHead = 1 << 9,  // starts a name in a tag the parser's fast paths read (not '!', '?' nor trimmed)
    PlainTagName = 1 << 10,  // continues such a name (TextInTag, not trimmed)
    TagNameEnd = 1 << 11,    // may end such a name: a blank, '/', '<', '=', '>' or zero
};

struct CharTable {
    uint16_t bits[256];
};

constexpr CharTable MakeCharTable()
{
    CharTable table{};
    for (int c = 0; c < 256; ++c) {
        uint16_t bits = 0;
        bool blank = c == '\t' || c == '\n' || c == '\r' || c == ' ';
        if (blank)
            bits |= Blank;
        if (blank || c == '\v' || c == '\f')
            bits |= TrimBlank;
        bool markup = c == '/' || c == '=' || c == '<' || c == '>';
        bool quote = c == '"' || c == '\'';
        if (c != 0 && !blank && !markup) {
            bits |= TextInContent;
            if (!quote)
                bits |= TextInTag;
            if (!quote && c != '\v' && c != '\f') {
                bits |= PlainTagName;
                if (c != '!' && c != '?')
                    bits |= TagNameHead;
            }
        }
        if (c == 0 || blank || markup)
            bits |= TagNameEnd;
        if (c != 0 && c != '<' && c != '>' && c != '\v' && c != '\f' && c != '&')
            bits |= ContentPlain;
        bool control = c < 0x20 && !blank;
        if (control || c >= 0x80 || c == '<' || c == '&' || c == '>')
            bits |= TextAttention;
        if (control || c >= 0x80 || c == '<' || c == '&' || c == '"')
            bits |= ValueAttention;
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (letter || c == '_' || c == ':')
            bits |= NameStart | NameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            bits |= NameChar;
        table.bits[c] = bits;
    }
    return table;
}

inline constexpr CharTable kChars = MakeCharTable();

constexpr bool TagNameBitsAreTheirParts()
{
    for (int c = 0; c < 256; ++c) {
        const uint16_t bits = kChars.bits[c];
        const bool plain = (bits & TextInTag) && !(bits & TrimBlank);
        if (((bits & PlainTagName) != 0) != plain || ((bits & TagNameHead) != 0) != (plain && c != '!' && c != '?'))
            return false;
        // A name's end is a byte that does not continue a token inside a tag, and not a quote.
        if ((bits & TagNameEnd) && ((bits & TextInTag) || c == '"' || c == '\''))
            return false;
    }
    return true;
}
static_assert(TagNameBitsAreTheirParts(), "the name bits of the fast paths follow TextInTag");

inline bool Has(unsigned char c, uint16_t bits)
{
    return (kChars.bits[c] & bits) != 0;
}

inline int UpperHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The writer stores a byte 0x80-0xFF that is not part of UTF-8 as "&#xHH;"
// (two upper-case hex digits); this reads exactly that form back into the
// byte, in text[from, end). Every other reference stays as it is.
inline bool IsByteReference(const char* at, const char* end)
{
    return end - at >= 6 && at[1] == '#' && at[2] == 'x' && at[5] == ';' && UpperHexDigit(at[3]) >= 8 &&
           UpperHexDigit(at[4]) >= 0;
}

// Text is a std::string or a NanoXmlString.
template <typename Text>
void DecodeByteReferences(Text& text, std::size_t from)
{
    if (from >= text.size())
        return;
    char* data = text.data();
    char* end = data + text.size();
    char* read = data + from;
    // Find the first reference; most texts have none (or only other references).
    for (;;) {
        read = static_cast<char*>(std::memchr(read, '&', static_cast<std::size_t>(end - read)));
        if (!read)
            return;
        if (IsByteReference(read, end))
            break;
        ++read;
    }
    char* write = read;
    while (read < end) {
        if (*read == '&' && IsByteReference(read, end)) {
            *write++ = static_cast<char>(UpperHexDigit(read[3]) * 16 + UpperHexDigit(read[4]));
            read += 6;
        } else {
            *write++ = *read++;
        }
    }
    text.resize(static_cast<std::size_t>(write - data));
}

}  // namespace nanoxml
