// The LDF reader driver: keywords, line kinds, line numbers, its own
// statements and messages, the placeholder for later sections, and the
// frame of a load (path, timing, status, log).
#include "ldf/LdfConfiguration.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfReader.h"
#include "ldf/text/LdfSectionReaders.h"
#include "quarvel/ILdfSlaveNode.h"
#include "quarvel/IProductId.h"
#include "support/TemporaryFolder.h"
#include "LdfTestUtil.h"
#include "util/TextFile.h"
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ldftest::Lines;
using ldftest::WithoutTiming;

// Keywords are matched as prefixes, so the order of the table and the exact spelling both decide
// which section a line opens. A new keyword that is the start of another one would need a place
// behind the longer one.
TEST(LdfReader, KeywordsInTestOrder)
{
    // The number beside each keyword is its length, written out so that a table entry with a wrong
    // length is caught on its own.
    const std::pair<const char*, size_t> expected[] = {
        {"LIN_description_file", 20},
        {"LIN_sig_byte_order_big_endian", 29},
        {"node_capability_file", 20},
        {"LIN_protocol_version", 20},
        {"LIN_language_version", 20},
        {"LDF_file_revision", 17},
        {"LIN_speed", 9},
        {"Channel_name", 12},
        {"Nodes", 5},
        {"composite", 9},
        {"Diagnostic_addresses", 20},
        {"dynamic_frames", 14},
        {"Signals", 7},
        {"Diagnostic_signals", 18},
        {"Frames", 6},
        {"Sporadic_frames", 15},
        {"Event_triggered_frames", 22},
        {"Diagnostic_frames", 17},
        {"Node_attributes", 15},
        {"Schedule_tables", 15},
        {"Signal_groups", 13},
        {"Signal_encoding_types", 21},
        {"Signal_representation", 21},
    };
    // The sizes must agree before the loop, which uses one index for both tables.
    ASSERT_EQ(LdfKeywordTable.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(LdfKeywordTable[i].text, expected[i].first) << i;
        EXPECT_EQ(LdfKeywordTable[i].text.size(), expected[i].second) << i;
    }
    // Whatever follows the keyword is ignored, so 'Signals_x {' counts as Signals. The test is
    // case-sensitive and does not skip blanks, so the caller has to remove the indentation first.
    EXPECT_TRUE(StartsWithLdfKeyword("Signals_x {"));
    EXPECT_TRUE(StartsWithLdfKeyword("Nodes"));
    EXPECT_FALSE(StartsWithLdfKeyword("Node"));
    EXPECT_FALSE(StartsWithLdfKeyword("signals {"));
    EXPECT_FALSE(StartsWithLdfKeyword(" Nodes"));
    EXPECT_FALSE(StartsWithLdfKeyword(""));
    // The two words differ at their seventh character, 's' against '_', so the earlier entry
    // Signals cannot catch this line.
    EXPECT_EQ(FindLdfKeyword("Signal_groups {")->section, LdfSection::SignalGroups)
        << "Signals is not a prefix of Signal_groups";
}

// The log is compared in full, so a case also states that nothing else was reported.
struct DriverCase {
    const char* name;
    std::string text;
    bool result;
    std::string log;
    LdfSection section;
};

