// The LDF writer: number formats, the header and every section, byte for
// byte, on models built in code.
#include "ldf/AssignFrameIdCommand.h"
#include "ldf/AssignFrameIdRangeCommand.h"
#include "ldf/AssignNadCommand.h"
#include "ldf/CompositeNodeGroup.h"
#include "ldf/ConditionalChangeNadCommand.h"
#include "ldf/ConfigurableFrame.h"
#include "ldf/DataDumpCommand.h"
#include "ldf/FrameCommand.h"
#include "ldf/FreeFormatCommand.h"
#include "ldf/LdfConfiguration.h"
#include "ldf/LdfDiagnosticFrame.h"
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfLogicalValue.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfPhysicalValue.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSignalGroup.h"
#include "ldf/LdfSignalRepresentation.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfSporadicFrame.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/ProductId.h"
#include "ldf/SaveConfigurationCommand.h"
#include "ldf/UnassignFrameIdCommand.h"
#include "ldf/text/LdfWriter.h"
#include "ldf/text/LdfWriterLines.h"

#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ldftest::Lines;

// Builds a named model object that the caller still owns. Set up an object before moving it into
// the file; after that, use the raw pointer the file's Add method returns.
template <class T>
std::unique_ptr<T> Named(const char* name)
{
    return std::make_unique<T>(std::string(name));
}

// Runs a single section writer on an empty string, so a test can compare that section without the
// header and the other sections around it. An empty result means the section was left out
// altogether.
template <class Write>
std::string Section(const NetConfigLdfFile& file, Write write)
{
    std::string out;
    write(file, out);
    return out;
}

// Hands a new master node to the file and returns a plain pointer to it, which must not be deleted
// or used after the file is gone. AddNode returns a base type, and the unchecked cast is right
// because the node it was given is an LdfMasterNode.
LdfMasterNode* AddMaster(NetConfigLdfFile& file, const char* name)
{
    return static_cast<LdfMasterNode*>(file.AddNode(Named<LdfMasterNode>(name)));
}

// Works like AddMaster, for a slave. Tests rely on the order of these calls, because the slaves
// come out in the order they were added.
LdfSlaveNode* AddSlave(NetConfigLdfFile& file, const char* name)
{
    return static_cast<LdfSlaveNode*>(file.AddNode(Named<LdfSlaveNode>(name)));
}

// Registers the signal in two steps: AddStandardSignal takes ownership and returns the pointer,
// then AddSignal enters that same pointer in the file's general signal list. The signal starts
// without initial value, publisher or subscribers; a test adds those through the returned pointer.
LdfStandardSignal* AddSignal(NetConfigLdfFile& file, const char* name, uint8_t size)
{
    LdfStandardSignal* signal = file.AddStandardSignal(Named<LdfStandardSignal>(name));
    signal->SetSize(size);
    file.AddSignal(signal);
    return signal;
}

// Id and size are set while the frame is still held here, since the move empties the local
// pointer. As with signals, the file gets the owned object first and then the same pointer for its
// general frame list.
LdfUnconditionalFrame* AddFrame(NetConfigLdfFile& file, const char* name, uint8_t id, uint8_t size)
{
    auto frame = Named<LdfUnconditionalFrame>(name);
    frame->SetId(id);
    frame->SetSize(size);
    LdfUnconditionalFrame* added = file.AddUnconditionalFrame(std::move(frame));
    file.AddFrame(added);
    return added;
}

// One input with the texts expected from two formatters: trimmed for FormatDoubleTrimmed, written
// for FormatLdfNumber. They are separate fields because small or long fractions come out
// differently.
struct NumberCase {
    double value;
    const char* trimmed;
    const char* written;
};

// FormatDoubleTrimmed rounds to six decimals and cuts trailing zeros, so 1.23456789 becomes
// 1.234568 and 0.0000001 becomes 0, while -0.0000004 keeps its sign as -0. FormatLdfNumber keeps
// the digits and avoids exponents, so the same small value stays 0.0000001.
TEST(LdfWriterNumbers, FormatDoubleTrimmedAndTheWritersNumber)
{
    const NumberCase cases[] = {
        {19.2, "19.2", "19.2"},
        {10.417, "10.417", "10.417"},
        {20, "20", "20"},
        {100, "100", "100"},
        {0, "0", "0"},
        {-0.5, "-0.5", "-0.5"},
        {-10, "-10", "-10"},
        {0.5, "0.5", "0.5"},
        {1.23456789, "1.234568", "1.23456789"},
        {0.0000001, "0", "0.0000001"},
        {-0.0000004, "-0", "-0.0000004"},
        {0.00390625, "0.003906", "0.00390625"},
        {1.25, "1.25", "1.25"},
        {300, "300", "300"},
    };
    for (const NumberCase& c : cases) {
        // The value is streamed into the failure message because the rows share these two lines,
        // and the line number alone would not tell which row failed.
        EXPECT_EQ(FormatDoubleTrimmed(c.value), c.trimmed) << c.value;
        EXPECT_EQ(FormatLdfNumber(c.value), c.written) << c.value;
    }
}

// The second argument fixes the number of digits both ways: 0x1E with 4 digits is padded to
// 0x001E, and 0x123 with 2 digits loses its top digit and gives 0x23. A caller must therefore ask
// for enough digits to hold its value.
TEST(LdfWriterNumbers, FormatHexKeepsTheDigitCount)
{
    EXPECT_EQ(FormatHex(0x1A, 2), "0x1A");
    EXPECT_EQ(FormatHex(0x1234, 4), "0x1234");
    EXPECT_EQ(FormatHex(0x123, 2), "0x23");
    EXPECT_EQ(FormatHex(0x0A, 2), "0x0A");
    EXPECT_EQ(FormatHex(0x1E, 4), "0x001E");
    EXPECT_EQ(FormatHex(0xFF, 2), "0xFF");
}

