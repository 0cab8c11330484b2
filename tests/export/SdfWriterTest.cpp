// The .sdf file of LIN and CAN networks read from small DBC and LDF texts.
#include "SdfCrc32.h"
#include "SdfTestDataBase.h"
#include "SdfTestReadBack.h"
#include "SdfTestReader.h"
#include "SdfWriter.h"

#include "support/TemporaryFolder.h"

#include "dbc/NetConfigDbcFile.h"
#include "ldf/AssignFrameIdCommand.h"
#include "ldf/AssignFrameIdRangeCommand.h"
#include "ldf/AssignNadCommand.h"
#include "ldf/ConditionalChangeNadCommand.h"
#include "ldf/DataDumpCommand.h"
#include "ldf/FrameCommand.h"
#include "ldf/FreeFormatCommand.h"
#include "ldf/LdfFrame.h"
#include "ldf/LdfPhysicalValue.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/ProductId.h"
#include "ldf/SaveConfigurationCommand.h"
#include "ldf/UnassignFrameIdCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Small DBC and LDF texts are loaded into network file objects, wrapped in SdfTestDataBase and
// given to SdfWriter; most tests then read the output back and compare records by field name. The
// first tests compare raw bytes, built with small encoding helpers, so that the framing is checked
// without the reader. Later tests cover LIN, then CAN, then records that do not fit and files on
// disk. Node, signal, frame and coding numbers in the expected tables follow the order of
// declaration in the texts, so inserting an element in a text shifts the numbers in several tests.
const char* const CanText = R"(VERSION "1.2.3"

NS_ :

BS_:

BU_: ECU1 ECU2 ECU3 ECU4 ECU5

BO_ 100 Engine: 8 ECU1
 SG_ Speed : 0|16@1- (0.1,0) [-3276.8|3276.7] "km/h" ECU2,ECU3,ECU4
 SG_ Mux M : 16|8@1+ (1,0) [0|255] "" ECU2
 SG_ MuxedA m1 : 24|8@0+ (1e-3,0) [0|0.255] "V" ECU2
 SG_ Fine : 32|16@1+ (0.000030517578125,0) [0|2] "bar" ECU2
 SG_ Plain : 48|8@1+ (1,0) [0|255] "" ECU2

BO_ 2566844672 EEC1: 8 ECU2
 SG_ Rpm : 0|16@1+ (0.125,0) [0|8031.875] "rpm" ECU1
 SG_ Speed : 16|16@0+ (1,0) [0|100] "m/s" ECU1

BA_DEF_ BO_ "GenMsgCycleTime" INT 0 65535;
BA_DEF_ "Baudrate" INT 0 1000000;
BA_DEF_DEF_ "GenMsgCycleTime" 100;
BA_DEF_DEF_ "Baudrate" 0;
BA_ "Baudrate" 500000;
BA_ "GenMsgCycleTime" BO_ 100 20;
VAL_ 100 Mux 0 "Zero" 1 "One" ;
)";

// The nodes are numbered BCM 0, DoorFL 1, Seat 2, and the two diagnostic signals follow the three
// ordinary ones as 3 and 4. SeatHeat is the one signal with an encoding type. The text has no
// schedule tables and ends after a complete section, because one test appends a Schedule_tables
// section to it.
const char* const LinText = R"(LIN_description_file;
LIN_protocol_version = "2.1";
LIN_language_version = "2.1";
LIN_speed = 19.2 kbps;
Channel_name = "Body";

Nodes {
  Master: BCM, 5 ms, 0.1 ms;
  Slaves: DoorFL, Seat;
}

Signals {
  WindowCmd: 4, 0, BCM, DoorFL;
  SeatHeat: 2, 3, BCM, Seat;
  WindowPos: 8, 200, DoorFL, BCM;
}

Diagnostic_signals {
  MasterReqB0: 8, 0;
  SlaveRespB0: 8, 0;
}

Frames {
  BcmCmd: 0x10, BCM, 2 {
    WindowCmd, 0;
    SeatHeat, 8;
  }
  DoorStatus: 0x11, DoorFL, 1 {
    WindowPos, 0;
  }
}

Diagnostic_frames {
  MasterReq: 0x3C {
    MasterReqB0, 0;
  }
  SlaveResp: 0x3D {
    SlaveRespB0, 0;
  }
}

Signal_encoding_types {
  HeatLevel {
    logical_value, 0, "off";
    physical_value, 1, 3, 0.25, -40, "degC";
    bcd_value;
    ascii_value;
  }
  Broken {
    logical_value, 1, "on";
  }
}

Signal_representation {
  HeatLevel: SeatHeat;
}
)";

Bytes OutputOf(const SdfWriter& writer)
{
    size_t length = 0;
    const uint8_t* data = writer.GetOutput().GetData(&length);
    // A copy, so it remains usable after the writer releases or rebuilds its output; no data gives
    // an empty vector.
    return data == nullptr ? Bytes() : Bytes(data, data + length);
}

// The writer's output read back; fails the test when the reader refuses it.
sdftest::File ReadBack(const SdfWriter& writer)
{
    sdftest::File file;
    // The called function uses ASSERT macros, which need a void return type, hence the out
    // parameter. A failed ASSERT there leaves only that function: the test is marked as failed but
    // goes on with whatever was read.
    sdftest::ReadBack(writer, &file);
    return file;
}

Bytes ReadFileBytes(const std::string& path)
{
    // Binary mode keeps line-ending bytes unchanged on platforms that translate them. A file that
    // cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lets a list of numbers stand inside EXPECT_EQ: the preprocessor would split a bare braced list
// at its commas, but leaves those inside the call's parentheses alone.
std::vector<int64_t> Ints(std::initializer_list<int64_t> values)
{
    return std::vector<int64_t>(values);
}

// GoogleTest builds a new fixture object for each test, so a test may change ldf_, as the encoding
// and schedule tests do, without affecting the others.
class SdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on both
        // texts being loaded.
        ASSERT_TRUE(dbc_.LoadText(CanText)) << dbc_.GetLog();
        ASSERT_TRUE(ldf_.LoadText(LinText)) << ldf_.GetLog();
    }

    NetConfigDbcFile dbc_;
    NetConfigLdfFile ldf_;
    // Declared after the file objects they point to, so these wrappers are destroyed first. The
    // pointer for the other protocol is null.
    SdfTestDataBase can_{NetProtocol::Can, &dbc_, nullptr};
    SdfTestDataBase lin_{NetProtocol::Lin, nullptr, &ldf_};
};

