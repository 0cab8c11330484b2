// The DBC reader, first part: driver, status codes, header statements,
// messages, signals and transmitters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DbcTestUtil.h"
#include "dbc/DbcBitTiming.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcReader.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcValueTable.h"
#include "dbc/NetConfigDbcFile.h"
#include "util/Platform.h"
#include "util/TextFile.h"

namespace {

using dbctest::Loaded;
using dbctest::TempFolder;
using dbctest::WithNodes;

// Ticks that advance by 7 ms on every reading.
class SteppingTicks {
public:
    SteppingTicks()
    {
        // The source captures this and counts up a member, so the object must stay alive and in
        // place while it is installed. The first reading gives 1007 and the second 1014; a load
        // that takes one reading at its start and the next at its end therefore measures exactly 7
        // ms.
        platform::SetTickSource([this] {
            now_ += 7;
            return now_;
        });
    }
    // An empty source is set before now_ goes away. Without this, a later test that loads a file
    // would call a lambda that points to a destroyed object.
    ~SteppingTicks() { platform::SetTickSource({}); }

private:
    uint32_t now_ = 1000;
};

TEST(DbcReaderDriverTest, EmptyFileLoadsWithItsName)
{
    TempFolder folder;
    SteppingTicks ticks;
    // Both a file of no bytes and one of nothing but blank lines count as a valid, empty network.
    // A new NetConfigDbcFile per round keeps the log of the first load out of the second
    // comparison.
    for (const char* content : {"", "\n\n  \r\n\t\n"}) {
        NetConfigDbcFile file;
        const std::string path = folder.Write("net.work.dbc", content);
        EXPECT_TRUE(file.Load(path.c_str())) << "[" << content << "]";
        EXPECT_EQ(file.GetStatus(), DbcLoadStatus::Loaded);
        // The whole log is compared here, timing line included, which is possible because the
        // ticks are under control. A further tick reading between start and end would turn the 7
        // into 14.
        EXPECT_EQ(std::string(file.GetLog()), "Dbc parser measured time: 7ms\n");
        // The name comes from the file name, and just the last extension is cut off: net.work.dbc
        // gives net.work.
        EXPECT_STREQ(file.GetNetworkName(), "net.work");
        EXPECT_EQ(file.GetMessagesCount(), 0u);
        EXPECT_EQ(file.GetNodesCount(), 0u);
    }
}

TEST(DbcReaderDriverTest, MissingFileChangesNothing)
{
    TempFolder folder;
    NetConfigDbcFile file;
    const std::string path = folder.Write("a.dbc", "BU_: A\nBO_ 1 M: 8 A\n");
    // A first, good load fills the file, so the failed one below has something that it could
    // wrongly clear: a message, a log, a name and a path.
    ASSERT_TRUE(file.Load(path.c_str()));
    const std::string log = file.GetLog();
    const std::string missing = folder.File("missing.dbc");
    EXPECT_FALSE(file.Load(missing.c_str()));
    EXPECT_EQ(file.GetStatus(), DbcLoadStatus::FileNotOpened);
    // The result and the status belong to the latest attempt, while the contents, the network name
    // and the path still belong to the earlier file. A caller cannot take the presence of messages
    // as a sign that the last load worked.
    EXPECT_FALSE(file.GetLastLoadResult());
    EXPECT_EQ(file.GetMessagesCount(), 1u);
    // Only the reason is added.
    EXPECT_EQ(file.GetLog(),
              log + "ERROR: DBC file \"" + missing + "\" cannot be read: No such file or directory.\n");
    EXPECT_STREQ(file.GetNetworkName(), "a");
    // The path is widened character by character, which is correct as long as the temporary folder
    // has an ASCII path.
    EXPECT_EQ(file.GetPath(), std::wstring(path.begin(), path.end()));
    // A null path makes the load return false. The cast gives the argument the type of a narrow
    // path.
    EXPECT_FALSE(file.Load(static_cast<const char*>(nullptr)));
}

TEST(DbcReaderDriverTest, StatusOfEachOutcome)
{
    struct Case {
        const char* name;
        const char* text;
        bool result;
        DbcLoadStatus status;
        const char* log; // expected log, timing line excluded
    };
    // Two groups of outcomes matter here. Unknown words and malformed statements stop the read and
    // give false; refused keywords, line comments and missing references let it go on and give
    // true. An unresolved reference still changes the status, but a later stop overrides it while
    // both log lines remain. The texts for malformed messages end without the full stop that the
    // other reports add. The size row marks the upper bound: 65 is refused, and 64 is accepted in
    // the message test further down.
    const Case cases[] = {
        {"unknown word", "BU_: A\nFOO bar\nBO_ 1 M: 8 A\n", false, DbcLoadStatus::UndefinedTag,
         "Possible undefined tag, check this line: Line(2) FOO bar.\n"},
        {"BU_ with tab", "BU_\t: A\n", false, DbcLoadStatus::UndefinedTag,
         "Possible undefined tag, check this line: Line(1) BU_\t: A.\n"},
        {"keyword running into a word", "VERSIONS \"x\"\n", false, DbcLoadStatus::UndefinedTag,
         "Possible undefined tag, check this line: Line(1) VERSIONS \"x\".\n"},
        {"refused keyword is kept", "FILTER\nBU_: A\n", true, DbcLoadStatus::Loaded,
         "Not supported DBC keyword, check this line: Line(1) FILTER.\n"},
        {"line comment", "// made by hand\nBU_: A\n", true, DbcLoadStatus::Loaded, ""},
        {"missing reference goes on", "BO_ 1 M: 8 Nobody\nBO_ 2 N: 8 Vector__XXX\n", true,
         DbcLoadStatus::UnresolvedReference,
         "Missing node definition: Nobody. Line(1) BO_ 1 M: 8 Nobody.\n"},
        {"signal before message", " SG_ S : 0|8@1+ (1,0) [0|255] \"\" Vector__XXX\n", false,
         DbcLoadStatus::BadSignal,
         "Signal section has to be after message section. Line(1) SG_ S : 0|8@1+ (1,0) [0|255] \"\" Vector__XXX.\n"},
        {"malformed message", "BO_ 1 M:\n", false, DbcLoadStatus::BadMessage,
         "Malformed message section. Line(1) BO_ 1 M:\n"},
        {"message size above 64", "BO_ 1 M: 65 Vector__XXX\n", false, DbcLoadStatus::BadMessage,
         "Malformed message section. Line(1) BO_ 1 M: 65 Vector__XXX\n"},
        {"version without text", "VERSION\n", false, DbcLoadStatus::BadVersion, "Check Dbc Version. Line(1) VERSION.\n"},
        {"later stop replaces status 2", "BO_ 1 M: 8 X\nJUNK\n", false, DbcLoadStatus::UndefinedTag,
         "Missing node definition: X. Line(1) BO_ 1 M: 8 X.\n"
         "Possible undefined tag, check this line: Line(2) JUNK.\n"},
    };
    for (const Case& c : cases) {
        Loaded loaded(c.text);
        EXPECT_EQ(loaded.result, c.result) << c.name;
        EXPECT_EQ(loaded.Status(), c.status) << c.name;
        EXPECT_EQ(loaded.Log(), c.log) << c.name;
        // The result stored in the file must agree with the one that the load returned.
        EXPECT_EQ(loaded->GetLastLoadResult(), c.result) << c.name;
    }
}

TEST(DbcReaderDriverTest, LineLongerThanTheLimitStopsTheReadAndIsQuotedByItsStart)
{
    // The line is never held whole, and the log quotes only its start.
    const std::string longLine(TextFile::kDefaultLineLimit + 10, 'A');
    // The long line stands between a node list and a message, so the counts below tell what was
    // read before it and what was not read after it.
    Loaded loaded("BU_: A\n" + longLine + "\nBO_ 1 M: 8 A\n");
    EXPECT_FALSE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::UndefinedTag);
    // The log gives the true length of the line, limit plus 10, although just the first 200 bytes
    // are quoted.
    EXPECT_EQ(loaded.Log(), "Line(2) is too long: " + std::to_string(longLine.size()) + " bytes, lines of at most " +
                                std::to_string(TextFile::kDefaultLineLimit) +
                                " bytes are read; reading stopped there. It begins: " + std::string(200, 'A') + "\n");
    EXPECT_EQ(loaded->GetMessagesCount(), 0u) << "nothing after the line is read";
    EXPECT_EQ(loaded->GetNodesCount(), 1u);

