// Token splitting, unquoting and number reading of the DBC reader, against
// plain expectations and, for decimals, against the C library's conversion.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "dbc/DbcNumbers.h"
#include "dbc/DbcTokens.h"

namespace {

// One row of the splitting table. The views point at string literals, so a row stays valid without
// owning its text; the tokens are compared in order.
struct SplitCase {
    const char* name;
    std::string_view text;
    std::vector<std::string_view> tokens;
};

TEST(DbcTokens, SplitQuotedKeepsQuotedTextsWhole)
{
    // A run of delimiters yields no empty tokens, so " ;; " gives an empty list, while a pair of
    // empty quotes still counts as a token.
    const dbc::CharSet delimiters(" ;");
    const SplitCase cases[] = {
        {"plain words", "BA_ \"A\" 1;", {"BA_", "\"A\"", "1"}},
        {"blanks inside quotes", "CM_ \"a b; c\";", {"CM_", "\"a b; c\""}},
        {"escaped quote inside", "CM_ \"say \\\"hi there\\\"\" x", {"CM_", "\"say \\\"hi there\\\"\"", "x"}},
        {"escaped quote outside opens nothing", "a\\\" b", {"a\\\"", "b"}},
        {"quote at the start", "\"x y\" z", {"\"x y\"", "z"}},
        {"unclosed quote runs to the end", "CM_ \"a b; c", {"CM_", "\"a b; c"}},
        {"unclosed after an escaped one", "CM_ \"a \\\" b", {"CM_", "\"a \\\" b"}},
        {"quote joins words", "ab\"c d\"ef g", {"ab\"c d\"ef", "g"}},
        {"empty quotes", "\"\" ;", {"\"\""}},
        {"only delimiters", " ;; ", {}},
    };
    dbc::Tokens tokens;
    for (const SplitCase& c : cases) {
        // The same vector serves every case without being cleared here, so SplitQuoted has to
        // replace what the case before left in it.
        dbc::SplitQuoted(c.text, delimiters, tokens);
        EXPECT_EQ(tokens, c.tokens) << c.name;
    }
}

// Unquoting drops the enclosing quotes and resolves \" inside them; unescaping resolves \" alone.
// So "a\"b" becomes a"b in the first column and keeps its outer quotes in the second.
struct UnquoteCase {
    const char* name;
    std::string_view text;
    std::string unquoted;
    std::string unescaped;
};

TEST(DbcTokens, UnquoteAndUnescape)
{
    const UnquoteCase cases[] = {
        {"no quotes", "abc", "abc", "abc"},
        {"quoted", "\"abc\"", "abc", "\"abc\""},
        {"escaped quote", "\"a\\\"b\"", "a\"b", "\"a\"b\""},
        {"backslash before backslash quote", "a\\\\\"", "a\\\"", "a\\\""},
        {"escaped quote then quote", "\\\"\"", "\"", "\"\""},
        {"lone backslash", "a\\b", "a\\b", "a\\b"},
        {"empty", "", "", ""},
    };
    std::string buffer;
    for (const UnquoteCase& c : cases) {
        EXPECT_EQ(dbc::Unquote(c.text), c.unquoted) << c.name;
        EXPECT_EQ(std::string(dbc::UnquoteInto(buffer, c.text)), c.unquoted) << c.name;
        EXPECT_EQ(dbc::UnescapeQuotes(c.text), c.unescaped) << c.name;
    }
}

TEST(DbcNumbers, PlainDecimalsReadAsTheCLibraryReadsThem)
{
    std::mt19937 generator(20261214);
    std::uniform_int_distribution<int> digitCount(1, 17);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 20000; ++i) {
        const int count = digitCount(generator);
        // -1 leaves the point out, 0 puts it before the first digit (".5") and count puts it after
        // the last one ("5."), which the digit loop cannot reach.
        std::uniform_int_distribution<int> pointAt(-1, count);
        const int point = pointAt(generator);
        std::string text = generator() % 2 ? "-" : "";
        for (int d = 0; d < count; ++d) {
            if (d == point) {
                text += '.';
            }
            text += static_cast<char>('0' + digit(generator));
        }
        if (point == count) {
            text += '.';
        }
        double value = -1.0;
        ASSERT_TRUE(dbc::ParseReal(text, &value)) << text;
        // The doubles must be equal, with no tolerance for a last digit rounded differently.
        EXPECT_EQ(value, std::strtod(text.c_str(), nullptr)) << text;
    }
}

TEST(DbcNumbers, WholeNumbersPastNineteenDigits)
{
    EXPECT_EQ(dbc::ParseUnsigned32("4294967295"), 4294967295u);
    EXPECT_EQ(dbc::ParseUnsigned32("4294967296"), 0xFFFFFFFFu);
    EXPECT_EQ(dbc::ParseUnsigned32("99999999999999999999999"), 0xFFFFFFFFu);
    // The largest unsigned 64-bit value has all bits set, which reads as -1 in the signed result.
    // The next larger number is held at that same value.
    EXPECT_EQ(dbc::ParseRawValue64("18446744073709551615"), -1);
    EXPECT_EQ(dbc::ParseRawValue64("18446744073709551616"), -1); // saturates
    EXPECT_EQ(dbc::ParseRawValue64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(dbc::ParseRawValue64("0x1F"), 31);
    // Leading blanks are skipped and reading stops at the first character that is no digit.
    EXPECT_EQ(dbc::ParseRawValue64(" 12ab"), 12);
}

} // namespace
