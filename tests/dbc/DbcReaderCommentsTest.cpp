// The DBC reader: environment variables and comments.
#include <gtest/gtest.h>

#include <string>

#include "DbcTestUtil.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "util/TextFile.h"

namespace {

using dbctest::Loaded;
using dbctest::WithNodes;

// The fields of an EV_ statement stand in a fixed order: type, [minimum|maximum], unit, initial
// value, id, access keyword, access nodes. The 5 is therefore the initial value and the 3 the id,
// and values that differ from one another show up a swap of neighbouring fields.
TEST(DbcReaderEnvironmentVariableTest, EveryField)
{
    Loaded loaded("EV_ V: 0 [0|100] \"km\" 5 3 DUMMY_NODE_VECTOR0 Vector__XXX;\n");
    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded->GetEnvironmentVariablesCount(), 1u);
    const IDbcEnvironmentVariable* v = loaded->GetEnvironmentVariable(0);
    EXPECT_STREQ(v->GetName(), "V");
    EXPECT_EQ(v->GetType(), DbcEnvVarType::Integer);
    EXPECT_STREQ(v->GetTypeName(), "integer");
    EXPECT_DOUBLE_EQ(v->GetMinimum(), 0);
    EXPECT_DOUBLE_EQ(v->GetMaximum(), 100);
    EXPECT_STREQ(v->GetUnit(), "km");
    EXPECT_DOUBLE_EQ(v->GetInitialValue(), 5);
    EXPECT_EQ(v->GetId(), 3u);
    EXPECT_EQ(v->GetAccessType(), DbcEnvVarAccessType::Unrestricted);
    EXPECT_STREQ(v->GetAccessTypeName(), "unrestricted");
    EXPECT_STREQ(v->GetAccessTypeKeyword(), "DUMMY_NODE_VECTOR0");
    // An access node is held as a name. No BU_ line declares a node here, and Vector__XXX still
    // counts as one entry, whereas the same word as the sender of a message gives no sender at
    // all.
    ASSERT_EQ(v->GetAccessNodesCount(), 1u);
    EXPECT_STREQ(v->GetAccessNode(0), "Vector__XXX");
}

TEST(DbcReaderEnvironmentVariableTest, Codes)
{
    struct Case {
        const char* type;
        const char* access;
        DbcEnvVarType typeCode;
        const char* typeWord;
        DbcEnvVarAccessType accessCode;
        const char* accessWord;
    };
    // Each row checks a type code and an access keyword together. A type of 3 and the suffix 8001
    // both map to Undefined without failing the load, and the keyword is returned as the file
    // spelled it, so the number is not lost when the enum has no value for it.
    const Case cases[] = {
        {"1", "DUMMY_NODE_VECTOR1", DbcEnvVarType::Float, "float", DbcEnvVarAccessType::Read, "read"},
        {"2", "DUMMY_NODE_VECTOR2", DbcEnvVarType::String, "string", DbcEnvVarAccessType::Write, "write"},
        {"3", "DUMMY_NODE_VECTOR3", DbcEnvVarType::Undefined, "undefined", DbcEnvVarAccessType::ReadWrite,
         "readWrite"},
        {"0", "DUMMY_NODE_VECTOR8001", DbcEnvVarType::Integer, "integer", DbcEnvVarAccessType::Undefined,
         "undefined"},
    };
    for (const Case& c : cases) {
        Loaded loaded("EV_ V: " + std::string(c.type) + " [0|1] \"\" 0 1 " + c.access + " A, B;\n");
        ASSERT_TRUE(loaded.result) << c.access;
        const IDbcEnvironmentVariable* v = loaded->GetEnvironmentVariable(0);
        EXPECT_EQ(v->GetType(), c.typeCode) << c.type;
        EXPECT_STREQ(v->GetTypeName(), c.typeWord) << c.type;
        EXPECT_EQ(v->GetAccessType(), c.accessCode) << c.access;
        EXPECT_STREQ(v->GetAccessTypeName(), c.accessWord) << c.access;
        EXPECT_STREQ(v->GetAccessTypeKeyword(), c.access) << c.access;
        EXPECT_EQ(v->GetAccessNodesCount(), 2u) << c.access;
    }
}

