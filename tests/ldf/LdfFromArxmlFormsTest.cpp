// ARXML LIN clusters in the standard's other forms written as LDF: a frame
// triggered twice, event-triggered frames, a frame without a PDU, each
// configuration entry of a schedule table, slaves with and without NADs,
// frames no node publishes, clusters of LIN 1.3, 2.0 and 2.1. The file written from each, read back,
// gives what ldfparser 0.26 read of it (its reading kept below as text), and
// the save tells what the file made up or left out.
#include "LdfGrammarCheck.h"
#include "LinArxmlFixtures.h"

#include "arxml/ArxmlFileFormat.h"
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfFileFormat.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfWriter.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "quarvel/IAssignFrameIdCommand.h"
#include "quarvel/IAssignFrameIdRangeCommand.h"
#include "quarvel/IAssignNadCommand.h"
#include "quarvel/IConditionalChangeNadCommand.h"
#include "quarvel/IDataDumpCommand.h"
#include "quarvel/IFrameCommand.h"
#include "quarvel/IFreeFormatCommand.h"
#include "quarvel/ILdfStandardSignal.h"
#include "quarvel/IProductId.h"
#include "quarvel/ISaveConfigurationCommand.h"
#include "quarvel/IUnassignFrameIdCommand.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Puts the values between brackets with commas between them and none after the last, so {"S1",
// "P1"} under AssignFrameId becomes "AssignFrameId(S1,P1)". An empty list gives just the name and
// "()". The expected texts in FormCases depend on this exact spacing.
std::string Joined(const std::string& name, const std::vector<std::string>& values)
{
    std::string text = name + "(";
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i > 0 ? "," : "") + values[i];
    }
    return text + ")";
}

// Turns a missing node into "-" so that it shows up in the compared text instead of being
// dereferenced. It serves the publishers of frames as well as the nodes that the configuration
// commands address.
std::string NodeName(const ILdfNode* node)
{
    return node != nullptr ? node->GetName() : "-";
}

// An entry's command as the reading below shows it.
std::string CommandText(const IScheduleTableCommand& command)
{
    // Values are shown in decimal, so the filler PID 0xFF reads as 255 in the expected texts.
    const auto number = [](unsigned value) { return std::to_string(value); };
    // The casts are tried in turn and the first match decides. A frame entry is shown by its bare
    // name without brackets, which is how MasterReq and SlaveResp appear in the expected tables,
    // next to data frames such as P1.
    if (const auto* frame = dynamic_cast<const IFrameCommand*>(&command)) {
        return frame->GetFrame()->GetName();
    }
    // Just the slave is shown here. The NADs themselves are compared through the slave's own line
    // in Reading, which carries both the configured and the initial one.
    if (const auto* assign = dynamic_cast<const IAssignNadCommand*>(&command)) {
        return Joined("AssignNAD", {NodeName(assign->GetNode())});
    }
    // The order of the six numbers is fixed by the expected texts: NAD, id, byte, mask, invert,
    // new NAD. ConditionalChangeNAD(2,0,1,255,255,3) thus changes NAD 2 to NAD 3, with mask and
    // invert both 255.
    if (const auto* change = dynamic_cast<const IConditionalChangeNadCommand*>(&command)) {
        return Joined("ConditionalChangeNAD", {number(change->GetNad()), number(change->GetId()),
                                                  number(change->GetByte()), number(change->GetMask()),
                                                  number(change->GetInv()), number(change->GetNewNad())});
    }
    if (const auto* dump = dynamic_cast<const IDataDumpCommand*>(&command)) {
        std::vector<std::string> values{NodeName(dump->GetNode())};
        // The five data bytes follow the node name, so values 1 to 5 for S1 give
        // "DataDump(S1,1,2,3,4,5)". The bound has to agree with the number of data bytes the
        // command holds.
        for (size_t i = 0; i < 5; ++i) {
            values.push_back(number(dump->GetData(i)));
        }
        return Joined("DataDump", values);
    }
    if (const auto* save = dynamic_cast<const ISaveConfigurationCommand*>(&command)) {
        return Joined("SaveConfiguration", {NodeName(save->GetNode())});
    }
    if (const auto* range = dynamic_cast<const IAssignFrameIdRangeCommand*>(&command)) {
        std::vector<std::string> values{NodeName(range->GetNode()), number(range->GetFrameIndex())};
        // HasFramePids stands in the loop condition, so an entry without PIDs shows just node and
        // start index, such as "AssignFrameIdRange(S1,0)". With PIDs all four are shown: when the
        // ARXML gives 16 and 17, the written file gives 16,17,255,255, because the save fills the
        // rest with 0xFF.
        for (size_t i = 0; range->HasFramePids() && i < 4; ++i) {
            values.push_back(number(range->GetFramePid(i)));
        }
        return Joined("AssignFrameIdRange", values);
    }
    if (const auto* free = dynamic_cast<const IFreeFormatCommand*>(&command)) {
        std::vector<std::string> values;
        // FreeFormat addresses no slave, so no node name comes first, and its eight bytes are
        // shown in the order of the entry.
        for (size_t i = 0; i < 8; ++i) {
            values.push_back(number(free->GetData(i)));
        }
        return Joined("FreeFormat", values);
    }
    // This command assigns one frame by name, unlike the range command above, which counts from a
    // frame index. The two have separate interfaces and therefore separate branches.
    if (const auto* assign = dynamic_cast<const IAssignFrameIdCommand*>(&command)) {
        return Joined("AssignFrameId", {NodeName(assign->GetNode()), assign->GetFrame()->GetName()});
    }
    if (const auto* unassign = dynamic_cast<const IUnassignFrameIdCommand*>(&command)) {
        return Joined("UnassignFrameId", {NodeName(unassign->GetNode()), unassign->GetFrame()->GetName()});
    }
    // A command of another kind gives "?", which none of the expected texts contains. A new kind
    // thus makes the comparison fail visibly rather than vanish from the table's line.
    return "?";
}

