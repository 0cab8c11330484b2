// The Signals, Diagnostic_signals and Signal_groups sections: what they
// store, their messages by protocol version, and where they stop.
#include "ldf/LdfNode.h"
#include "ldf/LdfSignalGroup.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfReader.h"
#include "ldf/text/LdfSectionReaders.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfSignalGroup.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ldftest::Lines;

// A file of the given protocol version with the master M and the slaves
// Slave1 and S2 on lines 1 to 5; the section lines follow from line 6.
std::string WithNodes(const char* version, std::initializer_list<const char*> section)
{
    // Expected messages depend on this preamble being five lines long: the entry after a section's
    // opening line is quoted as Line(7). A line added or removed here shifts the numbers in the
    // expected logs. Without the std::string around the version, the first + would try to add two
    // char pointers and not compile.
    return "LIN_protocol_version = \"" + std::string(version) + "\";\r\n" +
           Lines({"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: Slave1, S2;", "}"}) + Lines(section);
}

// Keeps the order and the duplicates of the list, so a caller can check both. A null entry becomes
// "<null>", which turns up as a readable mismatch and not as a crash in the test.
std::vector<std::string> Names(const std::vector<LdfNode*>& nodes)
{
    std::vector<std::string> names;
    for (const LdfNode* node : nodes) {
        names.emplace_back(node != nullptr ? node->GetName() : "<null>");
    }
    return names;
}

std::string PublisherName(const ILdfStandardSignal* signal)
{
    return signal->GetPublisher() != nullptr ? signal->GetPublisher()->GetName() : "<none>";
}

// Reads the values through the public interface, one index at a time, so the count and the indexed
// access are checked together. A scalar comes back as a list of one: the entry "S2: 8, 3, M;"
// gives {3}.
std::vector<uint16_t> InitialValues(const ILdfStandardSignal* signal)
{
    std::vector<uint16_t> values;
    for (size_t i = 0; i < signal->GetInitialValuesCount(); ++i) {
        values.push_back(signal->GetInitialValue(i));
    }
    return values;
}

// One file to load and the three outcomes to compare. The section list does not own its strings'
// array: that array lives as long as the table because the table is initialized directly at
// namespace scope. A LogCase built in a temporary, for instance inside a push_back call, would be
// left with a dangling list.
struct LogCase {
    const char* name;
    const char* version;
    std::initializer_list<const char*> section;
    bool result;
    uint8_t code;
    const char* log;
};

