// The Frames, Sporadic_frames, Event_triggered_frames, Diagnostic_frames and
// dynamic_frames sections and the driver's checks after the sporadic and
// event-triggered ones: what they store, their messages by protocol version
// and where they stop.
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfNode.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfLineReader.h"
#include "ldf/text/LdfReader.h"
#include "ldf/text/LdfSectionReaders.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfEventTriggeredFrame.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ILdfSporadicFrame.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using ldftest::Lines;

// A file of the given version: the master M and the slaves Slave1 and S2 on
// lines 2 to 5, the signals S1 (8 bits; Slave1), S2 (5 bits; Slave1, S2) and
// S3 (8 bits; M) on lines 6 to 10; the section lines follow from line 11.
std::string WithSignals(const char* version, std::initializer_list<const char*> section)
{
    return "LIN_protocol_version = \"" + std::string(version) + "\";\r\n" +
           Lines({"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: Slave1, S2;", "}", "Signals {",
               "  S1: 8, 0, M, Slave1;", "  S2: 5, 0, M, Slave1, S2;", "  S3: 8, 0, Slave1, M;", "}"}) +
           Lines(section);
}

// As WithSignals, with the frames F1 (0x10, M, 1 byte: S1 at 0), F2 (0x11,
// Slave1, 2 bytes: S2 at 8) and F3 (0x12, S2, 1 byte: S3 at 8) on lines 11
// to 21; the section lines follow from line 22.
std::string WithFrames(const char* version, std::initializer_list<const char*> section)
{
    return WithSignals(version, {"Frames {", "  F1: 0x10, M, 1 {", "    S1, 0;", "  }", "  F2: 0x11, Slave1, 2 {",
                                    "    S2, 8;", "  }", "  F3: 0x12, S2, 1 {", "    S3, 8;", "  }", "}"}) +
           Lines(section);
}

// Works for each frame kind that offers GetFramesCount and GetFrame, here sporadic and
// event-triggered frames. The names come in stored order, so a comparison also checks the order
// and any frame that was left out.
template <class Frame>
std::vector<std::string> FrameNames(const Frame* frame)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < frame->GetFramesCount(); ++i) {
        names.emplace_back(frame->GetFrame(i)->GetName());
    }
    return names;
}

// As the log is compared in full, an empty string demands that the load stays silent. Result and
// code are separate because a load may succeed and still leave an error code.
struct LogCase {
    const char* name;
    std::string text;
    bool result;
    uint8_t code;
    const char* log;
};