// ---- The frame of the file ------------------------------------------------------

Bytes Name(uint8_t base, const std::string& name)
{
    Bytes bytes;
    // The same coding that the reader undoes: base 0x90 for record names and 0xC0 for field names
    // plus the length, so "sdf_begin" starts with 0x99 and "crcsdf" with 0xC6.
    bytes.push_back(static_cast<uint8_t>(base + name.size()));
    for (char c : name) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    return bytes;
}

// The left operand is taken by value and extended, so long chains can be written and a named
// operand such as body stays unchanged for later use.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The value must already contain its type byte, as ShortText gives it or as in {0x82, 0x00, 0x01}
// for a 16-bit 1.
Bytes Field(const std::string& name, const Bytes& value)
{
    return Name(0xC0, name) + value;
}

Bytes ShortText(const std::string& text)
{
    // Type 0x88 has one length byte, so the text may have at most 255 bytes: "3.0" becomes 0x88
    // 0x03 and the three characters.
    return Bytes{0x88, static_cast<uint8_t>(text.size())} + Bytes(text.begin(), text.end());
}

TEST(SdfWriter, WithoutNetworksTheFileHoldsTheDeviceSectionOnly)
{
    // The device section counts as a section, so max_sections is 1 even for an empty list of
    // databases.
    const Bytes begin = Bytes{0x80} + Name(0x90, "sdf_begin") + Field("version", ShortText("3.0")) +
                        Field("max_sections", {0x82, 0x00, 0x01}) + Field("flags", {0x82, 0x00, 0x00}) +
                        Field("creator", ShortText("Plenvar v2.30.12")) + Bytes{0x8F};
    // Section type 0x63 is 99, the same number that the section test expects for the device. The
    // empty description is still written, as a text of length 0.
    const Bytes device = Bytes{0x80} + Name(0x90, "sdf_section_begin") + Field("sec_nr", {0x82, 0x00, 0x00}) +
                         Field("name", ShortText("DEVICE")) + Field("description", ShortText("")) +
                         Field("sec_type", {0x82, 0x00, 0x63}) + Field("flags", {0x82, 0x00, 0x00}) + Bytes{0x8F};
    const Bytes sectionEnd = Bytes{0x80} + Name(0x90, "sdf_section_end") + Bytes{0x8F};
    const Bytes body = begin + device + sectionEnd;
    // Taken over the bytes up to and including the last section end; the "sdf_end" record is not
    // part of its own checksum.
    const uint32_t crc = sdftest::ReferenceCrc(body.data(), body.size());
    // The writer uses the shortest signed form, so the expected bytes depend on the value: a CRC
    // of 0xFFFFFFFF is -1 and takes two bytes, while 0x12345678 needs 0x84 and four. Working this
    // out here keeps the test valid when the version or creator text changes the CRC.
    const Bytes crcValue = static_cast<int32_t>(crc) >= -32768 && static_cast<int32_t>(crc) <= 32767
                               ? Bytes{0x82, static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)}
                               : Bytes{0x84, static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                                       static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
    const Bytes end = Bytes{0x80} + Name(0x90, "sdf_end") + Field("crcsdf", crcValue) + Bytes{0x8F};

    SdfWriter writer;
    EXPECT_TRUE(writer.Build({}));
    EXPECT_EQ(OutputOf(writer), body + end);
    EXPECT_TRUE(writer.GetLogLines().empty());
}

TEST(SdfWriter, CrcOfNothingIsWrittenInTwoBytes)
{
    SdfWriter writer;
    // Called directly, without Build, because the CRC of a real file cannot be chosen. Over no
    // bytes it is 0xFFFFFFFF, that is -1, which fits in 16 bits.
    writer.WriteSdfEnd(SdfCrc32().Compute(nullptr, 0));
    EXPECT_EQ(OutputOf(writer), Bytes{0x80} + Name(0x90, "sdf_end") + Field("crcsdf", {0x82, 0xFF, 0xFF}) + Bytes{0x8F});
}

TEST_F(SdfWriterTest, SectionsAreNumberedInTheOrderWritten)
{
    SdfTestDataBase ethernet{NetProtocol::Ethernet, nullptr, nullptr};
    SdfTestDataBase canWithoutFile{NetProtocol::Can, nullptr, nullptr};
    SdfWriter writer;
    // The list mixes five cases: two networks with a file, an Ethernet one, a null pointer and a
    // CAN network without a file. Ethernet and null are skipped, and the CAN network without a
    // file gets no section.
    writer.Build({&lin_, &ethernet, nullptr, &can_, &canWithoutFile});
    const sdftest::File file = ReadBack(writer);
    // The announced maximum counts the CAN network without a file as well, so it is 4 while three
    // sections are written.
    EXPECT_EQ(file.records[0].Int("max_sections"), 4) << "three CAN or LIN databases and the device";
    const auto sections = file.All("sdf_section_begin");
    ASSERT_EQ(sections.size(), 3u);
    // Numbers run on without gaps: the device is 0, and the skipped entries between LIN and CAN do
    // not use one up.
    const int64_t numbers[] = {0, 1, 2};
    const int64_t types[] = {99, 0, 1};
    const char* descriptions[] = {"", "Description of LIN section", "Description of CAN section"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sections[i]->Int("sec_nr"), numbers[i]);
        EXPECT_EQ(sections[i]->Int("sec_type"), types[i]);
        EXPECT_EQ(sections[i]->Text("description"), descriptions[i]);
        EXPECT_FALSE(sections[i]->Has("sdffeaturerequest"));
    }
    EXPECT_EQ(file.All("sdf_section_end").size(), 3u);
    EXPECT_EQ(file.All("ldf_simple_begin").size(), 1u);
    EXPECT_EQ(file.All("dbc_simple_end").size(), 1u);
    EXPECT_TRUE(sdftest::CheckCounts(file).empty());
}