// Three outcomes must be kept apart. A warning or a missing group member is logged, yet the load
// succeeds with code 0. A malformed entry fails with the code of its section: 20 for Signals, 21
// for Diagnostic_signals, 29 for Signal_groups. An input that ends too early fails with code 0 and
// no message of its own. The size warnings are expected for 2.0 and 2.2, while the same entries
// pass silently in 2.1. Signals and group headers may run over several lines, and a refused signal
// quotes the last line read; a diagnostic entry must fit on one.
const LogCase kLogCases[] = {
    {"scalar above 16 bits in 2.0", "2.0", {"Signals {", "  S3: 300, 0, M;", "}"}, true, 0,
        "WARNING. Scalar signal with size bigger than 16 bits. Warning for line(7) S3: 300, 0, M;.\r\n"},
    {"scalar above 16 bits in 2.2", "2.2", {"Signals {", "  S: 17, 0, M;", "}"}, true, 0,
        "WARNING. Scalar signal with size bigger than 16 bits. Warning for line(7) S: 17, 0, M;.\r\n"},
    {"scalar of 16 bits in 2.2", "2.2", {"Signals {", "  S: 16, 0, M;", "}"}, true, 0, ""},
    {"scalar above 16 bits in 2.1", "2.1", {"Signals {", "  S3: 300, 0, M;", "}"}, true, 0, ""},
    {"scalar above 16 bits in 1.3", "1.3", {"Signals {", "  S3: 300, 0, M;", "}"}, true, 0, ""},
    {"scalar of 0 bits in 2.2", "2.2", {"Signals {", "  Z: 0, 0, M;", "}"}, true, 0,
        "WARNING. Scalar signal with size lower than 1 bits. Warning for line(7) Z: 0, 0, M;.\r\n"},
    {"9-bit array in 2.2", "2.2", {"Signals {", "  A9: 9, {1, 2}, M;", "}"}, true, 0,
        "WARNING. Byte array signal with size different than required - the size is equal to 9 bits. It should be "
        "a multiply of 8, but not larger than 64. Warning for line(7) A9: 9, {1, 2}, M;.\r\n"},
    {"9-bit array in 2.1", "2.1", {"Signals {", "  A9: 9, {1, 2}, M;", "}"}, true, 0, ""},
    {"72-bit array in 2.0", "2.0", {"Signals {", "  A: 72, {1}, M;", "}"}, true, 0,
        "WARNING. Byte array signal with size different than required - the size is equal to 72 bits. It should "
        "be a multiply of 8, but not larger than 64. Warning for line(7) A: 72, {1}, M;.\r\n"},
    {"0-bit array in 2.0", "2.0", {"Signals {", "  A: 0, {1}, M;", "}"}, true, 0,
        "WARNING. Byte array signal with size different than required - the size is equal to 0 bits. It should "
        "be a multiply of 8, but not larger than 64. Warning for line(7) A: 0, {1}, M;.\r\n"},
    {"64-bit array in 2.0", "2.0", {"Signals {", "  A: 64, {1, 2, 3, 4, 5, 6, 7, 8}, M;", "}"}, true, 0, ""},
    {"three tokens", "2.1", {"Signals {", "  S1: 8, 0, M;", "  S4: 8, 0;", "  S5: 8, 0, M;", "}"}, false, 20,
        "Malformed signals section. Line(8) S4: 8, 0;.\r\n"},
    {"three tokens over two lines quote the last", "2.1", {"Signals {", "  S4: 8,", "  0;", "}"}, false, 20,
        "Malformed signals section. Line(8) 0;.\r\n"},
    {"end of the file inside the section", "2.1", {"Signals {", "  S1: 8, 0, M;"}, false, 0, ""},
    {"end of the file inside an entry", "2.1", {"Signals {", "  S1: 8, 0,"}, false, 0, ""},
    {"entries on the keyword line", "2.1", {"Signals { S1: 8, 0, M; }"}, true, 0, ""},
    {"unknown publisher and subscribers", "2.2", {"Signals {", "  S1: 8, 0, Ghost, Nobody;", "}"}, true, 0, ""},
    {"diagnostic size 7 in 2.0", "2.0", {"Diagnostic_signals {", "  D1: 7, 0;", "}"}, true, 0,
        "WARNING. Diagnostic signal with size not equal 8 bits: D1. Warning for line (7) D1: 7, 0;.\r\n"},
    {"diagnostic size 16 in 2.2", "2.2", {"Diagnostic_signals {", "  D1: 16, 0;", "}"}, true, 0,
        "WARNING. Diagnostic signal with size not equal 8 bits: D1. Warning for line (7) D1: 16, 0;.\r\n"},
    {"diagnostic size 7 in 2.1", "2.1", {"Diagnostic_signals {", "  D1: 7, 0;", "}"}, true, 0, ""},
    {"diagnostic entry over two lines", "2.1", {"Diagnostic_signals {", "  D2: 8,", "  0;", "}"}, false, 21,
        "Malformed diagnostic signals section. Line(7) D2: 8,.\r\n"},
    {"diagnostic entry of four tokens", "2.1", {"Diagnostic_signals {", "  D2: 8, 0, 1;", "}"}, false, 21,
        "Malformed diagnostic signals section. Line(7) D2: 8, 0, 1;.\r\n"},
    {"group member without signal", "2.1",
        {"Signals {", "  S1: 8, 0, M;", "}", "Signal_groups {", "  G1: 16 {", "    S9, 0;", "    S1, 8;", "  }", "}"},
        true, 0, "Missing signal definition: S9. Line(11) S9, 0;.\r\n"},
    {"group member of three tokens", "2.1",
        {"Signals {", "  S1: 8, 0, M;", "}", "Signal_groups {", "  G1: 16 {", "    S1, 0, 1;", "  }", "}"}, false, 29,
        "Malformed signal groups section. Line(11) S1, 0, 1;.\r\n"},
    {"group member on the closing line", "2.1",
        {"Signals {", "  S1: 8, 0, M;", "}", "Signal_groups {", "  G1: 16 {", "    S1, 8; }", "}"}, true, 0, ""},
    {"group closing line with a semicolon", "2.1", {"Signal_groups {", "  G1: 16 {", "  };", "}"}, true, 0, ""},
    {"group header of one token", "2.1", {"Signal_groups {", "  G1 {", "  }", "}"}, false, 29,
        "Malformed signal groups section. Line(7) G1 {.\r\n"},
    {"group header of three tokens", "2.1", {"Signal_groups {", "  G1: 16, 2 {", "  }", "}"}, false, 29,
        "Malformed signal groups section. Line(7) G1: 16, 2 {.\r\n"},
    {"group ended by the end of the file", "2.1", {"Signal_groups {", "  G1: 16 {", "    S1, 0;"}, false, 0,
        "Missing signal definition: S1. Line(8) S1, 0;.\r\n"},
};