std::vector<LogCase> LogCases()
{
    // A malformed signal line in a frame sets code 23, ends in a successful load and costs one
    // message, whereas a malformed frame header makes the load fail. In Diagnostic_frames the
    // malformed signal line fails the load too. Sizes are worked out from bits: S2 at 12 ends at
    // bit 17 and needs 3 bytes, more than the 2 of identifier 16. A header spread over two lines
    // is reported with the line that closes it. Checks made after a section quote its keyword line
    // together with the number of its last line.
    return {
        {"frame without size in 2.2", WithSignals("2.2", {"Frames {", "  F1: 0x10, M {", "    S2, 8;", "  }", "}"}),
            true, 0, "WARNING. Frame F1 has not defined length. Line(12) F1: 0x10, M {.\r\n"},
        {"frame without size in 2.1", WithSignals("2.1", {"Frames {", "  F1: 0x10, M {", "    S2, 8;", "  }", "}"}),
            true, 0, ""},
        {"frame without size beyond its identifier's length",
            WithSignals("2.1", {"Frames {", "  F1: 0x10, M {", "    S2, 12;", "  }", "}"}), true, 0,
            "WARNING. Frame F1 has not defined length, and its signals do not fit in the 2 bytes of its identifier 16: "
            "the length is taken from its last signal. Line(12) F1: 0x10, M {.\r\n"},
        {"frame without size beyond its identifier's length in 2.2",
            WithSignals("2.2", {"Frames {", "  F1: 0x20,", "      M {", "    S1, 0;", "    S2, 30;", "  }", "}"}),
            true, 0,
            "WARNING. Frame F1 has not defined length. Line(13) M {.\r\n"
            "WARNING. Frame F1 has not defined length, and its signals do not fit in the 4 bytes of its identifier 32: "
            "the length is taken from its last signal. Line(13) M {.\r\n"},
        {"frame of five header tokens in 2.2", WithSignals("2.2", {"Frames {", "  F1: 0x10, M, 1, 2 {", "  }", "}"}),
            true, 0, "WARNING. Frame F1 has not defined length. Line(12) F1: 0x10, M, 1, 2 {.\r\n"},
        {"repeated id in 2.0",
            WithSignals("2.0", {"Frames {", "  F1: 0x10, M, 1 {", "  }", "  F2: 16, M, 1 {", "  }", "}"}), true, 0,
            "WARNING. Two frames with same ID, which is not defined as dynamic frame ID. Line(14) F2: 16, M, 1 {.\r\n"},
        {"repeated id in 2.2",
            WithSignals("2.2", {"Frames {", "  F1: 0x10, M, 1 {", "  }", "  F2: 0x10, M, 1 {", "  }", "}"}), true, 0,
            ""},
        {"repeated dynamic id in 2.0",
            WithSignals("2.0", {"dynamic_frames { 0x10 }", "Frames {", "  F1: 0x10, M, 1 {", "  }",
                                   "  F2: 0x10, M, 1 {", "  }", "}"}),
            true, 0, ""},
        {"signal line of three tokens",
            WithSignals("2.1", {"Frames {", "  F1: 0x10, M, 1 {", "    S1, 0, 1;", "    S3, 8;", "  }", "}"}), true, 23,
            "Malformed frames section. Line(13) S1, 0, 1;.\r\n"},
        {"signal on the closing line", WithSignals("2.1", {"Frames {", "  F1: 0x10, M, 1 {", "    S1, 0; }", "}"}),
            true, 0, ""},
        {"unknown signal", WithSignals("2.1", {"Frames {", "  F1: 0x10, M, 1 {", "    S9, 0;", "  }", "}"}), true, 0,
            "WARNING. Missing signal definition: S9. Line(13) S9, 0;.\r\n"},
        {"frame header of two tokens", WithSignals("2.1", {"Frames {", "  F1: 0x10 {", "  }", "}"}), false, 23,
            "Malformed frames section. Line(12) F1: 0x10 {.\r\n"},
        {"end of the file inside a frame", WithSignals("2.1", {"Frames {", "  F1: 0x10, M, 1 {", "    S9, 0;"}), false,
            0, "WARNING. Missing signal definition: S9. Line(13) S9, 0;.\r\n"},
        {"sporadic frame with an undefined frame",
            WithFrames("2.1", {"Sporadic_frames {", "  SP1: F1, F9, F7;", "  SP2: F2;", "}"}), false, 24,
            "Missing frame definition: F9. Line(23) SP1: F1, F9, F7;.\r\n"
            "Missing frame definition: F7. Line(23) SP1: F1, F9, F7;.\r\n"},
        {"sporadic frame named twice", WithFrames("2.1", {"Sporadic_frames {", "  SP1: F1;", "  SP1: F2;", "}"}), true,
            0, "WARNING. Sporadic frame with name SP1 already exists. Line(24) SP1: F2;.\r\n"},
        {"sporadic frame naming a frame twice in 2.0",
            WithFrames("2.0", {"Sporadic_frames {", "  SP1: F2, F3, F2, F3;", "  SP2: F2;", "}"}), true, 0,
            "WARNING. Sporadic frame: SP1 with two applied frames using same name: F2.\r\n"},
        {"sporadic frame naming a frame twice in 2.1",
            WithFrames("2.1", {"Sporadic_frames {", "  SP1: F2, F3, F2;", "}"}), true, 0, ""},
        {"event-triggered frame without a known frame in 2.1",
            WithFrames("2.1", {"Event_triggered_frames {", "  E1: 0x3A, F9;", "  E2: 0x3B, F2;", "}"}), true, 0,
            "WARNING. No unconditional frame defined to send by event triggered frame E1. Warning for line(23) E1: "
            "0x3A, F9;.\r\n"},
        {"event-triggered frame without a known frame in 2.0",
            WithFrames("2.0", {"Event_triggered_frames {", "  E1: 0x3A, F9;", "  E2: 0x3B, F2;", "}"}), false, 25,
            "WARNING. No unconditional frame defined to send by event triggered frame E1. Warning for line(23) E1: "
            "0x3A, F9;.\r\n"},
        {"event-triggered frame of one token",
            WithFrames("2.1", {"Event_triggered_frames {", "  E1;", "}"}), false, 25,
            "Malformed event triggered frames section. Line(23) E1;.\r\n"},
        {"signal in the first byte of an associated frame in 2.1",
            WithFrames("2.1", {"Event_triggered_frames {", "  E1: 0x3A, F2, F1;", "}"}), true, 0,
            "WARNING. Unconditional frame, which depends on event triggered frame, has not reserved data in the first "
            "byte of signal - it must be reserved! S1: 0. Warning for line(23) E1:.\r\n"},
        {"frames of different sizes in 2.0",
            WithFrames("2.0", {"Event_triggered_frames {", "  E1: 0x3A, F2, F3;", "}"}), true, 0,
            "WARNING. An event triggered frame E1 uses two frames with different size. Warning for line(24) "
            "Event_triggered_frames {.\r\n"},
        {"frames of different sizes in 2.2",
            WithFrames("2.2", {"Event_triggered_frames {", "  E1: Table, 0x3A, F2, F3;", "}"}), true, 0, ""},
        {"one name with three ids in 2.0",
            WithFrames("2.0", {"Event_triggered_frames {", "  E1: 0x3A, F2;", "  E1: 0x3B, F2;", "  E1: 0x3C, F2;",
                                  "}"}),
            true, 0,
            "WARNING. At least two of event triggered frames have the same name but different IDs: E1.\r\n"
            "WARNING. At least two of event triggered frames have the same name but different IDs: E1.\r\n"},
        {"one name with two ids, the second twice, in 2.0",
            WithFrames("2.0", {"Event_triggered_frames {", "  E1: 0x3A, F2;", "  E1: 0x3B, F2;", "  E1: 0x3B, F2;",
                                  "}"}),
            true, 0, "WARNING. At least two of event triggered frames have the same name but different IDs: E1.\r\n"},
        {"one name with one id in 2.0",
            WithFrames("2.0", {"Event_triggered_frames {", "  E1: 0x3A, F2;", "  E1: 0x3A, F2;", "}"}), true, 0, ""},
        {"name of an unconditional frame in 2.0",
            WithFrames("2.0", {"Event_triggered_frames {", "  F2: 0x3A, F2;", "}"}), true, 0,
            "WARNING. An event triggered frame has same name as an unconditional frame: F2.\r\n"},
        {"name of an unconditional frame in 2.1",
            WithFrames("2.1", {"Event_triggered_frames {", "  F2: 0x3A, F2;", "}"}), true, 0, ""},
        {"no collision table in 2.2 ends the checks",
            WithFrames("2.2", {"Event_triggered_frames {", "  E1: 0x3A, F2;", "  E2: 0x3B, F2;", "  F3: T, 0x3B, F2;",
                                  "}"}),
            true, 0,
            "WARNING. An event triggered frame E1 do not refers to any schedule table. Warning for line(26) "
            "Event_triggered_frames {.\r\n"},
        {"diagnostic signal line of three tokens",
            WithSignals("2.1", {"Diagnostic_frames {", "  MasterReq: 0x3C {", "    MasterReqB0, 0, 1;",
                                   "    MasterReqB1, 8;", "  }", "  SlaveResp: 0x3D {", "  }", "}"}),
            false, 26, "Malformed diagnostic frames section. Line(13) MasterReqB0, 0, 1;.\r\n"},
        {"diagnostic header of three tokens", WithSignals("2.1", {"Diagnostic_frames {", "  MasterReq: 0x3C, 8 {", "}"}),
            false, 26, "Malformed diagnostic frames section. Line(12) MasterReq: 0x3C, 8 {.\r\n"},
        {"diagnostic name of nine characters or more",
            WithSignals("2.1", {"Diagnostic_frames {", "  MasterReq: 0x3C {", "    MyDiagSig3, 0;", "  }", "}"}), true,
            0, "WARNING. Missing diagnostic signal definition: MyDiagSigB3. Line(13) MyDiagSig3, 0;.\r\n"},
        {"diagnostic name shorter than nine characters",
            WithSignals("2.1", {"Diagnostic_frames {", "  MasterReq: 0x3C {", "    Diag1, 0;", "  }", "}"}), true, 0,
            "WARNING. Missing diagnostic signal definition: Diag1. Line(13) Diag1, 0;.\r\n"},
        {"diagnostic signal on the closing line",
            WithSignals("2.1", {"Diagnostic_frames {", "  MasterReq: 0x3C {", "    MasterReqB0, 0; }", "}"}), true, 0,
            ""},
        {"dynamic frames up to the end of the file", WithSignals("2.1", {"dynamic_frames {", "  0x10,"}), false, 0, ""},
    };
}

