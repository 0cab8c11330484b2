// The Schedule_tables section: its tables and tasks, every command form, the
// checks of the frames it names, the checks at its end and where it stops.
#include "ldf/AssignFrameIdCommand.h"
#include "ldf/AssignFrameIdRangeCommand.h"
#include "ldf/AssignNadCommand.h"
#include "ldf/ConditionalChangeNadCommand.h"
#include "ldf/DataDumpCommand.h"
#include "ldf/FrameCommand.h"
#include "ldf/FreeFormatCommand.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/SaveConfigurationCommand.h"
#include "ldf/UnassignFrameIdCommand.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using ldftest::Lines;

// Part of the expected log in the rows for versions 1.3 and 2.2, and absent from those for 2.0 and
// 2.1. It ends in a bare line feed, while most other messages end in a carriage return and a line
// feed; logs are compared character by character, so the difference matters.
const std::string kNoNad =
    "WARNING. No NAD applied to slave node. Master request and slave response are handled by schedule table.\n";

// A file of the version: the master M and the slaves Slave1 and Slave2 on
// lines 2 to 5, the signals S1 (8 bits; M) and S2 (8 bits; Slave1) on lines
// 6 to 9, the frames F1 (0x10, M, 1 byte: S1) and F2 (0x11, Slave1, 1 byte:
// S2) on lines 10 to 17; the given lines follow from line 18.
std::string WithFrames(const char* version, std::initializer_list<const char*> lines)
{
    return "LIN_protocol_version = \"" + std::string(version) + "\";\r\n" +
           Lines({"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: Slave1, Slave2;", "}", "Signals {",
               "  S1: 8, 0, M, Slave1;", "  S2: 8, 0, Slave1, M;", "}", "Frames {", "  F1: 0x10, M, 1 {", "    S1, 0;",
               "  }", "  F2: 0x11, Slave1, 1 {", "    S2, 0;", "  }", "}"}) +
           Lines(lines);
}

// The version line, then the given lines from line 2.
std::string Bare(const char* version, std::initializer_list<const char*> lines)
{
    return "LIN_protocol_version = \"" + std::string(version) + "\";\r\n" + Lines(lines);
}

// One row: the text to load, what LoadText must return, the error code and the whole log. The
// result and the code are separate, since a load can fail with code 0. The name also becomes the
// name of the test, so it must stay distinct once CaseName has replaced its special characters.
struct LogCase {
    const char* name;
    std::string text;
    bool result;
    uint8_t code;
    std::string log;
};