// Shows what remains when nothing is set: both version lines with empty quotes, a speed of 0, and
// the Signals, Frames and Schedule_tables sections as empty pairs of braces. The other sections
// and the optional header lines drop out.
TEST(LdfWriter, EmptyDatabase)
{
    NetConfigLdfFile file;
    EXPECT_EQ(WriteLdfText(file),
        Lines({"LIN_description_file ;", "LIN_protocol_version = \"\";", "LIN_language_version = \"\";",
            "LIN_speed = 0 kbps;", "Signals {", "}", "Frames {", "}", "Schedule_tables {", "}"}));
}

// The setters are called in a different order from the written lines, with the speed before the
// channel name but after the revision, and the comment first. Revision, channel name and byte
// order appear here because they are set; the empty database has no such lines.
TEST(LdfWriter, HeaderStatementsInOrder)
{
    NetConfigLdfFile file;
    file.AddComment("// made by hand");
    file.SetProtocolVersion("2.1");
    file.SetLanguageVersion("2.1");
    file.SetFileRevision("7");
    file.SetSpeed(19.2);
    file.SetChannelName("LIN1");
    file.SetBigEndianSignals();
    const std::string text = WriteLdfText(file);
    // Cuts the text just before the Signals section to leave the header. This works because the
    // file has no nodes, so no Nodes section stands between the two.
    EXPECT_EQ(text.substr(0, text.find("Signals {")),
        Lines({"// made by hand", "LIN_description_file ;", "LIN_protocol_version = \"2.1\";",
            "LIN_language_version = \"2.1\";", "LDF_file_revision = \"7\";", "LIN_speed = 19.2 kbps;",
            "Channel_name = \"LIN1\";", "LIN_sig_byte_order_big_endian;"}));
}

// Checks the field order of the master line (time base, jitter, bit length, tolerance) and that
// the slaves share one line in the order they were added.
TEST(LdfWriter, NodesMasterLineAndSlaves)
{
    NetConfigLdfFile file;
    LdfMasterNode* master = AddMaster(file, "M1");
    master->SetTimeBase(5);
    master->SetJitter(0.1);
    master->SetBitLength(48);
    master->SetTolerant(40);
    AddSlave(file, "S1");
    AddSlave(file, "S2");
    EXPECT_EQ(Section(file, WriteLdfNodes), Lines({"Nodes {", "\tMaster: M1, 5 ms, 0.1 ms, 48 bits, 40 %;",
                                                      "\tSlaves: S1, S2;", "}"}));

    // All bits set marks a field as not given, for the 32-bit length as well as the 8-bit
    // tolerance. Both drop out of the line together with their commas, and the rest stays as
    // before.
    master->SetBitLength(0xFFFFFFFF);
    master->SetTolerant(0xFF);
    EXPECT_EQ(Section(file, WriteLdfNodes),
        Lines({"Nodes {", "\tMaster: M1, 5 ms, 0.1 ms;", "\tSlaves: S1, S2;", "}"}));
}

TEST(LdfWriter, NodesToleranceOnlyBehindABitLength)
{
    // LIN tools read "..., 48 bits, 40 %" or neither; a tolerance without a
    // bit length is left out, a bit length alone stays as it was given.
    struct Case {
        uint32_t bitLength;
        uint8_t tolerant;
        const char* line;
    };
    // Zero is a given value, not a missing one: the last row writes 0 bits and 0 %. In the second
    // row the tolerance of 40 is set and still does not appear.
    const Case cases[] = {
        {48, 40, "\tMaster: M1, 5 ms, 0.1 ms, 48 bits, 40 %;"},
        {0xFFFFFFFF, 40, "\tMaster: M1, 5 ms, 0.1 ms;"},
        {48, 0xFF, "\tMaster: M1, 5 ms, 0.1 ms, 48 bits;"},
        {0, 0, "\tMaster: M1, 5 ms, 0.1 ms, 0 bits, 0 %;"},
    };
    for (const Case& c : cases) {
        // A fresh file for each row keeps the rows independent, so no master or slave from an
        // earlier row can get into the text.
        NetConfigLdfFile file;
        LdfMasterNode* master = AddMaster(file, "M1");
        master->SetTimeBase(5);
        master->SetJitter(0.1);
        master->SetBitLength(c.bitLength);
        master->SetTolerant(c.tolerant);
        AddSlave(file, "S1");
        EXPECT_EQ(Section(file, WriteLdfNodes), Lines({"Nodes {", c.line, "\tSlaves: S1;", "}"})) << c.line;
    }
}

TEST(LdfWriter, NodesWithoutSlavesHaveNoSlavesLine)
{
    // "Slaves:" names at least one node in the LIN grammar.
    NetConfigLdfFile file;
    LdfMasterNode* master = AddMaster(file, "M1");
    master->SetTimeBase(5);
    master->SetJitter(0.1);
    // A new master starts with bit length and tolerance not given, so the line ends after the
    // jitter without either having been set here.
    EXPECT_EQ(Section(file, WriteLdfNodes), Lines({"Nodes {", "\tMaster: M1, 5 ms, 0.1 ms;", "}"}));
    NetConfigLdfFile reread;
    // Reads the written text back, to show that the reader accepts a Nodes section with a master
    // alone. ASSERT stops the test here if the load fails, and the message carries the reader's
    // log.
    ASSERT_TRUE(reread.LoadText(WriteLdfText(file))) << reread.GetLog();
    ASSERT_NE(reread.GetMasterNode(), nullptr);
    EXPECT_EQ(reread.GetSlaveNodesCount(), 0u);
}

// Without a master the whole section goes, and the slave's name with it; there is no Nodes block
// holding just a Slaves line.
TEST(LdfWriter, NodesLeftOutWithoutMaster)
{
    NetConfigLdfFile file;
    AddSlave(file, "S1");
    EXPECT_EQ(Section(file, WriteLdfNodes), "");
}

// LdfNameList needs no more from an entry than GetName(), so this small type can test the list,
// null entries included, without building a model.
struct NamedItem {
    const char* name;
    const char* GetName() const { return name; }
};

