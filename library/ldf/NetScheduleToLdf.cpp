/*
 * Turns the schedule tables and event-triggered frames of a generic network into objects of an LDF
 * file that already holds its frames and nodes. ScheduleConversion settles which event-triggered
 * frames survive, adds them, then builds the tables entry by entry: Judge decides on an entry,
 * MakeCommand builds its command and NewTask adds the delay. Planning and building both rely on
 * Judge, so that they agree on which tables are written. The LIN version of the file picks the
 * grammar, which limits what may be written. A file left with unconditional frames but no table
 * gets a generated one.
 */
#include "ldf/NetScheduleToLdf.h"

#include "ldf/AssignFrameIdCommand.h"
#include "ldf/AssignFrameIdRangeCommand.h"
#include "ldf/AssignNadCommand.h"
#include "ldf/ConditionalChangeNadCommand.h"
#include "ldf/DataDumpCommand.h"
#include "ldf/FrameCommand.h"
#include "ldf/FreeFormatCommand.h"
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/SaveConfigurationCommand.h"
#include "ldf/Task.h"
#include "ldf/UnassignFrameIdCommand.h"
#include "ldf/text/LdfWriter.h"
#include "netmodel/NetDataBase.h"
#include "netmodel/NetScheduleTable.h"
#include "quarvel/IProductId.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The speed of a LIN network that gives none, in kbit/s.
constexpr double kDefaultSpeed = 19.2;
// The NAD that addresses every slave.
constexpr uint8_t kBroadcastNad = 0x7F;
// The PID of AssignFrameIdRange that leaves a frame's PID as it is.
constexpr uint32_t kKeptPid = 0xFF;
// Judge demands exactly this many values of a DataDump entry, and MakeCommand then reads that many
// without a check of its own.
constexpr size_t kDataDumpBytes = 5;
constexpr size_t kFreeFormatBytes = 8;
// The PIDs follow the frame index in the values of an entry, so an AssignFrameIdRange entry has at
// most 1 + 4 = 5 values.
constexpr size_t kRangePids = 4;

// The grammars of LDF schedule tables and event-triggered frames.
enum class Grammar { Lin1, Lin20, Lin21 };

// The language version of the file; the protocol version where it gives none.
std::string_view LinVersionOf(const NetConfigLdfFile& file)
{
    const std::string_view language = file.GetLanguageVersion();
    return language.empty() ? std::string_view(file.GetProtocolVersion()) : language;
}

// By the LIN version: 1.x, 2.0, and 2.1 with everything after it.
Grammar GrammarOf(std::string_view version)
{
    // The dot belongs to the test: "1.3" matches, "10" does not.
    if (StartsWith(version, "1.")) {
        return Grammar::Lin1;
    }
    // Only the exact text "2.0" selects Lin20. Any other text without the "1." prefix, be it "2.2"
    // or something that is no number, is treated as Lin21.
    return version == "2.0" ? Grammar::Lin20 : Grammar::Lin21;
}

const char* CommandName(NetScheduleCommand command)
{
    switch (command) {
    case NetScheduleCommand::Frame: return "frame";
    case NetScheduleCommand::AssignNad: return "AssignNAD";
    case NetScheduleCommand::ConditionalChangeNad: return "ConditionalChangeNAD";
    case NetScheduleCommand::DataDump: return "DataDump";
    case NetScheduleCommand::SaveConfiguration: return "SaveConfiguration";
    case NetScheduleCommand::AssignFrameIdRange: return "AssignFrameIdRange";
    case NetScheduleCommand::FreeFormat: return "FreeFormat";
    case NetScheduleCommand::AssignFrameId: return "AssignFrameId";
    case NetScheduleCommand::UnassignFrameId: return "UnassignFrameId";
    }
    return "";
}