// The log of a row is one string, so the order of the messages is checked too. Messages of earlier
// sections, such as those about event-triggered frames, stand before kNoNad, and those about the
// entries of a table after it. A message can repeat: in the row for the second end check F2 has
// two entries, and the same warning is expected twice.
std::vector<LogCase> LogCases()
{
    // Three outcomes occur. Rows with an empty log or with warnings only load: true and code 0. A
    // refused entry gives false and 28, with the entry quoted in the log. A section still open
    // when another starts, or when the text ends, gives false but code 0. Some rows expect silence
    // on purpose: an array signal in the frame suppresses both size warnings, although signal Z
    // still has size 0.
    return {
        {"table on one line", WithFrames("2.1", {"Schedule_tables {", "  T1 { F1 delay 10 ms; }", "}"}), true, 0, ""},
        {"keyword line of another statement", WithFrames("2.1", {"Schedule_tables_x {", "}"}), true, 0, ""},
        {"entry naming nothing",
            WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    F9 delay 10 ms;", "  }", "}"}), false, 28,
            "Missing frame definition: F9. Line(20) F9 delay 10 ms;.\r\n"},
        {"entry below its minimum", WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    F1 delay;", "  }", "}"}),
            false, 28, "Check Schedule Table Command: F1 Line(20) F1 delay;.\r\n"},
        {"AssignNAD of an unknown NAD",
            WithFrames("2.1",
                {"Schedule_tables {", "  T1 {", "    AssignNAD { 0x10, 0x7F, 0x1234, 0x5678 } delay 10 ms;", "  }",
                    "}"}),
            false, 28,
            "AssignNAD is not possible. Node with NAD of 0x7F does not exist.\r\n"
            "Check Schedule Table Command: AssignNAD Line(20) AssignNAD { 0x10, 0x7F, 0x1234, 0x5678 } delay 10 "
            "ms;.\r\n"},
        {"AssignFrameIdRange of seven pieces",
            WithFrames("2.1",
                {"Schedule_tables {", "  T1 {", "    AssignFrameIdRange { Slave1, 0, 1 } delay 10 ms;", "  }", "}"}),
            false, 28,
            "Check Schedule Table Command: AssignFrameIdRange Line(20) AssignFrameIdRange { Slave1, 0, 1 } delay 10 "
            "ms;.\r\n"},
        {"AssignFrameId of an unknown node",
            WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    AssignFrameId { Slave9, F2 } delay 10 ms;", "  }",
                                  "}"}),
            false, 28, "Check Schedule Table Command: AssignFrameId Line(20) AssignFrameId { Slave9, F2 } delay 10 ms;.\r\n"},
        {"delay beyond 8 bits",
            WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    F1 delay 300 ms;", "  }", "}"}), true, 0,
            "WARNING. Delay does not fit 8 bits: 300. Warning for line(20) F1 delay 300 ms;.\r\n"},
        {"table named twice",
            WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    F1 delay 10 ms;", "  }", "  T1 {",
                                  "    F2 delay 10 ms;", "  }", "}"}),
            true, 0, "WARNING. Schedule table with name of T1 already exists. Warning for line(22) T1;\r\n"},
        {"section left open before Signal_groups",
            WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    F1 delay 10 ms;", "  }", "Signal_groups {",
                                  "  G1: 8 {", "    S1, 0;", "  }", "}"}),
            false, 0, "Schedule tables section not closed but new section started. Line(22) Signal_groups {.\r\n"},
        {"end of the file inside a table", WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    F1 delay 10 ms;"}),
            false, 0, ""},
        {"AssignFrameId to a LIN 1.3 node in 2.2",
            WithFrames("2.2", {"Node_attributes {", "  Slave1 {", "    LIN_protocol = \"1.3\";", "  }", "}",
                                  "Schedule_tables {", "  T1 {", "    AssignFrameId { Slave1, F2 } delay 10 ms;",
                                  "  }", "}"}),
            true, 0,
            kNoNad + "WARNING. AssignFrameId, which is handled in schedule table, applies node from LIN 1.3 protocol. "
                     "That request cannot be used for such nodes.\r\n"},
        {"AssignFrameId to a LIN 1.3 node in 2.1",
            WithFrames("2.1", {"Node_attributes {", "  Slave1 {", "    LIN_protocol = \"1.3\";", "  }", "}",
                                  "Schedule_tables {", "  T1 {", "    AssignFrameId { Slave1, F2 } delay 10 ms;",
                                  "  }", "}"}),
            true, 0, ""},
        // The frame checks, one row each (the number of the check first).
        {"1 frame of size 0 in 1.3",
            Bare("1.3", {"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "}", "Frames {", "  F0: 0x10, M, 0 {", "  }", "}",
                            "Schedule_tables {", "  T1 {", "    F0 delay 10 ms;", "  }", "}"}),
            true, 0,
            kNoNad + "WARNING. The frame has size of 0: F0. Warning for line(11) F0;\r\n"
                     "WARNING. Frame, which is handled by schedule table, has length lower than 1. F0 with size of 0.\n"
                     "WARNING. The frame F0, which is handled by schedule table, contains not existing signal. Warning "
                     "for line(11) F0;\r\n"},
        {"2 and 3 event-triggered frame named like an unconditional one in 1.3",
            WithFrames("1.3", {"Event_triggered_frames {", "  F1: 0x3A, F2;", "  F1: 0x3B, F2;", "}",
                                  "Schedule_tables {", "  T1 {", "    F1 delay 10 ms;", "  }", "}"}),
            true, 0,
            "WARNING. Unconditional frame, which depends on event triggered frame, has not reserved data in the first byte of signal - it must be reserved! S2: 0. Warning for line(19) F1:.\r\n"
            "WARNING. Unconditional frame, which depends on event triggered frame, has not reserved data in the first byte of signal - it must be reserved! S2: 0. Warning for line(20) F1:.\r\n"
            + kNoNad + "WARNING. An event triggered frame, handled by schedule table, has the same name as an "
                     "unconditional frame: F1. Warning for line(24) F1;\r\n"
                     "WARNING. Event triggered frame, handled by schedule table, has two or more such frames with the "
                     "same name. Frames are defined as: F1. Warning for line(24) F1.\r\n"},
        {"4 and 5 signal sizes in 1.3",
            Bare("1.3", {"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "}", "Signals {", "  Z: 0, 0, M;", "  W: 20, 0, M;",
                            "}", "Frames {", "  F1: 0x10, M, 4 {", "    Z, 0;", "    W, 8;", "  }", "}",
                            "Schedule_tables {", "  T1 {", "    F1 delay 10 ms;", "  }", "}"}),
            true, 0,
            kNoNad + "WARNING. Frame, handled by schedule table, contains signal with size lower than 1 bits. Warning "
                     "for line(17) F1.\r\n"
                     "WARNING. Frame, handled by schedule table, contains signal with size bigger than 16 bits: W. "
                     "Warning for line(17) F1.\r\n"},
        {"4 and 5 skipped after an array signal in 1.3",
            Bare("1.3", {"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "}", "Signals {", "  Z: 0, 0, M;",
                            "  A: 16, {0, 0}, M;", "}", "Frames {", "  F1: 0x10, M, 4 {", "    Z, 0;", "  }", "}",
                            "Schedule_tables {", "  T1 {", "    F1 delay 10 ms;", "  }", "}"}),
            true, 0, kNoNad},
        {"6, 7 and 12 two frames of one name and id, two signals of one name in 2.0",
            Bare("2.0", {"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "}", "Signals {", "  S1: 8, 0, M;", "  S1: 8, 0, M;",
                            "}", "dynamic_frames { 16; }", "Frames {", "  F1: 0x10, M, 1 {", "    S1, 0;", "  }",
                            "  F1: 0x10, M, 1 {", "  }", "}", "Schedule_tables {", "  T1 {", "    F1 delay 10 ms;", "  }",
                            "}"}),
            true, 0,
            "WARNING. At least two frames, which are handled by schedule table, have the same name: F1. Warning for "
            "line(19) F1;\r\n"
            "WARNING. At least two different frames with the same ID, which are handled by schedule table: T1. "
            "Warning for line(19) F1;\r\n"
            "WARNING. At least two signals have the same name: S1. This signal is used by frame, handled by schedule "
            "table: T1. Warning for line(19) F1 delay 10 ms;.\r\n"},
        {"9 frame longer than 8 bytes in 2.2",
            WithFrames("2.2", {"Frames {", "  F9: 0x20, M, 9 {", "    S1, 0;", "  }", "}", "Schedule_tables {",
                                  "  T1 {", "    F9 delay 10 ms;", "  }", "}"}),
            true, 0,
            kNoNad + "WARNING. Frame, which is handled by schedule table, has length bigger than 8. F9 with size of 9.\n"},
        {"11 two slaves of one name in 2.2",
            Bare("2.2", {"Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: Sl, Sl;", "}", "Signals {",
                            "  S1: 8, 0, Sl;", "}", "Frames {", "  F1: 0x10, Sl, 1 {", "    S1, 0;", "  }", "}",
                            "Schedule_tables {", "  T1 {", "    F1 delay 10 ms;", "  }", "}"}),
            true, 0,
            kNoNad + "WARNING. At least two slave nodes with the same name: Sl. Frame published by node with this name "
                     "is handled by schedule table: T1. Warning for line(16) F1;\r\n"},
        {"13 MasterReq of the diagnostic frames without diagnostic signals in 2.0",
            WithFrames("2.0", {"Diagnostic_frames {", "  MasterReq: 0x3C {", "    MasterReqB0, 0;", "  }", "}",
                                  "Schedule_tables {", "  T1 {", "    MasterReq delay 10 ms;", "  }", "}"}),
            true, 0,
            "WARNING. Diagnostic frame has not defined diagnostic signals: MasterReq. Warning for line(25) MasterReq "
            "delay 10 ms;.\r\n"},
        {"13 MasterReq with diagnostic signals in 2.0",
            WithFrames("2.0", {"Diagnostic_signals {", "  MasterReqB0: 8, 0;", "}", "Diagnostic_frames {",
                                  "  MasterReq: 0x3C {", "    MasterReqB0, 0;", "  }", "}", "Schedule_tables {",
                                  "  T1 {", "    MasterReq delay 10 ms;", "  }", "}"}),
            true, 0, ""},
        {"14 event-triggered frame of two frames of one publisher in 2.0",
            WithFrames("2.0", {"Frames {", "  F3: 0x12, Slave1, 1 {", "  }", "}", "Event_triggered_frames {",
                                  "  E1: 0x3A, F2, F3;", "}", "Schedule_tables {", "  T1 {", "    E1 delay 10 ms;",
                                  "  }", "}"}),
            true, 0,
            "WARNING. Unconditional frame, which depends on event triggered frame, has not reserved data in the first byte of signal - it must be reserved! S2: 0. Warning for line(23) E1:.\r\n"
            "WARNING. An event triggered frame handled by schedule table has two unconditional frames published by "
            "same slave node: Slave1. Warning for line(27) E1 delay 10 ms;.\r\n"},
        {"new MasterReq without diagnostic signals in 1.3",
            WithFrames("1.3", {"Schedule_tables {", "  T1 {", "    MasterReq delay 10 ms;", "  }", "}"}), true, 0,
            kNoNad + "WARNING. Diagnostic frame has not defined diagnostic signals: MasterReq. Warning for line(20) "
                     "MasterReq delay 10 ms;.\r\n"},
        {"new MasterReq with a diagnostic signal not of 8 bits in 1.3",
            WithFrames("1.3", {"Diagnostic_signals {", "  MasterReqB0: 7, 0;", "}", "Schedule_tables {", "  T1 {",
                                  "    MasterReq delay 10 ms;", "  }", "}"}),
            true, 0,
            kNoNad + "WARNING. Master request and slave response are handled by schedule table but not all Master "
                     "request and Slave response signals are defined as 8 bit. Warning for line(23) MasterReq delay 10 "
                     "ms;.\r\n"},
        // The end checks.
        {"end 1 collision table that is no table in 2.2",
            WithFrames("2.2", {"Event_triggered_frames {", "  E1: Collide, 0x3A, F2;", "}", "Schedule_tables {",
                                  "  T1 {", "    F1 delay 10 ms;", "  }", "}"}),
            true, 0,
            "WARNING. Unconditional frame, which depends on event triggered frame, has not reserved data in the first byte of signal - it must be reserved! S2: 0. Warning for line(19) E1:.\r\n"
            + kNoNad + "WARNING. An event triggered frame uses not defined resolved schedule table: Collide. Warning for "
                     "line(25) }.\r\n"},
        {"end 2 frame of a sporadic frame in a table in 2.0",
            WithFrames("2.0", {"Sporadic_frames {", "  SP1: F2;", "}", "Schedule_tables {", "  T1 {",
                                  "    F2 delay 10 ms;", "    SP1 delay 10 ms;", "    F2 delay 10 ms;", "  }", "}"}),
            true, 0,
            "WARNING. Unconditional frame, F2, is already handled by schedule table but it is also used in sporadic "
            "frame: SP1.\r\n"
            "WARNING. Unconditional frame, F2, is already handled by schedule table but it is also used in sporadic "
            "frame: SP1.\r\n"},
    };
}

