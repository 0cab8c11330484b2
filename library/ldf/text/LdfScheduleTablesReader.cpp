// The Schedule_tables section:
//   Schedule_tables {
//     TABLE {
//       FRAME delay N ms;                          (MasterReq and SlaveResp too)
//       AssignNAD { NODE } delay N ms;
//       AssignNAD { INITIAL_NAD, NAD, SUPPLIER, FUNCTION } delay N ms;
//       ConditionalChangeNAD { NAD, ID, BYTE, MASK, INV, NEW_NAD } delay N ms;
//       DataDump { NODE, D1, D2, D3, D4, D5 } delay N ms;
//       SaveConfiguration { NODE } delay N ms;
//       AssignFrameIdRange { NODE, INDEX [, PID0, PID1, PID2, PID3] } delay N ms;
//       FreeFormat { D1, ..., D8 } delay N ms;
//       AssignFrameId { NODE, FRAME } delay N ms;
//       UnassignFrameId { NODE, FRAME } delay N ms;
//     }
//   }
// Every frame named by a table is checked against the frames, signals and
// nodes read before; at the end of the section the event-triggered and
// sporadic frames are checked against the tables.
#include "ldf/AssignFrameIdCommand.h"
#include "ldf/AssignFrameIdRangeCommand.h"
#include "ldf/AssignNadCommand.h"
#include "ldf/ConditionalChangeNadCommand.h"
#include "ldf/DataDumpCommand.h"
#include "ldf/FrameCommand.h"
#include "ldf/FreeFormatCommand.h"
#include "ldf/LdfDiagnosticFrame.h"
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfSignal.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfSporadicFrame.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/ProductId.h"
#include "ldf/SaveConfigurationCommand.h"
#include "ldf/UnassignFrameIdCommand.h"
#include "ldf/text/LdfNumbers.h"
#include "ldf/text/LdfSectionFrame.h"
#include "ldf/text/LdfSectionReaders.h"
#include "util/LogExcerpt.h"
#include "util/TextUtil.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr LdfSectionRules kScheduleTablesSection{
    "Schedule_tables", "Check schedule tables section. Line(", LdfReadError::ScheduleTables, false};

// No comma or semicolon is listed here, so either one stays part of a table name. "TABLE {" gives
// the single piece "TABLE", a lone "{" gives none, and "A B {" gives two, which ReadTables
// refuses.
constexpr std::string_view kHeaderSeparators = " {}\t\r\n";
// Braces, commas and semicolons all count as blanks, so an entry is judged only by the number and
// position of its pieces. "AssignFrameId { N1, F1 } delay 10 ms;" gives six: AssignFrameId, N1,
// F1, delay, 10, ms. The indexes in DelayPiece and ParseCommand rest on this split.
constexpr std::string_view kEntrySeparators = " ,;\t{}\r\n";

struct CommandKeyword {
    std::string_view text;
    ScheduleTableCommandType type;
};

// ReadEntry compares these with the whole first piece, not as prefixes, so "AssignFrameIdRange"
// does not match "AssignFrameId" and the order of the rows does not matter. A new row also needs a
// case in DelayPiece and in ParseCommand, because the default of both refuses the entry.
constexpr std::array<CommandKeyword, 8> kCommandKeywords = {{
    {"AssignNAD", ScheduleTableCommandType::AssignNad},
    {"ConditionalChangeNAD", ScheduleTableCommandType::ConditionalChangeNad},
    {"DataDump", ScheduleTableCommandType::DataDump},
    {"SaveConfiguration", ScheduleTableCommandType::SaveConfiguration},
    {"AssignFrameIdRange", ScheduleTableCommandType::AssignFrameIdRange},
    {"FreeFormat", ScheduleTableCommandType::FreeFormat},
    {"AssignFrameId", ScheduleTableCommandType::AssignFrameId},
    {"UnassignFrameId", ScheduleTableCommandType::UnassignFrameId},
}};

// These two names, in exactly this spelling, may stand in an entry without a frame of that name in
// the file; ParseFrameCommand then creates the frame.
bool IsDiagnosticFrameName(std::string_view name)
{
    return name == "MasterReq" || name == "SlaveResp";
}