// True when files of the grammar have the command: LIN 2.1 brought
// SaveConfiguration and AssignFrameIdRange and dropped UnassignFrameId;
// LIN 1.x has none but frames.
bool HasCommand(Grammar grammar, NetScheduleCommand command)
{
    if (command == NetScheduleCommand::Frame) {
        return true;
    }
    switch (grammar) {
    case Grammar::Lin1: return false;
    case Grammar::Lin20:
        return command != NetScheduleCommand::SaveConfiguration && command != NetScheduleCommand::AssignFrameIdRange;
    case Grammar::Lin21: return command != NetScheduleCommand::UnassignFrameId;
    }
    return false;
}

// True for the commands written for one slave, by its name.
bool NamesNode(NetScheduleCommand command)
{
    // ConditionalChangeNad is not in this group because it may come without a slave: MakeCommand
    // then writes it for the broadcast NAD. FreeFormat carries nothing but its bytes.
    return command != NetScheduleCommand::Frame && command != NetScheduleCommand::ConditionalChangeNad &&
           command != NetScheduleCommand::FreeFormat;
}

// True for the commands that name a frame.
bool NamesFrame(NetScheduleCommand command)
{
    return command == NetScheduleCommand::Frame || command == NetScheduleCommand::AssignFrameId ||
           command == NetScheduleCommand::UnassignFrameId;
}

// The slot of a frame in milliseconds: the longest time its transfer may
// take (1.4 times the nominal time of a header and a response of its length
// at the network's speed) rounded up to the master's time base.
double FrameSlot(const LdfUnconditionalFrame& frame, double speed, double timeBase)
{
    constexpr double kHeaderBits = 34.0;
    constexpr double kBitsPerByte = 10.0;
    constexpr double kTolerance = 1.4;
    // The 1 added to the size is the checksum byte, and a byte takes ten bits on the wire: a start
    // bit, eight data bits and a stop bit. A frame of 8 bytes gives 1.4 * (34 + 10 * 9) = 173.6
    // bits.
    const double bits = kTolerance * (kHeaderBits + kBitsPerByte * (frame.GetSize() + 1));
    // One kbit/s is one bit per millisecond, so the quotient is already in milliseconds: 173.6
    // bits at 19.2 take about 9.04. A speed that is zero, negative or not finite is replaced by
    // the default, which also keeps the divisor from being zero.
    const double milliseconds = bits / (std::isfinite(speed) && speed > 0 ? speed : kDefaultSpeed);
    // Without a usable time base the slot is rounded up to whole milliseconds. A step of 0 would
    // divide by zero in the next line.
    const double step = std::isfinite(timeBase) && timeBase > 0 ? timeBase : 1.0;
    // For 9.04 ms and a time base of 5 ms the quotient is about 1.81, which rounds up to 2 steps:
    // a slot of 10 ms.
    return std::ceil(milliseconds / step) * step;
}

// The task of the command, with the delay after it in milliseconds.
std::unique_ptr<Task> NewTask(std::unique_ptr<ScheduleTableCommand> command, double milliseconds)
{
    auto task = std::make_unique<Task>();
    task->SetCommand(std::move(command));
    // A delay of -0 is none: "0", not "-0", is written.
    task->SetDelayMilliseconds(milliseconds == 0.0 ? 0.0 : milliseconds);
    // The 8-bit delay as the reader keeps the written one: its whole
    // milliseconds, cut to 8 bits.
    const double whole = std::isfinite(milliseconds) ? std::clamp(std::floor(milliseconds), 0.0, 4294967295.0) : 0.0;
    // The cast goes through 32 bits because converting a double straight to a type that cannot
    // hold it is undefined; the clamp above keeps the value in the 32-bit range for the same
    // reason. A delay of 300.7 ms becomes 300 and then 300 - 256 = 44.
    task->SetDelay(static_cast<uint8_t>(static_cast<uint32_t>(whole)));
    return task;
}