// Adds nothing to the base; it exists so that TEST_P has a fixture whose GetParam returns a
// LogCase.
class ScheduleTablesLog : public testing::TestWithParam<LogCase> {};

TEST_P(ScheduleTablesLog, ResultCodeAndLog)
{
    const LogCase& c = GetParam();
    // A new file object for each row, so the log and the error code hold nothing from another row.
    NetConfigLdfFile file;
    // EXPECT instead of ASSERT, because many rows fail to load on purpose and a wrong result
    // should still be followed by the comparison of code and log.
    EXPECT_EQ(file.LoadText(c.text), c.result) << file.GetLog();
    EXPECT_EQ(file.GetErrorCode(), c.code);
    // The expected side is a std::string, so the text is compared; two plain character pointers
    // would be compared by address.
    EXPECT_EQ(file.GetLog(), c.log);
}

// GoogleTest allows only letters, digits and underscores in the name of a parameterized test and
// requires the names to be unique. Other characters become underscores: "9 frame longer than 8
// bytes in 2.2" turns into "9_frame_longer_than_8_bytes_in_2_2".
std::string CaseName(const testing::TestParamInfo<LogCase>& info)
{
    std::string name;
    for (const char c : std::string(info.param.name)) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// ValuesIn copies the rows, so the vector returned by LogCases may be temporary. A new row needs
// no other registration.
INSTANTIATE_TEST_SUITE_P(Cases, ScheduleTablesLog, testing::ValuesIn(LogCases()), CaseName);

// Fetches the command of a task as its concrete class, for tests that read fields of one kind. The
// result is null if the table is missing, the task index is past the end, or the command is of
// another kind; it points into the file and is valid only while the file keeps the table.
template <class Command>
const Command* CommandOf(const NetConfigLdfFile& file, size_t table, size_t task)
{
    const ILdfScheduleTable* schedule = file.GetScheduleTable(table);
    // The index is checked first because a task past the end comes back as null, and
    // GetCommandObject below would be called on it.
    if (schedule == nullptr || task >= schedule->GetTasksCount()) {
        return nullptr;
    }
    // The static_cast relies on the tasks of a loaded file being Task objects. The dynamic_cast
    // then does the real check of the kind and gives null if it does not match.
    return dynamic_cast<const Command*>(static_cast<const Task*>(schedule->GetTask(task))->GetCommandObject());
}

TEST(LdfScheduleTables, EveryCommandForm)
{
    // The attributes of Slave1 come before the tables, because the two AssignNAD entries need
    // them: one takes its values from the node, the other finds the node by its NAD. The delays
    // run from 10 to 20 in the order of the entries, so entry i has 10 + i; the last has 1.25 to
    // show a fraction. 0x15678 and 0x1FE are wider than their fields on purpose.
    const std::string text = WithFrames("2.1",
        {"Node_attributes {", "  Slave1 {", "    configured_NAD = 0x21;", "    initial_NAD = 0x01;",
            "    product_id = 0x1E, 0x2F;", "  }", "}", "Schedule_tables {", "  T1 {", "    F1 delay 10 ms;",
            "    AssignNAD { Slave1 } delay 11 ms;", "    AssignNAD { 0x05, 0x21, 0x1234, 0x15678 } delay 12 ms;",
            "    ConditionalChangeNAD { 0x7F, 0x01, 0x03, 0x01, 0xFF, 0x22 } delay 13 ms;",
            "    DataDump { Slave1, 1, 2, 3, 4, 5 } delay 14 ms;", "    SaveConfiguration { Slave1 } delay 15 ms;",
            "    AssignFrameIdRange {Slave1, 0} delay 16 ms;", "    AssignFrameIdRange {Slave1, 0, 1, 2, 3, 4} delay 17 ms;",
            "    AssignFrameIdRange {Slave1, 2, 5, 6, 7, 8} delay 18;",
            "    FreeFormat { 0x3C, 0xB2, 0, 0xFF, 0x7F, 0xFF, 0xFF, 0x1FE } delay 19 ms;",
            "    AssignFrameId { Slave1, F2 } delay 20 ms;", "    UnassignFrameId { Slave1, F2 } delay 1.25 ms;", "  }",
            "}"});
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(text)) << file.GetLog();
    // The two values that are too wide are cut without a message, unlike a delay beyond 8 bits,
    // which is reported.
    EXPECT_STREQ(file.GetLog(), "");
    ASSERT_EQ(file.GetScheduleTablesCount(), 1u);
    const ILdfScheduleTable* table = file.GetScheduleTable(0);
    EXPECT_STREQ(table->GetName(), "T1");
    // Twelve entries give twelve tasks. ASSERT, because the lines below use the indexes up to 11
    // without checking them.
    ASSERT_EQ(table->GetTasksCount(), 12u);
    // The expected types in the order of the entries; AssignNad appears twice and
    // AssignFrameIdRange three times because their different forms give the same kind of command.
    const std::vector<ScheduleTableCommandType> types = {ScheduleTableCommandType::Frame,
        ScheduleTableCommandType::AssignNad, ScheduleTableCommandType::AssignNad,
        ScheduleTableCommandType::ConditionalChangeNad, ScheduleTableCommandType::DataDump,
        ScheduleTableCommandType::SaveConfiguration, ScheduleTableCommandType::AssignFrameIdRange,
        ScheduleTableCommandType::AssignFrameIdRange, ScheduleTableCommandType::AssignFrameIdRange,
        ScheduleTableCommandType::FreeFormat, ScheduleTableCommandType::AssignFrameId,
        ScheduleTableCommandType::UnassignFrameId};
    for (size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(table->GetTask(i)->GetCommand()->GetType(), types[i]) << i;
        // Only the first eleven delays follow the rule 10 + i. Entry 8 is written "delay 18;"
        // without a unit and still fits it, so the unit may be left out there.
        if (i < 11) {
            EXPECT_EQ(table->GetTask(i)->GetDelay(), 10 + i) << i;
            EXPECT_EQ(static_cast<const Task*>(table->GetTask(i))->GetDelayMilliseconds(), 10.0 + i) << i;
        }
    }
    // The 8-bit delay keeps the whole part of 1.25, which is 1, while the delay in milliseconds
    // keeps the fraction. 1.25 has an exact binary form, so comparing with equality is sound.
    EXPECT_EQ(table->GetTask(11)->GetDelay(), 1);
    EXPECT_EQ(static_cast<const Task*>(table->GetTask(11))->GetDelayMilliseconds(), 1.25);

    EXPECT_STREQ(CommandOf<FrameCommand>(file, 0, 0)->GetFrame()->GetName(), "F1");
    // The form with just a node name takes its numbers from the attributes: 0x01 from initial_NAD,
    // 0x21 from configured_NAD, and the supplier and function from the two parts of product_id.
    const auto* byName = CommandOf<AssignNadCommand>(file, 0, 1);
    EXPECT_STREQ(byName->GetNode()->GetName(), "Slave1");
    EXPECT_EQ(byName->GetInitialNad(), 0x01);
    EXPECT_EQ(byName->GetNad(), 0x21);
    EXPECT_EQ(byName->GetSupplierId(), 0x1E);
    EXPECT_EQ(byName->GetFunctionId(), 0x2F);
    // In the form with four numbers the second one, 0x21, leads to the node, since it is the
    // configured NAD of Slave1. The first, 0x05, is only stored as the initial NAD. The row with
    // an unknown NAD agrees: it is refused because of its second number, 0x7F.
    const auto* byNad = CommandOf<AssignNadCommand>(file, 0, 2);
    EXPECT_STREQ(byNad->GetNode()->GetName(), "Slave1");
    EXPECT_EQ(byNad->GetInitialNad(), 0x05);
    EXPECT_EQ(byNad->GetNad(), 0x21);
    EXPECT_EQ(byNad->GetSupplierId(), 0x1234);
    // 0x15678 minus 0x10000 leaves 0x5678.
    EXPECT_EQ(byNad->GetFunctionId(), 0x5678) << "16 bits kept";
    // The six numbers are taken in the order in which they are written: NAD, id, byte, mask,
    // inversion and new NAD. They all differ, so a swapped pair would be noticed.
    const auto* change = CommandOf<ConditionalChangeNadCommand>(file, 0, 3);
    EXPECT_EQ(change->GetNad(), 0x7F);
    EXPECT_EQ(change->GetId(), 0x01);
    EXPECT_EQ(change->GetByte(), 0x03);
    EXPECT_EQ(change->GetMask(), 0x01);
    EXPECT_EQ(change->GetInv(), 0xFF);
    EXPECT_EQ(change->GetNewNad(), 0x22);
    const auto* dump = CommandOf<DataDumpCommand>(file, 0, 4);
    EXPECT_STREQ(dump->GetNode()->GetName(), "Slave1");
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(dump->GetData(i), i + 1);
    }
    EXPECT_STREQ(CommandOf<SaveConfigurationCommand>(file, 0, 5)->GetNode()->GetName(), "Slave1");
    // With only a node and a start index the command is complete, but the flag stays down, which
    // tells a reader of the command that no PIDs were given.
    const auto* noPids = CommandOf<AssignFrameIdRangeCommand>(file, 0, 6);
    EXPECT_STREQ(noPids->GetNode()->GetName(), "Slave1");
    EXPECT_EQ(noPids->GetFrameIndex(), 0);
    EXPECT_FALSE(noPids->HasFramePids());
    // The number after the node is the start index and the four after it are the PIDs, so PID i is
    // i + 1 here.
    const auto* pids = CommandOf<AssignFrameIdRangeCommand>(file, 0, 7);
    EXPECT_TRUE(pids->HasFramePids());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pids->GetFramePid(i), i + 1);
    }
    // Counting the words and numbers of the entry, its name and "delay" included, this one has
    // nine because "ms" is missing; the entry before it has ten. The short form has six. Counts of
    // seven and eight, with one or two PIDs, are refused in other tests of this file.
    const auto* ninePieces = CommandOf<AssignFrameIdRangeCommand>(file, 0, 8);
    EXPECT_TRUE(ninePieces->HasFramePids()) << "nine pieces read like ten";
    EXPECT_EQ(ninePieces->GetFrameIndex(), 2);
    EXPECT_EQ(ninePieces->GetFramePid(3), 8);
    EXPECT_EQ(table->GetTask(8)->GetDelay(), 18);
    const auto* free = CommandOf<FreeFormatCommand>(file, 0, 9);
    // The last byte is written as 0x1FE, of which the low 8 bits, 0xFE, are kept. The other seven
    // are stored as written.
    const uint8_t data[8] = {0x3C, 0xB2, 0, 0xFF, 0x7F, 0xFF, 0xFF, 0xFE};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(free->GetData(i), data[i]) << i;
    }
    const auto* assign = CommandOf<AssignFrameIdCommand>(file, 0, 10);
    EXPECT_STREQ(assign->GetNode()->GetName(), "Slave1");
    EXPECT_STREQ(assign->GetFrame()->GetName(), "F2");
    // Index 11 is the entry with the delay of 1.25; its node and frame are read in the same order
    // as for AssignFrameId.
    const auto* unassign = CommandOf<UnassignFrameIdCommand>(file, 0, 11);
    EXPECT_STREQ(unassign->GetNode()->GetName(), "Slave1");
    EXPECT_STREQ(unassign->GetFrame()->GetName(), "F2");
}