    // A statement longer than a log line's quote is quoted by its start and length.
    Loaded quoted("BU_: A\n" + std::string(300, 'x') + "\n");
    // This line is within the limit and simply unknown, so it gets the ordinary report. 300 bytes
    // are more than the 200 that a quote holds, hence the dots and the length behind it.
    EXPECT_EQ(quoted.Log(),
        "Possible undefined tag, check this line: Line(2) " + std::string(200, 'x') + "... (300 bytes).\n");
}

TEST(DbcReaderDriverTest, StatementJoinedOverTooManyLinesStopsTheRead)
{
    // Short lines without the end of their statement are not gathered without
    // end: a value table, a kept statement and a quoted comment alike.
    const std::string piece = "abcdefghij";
    // The division rounds down, so one more piece is needed to pass the limit. With a limit of 100
    // and pieces of 10 bytes this would be 11 pieces, 110 bytes, before line breaks are counted.
    const size_t pieces = TextFile::kDefaultLineLimit / piece.size() + 1;
    std::string lines;
    for (size_t i = 0; i < pieces; ++i) {
        lines += piece + "\n";
    }
    // Each of these starts leaves its statement open: two lack the semicolon and the third lacks
    // the closing quote. The piece is no statement keyword, so it does not end the statement
    // either.
    const std::string starts[] = {"VAL_TABLE_ T 0\n", "FILTER x\n", "CM_ \"a comment\n"};
    for (const std::string& start : starts) {
        Loaded loaded("BU_: A\n" + start + lines + ";\nBO_ 1 M: 8 A\n");
        EXPECT_FALSE(loaded.result) << start;
        EXPECT_EQ(loaded.Status(), DbcLoadStatus::UndefinedTag) << start;
        const std::string log = loaded.Log();
        EXPECT_NE(log.find(") makes its statement too long: "), std::string::npos) << start << log.substr(0, 300);
        // The statement is larger than the limit, so a small log proves that it was quoted in part
        // and that the many lines were not reported one by one.
        EXPECT_LT(log.size(), 2000u) << start;
        EXPECT_EQ(loaded->GetMessagesCount(), 0u) << start << ": nothing after the statement is read";
    }
}

TEST(DbcReaderDriverTest, RefusedStatementsAreKeptAsText)
{
    Loaded loaded(WithNodes("A", "BO_ 1 M: 8 A\n"
                                 " SG_ Mux M : 0|4@1+ (1,0) [0|15] \"\" Vector__XXX\n"
                                 " SG_ S m1M : 4|4@1+ (1,0) [0|15] \"\" Vector__XXX\n"
                                 "SG_MUL_VAL_ 1 S Mux 1-1, 3-5;\n"
                                 "SIG_TYPE_REF_ 1 S : T;\n"
                                 "CAT_DEF_ 1 Cat 0\n"
                                 "  continued;\n"
                                 "BA_ \"X\" 1;\n"));
    EXPECT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::UnresolvedReference); // BA_ "X" has no definition
    // The reference points into the loaded file, so it is valid while that object lives. The order
    // is the order in the file: three refused statements and then the attribute value without a
    // definition.
    const std::vector<DbcKeptStatement>& kept = loaded->GetKeptStatements();
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_FALSE(kept[0].unresolved);
    // The value of the undefined attribute is kept too, for its own section.
    EXPECT_EQ(kept[3].keyword, "BA_");
    EXPECT_EQ(kept[3].text, "BA_ \"X\" 1;");
    EXPECT_TRUE(kept[3].unresolved);
    EXPECT_EQ(kept[0].keyword, "SG_MUL_VAL_");
    EXPECT_EQ(kept[0].text, "SG_MUL_VAL_ 1 S Mux 1-1, 3-5;");
    EXPECT_EQ(kept[0].line, 7u);
    EXPECT_EQ(kept[0].previousKeyword, "SG_");
    EXPECT_EQ(kept[1].keyword, "SIG_TYPE_REF_");
    // Joined lines of a kept statement are separated by CR LF, and the indentation of the
    // continuation is dropped. A quoted comment, in contrast, keeps its indentation.
    EXPECT_EQ(kept[2].text, "CAT_DEF_ 1 Cat 0\r\ncontinued;");
    EXPECT_NE(loaded.Log().find("Not supported DBC keyword, check this line: Line(7) SG_MUL_VAL_ 1 S Mux 1-1, 3-5;.\n"),
              std::string::npos);
    // The check takes a whole line and looks at its first word as a unit. SG_ is a supported
    // keyword even though the refused SG_MUL_VAL_ begins with the same letters.
    EXPECT_TRUE(IsRefusedDbcKeyword("SGTYPE_ x"));
    EXPECT_FALSE(IsRefusedDbcKeyword("SG_ x"));
}

