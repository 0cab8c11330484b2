/*
 * Pins the exact behaviour of the text helpers from util/TextUtil.h with GoogleTest: conversion,
 * replacement, entity coding, splitting, trimming, paths, literals, formatting and Base64. Larger
 * topics use a table of rows, and a loop passes each row's input to the helper and compares result
 * and count, streaming the row's name or text so that a failure shows which row broke. Helpers
 * that edit their argument in place get a copy, because the rows are const. Where coding has to be
 * reversible, the encoded result is fed back into the decoder. The file-reading tests share a
 * fixture with a temporary folder; the other tests share no state.
 */
#include "support/TemporaryFolder.h"
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using List = std::vector<std::string>;

// Takes ints so that values such as 0xE4 can stand in a braced list, where a signed char would
// reject them as narrowing. Bytes are appended one at a time, so a 0x00 in the list becomes a real
// byte of the string and does not end it.
std::string Bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values) {
        text += static_cast<char>(v);
    }
    return text;
}

// ---- Conversion ----------------------------------------------------------------------

TEST(TextUtilConvert, WideUnitsAreSignExtendedBytes)
{
    // 0x7F and 0x80 sit on either side of the sign change of an 8-bit char. The zero byte stands
    // before the end, so a conversion that stopped at a terminator would fail the size check.
    const std::string narrow = Bytes({'A', 0x7F, 0x80, 0xE4, 0xFF, 0x00, 'z'});
    const std::wstring wide = ToWideString(narrow);
    ASSERT_EQ(wide.size(), narrow.size());
    EXPECT_EQ(wide[0], L'A');
    EXPECT_EQ(static_cast<uint32_t>(wide[1]), 0x7Fu);
    // 0x80 read as a signed byte is -128, which is 0xFF80 in 16 bits. Comparing as uint32_t also
    // proves that nothing is set above bit 15 where wchar_t has 32 bits, so the sign extension
    // must end at 16 bits.
    EXPECT_EQ(static_cast<uint32_t>(wide[2]), 0xFF80u);
    EXPECT_EQ(static_cast<uint32_t>(wide[3]), 0xFFE4u);
    EXPECT_EQ(static_cast<uint32_t>(wide[4]), 0xFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(wide[5]), 0u);
    EXPECT_EQ(ToNarrowString(wide), narrow);
}

TEST(TextUtilConvert, NarrowKeepsLowByte)
{
    // Narrowing loses information: 0xFFE4 and 0x00E4 both become 0xE4, and 0x1234 becomes 0x34.
    // Only the way from narrow to wide and back is exact.
    const std::wstring wide = {wchar_t(0xFFE4), wchar_t(0x00E4), wchar_t(0x1234), L'x'};
    EXPECT_EQ(ToNarrowString(wide), Bytes({0xE4, 0xE4, 0x34, 'x'}));
}

TEST(TextUtilConvert, EveryByteRoundTrips)
{
    std::string all;
    // The counter is an int because an unsigned char wraps from 255 to 0 and the loop would not
    // end.
    for (int i = 0; i < 256; ++i) {
        all += static_cast<char>(i);
    }
    EXPECT_EQ(ToNarrowString(ToWideString(all)), all);
}

// GoogleTest constructs a new fixture object for each test, so each one starts with its own
// folder_ and must write the files it needs itself.
class TextUtilFiles : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& content) { return folder_.Write(name, content); }

    testsupport::TemporaryFolder folder_;
};

TEST_F(TextUtilFiles, ReadFileContentsWholeAndPart)
{
    const std::string path = Write("ten.bin", std::string("0123456789"));
    // The size argument works in both directions. On entry 0 asks for the whole file and another
    // value is an upper limit; on return it holds the number of bytes delivered. For the ten-byte
    // file, 0 gives 10, 4 gives 4 and 99 gives 10.
    size_t size = 0;
    auto whole = ReadFileContents(path, size);
    ASSERT_TRUE(whole);
    EXPECT_EQ(size, 10u);
    // Comparing as a C string relies on a zero byte after the data. The partial read below needs
    // it too, since its four bytes are followed by more digits in the file.
    EXPECT_STREQ(whole.get(), "0123456789");

    size = 4;
    auto part = ReadFileContents(path, size);
    ASSERT_TRUE(part);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(part.get(), "0123");

    size = 99;
    auto more = ReadFileContents(path, size);
    ASSERT_TRUE(more);
    EXPECT_EQ(size, 10u);
}

TEST_F(TextUtilFiles, ReadFileContentsMissingLeavesSize)
{
    // A failed read returns null and leaves size as it was, here 7. Callers therefore have to test
    // the pointer, because size does not reveal the failure.
    size_t size = 7;
    EXPECT_FALSE(ReadFileContents(folder_.File("missing"), size));
    EXPECT_EQ(size, 7u);
}

TEST_F(TextUtilFiles, ReadFileContentsEmptyFile)
{
    // An empty file counts as a successful read: the pointer is set, size is 0 and the buffer
    // holds just the terminator. The assertion has to come before empty[0], which would otherwise
    // dereference null.
    size_t size = 0;
    auto empty = ReadFileContents(Write("empty", ""), size);
    ASSERT_TRUE(empty);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(empty[0], '\0');
}

// ---- Replacement ------------------------------------------------------------------------

struct ReplaceCase {
    const char* name;
    std::string text;
    const char* from;
    const char* to;
    std::string expected;
    size_t count;
};

