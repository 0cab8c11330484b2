// The header statements of an LDF file.
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfSectionReaders.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using ldftest::Lines;

// One row of the table below: the statement is loaded as the only line of a file, and every other
// member is an outcome of that load. A new row needs no new code unless it reads a field that has
// no getter function yet.
struct HeaderCase {
    const char* name;
    const char* statement;
    // Picks the field that the row is about. It returns a string for every field, so that texts
    // and the speed can share the one value column.
    std::function<std::string(const NetConfigLdfFile&)> field;
    std::string value;
    bool result;
    // Not implied by result: a malformed speed makes the load fail with code 0, while a refused
    // channel name fails with code 16.
    uint8_t code;
    // The whole log, compared exactly, with its closing CR LF; an empty text demands that nothing
    // was logged.
    std::string log;
};

std::string Protocol(const NetConfigLdfFile& f)
{
    return f.GetProtocolVersion();
}
std::string Language(const NetConfigLdfFile& f)
{
    return f.GetLanguageVersion();
}
std::string Revision(const NetConfigLdfFile& f)
{
    return f.GetFileRevision();
}
std::string Channel(const NetConfigLdfFile& f)
{
    return f.GetChannelName();
}
// std::to_string writes six decimals, so 19.2 is expected as "19.200000", and a speed that was
// refused, left at zero, as "0.000000".
std::string Speed(const NetConfigLdfFile& f)
{
    return std::to_string(f.GetSpeed());
}

TEST(LdfHeaderReader, Statements)
{
    // The readers differ in strictness, and the rows pin that down. A version without a value
    // loads as an empty text, but a speed or channel without one fails. A tab before the value is
    // accepted for the speed and refused for the channel. A blank inside the quotes cuts the
    // protocol to its first word, "2 1" giving "2", but makes the channel name fail.
    const HeaderCase cases[] = {
        {"protocol", "LIN_protocol_version = \"2.1\";", Protocol, "2.1", true, 0, ""},
        {"protocol with blanks around", "LIN_protocol_version   =   \"J2602_1_1.0\" ;", Protocol, "J2602_1_1.0",
            true, 0, ""},
        {"protocol first word", "LIN_protocol_version = \"2 1\";", Protocol, "2", true, 0, ""},
        {"protocol without value", "LIN_protocol_version;", Protocol, "", true, 0, ""},
        {"protocol glued", "LIN_protocol_version=\"ISO17987:2015\";", Protocol, "ISO17987:2015", true, 0, ""},
        {"language", "LIN_language_version = \"2.2\";", Language, "2.2", true, 0, ""},
        {"language without value", "LIN_language_version = ;", Language, "", true, 0, ""},
        {"revision", "LDF_file_revision = \"1.4\";", Revision, "1.4", true, 0, ""},
        {"revision without value", "LDF_file_revision;", Revision, "", true, 0, ""},
        {"speed", "LIN_speed = 19.2 kbps;", Speed, "19.200000", true, 0, ""},
        {"speed glued to its unit", "LIN_speed = 19.2kbps;", Speed, "19.200000", true, 0, ""},
        {"speed with tab", "LIN_speed =\t10.417 kbps;", Speed, "10.417000", true, 0, ""},
        {"speed not a number", "LIN_speed = fast;", Speed, "0.000000", false, 0,
            "Malformed LDF speed. Line(1) LIN_speed = fast;.\r\n"},
        {"speed without value", "LIN_speed;", Speed, "0.000000", false, 0,
            "Malformed LDF speed. Line(1) LIN_speed;.\r\n"},
        {"speed out of range", "LIN_speed = 1e999 kbps;", Speed, "0.000000", false, 0,
            "Malformed LDF speed. Line(1) LIN_speed = 1e999 kbps;.\r\n"},
        {"channel", "Channel_name = \"DB\";", Channel, "DB", true, 0, ""},
        {"channel with a blank", "Channel_name = \"D B\";", Channel, "", false, 16,
            "Check Channel_name. Line(1) Channel_name = \"D B\";.\r\n"},
        {"channel with a tab", "Channel_name =\t\"DB\";", Channel, "", false, 16,
            "Check Channel_name. Line(1) Channel_name =\t\"DB\";.\r\n"},
        {"channel empty", "Channel_name = \"\";", Channel, "", true, 0, ""},
        {"channel empty glued", "Channel_name=\"\" ;", Channel, "", true, 0, ""},
        {"channel without value", "Channel_name;", Channel, "", false, 16,
            "Check Channel_name. Line(1) Channel_name;.\r\n"},
        {"channel of two empty texts", "Channel_name = \"\" \"\";", Channel, "", false, 16,
            "Check Channel_name. Line(1) Channel_name = \"\" \"\";.\r\n"},
    };
    for (const HeaderCase& c : cases) {
        // A new file for each row, so that no field, code or log text of an earlier row can
        // satisfy a later one.
        NetConfigLdfFile file;
        EXPECT_EQ(file.LoadText(Lines({c.statement})), c.result) << c.name;
        EXPECT_EQ(c.field(file), c.value) << c.name;
        EXPECT_EQ(file.GetErrorCode(), c.code) << c.name;
        // The expectations do not stop the loop, so one run reports every failing row by its name.
        EXPECT_EQ(file.GetLog(), c.log) << c.name;
    }
}

// A block comment that ends inside a line leaves the code behind it: that
// code is the statement, whatever words the comment held.
TEST(LdfHeaderReader, CodeBehindTheEndOfACommentIsTheStatement)
{
    // Speed and channel are both checked in each row: the one that the statement does not set must
    // keep its default, 0.0 or an empty text.
    const struct {
        const char* line;
        double speed;
        const char* channel;
    } cases[] = {
        {"LIN_protocol_version */ LIN_speed = 1;", 1.0, ""},
        {"LIN_language_version */ LIN_speed = 1;", 1.0, ""},
        {"LDF_file_revision */ LIN_speed = 1;", 1.0, ""},
        {"LIN_speed */ Channel_name = \"x\";", 0.0, "x"},
        {"Channel_name */ LIN_speed = 1;", 1.0, ""},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        // The first line opens the comment and the second closes it, so the keyword before the end
        // mark is comment text and must not choose the reader.
        EXPECT_TRUE(file.LoadText(Lines({"/* open", c.line}))) << c.line << ": " << file.GetLog();
        EXPECT_EQ(file.GetErrorCode(), 0) << c.line;
        EXPECT_STREQ(file.GetLog(), "") << c.line;
        EXPECT_EQ(file.GetSpeed(), c.speed) << c.line;
        EXPECT_STREQ(file.GetChannelName(), c.channel) << c.line;
    }
}

// A statement given to the reader of another keyword is refused by it.
TEST(LdfHeaderReader, StatementGivenToTheWrongReader)
{
    // The same through a direct call: the line buffer is what is quoted.
    NetConfigLdfFile file;
    // The reader is opened on an empty text and no line is taken from it, which is why the message
    // below counts Line(0).
    LdfLineReader lines;
    lines.OpenText("");
    std::string line = "LIN_speed = 19.2 kbps;";
    // Refusal shows in three places: the false result, the error code 12 and a message that names
    // the expected keyword but quotes the line passed in.
    EXPECT_FALSE(ReadLdfProtocolVersion(file, line, lines));
    EXPECT_EQ(file.GetErrorCode(), 12);
    EXPECT_STREQ(file.GetLog(), "Check LIN_protocol_version. Line(0) LIN_speed = 19.2 kbps;.\r\n");
}

} // namespace