// ---- LIN ------------------------------------------------------------------------

TEST_F(SdfWriterTest, LinHeaderAndNodes)
{
    SdfWriter writer;
    writer.Build({&lin_});
    const sdftest::File file = ReadBack(writer);
    const sdftest::Record* header = file.First("lheader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Text("protocol_version"), "2.1");
    EXPECT_EQ(header->Text("language_version"), "2.1");
    // Speed is written in bit/s, so 19.2 kbps becomes 19200.
    EXPECT_EQ(header->Int("speed"), 19200);
    EXPECT_EQ(header->Text("channel_name"), "Body");

    // The master is counted along with the two slaves and takes number 0, so Seat, the second
    // slave, is 2.
    EXPECT_EQ(file.First("lnode", true)->Int("max_node"), 3);
    const sdftest::Record* master = file.Entity("lnode", "BCM");
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->Flags(), std::vector<std::string>{"master"});
    EXPECT_EQ(master->Int("node_nr"), 0);
    // Times are written in microseconds: 5 ms gives 5000 and the jitter of 0.1 ms gives 100.
    EXPECT_EQ(master->Int("time_base"), 5000);
    EXPECT_EQ(master->Int("jitter"), 100);
    const sdftest::Record* seat = file.Entity("lnode", "Seat");
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->Flags(), std::vector<std::string>{"slave"});
    EXPECT_EQ(seat->Int("node_nr"), 2);
    EXPECT_TRUE(seat->Has("nad"));
}

TEST(SdfWriter, LinTimesAndSpeedAreRounded)
{
    NetConfigLdfFile ldf;
    // The numbers are chosen for conversion by 1000 in floating point: 1.005 times 1000 comes out
    // just below 1005 as a double, so cutting off the fraction would give 1004. The text also
    // leaves out Channel_name, and its protocol version starts with a letter.
    ASSERT_TRUE(ldf.LoadText("LIN_description_file;\nLIN_protocol_version = \"J2602_1_1.0\";\n"
                             "LIN_language_version = \"2.0\";\nLIN_speed = 10.417 kbps;\n"
                             "Nodes {\n  Master: M, 1.005 ms, 0.07 ms;\n  Slaves: S;\n}\n"
                             "Signals {\n  A: 8, 0, M, S;\n}\n"
                             "Frames {\n  F: 0x01, M, 1 {\n    A, 0;\n  }\n}\n"))
        << ldf.GetLog();
    SdfTestDataBase lin{NetProtocol::Lin, nullptr, &ldf};
    SdfWriter writer;
    writer.Build({&lin});
    const sdftest::File file = ReadBack(writer);
    EXPECT_EQ(file.First("lheader")->Int("speed"), 10417);
    // A missing channel name leaves the field out instead of writing an empty text.
    EXPECT_FALSE(file.First("lheader")->Has("channel_name"));
    EXPECT_EQ(file.Entity("lnode", "M")->Int("time_base"), 1005);
    EXPECT_EQ(file.Entity("lnode", "M")->Int("jitter"), 70);
    // The language version here is "2.0", so a 0 also shows that the number is taken from the
    // protocol version.
    EXPECT_EQ(file.Entity("lframe", "F")->Int("linversion"), 0) << "a version that begins with no number";
}

TEST_F(SdfWriterTest, LinSignals)
{
    SdfWriter writer;
    writer.Build({&lin_});
    const sdftest::File file = ReadBack(writer);
    // Three ordinary and two diagnostic signals share one numbering and one count.
    EXPECT_EQ(file.First("lsignal", true)->Int("max_signal"), 5);
    EXPECT_FALSE(file.First("lsignal", true)->Has("virtual"));
    struct Expected {
        const char* name;
        int64_t number;
        int64_t size;
        int64_t initval;
        // -999999 is what Record::Int gives for a missing field, so it means that no coding_nr may
        // be written. SeatHeat has 0, the number of HeatLevel, the first encoding type.
        int64_t coding;
    };
    const Expected expected[] = {
        {"WindowCmd", 0, 4, 0, -999999}, {"SeatHeat", 1, 2, 3, 0},         {"WindowPos", 2, 8, 200, -999999},
        {"MasterReqB0", 3, 8, 0, -999999}, {"SlaveRespB0", 4, 8, 0, -999999},
    };
    for (const Expected& e : expected) {
        const sdftest::Record* signal = file.Entity("lsignal", e.name);
        ASSERT_NE(signal, nullptr) << e.name;
        EXPECT_EQ(signal->Int("signal_nr"), e.number) << e.name;
        EXPECT_EQ(signal->Int("size"), e.size) << e.name;
        EXPECT_EQ(signal->Int("flags"), 0) << e.name;
        EXPECT_EQ(signal->Int("initval"), e.initval) << e.name;
        EXPECT_EQ(signal->Int("coding_nr"), e.coding) << e.name;
    }
}