// The piece that holds the delay of an entry of the kind with count pieces;
// -1 when the entry is below the kind's minimum (or of a form that has none).
int DelayPiece(ScheduleTableCommandType type, size_t count)
{
    switch (type) {
    case ScheduleTableCommandType::Frame:
        // "F delay 10" is enough here, with the number at index 2; the unit may be missing. The
        // long AssignNAD form and the range with PIDs also accept a missing unit, while the other
        // minimums count it.
        return count >= 3 ? 2 : -1;
    case ScheduleTableCommandType::AssignNad:
        // The long form is keyword, four values, "delay" and number, so the number is at 6. The
        // short form is keyword, node, "delay", number and unit, so it is at 3. Six pieces count
        // as the short form. ParseAssignNad splits the forms at the same 7, and the two tests must
        // change together.
        return count >= 7 ? 6 : count >= 5 ? 3 : -1;
    case ScheduleTableCommandType::ConditionalChangeNad:
    case ScheduleTableCommandType::DataDump:
        // Both kinds carry six values between the keyword and "delay": pieces 1 to 6 are the
        // values, 7 is "delay", 8 the number and 9 the unit.
        return count >= 10 ? 8 : -1;
    case ScheduleTableCommandType::SaveConfiguration:
        return count >= 5 ? 3 : -1;
    case ScheduleTableCommandType::AssignFrameIdRange:
        // Without PIDs the entry has exactly 6 pieces; an entry of 7 or 8
        // pieces has neither form and its delay piece is not there.
        return count >= 9 ? 8 : count == 6 ? 4 : -1;
    case ScheduleTableCommandType::FreeFormat:
        // The eight data values take pieces 1 to 8, "delay" is 9, the number 10 and the unit 11,
        // which makes the minimum 12.
        return count >= 12 ? 10 : -1;
    case ScheduleTableCommandType::AssignFrameId:
    case ScheduleTableCommandType::UnassignFrameId:
        return count >= 6 ? 4 : -1;
    default:
        return -1;
    }
}

// The delay in milliseconds as written: a whole number in C notation keeps
// its value, any other text its decimal value; a text that is no number at
// all gives the value of the C conversion.
double DelayMilliseconds(const std::string& text, uint32_t converted)
{
    size_t consumed = 0;
    ParseLdfUnsigned(text, &consumed);
    // A signed text is not taken as whole, even when it was consumed to its end, so it goes
    // through the decimal conversion and does not return the unsigned value.
    const bool whole = consumed == text.size() && !text.empty() && text[0] != '-' && text[0] != '+';
    double value = 0.0;
    if (!whole && ParseLdfDouble(text, value)) {
        return value;
    }
    return static_cast<double>(converted);
}

// A delay written without a blank before its unit ("delay 10ms") becomes
// the two pieces of "delay 10 ms", so that the entry has its full count.
void SplitGluedDelayUnit(StringList& pieces)
{
    for (size_t i = 1; i < pieces.size(); ++i) {
        std::string& piece = pieces[i];
        // The piece must follow the word "delay" and be longer than the unit itself, so a separate
        // "ms" is left alone.
        if (pieces[i - 1] != "delay" || piece.size() <= 2 || piece.compare(piece.size() - 2, 2, "ms") != 0) {
            continue;
        }
        const char first = piece[0];
        // Text after "delay" that merely ends in "ms", such as a word, is not a number and stays
        // in one piece. A leading point is allowed, so ".5ms" becomes ".5" and "ms".
        if ((first < '0' || first > '9') && first != '.') {
            continue;
        }
        // The piece is shortened before the insertion because inserting into the list can move its
        // strings and leave the reference dangling. For the same reason nothing touches it
        // afterwards and the function returns at once.
        piece.resize(piece.size() - 2);
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1, "ms");
        return;
    }
}

// Keeps the low 8 bits without a message: 300 becomes 44. The limit on values is therefore not
// checked here.
uint8_t Byte(const std::string& piece)
{
    return static_cast<uint8_t>(ParseLdfUnsigned(piece));
}

// Keeps the low 16 bits without a message, so 65537 becomes 1.
uint16_t Word(const std::string& piece)
{
    return static_cast<uint16_t>(ParseLdfUnsigned(piece));
}

template <class Command>
Command* Store(Task& task, std::unique_ptr<Command> command)
{
    Command* stored = command.get();
    task.SetCommand(std::move(command));
    return stored;
}