TEST(DbcReaderHeaderTest, Version)
{
    struct Case {
        const char* text;
        const char* version;
    };
    // Quotes around the version are optional, as the row with 7 shows, and an empty pair gives an
    // empty version, not an error. Blanks inside the quotes are part of the text, and escaped
    // quotes are returned without their backslash.
    const Case cases[] = {
        {"VERSION \"1.0\"\n\n", "1.0"},
        {"VERSION \"\"\n", ""},
        {"VERSION \"release 2 beta\"\n", "release 2 beta"},
        {"VERSION 7\n", "7"},
        {"VERSION \"a \\\"b\\\"\"\n", "a \"b\""},
    };
    for (const Case& c : cases) {
        Loaded loaded(c.text);
        EXPECT_TRUE(loaded.result) << c.text;
        EXPECT_STREQ(loaded->GetDbcVersion(), c.version) << c.text;
    }
    // One line each: a NS_ line right behind VERSION is a statement of its own.
    Loaded loaded("VERSION \"x\"\nNS_ :\n\tCM_\nBS_:\nBU_: A\n");
    EXPECT_STREQ(loaded->GetDbcVersion(), "x");
    // The indented CM_ is counted as a symbol, and the BS_: line ends the list, so neither it nor
    // the node list is taken for a symbol.
    EXPECT_EQ(loaded->GetNewSymbolsCount(), 1u);
    EXPECT_EQ(loaded->GetNodesCount(), 1u);
}

TEST(DbcReaderHeaderTest, NewSymbols)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> symbols;
        size_t nodes;
    };
    // Inside the list, keywords such as CM_ and BA_ are plain symbols and do not start a
    // statement, even at the start of a line. BS_: and BU_: end the list. A word that the reader
    // does not know is accepted when it is indented, as MY_OWN_ is.
    const Case cases[] = {
        {"indented", "NS_ :\n\tNS_DESC_\n\tCM_\n\tBA_DEF_\n\nBU_: A\n", {"NS_DESC_", "CM_", "BA_DEF_"}, 1},
        {"known symbols not indented", "NS_ :\nCM_\nBA_ VAL_\nBS_:\nBU_: A\n", {"CM_", "BA_", "VAL_"}, 1},
        {"on the NS_ line", "NS_ : CM_ BA_\n\nBU_: A\n", {"CM_", "BA_"}, 1},
        {"statement ends the list", "NS_ :\n\tCM_\nBU_: A B\n", {"CM_"}, 2},
        {"indented own symbol", "NS_ :\n\tMY_OWN_\n\n", {"MY_OWN_"}, 0},
    };
    for (const Case& c : cases) {
        Loaded loaded(c.text);
        EXPECT_TRUE(loaded.result) << c.name;
        ASSERT_EQ(loaded->GetNewSymbolsCount(), c.symbols.size()) << c.name;
        for (size_t i = 0; i < c.symbols.size(); ++i) {
            EXPECT_EQ(loaded->GetNewSymbol(i), c.symbols[i]) << c.name;
        }
        EXPECT_EQ(loaded->GetNodesCount(), c.nodes) << c.name;
    }
}

TEST(DbcReaderHeaderTest, BitTiming)
{
    {
        // The three numbers may be hexadecimal or decimal: 0x1F4 is 500 and 0x12 is 18. A leading
        // zero does not mean octal, so 034 is 34 and not 28.
        Loaded loaded("BS_: 0x1F4 : 0x12, 034\n");
        const IDbcBitTiming* timing = loaded->GetBitTiming();
        ASSERT_NE(timing, nullptr);
        EXPECT_EQ(timing->GetBaudrate(), 500u);
        EXPECT_EQ(timing->GetBtr1(), 18u);
        EXPECT_EQ(timing->GetBtr2(), 34u);
    }
    {
        Loaded loaded("BS_: 500000 : 1,2\n");
        ASSERT_NE(loaded->GetBitTiming(), nullptr);
        EXPECT_EQ(loaded->GetBitTiming()->GetBaudrate(), 500000u);
    }
    {
        // BS_ is one line: the node list right below it is read.
        Loaded loaded("BS_:\nBU_: A B C\n");
        // Without numbers there is no bit timing object, so a caller has to test the pointer
        // before using it.
        EXPECT_EQ(loaded->GetBitTiming(), nullptr);
        ASSERT_EQ(loaded->GetNodesCount(), 3u);
        EXPECT_STREQ(loaded->GetNode(2)->GetName(), "C");
    }
}

TEST(DbcReaderHeaderTest, Nodes)
{
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // Blanks before the colon are accepted, and so is a missing blank behind it; a tab separates
    // names as well as a blank does. An empty list is valid and gives no nodes.
    const Case cases[] = {
        {"BU_: A B C\n", {"A", "B", "C"}},
        {"BU_ : One\n", {"One"}},
        {"BU_:\n", {}},
        {"BU_:A\tB\n", {"A", "B"}},
    };
    for (const Case& c : cases) {
        Loaded loaded(c.text);
        EXPECT_TRUE(loaded.result) << c.text;
        ASSERT_EQ(loaded->GetNodesCount(), c.names.size()) << c.text;
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(loaded->GetNode(i)->GetName(), c.names[i]) << c.text;
        }
    }
    // BU_ has to end where the keyword ends. Running on into another letter makes it an unknown
    // word, not a node list.
    Loaded tag("BU_X\n");
    EXPECT_EQ(tag.Status(), DbcLoadStatus::UndefinedTag);
}

