// The Nodes and composite sections of an LDF file.
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfSectionReaders.h"
#include "quarvel/ICompositeNodeGroup.h"
#include "quarvel/ILdfConfiguration.h"
#include "quarvel/ILdfMasterNode.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ldftest::Lines;

// Feeds short LDF texts to a file object and compares the outcome: return value, error code, log
// text and the model that was built. NodeNames and Configurations flatten that model into plain
// values, so a table row can state it in one literal. The table tests load every row into a new
// file object, which keeps errors and nodes of one row out of the next. Composite texts are
// appended to a fixed Nodes section, because their groups refer to nodes by name. One test skips
// loading and calls the section readers with a line of its own.
std::vector<std::string> NodeNames(const NetConfigLdfFile& file)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        names.emplace_back(file.GetNode(i)->GetName());
    }
    return names;
}

// The expected values of one Master statement. A bit length of 0xFFFFFFFF and a tolerance of 255
// are what the master reports when the statement leaves them out.
struct MasterCase {
    const char* statement;
    double timeBase;
    double jitter;
    uint32_t bitLength;
    uint8_t tolerant;
};

TEST(LdfNodesReader, MasterTiming)
{
    // Numbers follow C notation, so 0x30 and 060 both give 48. The tolerance keeps only its low 8
    // bits: 300 becomes 300 - 256 = 44, and -1 becomes 255, the same as a missing one. A bit
    // length of -48 wraps to 0xFFFFFFD0, while 99999999999 is held at 0xFFFFFFFF. Without units
    // the first extra number is the bit length and the second the tolerance; a lone number with a
    // percent sign is the tolerance.
    const MasterCase cases[] = {
        {"Master: CEM, 5 ms, 0.1 ms, 48 bits, 40 %;", 5.0, 0.1, 48, 40},
        {"Master: CEM, 5 ms, 0.1 ms;", 5.0, 0.1, 0xFFFFFFFF, 255},
        {"Master : CEM,5ms,0.1ms;", 5.0, 0.1, 0xFFFFFFFF, 255},
        {"Master: CEM, 5 ms, 0.1 ms, 0x30 bits;", 5.0, 0.1, 48, 255},
        {"Master: CEM, 5 ms, 0.1 ms, 060 bits, 300 %;", 5.0, 0.1, 48, 44},
        {"Master: CEM, 5 ms, 0.1 ms, -1 bits, -1 %;", 5.0, 0.1, 0xFFFFFFFF, 255},
        {"Master: CEM, 5 ms, 0.1 ms, 99999999999 bits;", 5.0, 0.1, 0xFFFFFFFF, 255},
        {"Master: CEM, 5 ms, 0.1 ms, -48 bits;", 5.0, 0.1, 0xFFFFFFD0, 255},
        // A tolerance in percent without a bit length before it.
        {"Master: CEM, 5 ms, 0.1 ms, 40 %;", 5.0, 0.1, 0xFFFFFFFF, 40},
        {"Master: CEM, 5 ms, 0.1 ms, 40%;", 5.0, 0.1, 0xFFFFFFFF, 40},
        {"Master: CEM, 5 ms, 0.1 ms, 48;", 5.0, 0.1, 48, 255},
        {"Master: CEM, 5 ms, 0.1 ms, 48, 40;", 5.0, 0.1, 48, 40},
    };
    for (const MasterCase& c : cases) {
        NetConfigLdfFile file;
        // A failed assertion ends the whole test, including the remaining rows, because the master
        // read below may not exist after a failed load.
        ASSERT_TRUE(file.LoadText(Lines({"Nodes {", c.statement, "}"}))) << c.statement << file.GetLog();
        const ILdfMasterNode* master = file.GetMasterNode();
        ASSERT_NE(master, nullptr) << c.statement;
        EXPECT_STREQ(master->GetName(), "CEM") << c.statement;
        // The comparison is exact, so the parser has to produce the same double as the compiler
        // does for a literal such as 0.1.
        EXPECT_EQ(master->GetTimeBase(), c.timeBase) << c.statement;
        EXPECT_EQ(master->GetJitter(), c.jitter) << c.statement;
        EXPECT_EQ(master->GetBitLength(), c.bitLength) << c.statement;
        EXPECT_EQ(master->GetTolerant(), c.tolerant) << c.statement;
        // Wrapped and clamped numbers count as valid: none of these rows leaves a message.
        EXPECT_STREQ(file.GetLog(), "") << c.statement;
    }
}