// A frame that the file knows is used as it is. Otherwise only MasterReq and SlaveResp are created
// on the spot, so an entry for them needs no earlier declaration. ReadEntry picks the Frame type
// just for these two cases; the false result matters to a direct call of ParseLdfScheduleCommand
// with another name.
bool ParseFrameCommand(NetConfigLdfFile& file, Task& task, const StringList& pieces)
{
    LdfFrame* frame = file.LookupFrame(pieces[0]);
    if (frame == nullptr && IsDiagnosticFrameName(pieces[0])) {
        // The file receives the object through the unique_ptr and the bare pointer is then passed
        // on to AddFrame and to the command, so none of these later users may delete it.
        LdfDiagnosticFrame* created = file.AddDiagnosticFrame(std::make_unique<LdfDiagnosticFrame>(pieces[0]));
        file.AddFrame(created);
        frame = created;
    }
    if (frame == nullptr) {
        return false;
    }
    Store(task, std::make_unique<FrameCommand>(frame));
    return true;
}

// The long form gives all four values in the entry and finds its slave by address; the short form
// names a node and copies the values from that node. On failure the task is left without a
// command.
bool ParseAssignNad(NetConfigLdfFile& file, Task& task, const StringList& pieces)
{
    auto command = std::make_unique<AssignNadCommand>();
    if (pieces.size() >= 7) {
        // The node is looked up by the second value, NAD, and not by INITIAL_NAD: in "AssignNAD {
        // 1, 2, 3, 4 } delay 10 ms" the slave with NAD 2 must exist. The command then takes all
        // four numbers as written and none from the slave.
        LdfSlaveNode* slave = static_cast<LdfSlaveNode*>(file.FindSlaveNodeByNad(Byte(pieces[2])));
        if (slave == nullptr) {
            file.AppendLog("AssignNAD is not possible. Node with NAD of " + LogQuote(pieces[2]) + " does not exist.\r\n");
            return false;
        }
        command->SetNode(slave);
        command->SetInitialNad(Byte(pieces[1]));
        command->SetNad(Byte(pieces[2]));
        command->SetSupplierId(Word(pieces[3]));
        command->SetFunctionId(Word(pieces[4]));
    } else {
        LdfNode* node = file.LookupNode(pieces[1]);
        if (node == nullptr) {
            return false;
        }
        command->SetNode(node);
        // A node that is no slave is accepted too, but its command gets only the node. For a slave
        // without a product id the two addresses are set and the supplier and function ids keep
        // what the command was constructed with.
        if (const auto* slave = dynamic_cast<const LdfSlaveNode*>(node); slave != nullptr && node->IsSlave()) {
            command->SetInitialNad(slave->GetInitialNad());
            command->SetNad(slave->GetConfiguredNad());
            if (const IProductId* product = slave->GetProductId()) {
                command->SetSupplierId(product->GetSupplierId());
                command->SetFunctionId(product->GetFunctionId());
            }
        }
    }
    Store(task, std::move(command));
    return true;
}

// The LIN protocol text of a slave's attributes without its quotes and backslashes.
std::string BareProtocol(const LdfSlaveNode& slave)
{
    std::string bare;
    for (const char c : std::string_view(slave.GetLinProtocol())) {
        if (c != '"' && c != '\\') {
            bare += c;
        }
    }
    return bare;
}

template <class Command>
bool ParseNodeFrameCommand(NetConfigLdfFile& file, Task& task, const StringList& pieces)
{
    LdfNode* node = file.LookupNode(pieces[1]);
    LdfFrame* frame = file.LookupFrame(pieces[2]);
    if (node == nullptr || frame == nullptr) {
        return false;
    }
    auto command = std::make_unique<Command>();
    command->SetNode(node);
    command->SetFrame(frame);
    Store(task, std::move(command));
    return true;
}