TEST_F(SdfWriterTest, LinFrames)
{
    SdfWriter writer;
    writer.Build({&lin_});
    const sdftest::File file = ReadBack(writer);
    const sdftest::Record* count = file.First("lframe", true);
    EXPECT_EQ(count->Int("max_frame"), 4);
    // The sum of signal placements over the four frames: 2 + 1 + 1 + 1.
    EXPECT_EQ(count->Int("max_signalmaps"), 5);

    struct Expected {
        const char* name;
        int64_t number;
        int64_t id;
        int64_t node;
        int64_t size;
        // Signal number and start bit in turn: {0, 0, 1, 8} puts WindowCmd at bit 0 and SeatHeat
        // at bit 8 of BcmCmd.
        std::vector<int64_t> pairs;
    };
    // The diagnostic frames follow the ordinary ones and are 8 bytes long although the text gives
    // no size. MasterReq belongs to node 0, the master, while SlaveResp names no single slave and
    // has 255.
    const Expected expected[] = {
        {"BcmCmd", 0, 0x10, 0, 2, Ints({0, 0, 1, 8})},
        {"DoorStatus", 1, 0x11, 1, 1, Ints({2, 0})},
        {"MasterReq", 2, 0x3C, 0, 8, Ints({3, 0})},
        {"SlaveResp", 3, 0x3D, 255, 8, Ints({4, 0})},
    };
    for (const Expected& e : expected) {
        const sdftest::Record* frame = file.Entity("lframe", e.name);
        ASSERT_NE(frame, nullptr) << e.name;
        EXPECT_EQ(frame->Int("frame_nr"), e.number) << e.name;
        EXPECT_EQ(frame->Int("frame_id"), e.id) << e.name;
        EXPECT_EQ(frame->Int("node_nr"), e.node) << e.name;
        EXPECT_EQ(frame->Int("size"), e.size) << e.name;
        EXPECT_EQ(frame->Int("max_signal"), static_cast<int64_t>(e.pairs.size() / 2)) << e.name;
        EXPECT_EQ(frame->Int("count"), static_cast<int64_t>(e.pairs.size() / 2)) << e.name;
        EXPECT_EQ(frame->Int("flags"), 0) << e.name;
        // The leading number of the protocol version "2.1".
        EXPECT_EQ(frame->Int("linversion"), 2) << e.name;
        EXPECT_EQ(frame->BareInts(), e.pairs) << e.name;
    }
}

TEST_F(SdfWriterTest, LinEncodingTypes)
{
    // The reader refuses such a value; a model from elsewhere may hold one.
    auto* broken = dynamic_cast<LdfSignalEncodingType*>(ldf_.FindSignalEncodingTypeByName("Broken"));
    ASSERT_NE(broken, nullptr);
    auto unreadable = std::make_unique<LdfPhysicalValue>();
    // A scale that is no number cannot be turned into digits and an exponent, so the writer has to
    // drop this value and log it.
    unreadable->SetScaleText("abc");
    unreadable->SetOffsetText("0");
    broken->AddValue(std::move(unreadable));
    SdfWriter writer;
    writer.Build({&lin_});
    const sdftest::File file = ReadBack(writer);
    // Broken is written and counted although no signal uses it.
    EXPECT_EQ(file.First("lenctype", true)->Int("max_type"), 2);
    const sdftest::Record* heat = file.Entity("lenctype", "HeatLevel");
    ASSERT_NE(heat, nullptr);
    EXPECT_EQ(heat->Int("coding_nr"), 0);
    EXPECT_EQ(heat->Int("max_enc"), 4);
    EXPECT_EQ(heat->Flags(), (std::vector<std::string>{"logical", "physical", "bcd", "ascii"}));
    // The first 0 is the logical value. Then come the raw range 1 to 3, the scale 0.25 as 25 and
    // -2, meaning 25 * 10^-2, and the offset -40 as -40 and 0. The BCD and ASCII groups add flags
    // but no numbers.
    EXPECT_EQ(heat->BareInts(), Ints({0, 1, 3, 25, -2, -40, 0}));
    EXPECT_EQ(heat->BareTexts(), (std::vector<std::string>{"off", "degC"}));

    const sdftest::Record* written = file.Entity("lenctype", "Broken");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->Int("coding_nr"), 1);
    EXPECT_EQ(written->Flags(), std::vector<std::string>{"logical"}) << "the unreadable physical value is left out";
    // The count covers the groups really written, so it is 1 and not 2 after the physical value is
    // dropped.
    EXPECT_EQ(written->Int("max_enc"), 1);
    EXPECT_EQ(writer.GetLogLines(),
              std::vector<std::string>{"Warning: SDF record \"lenctype\" of \"Broken\": a physical value with scale "
                                       "\"abc\" and offset \"0\" is left out; a number is needed"});
}