TEST(DbcReaderHeaderTest, NodesOverSeveralLines)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> names;
        size_t messages;
    };
    // Two things have to come together for a line to continue the list: it is indented, and it
    // does not begin a statement. The third row shows that indentation alone is not enough,
    // because the indented BO_ is still read as a message.
    const Case cases[] = {
        {"three lines", "BU_:\n    A B\n\tC\nBO_ 1 M: 8 C\n", {"A", "B", "C"}, 1},
        {"names on the first line too", "BU_: A\n  B\n\n  \nBO_ 1 M: 8 B\n", {"A", "B"}, 1},
        {"an indented statement ends the list", "BU_: A\n BO_ 1 M: 8 A\n", {"A"}, 1},
        {"a line that is not indented ends the list", "BU_: A\nBO_ 1 M: 8 A\n", {"A"}, 1},
        {"an empty line ends the list", "BU_: A\n\nBO_ 1 M: 8 A\n", {"A"}, 1},
    };
    for (const Case& c : cases) {
        Loaded loaded(c.text);
        EXPECT_TRUE(loaded.result) << c.name;
        EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded) << c.name << "\n" << loaded.Log();
        ASSERT_EQ(loaded->GetNodesCount(), c.names.size()) << c.name;
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(loaded->GetNode(i)->GetName(), c.names[i]) << c.name;
        }
        EXPECT_EQ(loaded->GetMessagesCount(), c.messages) << c.name;
    }
    // A name below an empty line is no continuation.
    Loaded apart("BU_: A\n\n  B\n");
    EXPECT_EQ(apart.Status(), DbcLoadStatus::UndefinedTag);
    EXPECT_EQ(apart.Log(), "Possible undefined tag, check this line: Line(3) B.\n");
}

TEST(DbcReaderHeaderTest, ValueTables)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::pair<int64_t, std::string>> entries;
    };
    // The entries come back sorted by value, whatever their order in the file, and a value occurs
    // once: with 1 "a" 1 "b" the second text replaces the first. Values are signed, so -1 sorts
    // before 0. A line break may fall between a value and its text, and a table without pairs is
    // valid.
    const Case cases[] = {
        {"one line", "VAL_TABLE_ T 0 \"Off\" 1 \"On\" ;\n", {{0, "Off"}, {1, "On"}}},
        {"three lines", "VAL_TABLE_ T 0 \"Off\"\n  1\n \"On\" ;\n", {{0, "Off"}, {1, "On"}}},
        {"name only", "VAL_TABLE_ T ;\n", {}},
        {"later pair wins", "VAL_TABLE_ T 1 \"a\" 1 \"b\";\n", {{1, "b"}}},
        {"minus one", "VAL_TABLE_ T -1 \"Invalid\" 0 \"Zero\";\n", {{-1, "Invalid"}, {0, "Zero"}}},
        {"falling order", "VAL_TABLE_ T 2 \"c\" 1 \"b\" 0 \"a\";\n", {{0, "a"}, {1, "b"}, {2, "c"}}},
        {"text with blanks and quote", "VAL_TABLE_ T 0 \"say \\\"hi\\\" now\";\n", {{0, "say \"hi\" now"}}},
    };
    for (const Case& c : cases) {
        Loaded loaded(c.text);
        EXPECT_TRUE(loaded.result) << c.name;
        ASSERT_EQ(loaded->GetValueTablesCount(), 1u) << c.name;
        const IDbcValueTable* table = loaded->GetValueTable(0);
        EXPECT_STREQ(table->GetName(), "T") << c.name;
        ASSERT_EQ(table->GetValueDescriptionsCount(), c.entries.size()) << c.name;
        for (size_t i = 0; i < c.entries.size(); ++i) {
            int64_t value = 0;
            // The value is handed out through the pointer and the return value tells whether the
            // index had one, so the assertion has to come before the comparison.
            ASSERT_TRUE(table->TryGetValueDescriptionValue(i, &value)) << c.name;
            EXPECT_EQ(value, c.entries[i].first) << c.name;
            EXPECT_EQ(table->GetValueDescription(i), c.entries[i].second) << c.name;
        }
    }
    // The value 1 has no text, so the pairs do not come out even. The log joins the two lines with
    // a blank and gives the number of the line on which the statement ended, 2, not the one where
    // it began.
    Loaded odd("VAL_TABLE_ T 0 \"Off\" 1\n;\n");
    EXPECT_FALSE(odd.result);
    EXPECT_EQ(odd.Status(), DbcLoadStatus::BadValueTable);
    EXPECT_EQ(odd.Log(), "Malformed val table section. Line(2) VAL_TABLE_ T 0 \"Off\" 1 ;.\n");
    // A statement without its ";" ends where the next statement starts.
    Loaded open("VAL_TABLE_ T 0 \"Off\"\nBO_ 1 M: 8 Vector__XXX\n");
    EXPECT_TRUE(open.result);
    EXPECT_EQ(open->GetMessagesCount(), 1u);
    EXPECT_EQ(open->GetValueTable(0)->GetValueDescriptionsCount(), 1u);
}

TEST(DbcReaderMessageTest, Messages)
{
    struct Case {
        const char* line;
        uint32_t id;
        const char* name;
        uint8_t size;
        const char* sender;
    };
    // 2147484672 is 0x80000000 + 0x400: the top bit is part of the id and is masked out of the CAN
    // id, which leaves 0x400. An id with a leading zero is decimal, so 0144 is 144. Vector__XXX
    // stands for no sender, even though a node A is declared in this file too. Words behind the
    // sender, such as "extra", are ignored.
    const Case cases[] = {
        {"BO_ 2147484672 M: 8 Vector__XXX", 0x80000400u, "M", 8, nullptr},
        {"BO_ 0x123 Hex: 4 A", 0x123, "Hex", 4, "A"},
        {"BO_ 0144 Decimal: 64 A", 144, "Decimal", 64, "A"},
        {"BO_ 5 Spaced :  2  A  extra", 5, "Spaced", 2, "A"},
    };
    for (const Case& c : cases) {
        Loaded loaded(WithNodes("A", std::string(c.line) + "\n"));
        EXPECT_TRUE(loaded.result) << c.line;
        EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded) << c.line;
        ASSERT_EQ(loaded->GetMessagesCount(), 1u) << c.line;
        const IDbcMessage* message = loaded->GetMessage(0);
        EXPECT_EQ(message->GetId(), c.id) << c.line;
        EXPECT_EQ(message->GetCanId(), c.id & 0x7FFFFFFFu) << c.line;
        EXPECT_STREQ(message->GetName(), c.name) << c.line;
        EXPECT_EQ(message->GetSize(), c.size) << c.line;
        if (c.sender) {
            // The sender is counted as a transmitter without any BO_TX_BU_ statement, and the
            // message appears in the list of sent messages of its node.
            ASSERT_NE(message->GetSender(), nullptr) << c.line;
            EXPECT_STREQ(message->GetSender()->GetName(), c.sender) << c.line;
            EXPECT_EQ(message->GetTransmittersCount(), 1u) << c.line;
            EXPECT_EQ(loaded->GetNode(0)->GetTxMessagesCount(), 1u) << c.line;
        } else {
            EXPECT_EQ(message->GetSender(), nullptr) << c.line;
            EXPECT_EQ(message->GetTransmittersCount(), 0u) << c.line;
        }
        // Nothing the file did not say is invented.
        EXPECT_EQ(message->GetAttributesCount(), 0u) << c.line;
        // -1 means that no cycle time is known, which keeps it apart from a cycle time of 0.
        EXPECT_EQ(message->GetCycleTime(), -1) << c.line;
    }
}

