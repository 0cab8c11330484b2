// The writers of the Node_attributes, Schedule_tables, Signal_groups,
// Signal_encoding_types and Signal_representation sections; the mirror of
// their readers.
#include "ldf/LdfSlaveNode.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/Task.h"
#include "ldf/text/LdfWriter.h"
#include "ldf/text/LdfWriterLines.h"
#include "util/TextUtil.h"

#include "quarvel/IConfigurableFrame.h"
#include "quarvel/ILdfFrame.h"
#include "quarvel/ILdfNode.h"
#include "quarvel/ILdfSlaveNode.h"
#include "quarvel/ILdfValue.h"
#include "quarvel/ILdfLogicalValue.h"
#include "quarvel/ILdfPhysicalValue.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ILdfSignalEncodingType.h"
#include "quarvel/ILdfSignalGroup.h"
#include "quarvel/ILdfSignalRepresentation.h"
#include "quarvel/ILdfStandardSignal.h"
#include "quarvel/IProductId.h"
#include "quarvel/ITask.h"

#include <initializer_list>
#include <string_view>

namespace {

// Takes the value as 32-bit unsigned, so narrower fields widen without change: a byte of 255 is
// written as 255.
std::string Decimal(uint32_t value)
{
    return std::to_string(value);
}

// Copies the text unchanged between two double quotes. The text must not be null, because it is
// appended to a std::string.
std::string Quoted(const char* text)
{
    return std::string("\"") + text + "\"";
}

// The timing lines of a slave, each when its flag is set.
void AppendTimingLines(const ILdfSlaveNode& node, std::string& out)
{
    // The flag decides, not the value: a P2_min that was given as 0 still gets its line, and one
    // that was not given leaves no trace. The other timings follow the same rule.
    if (node.IsP2MinGiven()) {
        AppendLdfLine(out, "\t\tP2_min = " + FormatLdfNumber(node.GetP2Min()) + " ms;");
    }
    if (node.HasStMin()) {
        AppendLdfLine(out, "\t\tST_min = " + FormatLdfNumber(node.GetStMin()) + " ms;");
    }
    if (node.HasNAsTimeout()) {
        AppendLdfLine(out, "\t\tN_As_timeout = " + FormatLdfNumber(node.GetNAsTimeout()) + " ms;");
    }
    if (node.HasNCrTimeout()) {
        AppendLdfLine(out, "\t\tN_Cr_timeout = " + FormatLdfNumber(node.GetNCrTimeout()) + " ms;");
    }
    // The tolerance is a whole percentage and goes through Decimal, so 15 gives
    // "response_tolerance = 15 % ;".
    if (node.HasResponseTolerance()) {
        AppendLdfLine(out, "\t\tresponse_tolerance = " + Decimal(node.GetResponseTolerance()) + " % ;");
    }
    // The wakeup and power-on times are asked of LdfSlaveNode, not of the interface. For another
    // implementation of ILdfSlaveNode the cast gives null and both lines are left out.
    if (const auto* slave = dynamic_cast<const LdfSlaveNode*>(&node)) {
        if (slave->HasWakeupTime()) {
            AppendLdfLine(out, "\t\twakeup_time = " + FormatLdfNumber(slave->GetWakeupTime()) + " ms;");
        }
        if (slave->HasPowerOnTime()) {
            AppendLdfLine(out, "\t\tpoweron_time = " + FormatLdfNumber(slave->GetPowerOnTime()) + " ms;");
        }
    }
}

// One slave's block. Every attribute that the node holds is written, in the
// order of the section; the configurable-frames block when the node has
// configurable frames, or a product id and a response-error signal.
void AppendNodeAttributes(const ILdfSlaveNode& node, std::string& out)
{
    AppendLdfLine(out, std::string("\t") + node.GetName() + " {");
    // The statement needs a value: a node without a protocol text has none.
    if (node.GetLinProtocol()[0] != '\0') {
        AppendLdfLine(out, std::string("\t\tLIN_protocol = ") + node.GetLinProtocol() + ";");
    }
    // Written without a test, so a slave that has its block for some other attribute shows its NAD
    // even when that is 0.
    AppendLdfLine(out, "\t\tconfigured_NAD=" + FormatHex(node.GetConfiguredNad(), 2) + ";");
    if (node.HasInitialNad()) {
        AppendLdfLine(out, "\t\tinitial_NAD=" + FormatHex(node.GetInitialNad(), 2) + ";");
    }
    // This pointer and responseError below are used twice: for their own lines and again in the
    // test for the configurable_frames block.
    const IProductId* productId = node.GetProductId();
    if (productId != nullptr) {
        std::string line = "\t\tproduct_id=" + FormatHex(productId->GetSupplierId(), 4) + ", " +
                           FormatHex(productId->GetFunctionId(), 4);
        // The variant is an optional third field, two hex digits wide where the two ids take four.
        // Without it the statement ends after the function id.
        if (productId->HasVariant()) {
            line += ", " + FormatHex(productId->GetVariant(), 2);
        }
        AppendLdfLine(out, line + ";");
    }
    const ILdfStandardSignal* responseError = node.GetResponseErrorSignal();
    if (responseError != nullptr) {
        AppendLdfLine(out, std::string("\t\tresponse_error =") + responseError->GetName() + ";");
    }
    if (node.HasFaultStateSignals()) {
        std::string line = "\t\tfault_state_signals = ";
        const size_t count = node.GetFaultStateSignalsCount();
        for (size_t i = 0; i < count; ++i) {
            if (const ILdfStandardSignal* signal = node.GetFaultStateSignal(i)) {
                line += signal->GetName();
            }
            // The separator follows from the position: with signals A and B, i = 0 adds ", " and i
            // = 1 adds ";", which gives "A, B;".
            line += i + 1 < count ? ", " : ";";
        }
        // The loop closes the statement at its last entry. With a count of 0 it never ran, so the
        // semicolon has to come from here.
        if (count == 0) {
            line += ";";
        }
        AppendLdfLine(out, line);
    }
    AppendTimingLines(node, out);
    const size_t frames = node.GetConfigurableFramesCount();
    // The second half of the test can hold with no frames at all. The loop then adds nothing and
    // the block is written as a pair of braces with no entries.
    if (frames > 0 || (productId != nullptr && responseError != nullptr)) {
        AppendLdfLine(out, "\t\tconfigurable_frames {");
        for (size_t i = 0; i < frames; ++i) {
            const IConfigurableFrame* entry = node.GetConfigurableFrame(i);
            // An entry without a frame has no name to write. It is passed over here, but it has
            // already counted towards opening the block.
            if (entry == nullptr || entry->GetFrame() == nullptr) {
                continue;
            }
            std::string line = std::string("\t\t\t") + entry->GetFrame()->GetName();
            // The message id is optional: with one the entry reads "Name = id;", without one just
            // "Name;".
            if (entry->HasMessageId()) {
                line += " = " + FormatHex(entry->GetMessageId(), 4);
            }
            AppendLdfLine(out, line + ";");
        }
        AppendLdfLine(out, "\t\t}");
    }
    AppendLdfLine(out, "\t}");
}

// True when the slave has a block of its own: one was read for it, or it
// holds an attribute other than its value after construction. The slaves of
// a file without Node_attributes (LIN 1.3) get none, so none is written.
bool HasNodeAttributes(const ILdfSlaveNode& node)
{
    // These are the attributes that the interface cannot be asked for. HasAttributes also covers a
    // block that was read but left every value at its default, which the tests below could not
    // tell from no block.
    if (const auto* slave = dynamic_cast<const LdfSlaveNode*>(&node)) {
        if (slave->HasAttributes() || slave->HasWakeupTime() || slave->HasPowerOnTime()) {
            return true;
        }
    }
    // Together with the tests above, this covers each attribute that AppendNodeAttributes can
    // write. An attribute added there needs its test here too, or it is lost for a slave that
    // holds nothing else. A configured NAD of 0 counts as not set.
    return node.GetLinProtocol()[0] != '\0' || node.GetConfiguredNad() != 0 || node.HasInitialNad() ||
           node.GetProductId() != nullptr || node.GetResponseErrorSignal() != nullptr ||
           node.HasFaultStateSignals() || node.IsP2MinGiven() || node.HasStMin() || node.HasNAsTimeout() ||
           node.HasNCrTimeout() || node.HasResponseTolerance() || node.GetConfigurableFramesCount() > 0;
}

// The command part of a schedule entry, ending with a blank; empty when the
// command names a node or frame that is missing, or is of no known type.
std::string CommandText(const IScheduleTableCommand& command)
{
    // The type selects the layout and the cast confirms that the object has the matching
    // interface. When the two disagree the result is empty, and WriteLdfScheduleTables drops the
    // entry but goes on with the table.
    switch (command.GetType()) {
    case ScheduleTableCommandType::Frame: {
        const auto* frame = dynamic_cast<const IFrameCommand*>(&command);
        if (frame == nullptr || frame->GetFrame() == nullptr) {
            return {};
        }
        return std::string("\t\t") + frame->GetFrame()->GetName() + " ";
    }
    case ScheduleTableCommandType::AssignNad: {
        const auto* assign = dynamic_cast<const IAssignNadCommand*>(&command);
        if (assign == nullptr || assign->GetNode() == nullptr) {
            return {};
        }
        return std::string("\t\tAssignNAD {") + assign->GetNode()->GetName() + "} ";
    }
    case ScheduleTableCommandType::ConditionalChangeNad: {
        const auto* change = dynamic_cast<const IConditionalChangeNadCommand*>(&command);
        if (change == nullptr) {
            return {};
        }
        // This command carries the NAD as a number instead of a node name, so there is no pointer
        // to test beyond the cast. The six values are decimal, unlike the NADs of the
        // Node_attributes section, which are hex.
        return "\t\tConditionalChangeNAD {" + Decimal(change->GetNad()) + ", " + Decimal(change->GetId()) + ", " +
               Decimal(change->GetByte()) + ", " + Decimal(change->GetMask()) + ", " + Decimal(change->GetInv()) +
               ", " + Decimal(change->GetNewNad()) + "} ";
    }
    case ScheduleTableCommandType::DataDump: {
        const auto* dump = dynamic_cast<const IDataDumpCommand*>(&command);
        if (dump == nullptr || dump->GetNode() == nullptr) {
            return {};
        }
        std::string text = std::string("\t\tDataDump {") + dump->GetNode()->GetName();
        // All five data values are written, zeros included, so the entry has the node name and
        // five numbers whatever the data is.
        for (size_t i = 0; i < 5; ++i) {
            text += ", " + Decimal(dump->GetData(i));
        }
        return text + "} ";
    }
    case ScheduleTableCommandType::SaveConfiguration: {
        const auto* save = dynamic_cast<const ISaveConfigurationCommand*>(&command);
        if (save == nullptr || save->GetNode() == nullptr) {
            return {};
        }
        return std::string("\t\tSaveConfiguration {") + save->GetNode()->GetName() + "} ";
    }
    case ScheduleTableCommandType::AssignFrameIdRange: {
        const auto* range = dynamic_cast<const IAssignFrameIdRangeCommand*>(&command);
        if (range == nullptr || range->GetNode() == nullptr) {
            return {};
        }
        std::string text = std::string("\t\tAssignFrameIdRange {") + range->GetNode()->GetName() + ", " +
                           Decimal(range->GetFrameIndex());
        // The PIDs are optional as a group: either none or all four follow the frame index. For a
        // node N and index 0 that gives "{N, 0}" or "{N, 0, a, b, c, d}".
        if (range->HasFramePids()) {
            for (size_t i = 0; i < 4; ++i) {
                text += ", " + Decimal(range->GetFramePid(i));
            }
        }
        return text + "} ";
    }
    case ScheduleTableCommandType::FreeFormat: {
        const auto* free = dynamic_cast<const IFreeFormatCommand*>(&command);
        if (free == nullptr) {
            return {};
        }
        std::string text = "\t\tFreeFormat {";
        for (size_t i = 0; i < 8; ++i) {
            // No node name comes before the data here, so the separator goes in front of each
            // value but the first; the other commands can start every value with one.
            text += (i > 0 ? ", " : "") + Decimal(free->GetData(i));
        }
        return text + "} ";
    }
    case ScheduleTableCommandType::AssignFrameId: {
        const auto* assign = dynamic_cast<const IAssignFrameIdCommand*>(&command);
        // Both names are part of the statement, so a missing node or a missing frame alone is
        // enough to drop the entry.
        if (assign == nullptr || assign->GetNode() == nullptr || assign->GetFrame() == nullptr) {
            return {};
        }
        return std::string("\t\tAssignFrameId {") + assign->GetNode()->GetName() + ", " +
               assign->GetFrame()->GetName() + "} ";
    }
    case ScheduleTableCommandType::UnassignFrameId: {
        const auto* unassign = dynamic_cast<const IUnassignFrameIdCommand*>(&command);
        if (unassign == nullptr || unassign->GetNode() == nullptr || unassign->GetFrame() == nullptr) {
            return {};
        }
        return std::string("\t\tUnassignFrameId {") + unassign->GetNode()->GetName() + ", " +
               unassign->GetFrame()->GetName() + "} ";
    }
    default:
        return {};
    }
}

// The delay as the file wrote it (see Task::GetWrittenDelay).
double TaskDelay(const ITask& task)
{
    // ParseLdfScheduleCommand stores the delay both as an 8-bit value and as written, and 8 bits
    // have no room for a fraction or for more than 255. An ITask of another class has no written
    // delay, so its GetDelay is used.
    const auto* kept = dynamic_cast<const Task*>(&task);
    return kept != nullptr ? kept->GetWrittenDelay() : task.GetDelay();
}

// True when an entry of the list is written. A section without one is left
// out: other LIN tools refuse some sections empty, and the reader takes a
// file without them.
template <class Count, class Written>
bool HasItem(Count count, Written written)
{
    // The count is asked for once and the search stops at the first hit, so written must be a
    // plain test that does not rely on being called for every index.
    const size_t n = count();
    for (size_t i = 0; i < n; ++i) {
        if (written(i)) {
            return true;
        }
    }
    return false;
}

// One row of an encoding type. An empty result means that the row cannot be written, either
// because its type is unknown or because the object lacks the interface its type calls for; the
// caller then skips it.
std::string ValueLine(const ILdfValue& value)
{
    switch (value.GetType()) {
    case LdfValueType::Logical: {
        const auto* logical = dynamic_cast<const ILdfLogicalValue*>(&value);
        if (logical == nullptr) {
            return {};
        }
        // A signal value of 1 with the text on gives: logical_value, 1, "on";
        return "\t\tlogical_value, " + Decimal(logical->GetSignalValue()) + ", " + Quoted(logical->GetTextInfo()) +
               ";";
    }
    case LdfValueType::Physical: {
        const auto* physical = dynamic_cast<const ILdfPhysicalValue*>(&value);
        if (physical == nullptr) {
            return {};
        }
        // The limits of the range are whole numbers and go through Decimal, while scale and offset
        // use the same number format as the timings. The order is minimum, maximum, scale, offset,
        // text.
        return "\t\tphysical_value, " + Decimal(physical->GetMinValue()) + ", " + Decimal(physical->GetMaxValue()) +
               ", " + FormatLdfNumber(physical->GetScale()) + ", " + FormatLdfNumber(physical->GetOffset()) + ", " +
               Quoted(physical->GetTextInfo()) + ";";
    }
    // BCD and ASCII rows have no fields, so the type alone is enough and no cast is needed.
    case LdfValueType::Bcd:
        return "\t\tbcd_value ;";
    case LdfValueType::Ascii:
        return "\t\tascii_value ;";
    default:
        return {};
    }
}

} // namespace

