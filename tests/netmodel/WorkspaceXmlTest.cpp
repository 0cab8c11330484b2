// The text and number forms of the workspace elements.
#include "netmodel/WorkspaceXml.h"

#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(WorkspaceXml, EncodeTextProtectsTheEndsFromTrimming)
{
    struct Case {
        std::string text;
        std::string stored;
    };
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
        NanoXML element("e", workspace::EncodeText(test.text).c_str(), 0);
        EXPECT_EQ(workspace::DecodeText(element), test.text) << test.stored;
    }
}

TEST(WorkspaceXml, DecodeTextReadsTheOlderForms)
{
    NanoXML element("e", "&auml;&#xE4;&lt;&&lltt;;", 0);
    EXPECT_EQ(workspace::DecodeText(element), "\xE4\xE4<<");
}

TEST(WorkspaceXml, RealsReadBackBitForBit)
{
    for (const double value : {1e-7, 0.1, -0.0, 5e-324, 1.7976931348623157e308, -40.0}) {
        double parsed = 1.0;
        ASSERT_TRUE(workspace::ParseReal(workspace::FormatReal(value), parsed)) << value;
        EXPECT_EQ(parsed, value);
        EXPECT_EQ(std::signbit(parsed), std::signbit(value));
    }
    EXPECT_EQ(workspace::FormatReal(1e-7), "1e-07");
}

TEST(WorkspaceXml, NumberTexts)
{
    struct Case {
        const char* text;
        bool real;
        double realValue;
        bool whole;
        uint64_t wholeValue;
    };
    const Case cases[] = {
        {"12", true, 12, true, 12},
        {" +7 ", true, 7, true, 7},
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
    EXPECT_TRUE(workspace::ParseSigned("-9223372036854775808", signedValue));
    EXPECT_EQ(signedValue, INT64_MIN);
    EXPECT_FALSE(workspace::ParseSigned("+-1", signedValue));
}

} // namespace