TEST(LdfFrameReaders, MessagesAndResults)
{
    // A new file object per case keeps the logs and error codes of the cases apart.
    for (const LogCase& c : LogCases()) {
        NetConfigLdfFile file;
        EXPECT_EQ(file.LoadText(c.text), c.result) << c.name;
        EXPECT_EQ(file.GetErrorCode(), c.code) << c.name;
        // Wrapping the expected text in a std::string forces a comparison of characters. With two
        // C strings, EXPECT_EQ would compare the pointers.
        EXPECT_EQ(file.GetLog(), std::string(c.log)) << c.name;
    }
}

// Calls the readers directly, without the driver, with a line that is not their keyword. Each must
// refuse it with its own message and code before reading on.
TEST(LdfFrameReaders, CheckAtTheKeyword)
{
    const struct {
        const char* name;
        // The readers share one signature, so a single loop can run them all through this pointer.
        LdfSectionReader reader;
        const char* log;
        uint8_t code;
    } cases[] = {
        {"Frames", &ReadLdfFrames, "Check frames section. Line(0) Nodes {.\r\n", 23},
        {"Sporadic_frames", &ReadLdfSporadicFrames, "Check sporadic frames section. Line(0) Nodes {.\r\n", 24},
        {"Event_triggered_frames", &ReadLdfEventTriggeredFrames,
            "Check event triggered frames section. Line(0) Nodes {.\r\n", 25},
        {"Diagnostic_frames", &ReadLdfDiagnosticFrames, "Check diagnostic frames section. Line(0) Nodes {.\r\n", 26},
        {"dynamic_frames", &ReadLdfDynamicFrames, "Check dynamic frames section. Line(0) Nodes {.\r\n", 22},
        {"Signal_encoding_types", &ReadLdfSignalEncodingTypes, "Check signal encoding types section Line(0) Nodes {.\r\n",
            30},
        {"Signal_representation", &ReadLdfSignalRepresentation,
            "Check signal representation section Line(0) Nodes {.\r\n", 31},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        LdfLineReader lines;
        // The text holds a line that a reader could consume, which gives the check of the line
        // number below something to detect.
        lines.OpenText(Lines({"}"}));
        std::string line = "Nodes {";
        EXPECT_FALSE(c.reader(file, line, lines)) << c.name;
        EXPECT_EQ(file.GetLog(), std::string(c.log)) << c.name;
        EXPECT_EQ(file.GetErrorCode(), c.code) << c.name;
        EXPECT_EQ(lines.GetLineNumber(), 0u) << c.name << ": no line read";
    }
}