// What a LIN tool takes of the file: the master's times, each slave's NAD
// (in LIN 1.x its diagnostic address), initial NAD (the NAD when none is
// given) and product id, the frames with publisher and signals at their
// offsets, the event-triggered frames and the schedule tables, one line each.
std::string Reading(const NetConfigLdfFile& file)
{
    std::string text;
    // The line break goes before each piece except the first, so the result has no break at its
    // end. The expected texts are written the same way, and a trailing "\n" would make every case
    // differ.
    const auto line = [&text](const std::string& piece) { text += (text.empty() ? "" : "\n") + piece; };
    const LdfMasterNode* master = file.GetMasterNodeObject();
    // The time base comes first and the jitter second, both without trailing zeros: "master M 5 ms
    // 0.1 ms".
    line("master " + std::string(master->GetName()) + " " + FormatDoubleTrimmed(master->GetTimeBase()) + " ms " +
         FormatDoubleTrimmed(master->GetJitter()) + " ms");
    // The version decides where a slave's NAD is read from. It is asked once here, as it holds for
    // the whole file and not for a single slave.
    const bool lin2 = IsLdfVersionTwoOrLater(file);
    for (const LdfSlaveNode* slave : file.GetSlaveNodeList()) {
        const unsigned nad = lin2 ? slave->GetConfiguredNad() : slave->GetDiagnosticAddress();
        // Without an initial NAD the slave starts with the one chosen above. Slave E6 shows both
        // sides: in LIN 2.1 it reads "NAD 5 initial 2", while in LIN 1.3, where the written file
        // carries no initial NAD, it reads "NAD 5 initial 5".
        const unsigned initial = slave->HasInitialNad() ? slave->GetInitialNad() : nad;
        std::string product;
        // A slave without a product id gets no product part at all, as in the LIN 1.3 cases. Where
        // there is an id but no variant, 0 is shown, so "product 1,2,0" does not tell whether the
        // file names variant 0 or leaves it out.
        if (const IProductId* id = slave->GetProductId()) {
            product = " product " + std::to_string(id->GetSupplierId()) + "," + std::to_string(id->GetFunctionId()) +
                      "," + std::to_string(id->HasVariant() ? id->GetVariant() : 0);
        }
        line("slave " + std::string(slave->GetName()) + " NAD " + std::to_string(nad) + " initial " + std::to_string(initial) +
             product);
    }
    // Frames are taken in the order in which the file holds them, so a change of that order fails
    // the comparison even when the content is the same.
    for (const auto& frame : file.GetUnconditionalFrameList()) {
        std::string signals;
        for (size_t i = 0; i < frame->GetSignalsCount(); ++i) {
            // Each signal is shown with its offset in the frame, as in "SigL@0", so a signal that
            // lands in the wrong place is noticed as well as a missing one.
            signals += " " + std::string(frame->GetSignal(i)->GetName()) + "@" +
                       std::to_string(frame->GetSignalOffset(i));
        }
        line("frame " + std::string(frame->GetName()) + " " + std::to_string(frame->GetId()) + " " +
             NodeName(frame->GetPublisher()) + ":" + signals);
    }
    for (size_t i = 0; i < file.GetEventTriggeredFramesCount(); ++i) {
        const ILdfEventTriggeredFrame* frame = file.GetEventTriggeredFrame(i);
        // The table may be null: the LIN 2.0 file has an event-triggered frame but names no
        // collision-resolving table for it. That case reads "event-triggered ETF 58 -: P1 P2",
        // while LIN 2.1 gives "Collision" in place of the dash.
        const ILdfScheduleTable* table = frame->GetCollisionResolvingScheduleTable();
        std::string frames;
        for (size_t f = 0; f < frame->GetFramesCount(); ++f) {
            frames += " " + std::string(frame->GetFrame(f)->GetName());
        }
        line("event-triggered " + std::string(frame->GetName()) + " " + std::to_string(frame->GetId()) + " " +
             (table != nullptr ? table->GetName() : "-") + ":" + frames);
    }
    for (size_t i = 0; i < file.GetScheduleTablesCount(); ++i) {
        const ILdfScheduleTable* table = file.GetScheduleTable(i);
        std::string entries;
        for (size_t t = 0; t < table->GetTasksCount(); ++t) {
            const ITask* task = table->GetTask(t);
            // The first entry is set off from the colon by a space and later ones by "; ", which
            // yields "table Main: PduL 10; PduL_2 10". The delay follows the command, as the file
            // has it written, in milliseconds.
            entries += (t > 0 ? "; " : " ") + CommandText(*task->GetCommand()) + " " +
                       FormatDoubleTrimmed(task->GetWrittenDelay());
        }
        line("table " + std::string(table->GetName()) + ":" + entries);
    }
    return text;
}

