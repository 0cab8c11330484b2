// The text and number forms of the workspace elements.
#include "netmodel/WorkspaceXml.h"

#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(WorkspaceXml, EncodeTextProtectsTheEndsFromTrimming)
{
    struct Case {
        std::string text;
        std::string stored;
    };
    // Blanks are encoded only at the ends, and the one inside " a b " stays. The lone byte E4 is
    // not valid UTF-8 and becomes a reference, while the valid pair C3 A4 stays as it is. A zero
    // byte, which XML cannot hold, is stored as E000.
    const Case cases[] = {
        {"plain", "plain"},
        {" a b ", "&#x20;a b&#x20;"},
        {"\r\nx\t", "&#xD;&#xA;x&#x9;"},
        {"\xE4<&", "&#xE4;&lt;&amp;"},
        {"\xC3\xA4", "\xC3\xA4"},
        {std::string("\0", 1), "&#xE000;"},
        {"", ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(workspace::EncodeText(test.text), test.stored) << test.text;
        // Goes back through an element, so the test also proves that decoding restores each text,
        // zero byte included.
        NanoXML element("e", workspace::EncodeText(test.text).c_str(), 0);
        EXPECT_EQ(workspace::DecodeText(element), test.text) << test.stored;
    }
}

TEST(WorkspaceXml, DecodeTextReadsTheOlderForms)
{
    // The last part is "&lt;" with each of its characters doubled, and it decodes to a single "<".
    // Both the named and the numbered reference give the single byte E4, not its UTF-8 pair.
    NanoXML element("e", "&auml;&#xE4;&lt;&&lltt;;", 0);
    EXPECT_EQ(workspace::DecodeText(element), "\xE4\xE4<<");
}

// The stored form for a writer that copies it at once is EncodeText's, for
// every single byte and for texts with blanks and line breaks inside and at
// the ends; ASCII that needs no encoding is given back itself.
TEST(WorkspaceXml, StoredTextIsTheEncodedText)
{
    std::vector<std::string> texts = {"", "plain", "a b", "a\tb\r\nc", " a", "a ", "\ta", "a\n", "x\x7Fy", "\x7F",
                                      "a&b", "a<b>c", "\"q\"", "'", "\xC3\xA4", "\xE4", std::string("a\0b", 3)};
    for (int c = 0; c < 256; ++c) {
        // Alone, the byte is both first and last in its text; between x and y it is inside. Blanks
        // are encoded in the first place and not in the second.
        texts.push_back(std::string(1, static_cast<char>(c)));
        texts.push_back("x" + std::string(1, static_cast<char>(c)) + "y");
    }
    for (const std::string& text : texts) {
        // Starts with old content, so an implementation that appends to scratch without clearing
        // it would fail.
        std::string scratch = "left over";
        // The view may point into text or into scratch, so both have to stay alive and unchanged
        // while it is used.
        const std::string_view stored = workspace::StoredText(text, scratch);
        EXPECT_EQ(std::string(stored), workspace::EncodeText(text)) << testing::PrintToString(text);
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
        if (ascii && stored == text) {
            // Equal content is not enough here: the same address proves that no copy was made.
            EXPECT_EQ(static_cast<const void*>(stored.data()), static_cast<const void*>(text.data()))
                << testing::PrintToString(text);
        }
    }
}

// A "&" at any place of a text of up to 20 bytes is seen, and no other byte
// is taken for one.
TEST(WorkspaceXml, HoldsReferenceSeesEveryAmpersand)
{
    // Lengths up to 20 include those below, at and above 8 and 16, so a search in blocks of such
    // sizes is tested together with its remainder.
    for (size_t size = 0; size <= 20; ++size) {
        std::string text(size, 'x');
        for (size_t i = 0; i < size; ++i) {
            text[i] = static_cast<char>(i % 2 == 0 ? '%' : 0xA6); // '&' +/- 1 and '&' | 0x80
        }
        EXPECT_FALSE(workspace::HoldsReference(text)) << size;
        for (size_t at = 0; at < size; ++at) {
            // Each position gets its own copy, so exactly one ampersand is present at a time.
            std::string marked = text;
            marked[at] = '&';
            EXPECT_TRUE(workspace::HoldsReference(marked)) << size << " at " << at;
        }
    }
}

// The views give what DecodeText and GetAttributeText give.
TEST(WorkspaceXml, DecodedViewsEqualTheDecodedTexts)
{
    for (const char* stored : {"plain", "&auml;&#xE4;&lt;&&lltt;;", "", "a &amp; b", "&#x20;x&#x20;"}) {
        NanoXML element("e", stored, 0);
        // The same stored form serves as element text and as attribute value, so both readers are
        // tested on it.
        element.AddAttribute("v", stored, 0);
        std::string scratch;
        EXPECT_EQ(std::string(workspace::DecodedText(element, scratch)), workspace::DecodeText(element)) << stored;
        std::string whole;
        std::string_view view;
        ASSERT_TRUE(workspace::GetAttributeText(element, "v", whole));
        ASSERT_TRUE(workspace::GetAttributeText(element, "v", view, scratch));
        // The view can lie in scratch, so it is compared before the next call that may overwrite
        // scratch.
        EXPECT_EQ(std::string(view), whole) << stored;
        EXPECT_FALSE(workspace::GetAttributeText(element, "w", view, scratch));
    }
}

TEST(WorkspaceXml, RealsReadBackBitForBit)
{
    for (const double value : {1e-7, 0.1, -0.0, 5e-324, 1.7976931348623157e308, -40.0}) {
        // None of the tested values is 1.0, so a result that was never written would be noticed.
        double parsed = 1.0;
        ASSERT_TRUE(workspace::ParseReal(workspace::FormatReal(value), parsed)) << value;
        EXPECT_EQ(parsed, value);
        // -0.0 == 0.0 holds, so the comparison above cannot see a lost sign.
        EXPECT_EQ(std::signbit(parsed), std::signbit(value));
    }
    EXPECT_EQ(workspace::FormatReal(1e-7), "1e-07");
}

// Short decimals, read without the general conversion, give the same bits
// as std::from_chars: a fixed set of edges and random ones of up to 17
// digits (a fixed seed), with and without a sign and decimals.
TEST(WorkspaceXml, ShortDecimalsReadAsTheConversionReadsThem)
{
    // The edges lie around 15 and 16 digits: whole numbers of 15 digits are exact in a double, but
    // 9007199254740993 is 2^53 + 1 and has to be rounded. A bare "-" and "-." are not numbers and
    // must be refused.
    std::vector<std::string> texts = {"0",    "-0",   "-0.0", "0.1",  "0.05", "12.75", "655.35", "-40",
                                      "1.",   ".5",   "-.5",  "1e3",  "00012.50",
                                      "123456789012345", "1234567890.12345", "0.000000000000001",
                                      "999999999999999", "9999999999999999", "0.1234567890123456",
                                      "9007199254740993", "-", "-."};
    std::mt19937_64 random(20240607);
    for (int i = 0; i < 20000; ++i) {
        const int count = 1 + static_cast<int>(random() % 17);
        std::string digits;
        for (int d = 0; d < count; ++d) {
            digits += static_cast<char>('0' + random() % 10);
        }
        // The point may fall at either end, in which case none is inserted. For "1234", 2 gives
        // "12.34", while 0 and 4 leave a whole number.
        const size_t point = random() % (digits.size() + 1);
        if (point > 0 && point < digits.size()) {
            digits.insert(point, ".");
        }
        texts.push_back(random() % 2 == 0 ? digits : "-" + digits);
    }
    for (const std::string& text : texts) {
        double expected = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
        // from_chars stops at the first character it cannot use and still reports success, so the
        // end must be checked as well.
        const bool valid = error == std::errc() && end == text.data() + text.size();
        double parsed = 42.0;
        ASSERT_EQ(workspace::ParseReal(text, parsed), valid) << text;
        if (valid) {
            uint64_t expectedBits = 0;
            uint64_t parsedBits = 0;
            // Comparing the bits tells -0 from 0 and shows a difference in the last binary digit.
            std::memcpy(&expectedBits, &expected, sizeof expected);
            std::memcpy(&parsedBits, &parsed, sizeof parsed);
            ASSERT_EQ(parsedBits, expectedBits) << text;
        }
    }
}

// The numbers formatted on the stack are the texts the tree's fields hold.
TEST(WorkspaceXml, NumbersFormattedInABufferAreTheFieldTexts)
{
    workspace::NumberText buffer;
    // The largest value has 20 digits, the longest unsigned text the buffer must hold.
    for (const uint64_t value : {uint64_t(0), uint64_t(7), UINT64_MAX}) {
        // The buffer is shared by all calls, so each text is copied before the next one is
        // formatted.
        EXPECT_EQ(std::string(workspace::FormatUnsigned(value, buffer)), std::to_string(value));
    }
    for (const int64_t value : {int64_t(0), int64_t(-1), INT64_MIN, INT64_MAX}) {
        EXPECT_EQ(std::string(workspace::FormatSigned(value, buffer)), std::to_string(value));
    }
    for (const double value : {-0.0, 0.1, -2.2250738585072014e-308, 1.7976931348623157e308, 5e-324, HUGE_VAL}) {
        EXPECT_EQ(std::string(workspace::FormatReal(value, buffer)), workspace::FormatReal(value)) << value;
    }
    // With 24 characters this is the longest text in the list: sign, 17 digits, point and a
    // three-digit exponent.
    EXPECT_EQ(std::string(workspace::FormatReal(-2.2250738585072014e-308, buffer)), "-2.2250738585072014e-308");
}

TEST(WorkspaceXml, NumberTexts)
{
    struct Case {
        const char* text;
        // Whether ParseReal accepts the text; realValue is compared only if it does. The fields
        // whole and wholeValue do the same for ParseUnsigned.
        bool real;
        double realValue;
        bool whole;
        uint64_t wholeValue;
    };
    // The two parsers differ on prefixes: "017" is 17 as a real but octal for the whole number, 1
    // * 8 + 7 = 15, and "0x1F" is 31 only as a whole number. A real that is too large becomes
    // infinity and is accepted, while 2^64, one above the largest whole number, is refused.
    const Case cases[] = {
        {"12", true, 12, true, 12},
        {" +7 ", true, 7, true, 7},
        {"+12", true, 12, true, 12},
        {"12\t", true, 12, true, 12},
        {"\v3", true, 3, true, 3},
        {"0", true, 0, true, 0},
        {"0x1F", false, 0, true, 31},
        {"017", true, 17, true, 15},
        {"0.100000", true, 0.1, false, 0},
        {"1E-007", true, 1e-7, false, 0},
        {"1e999", true, HUGE_VAL, false, 0},
        {"abc", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"-1", true, -1, false, 0},
        {"+-1", false, 0, false, 0},
        {"18446744073709551616", true, 18446744073709551616.0, false, 0},
    };
    for (const Case& test : cases) {
        double real = 0.0;
        EXPECT_EQ(workspace::ParseReal(test.text, real), test.real) << test.text;
        if (test.real) {
            EXPECT_EQ(real, test.realValue) << test.text;
        }
        uint64_t whole = 0;
        EXPECT_EQ(workspace::ParseUnsigned(test.text, whole), test.whole) << test.text;
        if (test.whole) {
            EXPECT_EQ(whole, test.wholeValue) << test.text;
        }
    }
    int64_t signedValue = 0;
    // The magnitude 2^63 is one more than INT64_MAX, so reading the digits as a positive int64_t
    // and negating them would overflow.
    EXPECT_TRUE(workspace::ParseSigned("-9223372036854775808", signedValue));
    EXPECT_EQ(signedValue, INT64_MIN);
    // A plus sign may not be followed by a second sign, the same rule as for the other two
    // parsers.
    EXPECT_FALSE(workspace::ParseSigned("+-1", signedValue));
}

} // namespace