// Redundant brackets are logged and reading goes on with a true result, while an undefined tag or
// a node capability file ends the load with false. The final section tells how far the reader
// came.
TEST(LdfReader, LineKindsAndTheDriversOwnStatements)
{
    const DriverCase cases[] = {
        {"empty text", "", true, "", LdfSection::None},
        {"description file", Lines({"LIN_description_file;"}), true, "", LdfSection::DescriptionFile},
        {"redundant closing bracket", Lines({"LIN_description_file;", "}", "LIN_description_file;"}), true,
            "Redundant bracket. Line(2) }.\r\n", LdfSection::DescriptionFile},
        {"redundant opening bracket", Lines({"", "  {"}), true, "Redundant bracket. Line(2) {.\r\n",
            LdfSection::None},
        {"redundant opening bracket before a statement", Lines({"", "  { x"}), false,
            "Redundant bracket. Line(2) {.\r\nPossible undefined tag, check this line: Line(2) x\r\n",
            LdfSection::UndefinedTag},
        {"undefined tag", Lines({"LIN_description_file;", "  Foo = 1; // note", "Nodes {"}), false,
            "Possible undefined tag, check this line: Line(2) Foo = 1; // note\r\n", LdfSection::UndefinedTag},
        {"node capability file", Lines({"LIN_description_file;", "node_capability_file;"}), false,
            "Node capability file format not supported. Line(2) node_capability_file;.\r\n",
            LdfSection::DescriptionFile},
        {"keyword inside a block comment begun earlier", Lines({"/* open", "Foo = 1;", "LIN_speed = fast;", "*/"}),
            true, "", LdfSection::Comment},
        {"line comment alone", Lines({"// Foo = 1;"}), true, "", LdfSection::Comment},
        {"line comment after a statement", Lines({"LIN_description_file;", "// Foo = 1;"}), true, "",
            LdfSection::DescriptionFile},
        {"end-of-file mark", Lines({"LIN_description_file;", "\x1A"}), true, "", LdfSection::DescriptionFile},
        {"comment before a keyword", Lines({"/* c */ Nodes {", "  Slaves: S1;", "}"}), true, "",
            LdfSection::Nodes},
        {"keyword with further letters", Lines({"Signals_x {", "  S1: 8, 0, M;", "}"}), true, "",
            LdfSection::Signals},
        {"last line without line end", Lines({"LIN_description_file;", "Nodes { Slaves: S1; }"}) + "Foo", false,
            "Possible undefined tag, check this line: Line(2) Foo\r\n", LdfSection::UndefinedTag},
        {"only line without line end", "Foo", false, "Possible undefined tag, check this line: Line(0) Foo\r\n",
            LdfSection::UndefinedTag},
    };
    for (const DriverCase& c : cases) {
        NetConfigLdfFile file;
        EXPECT_EQ(file.LoadText(c.text), c.result) << c.name;
        EXPECT_EQ(file.GetLog(), c.log) << c.name;
        // Errors in the text leave the error code at 0, also when the load fails, so a caller must
        // look at the result and the log to notice them.
        EXPECT_EQ(file.GetErrorCode(), 0) << c.name;
        EXPECT_EQ(file.IsLoaded(), c.result) << c.name;
        EXPECT_EQ(file.GetSection(), c.section) << c.name;
    }
}

TEST(LdfReader, LastLineWithoutLineEndKeepsTheNumberOfTheLineBefore)
{
    NetConfigLdfFile file;
    EXPECT_FALSE(file.LoadText(Lines({"LIN_description_file;", ""}) + "LIN_speed = fast;"));
    EXPECT_STREQ(file.GetLog(), "Malformed LDF speed. Line(2) LIN_speed = fast;.\r\n");

    LdfLineReader lines;
    lines.OpenText("a\r\nb\nc");
    std::string raw;
    std::string code;
    std::vector<uint64_t> numbers;
    while (lines.ReadLine(raw, code)) {
        numbers.push_back(lines.GetLineNumber());
    }
    EXPECT_EQ(numbers, (std::vector<uint64_t>{1, 2, 2}));
    // The failed read at the end of the text leaves the number as it was.
    EXPECT_EQ(lines.GetLineNumber(), 2u);
}