// One ARXML network with the two texts its conversion must give. Both are compared whole, so
// wording, order and line ends count: the log lines end in "\r\n", the lines of the reading are
// parted by "\n" alone.
struct FormCase {
    // Names the case in a failure message, since all cases run inside a single test.
    const char* name;
    // The complete ARXML text as the fixtures build it. The test writes it to disk before loading,
    // so the load runs on a real file.
    std::string arxml;
    // The lines the LDF save logs.
    std::string saved;
    // What ldfparser 0.26 read of the written file, in the form of Reading.
    std::string read;
};

// Several networks come back under more than one LIN version, and the differences between those
// cases show what each version can hold. ConfigurationEntries, for one, loses UnassignFrameId in
// 2.1, SaveConfiguration and AssignFrameIdRange in 2.0, and in 1.3 all entries but MasterReq,
// SlaveResp and the frame of table Main.
std::vector<FormCase> FormCases()
{
    using namespace linfixture;
    // One omission can lead to the next. Without its table, ETF is dropped in LIN 2.1, Main loses
    // its one entry and goes too, Bare is empty as well, and with no table left Normal_Schedule is
    // made up from P1 and P2. In the NAD cases the made-up numbers run from 3 to 8 in slave order,
    // passing over 1, which E5 has, and 2, the initial NAD of E6. The warnings must stand in the
    // order in which the save logs them.
    return {
        {"frame triggered twice", TwiceTriggered(),
            "WARNING. The network gives a second frame the name PduL (id 0x12): PduL_2 is written.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave E2 NAD 2 initial 2 product 1,2,0\n"
            "frame PduL 17 E2: SigL@0\n"
            "frame PduL_2 18 E2: SigL@0\n"
            "table Main: PduL 10; PduL_2 10"},
        // Each frame is published by the sender its triggering names; the
        // signal, of two publishers, is two signals.
        {"frame triggered twice, by two slaves", TwiceTriggered(true),
            "WARNING. The network gives a second signal of another size or sender the name SigL: SigL_2 is "
            "written.\r\n"
            "WARNING. The network gives a second frame the name PduL (id 0x12): PduL_2 is written.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave E2 NAD 2 initial 2 product 1,2,0\n"
            "slave E3 NAD 3 initial 3 product 1,3,0\n"
            "frame PduL 17 E2: SigL@0\n"
            "frame PduL_2 18 E3: SigL_2@0\n"
            "table Main: PduL 10; PduL_2 10"},
        {"event-triggered frame, LIN 2.1", EventTriggered("2.1", true),
            "WARNING. Frame FX has neither signals nor publisher: it is left out, with its schedule entries.\r\n"
            "WARNING. Schedule table Bare has no entry left: it is left out.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave S1 NAD 1 initial 1 product 1,1,0\n"
            "slave S2 NAD 2 initial 2 product 1,2,0\n"
            "frame P1 16 S1: A@0\n"
            "frame P2 17 S2: B@0\n"
            "event-triggered ETF 58 Collision: P1 P2\n"
            "table Main: ETF 10\n"
            "table Collision: P1 10; P2 10"},
        {"event-triggered frame without its table, LIN 2.1", EventTriggered("2.1", false),
            "WARNING. Frame FX has neither signals nor publisher: it is left out, with its schedule entries.\r\n"
            "WARNING. Event-triggered frame ETF has no collision-resolving schedule table, which LIN 2.1 requires: "
            "it is left out.\r\n"
            "WARNING. Schedule table Main sends ETF, which is no frame of the file: the entry is left out.\r\n"
            "WARNING. Schedule table Main has no entry left: it is left out.\r\n"
            "WARNING. Schedule table Bare has no entry left: it is left out.\r\n"
            "WARNING. The network gives no schedule table: Normal_Schedule, which sends each frame once, is "
            "written.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave S1 NAD 1 initial 1 product 1,1,0\n"
            "slave S2 NAD 2 initial 2 product 1,2,0\n"
            "frame P1 16 S1: A@0\n"
            "frame P2 17 S2: B@0\n"
            "table Normal_Schedule: P1 5; P2 5"},
        // ldfparser 0.26 refuses this file: its grammar takes the LIN 2.0
        // entry without a table, but it then reads the id as the table. The
        // reading is ours, of the entry as LIN 2.0 has it.
        {"event-triggered frame, LIN 2.0", EventTriggered("2.0", true),
            "WARNING. Frame FX has neither signals nor publisher: it is left out, with its schedule entries.\r\n"
            "WARNING. Event-triggered frame ETF is written without its collision-resolving schedule table "
            "Collision: LIN 2.0 has none.\r\n"
            "WARNING. Schedule table Bare has no entry left: it is left out.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave S1 NAD 1 initial 1 product 1,1,0\n"
            "slave S2 NAD 2 initial 2 product 1,2,0\n"
            "frame P1 16 S1: A@0\n"
            "frame P2 17 S2: B@0\n"
            "event-triggered ETF 58 -: P1 P2\n"
            "table Main: ETF 10\n"
            "table Collision: P1 10; P2 10"},
        {"event-triggered frame, LIN 1.3", EventTriggered("1.3", true),
            "WARNING. Frame FX has neither signals nor publisher: it is left out, with its schedule entries.\r\n"
            "WARNING. Event-triggered frame ETF is left out: LIN 1.3 has no event-triggered frames.\r\n"
            "WARNING. Schedule table Main sends ETF, which is no frame of the file: the entry is left out.\r\n"
            "WARNING. Schedule table Main has no entry left: it is left out.\r\n"
            "WARNING. Schedule table Bare has no entry left: it is left out.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave S1 NAD 1 initial 1\n"
            "slave S2 NAD 2 initial 2\n"
            "frame P1 16 S1: A@0\n"
            "frame P2 17 S2: B@0\n"
            "table Collision: P1 10; P2 10"},
        {"configuration entries, LIN 2.1", ConfigurationEntries("2.1"),
            "WARNING. Schedule table Config: its AssignFrameIdRange entry gives 2 of its 4 PIDs: the others are "
            "written as 0xFF, which keeps a frame's PID.\r\n"
            "WARNING. Schedule table Config: its UnassignFrameId entry is a command LIN 2.1 has not: it is left "
            "out.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave S1 NAD 2 initial 1 product 30,4660,0\n"
            "frame P1 16 S1: A@0\n"
            "table Config: AssignNAD(S1) 20; ConditionalChangeNAD(2,0,1,255,255,3) 20; DataDump(S1,1,2,3,4,5) 20; "
            "SaveConfiguration(S1) 20; AssignFrameIdRange(S1,0,16,17,255,255) 20; "
            "FreeFormat(60,178,0,1,2,3,4,255) 20; AssignFrameId(S1,P1) 20; MasterReq 20; SlaveResp 20\n"
            "table Main: P1 10"},
        {"configuration entries, LIN 2.0", ConfigurationEntries("2.0"),
            "WARNING. Schedule table Config: its SaveConfiguration entry is a command LIN 2.0 has not: it is left "
            "out.\r\n"
            "WARNING. Schedule table Config: its AssignFrameIdRange entry is a command LIN 2.0 has not: it is left "
            "out.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave S1 NAD 2 initial 1 product 30,4660,0\n"
            "frame P1 16 S1: A@0\n"
            "table Config: AssignNAD(S1) 20; ConditionalChangeNAD(2,0,1,255,255,3) 20; DataDump(S1,1,2,3,4,5) 20; "
            "FreeFormat(60,178,0,1,2,3,4,255) 20; AssignFrameId(S1,P1) 20; UnassignFrameId(S1,P1) 20; "
            "MasterReq 20; SlaveResp 20\n"
            "table Main: P1 10"},
        {"configuration entries, LIN 1.3", ConfigurationEntries("1.3"),
            "WARNING. Schedule table Config: its AssignNAD entry is a command LIN 1.3 has not: it is left out.\r\n"
            "WARNING. Schedule table Config: its ConditionalChangeNAD entry is a command LIN 1.3 has not: it is "
            "left out.\r\n"
            "WARNING. Schedule table Config: its DataDump entry is a command LIN 1.3 has not: it is left out.\r\n"
            "WARNING. Schedule table Config: its SaveConfiguration entry is a command LIN 1.3 has not: it is left "
            "out.\r\n"
            "WARNING. Schedule table Config: its AssignFrameIdRange entry is a command LIN 1.3 has not: it is left "
            "out.\r\n"
            "WARNING. Schedule table Config: its FreeFormat entry is a command LIN 1.3 has not: it is left out.\r\n"
            "WARNING. Schedule table Config: its AssignFrameId entry is a command LIN 1.3 has not: it is left "
            "out.\r\n"
            "WARNING. Schedule table Config: its UnassignFrameId entry is a command LIN 1.3 has not: it is left "
            "out.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave S1 NAD 2 initial 2\n"
            "frame P1 16 S1: A@0\n"
            "table Config: MasterReq 20; SlaveResp 20\n"
            "table Main: P1 10"},
        // A frame no node publishes is left out, with its schedule entries
        // and the signals only it carries: one whose triggering names no OUT
        // port, one whose triggering names no port and whose signal a
        // published frame carries too, and a PDU in no frame triggering.
        {"frame without an OUT port", WithoutPublisher("2.1", {Unpublished::WithoutOutPort}),
            "WARNING. Frame P2 has no publisher: it is left out, with its schedule entries and its signal B, which "
            "no frame of the file carries.\r\n"
            "WARNING. Schedule table Other has no entry left: it is left out.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave S1 NAD 1 initial 1 product 1,1,0\n"
            "frame P1 16 S1: A@0\n"
            "table Main: P1 10"},
        {"frame without ports, of a signal a published frame carries",
            WithoutPublisher("2.1", {Unpublished::WithoutPorts}),
            "WARNING. Frame P3 has no publisher: it is left out, with its schedule entries.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave S1 NAD 1 initial 1 product 1,1,0\n"
            "frame P1 16 S1: A@0\n"
            "table Main: P1 10"},
        {"PDU in no frame", WithoutPublisher("2.1", {Unpublished::InNoFrame}),
            "WARNING. Frame P4 has no publisher: it is left out, with its schedule entries and its signal C, which "
            "no frame of the file carries.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave S1 NAD 1 initial 1 product 1,1,0\n"
            "frame P1 16 S1: A@0\n"
            "table Main: P1 10"},
        {"each frame without publisher, LIN 1.3",
            WithoutPublisher("1.3", {Unpublished::WithoutOutPort, Unpublished::WithoutPorts, Unpublished::InNoFrame}),
            "WARNING. Frame P2 has no publisher: it is left out, with its schedule entries and its signal B, which "
            "no frame of the file carries.\r\n"
            "WARNING. Frame P3 has no publisher: it is left out, with its schedule entries.\r\n"
            "WARNING. Frame P4 has no publisher: it is left out, with its schedule entries and its signal C, which "
            "no frame of the file carries.\r\n"
            "WARNING. Schedule table Other has no entry left: it is left out.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave S1 NAD 1 initial 1\n"
            "frame P1 16 S1: A@0\n"
            "table Main: P1 10"},
        {"NADs, LIN 2.1", Nads("2.1"),
            "WARNING. The network gives slave E3 no NAD: configured_NAD 0x03 is written.\r\n"
            "WARNING. The network gives slave E4 no NAD: configured_NAD 0x04 is written.\r\n"
            "WARNING. The network gives slave E6 no NAD: configured_NAD 0x05 is written.\r\n"
            "WARNING. The network gives slave E7 the diagnostic address 2016, which is no NAD: it is left out.\r\n"
            "WARNING. The network gives slave E7 no NAD: configured_NAD 0x06 is written.\r\n"
            "WARNING. The network gives slave E8 the configured NAD 256, which is no NAD: it is left out.\r\n"
            "WARNING. The network gives slave E8 no NAD: configured_NAD 0x07 is written.\r\n"
            "WARNING. The network gives slave E9 no NAD: configured_NAD 0x08 is written.\r\n"
            "WARNING. Schedule table Main: the entry of frame PE7 has the delay -20 ms, which is no delay: it is "
            "left out.\r\n"
            "WARNING. Schedule table Main: the entry of frame PE8 has the delay nan ms, which is no delay: it is "
            "left out.\r\n"
            "WARNING. Schedule table Main: the entry of frame PE9 has the delay inf ms, which is no delay: it is "
            "left out.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave E3 NAD 3 initial 3 product 1,16,0\n"
            "slave E5 NAD 1 initial 1 product 1,17,0\n"
            "slave E4 NAD 4 initial 4 product 1,18,0\n"
            "slave E6 NAD 5 initial 2 product 1,19,0\n"
            "slave E7 NAD 6 initial 6 product 1,20,0\n"
            "slave E8 NAD 7 initial 7 product 1,21,0\n"
            "slave E9 NAD 8 initial 8 product 1,22,0\n"
            "frame PE3 16 E3: SigE3@0\n"
            "frame PE5 17 E5: SigE5@0\n"
            "frame PE4 18 E4: SigE4@0\n"
            "frame PE6 19 E6: SigE6@0\n"
            "frame PE7 20 E7: SigE7@0\n"
            "frame PE8 21 E8: SigE8@0\n"
            "frame PE9 22 E9: SigE9@0\n"
            "table Main: PE3 10; PE5 10; PE4 10; PE6 10"},
        {"NADs, LIN 1.3", Nads("1.3"),
            "WARNING. The network gives slave E3 no NAD: diagnostic address 0x03 is written.\r\n"
            "WARNING. The network gives slave E4 no NAD: diagnostic address 0x04 is written.\r\n"
            "WARNING. The network gives slave E6 no NAD: diagnostic address 0x05 is written.\r\n"
            "WARNING. The network gives slave E7 the diagnostic address 2016, which is no NAD: it is left out.\r\n"
            "WARNING. The network gives slave E7 no NAD: diagnostic address 0x06 is written.\r\n"
            "WARNING. The network gives slave E8 the configured NAD 256, which is no NAD: it is left out.\r\n"
            "WARNING. The network gives slave E8 no NAD: diagnostic address 0x07 is written.\r\n"
            "WARNING. The network gives slave E9 no NAD: diagnostic address 0x08 is written.\r\n"
            "WARNING. Schedule table Main: the entry of frame PE7 has the delay -20 ms, which is no delay: it is "
            "left out.\r\n"
            "WARNING. Schedule table Main: the entry of frame PE8 has the delay nan ms, which is no delay: it is "
            "left out.\r\n"
            "WARNING. Schedule table Main: the entry of frame PE9 has the delay inf ms, which is no delay: it is "
            "left out.\r\n",
            "master M 5 ms 0.1 ms\n"
            "slave E3 NAD 3 initial 3\n"
            "slave E5 NAD 1 initial 1\n"
            "slave E4 NAD 4 initial 4\n"
            "slave E6 NAD 5 initial 5\n"
            "slave E7 NAD 6 initial 6\n"
            "slave E8 NAD 7 initial 7\n"
            "slave E9 NAD 8 initial 8\n"
            "frame PE3 16 E3: SigE3@0\n"
            "frame PE5 17 E5: SigE5@0\n"
            "frame PE4 18 E4: SigE4@0\n"
            "frame PE6 19 E6: SigE6@0\n"
            "frame PE7 20 E7: SigE7@0\n"
            "frame PE8 21 E8: SigE8@0\n"
            "frame PE9 22 E9: SigE9@0\n"
            "table Main: PE3 10; PE5 10; PE4 10; PE6 10"},
    };
}