// A network that gives no schedule table that is written gets one that sends
// each of its unconditional frames once, in their order, so that LIN tools,
// which need a table, read the file and can run the bus.
void AddFrameSchedule(NetConfigLdfFile& file)
{
    // Tables whose entries were all refused were not added to the file, so they count as none
    // here. That is why this must run after the network's own tables have been converted.
    if (file.GetScheduleTablesCount() > 0 || file.GetUnconditionalFrameList().empty()) {
        return;
    }
    file.AddSaveNote("WARNING. The network gives no schedule table: Normal_Schedule, which sends each frame once, is "
                     "written.");
    const LdfMasterNode* master = file.GetMasterNodeObject();
    // A file without a master node passes 0, which FrameSlot takes as no time base and replaces by
    // a step of 1 ms.
    const double timeBase = master != nullptr ? master->GetTimeBase() : 0.0;
    auto table = std::make_unique<LdfScheduleTable>("Normal_Schedule");
    for (const auto& frame : file.GetUnconditionalFrameList()) {
        // The command gets a plain pointer to the frame, which stays owned by the file's list.
        table->AddTask(NewTask(std::make_unique<FrameCommand>(frame.get()),
                               FrameSlot(*frame, file.GetSpeed(), timeBase)));
    }
    file.AddScheduleTable(std::move(table));
}

// Holds the state of one conversion. It keeps references to its three inputs, which must outlive
// it, and Run is meant to be called once on an object, since each call adds to the file.
class ScheduleConversion {
public:
    ScheduleConversion(NetConfigLdfFile& file, const NetDataBase& database, const LdfFramesOfNet& frames)
        : file_(file), database_(database), frames_(frames), grammar_(GrammarOf(LinVersionOf(file))),
          version_("LIN " + std::string(LinVersionOf(file)))
    {
    }

    void Run()
    {
        // The order of these steps matters. Judge asks the planned set whether an event-triggered
        // frame may be sent, and MakeCommand needs the frame objects, so both come before the
        // tables. Collision tables are looked up in the file, so they can be set only once the
        // tables are in it. The generated schedule comes last, when it is known whether any table
        // was written.
        PlanEventTriggeredFrames();
        AddEventTriggeredFrames();
        AddTables();
        SetCollisionTables();
        AddFrameSchedule(file_);
    }

private:
    // Whether an entry is written; when not, the line that tells why (none
    // for the entries of a frame that was left out, whose line tells).
    struct Verdict {
        // A default Verdict means left out without a line of its own.
        bool written = false;
        std::string reason;
    };

    void Note(const std::string& line) { file_.AddSaveNote("WARNING. " + line); }

    std::string NameOf(const NetMessage* message) const
    {
        return message != nullptr ? std::string(message->GetName()) : std::string();
    }

    // The frame of the file a message became: an unconditional or diagnostic
    // frame, or an event-triggered frame that is written; null when none.
    LdfFrame* FrameOf(const NetMessage* message) const
    {
        // Frames made earlier are searched first. The event-triggered ones are found only after
        // AddEventTriggeredFrames has filled its map, so during planning this returns none of
        // them.
        const auto found = frames_.frames.find(message);
        if (found != frames_.frames.end()) {
            return found->second;
        }
        const auto triggered = eventTriggered_.find(message);
        return triggered != eventTriggered_.end() ? triggered->second : nullptr;
    }