// A frame without a declared length takes the length of its identifier
// when its signals fit in it, else the length from its last signal.
TEST(LdfFrameReaders, SizeWithoutDeclaredLength)
{
    NetConfigLdfFile file;
    // The frames walk along the borders of the identifier ranges: 31 and 32, 47 and 48, and 63 and
    // 64. F4 is the one with a declared length, which must win over the 2 bytes of its identifier.
    ASSERT_TRUE(file.LoadText(WithSignals("2.2",
        {"Frames {", "  F1: 0x10, M {", "    S2, 12;", "  }", "  F2: 0x11, M {", "    S1, 8;", "  }", "  F3: 0x12, M {",
            "  }", "  F4: 0x13, M, 7 {", "    S1, 0;", "  }", "  F5: 31, M {", "    S1, 0;", "  }", "  F6: 32, M {",
            "    S1, 0;", "  }", "  F7: 47, M {", "    S3, 24;", "  }", "  F8: 48, M {", "    S1, 0;", "  }",
            "  F9: 63, M {", "    S1, 56;", "  }", "  F10: 64, M {", "    S1, 8;", "  }", "  F11: 60, M {", "    S1, 60;",
            "  }", "  F12: 0x21, M {", "    S3, 0;", "    S1, 40;", "    S2, 8;", "  }", "}"})));
    // Identifiers up to 31 give 2 bytes, 32 to 47 give 4 and 48 to 63 give 8. F1 ends at bit 12 +
    // 5 = 17 and so needs 3 bytes, and F11 ends at 60 + 8 = 68 and needs 9. In F12, S1 ends at bit
    // 48 and does not fit in 4 bytes. The length is then taken from S2, the signal listed last and
    // not the one that reaches furthest: 8 + 5 = 13 bits, 2 bytes.
    const struct {
        const char* name;
        uint8_t size;
    } expected[] = {{"F1", 3}, {"F2", 2}, {"F3", 2}, {"F4", 7}, {"F5", 2}, {"F6", 4}, {"F7", 4}, {"F8", 8},
        {"F9", 8}, {"F10", 2}, {"F11", 9}, {"F12", 2}};
    // Asserted first because the loop uses the index of the expected list to fetch frames from the
    // file.
    ASSERT_EQ(file.GetUnconditionalFramesCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(file.GetUnconditionalFrame(i)->GetName(), expected[i].name);
        EXPECT_EQ(file.GetUnconditionalFrame(i)->GetSize(), expected[i].size) << expected[i].name;
    }
}