// Takes each case through the full way: ARXML file, loaded network, written LDF, and a second
// parse of that LDF by a separate object. The save log and the reading are checked apart, so a
// correct file with a missing warning still fails.
TEST(LdfFromArxmlForms, WrittenFileReadsAsLinToolsReadIt)
{
    // Both formats are needed, one for the load and one for the save. The object is handed to
    // NetConfig by address, and being static it outlives every configuration made in the loop.
    static const NetFileFormats formats{ArxmlFileFormat(), LdfFileFormat()};
    for (const FormCase& form : FormCases()) {
        // A failed ASSERT below leaves the whole test, so later cases do not run then. A failed
        // EXPECT lets the loop go on. The trace tells in both situations which case it was.
        SCOPED_TRACE(form.name);
        // The file names are the same in each round, so every case gets a folder of its own and
        // cannot read an LDF left by the one before. It is declared ahead of the stream opened
        // below, which is therefore closed before the folder object is destroyed.
        testsupport::TemporaryFolder folder;
        // A new configuration for each case keeps databases and log lines of earlier cases out of
        // the checks.
        NetConfig config(&formats);
        ASSERT_EQ(config.LoadArxml(folder.Write("lin.arxml", form.arxml).c_str()), NetLoadResult::Ok)
            << config.GetLog();
        // The save below addresses the database by index 0, so exactly one cluster must have come
        // from the ARXML.
        ASSERT_EQ(config.GetDataBaseCount(), 1u);
        const std::string written = folder.File("lin.ldf");
        // Loading may have logged something already. The length at this point marks where the
        // save's lines begin, which works because the log is appended to and not restarted by the
        // save.
        const size_t logged = std::string(config.GetLog()).size();
        // Left-out frames and entries are warnings and not failures: the save has to return true
        // even in the cases where it drops whole tables.
        ASSERT_TRUE(config.SaveDataBaseAsLdf(written.c_str(), 0)) << config.GetLog();
        EXPECT_EQ(std::string(config.GetLog()).substr(logged), form.saved);

        // The written file is read by a fresh object directly from disk, not through the
        // configuration that saved it, so nothing can pass the check merely because it is still in
        // memory.
        NetConfigLdfFile ldf;
        ASSERT_TRUE(ldf.Load(written.c_str())) << ldf.GetLog();
        // A successful load is not enough, as the parser's error code is kept separately. It must
        // be 0 too.
        EXPECT_EQ(ldf.GetErrorCode(), 0) << ldf.GetLog();
        EXPECT_EQ(Reading(ldf), form.read);
        // Every frame has its publisher, every signal its frame.
        std::ifstream in(written, std::ios::binary);
        // The default-made second iterator marks the end of the stream, so the whole file is
        // taken, byte for byte, with its "\r\n" line ends kept by the binary mode.
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(text.find(kLdfNoPublisher), std::string::npos) << text;
        // Leaving out a frame must take along the signals that no other frame carries. When P2
        // goes, its signal B goes with it, whereas A stays because P1 still carries it. A
        // forgotten signal would be counted here.
        EXPECT_EQ(ldf.GetUnmappedStandardSignalsCount(), 0u);
    }
}