    // The event-triggered frames that can be written: those of a LIN 2.x
    // file with associated frames in the file, in LIN 2.1 and later also with
    // a collision-resolving table that is written. A table is written when
    // an entry of it is, and an entry may send an event-triggered frame.
    void PlanEventTriggeredFrames()
    {
        // Refusals are collected instead of noted at once, because later passes add to them and
        // the notes are to follow the network's order. The text starts with the frame's name.
        std::vector<std::pair<const NetEventTriggeredFrame*, std::string>> refused;
        std::vector<const NetEventTriggeredFrame*> planned;
        for (const NetEventTriggeredFrame& frame : database_.GetEventTriggeredFrames()) {
            const std::string name = EventTriggeredName(frame);
            std::string reason;
            if (grammar_ == Grammar::Lin1) {
                reason = "is left out: " + version_ + " has no event-triggered frames";
            } else if (std::none_of(frame.associated.begin(), frame.associated.end(), [this](const NetMessage* m) {
                           return dynamic_cast<LdfUnconditionalFrame*>(FrameOf(m)) != nullptr;
                       })) {
                reason = "has no associated frame in the file: it is left out";
            } else if (grammar_ == Grammar::Lin21 && frame.collisionTable.empty()) {
                reason = "has no collision-resolving schedule table, which " + version_ + " requires: it is left out";
            }
            // An empty reason means no objection so far. Every such frame goes into the planned
            // set before any table is judged, so that the loop below starts from the most that
            // could be written and only takes away.
            if (reason.empty()) {
                planned.push_back(&frame);
                plannedMessages_.insert(frame.frame);
            } else {
                refused.emplace_back(&frame, name + " " + reason);
            }
        }
        // A table whose only entries send a frame left out here is left out
        // too, and with it a frame whose collisions it resolves.
        for (bool changed = true; changed && grammar_ == Grammar::Lin21;) {
            // Removing a frame can empty a table that another frame depends on, so passes repeat
            // until one removes nothing. Say E1 names table T1, whose only entry sends E2, and E2
            // names a table that is not written: the first pass drops E2, the second finds T1 gone
            // and drops E1, the third changes nothing. Each repeat needs a removal, so the loop
            // ends. A table and a frame that depend only on each other both stay.
            changed = false;
            const std::unordered_set<std::string> tables = WrittenTables();
            for (auto it = planned.begin(); it != planned.end();) {
                const NetEventTriggeredFrame& frame = **it;
                if (tables.count(frame.collisionTable) != 0) {
                    ++it;
                    continue;
                }
                refused.emplace_back(&frame, EventTriggeredName(frame) + " names the collision-resolving schedule table " +
                                                 frame.collisionTable + ", which the file has not: it is left out");
                // Taking the message out of the planned set is what makes Judge refuse the entries
                // that send it when the next pass computes the tables anew.
                plannedMessages_.erase(frame.frame);
                it = planned.erase(it);
                changed = true;
            }
        }
        // The lines in the network's order.
        for (const NetEventTriggeredFrame& frame : database_.GetEventTriggeredFrames()) {
            // Frames are matched by address, not by name, so two frames of the same name keep
            // their own lines.
            for (const auto& [which, line] : refused) {
                if (which == &frame) {
                    Note("Event-triggered frame " + line + ".");
                }
            }
        }
    }

    std::string EventTriggeredName(const NetEventTriggeredFrame& frame) const
    {
        // The name given in the file wins over the network's name, so that notes and the written
        // frame use the same one.
        const auto found = frames_.eventTriggeredNames.find(frame.frame);
        return found != frames_.eventTriggeredNames.end() ? found->second : NameOf(frame.frame);
    }

    // The names of the network's tables that keep an entry.
    std::unordered_set<std::string> WrittenTables() const
    {
        std::unordered_set<std::string> names;
        for (const NetScheduleTable& table : database_.GetScheduleTables()) {
            for (const NetScheduleEntry& entry : table.entries) {
                // Only the decision is used here and the reason is dropped. One kept entry is
                // enough, which is the same test AddTables makes when it discards a table without
                // tasks.
                if (Judge(table, entry).written) {
                    names.insert(table.name);
                    break;
                }
            }
        }
        return names;
    }