TEST(LdfScheduleTables, DelayBeyondEightBitsIsKeptAsWritten)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    F1 delay 300 ms;", "  }", "}"})));
    // The cast to Task is there for GetDelayMilliseconds, which these tests call on the class and
    // not on the interface.
    const auto* task = static_cast<const Task*>(file.GetScheduleTable(0)->GetTask(0));
    // 300 does not fit 8 bits, so the short delay holds 300 - 256 = 44. The full value is still
    // available in milliseconds, and the load succeeds with a warning.
    EXPECT_EQ(task->GetDelay(), 44);
    EXPECT_EQ(task->GetDelayMilliseconds(), 300.0);
}

// The unit may follow the number without a space. The entries cover whole, fractional and
// hexadecimal numbers, after commands with braces as well as after a plain frame name.
TEST(LdfScheduleTables, DelayGluedToItsUnit)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(WithFrames("2.1",
        {"Schedule_tables {", "  T1 {", "    AssignFrameId { Slave1, F2 } delay 10ms;",
            "    UnassignFrameId { Slave1, F2 } delay 12.5ms;",
            "    FreeFormat { 0x3C, 0xB2, 0, 0, 0xFF, 0x7F, 0xFF, 0xFF } delay 20ms;", "    F1 delay 5ms;",
            "    AssignFrameIdRange { Slave1, 0, 0x40, 0x42, 0xFF, 0xFF } delay 0x10ms;", "  }", "}"})))
        << file.GetLog();
    // Losing the half of 12.5 in the 8-bit delay is not reported.
    EXPECT_STREQ(file.GetLog(), "");
    // The two delay columns differ for one entry only: 12.5ms gives 12 in the 8-bit delay and 12.5
    // in milliseconds. The hexadecimal 0x10ms gives 16 in both.
    const struct {
        ScheduleTableCommandType type;
        uint8_t delay;
        double written;
    } expected[] = {{ScheduleTableCommandType::AssignFrameId, 10, 10.0},
        {ScheduleTableCommandType::UnassignFrameId, 12, 12.5}, {ScheduleTableCommandType::FreeFormat, 20, 20.0},
        {ScheduleTableCommandType::Frame, 5, 5.0}, {ScheduleTableCommandType::AssignFrameIdRange, 16, 16.0}};
    const ILdfScheduleTable* table = file.GetScheduleTable(0);
    // The counts must agree before the loop starts, since it takes a task for each expected row
    // and dereferences it.
    ASSERT_EQ(table->GetTasksCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto* task = static_cast<const Task*>(table->GetTask(i));
        EXPECT_EQ(task->GetCommand()->GetType(), expected[i].type) << i;
        EXPECT_EQ(task->GetDelay(), expected[i].delay) << i;
        EXPECT_EQ(task->GetDelayMilliseconds(), expected[i].written) << i;
    }
}