// A LIN 1.3 file names each slave's NAD in its Diagnostic_addresses, the
// master none; a LIN 2.x file names there each slave's configured NAD.
TEST(LdfFromArxmlForms, DiagnosticAddressesAreTheSlavesNads)
{
    // The ARXML format reads the network, and the LDF format belongs to the same set although this
    // test writes no file through the configuration.
    static const NetFileFormats formats{ArxmlFileFormat(), LdfFileFormat()};
    // Both versions expect the same section. S1 has configured NAD 2 and initial NAD 1, so "0x2"
    // shows that the configured one is used, and the closing bracket straight after S1 leaves no
    // room for a line of the master.
    const struct {
        const char* version;
        const char* section;
    } cases[] = {
        {"1.3", "Diagnostic_addresses {\r\n\tS1:0x2;\r\n}\r\n"},
        {"2.1", "Diagnostic_addresses {\r\n\tS1:0x2;\r\n}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        testsupport::TemporaryFolder folder;
        NetConfig config(&formats);
        ASSERT_EQ(config.LoadArxml(folder.Write("lin.arxml", linfixture::ConfigurationEntries(c.version)).c_str()),
                  NetLoadResult::Ok);
        // The LDF model is taken from the loaded database without saving. The cast is needed
        // because the writer takes the concrete class, and the check after it stops the test
        // before a null pointer is dereferenced.
        const auto* file = dynamic_cast<const NetConfigLdfFile*>(config.GetNetDataBase(0)->GetLdfFile());
        ASSERT_NE(file, nullptr);
        const std::string text = WriteLdfText(*file);
        // The line break put before the section makes the match start at the beginning of a line,
        // so the same words inside a longer line do not count.
        EXPECT_NE(text.find(std::string("\r\n") + c.section), std::string::npos) << text;
        // The helper returns what is missing as text, so an empty string means that the sections
        // required of the file are all there, and a failure names the absent ones.
        EXPECT_EQ(ldftest::MissingRequiredSections(text), "") << text;
    }
}

// The ARXML reading of the configuration entries: an entry without a value
// its kind needs, and one of an unknown kind, are left out with a line.
TEST(LdfFromArxmlForms, ConfigurationEntriesWithoutTheirValuesAreLeftOut)
{
    using namespace linfixture;
    // The network is put together by hand here, because the entries under test are deliberately
    // incomplete. Everything around them is complete, so the log holds nothing but lines about
    // those entries.
    LinSystem system;
    // The port directions decide who publishes: S1 has the OUT port and the master the IN port,
    // which makes S1 the publisher of the frame. Without an OUT port the save would drop the frame
    // and log more lines.
    system.ecus = {Master("M", "2.1", {{"In", "IN"}}),
                   Slave("S1", "<CONFIGURED-NAD>2</CONFIGURED-NAD>" + linfixture::ProductId("1", "1"), {{"Out", "OUT"}})};
    system.signals = Signal("A", "8");
    system.pdus = Pdu("P1", "1", "A");
    system.triggeredPdus = {"P1"};
    system.frames = Frame("F1", "1", "P1");
    // The parts are tied together by name: signal A is in PDU P1, P1 in frame F1, and T1 triggers
    // F1 with id 16. The port paths must match the nodes and ports set up above.
    system.triggerings = Triggering("T1", "LIN-UNCONDITIONAL-FRAME", "F1", "16", {"S1/Conn/Out", "M/Conn/In"});
    // Of the seven entries, 1, 2 and 6 fail while the ARXML is read and 3, 4 and 5 pass the
    // reading but fail when the LDF is written. Entry 7 is complete and survives, so the table
    // itself is kept and no line reports it as empty.
    system.tables = ScheduleTable(
        "Config", Configure("CONDITIONAL-CHANGE-NAD", "0.01", "1", "S1", "<BYTE>1</BYTE><MASK>255</MASK>") +
                      Configure("ASSIGN-FRAME-ID-RANGE", "0.01", "2", "S1") +
                      Configure("DATA-DUMP-ENTRY", "0.01", "3", "S1", Bytes({"1", "2", "300", "4", "5"})) +
                      Configure("FREE-FORMAT", "0.01", "4", "", Bytes({"1", "2", "3"})) +
                      Configure("ASSIGN-NAD", "0.01", "5", "") + Configure("NO-SUCH-ENTRY", "0.01", "6", "S1") +
                      Configure("SAVE-CONFIGURATION-ENTRY", "0.01", "7", "S1"));
    static const NetFileFormats formats{ArxmlFileFormat(), LdfFileFormat()};
    testsupport::TemporaryFolder folder;
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadArxml(folder.Write("lin.arxml", Text(system)).c_str()), NetLoadResult::Ok);
    // The whole log is compared, as nothing has been logged before the load. Entries 3 to 5 must
    // not be mentioned yet: their values are present or merely unsuitable for LDF, which is for
    // the save to judge.
    EXPECT_EQ(std::string(config.GetLog()),
              "Schedule table: Config: its entry CONDITIONAL-CHANGE-NAD gives no ID: left out.\r\n"
              "Schedule table: Config: its entry ASSIGN-FRAME-ID-RANGE gives no START-INDEX: left out.\r\n"
              "Schedule table: Config: its entry NO-SUCH-ENTRY sends no frame: left out.\r\n");
    // Keeps the three lines of the load out of the next comparison.
    const size_t logged = std::string(config.GetLog()).size();
    ASSERT_TRUE(config.SaveDataBaseAsLdf(folder.File("lin.ldf").c_str(), 0));
    // The lines follow the order of the table. The data dump fails on 300, which is above 255, the
    // free format on having 3 bytes of 8, and the NAD assignment on its empty slave name. In each
    // case the whole entry is dropped rather than cut or padded.
    EXPECT_EQ(std::string(config.GetLog()).substr(logged),
              "WARNING. Schedule table Config: its DataDump entry gives the value 300, which is no byte: it is left "
              "out.\r\n"
              "WARNING. Schedule table Config: its FreeFormat entry gives 3 bytes where FreeFormat takes 8: it is "
              "left out.\r\n"
              "WARNING. Schedule table Config: its AssignNAD entry names no slave of the network: it is left "
              "out.\r\n");
}

} // namespace