TEST(DbcReaderSignalTest, EveryFieldOfTheSignal)
{
    // The two signals are chosen as opposites: @1- is little endian and signed, @0+ big endian.
    // Just the first has a factor other than 1, an offset and a unit, and receivers A and B
    // overlap with B of the second for the counts at the end.
    Loaded loaded(WithNodes("A B", "BO_ 100 M: 8 A\n"
                                   " SG_ Temp : 0|16@1- (0.1,-40) [-40|6513.5] \"degC\" A,B\n"
                                   " SG_ Other : 16|8@0+ (1,0) [0|255] \"\" B\n"));
    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded->GetSignalsCount(), 2u);
    const IDbcSignal* s = loaded->GetSignal(0);
    EXPECT_STREQ(s->GetName(), "Temp");
    EXPECT_TRUE(s->IsNotMultiplexed());
    // A signal without a multiplex mark has a single blank as its indicator, not an empty string.
    EXPECT_STREQ(s->GetMultiplexIndicator(), " ");
    EXPECT_STREQ(s->GetMultiplexTypeName(), "notMultiplexed");
    EXPECT_EQ(s->GetStartBit(), 0);
    EXPECT_EQ(s->GetBitSize(), 16);
    EXPECT_EQ(s->GetByteOrderChar(), '1');
    EXPECT_EQ(s->GetByteOrder(), DbcByteOrder::LittleEndian);
    EXPECT_STREQ(s->GetByteOrderName(), "littleEndian");
    EXPECT_EQ(s->GetValueType(), DbcValueType::Signed);
    EXPECT_STREQ(s->GetValueTypeName(), "signedType");
    EXPECT_DOUBLE_EQ(s->GetFactor(), 0.1);
    EXPECT_STREQ(s->GetFactorText(), "0.1");
    // The precision is the number of digits behind the decimal point as written: 0.1 and 6513.5
    // have 1, -40 has 0.
    EXPECT_EQ(s->GetFactorPrecision(), 1);
    EXPECT_DOUBLE_EQ(s->GetOffset(), -40);
    EXPECT_EQ(s->GetOffsetPrecision(), 0);
    EXPECT_DOUBLE_EQ(s->GetMinimum(), -40);
    EXPECT_EQ(s->GetMinimumPrecision(), 0);
    EXPECT_DOUBLE_EQ(s->GetMaximum(), 6513.5);
    EXPECT_STREQ(s->GetMaximumText(), "6513.5");
    EXPECT_EQ(s->GetMaximumPrecision(), 1);
    EXPECT_STREQ(s->GetUnit(), "degC");
    EXPECT_TRUE(s->HasEncoding());
    ASSERT_EQ(s->GetReceiversCount(), 2u);
    EXPECT_STREQ(s->GetReceiver(0)->GetName(), "A");
    EXPECT_STREQ(s->GetReceiver(1)->GetName(), "B");
    EXPECT_EQ(s->GetMessage(), loaded->GetMessage(0));
    // Other has factor 1, offset 0 and an empty unit, and it counts as having no encoding. Temp
    // differs in all three, so this pair does not tell which of them decides.
    EXPECT_FALSE(loaded->GetSignal(1)->HasEncoding());
    EXPECT_EQ(loaded->GetSignal(1)->GetByteOrder(), DbcByteOrder::BigEndian);
    // The message is listed once by a node that receives two of its signals.
    EXPECT_EQ(loaded->GetNode(1)->GetRxMessagesCount(), 1u);
    EXPECT_EQ(loaded->GetNode(1)->GetRxSignalsCount(), 2u);
    // A sends this message and also receives Temp. Being the sender does not keep the message off
    // the list of received ones.
    EXPECT_EQ(loaded->GetNode(0)->GetRxMessagesCount(), 1u);
}

TEST(DbcReaderSignalTest, NumberPrecisionAndExponentForm)
{
    struct Case {
        const char* factor;
        double value;
        uint8_t precision;
        bool exponential;
    };
    // In plain notation the precision counts the written decimals, trailing zeros included, so
    // 1.50 has 2. In exponent form it comes from the mantissa: 1.25E-3 has 2 decimals and gives 2,
    // while 25E3 and 1E-05 have no point and give their number of digits, 2 and 1. A zero mantissa
    // takes the size of the exponent instead, so 0E-05 gives 5 and 0E+00 gives 0. Hexadecimal
    // numbers have precision 0.
    const Case cases[] = {
        {"1", 1, 0, false},           {"0.001", 0.001, 3, false},  {"1.50", 1.5, 2, false},
        {"1E-05", 1e-5, 1, true},     {"1.25E-3", 1.25e-3, 2, true}, {"25E3", 25e3, 2, true},
        {"0E-05", 0, 5, true},        {"0E-10", 0, 10, true},      {"0E-08", 0, 8, true},
        {"0E+00", 0, 0, true},        {"1e-05", 1e-5, 1, true},    {"2.5e-7", 2.5e-7, 1, true},
        {"0x10", 16, 0, false},
    };
    for (const Case& c : cases) {
        Loaded loaded(WithNodes("", "BO_ 1 M: 8 Vector__XXX\n SG_ S : 0|8@1+ (" + std::string(c.factor)
                                        + ",0) [0|1] \"\" Vector__XXX\n"));
        ASSERT_TRUE(loaded.result) << c.factor;
        const IDbcSignal* s = loaded->GetSignal(0);
        EXPECT_DOUBLE_EQ(s->GetFactor(), c.value) << c.factor;
        EXPECT_EQ(s->GetFactorPrecision(), c.precision) << c.factor;
        EXPECT_EQ(s->IsFactorExponential(), c.exponential) << c.factor;
        // The text is returned as the file wrote it, so "1E-05" and "1e-05" stay different
        // although they have the same value.
        EXPECT_STREQ(s->GetFactorText(), c.factor) << c.factor;
    }
}