// The function appends the code of following lines until the statement ends in a semicolon or a
// brace. It returns false when the text ends first, and the part gathered so far stays in the
// statement.
TEST(LdfReader, StatementsJoinedOverLines)
{
    // An empty statement counts as complete and reads nothing. Pieces are joined without a blank,
    // so 'Slaves: A, B' and 'C;' become 'Slaves: A, BC;'. Comment lines in between add nothing.
    // The line buffer ends up with the last line read, including its comment, which is what
    // messages quote.
    const struct {
        const char* name;
        std::string statement;
        std::string following;
        bool result;
        std::string joined;
        std::string line;
    } cases[] = {
        {"complete", "S1: 8, 0, M;", Lines({"next"}), true, "S1: 8, 0, M;", "buffer"},
        {"empty", "", Lines({"next"}), true, "", "buffer"},
        {"opening brace", "F1: 1, M {", Lines({"next"}), true, "F1: 1, M {", "buffer"},
        {"closing brace", "A }", Lines({"next"}), true, "A }", "buffer"},
        {"glued without a separator", "Slaves: A, B", Lines({"  C; // last", "next"}), true, "Slaves: A, BC;",
            "C; // last"},
        {"comment lines between", "S1: 8,", Lines({"// none", "/* c */", "  0, M;"}), true, "S1: 8,0, M;",
            "0, M;"},
        {"end of the file", "S1: 8,", Lines({"  0, M"}), false, "S1: 8,0, M", "0, M"},
    };
    for (const auto& c : cases) {
        LdfLineReader lines;
        lines.OpenText(c.following);
        // This marker is no line of the text; if it is still there afterwards, the function did
        // not read a line.
        std::string line = "buffer";
        std::string statement = c.statement;
        EXPECT_EQ(ReadLdfStatement(line, statement, lines), c.result) << c.name;
        EXPECT_EQ(statement, c.joined) << c.name;
        EXPECT_EQ(line, c.line) << c.name;
    }
}

// Comments are collected up to the first statement. A block comment over several lines gives one
// entry for each line, with the line end kept on all but the closing one.
TEST(LdfReader, CommentsAndTheNetworkName)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(Lines({"/* Network: BodyLin */", "// kept: before the first statement", "/* first",
        " * second", "   end */", "/* Network: Later */", "LIN_description_file;", "// not kept"})));
    // Two single-line blocks, one line comment and the three lines of the middle block make six.
    // The comment after the statement is left out.
    ASSERT_EQ(file.GetCommentsCount(), 6u);
    EXPECT_STREQ(file.GetComment(0), "/* Network: BodyLin */");
    EXPECT_STREQ(file.GetComment(1), "// kept: before the first statement");
    EXPECT_STREQ(file.GetComment(2), "/* first\r\n");
    EXPECT_STREQ(file.GetComment(3), " * second\r\n") << "a line of a comment keeps its indentation";
    EXPECT_STREQ(file.GetComment(4), "   end */");
    EXPECT_STREQ(file.GetComment(5), "/* Network: Later */");
    // An index past the end gives null instead of failing.
    EXPECT_EQ(file.GetComment(6), nullptr);
    EXPECT_STREQ(file.GetNetworkName(), "Later") << "a later Network: comment names the network";
    EXPECT_EQ(file.GetSection(), LdfSection::DescriptionFile);

    NetConfigLdfFile one;
    ASSERT_TRUE(one.LoadText(Lines({"/* Network: BodyLin */"})));
    EXPECT_STREQ(one.GetNetworkName(), "BodyLin");
    // Without a blank in the comment there is no separate word to take as the name, so the name
    // stays empty. A text loaded this way has no path to supply one.
    NetConfigLdfFile bare;
    ASSERT_TRUE(bare.LoadText(Lines({"/*Network:*/"})));
    EXPECT_STREQ(bare.GetNetworkName(), "") << "one piece names nothing";
}