TEST(LdfSignalReaders, MessagesAndResults)
{
    // A new file object for each case keeps the log and the error code of one case out of the
    // next. EXPECT is used so that a failing case does not hide the ones after it; the case name
    // identifies it in the output.
    for (const LogCase& c : kLogCases) {
        NetConfigLdfFile file;
        EXPECT_EQ(file.LoadText(WithNodes(c.version, c.section)), c.result) << c.name;
        EXPECT_EQ(file.GetErrorCode(), c.code) << c.name;
        // Wrapping one side in std::string makes this a comparison of text. Two plain char
        // pointers would be compared by address.
        EXPECT_EQ(file.GetLog(), std::string(c.log)) << c.name;
    }
}

// Each reader refuses a line that does not begin with its keyword.
TEST(LdfSignalReaders, CheckAtTheKeyword)
{
    // The readers share one signature, so a single loop can call them directly through a pointer,
    // without the dispatch that LoadText does on the section keywords. The message shows Line(0)
    // because the refused line is handed in and was not taken from the line reader.
    const struct {
        const char* name;
        LdfSectionReader reader;
        const char* log;
        uint8_t code;
    } cases[] = {
        {"Signals", &ReadLdfSignals, "Check signals section. Line(0) Frames {.\r\n", 20},
        {"Diagnostic_signals", &ReadLdfDiagnosticSignals, "Check diagnostic signals section. Line(0) Frames {.\r\n",
            21},
        {"Signal_groups", &ReadLdfSignalGroups, "Check signal groups section. Line(0) Frames {.\r\n", 29},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        LdfLineReader lines;
        // Gives the line reader one line that must stay unread. A reader that went on past the
        // wrong keyword would consume it, and the line number checked below would no longer be 0.
        lines.OpenText(Lines({"}"}));
        std::string line = "Frames {";
        EXPECT_FALSE(c.reader(file, line, lines)) << c.name;
        EXPECT_EQ(file.GetLog(), std::string(c.log)) << c.name;
        EXPECT_EQ(file.GetErrorCode(), c.code) << c.name;
        // The check on the keyword comes before any reading, so a refusal leaves the position in
        // the input untouched.
        EXPECT_EQ(lines.GetLineNumber(), 0u) << c.name << ": no line read";
    }
}