TEST(DbcReaderSignalTest, Multiplexing)
{
    struct Case {
        const char* indicator;
        DbcMultiplexType type;
        int32_t value;
    };
    // A plain switch has the value -1, because it is not selected by one. A mark such as m1M, a
    // multiplexed signal that is itself a switch, is reported as multiplexed with value 1; its
    // second role shows just in the indicator text. The number may be hexadecimal, as m0x10 gives
    // 16.
    const Case cases[] = {
        {"M", DbcMultiplexType::MultiplexerSwitch, -1},
        {"m5", DbcMultiplexType::MultiplexedSignal, 5},
        {"m1M", DbcMultiplexType::MultiplexedSignal, 1},
        {"m0x10", DbcMultiplexType::MultiplexedSignal, 16},
    };
    for (const Case& c : cases) {
        Loaded loaded(WithNodes("", "BO_ 1 M: 8 Vector__XXX\n SG_ S " + std::string(c.indicator)
                                        + " : 0|8@1+ (1,0) [0|1] \"\" Vector__XXX\n"));
        ASSERT_TRUE(loaded.result) << c.indicator;
        const IDbcSignal* s = loaded->GetSignal(0);
        EXPECT_EQ(s->GetMultiplexType(), c.type) << c.indicator;
        EXPECT_EQ(s->GetMultiplexValue(), c.value) << c.indicator;
        EXPECT_STREQ(s->GetMultiplexIndicator(), c.indicator) << c.indicator;
    }
}

TEST(DbcReaderSignalTest, LenientForms)
{
    // A unit may hold a colon; receivers split at commas and blanks; a blank
    // before the "@" of the layout is accepted.
    Loaded loaded(WithNodes("A B", "BO_ 1 M: 8 A\n"
                                   " SG_ S : 0|8 @1+ (1,0) [0|1] \"m:s\" A, B\n"));
    // The colon in "m:s" must not be confused with the one behind the signal name, which separates
    // the name from the layout.
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded);
    const IDbcSignal* s = loaded->GetSignal(0);
    EXPECT_STREQ(s->GetUnit(), "m:s");
    EXPECT_EQ(s->GetBitSize(), 8);
    EXPECT_EQ(s->GetByteOrderChar(), '1');
    EXPECT_EQ(s->GetReceiversCount(), 2u);
}

// The messages with their senders and signals with their receivers
// (undeclared names marked "?"), for the tests of statements on one line.
std::string Matrix(const NetConfigDbcFile& file)
{
    // A message with sender A and a signal at bit 8 received by A and the undeclared X comes out
    // as "M<A> T@8[A,?X];". The expected texts in the tests below depend on every character of
    // this form.
    std::string text;
    for (const DbcMessage* message : file.GetMessageList()) {
        text += message->GetNameText() + "<";
        // There are three outcomes: a declared sender gives its name, an undeclared one its name
        // behind "?", and a message with neither gives an empty pair of brackets.
        if (const DbcNode* sender = message->GetSenderNode()) {
            text += sender->GetNameText();
        } else if (!message->GetUndeclaredSender().empty()) {
            text += "?" + message->GetUndeclaredSender();
        }
        text += ">";
        for (const DbcSignal* signal : message->GetSignalList()) {
            text += " " + signal->GetNameText() + "@" + std::to_string(signal->GetStartBit()) + "[";
            std::string names;
            // Declared and undeclared receivers are visited in one sequence, so the text shows the
            // order in which they were listed. The comma is put in front of each name except the
            // first.
            signal->ForEachReceiverName([&names](std::string_view name, bool declared) {
                names += (names.empty() ? "" : ",") + std::string(declared ? "" : "?") + std::string(name);
            });
            text += names + "]";
        }
        text += ";";
    }
    return text;
}

TEST(DbcReaderSignalTest, StatementsRunTogetherOnOneLine)
{
    // A line break lost between two statements: the statement keyword in a
    // receiver list (or behind a sender) begins the next statement, read
    // with the number of the line it stands on. A node of that name stays a
    // receiver; a keyword with nothing behind it is a name.
    struct Case {
        const char* name;
        const char* nodes;
        const char* body;
        const char* matrix;
        const char* log;
    };
    const Case cases[] = {
        {"two signals", "A B",
         "BO_ 1 M: 8 A\n"
         " SG_ S : 0|8@1+ (1,0) [0|255] \"m/s\" Vector__XXX  SG_ T : 8|8@1+ (1,0) [0|255] \"m/s\" A,B\n",
         "M<A> S@0[] T@8[A,B];", ""},
        {"three signals, one naming what is not declared", "A",
         "BO_ 1 M: 8 A\n"
         " SG_ S : 0|8@1+ (1,0) [0|255] \"\" A SG_ T : 8|8@1+ (1,0) [0|255] \"\" X SG_ U : 16|8@1+ (1,0) [0|255] \"\" A\n",
         "M<A> S@0[A] T@8[?X] U@16[A];",
         "Missing node definition: X. Line(5) SG_ T : 8|8@1+ (1,0) [0|255] \"\" X.\n"},
        {"a signal behind its message", "A B",
         "BO_ 1 M: 8 A SG_ S : 0|8@1+ (1,0) [0|255] \"\" B\n", "M<A> S@0[B];", ""},
        {"a message behind a signal", "A B",
         "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" B BO_ 2 N: 8 B\n SG_ T : 0|8@1+ (1,0) [0|255] \"\" A\n",
         "M<A> S@0[B];N<B> T@0[A];", ""},
        {"a comment behind a signal", "A",
         "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" A CM_ SG_ 1 S \"note\";\n", "M<A> S@0[A];", ""},
        {"a node named as the keyword", "A SG_",
         "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" A SG_ T\n", "M<A> S@0[A,SG_,?T];",
         "Missing node definition: T. Line(5) SG_ S : 0|8@1+ (1,0) [0|255] \"\" A SG_ T.\n"},
        {"the keyword alone at the end", "A",
         "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" A SG_\n", "M<A> S@0[A,?SG_];",
         "Missing node definition: SG_. Line(5) SG_ S : 0|8@1+ (1,0) [0|255] \"\" A SG_.\n"},
        {"a quoted keyword is a unit", "A",
         "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"SG_\" A\n", "M<A> S@0[A];", ""},
    };
    for (const Case& c : cases) {
        Loaded loaded(WithNodes(c.nodes, c.body));
        EXPECT_TRUE(loaded.result) << c.name << ": " << loaded.Log();
        EXPECT_EQ(Matrix(*loaded.file), c.matrix) << c.name;
        EXPECT_EQ(loaded.Log(), c.log) << c.name;
        // The expected status follows from the log: an empty string has a zero as its first
        // character and means Loaded, while a logged missing node means UnresolvedReference. This
        // holds because the rows expect no other kind of report.
        EXPECT_EQ(loaded.Status(), *c.log ? DbcLoadStatus::UnresolvedReference : DbcLoadStatus::Loaded) << c.name;
    }
    // The matrix does not contain comments, so the table above cannot show that the CM_ statement
    // behind the signal was applied. It is checked here by its effect on S.
    Loaded comment(WithNodes("A", "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" A CM_ SG_ 1 S \"note\";\n"));
    EXPECT_STREQ(comment->GetSignal(0)->GetComment(), "note");
}