// A stray comment end is reported with its whole line, and the code around it is still read. The
// load succeeds in every case, as the speed check proves even for the mark between the number and
// its unit.
TEST(LdfReader, CommentEndOutsideACommentIsLoggedAndSkipped)
{
    // The text up to the line number is common to the messages; each case adds the number and the
    // quoted line.
    const std::string warning = "WARNING. Comment end \"*/\" outside a comment is skipped. Line(";
    // The last two cases are the counterpart: a mark that closes an open comment and one inside a
    // quoted text are in order and must not be reported.
    const struct {
        const char* name;
        std::string text;
        std::string log;
    } cases[] = {
        {"on a line of its own", Lines({"LIN_description_file;", "/* note */", "*/", "LIN_speed = 19.2 kbps;"}),
            warning + "3) */.\r\n"},
        {"after a comment on its line", Lines({"/* note */ */", "LIN_speed = 19.2 kbps;"}),
            warning + "1) /* note */ */.\r\n"},
        {"before a statement", Lines({"*/ LIN_speed = 19.2 kbps;"}), warning + "1) */ LIN_speed = 19.2 kbps;.\r\n"},
        {"inside a statement", Lines({"LIN_speed = 19.2 */ kbps;"}), warning + "1) LIN_speed = 19.2 */ kbps;.\r\n"},
        {"inside a section", Lines({"LIN_speed = 19.2 kbps;", "Nodes {", "  Slaves: S1, */ S2;", "}"}),
            warning + "3) Slaves: S1, */ S2;.\r\n"},
        {"closing a comment of several lines", Lines({"/* note", "*/", "LIN_speed = 19.2 kbps;"}), ""},
        {"in a quoted text", Lines({"LIN_speed = 19.2 kbps;", "Channel_name = \"a*/b\";"}), ""},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        EXPECT_TRUE(file.LoadText(c.text)) << c.name << ": " << file.GetLog();
        EXPECT_EQ(file.GetLog(), c.log) << c.name;
        EXPECT_EQ(file.GetSpeed(), 19.2) << c.name;
    }
    // A mark between two names of a list must not cost the name behind it, and the mark itself
    // must not be added to the comments.
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(Lines({"/* note */", "*/", "LIN_speed = 19.2 kbps;", "Nodes {",
        "  Slaves: S1, */ S2;", "}"})));
    ASSERT_EQ(file.GetCommentsCount(), 1u) << "the mark is no comment";
    EXPECT_STREQ(file.GetComment(0), "/* note */");
    ASSERT_EQ(file.GetSlaveNodesCount(), 2u);
    EXPECT_STREQ(file.GetSlaveNode(1)->GetName(), "S2");
}

// Code that shares its line with a block comment is read, whichever side of
// the comment it stands on; the comment is kept as on a line of its own.
TEST(LdfReader, CodeBesideABlockCommentIsRead)
{
    const struct {
        const char* name;
        std::string text;
        const char* comment;
    } cases[] = {
        {"after a comment", Lines({"/* c */ LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M, 5 ms, 0.1 ms;",
            "}"}), "/* c */"},
        {"a section after a comment", Lines({"LIN_speed = 19.2 kbps;", "/* c */ Nodes {",
            "  Master: M, 5 ms, 0.1 ms;", "}"}), "/* c */"},
        {"after the end of a comment of several lines", Lines({"/* first", "end */ LIN_speed = 19.2 kbps;",
            "Nodes {", "  Master: M, 5 ms, 0.1 ms;", "}"}), "/* first\r\n"},
        {"before a comment", Lines({"LIN_speed = 19.2 kbps; /* c */", "Nodes { /* c */",
            "  Master: M, 5 ms, 0.1 ms;", "}"}), nullptr},
        {"between two comments", Lines({"/* a */ LIN_speed = 19.2 kbps; /* b */", "Nodes {",
            "  Master: M, 5 ms, 0.1 ms;", "}"}), "/* a *//* b */"},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        EXPECT_TRUE(file.LoadText(c.text)) << c.name << ": " << file.GetLog();
        EXPECT_EQ(file.GetSpeed(), 19.2) << c.name;
        // The master node is asserted because its name is read through the pointer next; it also
        // proves that the section after the commented line was entered.
        ASSERT_NE(file.GetMasterNode(), nullptr) << c.name << ": " << file.GetLog();
        EXPECT_STREQ(file.GetMasterNode()->GetName(), "M") << c.name;
        if (c.comment != nullptr) {
            // The count is asserted before entry 0 is used as a string, since a missing entry
            // would give null.
            ASSERT_GE(file.GetCommentsCount(), 1u) << c.name;
            EXPECT_STREQ(file.GetComment(0), c.comment) << c.name;
        }
    }
}