// Schedule tables are built here, the reader's part being tested elsewhere.
TEST_F(SdfWriterTest, LinScheduleCommands)
{
    // The lookups return interface types; the setters used below are on the concrete classes,
    // hence the casts, which are checked together before use.
    auto* doorFl = dynamic_cast<LdfSlaveNode*>(ldf_.FindSlaveNodeByName("DoorFL"));
    auto* seat = dynamic_cast<LdfSlaveNode*>(ldf_.FindSlaveNodeByName("Seat"));
    auto* master = dynamic_cast<LdfNode*>(ldf_.GetMasterNode());
    auto* doorStatus = dynamic_cast<LdfFrame*>(ldf_.FindFrameByName("DoorStatus"));
    ASSERT_TRUE(doorFl && seat && master && doorStatus);
    // Configured and initial NAD differ on purpose, so the expected numbers show which of the two
    // a command writes: assignNAD gives the initial one first and then the configured one, the
    // frame ID commands the configured one alone.
    doorFl->SetConfiguredNad(0x10);
    doorFl->SetInitialNad(0x20);
    doorFl->SetProductId(std::make_unique<ProductId>(0x1E, 0x0102));
    seat->SetConfiguredNad(0x11);

    auto table = std::make_unique<LdfScheduleTable>("Normal");
    // Wraps the command in a task and passes ownership on to the table. It captures table by
    // reference, so it must not be used after the table has been moved into ldf_.
    auto add = [&table](std::unique_ptr<ScheduleTableCommand> command, uint8_t delay) {
        auto task = std::make_unique<Task>();
        task->SetCommand(std::move(command));
        task->SetDelay(delay);
        table->AddTask(std::move(task));
    };
    auto frame = std::make_unique<FrameCommand>();
    frame->SetFrame(doorStatus);
    add(std::move(frame), 10);
    auto assignNad = std::make_unique<AssignNadCommand>();
    assignNad->SetNode(doorFl);
    add(std::move(assignNad), 20);
    auto change = std::make_unique<ConditionalChangeNadCommand>();
    change->SetNad(1);
    change->SetId(2);
    change->SetByte(3);
    change->SetMask(4);
    change->SetInv(5);
    change->SetNewNad(6);
    add(std::move(change), 1);
    auto dump = std::make_unique<DataDumpCommand>();
    dump->SetNode(seat);
    for (uint8_t i = 0; i < 5; ++i) {
        // The value comes first and the index second. The values 0xA0 to 0xA4 differ from their
        // indexes, so swapped arguments would show in the expected numbers.
        dump->SetData(static_cast<uint8_t>(0xA0 + i), i);
    }
    add(std::move(dump), 1);
    auto save = std::make_unique<SaveConfigurationCommand>();
    save->SetNode(seat);
    add(std::move(save), 1);
    auto range = std::make_unique<AssignFrameIdRangeCommand>();
    range->SetNode(doorFl);
    range->SetFrameIndex(2);
    for (uint8_t i = 0; i < 4; ++i) {
        range->SetFramePid(static_cast<uint8_t>(0x80 + i), i);
    }
    add(std::move(range), 1);
    auto freeFormat = std::make_unique<FreeFormatCommand>();
    for (uint8_t i = 0; i < 8; ++i) {
        freeFormat->SetData(i, i);
    }
    add(std::move(freeFormat), 1);
    auto assignFid = std::make_unique<AssignFrameIdCommand>();
    assignFid->SetNode(doorFl);
    assignFid->SetFrame(doorStatus);
    add(std::move(assignFid), 1);
    auto unassign = std::make_unique<UnassignFrameIdCommand>();
    unassign->SetNode(doorFl);
    unassign->SetFrame(doorStatus);
    add(std::move(unassign), 1);
    auto unresolved = std::make_unique<AssignFrameIdCommand>();
    // The master is not a slave node and no frame is set, so neither a NAD, a product ID nor a
    // frame ID can be found. The entry is still written, with four zeros, which keeps the entry
    // count right.
    unresolved->SetNode(master);
    add(std::move(unresolved), 1);
    ldf_.AddScheduleTable(std::move(table));
    ldf_.AddScheduleTable(std::make_unique<LdfScheduleTable>("Empty"));

    SdfWriter writer;
    writer.Build({&lin_});
    const sdftest::File file = ReadBack(writer);
    const sdftest::Record* count = file.First("lschedule", true);
    // The empty table is counted too, and adds nothing to the 10 entries of Normal.
    EXPECT_EQ(count->Int("max_schedule"), 2);
    EXPECT_EQ(count->Int("max_schedentries"), 10);
    const sdftest::Record* normal = file.Entity("lschedule", "Normal");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->Int("schedule_nr"), 0);
    EXPECT_EQ(normal->Int("max_frame"), 10);
    // The frame command is a named value rather than a flag: DoorStatus is frame 1. The save
    // command is one as well, holding the configured NAD 0x11 of Seat, so the ten entries give
    // only eight flags.
    EXPECT_EQ(normal->Int("frame_nr"), 1);
    EXPECT_EQ(normal->Int("saveConfig"), 0x11);
    EXPECT_EQ(normal->Flags(), (std::vector<std::string>{"assignNAD", "conditionalChangeNAD", "dataDump",
                                                         "assignFIDRange", "freeFormat", "assignFID", "unassignFID",
                                                         "assignFID"}));
    // Groups follow the order of the entries and each has its own length. The assignFID group ends
    // with 0x11, the ID of DoorStatus, which the unassignFID group lacks.
    EXPECT_EQ(normal->BareInts(), Ints({0x20, 0x10, 0x1E, 0x0102,                  // assignNAD
                                        1, 2, 3, 4, 5, 6,                          // conditionalChangeNAD
                                        0x11, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4,        // dataDump
                                        0x10, 2, 0x80, 0x81, 0x82, 0x83,           // assignFIDRange
                                        0, 1, 2, 3, 4, 5, 6, 7,                    // freeFormat
                                        0x10, 0x1E, 0xFFFF, 0x11,                  // assignFID
                                        0x10, 0x1E, 0xFFFF,                        // unassignFID
                                        0, 0, 0, 0}));                             // nothing to resolve
    std::vector<int64_t> delays;
    // Walks the items because Int("delay") would give the first delay alone.
    for (const sdftest::Item& item : normal->items) {
        if (item.field == "delay") {
            delays.push_back(item.value.integer);
        }
    }
    // Milliseconds times 1000: the first entry has 10 ms, the second 20 ms, the rest 1 ms.
    EXPECT_EQ(delays, Ints({10000, 20000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}));
    const sdftest::Record* empty = file.Entity("lschedule", "Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Int("schedule_nr"), 1);
    EXPECT_EQ(empty->Int("max_frame"), 0);
    EXPECT_TRUE(sdftest::CheckCounts(file).empty());
}

// The delay as the file wrote it: neither cut to the 8 bits of GetDelay nor
// rounded to whole milliseconds.
TEST(SdfWriter, LinScheduleDelayIsWrittenAsTheFileGaveIt)
{
    NetConfigLdfFile ldf;
    // The delays cover a whole number, one above 255, one with a fraction and 255 itself, the
    // largest that 8 bits hold.
    ASSERT_TRUE(ldf.LoadText(std::string(LinText) + "\nSchedule_tables {\n  Normal {\n    BcmCmd delay 10 ms;\n"
                                                    "    DoorStatus delay 300 ms;\n    BcmCmd delay 1.25 ms;\n"
                                                    "    DoorStatus delay 255 ms;\n  }\n}\n"))
        << ldf.GetLog();
    // Makes sure that the model's getter really loses the value, 300 - 256 = 44; otherwise the
    // test would not show that the writer takes the delay from elsewhere. A writer using the
    // getter would give 44000 instead of 300000.
    ASSERT_EQ(ldf.GetScheduleTable(0)->GetTask(1)->GetDelay(), 44) << "300 ms cut to 8 bits";
    SdfTestDataBase lin{NetProtocol::Lin, nullptr, &ldf};
    SdfWriter writer;
    EXPECT_TRUE(writer.Build({&lin}));
    const sdftest::File file = ReadBack(writer);
    const sdftest::Record* normal = file.Entity("lschedule", "Normal");
    ASSERT_NE(normal, nullptr);
    std::vector<int64_t> delays;
    std::vector<int64_t> frames;
    for (const sdftest::Item& item : normal->items) {
        if (item.field == "delay") {
            delays.push_back(item.value.integer);
        } else if (item.field == "frame_nr") {
            frames.push_back(item.value.integer);
        }
    }
    EXPECT_EQ(delays, Ints({10000, 300000, 1250, 255000}));
    // BcmCmd is frame 0 and DoorStatus frame 1; a frame used twice in a table is written twice.
    EXPECT_EQ(frames, Ints({0, 1, 0, 1}));
}

