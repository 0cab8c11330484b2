// Statements are read by their tokens, not by their lines: a section, a
// block or several entries written on one line give the same model as the
// same text written one statement per line, with no message and no code.
#include "LdfCorpus.h"
#include "LdfModelCompare.h"
#include "LdfModelText.h"
#include "LdfTestUtil.h"

#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfLineReader.h"
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ldftest::DescribeLdf;
using ldftest::Lines;

// Header, nodes, signals and frames that the cases below refer to.
const std::string kHead = Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";",
    "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M, 5 ms, 0.1 ms;",
    "  Slaves: S1, S2;", "}"});
// The numbers fit the frames below: A takes 8 bits and B 16, so F1 with B at offset 8 ends at bit
// 24 and is declared with 3 bytes. B also carries an array as its initial value, whose braces must
// not be taken for the start of a block.
const std::string kSignals =
    Lines({"Signals {", "  A: 8, 0, M, S1;", "  B: 16, {1, 2}, M, S1, S2;", "  C: 4, 3, S1, M;", "}"});
// F2 holds the 4 bits of C at offset 8, which ends at bit 12, hence its size of 2 bytes. The ids
// 0x10 and 0x11 come back as 16 and 17 in the descriptions that the cases look for.
const std::string kFrames = Lines({"Frames {", "  F1: 0x10, M, 3 {", "    A, 0;", "    B, 8;", "  }",
    "  F2: 0x11, S1, 2 {", "    C, 8;", "  }", "}"});

// Both texts of a case are whole files that begin with kHead, because a load keeps nothing of an
// earlier one and sections refer to the nodes and signals by name.
struct LayoutCase {
    const char* name;
    // The text one statement per line, and the same text laid out otherwise.
    std::string lineByLine;
    // This text may still contain line ends. Some cases fold a single block, others a whole
    // section, and one breaks the lines at unusual places.
    std::string oneLine;
    // What the model must hold (a line of DescribeLdf), so that a case that
    // reads nothing from either text fails.
    const char* holds;
};