// The brace after "F1 delay 10 ms;" ends T1 although it does not stand on its own line. The entry
// itself must still be read, and the next line must open T2 as a new table instead of being taken
// for an entry of T1.
TEST(LdfScheduleTables, EntryLineEndingWithBraceClosesItsTable)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    F1 delay 10 ms; }", "  T2 {",
                                                   "    F2 delay 20 ms;", "    F1 delay 20 ms;", "  }", "}"})))
        << file.GetLog();
    ASSERT_EQ(file.GetScheduleTablesCount(), 2u);
    // T1 has one task and T2 has two, so the count over the whole file is 3. A brace that was
    // missed would show in these numbers.
    EXPECT_EQ(file.GetScheduleTable(0)->GetTasksCount(), 1u);
    EXPECT_EQ(file.GetScheduleTable(1)->GetTasksCount(), 2u);
    EXPECT_EQ(file.GetScheduleTableTasksCount(), 3u);
}

// Naming a table again does not create a second one and does not discard the first: the tasks
// already read stay in front, the new ones are added behind them, and the table takes the last
// place. Indexes of tables can therefore change while a section is read.
TEST(LdfScheduleTables, TableNamedAgainMovesToTheEndAndGrows)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    F1 delay 10 ms;", "  }", "  T2 {",
                                                   "    F2 delay 10 ms;", "  }", "  T1 {", "    F2 delay 5 ms;", "  }",
                                                   "}"})));
    EXPECT_EQ(file.GetLog(), std::string("WARNING. Schedule table with name of T1 already exists. Warning for "
                                         "line(25) T1;\r\n"));
    ASSERT_EQ(file.GetScheduleTablesCount(), 2u);
    // T1 was read first but now stands behind T2.
    EXPECT_STREQ(file.GetScheduleTable(0)->GetName(), "T2");
    EXPECT_STREQ(file.GetScheduleTable(1)->GetName(), "T1");
    EXPECT_EQ(file.GetScheduleTable(1)->GetTasksCount(), 2u);
    // Task 0 is the old entry with F1, and task 1 is the added one with its delay of 5.
    EXPECT_EQ(file.GetScheduleTable(1)->GetTask(1)->GetDelay(), 5);
}