// ---- CAN ------------------------------------------------------------------------

TEST_F(SdfWriterTest, CanHeaderAndNodes)
{
    SdfWriter writer;
    writer.Build({&can_});
    const sdftest::File file = ReadBack(writer);
    const sdftest::Record* header = file.First("dheader");
    ASSERT_NE(header, nullptr);
    // The name field takes the VERSION text of the DBC file.
    EXPECT_EQ(header->Text("dbc_name"), "1.2.3");
    // From the network attribute "Baudrate", whose value 500000 overrides the default 0. With the
    // attribute present flags is 1; the test without it expects speed 1 and flags 0.
    EXPECT_EQ(header->Int("speed"), 500000);
    EXPECT_EQ(header->Int("flags"), 1);
    EXPECT_EQ(header->Type("flags"), 0x82);
    EXPECT_FALSE(header->Has("btr_sjw"));
    EXPECT_EQ(file.First("dnode", true)->Int("max_node"), 5);
    for (int i = 0; i < 5; ++i) {
        const std::string name = "ECU" + std::to_string(i + 1);
        ASSERT_NE(file.Entity("dnode", name), nullptr) << name;
        // Nodes are numbered from 0 in the order of BU_, so ECU1 is node 0. Receivers and senders
        // refer to these numbers.
        EXPECT_EQ(file.Entity("dnode", name)->Int("node_nr"), i) << name;
    }
}

TEST_F(SdfWriterTest, CanSignals)
{
    SdfWriter writer;
    writer.Build({&can_});
    const sdftest::File file = ReadBack(writer);
    EXPECT_EQ(file.First("dsignal", true)->Int("max_signal"), 7);
    const auto signals = file.All("dsignal");
    ASSERT_EQ(signals.size(), 7u);
    struct Expected {
        const char* name;
        int64_t flags;
        int64_t coding;
        int64_t mref;
        int64_t mval;
        std::vector<int64_t> receivers;
    };
    const int64_t none = -999999;
    // The flags are sums of bits: 1 for byte order @1, 2 for a signed value, 32 for the
    // multiplexor and 64 for a multiplexed signal, so Mux has 1 + 32 = 33 and MuxedA, with @0, has
    // 64. MuxedA refers to signal 1, which is Mux, with the value 1 from "m1". Plain has no unit
    // and no value descriptions and therefore no coding number.
    const Expected expected[] = {
        {"Speed", 3, 0, none, none, Ints({1, 2, 3})},
        {"Mux", 33, 1, none, none, Ints({1})},
        {"MuxedA", 64, 2, 1, 1, Ints({1})},
        {"Fine", 1, 3, none, none, Ints({1})},
        {"Plain", 1, none, none, none, Ints({1})},
        {"Rpm", 1, 4, none, none, Ints({0})},
        {"Speed", 0, 0, none, none, Ints({0})},
    };
    // Compared by position, because two signals are named Speed and Entity would find the first
    // one both times.
    for (size_t i = 0; i < signals.size(); ++i) {
        const Expected& e = expected[i];
        const sdftest::Record& signal = *signals[i];
        EXPECT_EQ(signal.Text("name"), e.name) << i;
        EXPECT_EQ(signal.Int("signal_nr"), static_cast<int64_t>(i)) << e.name;
        EXPECT_EQ(signal.Int("flags"), e.flags) << e.name;
        EXPECT_EQ(signal.Type("flags"), 0x82) << e.name;
        EXPECT_EQ(signal.Type("size"), 0x82) << e.name;
        EXPECT_EQ(signal.Int("coding_nr"), e.coding) << e.name;
        EXPECT_EQ(signal.Int("mref"), e.mref) << e.name;
        EXPECT_EQ(signal.Int("mval"), e.mval) << e.name;
        // The number of nodes in the network, unlike node_count, which is the number of receivers
        // of this signal.
        EXPECT_EQ(signal.Int("max_nodes"), 5) << e.name;
        EXPECT_EQ(signal.Int("node_count"), static_cast<int64_t>(e.receivers.size())) << e.name;
        EXPECT_EQ(signal.BareInts(), e.receivers) << e.name;
        EXPECT_EQ(signal.Int("initval"), 0) << e.name;
    }
    EXPECT_EQ(signals[0]->Int("size"), 16);
}

TEST_F(SdfWriterTest, CanEncodingTypes)
{
    SdfWriter writer;
    writer.Build({&can_});
    const sdftest::File file = ReadBack(writer);
    // Seven signals give five types: Plain needs none, and the second Speed refers to the type of
    // the first.
    EXPECT_EQ(file.First("denctype", true)->Int("max_type"), 5) << "two signals named Speed share one";
    const auto types = file.All("denctype");
    ASSERT_EQ(types.size(), 5u) << "one record per name";
    struct Expected {
        const char* name;
        std::vector<std::string> flags;
        std::vector<int64_t> numbers;
        std::vector<std::string> texts;
    };
    // Minimum, maximum, factor and offset are written as pairs of digits and a power of ten:
    // -3276.8 becomes -32768 and -1. The factor of Fine is exactly 30517578125 * 10^-15, whose
    // digits exceed the 32-bit limit of 2147483647; dropping the last two gives 305175781 and -13.
    // Mux has two logical groups and no physical one.
    const Expected expected[] = {
        {"Speed", {"physical"}, Ints({-32768, -1, 32767, -1, 1, -1, 0, 0}), {"km/h"}},
        {"Mux", {"logical", "logical"}, Ints({0, 1}), {"Zero", "One"}},
        {"MuxedA", {"physical"}, Ints({0, 0, 255, -3, 1, -3, 0, 0}), {"V"}},
        {"Fine", {"physical"}, Ints({0, 0, 2, 0, 305175781, -13, 0, 0}), {"bar"}},
        {"Rpm", {"physical"}, Ints({0, 0, 8031875, -3, 125, -3, 0, 0}), {"rpm"}},
    };
    for (size_t i = 0; i < types.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(types[i]->Text("name"), e.name) << i;
        EXPECT_EQ(types[i]->Int("coding_nr"), static_cast<int64_t>(i)) << e.name;
        EXPECT_EQ(types[i]->Int("max_enc"), static_cast<int64_t>(e.flags.size())) << e.name;
        EXPECT_EQ(types[i]->Flags(), e.flags) << e.name;
        EXPECT_EQ(types[i]->BareInts(), e.numbers) << e.name;
        EXPECT_EQ(types[i]->BareTexts(), e.texts) << e.name;
    }
    EXPECT_TRUE(sdftest::CheckCounts(file).empty());
}