TEST(DbcReaderEnvironmentVariableTest, Malformed)
{
    // The access node is missing, which leaves eight words. This check of the shape comes before
    // the variable is added, so the count stays 0. The ";." in the log is the semicolon of the
    // statement followed by the full stop of the log line.
    Loaded eight("EV_ V: 0 [0|100] \"km\" 5 3 DUMMY_NODE_VECTOR0;\n");
    EXPECT_FALSE(eight.result);
    EXPECT_EQ(eight.Status(), DbcLoadStatus::BadEnvironmentVariable);
    EXPECT_EQ(eight.Log(), "Check Dbc Environment Variable. Line(1) EV_ V: 0 [0|100] \"km\" 5 3 DUMMY_NODE_VECTOR0;.\n");
    EXPECT_EQ(eight->GetEnvironmentVariablesCount(), 0u);

    // The shape is right here and a number is not. By then the variable is already in the file,
    // with the minimum 7 that could be read and 0 for the unreadable maximum. Reading stops at
    // this line, so the node list below it yields no nodes.
    Loaded range("EV_ V: 0 [7|max] \"\" 0 3 DUMMY_NODE_VECTOR0 A;\nBU_: B\n");
    EXPECT_FALSE(range.result);
    EXPECT_EQ(range.Status(), DbcLoadStatus::BadEnvironmentVariable);
    EXPECT_EQ(range.Log(), "Check Min or Max inside Dbc Environment Variable. Line(1) EV_ V: 0 [7|max] \"\" 0 3 "
                           "DUMMY_NODE_VECTOR0 A;.\n");
    ASSERT_EQ(range->GetEnvironmentVariablesCount(), 1u);
    EXPECT_DOUBLE_EQ(range->GetEnvironmentVariable(0)->GetMinimum(), 7);
    EXPECT_DOUBLE_EQ(range->GetEnvironmentVariable(0)->GetMaximum(), 0);
    EXPECT_EQ(range->GetNodesCount(), 0u);

    Loaded initial("EV_ V: 0 [0|1] \"\" abc 3 DUMMY_NODE_VECTOR0 A;\n");
    EXPECT_EQ(initial.Status(), DbcLoadStatus::BadEnvironmentVariable);
    EXPECT_EQ(initial.Log(), "Check Initial value inside Dbc Environment Variable. Line(1) EV_ V: 0 [0|1] \"\" abc 3 "
                             "DUMMY_NODE_VECTOR0 A;.\n");
}

TEST(DbcReaderEnvironmentVariableTest, Data)
{
    // V is defined and takes the size 8, which also makes it a data variable. W has no EV_
    // statement; that gives the status UnresolvedReference, but the load still succeeds, unlike
    // the malformed section below.
    Loaded loaded("EV_ V: 0 [0|1] \"\" 0 1 DUMMY_NODE_VECTOR0 A;\nENVVAR_DATA_ V: 8;\nENVVAR_DATA_ W: 2;\n");
    EXPECT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::UnresolvedReference);
    EXPECT_EQ(loaded.Log(), "Missing environment variable definition: W. Line(3) ENVVAR_DATA_ W: 2;.\n");
    EXPECT_TRUE(loaded->GetEnvironmentVariable(0)->IsDataVariable());
    EXPECT_EQ(loaded->GetEnvironmentVariable(0)->GetDataSize(), 8u);

    Loaded malformed("ENVVAR_DATA_ V\n");
    EXPECT_EQ(malformed.Status(), DbcLoadStatus::BadEnvironmentVariableData);
    EXPECT_EQ(malformed.Log(), "Malformed environment variable data section. Line(1) ENVVAR_DATA_ V.\n");
}

// The shared start of the comment tests holds one target of each kind, so index 0 finds it in
// every list. It is six lines long, counting the empty one, which is why the statements appended
// to it are logged as Line(7). A line added here shifts those expected numbers.
const char* const kCommentBase = "VERSION \"\"\n\nBU_: A\nBO_ 100 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|1] \"\" A\n"
                                 "EV_ V: 0 [0|1] \"\" 0 1 DUMMY_NODE_VECTOR0 A;\n";