TEST(LdfFrameReaders, FramesWorkingFlag)
{
    // The flag is raised when two frames share an identifier under 2.0 and that identifier is not
    // listed as dynamic. The three cases start from the raised flag and then remove one condition
    // at a time.
    const struct {
        const char* name;
        const char* version;
        const char* dynamic;
        bool flag;
    } cases[] = {
        {"repeated id in 2.0", "2.0", "dynamic_frames { 0x11 }", true},
        {"repeated dynamic id in 2.0", "2.0", "dynamic_frames { 0x10 }", false},
        {"repeated id in 2.1", "2.1", "dynamic_frames { 0x11 }", false},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        // The dynamic_frames line comes before Frames, so its identifiers are already known when
        // the second frame with 0x10 is read.
        file.LoadText(WithSignals(c.version,
            {c.dynamic, "Frames {", "  F1: 0x10, M, 1 {", "  }", "  F2: 0x10, M, 1 {", "  }", "}"}));
        EXPECT_EQ(file.GetFramesWorkingFlag(), c.flag) << c.name;
    }
}

TEST(LdfFrameReaders, SignalsNodesAndFrames)
{
    NetConfigLdfFile file;
    // S2 is carried by both frames, and F2 names a publisher that is no node. Neither draws a
    // message under 2.1.
    ASSERT_TRUE(file.LoadText(WithSignals("2.1", {"Frames {", "  F1: 0x10, M, 2 {", "    S1, 0;", "    S2, 8;", "  }",
                                                     "  F2: 0x11, Ghost, 2 {", "    S2, 3;", "  }", "}"})))
        << file.GetLog();
    EXPECT_STREQ(file.GetLog(), "");
    ASSERT_EQ(file.GetFramesCount(), 2u);
    const LdfUnconditionalFrame* f1 = file.LookupUnconditionalFrame("F1");
    const LdfUnconditionalFrame* f2 = file.LookupUnconditionalFrame("F2");
    // The list of all frames and the lookup by name must lead to the same object.
    EXPECT_EQ(file.GetFrame(0), file.FindFrameByName("F1"));
    EXPECT_EQ(f1->GetId(), 0x10);
    EXPECT_STREQ(f1->GetPublisher()->GetName(), "M");
    EXPECT_EQ(f2->GetPublisher(), nullptr) << "a publisher that is no node is ignored";
    ASSERT_EQ(f1->GetSignalsCount(), 2u);
    EXPECT_STREQ(f1->GetSignal(1)->GetName(), "S2");
    ASSERT_EQ(f2->GetSignalsCount(), 1u);
    const LdfStandardSignal* s2 = file.LookupStandardSignal("S2");
    // A signal holds one frame link and one offset. Reading F2 overwrites both, so S2 ends with
    // offset 3 and not with the 8 it had in F1, although F1 still lists the signal.
    EXPECT_EQ(s2->GetFrameObject(), f2) << "a signal in two frames points to the second";
    EXPECT_EQ(s2->GetOffset(), 3);
    // Three signal lines were read, but S2 counts once: the number is that of the signals placed
    // in a frame, not that of the placements.
    EXPECT_EQ(file.GetMappedStandardSignalsCount(), 2u);
    const LdfNode* master = file.LookupNode("M");
    // Reading the frame also registers it with its publisher, so the node side has to be checked
    // as well.
    ASSERT_EQ(master->GetPublishedFramesCount(), 1u);
    EXPECT_STREQ(master->GetPublishedFrame(0)->GetName(), "F1");
    const LdfNode* slave = file.LookupNode("Slave1");
    // A node subscribes to a frame through the signals it receives. Slave1 receives S1 and S2,
    // which are both in F1, and S2 again in F2.
    ASSERT_EQ(slave->GetSubscribedFramesCount(), 2u) << "F1 once, though it carries two of its signals";
    EXPECT_STREQ(slave->GetSubscribedFrame(0)->GetName(), "F1");
    EXPECT_STREQ(slave->GetSubscribedFrame(1)->GetName(), "F2");
    // The node S2 receives only the signal S2, but that one is in both frames.
    EXPECT_EQ(file.LookupNode("S2")->GetSubscribedFramesCount(), 2u);
    // The master receives just S3, which stands in no frame here.
    EXPECT_EQ(master->GetSubscribedFramesCount(), 0u);
}