TEST_F(SdfWriterTest, CanFrames)
{
    SdfWriter writer;
    writer.Build({&can_});
    const sdftest::File file = ReadBack(writer);
    const sdftest::Record* count = file.First("dframe", true);
    EXPECT_EQ(count->Int("max_frame"), 2);
    // Five signals in Engine and two in EEC1; the signal numbers run on across the messages, so
    // those of EEC1 are 5 and 6.
    EXPECT_EQ(count->Int("max_signalmaps"), 7);

    const sdftest::Record* engine = file.Entity("dframe", "Engine");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->Int("frame_nr"), 0);
    EXPECT_EQ(engine->Int("frame_id"), 100);
    EXPECT_EQ(engine->Int("node_nr"), 0);
    EXPECT_EQ(engine->Int("size"), 8);
    EXPECT_EQ(engine->Int("max_signal"), 5);
    // The value set for message 100 takes precedence over the default of 100 that EEC1 gets below.
    EXPECT_EQ(engine->Int("cycle_time"), 20);
    // -1 is written when the DBC file defines no attribute for the timeout, which another test
    // supplies as "GenMsgDelayTime".
    EXPECT_EQ(engine->Int("timeout"), -1);
    EXPECT_EQ(engine->Int("count"), 5);
    // Signal number and start bit in turn, the start bits being those of the SG_ lines.
    EXPECT_EQ(engine->BareInts(), Ints({0, 0, 1, 16, 2, 24, 3, 32, 4, 48}));
    for (const char* field : {"frame_id", "node_nr", "size", "max_signal", "flags", "cycle_time", "timeout", "count"}) {
        EXPECT_EQ(engine->Type(field), 0x82) << field;
    }

    // 0x18FEF100 with the extended mark keeps the low 16 bits, as the reading tool expects.
    const sdftest::Record* eec1 = file.Entity("dframe", "EEC1");
    ASSERT_NE(eec1, nullptr);
    const sdftest::Item* id = eec1->Find("frame_id");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->value.type, 0x82);
    // The field is signed, so 0xF100 is read back as -3840; the cast brings back the 16 bits that
    // were written.
    EXPECT_EQ(static_cast<uint16_t>(id->value.integer), 0xF100);
    EXPECT_EQ(eec1->Int("node_nr"), 1);
    EXPECT_EQ(eec1->Int("cycle_time"), 100) << "the definition's default";
    EXPECT_EQ(eec1->BareInts(), Ints({5, 0, 6, 16}));
    EXPECT_EQ(writer.GetLogLines(),
              std::vector<std::string>{"Warning: SDF record \"dframe\" of \"EEC1\" keeps 16 bits: \"frame_id\" "
                                       "0x98FEF100 is written as 0xF100"});
}

TEST(SdfWriter, CanFileWithoutBaudrateOrCycleTimeDefinition)
{
    NetConfigDbcFile dbc;
    // The delay default 40000 is above 32767, so it does not fit the signed 16-bit field and wraps
    // to 40000 - 65536 = -25536. The cycle time has no definition here, which is a different case
    // from one with a default.
    ASSERT_TRUE(dbc.LoadText("VERSION \"\"\n\nBU_: A\n\nBO_ 1 M: 1 A\n SG_ S : 0|8@1+ (1,0) [0|1] \"\" A\n\n"
                             "BA_DEF_ BO_ \"GenMsgDelayTime\" INT 0 65535;\nBA_DEF_DEF_ \"GenMsgDelayTime\" 40000;\n"))
        << dbc.GetLog();
    SdfTestDataBase can{NetProtocol::Can, &dbc, nullptr};
    SdfWriter writer;
    writer.Build({&can});
    const sdftest::File file = ReadBack(writer);
    EXPECT_EQ(file.First("dheader")->Int("speed"), 1);
    EXPECT_EQ(file.First("dheader")->Int("flags"), 0);
    const sdftest::Record* message = file.Entity("dframe", "M");
    ASSERT_NE(message, nullptr);
    const sdftest::Item* cycle = message->Find("cycle_time");
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(cycle->value.type, 0x82);
    // A missing definition gives -1, and no warning is logged for it; the log holds the timeout
    // line alone.
    EXPECT_EQ(cycle->value.integer, -1);
    EXPECT_EQ(message->Int("timeout"), static_cast<int16_t>(40000));
    EXPECT_EQ(writer.GetLogLines(),
              std::vector<std::string>{"Warning: SDF record \"dframe\" of \"M\" keeps 16 bits: \"timeout\" 40000 is "
                                       "written as -25536"});
    EXPECT_EQ(file.First("denctype", true)->Int("max_type"), 0) << "no unit, no value descriptions";
}

// ---- Records that cannot be written and the file on disk ------------------------------

std::string CanTextWithDescriptions(int count)
{
    // Big has value descriptions and Small a unit, so both need an encoding type. The count sets
    // the size of Big's record alone, which lets one text serve for both a record that fits and
    // one that does not.
    std::string text = "VERSION \"\"\n\nBU_: A\n\nBO_ 1 M: 8 A\n SG_ Big : 0|8@1+ (1,0) [0|255] \"\" A\n"
                       " SG_ Small : 8|8@1+ (1,0) [0|255] \"s\" A\n\nVAL_ 1 Big";
    for (int i = 0; i < count; ++i) {
        text += " " + std::to_string(i) + " \"Value description number " + std::to_string(i) + "\"";
    }
    return text + " ;\n";
}