// Either version text is enough: protocol "1.3" with language "2.1" gives true, "1.3" in both
// gives false, and so do two empty texts.
bool IsLdfVersionTwoOrLater(const NetConfigLdfFile& file)
{
    for (const std::string_view version : {std::string_view(file.GetProtocolVersion()),
             std::string_view(file.GetLanguageVersion())}) {
        // An empty text does not start with "1." either, so without the first test a file with no
        // version would count as two or later.
        if (!version.empty() && !StartsWith(version, "1.")) {
            return true;
        }
    }
    return false;
}

// Writes a block for each slave that HasNodeAttributes accepts. From version two on the section is
// written even when no slave has a block; an older file gets it only when at least one does.
void WriteLdfNodeAttributes(const NetConfigLdfFile& file, std::string& out)
{
    // Without a master the Nodes section is left out, and a block for a slave
    // the reader has not met stops the read: such slaves are lost either way.
    const size_t slaves = file.GetMasterNode() != nullptr ? file.GetSlaveNodesCount() : 0;
    // Serves both the decision to write the section and the loop below, so the two cannot
    // disagree. It also tests for null, which lets the loop dereference the node directly.
    const auto written = [&file](size_t i) {
        const ILdfSlaveNode* node = file.GetSlaveNode(i);
        return node != nullptr && HasNodeAttributes(*node);
    };
    if (!IsLdfVersionTwoOrLater(file) && !HasItem([slaves] { return slaves; }, written)) {
        return;
    }
    AppendLdfLine(out, "Node_attributes {");
    for (size_t i = 0; i < slaves; ++i) {
        if (written(i)) {
            AppendNodeAttributes(*file.GetSlaveNode(i), out);
        }
    }
    AppendLdfLine(out, "}");
}