    void AddEventTriggeredFrames()
    {
        for (const NetEventTriggeredFrame& source : database_.GetEventTriggeredFrames()) {
            // A frame refused during planning has its note already and is skipped silently.
            if (plannedMessages_.count(source.frame) == 0) {
                continue;
            }
            auto created = std::make_unique<LdfEventTriggeredFrame>(EventTriggeredName(source));
            created->SetId(static_cast<uint8_t>(source.frame->GetId()));
            for (const NetMessage* message : source.associated) {
                created->AddFrame(dynamic_cast<LdfUnconditionalFrame*>(FrameOf(message)));
            }
            // Ownership moves to the file, which leaves the local pointer null; the returned
            // pointer is the one to use from here on.
            LdfEventTriggeredFrame* frame = file_.AddEventTriggeredFrame(std::move(created));
            file_.AddFrame(frame);
            // From now on FrameOf finds this frame, which the schedule entries that send it rely
            // on.
            eventTriggered_[source.frame] = frame;
            if (grammar_ == Grammar::Lin20 && !source.collisionTable.empty()) {
                Note("Event-triggered frame " + std::string(frame->GetName()) +
                     " is written without its collision-resolving schedule table " + source.collisionTable + ": " +
                     version_ + " has none.");
            }
        }
    }

    void SetCollisionTables()
    {
        if (grammar_ != Grammar::Lin21) {
            return;
        }
        for (const NetEventTriggeredFrame& source : database_.GetEventTriggeredFrames()) {
            const auto found = eventTriggered_.find(source.frame);
            if (found != eventTriggered_.end()) {
                // Planning kept only frames whose table has an entry that is written, and
                // AddTables has since added that table under the same name.
                found->second->SetCollisionResolvingScheduleTable(file_.LookupScheduleTable(source.collisionTable));
            }
        }
    }

    // What the entry is, for its lines.
    std::string Describe(const NetScheduleEntry& entry) const
    {
        if (entry.command == NetScheduleCommand::Frame) {
            return "the entry of frame " + NameOf(entry.message);
        }
        return std::string("its ") + CommandName(entry.command) + " entry";
    }

    // Builds the refusal without noting it. Judge runs several times for an entry while frames are
    // planned, and a note written here would be repeated.
    Verdict LeftOut(const NetScheduleTable& table, const NetScheduleEntry& entry, const std::string& why) const
    {
        return {false, "Schedule table " + table.name + ": " + Describe(entry) + " " + why + ": it is left out."};
    }

    // Checks one entry and changes nothing. The first check that fails gives the reason, so an
    // entry with several faults gets one line. MakeCommand depends on these checks: it uses the
    // slave and indexes the values without testing them again.
    Verdict Judge(const NetScheduleTable& table, const NetScheduleEntry& entry) const
    {
        if (NamesFrame(entry.command) && frames_.leftOut.count(entry.message) != 0) {
            return {};
        }
        if (!HasCommand(grammar_, entry.command)) {
            return LeftOut(table, entry, "is a command " + version_ + " has not");
        }
        if (entry.command == NetScheduleCommand::Frame) {
            // The planned set is asked, not FrameOf, because this also runs before the
            // event-triggered frame objects exist. Both phases thus reach the same answer.
            const bool sent = frames_.frames.count(entry.message) != 0 || plannedMessages_.count(entry.message) != 0;
            if (!sent) {
                return {false, "Schedule table " + table.name + " sends " + NameOf(entry.message) +
                                   ", which is no frame of the file: the entry is left out."};
            }
        }
        if (NamesNode(entry.command) && file_.LookupSlaveNode(entry.node) == nullptr) {
            return LeftOut(table, entry, "names no slave of the network");
        }
        // Assigning or unassigning an ID takes an unconditional frame, so the cast refuses
        // diagnostic and event-triggered frames even when the file has them.
        if (NamesFrame(entry.command) && entry.command != NetScheduleCommand::Frame &&
            dynamic_cast<LdfUnconditionalFrame*>(FrameOf(entry.message)) == nullptr) {
            return LeftOut(table, entry, "names no frame of the file");
        }
        // The values are held in 32 bits but written as bytes; refusing anything above 255 here
        // means that the cast in MakeCommand loses nothing.
        for (const uint32_t value : entry.values) {
            if (value > 0xFF) {
                return LeftOut(table, entry, "gives the value " + std::to_string(value) + ", which is no byte");
            }
        }
        const size_t count = entry.values.size();
        if (entry.command == NetScheduleCommand::DataDump && count != kDataDumpBytes) {
            return LeftOut(table, entry, "gives " + std::to_string(count) + " bytes where DataDump takes 5");
        }
        if (entry.command == NetScheduleCommand::FreeFormat && count != kFreeFormatBytes) {
            return LeftOut(table, entry, "gives " + std::to_string(count) + " bytes where FreeFormat takes 8");
        }
        // The five values are, in order, the ID, byte, mask, inversion and new NAD that
        // MakeCommand reads.
        if (entry.command == NetScheduleCommand::ConditionalChangeNad && count != 5) {
            return LeftOut(table, entry, "gives " + std::to_string(count) + " of its 5 values");
        }
        // One value alone is accepted: a frame index without PIDs. Two to five values give one to
        // four PIDs.
        if (entry.command == NetScheduleCommand::AssignFrameIdRange && (count == 0 || count > 1 + kRangePids)) {
            return LeftOut(table, entry,
                           count == 0 ? std::string("gives no frame index")
                                      : "gives " + std::to_string(count - 1) + " PIDs where AssignFrameIdRange takes 4");
        }
        const double delay = entry.delayMilliseconds;
        // The finite test comes first because NaN would pass the comparison with 0. A delay of -0
        // is let through, and NewTask turns it into 0.
        if (!std::isfinite(delay) || delay < 0) {
            return LeftOut(table, entry, "has the delay " + FormatLdfNumber(delay) + " ms, which is no delay");
        }
        return {true, {}};
    }