// When adding a case, write the same entries in the same order in both texts, since the two
// descriptions are compared as plain strings.
std::vector<LayoutCase> Cases()
{
    // The numbers in the expected lines are decimal while the texts use hexadecimal: id 0x3A
    // becomes 58, 0x3D becomes 61, and the configurable frame F2 = 0x11 becomes 17. Leading blanks
    // in an expected line count, as the search anchors it to the start of a line. In the case with
    // the brace on its own line, 'C, 8 }' has no semicolon, so the closing brace alone has to end
    // that entry.
    return {
        {"header statements on one line", kHead,
            "LIN_description_file; LIN_protocol_version = \"2.1\"; LIN_language_version = \"2.1\"; "
            "LIN_speed = 19.2 kbps;\r\nNodes { Master: M, 5 ms, 0.1 ms; Slaves: S1, S2; }\r\n",
            "slave S2"},
        {"signals, arrays among them", kHead + kSignals,
            kHead + "Signals { A: 8, 0, M, S1; B: 16, {1, 2}, M, S1, S2; C: 4, 3, S1, M; }\r\n",
            "signal B size 16 init 1 2"},
        {"each frame on one line", kHead + kSignals + kFrames,
            kHead + kSignals +
                Lines({"Frames {", "  F1: 0x10, M, 3 { A, 0; B, 8; }", "  F2: 0x11, S1, 2 { C, 8; }", "}"}),
            "frame F1 type 0 id 16 size 3 dynamic 0 publisher M signals A B"},
        {"frames section on one line", kHead + kSignals + kFrames,
            kHead + kSignals + "Frames { F1: 0x10, M, 3 { A, 0; B, 8; } F2: 0x11, S1, 2 { C, 8; } }\r\n",
            "frame F2 type 0 id 17 size 2 dynamic 0 publisher S1 signals C"},
        {"frame header and signals on the line of its brace", kHead + kSignals + kFrames,
            kHead + kSignals + Lines({"Frames { F1: 0x10, M, 3", "  { A, 0;", "    B, 8; } F2: 0x11, S1, 2", "{",
                                   "C, 8 }", "}"}),
            "frame F1 type 0 id 16 size 3 dynamic 0 publisher M signals A B"},
        {"diagnostic signals and frames",
            kHead + kSignals +
                Lines({"Diagnostic_signals {", "  MasterReqB0: 8, 0;", "  SlaveRespB0: 8, 0;", "}", "Frames {", "}",
                    "Diagnostic_frames {", "  MasterReq: 0x3C {", "    MasterReqB0, 0;", "  }",
                    "  SlaveResp: 0x3D {", "    SlaveRespB0, 0;", "  }", "}"}),
            kHead + kSignals +
                Lines({"Diagnostic_signals { MasterReqB0: 8, 0; SlaveRespB0: 8, 0; }", "Frames { }",
                    "Diagnostic_frames { MasterReq: 0x3C { MasterReqB0, 0; } SlaveResp: 0x3D { SlaveRespB0, 0; } }"}),
            "frame SlaveResp type 3 id 61 SlaveRespB0"},
        {"sporadic and event-triggered frames", kHead + kSignals + kFrames +
                Lines({"Sporadic_frames {", "  SP: F1, F2;", "}", "Event_triggered_frames {", "  ET: 0x3A, F2;",
                    "}"}),
            kHead + kSignals + kFrames + "Sporadic_frames { SP: F1, F2; } Event_triggered_frames { ET: 0x3A, F2; }\r\n",
            "frame ET type 2 id 58 table - F2"},
        {"schedule entries with command arguments", kHead + kSignals + kFrames +
                Lines({"Schedule_tables {", "  T1 {", "    F1 delay 10 ms;", "    AssignNAD { S1 } delay 20 ms;",
                    "    FreeFormat { 1, 2, 3, 4, 5, 6, 7, 8 } delay 15 ms;",
                    "    AssignFrameIdRange { S1, 0, 1, 2, 3, 4 } delay 10 ms;", "  }", "  T2 {",
                    "    F2 delay 5 ms;", "  }", "}"}),
            kHead + kSignals + kFrames +
                Lines({"Schedule_tables {",
                    "  T1 { F1 delay 10 ms; AssignNAD { S1 } delay 20 ms; FreeFormat { 1, 2, 3, 4, 5, 6, 7, 8 } "
                    "delay 15 ms; AssignFrameIdRange { S1, 0, 1, 2, 3, 4 } delay 10 ms; }",
                    "  T2 { F2 delay 5 ms; } }"}),
            "table T2"},
        {"schedule table named like a command", kHead + kSignals + kFrames +
                Lines({"Schedule_tables {", "  AssignNAD {", "    F1 delay 10 ms;", "  }", "}"}),
            kHead + kSignals + kFrames + "Schedule_tables { AssignNAD { F1 delay 10 ms; } }\r\n", "table AssignNAD"},
        {"node attributes", kHead + kSignals + kFrames +
                Lines({"Node_attributes {", "  S1 {", "    LIN_protocol = \"2.1\";", "    configured_NAD = 0x02;",
                    "    product_id = 0x1E, 0x01, 2;", "    response_error = A;", "    P2_min = 50 ms;",
                    "    configurable_frames {", "      F1;", "      F2 = 0x11;", "    }", "  }", "  S2 {",
                    "    LIN_protocol = \"2.1\";", "    configured_NAD = 0x03;", "  }", "}"}),
            kHead + kSignals + kFrames +
                Lines({"Node_attributes { S1 { LIN_protocol = \"2.1\"; configured_NAD = 0x02; product_id = 0x1E, "
                       "0x01, 2; response_error = A; P2_min = 50 ms; configurable_frames { F1; F2 = 0x11; } }",
                    "  S2 { LIN_protocol = \"2.1\"; configured_NAD = 0x03; } }"}),
            "  configurable F2 1 17"},
        {"signal groups", kHead + kSignals + Lines({"Signal_groups {", "  G: 24 {", "    A, 0;", "    B, 8;", "  }", "}"}),
            kHead + kSignals + "Signal_groups { G: 24 { A, 0; B, 8; } }\r\n", "group G size 24 A B"},
        {"encodings with braces and semicolons in their texts", kHead + kSignals +
                Lines({"Signal_encoding_types {", "  E {", "    logical_value, 0, \"Off; not on\";",
                    "    physical_value, 1, 254, 0.5, -10, \"km/h {x}\";", "    bcd_value;", "  }", "}",
                    "Signal_representation {", "  E: A, B;", "}"}),
            kHead + kSignals +
                "Signal_encoding_types { E { logical_value, 0, \"Off; not on\"; physical_value, 1, 254, 0.5, -10, "
                "\"km/h {x}\"; bcd_value; } } Signal_representation { E: A, B; }\r\n",
            "  value 1 1 254 0.5 [0.5] -10 [-10] [km/h {x}]"},
        {"composite configurations", kHead +
                Lines({"composite {", "  configuration C {", "    S1 {", "      S2;", "    }", "  }", "}"}),
            kHead + "composite { configuration C { S1 { S2; } } }\r\n", "  composite S1 S2"},
    };
}