// One section and its outcome. The nodes are listed for failed loads too, since what was read
// before the error stays in the file object.
struct NodesCase {
    const char* name;
    std::string text;
    bool result;
    uint8_t code;
    std::string log;
    std::vector<std::string> nodes;
};

TEST(LdfNodesReader, Sections)
{
    // A Master statement may have four to six pieces once units are gone: the keyword, name, time
    // base and jitter, then optionally bit length and tolerance; three or seven are refused with
    // code 17. Statements run to their semicolon and lines are joined without a separator, so B
    // and C on two lines become BC. A closing brace also ends a statement. At the end of the file
    // the result is false with code 0 and no log, and an unfinished statement adds no nodes.
    const NodesCase cases[] = {
        {"master and slaves", Lines({"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: A, B;", "}"}), true, 0, "",
            {"M", "A", "B"}},
        {"empty section", Lines({"Nodes {", "}"}), false, 17, "Malformed Nodes section from : Line(2) }.\r\n", {}},
        {"master of three pieces", Lines({"Nodes {", "  Master: M, 5 ms;", "}"}), false, 17,
            "Malformed Nodes section from : Line(2) Master: M, 5 ms;.\r\n", {}},
        {"master of seven pieces", Lines({"Nodes {", "  Master: M, 5 ms, 1 ms, 2, 3, 4;", "}"}), false, 17,
            "Malformed Nodes section from : Line(2) Master: M, 5 ms, 1 ms, 2, 3, 4;.\r\n", {}},
        {"jitter not a number", Lines({"Nodes {", "  Master: M, 5 ms, x ms;", "  Slaves: A;", "}"}), false, 17,
            "Malformed time base or jitter Line(2) Master: M, 5 ms, x ms;.\r\n", {"M"}},
        {"unknown statement", Lines({"Nodes {", "  Slaves: A;", "  Gateway: G;", "}"}), false, 17,
            "Malformed Nodes section from : Line(3) Gateway: G;.\r\n", {"A"}},
        {"unit tokens are no slaves", Lines({"Nodes {", "  Slaves: ms, A, bits, %, B;", "}"}), true, 0, "",
            {"A", "B"}},
        {"names joined over lines", Lines({"Nodes {", "  Slaves: A, B", "  C;", "}"}), true, 0, "",
            {"A", "BC"}},
        {"statement over lines after a comma", Lines({"Nodes {", "  Slaves: A,", "  B;", "}"}), true, 0, "",
            {"A", "B"}},
        {"blank lines and comments", Lines({"Nodes { // all", "", "  Slaves: A; // one", "  // none", "}"}), true,
            0, "", {"A"}},
        {"end of the file inside", Lines({"Nodes {", "  Slaves: A;"}), false, 0, "", {"A"}},
        {"end of the file in a statement", Lines({"Nodes {", "  Slaves: A,"}), false, 0, "", {}},
        {"keyword line alone", "Nodes {", false, 0, "", {}},
        {"brace on a line of its own", Lines({"Nodes", "{", "  Slaves: A;", "}"}), true, 0, "", {"A"}},
        {"closing brace after the slaves", Lines({"Nodes {", "  Slaves: A, B; }", "Signals {", "}"}), true, 0, "",
            {"A", "B"}},
        {"closing brace after the master", Lines({"Nodes {", "  Slaves: A;", "  Master: M, 5 ms, 1 ms }",
                                               "LIN_speed = 19.2 kbps;"}),
            true, 0, "", {"A", "M"}},
        {"whole section on the keyword line", Lines({"Nodes { Master: M, 5 ms, 0.1 ms; Slaves: S1; }"}), true, 0, "",
            {"M", "S1"}},
        {"entries after the keyword line's brace", Lines({"Nodes { Slaves: S0;", "  Slaves: S1;", "}"}), true, 0, "",
            {"S0", "S1"}},
        {"empty braces on the keyword line", Lines({"Nodes { }"}), false, 17,
            "Malformed Nodes section from : Line(1) }.\r\n", {}},
        {"empty braces after other statements", Lines({"LIN_speed = 19.2 kbps;", "", "Nodes {   }"}), false, 17,
            "Malformed Nodes section from : Line(3) }.\r\n", {}},
        {"indented keyword line", Lines({"   Nodes {", "  Slaves: A;", "   }"}), true, 0, "", {"A"}},
    };
    for (const NodesCase& c : cases) {
        NetConfigLdfFile file;
        EXPECT_EQ(file.LoadText(c.text), c.result) << c.name;
        EXPECT_EQ(file.GetErrorCode(), c.code) << c.name;
        // The expected log is a std::string, which makes this compare the text; two plain char
        // pointers would be compared by address.
        EXPECT_EQ(file.GetLog(), c.log) << c.name;
        EXPECT_EQ(NodeNames(file), c.nodes) << c.name;
    }
}