// Unlike the other sections here, this one is written whatever the file holds, even without a
// table. Entries that cannot be written are left out one by one, and their table keeps its block.
void WriteLdfScheduleTables(const NetConfigLdfFile& file, std::string& out)
{
    AppendLdfLine(out, "Schedule_tables {");
    for (size_t i = 0; i < file.GetScheduleTablesCount(); ++i) {
        const ILdfScheduleTable* table = file.GetScheduleTable(i);
        if (table == nullptr) {
            continue;
        }
        AppendLdfLine(out, std::string("\t") + table->GetName() + " {");
        const size_t count = table->GetTasksCount();
        for (size_t t = 0; t < count; ++t) {
            const ITask* task = table->GetTask(t);
            if (task == nullptr || task->GetCommand() == nullptr) {
                continue;
            }
            const std::string command = CommandText(*task->GetCommand());
            if (!command.empty()) {
                // The command text brings its own indent and a closing blank, so a frame F with a
                // delay of 10 becomes "F delay 10 ms;" after the two tabs.
                AppendLdfLine(out, command + "delay " + FormatLdfNumber(TaskDelay(*task)) + " ms;");
            }
        }
        AppendLdfLine(out, "\t}");
    }
    AppendLdfLine(out, "}");
}

void WriteLdfSignalGroups(const NetConfigLdfFile& file, std::string& out)
{
    if (file.GetSignalGroupsCount() == 0) {
        return;
    }
    AppendLdfLine(out, "Signal_groups {");
    for (size_t i = 0; i < file.GetSignalGroupsCount(); ++i) {
        const ILdfSignalGroup* group = file.GetSignalGroup(i);
        if (group == nullptr) {
            continue;
        }
        // The header carries the size of the group after the colon: a group G of size 16 opens
        // with "G : 16 {".
        AppendLdfLine(out, std::string("\t") + group->GetName() + " : " + Decimal(group->GetSize()) + " {");
        for (size_t s = 0; s < group->GetSignalsCount(); ++s) {
            if (const ILdfStandardSignal* signal = group->GetSignal(s)) {
                // The offset is asked of the signal, not of the group, because the reader stores
                // it there when it binds a member to its group.
                AppendLdfLine(out, std::string("\t\t") + signal->GetName() + ", " + Decimal(signal->GetGroupOffset()) +
                                       ";");
            }
        }
        AppendLdfLine(out, "\t}");
    }
    AppendLdfLine(out, "}");
}