// The description of the line-by-line text is first checked against a known line and then serves
// as the expected value for the folded text. Comparing the two alone would also pass if both texts
// were read as nothing.
TEST(LdfOneLineLayout, GivesTheModelOfTheLineByLineText)
{
    // The table is built once for the whole loop, and its temporary vector lives until the loop
    // ends, so the reference stays valid.
    for (const LayoutCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A fresh object for each text keeps the result of one layout from hiding a loss in the
        // other.
        NetConfigLdfFile lineByLine;
        // A failure here ends the whole test, not just this case, because without a good reference
        // the later comparisons mean nothing.
        ASSERT_TRUE(lineByLine.LoadText(c.lineByLine)) << lineByLine.GetLog();
        EXPECT_EQ(lineByLine.GetErrorCode(), 0);
        EXPECT_STREQ(lineByLine.GetLog(), "");
        const std::string expected = DescribeLdf(lineByLine);
        // The line end in front ties the expected text to the start of a line, so 'slave S2'
        // cannot match in the middle of another entry. The end is left open: 'table T2' also
        // matches a line that goes on after the name. The very first line of the description
        // cannot be found this way.
        EXPECT_NE(expected.find(std::string("\n") + c.holds), std::string::npos) << expected;
        NetConfigLdfFile oneLine;
        EXPECT_TRUE(oneLine.LoadText(c.oneLine)) << oneLine.GetLog();
        EXPECT_EQ(oneLine.GetErrorCode(), 0);
        EXPECT_STREQ(oneLine.GetLog(), "");
        // Equal descriptions cover order and values of what DescribeLdf prints; a property it does
        // not print would go unnoticed here.
        EXPECT_EQ(DescribeLdf(oneLine), expected);
    }
}

// Cutting the text at each byte puts the end of input inside keywords, quoted texts, argument
// braces and nested blocks in turn. Whether a given prefix loads is left open; what must hold is
// that the returned result and IsLoaded agree and that the error code is not 255.
TEST(LdfOneLineLayout, EveryTruncatedPrefixReadsWithoutCrash)
{
    // The text mixes a frame, a node attribute block with a nested block, and a schedule with a
    // command argument in braces, so that cuts fall at several depths of nesting on a single long
    // line.
    const std::string text = kHead + kSignals +
                             "Frames { F1: 0x10, M, 3 { A, 0; B, 8; } } Node_attributes { S1 { LIN_protocol = "
                             "\"2.1\"; configurable_frames { F1; } } } Schedule_tables { T { F1 delay 10 ms; "
                             "AssignNAD { S1 } delay 5 ms; } }\r\n";
    // One object takes all the loads, so each prefix also has to replace whatever the one before
    // it left behind.
    NetConfigLdfFile file;
    // The bound is inclusive: the first round loads the empty text and the last one the complete
    // text.
    for (size_t length = 0; length <= text.size(); ++length) {
        // The prefix is a view into the full string, so the bytes after its end are still there. A
        // reader that relied on a terminating zero instead of the length would read on into the
        // rest of the text.
        const bool result = file.LoadText(std::string_view(text).substr(0, length));
        EXPECT_EQ(file.IsLoaded(), result) << length;
        EXPECT_NE(file.GetErrorCode(), 255) << length;
    }
    // The last round loaded the whole text, so the object now shows its full result, with the one
    // table T.
    EXPECT_TRUE(file.IsLoaded()) << file.GetLog();
    EXPECT_EQ(file.GetScheduleTablesCount(), 1u);
}

