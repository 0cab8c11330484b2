// The number readers of the XML description readers.
#include "util/NumberParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The rules are those of strtoul in base 0 with a 32-bit result: 0x starts a hex number, a leading
// 0 an octal one, and reading stops at the first character that does not fit. Text without a
// number gives 0, so the caller cannot tell it from a real zero.
TEST(NumberParsing, CUnsigned32)
{
    struct Case {
        const char* text;
        uint32_t value;
    };
    // "08" is octal by its leading 0, and 8 is no octal digit, so 0 is left. A minus negates
    // modulo 2^32, "-0x10" giving 0xFFFFFFF0, but only if the magnitude fits: that of
    // "-4294967296" does not, and the result is the maximum.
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
    // Negation wraps modulo 2^64 here, so "-2" gives UINT64_MAX - 1. There are no exponents: "1e3"
    // stops at the e and gives 1.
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
    // Text may follow the number, as in " 2e-3 s", but a value out of range such as "1e999" is
    // refused. Hex is not read: "0x10" succeeds with the 0 before the x.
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
        // The preset shows that a refused text leaves the caller's value untouched.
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
    // Unlike ParseCUnsigned64, this reader refuses a magnitude beyond 64 bits instead of clamping
    // it. A fraction is cut off, " +12.75" giving 12, and a negative number wraps, "-40" giving
    // 2^64 - 40.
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

// The C conversions of the diagnostic readers with explicit 32-bit results:
// strtol and strtoul in base 10, strtoul in base 0 and in base 16, strtoll.
TEST(NumberParsing, CConversionsOfTheDiagnosticReaders)
{
    constexpr uint32_t kMax32 = UINT32_MAX;
    // One text with its result from each conversion, since the base decides both the digits taken
    // and the overflow: "010" is 10 in base 10, 8 in base 0 and 16 in base 16.
    struct Case {
        const char* text;
        int32_t signed32;
        uint32_t decimal;
        uint32_t anyBase;
        uint32_t hex;
        int64_t signed64;
    };
    // "-2147483649" shows the limits apart. The signed result clamps to INT32_MIN; the decimal
    // magnitude fits 32 bits and negates to 2^32 - 2147483649 = 2147483647; read as hex the same
    // digits need more than 32 bits and give the maximum.
    const Case cases[] = {
        {"", 0, 0, 0, 0, 0},
        {"abc", 0, 0, 0, 0xABC, 0},
        {"x1", 0, 0, 0, 0, 0},
        {"42", 42, 42, 42, 0x42, 42},
        {"  17x", 17, 17, 17, 0x17, 17},
        {"  42abc", 42, 42, 42, 0x42ABC, 42},
        {"+7", 7, 7, 7, 7, 7},
        {"-5", -5, 0xFFFFFFFBu, 0xFFFFFFFBu, 0xFFFFFFFBu, -5},
        {"-8", -8, kMax32 - 7, kMax32 - 7, kMax32 - 7, -8},
        {"0x1F", 0, 0, 31, 31, 0},
        {"0X1f", 0, 0, 31, 31, 0},
        {"0x", 0, 0, 0, 0, 0},
        {"010", 10, 10, 8, 16, 10},
        {"017", 17, 17, 15, 0x17, 17},
        {"019", 19, 19, 1, 0x19, 19},
        {"4294967295", INT32_MAX, kMax32, kMax32, kMax32, 4294967295},
        {"4294967296", INT32_MAX, kMax32, kMax32, kMax32, 4294967296},
        {"-2147483648", INT32_MIN, 2147483648u, 2147483648u, kMax32, -2147483648LL},
        {"-2147483649", INT32_MIN, 2147483647u, 2147483647u, kMax32, -2147483649LL},
        {"-99999999999", INT32_MIN, kMax32, kMax32, kMax32, -99999999999LL},
        {"99999999999999999999999", INT32_MAX, kMax32, kMax32, kMax32, INT64_MAX},
        {"-99999999999999999999999", INT32_MIN, kMax32, kMax32, kMax32, INT64_MIN},
        {"9223372036854775807", INT32_MAX, kMax32, kMax32, kMax32, INT64_MAX},
        {"-9223372036854775808", INT32_MIN, kMax32, kMax32, kMax32, INT64_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseCSigned32(c.text), c.signed32) << '"' << c.text << '"';
        EXPECT_EQ(ParseCUnsigned32InBase(c.text, 10), c.decimal) << '"' << c.text << '"';
        EXPECT_EQ(ParseCUnsigned32InBase(c.text, 0), c.anyBase) << '"' << c.text << '"';
        // ParseCUnsigned32 must agree with the base 0 form, so both are held to the same column.
        EXPECT_EQ(ParseCUnsigned32(c.text), c.anyBase) << '"' << c.text << '"';
        EXPECT_EQ(ParseCUnsigned32InBase(c.text, 16), c.hex) << '"' << c.text << '"';
        EXPECT_EQ(ParseCSigned64(c.text), c.signed64) << '"' << c.text << '"';
    }
    // "101" in base 2 is 4 + 1 = 5. Bases 1 and 17 give 0, although strtoul itself takes bases up
    // to 36.
    EXPECT_EQ(ParseCUnsigned32InBase("101", 2), 5u);
    EXPECT_EQ(ParseCUnsigned32InBase("101", 1), 0u);
    EXPECT_EQ(ParseCUnsigned32InBase("101", 17), 0u);
}

} // namespace
