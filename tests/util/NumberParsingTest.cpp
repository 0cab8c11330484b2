// The number readers of the XML description readers.
#include "util/NumberParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

TEST(NumberParsing, CUnsigned32)
{
    struct Case {
        const char* text;
        uint32_t value;
    };
    const Case cases[] = {
        {"8", 8},
        {"0x10", 16},
        {"0X1f", 31},
        {"010", 8},
        {"08", 0},
        {"0", 0},
        {"0x", 0},
        {"0xg", 0},
        {"abc", 0},
        {"", 0},
        {"  \t42 apples", 42},
        {"+7", 7},
        {"-1", 0xFFFFFFFFu},
        {"-0x10", 0xFFFFFFF0u},
        {"4294967295", 0xFFFFFFFFu},
        {"4294967296", 0xFFFFFFFFu},
        {"-4294967296", 0xFFFFFFFFu},
        {"99999999999999999999999", 0xFFFFFFFFu},
        {"- 5", 0},
        {"12.5", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseCUnsigned32(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(NumberParsing, CUnsigned64)
{
    struct Case {
        const char* text;
        uint64_t value;
    };
    const Case cases[] = {
        {"8", 8},
        {"0x10", 16},
        {"010", 8},
        {"", 0},
        {"x", 0},
        {" 4294967296", 4294967296ull},
        {"-1", UINT64_MAX},
        {"-2", UINT64_MAX - 1},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", UINT64_MAX},
        {"-18446744073709551616", UINT64_MAX},
        {"0xFFFFFFFFFFFFFFFF", UINT64_MAX},
        {"0x10000000000000000", UINT64_MAX},
        {"1e3", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseCUnsigned64(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(NumberParsing, Floating)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"0.1", true, 0.1},
        {" 2e-3 s", true, 0.002},
        {"+1.5", true, 1.5},
        {"-0.25", true, -0.25},
        {"5.", true, 5.0},
        {".5", true, 0.5},
        {"fast", false, 0},
        {"", false, 0},
        {"+-1", false, 0},
        {"1e999", false, 0},
        {"0x10", true, 0},
    };
    for (const Case& c : cases) {
        double value = -99;
        EXPECT_EQ(ParseFloating(c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -99) << '"' << c.text << '"';
    }
}

TEST(NumberParsing, DecimalUnsigned64)
{
    struct Case {
        const char* text;
        bool ok;
        uint64_t value;
    };
    const Case cases[] = {
        {"215", true, 215},
        {"-40", true, static_cast<uint64_t>(-40)},
        {"-1", true, UINT64_MAX},
        {" +12.75", true, 12},
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", false, 0},
        {"0x10", true, 0},
        {"-INF", false, 0},
        {"", false, 0},
        {"-", false, 0},
    };
    for (const Case& c : cases) {
        uint64_t value = 7;
        EXPECT_EQ(ParseDecimalUnsigned64(c.text, &value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 7u) << '"' << c.text << '"';
    }
}

} // namespace