// When the brace stands behind a statement, the reader must not swallow the following line while
// looking for the end of the section. The speed can only be 19.2 if that line was still handled as
// a keyword line.
TEST(LdfNodesReader, ClosingBraceGivesTheNextKeywordBack)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(Lines({"Nodes {", "  Slaves: A, B; }", "LIN_speed = 19.2 kbps;"})));
    EXPECT_EQ(file.GetSpeed(), 19.2);
    EXPECT_EQ(file.FindNodeByName("}"), nullptr);
    EXPECT_EQ(file.GetSection(), LdfSection::Speed);
}

TEST(LdfNodesReader, WrongKeywordAndUnitTokens)
{
    NetConfigLdfFile file;
    LdfLineReader lines;
    // No line has been read from the empty text, which is why the messages below report Line(0).
    lines.OpenText("");
    std::string line = "Signals {";
    EXPECT_FALSE(ReadLdfNodes(file, line, lines));
    EXPECT_EQ(file.GetErrorCode(), 17);
    EXPECT_STREQ(file.GetLog(), "Check Nodes section Line(0) Signals {.\r\n");
    line = "Nodes {";
    EXPECT_FALSE(ReadLdfComposite(file, line, lines));
    EXPECT_EQ(file.GetErrorCode(), 18);
    // The log grows with each error, while the error code holds only the latest one: 18 has
    // replaced 17.
    EXPECT_STREQ(file.GetLog(), "Check Nodes section Line(0) Signals {.\r\nCheck composite section. Line(0) Nodes {.\r\n");

    EXPECT_TRUE(IsLdfUnitToken("ms"));
    EXPECT_TRUE(IsLdfUnitToken("bits"));
    EXPECT_TRUE(IsLdfUnitToken("%"));
    EXPECT_FALSE(IsLdfUnitToken("MS"));
    EXPECT_FALSE(IsLdfUnitToken("bit"));
    // Ten tokens shrink to six in unchanged order, with both ms removed. These six are the longest
    // form a Master statement may have.
    std::vector<std::string> tokens = {"Master", "M", "5", "ms", "0.1", "ms", "48", "bits", "40", "%"};
    RemoveLdfUnitTokens(tokens);
    EXPECT_EQ(tokens, (std::vector<std::string>{"Master", "M", "5", "0.1", "48", "40"}));
}