// The flags record that a section or statement was present, even if the section is empty.
TEST(LdfReader, ByteOrderAndSectionFlags)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(Lines({"LIN_sig_byte_order_big_endian;", "Diagnostic_signals {", "}"})));
    EXPECT_TRUE(file.HasBigEndianSignals());
    EXPECT_TRUE(file.HasDiagnosticSignals());
    EXPECT_FALSE(file.HasDiagnosticAddresses());
    // The second load uses the same object, so the byte order flag has to fall back to false.
    ASSERT_TRUE(file.LoadText(Lines({"Diagnostic_addresses { }"})));
    EXPECT_FALSE(file.HasBigEndianSignals()) << "each load starts empty";
    EXPECT_TRUE(file.HasDiagnosticAddresses());
}

// The text passes through several section readers in a row, each of which must stop exactly at its
// own closing brace, or the next keyword would be taken for an entry. The opening brace of the
// addresses stands on a line of its own.
TEST(LdfReader, NodeAndScheduleSectionsGoToTheirReaders)
{
    const std::string text = Lines({
        "LIN_protocol_version = \"2.2\";",
        "Nodes {",
        "  Master: M, 5 ms, 0.1 ms;",
        "  Slaves: S1;",
        "}",
        "Diagnostic_addresses",
        "{",
        "  S1: 0x01;",
        "}",
        "Node_attributes {",
        "  S1 {",
        "    product_id = 1, 2;",
        "  }",
        "}",
        "Schedule_tables {",
        "  T {",
        "    MasterReq delay 10 ms;",
        "  }",
        "}",
    });
    NetConfigLdfFile file;
    EXPECT_TRUE(file.LoadText(text)) << file.GetLog();
    EXPECT_STREQ(file.GetLog(), "");
    EXPECT_EQ(file.GetSection(), LdfSection::ScheduleTables);
    // The master is node 0 and S1 node 1, but S1 is slave node 0, so the two lists use different
    // indexes for the same node.
    EXPECT_EQ(file.GetNode(1)->GetDiagnosticAddress(), 1u);
    // The second number of the product id is the function id, here 2.
    EXPECT_EQ(file.GetSlaveNode(0)->GetProductId()->GetFunctionId(), 2);
    EXPECT_EQ(file.GetScheduleTablesCount(), 1u);
    EXPECT_EQ(file.GetScheduleTableTasksCount(), 1u);

    // An unfinished section makes the load fail without a message or an error code, so the false
    // result is the only sign of it.
    EXPECT_FALSE(file.LoadText(Lines({"Node_attributes {"}))) << "end of the file inside a section";
    EXPECT_EQ(file.GetErrorCode(), 0);
    EXPECT_STREQ(file.GetLog(), "");
}

// The warning comes when a schedule section starts, no address section has been seen, and the
// version is neither 2.0 nor 2.1. It does not make the load fail.
TEST(LdfReader, NadWarningBeforeScheduleTables)
{
    const std::string warning =
        "WARNING. No NAD applied to slave node. Master request and slave response are handled by schedule table.\n";
    // In the case with addresses, S1 is unknown and gets its own message, yet the section as such
    // is enough to suppress the warning. The warning ends in a plain line feed, unlike the other
    // messages.
    const struct {
        const char* version;
        bool addresses;
        std::string log;
    } cases[] = {
        {"2.2", false, warning},
        {"1.3", false, warning},
        {"2.1", false, ""},
        {"2.0", false, ""},
        {"2.2", true, "Missing node definition: S1. Line(3) S1: 0x01;.\r\n"},
        {"2.2 ", false, warning},
    };
    for (const auto& c : cases) {
        std::string text = "LIN_protocol_version = \"" + std::string(c.version) + "\";\r\n";
        if (c.addresses) {
            text += Lines({"Diagnostic_addresses {", "  S1: 0x01;", "}"});
        }
        // The schedule section is empty; its header alone brings about the check. It must come
        // after the addresses, as the reader can go by what it has read so far.
        text += Lines({"Schedule_tables {", "}"});
        NetConfigLdfFile file;
        EXPECT_TRUE(file.LoadText(text)) << c.version;
        EXPECT_EQ(file.GetLog(), c.log) << c.version << (c.addresses ? " with addresses" : "");
    }
}