TEST(LdfWriter, NameListsSkipNullEntries)
{
    // A null entry gives neither its name nor its separator; at the last index
    // it leaves the separator of the name before it.
    const NamedItem s1{"S1"};
    const NamedItem s2{"S2"};
    const NamedItem s3{"S3"};
    // LdfNameList takes two callables, one for the count and one for the entry at an index. Both
    // refer to the vector parameter, which lives until the call has returned its string.
    const auto list = [](std::vector<const NamedItem*> items) {
        return LdfNameList([&] { return items.size(); }, [&](size_t i) { return items[i]; });
    };
    EXPECT_EQ(list({&s1, nullptr, &s3}), "S1, S3");
    EXPECT_EQ(list({&s1, &s2, nullptr}), "S1, S2, ");
    EXPECT_EQ(list({}), "");
}

// S2 has no address and gets no line, while S3 has address 0 and does, so zero counts as a real
// address. The hex digits are not padded here: 18 gives 0x12 and 0 gives 0x0, not 0x00.
TEST(LdfWriter, DiagnosticAddresses)
{
    NetConfigLdfFile file;
    AddMaster(file, "M1");
    AddSlave(file, "S1")->SetDiagnosticAddress(18);
    AddSlave(file, "S2");
    AddSlave(file, "S3")->SetDiagnosticAddress(0);
    EXPECT_EQ(Section(file, WriteLdfDiagnosticAddresses),
        Lines({"Diagnostic_addresses {", "\tS1:0x12;", "\tS3:0x0;", "}"}));
    // A slave is present but has no address, so there is no entry to write and the section is left
    // out, header included.
    NetConfigLdfFile none;
    AddSlave(none, "S1");
    EXPECT_EQ(Section(none, WriteLdfDiagnosticAddresses), "");
}

// Each group becomes a block named after its composite node, with the logical nodes on one line
// inside. That line has no indentation, unlike the lines around it, and the expected text keeps it
// so.
TEST(LdfWriter, CompositeConfigurations)
{
    NetConfigLdfFile file;
    LdfNode* composite = AddSlave(file, "C1");
    LdfNode* first = AddSlave(file, "L1");
    LdfNode* second = AddSlave(file, "L2");
    LdfConfiguration* configuration = file.AddConfiguration(Named<LdfConfiguration>("Cfg"));
    CompositeNodeGroup* group = configuration->AddCompositeNodeGroup(std::make_unique<CompositeNodeGroup>(composite));
    group->AddLogicalNode(first);
    group->AddLogicalNode(second);
    // This group has no logical nodes, and its block then holds a bare semicolon. L1 is also a
    // logical node of the first group, so one node can appear in both roles.
    configuration->AddCompositeNodeGroup(std::make_unique<CompositeNodeGroup>(first));
    EXPECT_EQ(Section(file, WriteLdfComposite), Lines({"composite {", "\tconfiguration Cfg {", "\t\tC1 {", "L1, L2;",
                                                          "\t\t}", "\t\tL1 {", ";", "\t\t}", "\t}", "}"}));
}

// Checks the order size, initial value, publisher, subscribers. S2 has no subscribers, so its line
// ends right after the publisher.
TEST(LdfWriter, SignalsInitialValueTexts)
{
    NetConfigLdfFile file;
    LdfMasterNode* master = AddMaster(file, "M1");
    LdfSlaveNode* n1 = AddSlave(file, "N1");
    LdfSlaveNode* n2 = AddSlave(file, "N2");
    LdfStandardSignal* s1 = AddSignal(file, "S1", 8);
    s1->AddInitialValue(0);
    s1->SetPublisher(master);
    s1->AddSubscriber(n1);
    s1->AddSubscriber(n2);
    // S2 and S3 have the same size of 16 bits but different forms: two values give {1,2}, without
    // a space after the comma, and one value gives the plain 65535. The number of initial values
    // picks the form, not the size.
    LdfStandardSignal* s2 = AddSignal(file, "S2", 16);
    s2->AddInitialValue(1);
    s2->AddInitialValue(2);
    s2->SetPublisher(n1);
    LdfStandardSignal* s3 = AddSignal(file, "S3", 16);
    s3->AddInitialValue(65535);
    s3->SetPublisher(n1);
    s3->AddSubscriber(master);
    EXPECT_EQ(Section(file, WriteLdfSignals), Lines({"Signals {", "\tS1: 8, 0, M1, N1, N2;", "\tS2: 16, {1,2}, N1;",
                                                        "\tS3: 16, 65535, N1, M1;", "}"}));
}

TEST(LdfWriter, SignalsAndFramesWithoutInitialValueOrPublisher)
{
    // Each line keeps the tokens the reader needs: an initial value, and a
    // publisher before the subscribers and before the frame length.
    NetConfigLdfFile file;
    LdfMasterNode* master = AddMaster(file, "M1");
    LdfSlaveNode* n1 = AddSlave(file, "N1");
    LdfUnconditionalFrame* published = AddFrame(file, "F1", 1, 2);
    published->SetPublisher(master);
    LdfUnconditionalFrame* orphan = AddFrame(file, "F2", 2, 8);
    // No initial value is added, and the line shows 0 in its place.
    LdfStandardSignal* noValue = AddSignal(file, "NoValue", 8);
    noValue->SetPublisher(master);
    // Framed has no publisher of its own. The expected line names M1, the publisher of its frame
    // F1.
    LdfStandardSignal* framed = AddSignal(file, "Framed", 8);
    framed->AddInitialValue(3);
    framed->AddSubscriber(n1);
    // Signal and frame are linked in both directions by separate calls: SetFrame tells the signal
    // its frame, and AddSignal puts the signal in the frame's list.
    framed->SetFrame(published);
    published->AddSignal(framed);
    // The offset lives on the signal, so setting it after the signal was added to the frame still
    // shows up as "Framed, 8" in the Frames section.
    framed->SetOffset(8);
    // Neither this signal nor its frame has a publisher, so the name NoPublisher is written for
    // both. The offset is not set and comes out as 0.
    LdfStandardSignal* lone = AddSignal(file, "Lone", 4);
    lone->AddInitialValue(1);
    lone->AddSubscriber(n1);
    lone->SetFrame(orphan);
    orphan->AddSignal(lone);
    EXPECT_EQ(Section(file, WriteLdfSignals), Lines({"Signals {", "\tNoValue: 8, 0, M1;", "\tFramed: 8, 3, M1, N1;",
                                                        "\tLone: 4, 1, NoPublisher, N1;", "}"}));
    EXPECT_EQ(Section(file, WriteLdfFrames), Lines({"Frames {", "\tF1: 1, M1, 2 {", "\t\tFramed, 8;", "\t}",
                                                       "\tF2: 2, NoPublisher, 8 {", "\t\tLone, 0;", "\t}", "}"}));
}