    // The command of an entry that Judge lets through.
    std::unique_ptr<ScheduleTableCommand> MakeCommand(const NetScheduleTable& table, const NetScheduleEntry& entry)
    {
        // Null is possible here for the commands that need no slave. For those that do, Judge has
        // already refused an entry whose node is not found.
        LdfSlaveNode* slave = file_.LookupSlaveNode(entry.node);
        const auto byte = [&entry](size_t index) { return static_cast<uint8_t>(entry.values[index]); };
        switch (entry.command) {
        case NetScheduleCommand::Frame:
            return std::make_unique<FrameCommand>(FrameOf(entry.message));
        case NetScheduleCommand::AssignNad: {
            auto command = std::make_unique<AssignNadCommand>();
            command->SetNode(slave);
            // A slave without an initial NAD is taken to have its configured one, so the command
            // then assigns the NAD the slave already has.
            command->SetInitialNad(slave->HasInitialNad() ? slave->GetInitialNad() : slave->GetConfiguredNad());
            command->SetNad(slave->GetConfiguredNad());
            // Without a product ID the supplier and function keep the values the command was
            // created with.
            if (const IProductId* product = slave->GetProductId()) {
                command->SetSupplierId(product->GetSupplierId());
                command->SetFunctionId(product->GetFunctionId());
            }
            return command;
        }
        case NetScheduleCommand::ConditionalChangeNad: {
            auto command = std::make_unique<ConditionalChangeNadCommand>();
            if (slave != nullptr) {
                command->SetNad(slave->GetConfiguredNad());
            } else {
                command->SetNad(kBroadcastNad);
                Note("Schedule table " + table.name + ": " + Describe(entry) + " names no slave: it is written for NAD " +
                     FormatHex(kBroadcastNad, 2) + ", which addresses every slave.");
            }
            command->SetId(byte(0));
            command->SetByte(byte(1));
            command->SetMask(byte(2));
            command->SetInv(byte(3));
            command->SetNewNad(byte(4));
            return command;
        }
        case NetScheduleCommand::DataDump: {
            auto command = std::make_unique<DataDumpCommand>();
            command->SetNode(slave);
            for (size_t i = 0; i < kDataDumpBytes; ++i) {
                command->SetData(byte(i), i);
            }
            return command;
        }
        case NetScheduleCommand::SaveConfiguration: {
            auto command = std::make_unique<SaveConfigurationCommand>();
            command->SetNode(slave);
            return command;
        }
        case NetScheduleCommand::AssignFrameIdRange: {
            auto command = std::make_unique<AssignFrameIdRangeCommand>();
            command->SetNode(slave);
            command->SetFrameIndex(byte(0));
            // Judge refuses an entry without values, so the subtraction cannot wrap around.
            const size_t pids = entry.values.size() - 1;
            if (pids > 0) {
                command->SetHasFramePids();
                for (size_t i = 0; i < kRangePids; ++i) {
                    // All four places are filled once any PID is given. An entry with the values
                    // index, A, B has two PIDs: places 0 and 1 get A and B, places 2 and 3 get
                    // 0xFF.
                    command->SetFramePid(static_cast<uint8_t>(i < pids ? entry.values[1 + i] : kKeptPid), i);
                }
            }
            if (pids > 0 && pids < kRangePids) {
                Note("Schedule table " + table.name + ": " + Describe(entry) + " gives " + std::to_string(pids) +
                     " of its 4 PIDs: the others are written as " + FormatHex(kKeptPid, 2) +
                     ", which keeps a frame's PID.");
            }
            return command;
        }
        case NetScheduleCommand::FreeFormat: {
            auto command = std::make_unique<FreeFormatCommand>();
            for (size_t i = 0; i < kFreeFormatBytes; ++i) {
                command->SetData(byte(i), i);
            }
            return command;
        }
        case NetScheduleCommand::AssignFrameId: {
            auto command = std::make_unique<AssignFrameIdCommand>();
            command->SetNode(slave);
            command->SetFrame(FrameOf(entry.message));
            return command;
        }
        case NetScheduleCommand::UnassignFrameId: {
            auto command = std::make_unique<UnassignFrameIdCommand>();
            command->SetNode(slave);
            command->SetFrame(FrameOf(entry.message));
            return command;
        }
        }
        return nullptr;
    }