TEST(DbcReaderSignalTest, NamesNoStatementCouldHoldAreLeftOut)
{
    // What the token splitting leaves of a broken list (a colon, a quote, a
    // semicolon in a name) names no node and could not be written as one
    // name again: it is reported and left out, and reading goes on.
    Loaded loaded(WithNodes("A", "BO_ 1 M: 8 A;\n"
                                 " SG_ S : 0|8@1+ (1,0) [0|255] \"\" A \"x\" :,B:\n"));
    EXPECT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::UnresolvedReference);
    // The sender is "A;" with its semicolon, so the message has neither a sender nor an undeclared
    // one, not even a "?" entry. The good receiver A in front of the broken names is kept.
    EXPECT_EQ(Matrix(*loaded.file), "M<> S@0[A];");
    // The splitting at blanks and commas leaves three bad receivers, the quoted x, the lone colon
    // and B with its colon. Each has its own log line, and each line quotes the whole statement.
    EXPECT_EQ(loaded.Log(), "Malformed node name: A;. Line(4) BO_ 1 M: 8 A;.\n"
                            "Malformed node name: \"x\". Line(5) SG_ S : 0|8@1+ (1,0) [0|255] \"\" A \"x\" :,B:.\n"
                            "Malformed node name: :. Line(5) SG_ S : 0|8@1+ (1,0) [0|255] \"\" A \"x\" :,B:.\n"
                            "Malformed node name: B:. Line(5) SG_ S : 0|8@1+ (1,0) [0|255] \"\" A \"x\" :,B:.\n");
}

TEST(DbcReaderSignalTest, MalformedSignals)
{
    struct Case {
        const char* line;
        const char* log;
        bool attached;
    };
    // The last field tells whether the signal is already in the file when the error is found. A
    // missing colon is noticed before the signal is added; errors in the layout's numbers or a
    // statement that ends too early are noticed afterwards, so an incomplete signal remains.
    const Case cases[] = {
        {"SG_ S 0|8@1+ (1,0) [0|1] \"\" X", "Malformed signal section. Line(5) SG_ S 0|8@1+ (1,0) [0|1] \"\" X\n", false},
        {"SG_ S : 0|8@1+ (abc,0) [0|1] \"\" Vector__XXX",
         "Check Factor or Offset inside signal section. Line(5) SG_ S : 0|8@1+ (abc,0) [0|1] \"\" Vector__XXX.\n", true},
        {"SG_ S : 0|8@1+ (1,0) [0|x] \"\" Vector__XXX",
         "Check Min or Max inside signal section. Line(5) SG_ S : 0|8@1+ (1,0) [0|x] \"\" Vector__XXX.\n", true},
        {"SG_ S : 0|8@1+ (1,0)", "Malformed signal section. Line(5) SG_ S : 0|8@1+ (1,0)\n", true},
    };
    for (const Case& c : cases) {
        Loaded loaded(WithNodes("", "BO_ 1 M: 8 Vector__XXX\n" + std::string(c.line) + "\nBO_ 2 N: 8 Vector__XXX\n"));
        EXPECT_FALSE(loaded.result) << c.line;
        EXPECT_EQ(loaded.Status(), DbcLoadStatus::BadSignal) << c.line;
        EXPECT_EQ(loaded.Log(), c.log) << c.line;
        EXPECT_EQ(loaded->GetSignalsCount(), c.attached ? 1u : 0u) << c.line;
        // The second message stands behind the broken signal, so a count of 1 shows that reading
        // ended there.
        EXPECT_EQ(loaded->GetMessagesCount(), 1u) << c.line;
    }
    // One unreadable number spoils the pair: the offset 5 is readable, yet both factor and offset
    // are left at 0.
    Loaded failed(WithNodes("", "BO_ 1 M: 8 Vector__XXX\n SG_ S : 0|8@1+ (abc,5) [0|1] \"\" Vector__XXX\n"));
    EXPECT_DOUBLE_EQ(failed->GetSignal(0)->GetFactor(), 0.0);
    EXPECT_DOUBLE_EQ(failed->GetSignal(0)->GetOffset(), 0.0);
}

TEST(DbcReaderSignalTest, StartBitAndBitSizeMustBeNumbersOfSixteenBits)
{
    struct Case {
        const char* layout;
        bool accepted;
        uint16_t startBit;
        uint16_t bitSize;
    };
    // 65535 is the largest value that fits; 70000 is refused and leaves 0, not the remainder 4464
    // that cutting to sixteen bits would give. Start bit and size are read independently, so x|8
    // still yields the size 8 and 7|y the start bit 7. Without the bar, the only number counts as
    // the start bit. The third row is accepted in a message of 8 bytes, so the reader does not
    // compare the layout with the message size.
    const Case cases[] = {
        {"7|8@1+", true, 7, 8},
        {"0x10|0x8@1+", true, 16, 8},
        {"65535|1600@1+", true, 65535, 1600},
        {"70000|8@1+", false, 0, 8},
        {"x|8@1+", false, 0, 8},
        {"|8@1+", false, 0, 8},
        {"-1|8@1+", false, 0, 8},
        {"7x|8@1+", false, 0, 8},
        {"7|70000@1+", false, 7, 0},
        {"7|y@1+", false, 7, 0},
        {"8@1+", false, 8, 0},
    };
    for (const Case& c : cases) {
        const std::string line = " SG_ S : " + std::string(c.layout) + " (1,0) [0|1] \"\" Vector__XXX";
        Loaded loaded(WithNodes("", "BO_ 1 M: 8 Vector__XXX\n" + line + "\nBO_ 2 N: 8 Vector__XXX\n"));
        EXPECT_EQ(loaded.result, c.accepted) << c.layout;
        // The signal is in the file even when its layout is refused, which makes it possible to
        // check what was read of it.
        ASSERT_EQ(loaded->GetSignalsCount(), 1u) << c.layout;
        EXPECT_EQ(loaded->GetSignal(0)->GetStartBit(), c.startBit) << c.layout;
        EXPECT_EQ(loaded->GetSignal(0)->GetBitSize(), c.bitSize) << c.layout;
        if (c.accepted) {
            EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded) << c.layout;
            EXPECT_EQ(loaded->GetMessagesCount(), 2u) << c.layout;
        } else {
            // As any other malformed layout: status 12 and the statement, reading stops.
            EXPECT_EQ(loaded.Status(), DbcLoadStatus::BadSignal) << c.layout;
            // The statement is logged without its leading blank, so the expected text drops the
            // first character of the line.
            EXPECT_EQ(loaded.Log(), "Malformed signal section. Line(5) " + line.substr(1) + "\n") << c.layout;
            EXPECT_EQ(loaded->GetMessagesCount(), 1u) << c.layout;
        }
    }
}