TEST(DbcReaderCommentTest, EveryTarget)
{
    Loaded loaded(std::string(kCommentBase) + "CM_ \"Net\";\n"
                                              "CM_ BU_ A \"Node\";\n"
                                              "CM_ BO_ 100 \"Message\";\n"
                                              "CM_ SG_ 100 S \"Signal\";\n"
                                              "CM_ EV_ V \"Variable\";\n"
                                              "CM_ BU_ A \"fam \\\"1\\\"\";\n");
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded);
    EXPECT_STREQ(loaded->GetComment(), "Net");
    // Node A has two comments, and the later one replaces "Node". Its escaped quotes come back as
    // plain quotes.
    EXPECT_STREQ(loaded->GetNode(0)->GetComment(), "fam \"1\"");
    EXPECT_STREQ(loaded->GetMessage(0)->GetComment(), "Message");
    EXPECT_STREQ(loaded->GetSignal(0)->GetComment(), "Signal");
    EXPECT_STREQ(loaded->GetEnvironmentVariable(0)->GetComment(), "Variable");
}

TEST(DbcReaderCommentTest, JoinedOverLines)
{
    // Three lines with CR LF; a statement behind the ";" of the last line is read on its own.
    Loaded loaded(std::string(kCommentBase) + "CM_ SG_ 100 S \"first\r\n"
                                              "\r\n"
                                              "   indented third\"; CM_ BO_ 100 \"after\";\r\n"
                                              "BA_DEF_ \"X\" STRING;\n");
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded);
    // The line breaks inside the quotes are part of the text: the empty second line survives as
    // two breaks in a row, and the indentation of the third line is not trimmed.
    EXPECT_STREQ(loaded->GetSignal(0)->GetComment(), "first\r\n\r\n   indented third");
    EXPECT_STREQ(loaded->GetMessage(0)->GetComment(), "after");
    EXPECT_EQ(loaded->GetAttributeDefinitionsCount(), 1u);

    // A comment without its ";" ends where the next statement starts.
    Loaded open(std::string(kCommentBase) + "CM_ \"open\"\nCM_ BO_ 100 \"m\";\n");
    EXPECT_EQ(open.Status(), DbcLoadStatus::Loaded);
    EXPECT_STREQ(open->GetComment(), "open");
    EXPECT_STREQ(open->GetMessage(0)->GetComment(), "m");
}

TEST(DbcReaderCommentTest, BlanksAtTheEndsOfItsLinesStay)
{
    // The input mixes LF and CR LF, but the joined text has CR LF at both breaks. Blanks and tabs
    // before a break belong to the comment; those behind the closing semicolon do not, and they do
    // not disturb the statement either.
    Loaded loaded(std::string(kCommentBase) + "CM_ SG_ 100 S \"first line \t\n"
                                              "second  \r\n"
                                              "  third\";  \n"
                                              "CM_ BO_ 100 \"one line \"  \n");
    ASSERT_TRUE(loaded.result) << loaded.Log();
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded) << loaded.Log();
    EXPECT_STREQ(loaded->GetSignal(0)->GetComment(), "first line \t\r\nsecond  \r\n  third");
    EXPECT_STREQ(loaded->GetMessage(0)->GetComment(), "one line ");
}