// The splitter gets a line of code without its comment and either returns true with two or more
// statements, or returns false with an empty list, which means that the line is to be used as it
// stands.
TEST(LdfOneLineLayout, StatementsOfALine)
{
    // Braces have two roles here. In 'S1: 8, {1, 2}, M, S2;' and 'AssignNAD { S1 } delay 10 ms;'
    // they enclose values and the statement stays whole, while 'AssignNAD { F1 delay 10 ms; }' is
    // a table of that name and is split into header, entry and closing brace. A further semicolon
    // makes no statement of its own: 'A, 0;;' stays whole, and '} };' gives just two closing
    // braces. An escaped quote does not end a quoted text, so the semicolon after it does not
    // split.
    const struct {
        const char* code;
        std::vector<std::string> statements; // empty: the line stays whole
    } cases[] = {
        {"A, 0;", {}},
        {"F1: 0x10, M, 2 {", {}},
        {"}", {}},
        {"A, 0;;", {}},
        {"F1: 0x10, M, 2 { A, 0; B, 8; }", {"F1: 0x10, M, 2 {", "A, 0;", "B, 8;", "}"}},
        {"A, 0; }", {"A, 0;", "}"}},
        {"} };", {"}", "}"}},
        {"} Frames {", {"}", "Frames {"}},
        {"S1: 8, {1, 2}, M, S2;", {}},
        {"S1: 8, {1, 2}, M; S2: 8, {3}, M;", {"S1: 8, {1, 2}, M;", "S2: 8, {3}, M;"}},
        {"AssignNAD { S1 } delay 10 ms;", {}},
        {"T { AssignNAD {S1} delay 10 ms; }", {"T {", "AssignNAD {S1} delay 10 ms;", "}"}},
        {"AssignNAD { F1 delay 10 ms; }", {"AssignNAD {", "F1 delay 10 ms;", "}"}},
        {"FreeFormat {", {}},
        {"logical_value, 0, \"a; b } c\"; bcd_value;", {"logical_value, 0, \"a; b } c\";", "bcd_value;"}},
        {"logical_value, 0, \"a \\\" ; b\"; x;", {"logical_value, 0, \"a \\\" ; b\";", "x;"}},
        {"dynamic_frames { 1, 2 }", {"dynamic_frames {", "1, 2", "}"}},
        {"Master: M, 5 ms, 1 ms }", {"Master: M, 5 ms, 1 ms", "}"}},
    };
    for (const auto& c : cases) {
        // A new list for each case, so that an unsplit line can be checked to leave it empty.
        std::vector<std::string> statements;
        // The expected list also gives the expected return value: an empty one stands for false.
        EXPECT_EQ(SplitLdfStatements(c.code, statements), !c.statements.empty()) << c.code;
        EXPECT_EQ(statements, c.statements) << c.code;
    }
}