TEST(SdfWriter, OversizeRecordIsLoggedAndTheRestWritten)
{
    NetConfigDbcFile dbc;
    // A hundred descriptions take 2890 bytes as texts with their two leading bytes, and the
    // "logical" before each adds another 800, which is beyond the 3024 bytes of a record even
    // without the numbers.
    ASSERT_TRUE(dbc.LoadText(CanTextWithDescriptions(100))) << dbc.GetLog();
    SdfTestDataBase can{NetProtocol::Can, &dbc, nullptr};
    testsupport::TemporaryFolder folder;
    const std::string path = folder.File("big.sdf");
    SdfWriter writer;
    // False reports the record left out, although the file itself is written and can be read back
    // below.
    EXPECT_FALSE(writer.WriteFile(path, {&can}));
    EXPECT_EQ(writer.GetLogLines(),
              std::vector<std::string>{"ERROR: SDF record \"denctype\" of \"Big\" left out of the file: it does not "
                                       "fit the 3024 bytes of a record"});
    EXPECT_EQ(writer.GetOutput().GetLength(), 0u) << "released after writing";

    sdftest::File file;
    std::string error;
    ASSERT_TRUE(sdftest::Read(ReadFileBytes(path), &file, &error)) << error;
    EXPECT_EQ(file.All("denctype").size(), 1u);
    EXPECT_NE(file.Entity("denctype", "Small"), nullptr);
    // The signal keeps its coding number even though the type record is missing.
    EXPECT_EQ(file.Entity("dsignal", "Big")->Int("coding_nr"), 0);
    // The count form still announces both types, so the reader's count check sees the gap.
    EXPECT_EQ(sdftest::CheckCounts(file),
              std::vector<std::string>{"section 1: \"denctype\" announces 2, the file holds 1"});

    // Twenty descriptions fit.
    NetConfigDbcFile fits;
    ASSERT_TRUE(fits.LoadText(CanTextWithDescriptions(20)));
    SdfTestDataBase fitting{NetProtocol::Can, &fits, nullptr};
    // The same writer and path are used again: the earlier error must not remain in the log, and
    // the existing file is replaced.
    EXPECT_TRUE(writer.WriteFile(path, {&fitting}));
    EXPECT_TRUE(writer.GetLogLines().empty());
}

TEST(SdfWriter, LongTextsAreCutTo255Bytes)
{
    const std::string unit(300, 'u');
    NetConfigDbcFile dbc;
    ASSERT_TRUE(dbc.LoadText("VERSION \"\"\n\nBU_: A\n\nBO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"" + unit +
                             "\" A\n"))
        << dbc.GetLog();
    SdfTestDataBase can{NetProtocol::Can, &dbc, nullptr};
    SdfWriter writer;
    // Cutting a text is no failure: Build gives true. 255 is the most that the one length byte of
    // type 0x88 can express.
    EXPECT_TRUE(writer.Build({&can}));
    const sdftest::File file = ReadBack(writer);
    ASSERT_NE(file.Entity("denctype", "S"), nullptr);
    EXPECT_EQ(file.Entity("denctype", "S")->BareTexts(), std::vector<std::string>{unit.substr(0, 255)});
}

TEST_F(SdfWriterTest, WriteFileReplacesTheFileWithTheBuiltBytes)
{
    testsupport::TemporaryFolder folder;
    const std::string path = folder.Write("out.sdf", "old");
    SdfWriter writer;
    ASSERT_TRUE(writer.Build({&lin_, &can_}));
    // Kept as a copy, since WriteFile builds anew and releases the writer's buffer when it is
    // done.
    const Bytes built = OutputOf(writer);
    EXPECT_TRUE(writer.WriteFile(path, {&lin_, &can_}));
    EXPECT_EQ(ReadFileBytes(path), built);
    // The target is the one entry in the folder, so no temporary file is left behind after
    // success.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.sdf"});
    sdftest::File file;
    std::string error;
    ASSERT_TRUE(sdftest::Read(built, &file, &error)) << error;
    EXPECT_TRUE(sdftest::CheckCounts(file).empty());
    EXPECT_EQ(file.records[0].Int("max_sections"), 3) << "LIN, CAN and the device";
    const auto sections = file.All("sdf_section_begin");
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[1]->Int("sec_nr"), 1);
    EXPECT_EQ(sections[1]->Int("sec_type"), 0) << "LIN";
    EXPECT_EQ(sections[2]->Int("sec_nr"), 2);
    EXPECT_EQ(sections[2]->Int("sec_type"), 1) << "CAN";
}

TEST_F(SdfWriterTest, UnwritablePathGivesFalseAndLeavesTheOldFile)
{
    testsupport::TemporaryFolder folder;
    const std::string notAFolder = folder.Write("plain", "old");
    SdfWriter writer;
    // The path treats a plain file as a folder, so no file can be created there.
    EXPECT_FALSE(writer.WriteFile(notAFolder + "/out.sdf", {&can_}));
    ASSERT_FALSE(writer.GetLogLines().empty());
    // The last line is tested because this network also logs the warning about the frame ID of
    // EEC1. Only the beginning is compared, as the reason after the colon comes from the system;
    // rfind with position 0 gives 0 exactly when the text starts with the given prefix.
    EXPECT_EQ(writer.GetLogLines().back().rfind("ERROR: SDF file \"" + notAFolder + "/out.sdf\" not written: ", 0), 0u)
        << writer.GetLogLines().back();

    // A folder in the way of the target: the rename fails and the folder stays as it was.
    const std::filesystem::path target = folder.Path() / "busy.sdf";
    std::filesystem::create_directory(target);
    // The file inside makes the folder non-empty and lets the test see that its content survived
    // the failed write.
    folder.Write("busy.sdf/inside", "kept");
    EXPECT_FALSE(writer.WriteFile(target.string(), {&can_}));
    EXPECT_EQ(ReadFileBytes((target / "inside").string()), (Bytes{'k', 'e', 'p', 't'}));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"busy.sdf", "plain"})) << "no temporary file left";
    EXPECT_EQ(ReadFileBytes(notAFolder), (Bytes{'o', 'l', 'd'}));
}

} // namespace