TEST(LdfWriter, DiagnosticSignalsAndFrames)
{
    NetConfigLdfFile file;
    // Registers a diagnostic signal in the same two steps as AddSignal, with 8 bits and the
    // initial value 0. A null frame leaves the signal outside any frame; it still gets its line in
    // Diagnostic_signals.
    auto addDiagnostic = [&](const char* name, LdfDiagnosticFrame* frame, uint16_t offset) {
        LdfDiagnosticSignal* signal = file.AddDiagnosticSignal(Named<LdfDiagnosticSignal>(name));
        signal->SetSize(8);
        signal->AddInitialValue(0);
        signal->SetOffset(offset);
        file.AddSignal(signal);
        if (frame != nullptr) {
            frame->AddSignal(signal);
        }
    };
    // The id is set before the frame moves into the file. The pointer that AddDiagnosticFrame
    // returns is what the signals are attached to afterwards.
    auto request = Named<LdfDiagnosticFrame>("MasterReq");
    request->SetId(60);
    LdfDiagnosticFrame* masterReq = file.AddDiagnosticFrame(std::move(request));
    auto response = Named<LdfDiagnosticFrame>("SlaveResp");
    response->SetId(61);
    LdfDiagnosticFrame* slaveResp = file.AddDiagnosticFrame(std::move(response));
    addDiagnostic("MasterReqB0", masterReq, 0);
    addDiagnostic("SlaveRespB0", slaveResp, 0);
    addDiagnostic("Unused", nullptr, 0);
    // Index 2 is Unused, the third signal added. Its initial value is cleared, yet its line still
    // reads 8,0, so a missing value is written as 0 here too.
    file.GetDiagnosticSignal(2)->ClearInitialValues();
    EXPECT_EQ(Section(file, WriteLdfDiagnosticSignals),
        Lines({"Diagnostic_signals {", "\t\tMasterReqB0:8,0;", "\t\tSlaveRespB0:8,0;", "\t\tUnused:8,0;", "}"}));
    // The two frame lines differ in spacing: MasterReq has a space before the brace and SlaveResp
    // a tab. The comparison is byte for byte, so both must stay as they are.
    EXPECT_EQ(Section(file, WriteLdfDiagnosticFrames),
        Lines({"Diagnostic_frames {", "\tMasterReq: 60 {", "\t\tMasterReqB0, 0;", "\t}", "\tSlaveResp: 61\t{",
            "\t\tSlaveRespB0, 0;", "\t}", "}"}));

    // A frame without signals (as one that a schedule entry made) is left
    // out; the others are still written.
    auto empty = Named<LdfDiagnosticFrame>("Empty");
    empty->SetId(62);
    file.AddDiagnosticFrame(std::move(empty));
    EXPECT_EQ(Section(file, WriteLdfDiagnosticFrames),
        Lines({"Diagnostic_frames {", "\tMasterReq: 60 {", "\t\tMasterReqB0, 0;", "\t}", "\tSlaveResp: 61\t{",
            "\t\tSlaveRespB0, 0;", "\t}", "}"}));

    // Here the frame without signals comes first in the list. On its own it yields no section, and
    // once MasterReq with a signal follows, the section opens with that frame.
    NetConfigLdfFile emptyFirst;
    emptyFirst.AddDiagnosticFrame(Named<LdfDiagnosticFrame>("SlaveResp"));
    EXPECT_EQ(Section(emptyFirst, WriteLdfDiagnosticFrames), "");
    LdfDiagnosticFrame* declared = emptyFirst.AddDiagnosticFrame(Named<LdfDiagnosticFrame>("MasterReq"));
    declared->SetId(60);
    // The signal goes to the file's diagnostic signals and to the frame, but not to the general
    // signal list. That is enough for the Diagnostic_frames section.
    declared->AddSignal(emptyFirst.AddDiagnosticSignal(Named<LdfDiagnosticSignal>("MasterReqB0")));
    EXPECT_EQ(Section(emptyFirst, WriteLdfDiagnosticFrames),
        Lines({"Diagnostic_frames {", "\tMasterReq: 60 {", "\t\tMasterReqB0, 0;", "\t}", "}"}));
}

// A sporadic line is a name with its frames. An event-triggered line has the collision table's
// name, the id as two hex digits (58 gives 0x3A), then the frames.
TEST(LdfWriter, SporadicAndEventTriggeredFrames)
{
    NetConfigLdfFile file;
    LdfUnconditionalFrame* f1 = AddFrame(file, "F1", 1, 1);
    LdfUnconditionalFrame* f2 = AddFrame(file, "F2", 2, 1);
    auto sporadic = Named<LdfSporadicFrame>("SP");
    sporadic->AddFrame(f1);
    sporadic->AddFrame(f2);
    file.AddSporadicFrame(std::move(sporadic));
    // The table can stay empty, since the event-triggered frame takes just its name from it.
    LdfScheduleTable* table = file.AddScheduleTable(Named<LdfScheduleTable>("Collide"));
    auto event = Named<LdfEventTriggeredFrame>("ET");
    event->SetId(58);
    event->SetCollisionResolvingScheduleTable(table);
    event->AddFrame(f1);
    file.AddEventTriggeredFrame(std::move(event));
    // Neither table nor frames are set. The table name goes together with its comma, while the
    // comma after the id stays, which gives "0x05, ;".
    auto bare = Named<LdfEventTriggeredFrame>("ET2");
    bare->SetId(5);
    file.AddEventTriggeredFrame(std::move(bare));
    EXPECT_EQ(Section(file, WriteLdfSporadicFrames), Lines({"Sporadic_frames {", "\tSP: F1, F2;", "}"}));
    EXPECT_EQ(Section(file, WriteLdfEventTriggeredFrames),
        Lines({"Event_triggered_frames {", "\tET: Collide, 0x3A, F1;", "\tET2: 0x05, ;", "}"}));
    NetConfigLdfFile none;
    EXPECT_EQ(Section(none, WriteLdfSporadicFrames), "");
    EXPECT_EQ(Section(none, WriteLdfEventTriggeredFrames), "");
}

