// Helpers of the workspace file's element writers and readers: texts stored so
// that every byte string comes back unchanged from a well-formed file, and
// numbers written and read without the process locale.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class NanoXML;

namespace workspace {

// The stored form of a text: EncodeXmlText, with blanks, tabs and line breaks
// at either end written as character references, because the parser trims
// them from element texts.
std::string EncodeText(std::string_view text);

// The stored form of a text (EncodeText) for a writer that copies it at
// once: the text itself when it is ASCII that needs no encoding, else its
// encoding made in scratch.
std::string_view StoredText(std::string_view text, std::string& scratch);

// The text of an element written with EncodeText; also reads the older forms
// (raw bytes, named entities, "&&lltt;;").
std::string DecodeText(const NanoXML& element);
// The same text as a view: of the element's own text when that needs no
// decoding, else of its decoding made in scratch.
std::string_view DecodedText(const NanoXML& element, std::string& scratch);

// True when a stored text holds a "&" (the start of a reference): only then
// does its decoding differ from it. Looks at eight (or four) bytes at a
// time, as the texts of a workspace are short and nearly all without one.
inline bool HoldsReference(std::string_view stored)
{
    const char* bytes = stored.data();
    const size_t size = stored.size();
    if (size < 4) {
        for (size_t i = 0; i < size; ++i) {
            if (bytes[i] == '&') {
                return true;
            }
        }
        return false;
    }
    // A word holds a "&" when the word xor "&&&&..." holds a zero byte.
    const auto holds = [](auto word) {
        using Word = decltype(word);
        constexpr Word kOnes = static_cast<Word>(0x0101010101010101ull);
        constexpr Word kHighs = static_cast<Word>(0x8080808080808080ull);
        const Word matched = word ^ static_cast<Word>(kOnes * static_cast<unsigned char>('&'));
        return ((matched - kOnes) & ~matched & kHighs) != 0;
    };
    if (size < 8) {
        uint32_t first = 0;
        uint32_t last = 0;
        std::memcpy(&first, bytes, sizeof first);
        std::memcpy(&last, bytes + size - 4, sizeof last);
        return holds(first) || holds(last);
    }
    uint64_t word = 0;
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::memcpy(&word, bytes + at, sizeof word);
        if (holds(word)) {
            return true;
        }
    }
    // The last bytes in one word that overlaps the ones looked at.
    std::memcpy(&word, bytes + size - 8, sizeof word);
    return at != size && holds(word);
}

// A new element without parent; the caller owns it.
std::unique_ptr<NanoXML> NewElement(const char* name);

// Appends a child holding the encoded text and returns it.
NanoXML* AddText(NanoXML& parent, const char* name, std::string_view text);
// Appends a child holding the number in decimal and returns it.
NanoXML* AddUnsigned(NanoXML& parent, const char* name, uint64_t value);
NanoXML* AddSigned(NanoXML& parent, const char* name, int64_t value);
// Appends a child holding the shortest text that reads back as the same double.
NanoXML* AddReal(NanoXML& parent, const char* name, double value);

// Sets an attribute to the encoded text.
void SetAttributeText(NanoXML& element, const char* name, std::string_view value);
// The decoded value of the first attribute of that name; false when there is none.
bool GetAttributeText(const NanoXML& element, std::string_view name, std::string& value);
// The same value as a view: of the stored value when that needs no
// decoding, else of its decoding made in scratch.
bool GetAttributeText(const NanoXML& element, std::string_view name, std::string_view& value, std::string& scratch);

// The first child with exactly that name; null when there is none.
const NanoXML* FindChild(const NanoXML& parent, std::string_view name);

// The shortest decimal text of a double that reads back bit for bit
// ("1e-07", "0.1", "-0", "inf", "nan").
std::string FormatReal(double value);

// Room for the text of any number that the writers below put into a field.
using NumberText = char[32];
// The texts of AddUnsigned, AddSigned and AddReal, made in buffer.
std::string_view FormatUnsigned(uint64_t value, NumberText& buffer);
std::string_view FormatSigned(int64_t value, NumberText& buffer);
std::string_view FormatReal(double value, NumberText& buffer);

// A real number: blanks around it and a leading "+" allowed, nothing else
// behind it. False (value unchanged) when the text is no number.
bool ParseReal(std::string_view text, double& value);

// An unsigned whole number in decimal, "0x" hexadecimal or leading-zero octal
// (the forms the C conversion with automatic base reads), blanks around it
// allowed. False (value unchanged) when the text is no such number or does
// not fit 64 bits.
bool ParseUnsigned(std::string_view text, uint64_t& value);

// A signed decimal whole number, blanks around it allowed. False (value
// unchanged) when the text is no such number or does not fit 64 bits.
bool ParseSigned(std::string_view text, int64_t& value);

} // namespace workspace