// A complete file is read once by a narrow and once by a wide path. The values checked come from
// sections spread over the whole file, so a section skipped on the way would show.
TEST(LdfReader, ReadsTheFixtureThroughBothPaths)
{
    const std::string path = ldftest::FixturePath("body.ldf");
    NetConfigLdfFile file;
    ASSERT_TRUE(file.Load(path.c_str())) << file.GetLog();
    EXPECT_EQ(file.GetErrorCode(), 0);
    // A load from a path adds timing to the log, which differs from run to run and is removed
    // before the comparison. Loads from text can be compared directly.
    EXPECT_EQ(WithoutTiming(file.GetLog()), "");
    EXPECT_EQ(file.GetPath(), ToWideString(path));
    EXPECT_STREQ(file.GetNetworkName(), "BodyLin");
    EXPECT_STREQ(file.GetProtocolVersion(), "2.1");
    EXPECT_STREQ(file.GetLanguageVersion(), "2.1");
    EXPECT_STREQ(file.GetFileRevision(), "1.4");
    EXPECT_EQ(file.GetSpeed(), 19.2);
    EXPECT_STREQ(file.GetChannelName(), "BodyLin");
    // One master and three slaves make up the four nodes.
    ASSERT_EQ(file.GetNodesCount(), 4u);
    EXPECT_STREQ(file.GetMasterNode()->GetName(), "BCM");
    EXPECT_EQ(file.GetMasterNode()->GetTimeBase(), 10.0);
    EXPECT_EQ(file.GetMasterNode()->GetJitter(), 0.5);
    EXPECT_EQ(file.GetMasterNode()->GetBitLength(), 48u);
    EXPECT_EQ(file.GetMasterNode()->GetTolerant(), 40);
    ASSERT_EQ(file.GetSlaveNodesCount(), 3u);
    EXPECT_STREQ(file.GetSlaveNode(2)->GetName(), "Seat");
    ASSERT_EQ(file.GetConfigurationsCount(), 1u);
    EXPECT_EQ(file.GetConfiguration(0)->GetCompositeNodeGroup(0)->GetLogicalNodesCount(), 2u);
    // The section of the last statement remains, which shows that the file was read to its end.
    EXPECT_EQ(file.GetSection(), LdfSection::SignalRepresentation);
    ASSERT_EQ(file.GetCommentsCount(), 2u) << "the block and the line comment of the header";
    EXPECT_STREQ(file.GetComment(1), "// Door and seat modules of the body LIN bus");

    NetConfigLdfFile wide;
    ASSERT_TRUE(wide.Load(ToWideString(path).c_str()));
    EXPECT_EQ(wide.GetNodesCount(), 4u);
}

// The limit bounds the memory a single line can take. A line above it ends the load, but what was
// read before it stays in the object.
TEST(LdfReader, LineLongerThanTheLimitStopsTheReadAndIsQuotedByItsStart)
{
    // The line is never held whole, and the log quotes only its start.
    const std::string head = Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";"});
    // Taken from the constant, so the test still crosses the limit if that value is changed.
    const std::string longLine(TextFile::kDefaultLineLimit + 10, 'A');
    NetConfigLdfFile file;
    // A valid speed follows the long line; if reading went on, the speed would no longer be 0.
    EXPECT_FALSE(file.LoadText(head + longLine + "\r\n" + Lines({"LIN_speed = 19.2 kbps;"})));
    // The reported size is one more than the number of letters, because the carriage return before
    // the line feed is counted as part of the line. The quote is cut at 200 characters.
    EXPECT_EQ(std::string(file.GetLog()),
        "Line(3) is too long: " + std::to_string(longLine.size() + 1) + " bytes, lines of at most " +
            std::to_string(TextFile::kDefaultLineLimit) + " bytes are read; reading stopped there. It begins: " +
            std::string(200, 'A') + "\r\n");
    EXPECT_EQ(file.GetSpeed(), 0.0) << "nothing after the line is read";
    EXPECT_STREQ(file.GetProtocolVersion(), "2.1");

    // A statement longer than a log line's quote is quoted by its start and length.
    const std::string tag(300, 'x');
    NetConfigLdfFile quoted;
    // At 300 bytes this line is far below the limit and is read normally; only its quote in the
    // message is shortened, with the full length added.
    EXPECT_FALSE(quoted.LoadText(head + tag + "\r\n"));
    EXPECT_EQ(std::string(quoted.GetLog()),
        "Possible undefined tag, check this line: Line(3) " + std::string(200, 'x') + "... (300 bytes)\r\n");
}