TEST(LdfWriter, NodeAttributesWithoutMasterNodeAreLeftOut)
{
    // The Nodes section needs a master; a block for a slave the reader has not
    // met would stop the read of the written file.
    NetConfigLdfFile file;
    AddSlave(file, "N1")->SetConfiguredNad(2);
    EXPECT_EQ(Section(file, WriteLdfNodeAttributes), "") << "the section holds nothing and is left out";
    // The master is added after the slave, and the block for N1 now appears. What counts is that
    // the file has a master when it is written, not the order in which the nodes were added.
    AddMaster(file, "M1");
    EXPECT_EQ(Section(file, WriteLdfNodeAttributes),
        Lines({"Node_attributes {", "\tN1 {", "\t\tconfigured_NAD=0x02;", "\t}", "}"}))
        << "no LIN_protocol statement without its value";
}

TEST(LdfWriter, NodeAttributesOnlyForSlavesThatHaveThem)
{
    // The slaves of a LIN 1.3 file have no Node_attributes entry: a block of
    // default values alone (and a section of such blocks) is not written.
    NetConfigLdfFile file;
    AddMaster(file, "M1");
    AddSlave(file, "S1");
    AddSlave(file, "S2");
    EXPECT_EQ(Section(file, WriteLdfNodeAttributes), "");
    LdfSlaveNode* read = AddSlave(file, "S3");
    read->SetHasAttributes(); // an entry of default values that the file gave
    // Setting a protocol is enough to give S4 a block, without SetHasAttributes. The quotes are
    // part of the stored string; the writer does not add them.
    AddSlave(file, "S4")->SetLinProtocol("\"2.1\"");
    EXPECT_EQ(Section(file, WriteLdfNodeAttributes),
        Lines({"Node_attributes {", "\tS3 {", "\t\tconfigured_NAD=0x00;", "\t}", "\tS4 {",
            "\t\tLIN_protocol = \"2.1\";", "\t\tconfigured_NAD=0x00;", "\t}", "}"}));
}