void WriteLdfSignalEncodingTypes(const NetConfigLdfFile& file, std::string& out)
{
    // Null entries do not count, so a list that holds nothing else leaves the section out as an
    // empty list does.
    if (!HasItem([&] { return file.GetSignalEncodingTypesCount(); },
            [&](size_t i) { return file.GetSignalEncodingType(i) != nullptr; })) {
        return;
    }
    AppendLdfLine(out, "Signal_encoding_types {");
    for (size_t i = 0; i < file.GetSignalEncodingTypesCount(); ++i) {
        const ILdfSignalEncodingType* type = file.GetSignalEncodingType(i);
        if (type == nullptr) {
            continue;
        }
        // A type without a single writable row still gets its block, which keeps its name defined
        // for the Signal_representation section.
        AppendLdfLine(out, std::string("\t") + type->GetName() + " {");
        const size_t count = type->GetValuesCount();
        for (size_t v = 0; v < count; ++v) {
            const ILdfValue* value = type->GetValue(v);
            // A missing value and a value that has no row text both end up as an empty line here
            // and are skipped by the same test.
            const std::string line = value != nullptr ? ValueLine(*value) : std::string();
            if (!line.empty()) {
                AppendLdfLine(out, line);
            }
        }
        AppendLdfLine(out, "\t}");
    }
    AppendLdfLine(out, "}");
}