TEST(LdfFrameReaders, EventTriggeredIdsAndTables)
{
    // The token after the name may be an identifier or the name of a collision table, and its
    // value decides which. In "E1: 58, F2" the number is taken as the identifier. In "E1: 60, F2"
    // it is not, so "60" becomes the table name and the identifier stays 0. The same happens to 0,
    // while 1, 55 and 59 are accepted. "E1: E1, 0x3A, F2" gives no table because the token repeats
    // the frame's own name. Names that match no unconditional frame, such as F9, are left out of
    // the frame list.
    const struct {
        const char* entry;
        uint8_t id;
        const char* table; // "" for none
        std::vector<std::string> frames;
    } cases[] = {
        {"E1: 0x3A, F2, F3;", 0x3A, "", {"F2", "F3"}},
        {"E1: CollTable, 0x3A, F2;", 0x3A, "CollTable", {"F2"}},
        {"E1: 58, F2;", 58, "", {"F2"}},
        {"E1: CollisionResolver1, 55, F2, F3;", 55, "CollisionResolver1", {"F2", "F3"}},
        {"E1: 0x3C, F2;", 0, "0x3C", {"F2"}},
        {"E1: 60, F2;", 0, "60", {"F2"}},
        {"E1: 0, 59, F2;", 59, "0", {"F2"}},
        {"E1: 0x3C, 0x01, F2;", 1, "0x3C", {"F2"}},
        {"E1: 0x10000003A, F2;", 0, "0x10000003A", {"F2"}},
        {"E1: 0x8000003A, 0x3A, F2;", 0x3A, "", {"F2"}},
        {"E1: 0x3A, 99999999999999999999, F2;", 0x3A, "", {"F2"}},
        {"E1: 99999999999999999999, F2;", 0, "99999999999999999999", {"F2"}},
        {"E1: E1, 0x3A, F2;", 0x3A, "", {"F2"}},
        {"E1: T, 0x3A, F9, F2, T;", 0x3A, "T", {"F2"}},
    };
    for (const auto& c : cases) {
        NetConfigLdfFile file;
        // The result is not checked here. What matters is the stored frame, and the count below
        // makes sure that it exists.
        file.LoadText(WithFrames("2.1", {"Event_triggered_frames {", c.entry, "}"}));
        ASSERT_EQ(file.GetEventTriggeredFramesCount(), 1u) << c.entry;
        const ILdfEventTriggeredFrame* frame = file.GetEventTriggeredFrame(0);
        EXPECT_EQ(frame->GetId(), c.id) << c.entry;
        const ILdfScheduleTable* table = frame->GetCollisionResolvingScheduleTable();
        // Having no table is mapped to an empty name, so that both outcomes can be compared with
        // the one column of the list.
        EXPECT_EQ(table != nullptr ? std::string(table->GetName()) : "", c.table) << c.entry;
        if (table != nullptr) {
            EXPECT_EQ(table->GetTasksCount(), 0u) << c.entry;
            // The table is a bare object with a name and no tasks, made for this frame. It must
            // not turn up among the schedule tables of the file.
            EXPECT_EQ(file.GetScheduleTablesCount(), 0u) << c.entry << ": the table is no table of the file";
            // As the file does not list the table, the frame has to be its owner. Without that
            // flag nobody would be responsible for deleting it.
            EXPECT_TRUE(file.LookupEventTriggeredFrame("E1")->OwnsCollisionResolvingScheduleTable()) << c.entry;
        }
        EXPECT_EQ(FrameNames(frame), c.frames) << c.entry;
        // The cast turns the pointer into one to the common frame interface, the type the lookup
        // is compared in.
        EXPECT_EQ(file.FindFrameByName("E1"), static_cast<const ILdfFrame*>(frame)) << c.entry;
    }
}

