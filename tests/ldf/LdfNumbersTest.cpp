// Numbers in LDF text: unsigned numbers in C notation with their 32-bit
// results, and decimal numbers read independent of the process locale.
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfNumbers.h"
#include "quarvel/ILdfMasterNode.h"
#include "support/TemporaryFolder.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Checks the two number parsers on tables of texts, then loads a whole file under a locale with a
// decimal comma. The unsigned parser reports its value and how many characters it used, while the
// floating-point parser returns success and writes its value through a reference.
// DecimalCommaLocale changes the process locale, and possibly LOCPATH, for the time of the last
// test and puts usable settings back when it is destroyed.
struct UnsignedCase {
    const char* text;
    uint32_t value;
    size_t consumed;
};

TEST(LdfNumbers, UnsignedInCNotation)
{
    // Reading stops at the first character that does not fit: 08 is octal, so only the 0 is used,
    // and 0x without a digit also counts as 0 with one character. The limit applies before the
    // sign: -1 wraps to 0xFFFFFFFF, but -4294967296 is held at 0xFFFFFFFF instead of wrapping to
    // 0. Zero characters used tells a missing number from a real 0.
    const UnsignedCase cases[] = {
        {"48", 48, 2},
        {"0x30", 48, 4},
        {"0X1f", 31, 4},
        {"060", 48, 3},
        {"08", 0, 1},
        {"0", 0, 1},
        {"0x", 0, 1},
        {"0xg", 0, 1},
        {"  \t12ms", 12, 5},
        {"+7", 7, 2},
        {"-1", 0xFFFFFFFF, 2},
        {"-48", 0xFFFFFFD0, 3},
        {"-0x10", 0xFFFFFFF0, 5},
        {"4294967295", 0xFFFFFFFF, 10},
        {"4294967296", 0xFFFFFFFF, 10},
        {"-4294967296", 0xFFFFFFFF, 11},
        {"99999999999999999999999", 0xFFFFFFFF, 23},
        {"0x1FFFFFFFF", 0xFFFFFFFF, 11},
        {"", 0, 0},
        {"x", 0, 0},
        {"-", 0, 0},
        {"+-1", 0, 0},
        {" ", 0, 0},
    };
    for (const UnsignedCase& c : cases) {
        // Starts at a count no row expects, so a parser that leaves it unset fails even where 0 is
        // due.
        size_t consumed = 99;
        EXPECT_EQ(ParseLdfUnsigned(c.text, &consumed), c.value) << '"' << c.text << '"';
        EXPECT_EQ(consumed, c.consumed) << '"' << c.text << '"';
        EXPECT_EQ(ParseLdfUnsigned(c.text), c.value) << '"' << c.text << '"';
    }
}

struct DoubleCase {
    const char* text;
    bool valid;
    double value;
};

TEST(LdfNumbers, DecimalNumbers)
{
    const DoubleCase cases[] = {
        {"19.2", true, 19.2},
        {"19.2kbps", true, 19.2},
        {" 10.417", true, 10.417},
        {"-0.5", true, -0.5},
        {"+5", true, 5.0},
        {"5.", true, 5.0},
        {".5", true, 0.5},
        {"1e3", true, 1000.0},
        {"0x10", true, 16.0},
        {"0x", true, 0.0},
        {"fast", false, 7.0},
        {"", false, 7.0},
        {"-", false, 7.0},
        {"+-1", false, 7.0},
        {"1e999", false, 7.0},
        {"19,2", true, 19.0},
    };
    for (const DoubleCase& c : cases) {
        // Rows that fail expect 7 again: a text without a number, or one out of range such as
        // 1e999, must leave the caller's value untouched.
        double value = 7.0;
        EXPECT_EQ(ParseLdfDouble(c.text, value), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

// Sets a numeric locale with a decimal comma for the life of the object: an
// installed one, else one made in the test's folder from a definition of
// that category alone.
class DecimalCommaLocale {
public:
    explicit DecimalCommaLocale(const testsupport::TemporaryFolder& folder)
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
            if (Use(name)) {
                return;
            }
        }
        const std::string definition = folder.Write("comma.def",
            "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n");
        const std::string command = "localedef -c -i '" + definition + "' -f ANSI_X3.4-1968 '" +
                                    folder.File("xx_COMMA") + "' >/dev/null 2>&1";
        // Only a shell that could not be started is caught here; whether the locale was really
        // made shows when Use tries it.
        if (std::system(command.c_str()) == -1) {
            return;
        }
        const char* before = std::getenv("LOCPATH");
        // Copied, because setenv may invalidate the pointer that getenv returned. The flag below
        // keeps an empty variable apart from an unset one.
        oldLocPath_ = before != nullptr ? before : "";
        hadLocPath_ = before != nullptr;
        // Has to come before Use, since setlocale looks for the new locale in this folder.
        setenv("LOCPATH", folder.Path().c_str(), 1);
        changedLocPath_ = true;
        Use("xx_COMMA");
    }
    ~DecimalCommaLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        if (changedLocPath_) {
            if (hadLocPath_) {
                setenv("LOCPATH", oldLocPath_.c_str(), 1);
            } else {
                unsetenv("LOCPATH");
            }
        }
    }
    bool Active() const { return active_; }

private:
    bool Use(const char* name)
    {
        if (std::setlocale(LC_NUMERIC, name) == nullptr) {
            return false;
        }
        // The C conversion now stops at the point: the comma is the decimal sign.
        active_ = std::strtod("19.2", nullptr) == 19.0;
        if (!active_) {
            // The locale exists but still reads a decimal point, so it is undone before the next
            // name is tried.
            std::setlocale(LC_NUMERIC, "C");
        }
        return active_;
    }

    bool active_ = false;
    bool changedLocPath_ = false;
    bool hadLocPath_ = false;
    std::string oldLocPath_;
};

TEST(LdfNumbers, SpeedIgnoresTheProcessLocale)
{
    testsupport::TemporaryFolder folder;
    // Declared after the folder and so destroyed first, while the locale files still exist.
    DecimalCommaLocale locale(folder);
    if (!locale.Active()) {
        GTEST_SKIP() << "no locale with a decimal comma could be installed or made here";
    }
    const std::string path = folder.Write("speed.ldf",
        ldftest::Lines({"LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M, 2.5 ms, 0.1 ms;", "}"}));
    NetConfigLdfFile file;
    ASSERT_TRUE(file.Load(path.c_str())) << file.GetLog();
    EXPECT_EQ(file.GetSpeed(), 19.2);
    EXPECT_EQ(file.GetMasterNode()->GetTimeBase(), 2.5);
    EXPECT_EQ(file.GetMasterNode()->GetJitter(), 0.1);
}

} // namespace