TEST(DbcReaderCommentTest, OneLineStatementCountsTheWholeLine)
{
    struct Case {
        const char* name;
        const char* statement;
        DbcLoadStatus status;
        const char* log;
    };
    // A comment that fits on one line is checked by the number of its elements up to the end of
    // the line. With a signal comment behind it the count is 4 + 5 = 9, so the message form, which
    // wants 4, is refused. This differs from a comment joined over several lines, where the rest
    // behind the semicolon is read as a new statement. A line comment behind the semicolon is not
    // counted, and a semicolon inside the quotes ends nothing.
    const Case cases[] = {
        {"words behind the semicolon", "CM_ BO_ 100 \"m\"; junk", DbcLoadStatus::BadComment,
         "Malformed description field section. There should be 4 elements for message description field section, "
         "but there is: 5 elements. Line(7) CM_ BO_ 100 \"m\"; junk.\n"},
        {"a second statement behind the semicolon", "CM_ BO_ 100 \"m\"; CM_ SG_ 100 S \"s\";",
         DbcLoadStatus::BadComment,
         "Malformed description field section. There should be 4 elements for message description field section, "
         "but there is: 9 elements. Line(7) CM_ BO_ 100 \"m\"; CM_ SG_ 100 S \"s\";.\n"},
        {"network comment with a word behind", "CM_ \"n\"; x", DbcLoadStatus::BadComment,
         "Malformed description field section. Line(7) CM_ \"n\"; x.\n"},
        {"line comment behind the semicolon", "CM_ BO_ 100 \"m\"; // note; \"q\"", DbcLoadStatus::Loaded, ""},
        {"semicolon inside the text", "CM_ BO_ 100 \"a; b\";", DbcLoadStatus::Loaded, ""},
    };
    for (const Case& c : cases) {
        // The signal comment on the following line is a probe: it arrives as "next" if reading
        // went on and stays empty if it stopped. In the row with two statements on one line it
        // also shows that the second, "s", was not applied.
        Loaded loaded(std::string(kCommentBase) + c.statement + "\nCM_ SG_ 100 S \"next\";\n");
        EXPECT_EQ(loaded.Status(), c.status) << c.name;
        EXPECT_EQ(loaded.Log(), c.log) << c.name;
        const bool read = c.status == DbcLoadStatus::Loaded;
        EXPECT_EQ(loaded.result, read) << c.name;
        // Reading stops at a malformed statement, before the next line.
        EXPECT_STREQ(loaded->GetSignal(0)->GetComment(), read ? "next" : "") << c.name;
    }
    Loaded noted(std::string(kCommentBase) + "CM_ BO_ 100 \"a; b\"; // note\n");
    EXPECT_STREQ(noted->GetMessage(0)->GetComment(), "a; b");
    // The line comment is split off and kept as a statement of its own, so the text of the message
    // comment ends at its closing quote.
    ASSERT_EQ(noted->GetKeptStatements().size(), 1u);
    EXPECT_EQ(noted->GetKeptStatements()[0].text, "// note");
}

TEST(DbcReaderCommentTest, Malformed)
{
    struct Case {
        const char* statement;
        const char* log;
    };
    // The count is checked against the kind of target: 4 elements for a node, 5 for a signal,
    // which needs the message id as well as its name. "CM_ BO_ 100 abc;" has the right count but
    // no quoted text, so it gets the general wording without numbers.
    const Case cases[] = {
        {"CM_ BU_ A B \"x\";",
         "Malformed description field section. There should be 4 elements for node description field section, but "
         "there is: 5 elements. Line(7) CM_ BU_ A B \"x\";.\n"},
        {"CM_ SG_ 100 \"x\";",
         "Malformed description field section. There should be 5 elements for signal description field section, but "
         "there is: 4 elements. Line(7) CM_ SG_ 100 \"x\";.\n"},
        {"CM_ \"a\" \"b\";", "Malformed description field section. Line(7) CM_ \"a\" \"b\";.\n"},
        {"CM_ BO_ 100 abc;", "Malformed description field section. Line(7) CM_ BO_ 100 abc;.\n"},
        {"CM_;", "Malformed description field section. Line(7) CM_;.\n"},
    };
    for (const Case& c : cases) {
        Loaded loaded(std::string(kCommentBase) + c.statement + "\n");
        EXPECT_FALSE(loaded.result) << c.statement;
        EXPECT_EQ(loaded.Status(), DbcLoadStatus::BadComment) << c.statement;
        EXPECT_EQ(loaded.Log(), c.log) << c.statement;
        EXPECT_STREQ(loaded->GetMessage(0)->GetComment(), "") << c.statement;
    }
}