    void AddTables()
    {
        for (const NetScheduleTable& source : database_.GetScheduleTables()) {
            auto table = std::make_unique<LdfScheduleTable>(source.name);
            for (const NetScheduleEntry& entry : source.entries) {
                // The planned set is final by now, so this verdict matches the one that decided
                // which collision tables exist. This is the one place where reasons become notes.
                const Verdict verdict = Judge(source, entry);
                if (!verdict.written) {
                    if (!verdict.reason.empty()) {
                        Note(verdict.reason);
                    }
                    continue;
                }
                table->AddTask(NewTask(MakeCommand(source, entry), entry.delayMilliseconds));
            }
            // This also catches a table that had no entries in the network. It is never handed to
            // the file and is freed at the end of the loop step.
            if (table->GetTasksCount() == 0) {
                Note("Schedule table " + source.name + " has no entry left: it is left out.");
                continue;
            }
            file_.AddScheduleTable(std::move(table));
        }
    }

    NetConfigLdfFile& file_;
    const NetDataBase& database_;
    const LdfFramesOfNet& frames_;
    Grammar grammar_;
    std::string version_; // "LIN 2.1"
    // The messages of the event-triggered frames that are written.
    std::unordered_set<const NetMessage*> plannedMessages_;
    // Maps a message to its frame object, which the file owns. Filled by AddEventTriggeredFrames
    // and read by FrameOf and SetCollisionTables.
    std::unordered_map<const NetMessage*, LdfEventTriggeredFrame*> eventTriggered_;
};

} // namespace

// The conversion object lives only for this call, so the references it keeps to the arguments do
// not outlast them.
void ConvertNetSchedules(NetConfigLdfFile& file, const NetDataBase& database, const LdfFramesOfNet& frames)
{
    ScheduleConversion(file, database, frames).Run();
}
