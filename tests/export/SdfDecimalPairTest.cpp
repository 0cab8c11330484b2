// Number texts as the decimal pairs of .sdf encodings.
#include "SdfDecimalPair.h"

#include <gtest/gtest.h>

namespace {

// The value of a pair is the mantissa times ten to the exponent, so 125 and -3 mean 0.125. The two
// numbers are compared only when readable is true.
struct PairCase {
    const char* text;
    bool readable;
    int32_t mantissa;
    int32_t exponent;
};

class SdfDecimalPairText : public ::testing::TestWithParam<PairCase> {};

TEST_P(SdfDecimalPairText, Reads)
{
    const PairCase& c = GetParam();
    // Seven in both fields marks the pair as untouched, so a refused text that still wrote to it
    // would show below.
    SdfDecimalPair pair{7, 7};
    EXPECT_EQ(SdfDecimalPair::FromText(c.text, &pair), c.readable) << c.text;
    if (c.readable) {
        EXPECT_EQ(pair.mantissa, c.mantissa) << c.text;
        EXPECT_EQ(pair.exponent, c.exponent) << c.text;
    } else {
        EXPECT_EQ(pair.mantissa, 7) << c.text << ": unchanged";
        EXPECT_EQ(pair.exponent, 7) << c.text << ": unchanged";
    }
}

// Zeros at the end of a fraction are dropped, but 100 keeps its zeros and 1e3 is multiplied out to
// 1000. A mantissa too large for 32 bits is rounded and the exponent raised: 2147483648 becomes
// 214748365 and 1. Zeros left by rounding go too, so 0.19999999999 ends as 2 and -1.
const PairCase PairCases[] = {
    {"0.125", true, 125, -3},
    {"2.50", true, 25, -1},
    {"-0.5", true, -5, -1},
    {"100", true, 100, 0},
    {"0.25", true, 25, -2},
    {"-40", true, -40, 0},
    {"-3276.8", true, -32768, -1},
    {"3276.7", true, 32767, -1},
    {"0.1", true, 1, -1},
    {"0", true, 0, 0},
    {"-0.000", true, 0, 0},
    {"+7", true, 7, 0},
    {" 12", true, 12, 0},
    {".5", true, 5, -1},
    {"5.", true, 5, 0},
    {"12abc", true, 12, 0},
    {"1e-3", true, 1, -3},
    {"2.5E-7", true, 25, -8},
    {"1e3", true, 1000, 0},
    {"1.50e2", true, 150, 0},
    {"1e", true, 1, 0},
    {"0.000030517578125", true, 305175781, -13},
    {"2147483647", true, 2147483647, 0},
    {"-2147483648", true, -2147483647 - 1, 0},
    {"2147483648", true, 214748365, 1},
    {"4294967295", true, 429496730, 1},
    {"0.19999999999", true, 2, -1},
    {"123456789012345678901234567890", true, 1234567890, 20},
    {"1e-400", true, 1, -400},
    {"", false, 0, 0},
    {"abc", false, 0, 0},
    {"-", false, 0, 0},
    {".", false, 0, 0},
    {"e5", false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Texts, SdfDecimalPairText, ::testing::ValuesIn(PairCases));

// Either pointer may be null; the answer is then false.
TEST(SdfDecimalPair, NullIsNoNumber)
{
    SdfDecimalPair pair;
    EXPECT_FALSE(SdfDecimalPair::FromText(nullptr, &pair));
    EXPECT_FALSE(SdfDecimalPair::FromText("1", nullptr));
}

} // namespace