// The limit also applies to a statement put together from many lines, each of which is short
// enough by itself.
TEST(LdfReader, StatementJoinedOverTooManyLinesStopsTheRead)
{
    // Short lines without the end of their statement are not gathered without end.
    std::string text = Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";", "Signals {"});
    const std::string piece = "abcdefgh";
    // The smallest number of pieces that exceeds the limit. With a limit of 100 and 8 letters a
    // piece, 100 / 8 + 1 = 13 pieces give 104 bytes, while 12 would give 96 and still fit.
    const size_t pieces = TextFile::kDefaultLineLimit / piece.size() + 1;
    for (size_t i = 0; i < pieces; ++i) {
        text += piece + "\r\n";
    }
    text += Lines({"}", "LIN_speed = 19.2 kbps;"});
    NetConfigLdfFile file;
    EXPECT_FALSE(file.LoadText(text));
    const std::string log = file.GetLog();
    const std::string expected = "Line(" + std::to_string(3 + pieces) + ") makes its statement too long: " +
                                 std::to_string((pieces) * piece.size()) + " bytes without its end, statements of at most " +
                                 std::to_string(TextFile::kDefaultLineLimit) +
                                 " bytes are read; reading stopped there. It begins: abcdefghabcdefgh";
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the log and leaves the length of the quote open.
    EXPECT_EQ(log.rfind(expected, 0), 0u) << log.substr(0, 400);
    // The statement itself is longer than the limit, so a short log proves that it was not quoted
    // whole.
    EXPECT_LT(log.size(), 1000u);
    EXPECT_EQ(file.GetSpeed(), 0.0) << "nothing after the statement is read";
}

// A path that cannot be read gives code 254, in contrast to errors in the text, which leave 0. An
// empty file is a valid file without content.
TEST(LdfReader, MissingAndEmptyFiles)
{
    testsupport::TemporaryFolder folder;
    NetConfigLdfFile file;
    const std::string missing = folder.File("bus.ldf");
    EXPECT_FALSE(file.Load(missing.c_str()));
    EXPECT_EQ(file.GetErrorCode(), 254);
    EXPECT_EQ(WithoutTiming(file.GetLog()),
              "ERROR: LDF file \"" + missing + "\" cannot be read: No such file or directory.\r\n")
        << "the log holds the reason and the timing: " << file.GetLog();
    EXPECT_FALSE(file.IsLoaded());
    // The path and the network name are set although nothing could be read, so a caller can still
    // tell which file was meant.
    EXPECT_EQ(file.GetPath(), ToWideString(missing));
    EXPECT_STREQ(file.GetNetworkName(), "bus");

    // The same object is loaded again after a failure, so the error code, the state and the log
    // must all be replaced.
    EXPECT_TRUE(file.Load(folder.Write("empty.ldf", "").c_str()));
    EXPECT_EQ(file.GetErrorCode(), 0);
    EXPECT_TRUE(file.IsLoaded());
    EXPECT_EQ(WithoutTiming(file.GetLog()), "");

    // The casts pick the narrow and the wide overload, as a bare nullptr would fit both.
    EXPECT_FALSE(file.Load(static_cast<const char*>(nullptr)));
    EXPECT_EQ(file.GetErrorCode(), 254);
    EXPECT_FALSE(file.Load(static_cast<const wchar_t*>(nullptr)));
    EXPECT_FALSE(file.Load(L"/nonexistent/\u016E.ldf")) << "a unit that stands for no byte names no file";
    EXPECT_EQ(file.GetErrorCode(), 254);
    EXPECT_FALSE(file.Load(folder.Path().c_str())) << "a folder is no file to read";
    EXPECT_EQ(file.GetErrorCode(), 254);
    EXPECT_EQ(WithoutTiming(file.GetLog()),
              "ERROR: LDF file \"" + folder.Path().string() + "\" cannot be read: Is a directory.\r\n");
}