// Messages quote a line number, so statements taken from one line must all report the number of
// that line, and the next line must continue the count as if nothing had been split.
TEST(LdfOneLineLayout, StatementsOfALineKeepItsNumber)
{
    LdfLineReader lines;
    // The second line yields three statements and ends in a comment, which shows to which of them
    // the comment is given.
    lines.OpenText(Lines({"Frames {", "  F1: 1, M, 1 { A, 0; } // note", "}"}));
    std::string raw;
    std::string code;
    std::vector<std::string> read;
    // Each call delivers one statement, not one line: three lines of text give five rounds.
    while (lines.ReadLine(raw, code)) {
        // Number, raw text, code and comment are put into one string, so that a failure shows the
        // four values of a statement together.
        read.push_back(std::to_string(lines.GetLineNumber()) + " " + raw + " | " + code + " | " +
                       lines.GetCommentPart());
    }
    EXPECT_EQ(read, (std::vector<std::string>{"1 Frames { | Frames { | ", "2 F1: 1, M, 1 { | F1: 1, M, 1 { | // note\r\n",
                        "2 A, 0; | A, 0; | ", "2 } | } | ", "3 } | } | "}));
}

// Each block of a section (a frame, an attribute block, a schedule table, an
// encoding type) folded onto the line of its header.
std::string BlocksOnOneLine(const std::string& code)
{
    // The text is rebuilt line by line, and the depth reached before a line decides what joins it
    // to the one above. For 'Frames {', 'F1: 1, M, 1 {', 'A, 0;', '}', '}' the depths before each
    // line are 0, 1, 2, 2, 1, so the third and fourth lines are joined to the second and the last
    // brace stands alone.
    std::string folded;
    int depth = 0;
    // Kept across lines like the depth, so that braces inside a quoted text such as 'km/h {x}' do
    // not change the nesting.
    bool quoted = false;
    for (const std::string& line : SplitByChars(code, "\r\n")) {
        // The separator is chosen before the line is scanned. The closing brace of a block is
        // therefore still seen at depth 2 and lands on the line of its block. Blocks nested deeper
        // are folded into the same line.
        folded += depth >= 2 ? " " : "\r\n";
        folded += line;
        for (const char c : line) {
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted) {
                depth += c == '{' ? 1 : c == '}' ? -1 : 0;
            }
        }
    }
    // The separators stand in front of the lines, so the last line still needs its own end.
    return folded + "\r\n";
}

// The derived class adds nothing but a name of its own, under which the corpus files are
// instantiated below.
class LdfOneLineCorpusTest : public ldftest::LdfCorpusFileTest {};

// A corpus file with every block on one line ('CEM_Frm1: 0x01, CEM, 1 {
// InternalLightsRequest, 0; }') reads into the model of the file as it is.
TEST_P(LdfOneLineCorpusTest, BlocksOnOneLineGiveTheSameModel)
{
    // Binary mode hands the line ends of the file to the reader unchanged.
    std::ifstream in(GetParam(), std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    NetConfigLdfFile asWritten;
    // The result is stored and not asserted, because a corpus file may be one that does not load.
    // The folded text then has to fail in the same way, with the same error code.
    const bool loaded = asWritten.LoadText(original);
    // Comments have to go first: once a block is folded, a line comment after one entry would
    // swallow the entries that follow it on the same line.
    const std::string folded = BlocksOnOneLine(ldftest::WithoutComments(original));
    NetConfigLdfFile oneLine;
    EXPECT_EQ(oneLine.LoadText(folded), loaded) << oneLine.GetLog();
    EXPECT_EQ(oneLine.GetErrorCode(), asWritten.GetErrorCode()) << oneLine.GetLog();
    // The function returns a text of the differences, so an empty string means equal models and a
    // failure names what differs. Logs are not compared, as folding changes the line numbers in
    // them.
    EXPECT_EQ(ldftest::LdfModelDifferences(asWritten, oneLine), "") << folded;
}

// One test is made for each path in the returned list, so a new corpus file is covered without a
// change here.
INSTANTIATE_TEST_SUITE_P(Corpus, LdfOneLineCorpusTest, testing::ValuesIn(ldftest::CorpusLdfFiles()),
    ldftest::CorpusCaseName);

} // namespace