// Configurations with the composite node and its logical nodes as written.
std::string Configurations(const NetConfigLdfFile& file)
{
    // Writes name[composite(logical,logical)] with nothing between groups or configurations.
    // C1[CN(A,B,C)A(B)]C2[] thus means two groups in C1 and none in C2.
    std::string text;
    for (size_t i = 0; i < file.GetConfigurationsCount(); ++i) {
        const ILdfConfiguration* configuration = file.GetConfiguration(i);
        text += configuration->GetName();
        text += "[";
        for (size_t j = 0; j < configuration->GetCompositeNodeGroupsCount(); ++j) {
            const ICompositeNodeGroup* group = configuration->GetCompositeNodeGroup(j);
            // A group whose composite node was not found stays in the configuration with a null
            // node and is shown as a dash.
            text += group->GetCompositeNode() != nullptr ? group->GetCompositeNode()->GetName() : "-";
            text += "(";
            for (size_t k = 0; k < group->GetLogicalNodesCount(); ++k) {
                // The std::string on the right is needed because two char pointers cannot be
                // added.
                text += (k > 0 ? "," : "") + std::string(group->GetLogicalNode(k)->GetName());
            }
            text += ")";
        }
        text += "]";
    }
    return text;
}

const std::string kNodes = Lines({"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: CN, A, B, C;", "}"});

struct CompositeCase {
    const char* name;
    std::string section;
    bool result;
    uint8_t code;
    std::string log;
    std::string configurations;
};

TEST(LdfCompositeReader, Sections)
{
    // An unknown composite node is logged and its logical nodes are dropped, yet the load
    // succeeds; an unknown logical node is left out without a message. A blank line among logical
    // nodes only gives a warning. A malformed group line makes the result false with code 18, but
    // reading goes on, so the following group B(C) is still built.
    const CompositeCase cases[] = {
        {"one item per line",
            Lines({"composite {", "  configuration C1 {", "    CN {", "      A, B", "      C", "    }", "    A {",
                "      B, Unknown", "    }", "  }", "  configuration C2 {", "  }", "}"}),
            true, 0, "", "C1[CN(A,B,C)A(B)]C2[]"},
        {"empty section", Lines({"composite {", "}"}), true, 0, "", ""},
        {"unknown composite node",
            Lines({"composite {", "  configuration C1 {", "    XX {", "      A, B", "    }", "  }", "}"}), true, 0,
            "Missing composite node definition: XX. Line(7) XX {.\r\n", "C1[-()]"},
        {"blank logical-node line",
            Lines({"composite {", "  configuration C1 {", "    CN {", "      A", "", "    }", "  }", "}"}), true, 0,
            "WARNING. Missing right parenthesis in line 9.\r\n", "C1[CN(A)]"},
        {"group on one line", Lines({"composite {", "  configuration C1 {", "    CN { A, B } ;", "  }", "}"}), true, 0,
            "", "C1[CN(A,B)]"},
        {"malformed configuration line", Lines({"composite {", "  configuration {", "  }", "}"}), false, 18,
            "Malformed composite section. Line(6) configuration {.\r\n", ""},
        {"malformed group line read to its end",
            Lines({"composite {", "  configuration C1 {", "    CN A {", "    B {", "      C", "    }", "  }", "}"}),
            false, 18, "Malformed composite section. Line(7) CN A {.\r\n", "C1[B(C)]"},
        {"whole section on the keyword line", Lines({"composite { configuration C1 { } }"}), true, 0, "", "C1[]"},
        {"end of the file inside", Lines({"composite {", "  configuration C1 {", "    CN {", "      A"}), false, 0, "",
            "C1[CN(A)]"},
    };
    for (const CompositeCase& c : cases) {
        NetConfigLdfFile file;
        EXPECT_EQ(file.LoadText(kNodes + c.section), c.result) << c.name;
        // The code stays 0 for messages that do not fail the load, so a filled log alone does not
        // mean an error.
        EXPECT_EQ(file.GetErrorCode(), c.code) << c.name;
        EXPECT_EQ(file.GetLog(), c.log) << c.name;
        EXPECT_EQ(Configurations(file), c.configurations) << c.name;
    }
}

} // namespace