// The text has no Diagnostic_frames section, so the frames come into being when a table first
// names them. A later use of the same name, even in another table, must find the existing frame.
TEST(LdfScheduleTables, MasterReqCreatesItsDiagnosticFrameOnce)
{
    NetConfigLdfFile file;
    ASSERT_TRUE(file.LoadText(WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    MasterReq delay 10 ms;",
                                                   "    SlaveResp delay 10 ms;", "  }", "  T2 {",
                                                   "    MasterReq delay 20 ms;", "  }", "}"})));
    // Version 2.1 accepts this silently, whereas the row for 1.3 expects a warning about missing
    // diagnostic signals for the same entry.
    EXPECT_STREQ(file.GetLog(), "");
    // Three entries name diagnostic frames, but MasterReq is named twice, so two frames are
    // created.
    ASSERT_EQ(file.GetDiagnosticFramesCount(), 2u);
    EXPECT_TRUE(file.GetDiagnosticFrame(0)->IsMasterRequest());
    // A frame created this way has the id 0 and no signals, since no definition in the text
    // supplied them.
    EXPECT_EQ(file.GetDiagnosticFrame(0)->GetId(), 0);
    EXPECT_EQ(file.GetDiagnosticFrame(0)->GetSignalsCount(), 0u);
    EXPECT_TRUE(file.GetDiagnosticFrame(1)->IsSlaveResponse());
    // F1 and F2 from the fixed lines and the two created frames, which are thus listed among the
    // common frames as well.
    EXPECT_EQ(file.GetFramesCount(), 4u);
    const auto* first = CommandOf<FrameCommand>(file, 0, 0);
    const auto* again = CommandOf<FrameCommand>(file, 1, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    // Both tables must share one object; equal names would not prove that, so the pointers are
    // compared.
    EXPECT_EQ(first->GetFrameObject(), again->GetFrameObject());
    EXPECT_EQ(first->GetFrame(), file.GetDiagnosticFrame(0));
}

