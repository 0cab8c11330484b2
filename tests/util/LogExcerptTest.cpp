// Log lines stand alone and read whole: a line appended after a log that
// does not end with a line end starts a line of its own, and a quote of input
// shows the control bytes by their codes.
#include "util/LogExcerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogLines, AnAppendedLineStartsOnALineOfItsOwn)
{
    struct Case {
        const char* name;
        std::string log;
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {"empty log", "", "ERROR: x\n", "ERROR: x\n"},
        {"log ending with LF", "a\n", "ERROR: x\n", "a\nERROR: x\n"},
        {"log ending with CR LF", "a\r\n", "ERROR: x\r\n", "a\r\nERROR: x\r\n"},
        {"open log, CR LF line", "Measure time: 0ms", "ERROR: x\r\n", "Measure time: 0ms\r\nERROR: x\r\n"},
        {"open log, LF line", "Measure time: 0ms", "ERROR: x\n", "Measure time: 0ms\nERROR: x\n"},
        {"open log, text with its own line end first", "Measure time: 0ms", "\r\nERROR: x\r\n",
         "Measure time: 0ms\r\nERROR: x\r\n"},
    };
    for (const Case& test : cases) {
        std::string log = test.log;
        AppendLogLine(log, test.line);
        EXPECT_EQ(log, test.expected) << test.name;
    }
}

TEST(LogLines, AQuoteShowsControlBytesByTheirCodes)
{
    EXPECT_EQ(LogQuote(std::string("V\0E\tR\r\n\x7F\x1F\xFF\xE4 ok", 14)), "V\\x00E\tR\\x0D\\x0A\\x7F\\x1F\xFF\xE4 ok");
    // A long quote is cut by its bytes as read, then shown.
    const std::string longLine = std::string(kLogExcerptSize, '\0') + "tail";
    std::string expected;
    for (size_t i = 0; i < kLogExcerptSize; ++i) {
        expected += "\\x00";
    }
    EXPECT_EQ(LogQuote(longLine), expected + "... (" + std::to_string(longLine.size()) + " bytes)");
}

} // namespace