// The pieces are indexed without a check, so DelayPiece must first have given 0 or more for the
// same type and count; ParseLdfScheduleCommand keeps that order. False means a node or frame that
// was not found, or a type with no case here, and ReadEntry turns it into a refusal of the
// section.
bool ParseCommand(NetConfigLdfFile& file, ScheduleTableCommandType type, Task& task, const StringList& pieces)
{
    switch (type) {
    case ScheduleTableCommandType::Frame:
        return ParseFrameCommand(file, task, pieces);
    case ScheduleTableCommandType::AssignNad:
        return ParseAssignNad(file, task, pieces);
    case ScheduleTableCommandType::ConditionalChangeNad: {
        auto command = std::make_unique<ConditionalChangeNadCommand>();
        command->SetNad(Byte(pieces[1]));
        command->SetId(Byte(pieces[2]));
        command->SetByte(Byte(pieces[3]));
        command->SetMask(Byte(pieces[4]));
        command->SetInv(Byte(pieces[5]));
        command->SetNewNad(Byte(pieces[6]));
        Store(task, std::move(command));
        return true;
    }
    case ScheduleTableCommandType::DataDump: {
        LdfNode* node = file.LookupNode(pieces[1]);
        if (node == nullptr) {
            return false;
        }
        auto command = std::make_unique<DataDumpCommand>();
        command->SetNode(node);
        for (size_t i = 0; i < 5; ++i) {
            // The data follow the keyword and the node, so data byte 0 is piece 2 and byte 4 is
            // piece 6.
            command->SetData(Byte(pieces[2 + i]), i);
        }
        Store(task, std::move(command));
        return true;
    }
    case ScheduleTableCommandType::SaveConfiguration: {
        LdfNode* node = file.LookupNode(pieces[1]);
        if (node == nullptr) {
            return false;
        }
        Store(task, std::make_unique<SaveConfigurationCommand>())->SetNode(node);
        return true;
    }
    case ScheduleTableCommandType::AssignFrameIdRange: {
        LdfNode* node = file.LookupNode(pieces[1]);
        if (node == nullptr) {
            return false;
        }
        auto command = std::make_unique<AssignFrameIdRangeCommand>();
        command->SetNode(node);
        command->SetFrameIndex(Byte(pieces[2]));
        // Uses the same limit as DelayPiece. With nine or more pieces the PIDs are pieces 3 to 6;
        // with exactly six, piece 3 is the word "delay" and must not be read as a PID. The flag
        // tells a command whose PIDs were given from one without them.
        if (pieces.size() >= 9) {
            for (size_t i = 0; i < 4; ++i) {
                command->SetFramePid(Byte(pieces[3 + i]), i);
            }
            command->SetHasFramePids();
        }
        Store(task, std::move(command));
        return true;
    }
    case ScheduleTableCommandType::FreeFormat: {
        auto command = std::make_unique<FreeFormatCommand>();
        for (size_t i = 0; i < 8; ++i) {
            command->SetData(Byte(pieces[1 + i]), i);
        }
        Store(task, std::move(command));
        return true;
    }
    case ScheduleTableCommandType::AssignFrameId: {
        if (!ParseNodeFrameCommand<AssignFrameIdCommand>(file, task, pieces)) {
            return false;
        }
        // The command is already stored at this point, so the check only adds a warning and the
        // entry is kept. The node is looked up again because the template reports success only.
        const auto* slave = dynamic_cast<const LdfSlaveNode*>(file.LookupNode(pieces[1]));
        if (file.GetProtocolVersionText() == "2.2" && slave != nullptr && slave->IsSlave() &&
            BareProtocol(*slave) == "1.3") {
            file.AppendLog("WARNING. AssignFrameId, which is handled in schedule table, applies node from LIN 1.3 "
                           "protocol. That request cannot be used for such nodes.\r\n");
        }
        return true;
    }
    case ScheduleTableCommandType::UnassignFrameId:
        return ParseNodeFrameCommand<UnassignFrameIdCommand>(file, task, pieces);
    default:
        return false;
    }
}

// Counts by name and by id of what the frame checks compare, taken once
// per section: the sections they count are read before the schedule tables.
// For the long lists (unconditional frames, signals) only the objects beyond
// the first of their name are counted, found through the file's indexes: a
// listed name counts one more.
struct ScheduleCheckCounts {
    std::unordered_map<std::string_view, size_t> extraUnconditionalByName;
    // Indexed by the frame id without a check, so an id has to be below 256.
    std::array<size_t, 256> unconditionalById{};
    std::unordered_map<std::string_view, size_t> eventTriggeredByName;
    std::unordered_map<std::string_view, size_t> slavesByName;
    std::unordered_map<std::string_view, size_t> extraSignalsByName;
    // Publishers named by the check of event-triggered frames whose frames
    // share a publisher, one per such event-triggered frame, in file order.
    std::vector<std::string> sharedPublishers;