TEST(LdfSignalReaders, SignalEntries)
{
    NetConfigLdfFile file;
    // The entries cover what the log table cannot show, namely the stored values. S5 breaks after
    // a comma and joins cleanly, while S6 breaks without one, so its two names run together. Sa
    // mixes tabs, odd spacing and a trailing comma inside the braces, which must not add a fourth
    // value. Version 2.1 matters here: in 2.0 or 2.2 the 300-bit S3 would log a warning and break
    // the empty-log check.
    ASSERT_TRUE(file.LoadText(WithNodes("2.1", {
        "Signals {",
        "  S1: 8, {0x12, 0x34}, M, Slave1;",
        "  S2: 8, 3, M;",
        "  S3: 300, 0, M;",
        "  S5: 8, 0, M,",
        "    Slave1;",
        "  S6: 8, 0, M",
        "    Slave1;",
        "  S8: 8, 0, Ghost, Slave1, Nobody, Slave1;",
        "  Sa: 16, {\t1 ,2,\t0x1FFFF,}, S2, M;",
        "}",
    }))) << file.GetLog();
    EXPECT_STREQ(file.GetLog(), "");
    // Asserted, not just expected, because the loop below indexes up to this count.
    ASSERT_EQ(file.GetStandardSignalsCount(), 7u);
    ASSERT_EQ(file.GetSignalsCount(), 7u);
    // Numbers too large for their field keep only the low bits. The size has 8 bits, so 300 is
    // stored as 300 - 256 = 44. An initial value has 16 bits, so 0x1FFFF is stored as 0xFFFF. For
    // S8 the unknown names Ghost and Nobody are dropped without a message, while the repeated
    // Slave1 is kept twice.
    const struct {
        const char* name;
        uint8_t size;
        std::vector<uint16_t> values;
        const char* publisher;
        std::vector<std::string> subscribers;
    } expected[] = {
        {"S1", 8, {0x12, 0x34}, "M", {"Slave1"}},
        {"S2", 8, {3}, "M", {}},
        {"S3", 44, {0}, "M", {}},
        {"S5", 8, {0}, "M", {"Slave1"}},
        {"S6", 8, {0}, "<none>", {}}, // broken after the publisher: "MSlave1" names no node
        {"S8", 8, {0}, "<none>", {"Slave1", "Slave1"}},
        {"Sa", 16, {1, 2, 0xFFFF}, "S2", {"M"}},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        const ILdfStandardSignal* signal = file.GetStandardSignal(i);
        EXPECT_STREQ(signal->GetName(), e.name);
        EXPECT_EQ(file.GetSignal(i), file.GetStandardSignal(i)) << e.name << ": the view keeps the file order";
        EXPECT_EQ(signal->GetSize(), e.size) << e.name;
        EXPECT_EQ(InitialValues(signal), e.values) << e.name;
        EXPECT_EQ(PublisherName(signal), e.publisher) << e.name;
        // The subscriber list is taken from the object found by name, while the other checks use
        // the one found by index, so the lookup by name is exercised too.
        EXPECT_EQ(Names(file.LookupStandardSignal(e.name)->GetSubscribers()), e.subscribers) << e.name;
        EXPECT_EQ(signal->GetDataType(), LdfSignalDataType::Unsigned) << e.name;
        EXPECT_EQ(signal->GetByteOrder(), LdfByteOrder::LittleEndian) << e.name;
        EXPECT_EQ(signal->GetFrame(), nullptr) << e.name;
    }
    // The link has to exist in both directions: a signal lists its subscribers, and the node lists
    // the signals it subscribes to. Slave1 gets S1, S5 and then S8 twice, since the duplicate in
    // S8's entry is kept on this side as well. S6 is absent because its joined name matched no
    // node.
    const ILdfNode* slave1 = file.FindNodeByName("Slave1");
    ASSERT_EQ(slave1->GetSubscribedSignalsCount(), 4u);
    const char* subscribed[] = {"S1", "S5", "S8", "S8"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(slave1->GetSubscribedSignal(i)->GetName(), subscribed[i]);
    }
    // Only Sa names M as a subscriber. Publishing the other signals does not count as a
    // subscription.
    EXPECT_EQ(file.FindNodeByName("M")->GetSubscribedSignalsCount(), 1u);
    EXPECT_TRUE(file.GetSignalsWorkingFlag()) << "the last entry, Sa, has an array";
    // The text has no Frames section, so the seven signals are still without a frame, which agrees
    // with the null GetFrame checked above.
    EXPECT_EQ(file.GetUnmappedSignalsCount(), 7u);
}