// In the wide form each byte from 0x80 upwards is kept as one unit with 0xFF in front, so 0xC3
// becomes 0xFFC3. Nothing is decoded as UTF-8, and the original bytes can be restored.
TEST(LdfReader, NarrowPathWithUtf8Bytes)
{
    testsupport::TemporaryFolder folder;
    const std::string path = folder.Write("T\xC3\xBCren.ldf", Lines({"Nodes {", "  Slaves: Left, Right;", "}"}));
    NetConfigLdfFile file;
    ASSERT_TRUE(file.Load(path.c_str())) << file.GetLog();
    EXPECT_EQ(file.GetSlaveNodesCount(), 2u);
    const std::wstring wide = file.GetPath();
    // The last 10 units are the file name: 'T', two units for the two bytes, 'ren' and '.ldf'. The
    // folder in front differs from run to run and is cut off.
    EXPECT_EQ(wide.substr(wide.size() - 10), std::wstring(L"T\xFFC3\xFFBCren.ldf"));
    // The name goes back to the narrow form and has to give the same two bytes again.
    EXPECT_STREQ(file.GetNetworkName(), "T\xC3\xBCren");
}

// The log belongs to the last load: a new load replaces it, while Clear empties the model and
// leaves the messages readable.
TEST(LdfReader, EachLoadStartsWithAnEmptyLog)
{
    testsupport::TemporaryFolder folder;
    NetConfigLdfFile file;
    EXPECT_TRUE(file.Load(folder.Write("a.ldf", Lines({"}"})).c_str()));
    EXPECT_EQ(WithoutTiming(file.GetLog()), "Redundant bracket. Line(1) }.\r\n");
    EXPECT_TRUE(file.Load(folder.Write("b.ldf", Lines({"", "{"})).c_str()));
    EXPECT_EQ(WithoutTiming(file.GetLog()), "Redundant bracket. Line(2) {.\r\n");
    file.Clear();
    EXPECT_EQ(WithoutTiming(file.GetLog()), "Redundant bracket. Line(2) {.\r\n") << "Clear keeps the log";
    // Loading an empty text is what finally empties the log, and it applies to loads from text as
    // well.
    EXPECT_TRUE(file.LoadText(""));
    EXPECT_STREQ(file.GetLog(), "");
}

TEST(LdfReader, TruncatedFixtureReadsWithoutCrash)
{
    std::string text;
    size_t size = 0;
    // The contents are returned with a separate size, which is used for the copy below, so a zero
    // byte in the file would not cut it short.
    const auto bytes = ReadFileContents(ldftest::FixturePath("body.ldf"), size);
    ASSERT_NE(bytes, nullptr);
    text.assign(bytes.get(), size);
    // A single object takes all prefixes, so remains of a broken load would disturb the next one.
    NetConfigLdfFile file;
    size_t loaded = 0;
    // Both ends are included, from the empty text to the complete fixture, whose result the checks
    // after the loop rely on.
    for (size_t length = 0; length <= text.size(); ++length) {
        const bool result = file.LoadText(std::string_view(text).substr(0, length));
        loaded += result ? 1 : 0;
        // A prefix may load or fail, depending on whether it ends inside a section; the stored
        // state just has to match the returned result.
        EXPECT_EQ(file.IsLoaded(), result) << length;
        EXPECT_NE(file.GetErrorCode(), 255) << length;
    }
    EXPECT_TRUE(file.IsLoaded()) << "the whole fixture";
    EXPECT_GT(loaded, 0u);
}

} // namespace