TEST(TextUtilReplace, ReplaceAllCases)
{
    // Two matches lie 300 characters apart and each shrinks by one character, so the 604
    // characters become 602 and the second match has moved by the time the result is complete.
    const std::string longText = std::string(300, 'a') + "xy" + std::string(300, 'b') + "xy";
    // The scan goes on behind the inserted text, so replacing "a" by "aa" in "aaa" gives six
    // characters and ends. Matches do not overlap: "aaaa" holds "aa" twice, at 0 and 2. An empty
    // search string matches nothing and returns 0, where a plain find would succeed at each
    // position.
    const ReplaceCase cases[] = {
        {"simple", "a-b-c", "-", "+", "a+b+c", 2},
        {"longer replacement", "a-b", "-", "<->", "a<->b", 1},
        {"shorter replacement", "a<->b<->", "<->", "", "ab", 2},
        {"no rescan", "aaa", "a", "aa", "aaaaaa", 3},
        {"no overlap", "aaaa", "aa", "b", "bb", 2},
        {"none", "abc", "x", "y", "abc", 0},
        {"empty text", "", "x", "y", "", 0},
        {"empty from", "abc", "", "y", "abc", 0},
        {"long text", longText, "xy", "Z", std::string(300, 'a') + "Z" + std::string(300, 'b') + "Z", 2},
    };
    for (const ReplaceCase& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ReplaceAll(text, c.from, c.to), c.count) << c.name;
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST(TextUtilReplace, CharAndEntity)
{
    std::string text = "a<b<c";
    // The result is the number of replacements, not the new length. Both directions report 2 here,
    // and the second call restores the text the first one changed.
    EXPECT_EQ(ReplaceCharWithEntity(text, '<', "&lt;"), 2u);
    EXPECT_EQ(text, "a&lt;b&lt;c");
    EXPECT_EQ(ReplaceEntityWithChar(text, "&lt;", '<'), 2u);
    EXPECT_EQ(text, "a<b<c");
}

// ---- Workspace entities -------------------------------------------------------------------

struct EntityCase {
    const char* name;
    std::string plain;
    std::string encoded;
    // Encoding and decoding must both report this number, since each entity written is one entity
    // read back.
    size_t count;
};

TEST(TextUtilEntities, EncodeAndDecodeCases)
{
    // This encoder works byte by byte and knows no UTF-8: 0xC3 0xA4 becomes two entities. Bytes
    // 0x80 to 0x9F take the upper-case hex form and those from 0xA0 on take names. In the "literal
    // entity" row, "&lt;" becomes "&amp;lt;", and decoding has to stop at "&lt;" after one
    // replacement; a second pass over its own output would yield "<" and lose the original text.
    const EntityCase cases[] = {
        {"plain", "abc", "abc", 0},
        {"angles", "a<b>c", "a&lt;b&gt;c", 2},
        {"ampersand", "a&b", "a&amp;b", 1},
        {"quotation mark", "say \"hi\"", "say &quot;hi&quot;", 2},
        {"apostrophe kept", "it's", "it's", 0},
        {"hex forms", Bytes({0x80, 0x9F}), "&#x80;&#x9F;", 2},
        {"first named", Bytes({0xA0}), "&nbsp;", 1},
        {"umlaut", Bytes({'T', 0xE4, 't'}), "T&auml;t", 1},
        {"last named", Bytes({0xFF}), "&yuml;", 1},
        {"utf-8 per byte", Bytes({0xC3, 0xA4}), "&Atilde;&curren;", 2},
        {"literal entity", "&lt;", "&amp;lt;", 1},
        {"degree", Bytes({0xB0, 'C'}), "&deg;C", 1},
    };
    for (const EntityCase& c : cases) {
        std::string text = c.plain;
        EXPECT_EQ(EncodeXmlEntities(text), c.count) << c.name;
        EXPECT_EQ(text, c.encoded) << c.name;
        // Decodes the text just encoded, so the order of these checks matters.
        EXPECT_EQ(DecodeXmlEntities(text), c.count) << c.name;
        EXPECT_EQ(text, c.plain) << c.name;
    }
}

TEST(TextUtilEntities, EveryByteRoundTrips)
{
    std::string all;
    // Starts at 1, so the zero byte is not covered for this pair of functions. The test for the
    // XML text functions starts at 0.
    for (int i = 1; i < 256; ++i) {
        all += static_cast<char>(i);
    }
    std::string text = all;
    EncodeXmlEntities(text);
    // Only the angle bracket and the quotation mark can be checked for absence like this. An
    // ampersand is part of each entity and has to remain in the output.
    EXPECT_EQ(text.find('<'), std::string::npos);
    EXPECT_EQ(text.find('"'), std::string::npos);
    DecodeXmlEntities(text);
    EXPECT_EQ(text, all);
}

TEST(TextUtilEntities, FullNamedTable)
{
    // The position is the data: names[i] belongs to byte 0xA0 + i, so "auml" at index 68 stands
    // for 0xE4. An entry left out would shift all later names and leave a null pointer at the end,
    // which cannot be appended to a std::string.
    const char* names[96] = {"nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml",
        "copy", "ordf", "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute",
        "micro", "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
        "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc",
        "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde",
        "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave",
        "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml",
        "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml",
        "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};
    for (int i = 0; i < 96; ++i) {
        std::string text(1, static_cast<char>(0xA0 + i));
        EncodeXmlEntities(text);
        EXPECT_EQ(text, std::string("&") + names[i] + ";") << "byte " << (0xA0 + i);
    }
}

struct DecodeCase {
    const char* name;
    std::string encoded;
    std::string expected;
    size_t count;
};

TEST(TextUtilEntities, Latin1EntityBytes)
{
    // The result must be wider than a byte so that -1 for an unknown name stays distinct from 0xFF
    // for "yuml". Names are case-sensitive: "auml" is 0xE4, "Auml" is 0xC4 and "AUML" is unknown.
    // "amp" is a markup entity outside this range and also gives -1.
    EXPECT_EQ(Latin1EntityByte("nbsp"), 0xA0);
    EXPECT_EQ(Latin1EntityByte("auml"), 0xE4);
    EXPECT_EQ(Latin1EntityByte("Auml"), 0xC4);
    EXPECT_EQ(Latin1EntityByte("yuml"), 0xFF);
    EXPECT_EQ(Latin1EntityByte("amp"), -1);
    EXPECT_EQ(Latin1EntityByte("AUML"), -1);
    EXPECT_EQ(Latin1EntityByte(""), -1);
}

TEST(TextUtilXmlText, Utf8CharacterLengths)
{
    // Length 0 means that no valid multi-byte character starts here, which includes plain ASCII.
    // E2 82 AC combines to 0x2000 + 0x80 + 0x2C = 0x20AC. The rejected rows are well shaped but
    // illegal: E0 9F BF is only 0x7FF, which fits two bytes, ED A0 80 is the surrogate 0xD800, and
    // F4 90 80 80 is 0x110000, one past the last code point.
    const struct {
        const char* name;
        std::string text;
        size_t length;
        uint32_t codePoint;
    } cases[] = {
        {"ASCII", "a", 0, 0},
        {"two bytes", "\xC3\xA4", 2, 0xE4},
        {"three bytes", "\xE2\x82\xAC", 3, 0x20AC},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
        {"overlong two bytes", "\xC1\xBF", 0, 0},
        {"overlong three bytes", "\xE0\x9F\xBF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"U+FFFE", "\xEF\xBF\xBE", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"cut short", "\xE2\x82", 0, 0},
        {"lone continuation byte", "\x80", 0, 0},
    };
    for (const auto& c : cases) {
        uint32_t codePoint = 0;
        EXPECT_EQ(Utf8CharacterLength(c.text, 0, &codePoint), c.length) << c.name;
        EXPECT_EQ(codePoint, c.codePoint) << c.name;
    }
    // Starts at offset 1, behind the "x", and leaves out the optional code point pointer.
    EXPECT_EQ(Utf8CharacterLength("x\xC3\xA4", 1), 2u);
}

TEST(TextUtilEntities, DecodeOnlyCases)
{
    // These inputs are not what the encoder writes, so only decoding is checked. Unrecognised text
    // is left alone and the scan continues behind it: in "&&lt;" the first ampersand stays and the
    // second still opens an entity. Numeric forms are accepted narrowly: "&#246;" is decoded,
    // while "&#65;", "&#x9f;" and "&#xA0;" stay as they are.
    const DecodeCase cases[] = {
        {"no semicolon", "&lt", "&lt", 0},
        {"no ampersand", "lt;", "lt;", 0},
        {"decimal forms", "&#246;&#214;&#228;&#196;&#252;&#220;&#223;&#243;",
            Bytes({0xF6, 0xD6, 0xE4, 0xC4, 0xFC, 0xDC, 0xDF, 0xF3}), 8},
        {"other decimal stays", "&#65;", "&#65;", 0},
        {"lower-case hex stays", "&#x9f;", "&#x9f;", 0},
        {"hex outside 80-9F stays", "&#xA0;", "&#xA0;", 0},
        {"unknown name stays", "&euro;&lt;", "&euro;<", 1},
        {"stray ampersand", "a & b &gt; c", "a & b > c", 1},
        {"double ampersand", "&&lt;", "&<", 1},
    };
    for (const DecodeCase& c : cases) {
        std::string text = c.encoded;
        EXPECT_EQ(DecodeXmlEntities(text), c.count) << c.name;
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

// ---- Well-formed XML text -------------------------------------------------------------------

struct XmlTextCase {
    const char* name;
    std::string plain;
    std::string encoded;
};

TEST(TextUtilXmlText, EncodeCases)
{
    // Unlike EncodeXmlEntities, this encoder keeps valid UTF-8 and also escapes the apostrophe. A
    // byte outside a valid sequence becomes a reference to its own value, so 0xE4 gives "&#xE4;".
    // XML 1.0 forbids most control characters even as references, so these are moved up by 0xE000:
    // byte 0x01 becomes "&#xE001;" and the decoder moves it back. Tab, CR and LF are legal and
    // stay.
    const XmlTextCase cases[] = {
        {"plain", "abc 123", "abc 123"},
        {"markup", "a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&apos;f"},
        {"valid utf-8 stays", "T\xC3\xA4t \xE2\x82\xAC \xF0\x9F\x98\x80", "T\xC3\xA4t \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"latin-1 byte", Bytes({'T', 0xE4, 't'}), "T&#xE4;t"},
        {"degree sign", Bytes({0xB0, 'C'}), "&#xB0;C"},
        {"truncated sequence", Bytes({0xC3}), "&#xC3;"},
        {"overlong", Bytes({0xC0, 0x80}), "&#xC0;&#x80;"},
        {"surrogate", Bytes({0xED, 0xA0, 0x80}), "&#xED;&#xA0;&#x80;"},
        {"beyond U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), "&#xF4;&#x90;&#x80;&#x80;"},
        {"non-character U+FFFE", Bytes({0xEF, 0xBF, 0xBE}), "&#xEF;&#xBF;&#xBE;"},
        {"line breaks stay", "a\r\nb\tc", "a\r\nb\tc"},
        {"control byte", Bytes({'a', 0x01, 'b'}), "a&#xE001;b"},
        {"nul byte", std::string("a\0b", 3), "a&#xE000;b"},
        {"entity-like text", "&auml;", "&amp;auml;"},
    };
    for (const XmlTextCase& c : cases) {
        EXPECT_EQ(EncodeXmlText(c.plain), c.encoded) << c.name;
        // The decoder returns the single byte 0xE4 for "&#xE4;", not the UTF-8 form of that code
        // point. Without this rule the Latin-1 rows would come back one byte longer.
        EXPECT_EQ(DecodeXmlText(c.encoded), c.plain) << c.name;
    }
}

TEST(TextUtilXmlText, EveryByteRoundTrips)
{
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all += static_cast<char>(i);
    }
    const std::string encoded = EncodeXmlText(all);
    for (char c : encoded) {
        // The cast matters for the checks below: with a signed char, a high byte would be negative
        // and would pass the test for being less than 0x80.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') << int(byte);
        // In ascending order no lead byte is followed by a continuation byte, so there is no valid
        // UTF-8 in the input and each high byte has to be escaped. The output is therefore plain
        // ASCII.
        EXPECT_LT(byte, 0x80) << "stray high byte";
    }
    EXPECT_EQ(DecodeXmlText(encoded), all);
}

TEST(TextUtilXmlText, DecodesOlderForms)
{
    // DecodeXmlText accepts more spellings than EncodeXmlText writes, so the rows run in one
    // direction only. References up to 0xFF give one byte and larger ones give UTF-8: "&#8364;" is
    // 0x20AC and becomes E2 82 AC. References that name no legal character, such as surrogates,
    // values above 0x10FFFF or empty ones, stay in the text unchanged.
    const XmlTextCase cases[] = {
        {"named latin-1", Bytes({'T', 0xE4, 't'}), "T&auml;t"},
        {"workspace hex form", Bytes({0x80}), "&#x80;"},
        {"decimal", Bytes({0xE4}), "&#228;"},
        {"lower-case hex", Bytes({0xE4}), "&#xe4;"},
        {"capital X", Bytes({0xE4}), "&#XE4;"},
        {"beyond a byte becomes utf-8", "\xE2\x82\xAC", "&#x20AC;"},
        {"decimal beyond a byte", "\xE2\x82\xAC", "&#8364;"},
        {"raw bytes pass", Bytes({0xE4, 0xFF}), Bytes({0xE4, 0xFF})},
        {"unknown entity stays", "&bogus;", "&bogus;"},
        {"no semicolon stays", "&amp", "&amp"},
        {"surrogate reference stays", "&#xD800;", "&#xD800;"},
        {"out of range stays", "&#x110000;", "&#x110000;"},
        {"empty reference stays", "&#;&#x;", "&#;&#x;"},
    };
    for (const XmlTextCase& c : cases) {
        EXPECT_EQ(DecodeXmlText(c.encoded), c.plain) << c.name;
    }
}

// ---- Splitting ------------------------------------------------------------------------------

struct SplitCase {
    const char* name;
    std::string text;
    std::string delimiter;
    // Not a plain truth value: SplitByString keeps empty parts for exactly 1, and the row with 2
    // drops them just as 0 does.
    unsigned char keepEmpty;
    List expected;
};

// A foreign name in a log line: control bytes are shown, every other byte stays.
TEST(TextUtilXmlText, ControlBytesShownEscaped)
{
    // CR, LF and tab get their short escapes; other control bytes, 0x7F included, get \x and two
    // upper-case digits. Existing backslashes are not doubled, so the output is for reading and
    // cannot be turned back reliably. The row with a zero byte passes its length of 7, because the
    // literal alone would end after "nul".
    const struct {
        std::string text;
        const char* shown;
    } cases[] = {
        {"plain.odx", "plain.odx"},
        {"a\r\nb", "a\\r\\nb"},
        {"tab\there", "tab\\there"},
        {std::string("nul\0x\x1F\x7F", 7), "nul\\x00x\\x1F\\x7F"},
        {"back\\slash \xC3\xA4 \xFF", "back\\slash \xC3\xA4 \xFF"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeControlBytes(c.text), c.shown) << c.shown;
    }
}

TEST(TextUtilSplit, SplitByStringCases)
{
    // The delimiter is matched as a whole string from left to right, so "a:::b" splits at the
    // first "::" and leaves ":b". Empty text is one empty part when empties are kept and no part
    // otherwise. An empty delimiter returns the text undivided.
    const SplitCase cases[] = {
        {"keep empty", "a,,b", ",", 1, {"a", "", "b"}},
        {"drop empty", "a,,b", ",", 0, {"a", "b"}},
        {"empty text kept", "", ",", 1, {""}},
        {"empty text dropped", "", ",", 0, {}},
        {"no delimiter", "abc", ",", 0, {"abc"}},
        {"trailing kept", "a,", ",", 1, {"a", ""}},
        {"trailing dropped", "a,", ",", 0, {"a"}},
        {"multi-byte delimiter", "a::b:c", "::", 0, {"a", "b:c"}},
        {"no overlap", "a:::b", "::", 1, {"a", ":b"}},
        {"empty delimiter", "abc", "", 0, {"abc"}},
        {"keepEmpty 2 drops", "a,,b", ",", 2, {"a", "b"}},
        {"extension", "file.name.dbc", ".", 1, {"file", "name", "dbc"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(SplitByString(c.text, c.delimiter, c.keepEmpty), c.expected) << c.name;
    }
}

TEST(TextUtilSplit, SplitByCharsCases)
{
    // Here the delimiter string is a set of single characters. In "Msg: 8" the colon and the blank
    // each split, and the empty part between them is dropped.
    const SplitCase cases[] = {
        {"blanks and colons", "BO_ 100 Msg: 8 Node", " :", 0, {"BO_", "100", "Msg", "8", "Node"}},
        {"runs dropped", "  a  b  ", " ", 0, {"a", "b"}},
        {"only delimiters", " ; ", " ;", 0, {}},
        {"empty", "", " ", 0, {}},
        {"high bytes are no delimiters", Bytes({'a', 0xE4, ' ', 'b'}), " ", 0, {Bytes({'a', 0xE4}), "b"}},
        {"keep empty", "a,,b,", ",", 1, {"a", "", "b", ""}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(SplitByChars(c.text, c.delimiter, c.keepEmpty == 1), c.expected) << c.name;
    }
    // The same split through the other ways to pass the set: a braced list, a vector and a
    // std::string.
    EXPECT_EQ(SplitByChars("a:b c", {' ', ':'}), (List{"a", "b", "c"}));
    EXPECT_EQ(SplitByChars("a:b c", std::vector<char>{' ', ':'}), (List{"a", "b", "c"}));
    EXPECT_EQ(SplitByChars("a:b c", std::string(" :")), (List{"a", "b", "c"}));
    // The overload with an output list replaces the old content; appending would leave "old" in
    // front.
    List reused = {"old"};
    SplitByChars("x y", " ", reused);
    EXPECT_EQ(reused, (List{"x", "y"}));
}

// The delimiters are again a set of characters. Between open and close they do not split, and the
// two may be the same character, as with quotation marks.
struct QuotedCase {
    const char* name;
    std::string text;
    std::string delimiters;
    char open;
    char close;
    List expected;
};

TEST(TextUtilSplit, SplitQuotedCases)
{
    // The enclosing characters stay in the part, and a group may open in the middle of one, as in
    // "f(a, b)". Groups do not nest: in "{b {c} d}" the first closing brace ends the group, so
    // "d}" is a part of its own. A backslash protects a quotation mark both inside and outside a
    // group, but has no effect on brackets. Without a closing character the group runs to the end
    // of the text.
    const QuotedCase cases[] = {
        {"quoted blank", "x \"a b\" y", " ", '"', '"', {"x", "\"a b\"", "y"}},
        {"comment statement", "CM_ SG_ 100 Sig \"A comment; with; semicolons\";", " ;", '"', '"',
            {"CM_", "SG_", "100", "Sig", "\"A comment; with; semicolons\""}},
        {"escaped quote stays inside", "a \"b \\\" c\" d", " ", '"', '"', {"a", "\"b \\\" c\"", "d"}},
        {"escaped quote does not open", "a \\\"b c", " ", '"', '"', {"a", "\\\"b", "c"}},
        {"quote at first position", "\"a b\" c", " ", '"', '"', {"\"a b\"", "c"}},
        {"brackets", "f(a, b), g", ", ", '(', ')', {"f(a, b)", "g"}},
        {"braces", "S1: 8, {0x12, 0x34}, M;", " ,:;", '{', '}', {"S1", "8", "{0x12, 0x34}", "M"}},
        {"braces do not nest", "a {b {c} d} e", " ", '{', '}', {"a", "{b {c}", "d}", "e"}},
        {"separator after the last group", "{a b};", " ;", '{', '}', {"{a b}"}},
        {"backslash irrelevant for other quotes", "[a\\] b] c", " ", '[', ']', {"[a\\]", "b]", "c"}},
        {"unterminated quote", "a \"b c", " ", '"', '"', {"a", "\"b c"}},
        {"empty quoted", "\"\" x", " ", '"', '"', {"\"\"", "x"}},
        {"empty", "", " ", '"', '"', {}},
    };
    for (const QuotedCase& c : cases) {
        EXPECT_EQ(SplitQuoted(c.text, c.delimiters, c.open, c.close), c.expected) << c.name;
    }
    EXPECT_EQ(SplitQuoted("a  b", " ", true, '"', '"'), (List{"a", "b"}));
    EXPECT_EQ(SplitQuoted("x \"a;b\";", {' ', ';'}, '"', '"'), (List{"x", "\"a;b\""}));
    EXPECT_EQ(SplitQuoted("x \"a;b\";", std::vector<char>{' ', ';'}, '"', '"'), (List{"x", "\"a;b\""}));
}

TEST(TextUtilLists, JoinAddUniqueClear)
{
    List list = {"a", "b", "c"};
    EXPECT_EQ(Join(list, ", "), "a, b, c");
    EXPECT_EQ(Join(&list, "/"), "a/b/c");
    // The pointer overload treats null like an empty list and gives an empty string.
    EXPECT_EQ(Join(nullptr, ","), "");
    EXPECT_EQ(Join(List{}, ","), "");

    EXPECT_FALSE(AddUnique(list, "b"));
    EXPECT_TRUE(AddUnique(list, "d"));
    EXPECT_EQ(list.size(), 4u);
    // With a null list the result is still true although there is nothing to add to, so true does
    // not prove that the string was stored.
    EXPECT_TRUE(AddUnique(nullptr, "x"));

    ClearStrings(list);
    EXPECT_TRUE(list.empty());
    // The memory has to be released as well; clear() alone would keep the vector's capacity.
    EXPECT_EQ(list.capacity(), 0u);
}

// ---- Trimming -------------------------------------------------------------------------------

struct TrimCase {
    const char* name;
    std::string text;
    std::string left;
    std::string right;
    std::string both;
    // Expected from TrimBoth, which also strips bytes from 0x80 up. For A0 ' ' a ' ' FF, Trim
    // stops at once on both outer bytes and changes nothing, while TrimBoth goes on down to "a".
    std::string bothSigned;
};

TEST(TextUtilTrim, Cases)
{
    const TrimCase cases[] = {
        {"ascii whitespace", " \t\v\f\r\na b\r\n ", "a b\r\n ", " \t\v\f\r\na b", "a b", "a b"},
        {"high byte at the end", Bytes({'a', 0xE4}), Bytes({'a', 0xE4}), Bytes({'a', 0xE4}), Bytes({'a', 0xE4}),
            "a"},
        {"high bytes at both ends", Bytes({0xA0, ' ', 'a', ' ', 0xFF}), Bytes({0xA0, ' ', 'a', ' ', 0xFF}),
            Bytes({0xA0, ' ', 'a', ' ', 0xFF}), Bytes({0xA0, ' ', 'a', ' ', 0xFF}), "a"},
        {"all space", "   ", "", "", "", ""},
        {"empty", "", "", "", "", ""},
        {"inner kept", "a  b", "a  b", "a  b", "a  b", "a  b"},
    };
    for (const TrimCase& c : cases) {
        std::string text = c.text;
        TrimLeft(text);
        EXPECT_EQ(text, c.left) << c.name;
        // Each in-place function starts again from the untouched row, or it would only see what
        // the previous one left.
        text = c.text;
        TrimRight(text);
        EXPECT_EQ(text, c.right) << c.name;
        text = c.text;
        Trim(text);
        EXPECT_EQ(text, c.both) << c.name;
        EXPECT_EQ(TrimmedCopy(c.text), c.both) << c.name;
        EXPECT_EQ(TrimmedView(c.text), c.both) << c.name;
        text = c.text;
        TrimBoth(text);
        EXPECT_EQ(text, c.bothSigned) << c.name;
    }
}

TEST(TextUtilAffixes, StartsAndEndsWith)
{
    struct Case {
        const char* text;
        const char* affix;
        bool starts;
        bool ends;
    };
    // An empty affix matches any text, even an empty one. An affix longer than the text must fail
    // without reading past the text, as with "ab" and "abc". "xyz" and "xz" share their first and
    // last characters, so comparing only the ends would not be enough.
    const Case cases[] = {
        {"", "", true, true},        {"abc", "", true, true},      {"abc", "abc", true, true},
        {"abc", "ab", true, false},  {"abc", "bc", false, true},   {"ab", "abc", false, false},
        {"bc", "abc", false, false}, {"-REF", "-IREF", false, false}, {"xyz", "xz", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartsWith(c.text, c.affix), c.starts) << c.text << " / " << c.affix;
        EXPECT_EQ(EndsWith(c.text, c.affix), c.ends) << c.text << " / " << c.affix;
    }
}

TEST(TextUtilTrim, SignedOneEndAndPositions)
{
    std::string text = Bytes({0xE4, ' ', 'x', ' ', 0xE4});
    // Only the left end loses its high byte and blank; the right end keeps both until
    // TrimRightSigned runs.
    TrimLeftSigned(text);
    EXPECT_EQ(text, Bytes({'x', ' ', 0xE4}));
    TrimRightSigned(text);
    EXPECT_EQ(text, "x");

    // The two positions form a half-open range: in "  ab " the text starts at 2 and ends before 4,
    // so its length is 2. For blank text the results are 3 and 0, and subtracting them unsigned
    // would wrap, so callers must compare them first.
    EXPECT_EQ(FindFirstNonSpace("  ab "), 2u);
    EXPECT_EQ(FindLastNonSpace("  ab "), 4u);
    EXPECT_EQ(FindFirstNonSpace("   "), 3u);
    EXPECT_EQ(FindLastNonSpace("   "), 0u);
}

TEST(TextUtilTrim, WhitespaceTests)
{
    EXPECT_TRUE(HasWhitespace("a b"));
    EXPECT_TRUE(HasWhitespace("a\tb"));
    EXPECT_TRUE(HasWhitespace("a\r"));
    EXPECT_TRUE(HasWhitespace("\n"));
    // The vertical tab does not count here, although the trim functions remove it.
    EXPECT_FALSE(HasWhitespace("a\vb"));
    EXPECT_FALSE(HasWhitespace(""));
    EXPECT_TRUE(IsHighBitSet(static_cast<char>(0x80)));
    EXPECT_FALSE(IsHighBitSet(0x7F));
}

TEST(TextUtilTrim, CharacterTableCoversHighBytes)
{
    // Where char is signed these bytes are negative, and using them directly as a table index
    // would read in front of the table.
    for (int i = 0x80; i < 0x100; ++i) {
        const char c = static_cast<char>(i);
        EXPECT_FALSE(IsAsciiSpace(c) || IsAsciiAlnum(c) || IsAsciiHexDigit(c) || IsBase64Char(c)) << i;
    }
}

// ---- Paths ----------------------------------------------------------------------------------

struct PathCase {
    // The directory, extension and slash helpers follow different rules for the same path, so each
    // has its own column.
    const char* path;
    std::string directory;
    std::string extension;
    std::string afterSlash;
    int64_t lastSlash;
};

TEST(TextUtilPaths, Cases)
{
    // GetDirectory accepts both slashes, writes "/" and merges repeated ones; the slash search
    // knows only "/". A slash at index 0 is reported as -1, so "/x" is its own text after the
    // slash while its directory is "/". Without a dot the extension is the whole path, and with a
    // trailing dot it is empty. In "/home//user/f." the position 11 counts both slashes of the
    // original.
    const PathCase cases[] = {
        {"file.txt", "", "txt", "file.txt", -1},
        {"/usr/x", "/usr/", "/usr/x", "x", 4},
        {"/x", "/", "/x", "/x", -1},
        {"/abc", "/", "/abc", "/abc", -1},
        {"a/b/c", "a/b/", "a/b/c", "c", 3},
        {"C:/a/b.txt", "C:/a/", "txt", "b.txt", 4},
        {"C:\\a\\b.txt", "C:/a/", "txt", "C:\\a\\b.txt", -1},
        {"\\\\server\\share\\f.dbc", "/server/share/", "dbc", "\\\\server\\share\\f.dbc", -1},
        {"/home//user/f.", "/home/user/", "", "f.", 11},
        {"", "", "", "", -1},
        {"a", "", "a", "a", -1},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(GetDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(GetTextAfterLastSlash(c.path), c.afterSlash) << c.path;
        EXPECT_EQ(FindLastSlash(c.path), c.lastSlash) << c.path;
        EXPECT_EQ(FindLastSlashW(ToWideString(c.path)), c.lastSlash) << c.path;
        EXPECT_EQ(GetFileNameW(ToWideString(c.path)), ToWideString(c.afterSlash)) << c.path;
    }
}

TEST(TextUtilPaths, SplitPathAndStripExtension)
{
    EXPECT_EQ(SplitPath("C:\\dir/x\\a.dbc"), (List{"C:", "dir", "x", "a.dbc"}));
    EXPECT_EQ(SplitPath("//a//"), (List{"a"}));
    EXPECT_EQ(StripExtensionW(L"network.dbc"), L"network");
    // A dot at index 0 counts as the start of an extension here and leaves nothing, whereas
    // GetTextAfterLastChar below treats a match at index 0 as no match.
    EXPECT_EQ(StripExtensionW(L".dbc"), L"");
    EXPECT_EQ(StripExtensionW(L"abc"), L"abc");
    EXPECT_EQ(GetTextAfterLastChar("a.b.c", '.'), "c");
    EXPECT_EQ(GetTextAfterLastChar(".abc", '.'), ".abc");
}

// ---- Case, literals, formatting -------------------------------------------------------------

TEST(TextUtilCase, OnlyAsciiLettersChange)
{
    // 0xE4 and 0xC4 are a lower and upper case pair in Latin-1. They must stay as they are, since
    // changing single high bytes would also corrupt UTF-8 text.
    const std::string mixed = Bytes({'a', 'Z', '1', 0xE4, 0xC4, '_'});
    EXPECT_EQ(ToUpper(mixed), Bytes({'A', 'Z', '1', 0xE4, 0xC4, '_'}));
    EXPECT_EQ(ToLower(mixed), Bytes({'a', 'z', '1', 0xE4, 0xC4, '_'}));
}

struct LiteralCase {
    const char* text;
    bool integer;
    bool suffix;
    bool hex;
};

TEST(TextUtilLiterals, Cases)
{
    // A decimal literal needs at least one digit and may have a leading minus but no plus. In a
    // suffix the U comes before the L, so "12uLL" passes and "12LU" does not. Hex is a separate
    // test that wants a lower-case "0x" and accepts digits in either case.
    const LiteralCase cases[] = {
        {"", false, false, false},
        {"0", true, false, false},
        {"123", true, false, false},
        {"-42", true, false, false},
        {"-", false, false, false},
        {"ul", false, false, false},
        {"-ul", false, false, false},
        {"12ul", true, true, false},
        {"12U", true, true, false},
        {"12uLL", true, true, false},
        {"12L", true, true, false},
        {"12ll", true, true, false},
        {"12LU", false, false, false},
        {"12UU", false, false, false},
        {"1.5", false, false, false},
        {"+1", false, false, false},
        {"0x", false, false, false},
        {"0xG1", false, false, false},
        {"0X1F", false, false, false},
        {"0x1f", false, false, true},
        {"0xABCdef09", false, false, true},
    };
    for (const LiteralCase& c : cases) {
        // Starts as the opposite of the expected value, so the check fails unless the function
        // writes the flag, even for text it rejects.
        bool suffix = !c.suffix;
        EXPECT_EQ(IsIntegerLiteral(c.text, &suffix), c.integer) << c.text;
        EXPECT_EQ(suffix, c.suffix) << c.text;
        EXPECT_EQ(IsIntegerLiteral(c.text), c.integer) << c.text;
        EXPECT_EQ(IsHexLiteral(c.text), c.hex) << c.text;
    }
}

TEST(TextUtilLiterals, HexDigitValueOfEveryByte)
{
    const std::string digits = "0123456789abcdef";
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        // Derives the expected value independently: upper-case letters are lowered and the
        // position in digits is the value, so 'B' gives 11 and 'G' gives -1. For byte 0,
        // std::string::find does not match the terminator, as strchr would.
        const size_t position = digits.find(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte));
        const int expected = position == std::string::npos ? -1 : static_cast<int>(position);
        EXPECT_EQ(HexDigitValue(c), expected) << byte;
    }
}

TEST(TextUtilBool, ConversionNeverThrows)
{
    bool valid = false;
    EXPECT_TRUE(StringToBool("true", &valid));
    EXPECT_TRUE(valid);
    EXPECT_FALSE(StringToBool("false", &valid));
    EXPECT_TRUE(valid);
    for (const char* bad : {"True", "FALSE", "1", "", " true"}) {
        // Set to true before each call, so that only an explicit write of false passes.
        valid = true;
        EXPECT_FALSE(StringToBool(bad, &valid)) << bad;
        EXPECT_FALSE(valid) << bad;
    }
    EXPECT_EQ(StringToBoolError("yes"), "Value: yes is not convertible to bool!");
    EXPECT_EQ(BoolToString(true), "true");
    EXPECT_EQ(BoolToString(false), "false");
}

struct HexCase {
    uint64_t value;
    const char* byteText;
    const char* hexText;
};

TEST(TextUtilFormat, HexCases)
{
    // The two formats differ in their minimum width of two or four digits, and longer values are
    // not cut to it. Only the low 32 bits count: 0x1000000FF prints like 0xFF.
    const HexCase cases[] = {
        {0, "0x00", "0x0000"},
        {5, "0x05", "0x0005"},
        {7, "0x07", "0x0007"},
        {300, "0x12C", "0x012C"},
        {0xF190, "0xF190", "0xF190"},
        {0x12345, "0x12345", "0x12345"},
        {0xFFFFFFFFull, "0xFFFFFFFF", "0xFFFFFFFF"},
        {0x1000000FFull, "0xFF", "0x00FF"},
    };
    for (const HexCase& c : cases) {
        EXPECT_EQ(ToHexByteText(c.value), c.byteText) << c.value;
        EXPECT_EQ(ToHexText(c.value), c.hexText) << c.value;
    }
    // The trailing blank is part of the result, so bytes can be joined into a dump without further
    // separators.
    EXPECT_EQ(ByteToHex(0x0A), "0A ");
    EXPECT_EQ(ByteToHex(0xFF), "FF ");
    EXPECT_EQ(BytesToHex(5), "0x0005");
    EXPECT_EQ(BytesToHex(0xF190), "0xF190");
    EXPECT_EQ(BytesToHex(0x12345), "0x12345");
    EXPECT_EQ(BytesToHex(0), "0x0000");
}

struct DoubleCase {
    double value;
    uint8_t precision;
    uint8_t exponential;
    const char* expected;
};

TEST(TextUtilFormat, DoubleCases)
{
    // Only 1 selects the exponent form; the row with 2 prints fixed. -2.25 and 2.5 are exact in
    // binary and lie halfway, so they round to the even digit and give "-2.2" and "2".
    const DoubleCase cases[] = {
        {1.5, 3, 0, "1.500"},
        {0.0015, 1, 1, "1.5e-03"},
        {-2.25, 1, 0, "-2.2"},
        {2.5, 0, 0, "2"},
        {1234.5678, 2, 0, "1234.57"},
        {1e20, 0, 0, "100000000000000000000"},
        {123456.0, 3, 1, "1.235e+05"},
        {0.0, 6, 0, "0.000000"},
        {1.0, 0, 2, "1"},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(DoubleToString(c.value, c.precision, c.exponential), c.expected) << c.expected;
    }
    // The largest double has 309 digits before the point; with 255 decimals the text needs 565
    // characters, far more than a small fixed buffer holds.
    EXPECT_FALSE(DoubleToString(1.7976931348623157e308, 255, 0).empty());
}

TEST(TextUtilFormat, TimeText)
{
    const std::string stamp = GetTimeText();
    // The time itself changes, so only the length and the separators can be checked. The assertion
    // protects the index accesses below.
    ASSERT_EQ(stamp.size(), 19u) << stamp;
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[10], ' ');
    EXPECT_EQ(stamp[13], ':');
    EXPECT_EQ(GetTimeText("%%"), "%");
    // A result that is too long gives an empty string, not a shortened one.
    EXPECT_EQ(GetTimeText(std::string(200, 'x')), "");
}

TEST(TextUtilFormat, PadAndQuotes)
{
    EXPECT_EQ(PadRight("ab", 5), "ab   ");
    EXPECT_EQ(PadRight("abcdef", 3), "abcdef");

    // One pair is removed, and only if both ends carry the same kind of quote, so "\"\"x\"\""
    // keeps its inner pair. A lone quote stays, since it cannot be both the opening and the
    // closing one.
    struct {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"\"abc\"", "abc"}, {"'abc'", "abc"}, {"\"\"", ""}, {"\"abc'", "\"abc'"},
        {"\"", "\""}, {"\"\"x\"\"", "\"x\""}, {"abc", "abc"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        StripQuotes(text);
        EXPECT_EQ(text, c.expected) << c.text;
        EXPECT_EQ(UnquotedView(c.text), c.expected) << c.text;
    }
}

// ---- Base64 ---------------------------------------------------------------------------------

struct Base64Case {
    std::string bytes;
    std::string text;
};

TEST(TextUtilBase64, RoundTripCases)
{
    // For "a", 0x61 splits into 011000 and 010000, which are Y and Q, and two padding characters
    // fill the group. The last row brings in '/' and '+' as well as a zero byte.
    const Base64Case cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"foobar", "Zm9vYmFy"},
        {Bytes({0x00, 0xFF, 0xFE, 0x3E, 0x3F}), "AP/+Pj8="},
    };
    for (const Base64Case& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text) << c.text;
        size_t length = 99;
        auto decoded = Base64Decode(c.text, length);
        EXPECT_EQ(length, c.bytes.size()) << c.text;
        // Decoding to nothing gives a null pointer with length 0, so the buffer must not be
        // touched in that case.
        if (c.bytes.empty()) {
            EXPECT_FALSE(decoded) << c.text;
            continue;
        }
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded.get()), length), c.bytes) << c.text;
        // One zero byte follows the data and is not counted in length.
        EXPECT_EQ(decoded[length], 0) << c.text;
    }
}

TEST(TextUtilBase64, DecodeStops)
{
    // Decoding ends at padding or at the first character outside the alphabet and keeps what it
    // has so far. Two leftover characters carry 12 bits and give one more byte, so "ZA" adds "d";
    // a single one has only 6 bits and is dropped.
    struct {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"YWI=", "ab"},
        {"YWJj YWJj", "abc"},
        {"YWJjZA", "abcd"},
        {"YWJjZ", "abc"},
        {"YQ==garbage", "a"},
        {"Y", ""},
        {"!YWJj", ""},
    };
    for (const auto& c : cases) {
        size_t length = 99;
        auto decoded = Base64Decode(c.text, length);
        const std::string got = decoded ? std::string(reinterpret_cast<const char*>(decoded.get()), length) : "";
        EXPECT_EQ(got, c.expected) << c.text;
        EXPECT_EQ(length, std::string(c.expected).size()) << c.text;
    }
}

} // namespace