TEST(LdfSignalReaders, WorkingFlagDescribesTheLastEntry)
{
    // The same two kinds of entry in both orders show that the flag is overwritten by each
    // accepted entry and does not accumulate: an array followed by a scalar ends as false. In the
    // third case the flag stays true from S1, because the entry with three tokens is refused
    // before it can change anything.
    const struct {
        const char* entries[2];
        bool flag;
    } cases[] = {
        {{"  S1: 8, {1}, M;", "  S2: 8, 3, M;"}, false},
        {{"  S2: 8, 3, M;", "  S1: 8, {1}, M;"}, true},
        {{"  S1: 16, {1, 2}, M;", "  S3: 8, 0;"}, true}, // the refused entry sets nothing
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        // The result is left unchecked because it differs between the cases: the third one fails
        // on its malformed entry.
        file.LoadText(WithNodes("2.1", {"Signals {", c.entries[0], c.entries[1], "}"}));
        EXPECT_EQ(file.GetSignalsWorkingFlag(), c.flag) << c.entries[0] << c.entries[1];
    }
}

TEST(LdfSignalReaders, SectionFrame)
{
    // These texts bypass WithNodes, so there is no version line and often no Nodes section; M then
    // matches no node, and the log still has to stay empty. A Nodes section placed after Signals
    // proves where the reader stopped: if it read too far, node A would be missing. In the case
    // with more text after the closing brace, the rest of that line must still be taken as the
    // start of the next section.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> signals;
        std::vector<std::string> nodes;
    } cases[] = {
        {"braces on the keyword line", Lines({"Signals { }", "Nodes {", "  Slaves: A;", "}"}), {}, {"A"}},
        {"brace on the next line", Lines({"Signals", "{", "  S1: 8, 0, M;", "}"}), {"S1"}, {}},
        {"blank and comment lines between entries",
            Lines({"Signals {", "", "  // S0: 8, 0, M;", "  S1: 8, 0, M; // first", "  /* S2 */", "}"}), {"S1"}, {}},
        {"closing brace with more text",
            Lines({"Signals {", "  S1: 8, 0, M;", "}  Nodes {", "  Slaves: A;", "}"}), {"S1"}, {"A"}},
        {"a keyword with further letters", Lines({"Signals_x {", "  S1: 8, 0, M;", "}"}), {"S1"}, {}},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        EXPECT_TRUE(file.LoadText(c.text)) << c.name << ": " << file.GetLog();
        EXPECT_STREQ(file.GetLog(), "") << c.name;
        std::vector<std::string> signals;
        for (size_t i = 0; i < file.GetSignalsCount(); ++i) {
            signals.emplace_back(file.GetSignal(i)->GetName());
        }
        EXPECT_EQ(signals, c.signals) << c.name;
        std::vector<std::string> nodes;
        for (size_t i = 0; i < file.GetNodesCount(); ++i) {
            nodes.emplace_back(file.GetNode(i)->GetName());
        }
        EXPECT_EQ(nodes, c.nodes) << c.name;
        EXPECT_EQ(file.GetErrorCode(), 0) << c.name;
    }
}

TEST(LdfSignalReaders, DiagnosticSignals)
{
    NetConfigLdfFile file;
    // The diagnostic values are chosen to exceed 8 bits, and the second entry has spaces around
    // its separators. The 7-bit D1 draws no message in version 2.1.
    ASSERT_TRUE(file.LoadText(WithNodes("2.1", {
        "Signals {",
        "  S1: 8, 0, M;",
        "}",
        "Diagnostic_signals {",
        "  MasterReqB0: 8, 0x1FF;",
        "  SlaveRespB0 : 8 , 0 ;",
        "  D1: 7, 300;",
        "}",
    }))) << file.GetLog();
    EXPECT_STREQ(file.GetLog(), "");
    EXPECT_TRUE(file.HasDiagnosticSignals());
    ASSERT_EQ(file.GetDiagnosticSignalsCount(), 3u);
    ASSERT_EQ(file.GetSignalsCount(), 4u);
    // An initial value here keeps only its low 8 bits, although it is returned as a uint16_t:
    // 0x1FF becomes 0xFF, and 300 becomes 44. Standard signals differ, since they keep 16 bits.
    const struct {
        const char* name;
        uint8_t size;
        uint16_t value;
    } expected[] = {{"MasterReqB0", 8, 0xFF}, {"SlaveRespB0", 8, 0}, {"D1", 7, 44}};
    for (size_t i = 0; i < 3; ++i) {
        const ILdfDiagnosticSignal* signal = file.GetDiagnosticSignal(i);
        EXPECT_STREQ(signal->GetName(), expected[i].name);
        EXPECT_EQ(signal->GetSize(), expected[i].size) << expected[i].name;
        ASSERT_EQ(signal->GetInitialValuesCount(), 1u) << expected[i].name;
        EXPECT_EQ(signal->GetInitialValue(0), expected[i].value) << expected[i].name;
        EXPECT_EQ(signal->GetType(), LdfSignalType::Diagnostic) << expected[i].name;
        // The combined view holds the same objects, not copies. S1 takes index 0 because its
        // section came first, so diagnostic signal i is found at i + 1.
        EXPECT_EQ(file.GetSignal(i + 1), file.GetDiagnosticSignal(i)) << expected[i].name;
    }
}