TEST(DbcReaderCommentTest, CommentCutByTheLimitIsReportedAsTooLong)
{
    // A comment (or any joined statement) that stopped at the longest line or
    // statement the reader holds is too long, not malformed: the log says so
    // alone, as for any line too long.
    const size_t limit = TextFile::kDefaultLineLimit;
    // Each round adds 61 bytes, 60 letters and the line break, until the text is larger than the
    // limit. No single line comes near the limit; the sum of them passes it.
    std::string shortLines;
    while (shortLines.size() <= limit) {
        shortLines += std::string(60, 'x') + "\n";
    }
    // One such line fits within the limit, but two of them together exceed it by 2000 bytes. This
    // relies on the limit being well above 2000.
    const std::string half(limit / 2 + 1000, 'y');
    const struct {
        const char* name;
        std::string statement;
        const char* says;
    } cases[] = {
        {"quoted text over many lines", "CM_ BO_ 1 \"start\n" + shortLines + "end\";\n", ") makes its statement too long: "},
        {"two long lines, the first closing the quote", "CM_ BO_ 1 \"a" + half + "\"\n\"" + half + "\";\n",
         ") makes its statement too long: "},
        {"a line of the quoted text too long", "CM_ BO_ 1 \"a\n" + std::string(limit + 1, 'z') + "\";\n",
         ") is too long: "},
        {"a value table", "VAL_TABLE_ T 0 \"a\n" + shortLines + "\" ;\n", ") makes its statement too long: "},
    };
    for (const auto& c : cases) {
        // The long statement stands between two messages. M is read before it and N would follow
        // it, so a count of 1 proves that reading stopped in between.
        Loaded loaded(WithNodes("A", "BO_ 1 M: 8 A\n" + c.statement + "BO_ 2 N: 8 A\n"));
        EXPECT_FALSE(loaded.result) << c.name;
        EXPECT_EQ(loaded.Status(), DbcLoadStatus::UndefinedTag) << c.name;
        const std::string log = loaded.Log();
        // rfind with position 0 can match at the very start alone, so this tests that the log
        // begins with "Line(" and that no other report precedes it. The failure texts are cut to
        // 300 characters to keep the output readable.
        EXPECT_EQ(log.rfind("Line(", 0), 0u) << c.name << ": " << log.substr(0, 300);
        EXPECT_NE(log.find(c.says), std::string::npos) << c.name << ": " << log.substr(0, 300);
        EXPECT_EQ(log.find("Malformed"), std::string::npos) << c.name << ": " << log.substr(0, 300);
        EXPECT_EQ(loaded->GetMessagesCount(), 1u) << c.name << ": nothing after it is read";
    }
}

TEST(DbcReaderCommentTest, MissingTargets)
{
    struct Case {
        const char* statement;
        const char* log;
    };
    // The id is looked up by value but reported as written: 0x65 is 101, and the base has just
    // message 100. In the last row the "[" ends the hex escape, so the byte is 0x1B and the rest
    // is ordinary text.
    const Case cases[] = {
        {"CM_ BO_ 0x65 \"x\";", "Missing message definition: 0x65. Line(7) CM_ BO_ 0x65 \"x\";.\n"},
        {"CM_ SG_ 100 T \"x\";", "Missing signal definition: T. Line(7) CM_ SG_ 100 T \"x\";.\n"},
        {"CM_ BU_ Z \"x\";", "Missing node definition: Z. Line(7) CM_ BU_ Z \"x\";.\n"},
        {"CM_ EV_ W \"x\";", "Missing environment variable definition: W. Line(7) CM_ EV_ W \"x\";.\n"},
        // A control byte in the name is shown by its code, in the name as in the statement.
        {"CM_ BU_ Z\x1B[2J \"x\";", "Missing node definition: Z\\x1B[2J. Line(7) CM_ BU_ Z\\x1B[2J \"x\";.\n"},
    };
    for (const Case& c : cases) {
        Loaded loaded(std::string(kCommentBase) + c.statement + "\n");
        EXPECT_TRUE(loaded.result) << c.statement;
        EXPECT_EQ(loaded.Status(), DbcLoadStatus::UnresolvedReference) << c.statement;
        EXPECT_EQ(loaded.Log(), c.log) << c.statement;
        // Kept as written, to be written back.
        ASSERT_EQ(loaded->GetKeptStatements().size(), 1u) << c.statement;
        // The kept text is compared with the raw statement. For the name with the control byte
        // this means that the escaping applies to the log, while the byte itself stays in what is
        // kept.
        EXPECT_EQ(loaded->GetKeptStatements()[0].text, c.statement);
        EXPECT_TRUE(loaded->GetKeptStatements()[0].unresolved);
    }
    // 0x64 is 100, so the hexadecimal id finds the message declared with a decimal one.
    Loaded hex(std::string(kCommentBase) + "CM_ BO_ 0x64 \"hex\";\n");
    EXPECT_STREQ(hex->GetMessage(0)->GetComment(), "hex");
}

} // namespace