void WriteLdfSignalRepresentation(const NetConfigLdfFile& file, std::string& out)
{
    // A representation without an encoding type has no name to start its statement with. The loop
    // below repeats this test, and the two have to stay alike, or the section could open with
    // nothing in it.
    const auto written = [&file](size_t i) {
        const ILdfSignalRepresentation* representation = file.GetSignalRepresentation(i);
        return representation != nullptr && representation->GetEncodingType() != nullptr;
    };
    if (!HasItem([&] { return file.GetSignalRepresentationsCount(); }, written)) {
        return;
    }
    AppendLdfLine(out, "Signal_representation {");
    for (size_t i = 0; i < file.GetSignalRepresentationsCount(); ++i) {
        const ILdfSignalRepresentation* representation = file.GetSignalRepresentation(i);
        if (representation == nullptr || representation->GetEncodingType() == nullptr) {
            continue;
        }
        // The statement is keyed by the encoding type: its name, a colon, then the names of the
        // signals that use it.
        AppendLdfLine(out, std::string("\t") + representation->GetEncodingType()->GetName() + ": " +
                               LdfNameList([&] { return representation->GetSignalsCount(); },
                                   [&](size_t s) { return representation->GetSignal(s); }) +
                               ";");
    }
    AppendLdfLine(out, "}");
}