// Lists the names in the order in which the group holds its members, so the tests can check both
// which signals were linked and their sequence. The group must not be null.
std::vector<std::string> GroupMembers(const ILdfSignalGroup* group)
{
    std::vector<std::string> members;
    for (size_t i = 0; i < group->GetSignalsCount(); ++i) {
        members.emplace_back(group->GetSignal(i)->GetName());
    }
    return members;
}

TEST(LdfSignalReaders, SignalGroupsLinkTheirMembers)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(WithNodes("2.1", {
        "Signals {",
        "  S1: 8, 0, M;",
        "  S2: 8, 0, M;",
        "  S3: 8, 0, M;",
        "}",
        "Diagnostic_signals {",
        "  D1: 8, 0;",
        "}",
        "Signal_groups {",
        "  G1: 24 {",
        "    S1, 0;",
        "",
        "    S2, 0x10;",
        "    D1, 8;",
        "    S9, 8;",
        "  }",
        "  G2",
        "  : 8 {",
        "    S3, 70000;",
        "  }",
        "  G3: 8 {",
        "    S3, 1;",
        "    S1, 2; }",
        "}",
    })));
    EXPECT_EQ(file.GetLog(), std::string("Missing signal definition: D1. Line(19) D1, 8;.\r\n"
                                         "Missing signal definition: S9. Line(20) S9, 8;.\r\n"));
    ASSERT_EQ(file.GetSignalGroupsCount(), 3u);
    const ILdfSignalGroup* g1 = file.GetSignalGroup(0);
    const ILdfSignalGroup* g2 = file.GetSignalGroup(1);
    const ILdfSignalGroup* g3 = file.GetSignalGroup(2);
    EXPECT_STREQ(g1->GetName(), "G1");
    EXPECT_EQ(g1->GetSize(), 24);
    // D1 exists, but as a diagnostic signal, so it is reported as missing just like the undefined
    // S9. S1 stays in this list even though G3 names it again later.
    EXPECT_EQ(GroupMembers(g1), (std::vector<std::string>{"S1", "S2"})) << "only standard signals are members";
    EXPECT_STREQ(g2->GetName(), "G2") << "a header joined over lines";
    EXPECT_EQ(GroupMembers(g2), (std::vector<std::string>{"S3"}));
    EXPECT_EQ(GroupMembers(g3), (std::vector<std::string>{"S3", "S1"})) << "S1 stood on the closing line";
    const ILdfStandardSignal* s1 = file.FindStandardSignalByName("S1");
    const ILdfStandardSignal* s2 = file.FindStandardSignalByName("S2");
    const ILdfStandardSignal* s3 = file.FindStandardSignalByName("S3");
    // A signal holds a single group and offset, while a group's member list is not revised
    // afterwards. S1 is therefore listed in both G1 and G3 but points back to G3 with offset 2.
    // Code that walks from group to signal and back must not assume it returns to the same group.
    EXPECT_EQ(s1->GetSignalGroup(), g3) << "the last group that names a signal";
    EXPECT_EQ(s1->GetGroupOffset(), 2);
    EXPECT_EQ(s2->GetSignalGroup(), g1);
    EXPECT_EQ(s2->GetGroupOffset(), 0x10);
    EXPECT_EQ(s3->GetSignalGroup(), g3) << "the last group that names a signal";
    EXPECT_EQ(s3->GetGroupOffset(), 1);
    EXPECT_EQ(file.FindSignalGroupByName("G2"), g2);
}