// The same text as in the log row about the open section, but here the contents left in the file
// are checked. The line "Signal_groups {" reveals that the tables were not closed and is used up
// by that, so the group section is not opened and G1 is not read.
TEST(LdfScheduleTables, OpenSectionLosesTheNextKeywordLine)
{
    NetConfigLdfFile file;
    EXPECT_FALSE(file.LoadText(WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    F1 delay 10 ms;", "  }",
                                                    "Signal_groups {", "  G1: 8 {", "    S1, 0;", "  }", "}"})));
    // The load fails, yet the code stays 0: a caller has to look at the result of LoadText and not
    // at the code alone.
    EXPECT_EQ(file.GetErrorCode(), 0);
    EXPECT_EQ(file.GetSignalGroupsCount(), 0u);
    EXPECT_EQ(file.GetScheduleTableTasksCount(), 1u) << "what was read before stays";
}

// The second entry has two PIDs, eight pieces in all, and is refused. The load fails with 28, but
// nothing already read is taken back.
TEST(LdfScheduleTables, FailingEntryIsDroppedAndEarlierTasksStay)
{
    NetConfigLdfFile file;
    EXPECT_FALSE(file.LoadText(WithFrames("2.1", {"Schedule_tables {", "  T1 {", "    F1 delay 10 ms;",
                                                    "    AssignFrameIdRange { Slave1, 0, 1, 2 } delay 10 ms;",
                                                    "  }", "}"})));
    EXPECT_EQ(file.GetErrorCode(), 28);
    // The table stays in the file after the failure and holds only the F1 task; no half-filled
    // task is left for the refused entry.
    ASSERT_EQ(file.GetScheduleTablesCount(), 1u);
    EXPECT_EQ(file.GetScheduleTable(0)->GetTasksCount(), 1u);
}

} // namespace