    explicit ScheduleCheckCounts(const NetConfigLdfFile& file)
    {
        for (const auto& frame : file.GetUnconditionalFrameList()) {
            // An object that the lookup by its own name does not return shares that name with
            // another one. With three frames named "A" the lookup gives one of them and the other
            // two make the count 2; CheckFrame adds the one it found and arrives at 3.
            if (file.LookupUnconditionalFrame(frame->GetNameText()) != frame.get()) {
                ++extraUnconditionalByName[frame->GetNameText()];
            }
            ++unconditionalById[frame->GetId()];
        }
        for (size_t i = 0; i < file.GetEventTriggeredFramesCount(); ++i) {
            const auto* frame = static_cast<const LdfEventTriggeredFrame*>(file.GetEventTriggeredFrame(i));
            ++eventTriggeredByName[frame->GetNameText()];
            std::unordered_set<const LdfNode*> publishers;
            for (const LdfUnconditionalFrame* member : frame->GetFrameList()) {
                const LdfNode* publisher = member != nullptr ? member->GetPublisherObject() : nullptr;
                // The insertion fails when an earlier member of the same frame has this publisher.
                // The break then keeps it to one name per event-triggered frame, however many
                // members share a publisher. Members that are null or have no publisher are passed
                // over.
                if (publisher != nullptr && !publishers.insert(publisher).second) {
                    sharedPublishers.push_back(publisher->GetNameText());
                    break;
                }
            }
        }
        for (const LdfSlaveNode* slave : file.GetSlaveNodeList()) {
            ++slavesByName[slave->GetNameText()];
        }
        for (const LdfSignal* signal : file.GetSignalList()) {
            if (file.LookupSignal(signal->GetNameText()) != signal) {
                ++extraSignalsByName[signal->GetNameText()];
            }
        }
    }

    // Searches without inserting, so a name that was never counted gives 0 and the map stays as it
    // was.
    static size_t Count(const std::unordered_map<std::string_view, size_t>& counts, std::string_view name)
    {
        const auto found = counts.find(name);
        return found != counts.end() ? found->second : 0;
    }
};