TEST(LdfFrameReaders, SporadicFrameKeepsItsKnownFrames)
{
    NetConfigLdfFile file;
    // F9 is undefined, which fails the load with the entry SP1. SP2 on the next line is therefore
    // not read.
    EXPECT_FALSE(file.LoadText(WithFrames("2.1", {"Sporadic_frames {", "  SP1: F1, F9, F3;", "  SP2: F2;", "}"})));
    ASSERT_EQ(file.GetSporadicFramesCount(), 1u) << "the read ends after the entry";
    // The unknown name leaves no gap: F3 moves up behind F1.
    EXPECT_EQ(FrameNames(file.GetSporadicFrame(0)), (std::vector<std::string>{"F1", "F3"}));
    // The three unconditional frames and the one sporadic frame are counted together.
    EXPECT_EQ(file.GetFramesCount(), 4u);
}

TEST(LdfFrameReaders, DiagnosticFramesPlaceTheirSignals)
{
    // With a Diagnostic_signals section only the declared signals exist. Without one, the default
    // set must be available so that the names used in the frames can still be found.
    const struct {
        const char* name;
        std::vector<const char*> diagnosticSignals; // empty: no Diagnostic_signals section
        size_t signalsCount;
    } cases[] = {
        {"with a Diagnostic_signals section", {"Diagnostic_signals {", "  MasterReqB0: 8, 0;", "  SlaveRespB7: 8, 0;", "}"},
            2},
        {"without one: the sixteen default signals", {}, 16},
    };
    for (const auto& c : cases) {
        // An empty section list gives just the ten fixed lines, to which the optional section and
        // the frames are appended in this order. The signals have to come before the frames that
        // refer to them.
        std::string text = WithSignals("2.1", {});
        for (const char* line : c.diagnosticSignals) {
            text += std::string(line) + "\r\n";
        }
        // MasterReq0 is written without the B. The reader inserts it after the ninth character and
        // looks up MasterReqB0. SlaveRespB7 already has its B there and is used as it stands.
        text += Lines({"Diagnostic_frames {", "  MasterReq: 0x3C {", "    MasterReq0, 0;", "  }", "  SlaveResp: 0x3D {",
            "    SlaveRespB7, 56;", "  }", "}"});
        NetConfigLdfFile file;
        ASSERT_TRUE(file.LoadText(text)) << c.name << file.GetLog();
        EXPECT_STREQ(file.GetLog(), "") << c.name;
        EXPECT_EQ(file.GetDiagnosticSignalsCount(), c.signalsCount) << c.name;
        // The three standard signals of the fixture count along with the diagnostic ones.
        EXPECT_EQ(file.GetSignalsCount(), 3 + c.signalsCount) << c.name;
        ASSERT_EQ(file.GetDiagnosticFramesCount(), 2u) << c.name;
        const ILdfDiagnosticFrame* request = file.GetDiagnosticFrame(0);
        EXPECT_TRUE(request->IsMasterRequest()) << c.name;
        EXPECT_EQ(request->GetId(), 0x3C) << c.name;
        ASSERT_EQ(request->GetSignalsCount(), 1u) << c.name;
        EXPECT_STREQ(request->GetSignal(0)->GetName(), "MasterReqB0") << c.name;
        const LdfDiagnosticSignal* response = file.LookupDiagnosticSignal("SlaveRespB7");
        // The link is set in both directions: the frame lists the signal, and the signal knows its
        // frame and its offset.
        EXPECT_EQ(response->GetFrame(), file.GetDiagnosticFrame(1)) << c.name;
        EXPECT_EQ(response->GetOffset(), 56) << c.name;
        // Placing a signal in a frame is what makes it mapped, so the unused default signals do
        // not count.
        EXPECT_EQ(file.GetMappedDiagnosticSignalsCount(), 2u) << c.name;
    }
}