TEST(DbcReaderSignalTest, HugeNumbersReadAsInfinity)
{
    Loaded loaded(WithNodes("", "BO_ 1 M: 8 Vector__XXX\n"
                                " SG_ S : 0|8@1+ (1,0) [0|4.4E+481] \"\" Vector__XXX\n"));
    ASSERT_TRUE(loaded.result);
    // 4.4E+481 is beyond the largest double, about 1.8E+308. The value becomes infinity and the
    // load still succeeds; the number as written survives in the text, so code that needs it has
    // to use that.
    EXPECT_TRUE(std::isinf(loaded->GetSignal(0)->GetMaximum()));
    EXPECT_STREQ(loaded->GetSignal(0)->GetMaximumText(), "4.4E+481");
}

// A message without sender keeps the transmitters BO_TX_BU_ names (cantools
// 43: senders Vector__XXX and B); a statement about a missing message is
// kept as written.
TEST(DbcReaderMessageTest, Transmitters)
{
    Loaded loaded(WithNodes("A B C", "BO_ 1 M: 8 A\nBO_ 2 N: 8 Vector__XXX\n"
                                     "BO_TX_BU_ 1 : A,B, C;\n"
                                     "BO_TX_BU_ 2 : B;\n"
                                     "BO_TX_BU_ 3 : B;\n"));
    EXPECT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::UnresolvedReference);
    EXPECT_EQ(loaded.Log(), "Missing message definition: 3. Line(8) BO_TX_BU_ 3 : B;.\n");
    const IDbcMessage* m = loaded->GetMessage(0);
    // A is the sender and is named again in the BO_TX_BU_ list, yet it is counted once. The names
    // may be separated by a comma with or without a blank.
    ASSERT_EQ(m->GetTransmittersCount(), 3u);
    EXPECT_STREQ(m->GetTransmitter(0)->GetName(), "A");
    EXPECT_STREQ(m->GetTransmitter(1)->GetName(), "B");
    EXPECT_STREQ(m->GetTransmitter(2)->GetName(), "C");
    // N has no sender, so its list holds just the node from the statement; Vector__XXX takes no
    // place in it.
    ASSERT_EQ(loaded->GetMessage(1)->GetTransmittersCount(), 1u);
    EXPECT_STREQ(loaded->GetMessage(1)->GetTransmitter(0)->GetName(), "B");
    ASSERT_EQ(loaded->GetKeptStatements().size(), 1u);
    EXPECT_EQ(loaded->GetKeptStatements()[0].text, "BO_TX_BU_ 3 : B;");
    EXPECT_TRUE(loaded->GetKeptStatements()[0].unresolved);
}

TEST(DbcReaderDriverTest, NetworkNameFromDbNameOrPath)
{
    struct Case {
        const wchar_t* path;
        const char* name;
    };
    // Both kinds of slash separate folders, even mixed in one path, and the name begins behind the
    // last of them. A dot in a folder name is therefore no extension, as /dir.d/noext shows. The
    // case of the extension does not matter, and an empty path gives an empty name.
    const Case cases[] = {
        {L"/a/b/net.dbc", "net"},      {L"C:\\x\\y.z.dbc", "y.z"}, {L"mixed/dir\\file.DBC", "file"},
        {L"noext", "noext"},           {L"/dir.d/noext", "noext"}, {L"", ""},
    };
    for (const Case& c : cases) {
        // No file is read in this loop. The path is set by hand and the name is derived from it in
        // a second step, so UpdateNetworkName has to follow SetPath.
        NetConfigDbcFile file;
        file.SetPath(c.path);
        file.UpdateNetworkName();
        EXPECT_STREQ(file.GetNetworkName(), c.name);
    }
    // A value of the attribute DBName takes precedence over the file name. The definition has to
    // be there as well, because a value without one is just kept as an unresolved statement.
    Loaded named("BA_DEF_ \"DBName\" STRING;\nBA_ \"DBName\" \"Body\";\n");
    EXPECT_STREQ(named->GetNetworkName(), "Body");
}

TEST(DbcReader, ByteOrderMarkAtTheStartIsSkipped)
{
    const std::string body = "VERSION \"1.0\"\r\n\r\nBU_: A B\r\n\r\nBO_ 100 M: 8 A\r\n"
                             " SG_ S : 0|8@1+ (1,0) [0|255] \"\" B\r\n";
    // The mark is written as a literal of its own in front of BU_. In a single literal the B would
    // be read as a further hex digit of the last escape. The last row expects version and message
    // to remain, because they were read before the line that stops the load.
    const struct {
        const char* name;
        std::string text;
        bool result;
        DbcLoadStatus status;
        std::string version;
        size_t messages;
    } cases[] = {
        {"no mark", body, true, DbcLoadStatus::Loaded, "1.0", 1},
        {"mark before the first statement", "\xEF\xBB\xBF" + body, true, DbcLoadStatus::Loaded, "1.0", 1},
        {"mark before a blank first line", "\xEF\xBB\xBF\r\n" + body, true, DbcLoadStatus::Loaded, "1.0", 1},
        {"mark in a later line", body + "\xEF\xBB\xBF" + "BU_: C\r\n", false, DbcLoadStatus::UndefinedTag, "1.0", 1},
    };
    for (const auto& c : cases) {
        Loaded loaded(c.text);
        // The log is added to the failure text, since the table does not compare it: it would name
        // the statement that stopped the read.
        EXPECT_EQ(loaded.result, c.result) << c.name << "\n" << loaded->GetLog();
        EXPECT_EQ(loaded->GetStatus(), c.status) << c.name;
        EXPECT_STREQ(loaded->GetDbcVersion(), c.version.c_str()) << c.name;
        EXPECT_EQ(loaded->GetMessagesCount(), c.messages) << c.name;
    }
}

} // namespace