TEST(LdfWriter, NodeAttributesSectionOfEveryLin2File)
{
    // The grammar of LIN 2.0 and later requires the section, also empty; LIN
    // 1.x files have none.
    const struct {
        const char* protocol;
        // One version of 2.0 or later is enough, in either field: protocol 2.0 with an empty
        // language gives the section, and so does protocol 1.3 with language 2.0. The ISO17987 and
        // J2602 names count as such versions as well.
        const char* language;
        bool written;
    } cases[] = {
        {"2.1", "2.1", true},
        {"2.0", "", true},
        {"2.2", "2.2", true},
        {"ISO17987:2015", "ISO17987:2015", true},
        {"J2602_1_1.0", "J2602_3_1.0", true},
        {"1.3", "2.0", true},
        {"1.3", "1.3", false},
        {"1.2", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        file.SetProtocolVersion(c.protocol);
        file.SetLanguageVersion(c.language);
        AddMaster(file, "M1");
        AddSlave(file, "S1");
        // The slave holds no attributes, so it adds no block, and the section is either an empty
        // pair of braces or nothing.
        EXPECT_EQ(Section(file, WriteLdfNodeAttributes), c.written ? Lines({"Node_attributes {", "}"}) : "")
            << c.protocol << " " << c.language;
        // Repeats the row without nodes. The version alone decides on the empty section here,
        // although a slave's own block needs a master in the file.
        NetConfigLdfFile without;
        without.SetProtocolVersion(c.protocol);
        without.SetLanguageVersion(c.language);
        EXPECT_EQ(Section(without, WriteLdfNodeAttributes), c.written ? Lines({"Node_attributes {", "}"}) : "")
            << c.protocol << " " << c.language << ", no nodes";
    }
}

TEST(LdfWriter, NodeAttributesOfTheFullBlock)
{
    NetConfigLdfFile file;
    AddMaster(file, "M1");
    LdfSlaveNode* node = AddSlave(file, "N1");
    LdfUnconditionalFrame* frame = AddFrame(file, "F1", 1, 1);
    LdfStandardSignal* respErr = AddSignal(file, "RespErr", 1);
    node->SetLinProtocol("\"2.1\"");
    node->SetConfiguredNad(0x0A);
    // Supplier and function ids are written with four hex digits, so 30 becomes 0x001E. No variant
    // is set, and the line ends after the function id.
    auto productId = std::make_unique<ProductId>();
    productId->SetSupplierId(30);
    productId->SetFunctionId(1);
    node->SetProductId(std::move(productId));
    node->SetResponseErrorSignal(respErr);
    node->SetHasNAsTimeout();
    node->SetNAsTimeout(1000);
    // With a message id the frame's line is "F1 = 0x0010;", where 16 is padded to four hex digits.
    // A configurable frame without one is written as plain "F1;", as a later test shows.
    auto configurable = std::make_unique<ConfigurableFrame>();
    configurable->SetFrame(frame);
    configurable->SetHasMessageId();
    configurable->SetMessageId(16);
    node->AddConfigurableFrame(std::move(configurable));
    EXPECT_EQ(Section(file, WriteLdfNodeAttributes),
        Lines({"Node_attributes {", "\tN1 {", "\t\tLIN_protocol = \"2.1\";", "\t\tconfigured_NAD=0x0A;",
            "\t\tproduct_id=0x001E, 0x0001;", "\t\tresponse_error =RespErr;", "\t\tN_As_timeout = 1000 ms;",
            "\t\tconfigurable_frames {", "\t\t\tF1 = 0x0010;", "\t\t}", "\t}", "}"}));
}

TEST(LdfWriter, NodeAttributesEveryLine)
{
    NetConfigLdfFile file;
    AddMaster(file, "M1");
    LdfSlaveNode* node = AddSlave(file, "N1");
    LdfStandardSignal* a = AddSignal(file, "A", 1);
    LdfStandardSignal* b = AddSignal(file, "B", 1);
    node->SetLinProtocol("\"2.2\"");
    node->SetConfiguredNad(0xFF);
    node->SetHasInitialNad();
    node->SetInitialNad(0x01);
    auto productId = std::make_unique<ProductId>();
    productId->SetSupplierId(0x1234);
    productId->SetFunctionId(0xABCD);
    // The flag says that a variant was given, so the value 0 is written as 0x00 and not dropped as
    // a default.
    productId->SetHasVariant();
    productId->SetVariant(0);
    node->SetProductId(std::move(productId));
    node->SetResponseErrorSignal(a);
    node->SetHasFaultStateSignals();
    // Signal A is already the response-error signal; it can stand in the fault-state list as well,
    // which is written in the order of these calls.
    node->AddFaultStateSignal(a);
    node->AddFaultStateSignal(b);
    node->SetP2MinGiven();
    node->SetP2Min(50);
    node->SetHasStMin();
    node->SetStMin(0.5);
    node->SetHasNCrTimeout();
    node->SetNCrTimeout(1000);
    node->SetHasResponseTolerance();
    node->SetResponseTolerance(40);
    // The spacing differs from line to line, as in "response_error =A;" and "40 % ;", and is part
    // of what is checked. An empty configurable_frames block is written although no frame was
    // added; node N1 of the next test gets no such block.
    EXPECT_EQ(Section(file, WriteLdfNodeAttributes),
        Lines({"Node_attributes {", "\tN1 {", "\t\tLIN_protocol = \"2.2\";", "\t\tconfigured_NAD=0xFF;",
            "\t\tinitial_NAD=0x01;", "\t\tproduct_id=0x1234, 0xABCD, 0x00;", "\t\tresponse_error =A;",
            "\t\tfault_state_signals = A, B;", "\t\tP2_min = 50 ms;", "\t\tST_min = 0.5 ms;",
            "\t\tN_Cr_timeout = 1000 ms;", "\t\tresponse_tolerance = 40 % ;", "\t\tconfigurable_frames {", "\t\t}",
            "\t}", "}"}));
}

TEST(LdfWriter, NodeAttributesWithoutProductIdOrResponseErrorKeepTheirLines)
{
    // Each attribute the node holds is written, also without a product id
    // or a response-error signal before it.
    NetConfigLdfFile file;
    AddMaster(file, "M1");
    LdfSlaveNode* bare = AddSlave(file, "N1");
    bare->SetLinProtocol("\"2.1\"");
    bare->SetConfiguredNad(2);
    bare->SetHasNAsTimeout();
    bare->SetNAsTimeout(1000);
    bare->SetHasWakeupTime();
    bare->SetWakeupTime(50);
    bare->SetHasPowerOnTime();
    bare->SetPowerOnTime(60.5);
    LdfSlaveNode* withId = AddSlave(file, "N2");
    // This protocol is stored without quotes and comes out without them, while N1's keeps its own:
    // the writer copies the string as it is.
    withId->SetLinProtocol("2.1");
    withId->SetConfiguredNad(3);
    // A product id with nothing set still counts as present and is written as 0x0000, 0x0000,
    // without a variant.
    withId->SetProductId(std::make_unique<ProductId>());
    withId->SetHasResponseTolerance();
    withId->SetResponseTolerance(30);
    auto configurable = std::make_unique<ConfigurableFrame>();
    configurable->SetFrame(AddFrame(file, "F1", 1, 1));
    withId->AddConfigurableFrame(std::move(configurable));
    EXPECT_EQ(Section(file, WriteLdfNodeAttributes),
        Lines({"Node_attributes {", "\tN1 {", "\t\tLIN_protocol = \"2.1\";", "\t\tconfigured_NAD=0x02;",
            "\t\tN_As_timeout = 1000 ms;", "\t\twakeup_time = 50 ms;", "\t\tpoweron_time = 60.5 ms;", "\t}", "\tN2 {", "\t\tLIN_protocol = 2.1;", "\t\tconfigured_NAD=0x03;",
            "\t\tproduct_id=0x0000, 0x0000;", "\t\tresponse_tolerance = 30 % ;", "\t\tconfigurable_frames {",
            "\t\t\tF1;", "\t\t}", "\t}", "}"}));
}

// Sets both delays of a task: the byte delay, which loses a fraction (1.25 becomes 1), and the
// delay in milliseconds, which keeps it. Schedule lines show the latter, so the test can expect
// "delay 1.25 ms". The task takes over the command.
std::unique_ptr<Task> MakeTask(std::unique_ptr<ScheduleTableCommand> command, double delay)
{
    auto task = std::make_unique<Task>();
    task->SetCommand(std::move(command));
    task->SetDelay(static_cast<uint8_t>(delay));
    task->SetDelayMilliseconds(delay);
    return task;
}

// Puts the commands in one table to check the text of each; the lines follow the order of the
// AddTask calls. The file has no master, which this section does not need.
TEST(LdfWriter, ScheduleTableCommands)
{
    NetConfigLdfFile file;
    LdfSlaveNode* node = AddSlave(file, "N1");
    LdfUnconditionalFrame* frame = AddFrame(file, "F1", 1, 1);
    LdfScheduleTable* table = file.AddScheduleTable(Named<LdfScheduleTable>("Table"));
    table->AddTask(MakeTask(std::make_unique<FrameCommand>(frame), 10));
    auto assign = std::make_unique<AssignNadCommand>();
    assign->SetNode(node);
    table->AddTask(MakeTask(std::move(assign), 20));
    // This command is written without a node name. The six distinct numbers 1 to 6 show that the
    // fields come out in the right order, in decimal.
    auto change = std::make_unique<ConditionalChangeNadCommand>();
    change->SetNad(1);
    change->SetId(2);
    change->SetByte(3);
    change->SetMask(4);
    change->SetInv(5);
    change->SetNewNad(6);
    table->AddTask(MakeTask(std::move(change), 0));
    auto dump = std::make_unique<DataDumpCommand>();
    dump->SetNode(node);
    const uint8_t dumpBytes[] = {0, 255, 1, 2, 3};
    for (size_t i = 0; i < 5; ++i) {
        // The value comes first and the index second, here and in the SetFramePid and free-format
        // SetData calls below. Both are plain integers, so swapping them would still compile.
        dump->SetData(dumpBytes[i], i);
    }
    table->AddTask(MakeTask(std::move(dump), 255));
    auto save = std::make_unique<SaveConfigurationCommand>();
    save->SetNode(node);
    table->AddTask(MakeTask(std::move(save), 300));
    auto range = std::make_unique<AssignFrameIdRangeCommand>();
    range->SetNode(node);
    range->SetFrameIndex(2);
    table->AddTask(MakeTask(std::move(range), 1.25));
    // With frame PIDs set, four numbers follow the frame index, in decimal: 0x10 to 0x13 become 16
    // to 19. The range command before it has none and stops after the index.
    auto pids = std::make_unique<AssignFrameIdRangeCommand>();
    pids->SetNode(node);
    pids->SetFrameIndex(0);
    pids->SetHasFramePids();
    for (size_t i = 0; i < 4; ++i) {
        pids->SetFramePid(static_cast<uint8_t>(0x10 + i), i);
    }
    table->AddTask(MakeTask(std::move(pids), 10));
    auto free = std::make_unique<FreeFormatCommand>();
    // The bytes 1 to 8 go to the indexes 0 to 7, so a byte written at the wrong place or left out
    // would show in the line.
    for (size_t i = 0; i < 8; ++i) {
        free->SetData(static_cast<uint8_t>(i + 1), i);
    }
    table->AddTask(MakeTask(std::move(free), 10));
    auto assignId = std::make_unique<AssignFrameIdCommand>();
    assignId->SetNode(node);
    assignId->SetFrame(frame);
    table->AddTask(MakeTask(std::move(assignId), 10));
    auto unassign = std::make_unique<UnassignFrameIdCommand>();
    unassign->SetNode(node);
    unassign->SetFrame(frame);
    table->AddTask(MakeTask(std::move(unassign), 10));
    // Entries whose node or frame is missing, and a task without command, write nothing.
    table->AddTask(MakeTask(std::make_unique<FrameCommand>(), 10));
    table->AddTask(MakeTask(std::make_unique<AssignNadCommand>(), 10));
    table->AddTask(std::make_unique<Task>());
    // A table without tasks is still written, as a name with empty braces, unlike the tasks above
    // that leave no line.
    file.AddScheduleTable(Named<LdfScheduleTable>("Empty"));
    EXPECT_EQ(Section(file, WriteLdfScheduleTables),
        Lines({"Schedule_tables {", "\tTable {", "\t\tF1 delay 10 ms;", "\t\tAssignNAD {N1} delay 20 ms;",
            "\t\tConditionalChangeNAD {1, 2, 3, 4, 5, 6} delay 0 ms;", "\t\tDataDump {N1, 0, 255, 1, 2, 3} delay 255 ms;",
            "\t\tSaveConfiguration {N1} delay 300 ms;", "\t\tAssignFrameIdRange {N1, 2} delay 1.25 ms;",
            "\t\tAssignFrameIdRange {N1, 0, 16, 17, 18, 19} delay 10 ms;",
            "\t\tFreeFormat {1, 2, 3, 4, 5, 6, 7, 8} delay 10 ms;", "\t\tAssignFrameId {N1, F1} delay 10 ms;",
            "\t\tUnassignFrameId {N1, F1} delay 10 ms;", "\t}", "\tEmpty {", "\t}", "}"}));
}

TEST(LdfWriter, ScheduleDelayOfATaskFilledWithTheByteDelayOnly)
{
    NetConfigLdfFile file;
    LdfScheduleTable* table = file.AddScheduleTable(Named<LdfScheduleTable>("T"));
    auto task = std::make_unique<Task>();
    task->SetCommand(std::make_unique<FrameCommand>(AddFrame(file, "F1", 1, 1)));
    // SetDelayMilliseconds is not called here, unlike in MakeTask. The line still shows 15 ms, so
    // the writer falls back to the byte delay when no millisecond delay was set.
    task->SetDelay(15);
    table->AddTask(std::move(task));
    EXPECT_EQ(Section(file, WriteLdfScheduleTables),
        Lines({"Schedule_tables {", "\tT {", "\t\tF1 delay 15 ms;", "\t}", "}"}));
}

// The offset written for a group member is its group offset, which is set on the signal apart from
// its offset in a frame. A group with neither size nor signals still gets its entry, with size 0.
TEST(LdfWriter, SignalGroups)
{
    NetConfigLdfFile file;
    LdfStandardSignal* a = AddSignal(file, "A", 8);
    a->SetGroupOffset(0);
    LdfStandardSignal* b = AddSignal(file, "B", 8);
    b->SetGroupOffset(8);
    LdfSignalGroup* group = file.AddSignalGroup(Named<LdfSignalGroup>("G"));
    group->SetSize(16);
    group->AddSignal(a);
    group->AddSignal(b);
    file.AddSignalGroup(Named<LdfSignalGroup>("Empty"));
    EXPECT_EQ(Section(file, WriteLdfSignalGroups),
        Lines({"Signal_groups {", "\tG : 16 {", "\t\tA, 0;", "\t\tB, 8;", "\t}", "\tEmpty : 0 {", "\t}", "}"}));
    NetConfigLdfFile none;
    EXPECT_EQ(Section(none, WriteLdfSignalGroups), "");
}

TEST(LdfWriter, EncodingTypesAndRepresentations)
{
    NetConfigLdfFile file;
    LdfSignalEncodingType* e1 = file.AddSignalEncodingType(Named<LdfSignalEncodingType>("E1"));
    auto logical = std::make_unique<LdfLogicalValue>();
    logical->SetSignalValue(0);
    logical->SetTextInfo("off");
    e1->AddValue(std::move(logical));
    // The numbers are written as minimum, maximum, scale, offset, followed by the text in quotes.
    auto physical = std::make_unique<LdfPhysicalValue>();
    physical->SetMinValue(1);
    physical->SetMaxValue(254);
    physical->SetScale(0.5);
    physical->SetOffset(-10);
    physical->SetTextInfo("km/h");
    e1->AddValue(std::move(physical));
    // BCD and ASCII values have no data beyond their type, so the base class is used directly and
    // the line holds just the keyword.
    e1->AddValue(std::make_unique<LdfValue>(LdfValueType::Bcd));
    LdfSignalEncodingType* e2 = file.AddSignalEncodingType(Named<LdfSignalEncodingType>("E2"));
    // No text is set, and the line still ends with empty quotes. The same holds for the physical
    // value below, whose minimum is also left unset and is written as 0.
    auto empty = std::make_unique<LdfLogicalValue>();
    empty->SetSignalValue(3);
    e2->AddValue(std::move(empty));
    auto fine = std::make_unique<LdfPhysicalValue>();
    fine->SetMaxValue(255);
    // Both numbers would change if cut to six decimals: 0.00390625 to 0.003906 and 0.0000001 to 0.
    // The expected text holds them in full, which keeps scale and offset exact in the file.
    fine->SetScale(0.00390625);
    fine->SetOffset(0.0000001);
    e2->AddValue(std::move(fine));
    e2->AddValue(std::make_unique<LdfValue>(LdfValueType::Ascii));
    EXPECT_EQ(Section(file, WriteLdfSignalEncodingTypes),
        Lines({"Signal_encoding_types {", "\tE1 {", "\t\tlogical_value, 0, \"off\";",
            "\t\tphysical_value, 1, 254, 0.5, -10, \"km/h\";", "\t\tbcd_value ;", "\t}", "\tE2 {",
            "\t\tlogical_value, 3, \"\";", "\t\tphysical_value, 0, 255, 0.00390625, 0.0000001, \"\";",
            "\t\tascii_value ;", "\t}", "}"}));

    // A representation has no name of its own; its line starts with the name of its encoding type,
    // so SetEncodingType is what makes the entry appear.
    LdfSignalRepresentation* representation =
        file.AddSignalRepresentation(std::make_unique<LdfSignalRepresentation>());
    representation->SetEncodingType(e1);
    // The inner AddSignal is the helper above, which creates the signal in the file; the outer one
    // is the member that links it to the representation.
    representation->AddSignal(AddSignal(file, "S1", 8));
    representation->AddSignal(AddSignal(file, "S2", 8));
    // An encoding type without signals gives "E2: ;". The next representation has no encoding type
    // and leaves no line at all.
    file.AddSignalRepresentation(std::make_unique<LdfSignalRepresentation>())->SetEncodingType(e2);
    file.AddSignalRepresentation(std::make_unique<LdfSignalRepresentation>());
    EXPECT_EQ(Section(file, WriteLdfSignalRepresentation),
        Lines({"Signal_representation {", "\tE1: S1, S2;", "\tE2: ;", "}"}));
}

TEST(LdfWriter, EncodingSectionsWithNothingToHoldAreLeftOut)
{
    NetConfigLdfFile file;
    EXPECT_EQ(Section(file, WriteLdfSignalEncodingTypes), "");
    EXPECT_EQ(Section(file, WriteLdfSignalRepresentation), "");
    // A representation without its encoding type writes no entry.
    file.AddSignalRepresentation(std::make_unique<LdfSignalRepresentation>());
    // The file's list is not empty at this point, yet the section is left out: what counts is
    // whether an entry can be written, not the length of the list.
    EXPECT_EQ(Section(file, WriteLdfSignalRepresentation), "");
    // An encoding type without values is an entry of its own.
    file.AddSignalEncodingType(Named<LdfSignalEncodingType>("E1"));
    EXPECT_EQ(Section(file, WriteLdfSignalEncodingTypes), Lines({"Signal_encoding_types {", "\tE1 {", "\t}", "}"}));
}

TEST(LdfWriter, WritingChangesNothingAndRepeatsItself)
{
    NetConfigLdfFile file;
    // Loads from text instead of building the model in code, so the log and the model are in the
    // state a real read leaves them in.
    ASSERT_TRUE(file.LoadText(Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";",
        "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M1, 5 ms, 0.1 ms;",
        "  Slaves: S1;", "}", "Signals {", "  Sig: 8, 0, M1, S1;", "}", "Frames {", "  F1: 1, M1, 1 {",
        "    Sig, 0;", "  }", "}"})));
    // Keeps a copy of the log from before the first write, so the comparison below would notice a
    // message added by writing.
    const std::string log = file.GetLog();
    const std::string first = WriteLdfText(file);
    EXPECT_EQ(WriteLdfText(file), first);
    EXPECT_EQ(file.GetLog(), log);
    // The source text is indented with two spaces and the expected line with a tab, so the line
    // must come from the model and not from stored input. Lines end in CR LF.
    EXPECT_NE(first.find("\tSig: 8, 0, M1, S1;\r\n"), std::string::npos) << first;
    EXPECT_NE(first.find("\tF1: 1, M1, 1 {\r\n\t\tSig, 0;\r\n\t}\r\n"), std::string::npos) << first;
}

} // namespace