TEST(LdfFrameReaders, DynamicFramesOnOneLineAndOverSeveral)
{
    const std::vector<uint8_t> expected{0x10, 0x11, 58};
    // The same three identifiers in three layouts: all on the keyword line, one per line with a
    // comment in between, and with the opening brace on a line of its own and semicolons as
    // separators. The order and the values must come out the same.
    for (const std::string& section :
        {Lines({"dynamic_frames { 0x10, 0x11, 58 }"}), Lines({"dynamic_frames {", "  0x10,", "  0x11, // next", "  58", "}"}),
            Lines({"dynamic_frames", "{", "0x10, 0x11;", "58;", "}"})}) {
        NetConfigLdfFile file;
        LdfLineReader lines;
        lines.OpenText(section);
        std::string raw;
        std::string line;
        // The caller fetches the keyword line and hands it over, and the reader goes on from
        // there. This call takes the place of the driver.
        ASSERT_TRUE(lines.ReadLine(raw, line));
        EXPECT_TRUE(ReadLdfDynamicFrames(file, line, lines)) << section;
        // The section may stand before or after the frames, so the reader itself just stores the
        // identifiers as pending. Marking the frames is a separate step.
        EXPECT_EQ(file.GetPendingDynamicFrames(), expected) << section;
        // Nothing may be left after the closing brace. An unread rest would be taken for the start
        // of the next section.
        EXPECT_FALSE(lines.ReadLine(raw, line)) << section << ": the section is read up to its \"}\"";
    }
}

TEST(LdfFrameReaders, DynamicFramesMarkTheirFrames)
{
    NetConfigLdfFile file;
    // The section follows Frames here. 0x11 belongs to F2, and 0x30 matches no frame and is passed
    // over without failing the load.
    ASSERT_TRUE(file.LoadText(WithFrames("2.1", {"dynamic_frames { 0x11, 0x30 }"})));
    EXPECT_FALSE(file.GetUnconditionalFrame(0)->IsDynamic());
    EXPECT_TRUE(file.GetUnconditionalFrame(1)->IsDynamic());
    // The pending list is emptied by the load, including the identifier that found no frame.
    EXPECT_TRUE(file.GetPendingDynamicFrames().empty());
}

} // namespace