// The state of one Schedule_tables section.
class ScheduleTablesReader {
public:
    ScheduleTablesReader(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
        : file_(file), line_(line), lines_(lines), version_(file.GetProtocolVersionText())
    {
    }

    // The table loop from the header in code on; false when the read stops.
    bool ReadTables(std::string& code)
    {
        for (;;) {
            SplitByChars(code, kHeaderSeparators, pieces_);
            if (pieces_.size() > 1) {
                return Refuse("Check Schedule Table:  Line(");
            }
            // A line of braces or blanks alone has no piece and is passed over. ReadTable returns
            // with the table's own closing line still in code, and the read that follows replaces
            // it, so that brace is not taken for the end of the section.
            if (pieces_.size() == 1 && !ReadTable(code)) {
                return false;
            }
            if (!lines_.ReadLine(line_, code)) {
                return false;
            }
            if (StartsWithLdfKeyword(code)) {
                LogLdfLine(file_, "Schedule tables section not closed but new section started. Line(", lines_, line_);
                return false;
            }
            if (!code.empty() && code[0] == '}') {
                return true;
            }
        }
    }

    // Must run after the tables were read: a table named by an event-triggered frame, or an entry
    // that names a frame of a sporadic one, can stand anywhere in the section. It only logs
    // warnings and cannot change the result of the read.
    void RunEndChecks()
    {
        if (version_ == "2.2") {
            for (size_t i = 0; i < file_.GetEventTriggeredFramesCount(); ++i) {
                const ILdfScheduleTable* table = file_.GetEventTriggeredFrame(i)->GetCollisionResolvingScheduleTable();
                // An empty table name is passed over, since there is nothing to look up; only a
                // name that no table bears is reported.
                if (table != nullptr && *table->GetName() != '\0' &&
                    file_.LookupScheduleTable(table->GetName()) == nullptr) {
                    Warn("WARNING. An event triggered frame uses not defined resolved schedule table: " +
                         std::string(table->GetName()) + ". Warning for line(");
                }
            }
        }
        if (version_ != "2.0" && version_ != "2.2") {
            return;
        }
        for (size_t i = 0; i < file_.GetSporadicFramesCount(); ++i) {
            const auto* sporadic = static_cast<const LdfSporadicFrame*>(file_.GetSporadicFrame(i));
            for (const LdfUnconditionalFrame* frame : sporadic->GetFrameList()) {
                if (frame == nullptr) {
                    continue;
                }
                const size_t handled = ScheduleCheckCounts::Count(handledByName_, frame->GetNameText());
                // Gives one warning per entry that named the frame, not one per frame: a frame
                // handled three times and used in one sporadic frame is reported three times.
                for (size_t k = 0; k < handled; ++k) {
                    file_.AppendLog("WARNING. Unconditional frame, " + frame->GetNameText() +
                                    ", is already handled by schedule table but it is also used in sporadic frame: " +
                                    sporadic->GetNameText() + ".\r\n");
                }
            }
        }
    }

private:
    bool Refuse(std::string_view prefix)
    {
        return RefuseLdfSection(file_, LdfReadError::ScheduleTables, prefix, lines_, line_);
    }

    void Warn(const std::string& prefix) { LogLdfLine(file_, prefix, lines_, line_); }

    // "... Warning for line(" n ") " first-word ending.
    void WarnFirstWord(const std::string& prefix, std::string_view ending)
    {
        const std::string_view text(line_);
        LogLdfLine(file_, prefix, lines_, text.substr(0, text.find(' ')), ending);
    }

    // The table of the header's one piece and its entries; false when an
    // entry stops the read.
    bool ReadTable(std::string& code)
    {
        // The name must be used before the loop starts, because each entry line is split into the
        // same pieces_ and overwrites it. When the name is already known, the new entries are
        // added to that existing table, and no second one of the name is created.
        LdfScheduleTable* table = file_.LookupScheduleTable(pieces_[0]);
        if (table != nullptr) {
            WarnFirstWord("WARNING. Schedule table with name of " + LogQuote(pieces_[0]) + " already exists. Warning for line(",
                ";\r\n");
            file_.MoveScheduleTableToEnd(table);
        } else {
            table = file_.AddScheduleTable(std::make_unique<LdfScheduleTable>(pieces_[0]));
        }
        for (;;) {
            // Tested at the top of the loop so that it covers both the header and the entry just
            // read: "TABLE { }" ends an empty table, and "F delay 10 ms; }" adds its task first
            // and then ends the table.
            if (!code.empty() && code.back() == '}') {
                return true;
            }
            if (!lines_.ReadLine(line_, code)) {
                // The end of the file only ends the table here. ReadTables then reads on by
                // itself, and its own failed read stops the section.
                return true;
            }
            if (code == "}") {
                return true;
            }
            SplitByChars(code, kEntrySeparators, pieces_);
            SplitGluedDelayUnit(pieces_);
            // A line with fewer than two pieces, such as a lone "{" or a single word, is skipped
            // without a message.
            if (pieces_.size() < 2) {
                continue;
            }
            if (!ReadEntry(*table)) {
                return false;
            }
        }
    }

    bool ReadEntry(LdfScheduleTable& table)
    {
        // Refers into pieces_, as does the delay below, so nothing called from here may split
        // another line into that list.
        const std::string& name = pieces_[0];
        ScheduleTableCommandType type = ScheduleTableCommandType::None;
        // A known frame is tried first, so a frame that bears the name of a command is scheduled
        // as a frame. The checks run before the command is parsed, and their warnings stay in the
        // log even if the entry is then refused.
        if (LdfFrame* frame = file_.LookupFrame(name)) {
            type = ScheduleTableCommandType::Frame;
            CheckFrame(name, table.GetName());
            // The key is a view of the frame's own name and not of the piece, because the piece is
            // overwritten by the next line while the map is used until RunEndChecks.
            ++handledByName_[frame->GetNameText()];
        } else if (IsDiagnosticFrameName(name)) {
            type = ScheduleTableCommandType::Frame;
            CheckNewDiagnosticFrame(name);
        } else {
            for (const CommandKeyword& keyword : kCommandKeywords) {
                if (name == keyword.text) {
                    type = keyword.type;
                }
            }
        }
        if (type == ScheduleTableCommandType::None) {
            return Refuse("Missing frame definition: " + LogQuote(name) + ". Line(");
        }
        auto task = std::make_unique<Task>();
        // A refused entry drops its task, and the table gets nothing from it. The tasks added by
        // earlier entries stay in the table.
        if (!ParseLdfScheduleCommand(file_, type, *task, pieces_)) {
            return Refuse("Check Schedule Table Command: " + LogQuote(name) + " Line(");
        }
        // The cast is valid because the successful parse above has already ruled out -1 for this
        // type and count.
        const std::string& delay = pieces_[static_cast<size_t>(DelayPiece(type, pieces_.size()))];
        // The entry is kept all the same. For 300 the task's 8-bit delay becomes 44, while its
        // delay in milliseconds stays 300.
        if (ParseLdfUnsigned(delay) > 255) {
            Warn("WARNING. Delay does not fit 8 bits: " + LogQuote(delay) + ". Warning for line(");
        }
        table.AddTask(std::move(task));
        return true;
    }

    // Built on the first call and then kept for the whole section, so objects added to the file
    // after that call are not counted. CheckFrame asks for it only once the version is known to be
    // one that it checks.
    const ScheduleCheckCounts& Counts()
    {
        if (counts_ == nullptr) {
            counts_ = std::make_unique<ScheduleCheckCounts>(file_);
        }
        return *counts_;
    }

    // The checks of an entry that names an existing frame; warnings only.
    void CheckFrame(const std::string& name, const std::string& tableName)
    {
        const bool v13 = version_ == "1.3";
        if (!v13 && version_ != "2.0" && version_ != "2.2") {
            return;
        }
        const ScheduleCheckCounts& counts = Counts();
        const LdfUnconditionalFrame* frame = file_.LookupUnconditionalFrame(name);
        const bool eventTriggered = file_.LookupEventTriggeredFrame(name) != nullptr;
        // The total number of unconditional frames with this name: the one the lookup finds plus
        // those counted beyond it. It is 0 when the entry names only a frame of another kind.
        const size_t sameName =
            (frame != nullptr ? 1 : 0) + ScheduleCheckCounts::Count(counts.extraUnconditionalByName, name);
        if (v13) {
            if (frame != nullptr && frame->GetSize() == 0) {
                WarnFirstWord("WARNING. The frame has size of 0: " + frame->GetNameText() + ". Warning for line(",
                    ";\r\n");
            }
            if (eventTriggered) {
                // One warning for each unconditional frame of the name, so two such frames give
                // two equal lines.
                for (size_t i = 0; i < sameName; ++i) {
                    WarnFirstWord("WARNING. An event triggered frame, handled by schedule table, has the same name as "
                                  "an unconditional frame: " +
                                      name + ". Warning for line(",
                        ";\r\n");
                }
                if (ScheduleCheckCounts::Count(counts.eventTriggeredByName, name) >= 2) {
                    WarnFirstWord("WARNING. Event triggered frame, handled by schedule table, has two or more such "
                                  "frames with the same name. Frames are defined as: " +
                                      name + ". Warning for line(",
                        ".\r\n");
                }
            }
            if (frame != nullptr && !file_.GetSignalsWorkingFlag()) {
                for (const LdfStandardSignal* signal : frame->GetSignalList()) {
                    if (signal != nullptr && signal->GetSize() == 0) {
                        WarnFirstWord("WARNING. Frame, handled by schedule table, contains signal with size lower "
                                      "than 1 bits. Warning for line(",
                            ".\r\n");
                    }
                }
                for (const LdfStandardSignal* signal : frame->GetSignalList()) {
                    if (signal != nullptr && signal->GetSize() > 16) {
                        WarnFirstWord("WARNING. Frame, handled by schedule table, contains signal with size bigger "
                                      "than 16 bits: " +
                                          signal->GetNameText() + ". Warning for line(",
                            ".\r\n");
                    }
                }
            }
        }
        if (sameName > 1) {
            WarnFirstWord("WARNING. At least two frames, which are handled by schedule table, have the same name: " +
                              name + ". Warning for line(",
                ";\r\n");
        }
        if (frame != nullptr) {
            // The count includes the frame itself, so only a value above 1 means that another
            // unconditional frame has the same id.
            if (!file_.GetFramesWorkingFlag() && counts.unconditionalById[frame->GetId()] > 1) {
                WarnFirstWord("WARNING. At least two different frames with the same ID, which are handled by "
                              "schedule table: " +
                                  tableName + ". Warning for line(",
                    ";\r\n");
            }
            const std::string size = std::to_string(frame->GetSize());
            if (frame->GetSize() == 0) {
                file_.AppendLog("WARNING. Frame, which is handled by schedule table, has length lower than 1. " +
                                LogQuote(frame->GetNameText()) + " with size of " + size + ".\n");
            }
            if (frame->GetSize() >= 9) {
                file_.AppendLog("WARNING. Frame, which is handled by schedule table, has length bigger than 8. " +
                                LogQuote(frame->GetNameText()) + " with size of " + size + ".\n");
            }
            if (frame->GetSignalList().empty()) {
                WarnFirstWord("WARNING. The frame " + LogQuote(frame->GetNameText()) +
                                  ", which is handled by schedule table, contains not existing signal. Warning for "
                                  "line(",
                    ";\r\n");
            }
            const LdfNode* publisher = frame->GetPublisherObject();
            if (publisher != nullptr && !publisher->IsMaster() &&
                ScheduleCheckCounts::Count(counts.slavesByName, publisher->GetNameText()) > 1) {
                WarnFirstWord("WARNING. At least two slave nodes with the same name: " + LogQuote(publisher->GetNameText()) +
                                  ". Frame published by node with this name is handled by schedule table: " +
                                  LogQuote(tableName) + ". Warning for line(",
                    ";\r\n");
            }
            for (const LdfStandardSignal* signal : frame->GetSignalList()) {
                if (signal != nullptr && ScheduleCheckCounts::Count(counts.extraSignalsByName, signal->GetNameText()) > 0) {
                    Warn("WARNING. At least two signals have the same name: " + LogQuote(signal->GetNameText()) +
                         ". This signal is used by frame, handled by schedule table: " + LogQuote(tableName) +
                         ". Warning for line(");
                }
            }
        }
        if (IsDiagnosticFrameName(name) && !file_.HasDiagnosticSignals()) {
            Warn("WARNING. Diagnostic frame has not defined diagnostic signals: " + LogQuote(name) + ". Warning for line(");
        }
        if (eventTriggered) {
            for (const std::string& publisher : counts.sharedPublishers) {
                Warn("WARNING. An event triggered frame handled by schedule table has two unconditional frames "
                     "published by same slave node: " +
                     publisher + ". Warning for line(");
            }
        }
    }

    // MasterReq or SlaveResp named before any frame of that name exists.
    void CheckNewDiagnosticFrame(const std::string& name)
    {
        if (version_ != "1.3") {
            return;
        }
        if (!file_.HasDiagnosticSignals()) {
            Warn("WARNING. Diagnostic frame has not defined diagnostic signals: " + LogQuote(name) + ". Warning for line(");
            return;
        }
        for (size_t i = 0; i < file_.GetDiagnosticSignalsCount(); ++i) {
            if (file_.GetDiagnosticSignal(i)->GetSize() != 8) {
                Warn("WARNING. Master request and slave response are handled by schedule table but not all Master "
                     "request and Slave response signals are defined as 8 bit. Warning for line(");
                return;
            }
        }
    }

    NetConfigLdfFile& file_;
    // The raw text of the line read last, which the messages quote; the code part that is parsed
    // travels separately as the code argument. ReadLine replaces both, so a message has to be
    // logged before the next read.
    std::string& line_;
    LdfLineReader& lines_;
    const std::string version_;
    // Holds the pieces of the header and then of each entry in turn. References into it are valid
    // only until the next split.
    StringList pieces_;
    std::unique_ptr<ScheduleCheckCounts> counts_;
    // Frames named by frame entries of any table, counted by name.
    std::unordered_map<std::string_view, size_t> handledByName_;
};

} // namespace