TEST(LdfSignalReaders, MalformedMemberEndsTheReadAfterItsGroup)
{
    NetConfigLdfFile file;
    // The bad member stands in the middle of G1 so that both effects are visible: S3 after it is
    // still linked, while G2 and the Diagnostic_signals section are not read. The failure is thus
    // held back until the group closes.
    EXPECT_FALSE(file.LoadText(WithNodes("2.1", {
        "Signals {",
        "  S1: 8, 0, M;",
        "  S2: 8, 0, M;",
        "  S3: 8, 0, M;",
        "}",
        "Signal_groups {",
        "  G1: 24 {",
        "    S1, 0;",
        "    S2, 8, 9;",
        "    S3, 16;",
        "  }",
        "  G2: 8 {",
        "    S2, 0;",
        "  }",
        "}",
        "Diagnostic_signals {",
        "}",
    })));
    EXPECT_EQ(file.GetErrorCode(), 29);
    EXPECT_EQ(file.GetLog(), std::string("Malformed signal groups section. Line(14) S2, 8, 9;.\r\n"));
    ASSERT_EQ(file.GetSignalGroupsCount(), 1u) << "nothing after the group's closing line is read";
    EXPECT_EQ(GroupMembers(file.GetSignalGroup(0)), (std::vector<std::string>{"S1", "S3"}));
    // Neither mention of S2 took effect: the first was malformed, and the second stands in G2,
    // which was not reached.
    EXPECT_EQ(file.FindStandardSignalByName("S2")->GetSignalGroup(), nullptr);
    EXPECT_FALSE(file.HasDiagnosticSignals());
    // The section state stays at the one that failed and tells a caller where the load stopped.
    EXPECT_EQ(file.GetSection(), LdfSection::SignalGroups);

    // Here the input ends before the closing line of the group. The load fails, yet the group and
    // the member read so far remain in the file object, so a false result does not mean that it is
    // empty.
    NetConfigLdfFile ended;
    EXPECT_FALSE(ended.LoadText(WithNodes("2.1", {"Signals {", "  S1: 8, 0, M;", "}", "Signal_groups {", "  G1: 8 {",
        "    S1, 0;"})));
    ASSERT_EQ(ended.GetSignalGroupsCount(), 1u) << "a group ended by the end of the file is kept";
    EXPECT_EQ(GroupMembers(ended.GetSignalGroup(0)), (std::vector<std::string>{"S1"}));
}

// The project's fixture through Load: the three signal sections as written.
TEST(LdfSignalReaders, ReadsTheFixture)
{
    // The names, order and counts below mirror the contents of body.ldf, so a change to the signal
    // sections of that fixture has to be matched here.
    NetConfigLdfFile file;
    ASSERT_TRUE(file.Load(ldftest::FixturePath("body.ldf").c_str())) << file.GetLog();
    const char* standard[] = {"WindowCmd", "MirrorFold", "SeatHeat", "WindowPos"};
    ASSERT_EQ(file.GetStandardSignalsCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(file.GetStandardSignal(i)->GetName(), standard[i]);
    }
    EXPECT_EQ(InitialValues(file.GetStandardSignal(2)), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(file.GetStandardSignal(0)->GetSubscribersCount(), 2u);
    EXPECT_EQ(PublisherName(file.GetStandardSignal(3)), "DoorFL");
    ASSERT_EQ(file.GetDiagnosticSignalsCount(), 2u);
    EXPECT_STREQ(file.GetDiagnosticSignal(1)->GetName(), "SlaveRespB0");
    // The combined view counts both kinds: four standard and two diagnostic signals.
    EXPECT_EQ(file.GetSignalsCount(), 6u);
}

} // namespace