// Fills a task from the pieces of one entry. The piece count is checked before ParseCommand
// indexes the list, and the delay is set only after the command was stored, so a false result
// leaves the delay of the task untouched.
bool ParseLdfScheduleCommand(NetConfigLdfFile& file, ScheduleTableCommandType type, Task& task,
    const StringList& pieces)
{
    const int delayPiece = DelayPiece(type, pieces.size());
    if (delayPiece < 0 || !ParseCommand(file, type, task, pieces)) {
        return false;
    }
    const std::string& delay = pieces[static_cast<size_t>(delayPiece)];
    const uint32_t converted = ParseLdfUnsigned(delay);
    // The delay is kept twice: here cut to 8 bits, and below as a double that keeps a fraction or
    // a value above 255. "300" gives 44 and 300.0.
    task.SetDelay(static_cast<uint8_t>(converted));
    task.SetDelayMilliseconds(DelayMilliseconds(delay, converted));
    return true;
}

bool ReadLdfScheduleTables(NetConfigLdfFile& file, std::string& line, LdfLineReader& lines)
{
    std::string code;
    const LdfSectionStart start = OpenLdfSection(file, line, lines, kScheduleTablesSection, code);
    // A section that is closed before its first entry counts as read and gives true, any other
    // outcome of the opening stops the read. In both cases the end checks do not run.
    if (start != LdfSectionStart::Entry) {
        return start == LdfSectionStart::Closed;
    }
    ScheduleTablesReader reader(file, line, lines);
    const bool result = reader.ReadTables(code);
    // Runs even when the tables could not be read to the end, so the warnings about the tables
    // read so far are still logged; the result is held back until then.
    reader.RunEndChecks();
    return result;
}
