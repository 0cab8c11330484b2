/*
 * Turns two loaded networks into lists of text lines and reports where the lists differ, so that a
 * failing test shows readable text instead of a bare mismatch. Describe walks one file section by
 * section in index order and hands slave nodes, schedule commands and encoding values to helpers
 * of their own. Links between objects are written as names, because two separately loaded files
 * hold different objects for the same thing. The lists are then compared by position, which makes
 * the order of entries part of the comparison. The load log is not described; a caller that cares
 * about it compares it separately.
 */
#include "LdfModelCompare.h"

#include "ldf/LdfSlaveNode.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/Task.h"
#include "quarvel/IAssignFrameIdCommand.h"
#include "quarvel/IAssignFrameIdRangeCommand.h"
#include "quarvel/IAssignNadCommand.h"
#include "quarvel/ICompositeNodeGroup.h"
#include "quarvel/IConditionalChangeNadCommand.h"
#include "quarvel/IConfigurableFrame.h"
#include "quarvel/IDataDumpCommand.h"
#include "quarvel/IFrameCommand.h"
#include "quarvel/IFreeFormatCommand.h"
#include "quarvel/ILdfConfiguration.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfEventTriggeredFrame.h"
#include "quarvel/ILdfLogicalValue.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfPhysicalValue.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ILdfSignalEncodingType.h"
#include "quarvel/ILdfSignalGroup.h"
#include "quarvel/ILdfSignalRepresentation.h"
#include "quarvel/ILdfSlaveNode.h"
#include "quarvel/ILdfSporadicFrame.h"
#include "quarvel/ILdfStandardSignal.h"
#include "quarvel/ILdfUnconditionalFrame.h"
#include "quarvel/IProductId.h"
#include "quarvel/ISaveConfigurationCommand.h"
#include "quarvel/IUnassignFrameIdCommand.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace ldftest {
namespace {

template <class T>
std::string NameOf(const T* object)
{
    return object != nullptr ? std::string(object->GetName()) : std::string("<none>");
}

// Doubles by their exact value.
std::string Number(double value)
{
    std::ostringstream text;
    // 17 significant digits are enough to tell any two different doubles apart. The default of 6
    // would hide small deviations. The price is a text such as 19.199999999999999 for 19.2.
    text.precision(17);
    text << value;
    return text.str();
}

template <class Count, class Get>
std::string Names(Count count, Get get)
{
    std::string text = "[";
    for (size_t i = 0; i < count; ++i) {
        text += (i > 0 ? "," : "") + NameOf(get(i));
    }
    return text + "]";
}

// Optional attributes are written only when the node says it has them. A value that was given and
// one that was left out therefore differ in the text, even where the getter would return the same
// number for both.
std::string DescribeSlave(const ILdfSlaveNode& node)
{
    std::ostringstream text;
    // The unsigned() casts here and below make the stream print a number; a byte-wide type would
    // otherwise come out as a character.
    text << " protocol=" << node.GetLinProtocol() << " nad=" << unsigned(node.GetConfiguredNad());
    if (node.HasInitialNad()) {
        text << " initialNad=" << unsigned(node.GetInitialNad());
    }
    if (const IProductId* id = node.GetProductId()) {
        text << " product=" << id->GetSupplierId() << "/" << id->GetFunctionId();
        if (id->HasVariant()) {
            text << "/" << unsigned(id->GetVariant());
        }
    }
    text << " respErr=" << NameOf(node.GetResponseErrorSignal());
    if (node.HasFaultStateSignals()) {
        text << " faultState="
             << Names(node.GetFaultStateSignalsCount(), [&](size_t i) { return node.GetFaultStateSignal(i); });
    }
    if (node.IsP2MinGiven()) {
        text << " P2=" << Number(node.GetP2Min());
    }
    if (node.HasStMin()) {
        text << " ST=" << Number(node.GetStMin());
    }
    if (node.HasNAsTimeout()) {
        text << " NAs=" << Number(node.GetNAsTimeout());
    }
    if (node.HasNCrTimeout()) {
        text << " NCr=" << Number(node.GetNCrTimeout());
    }
    if (node.HasResponseTolerance()) {
        text << " tolerance=" << unsigned(node.GetResponseTolerance());
    }
    // Wake-up and power-on times are read through the concrete class. For another implementation
    // of the interface the cast gives null and both are left out.
    if (const auto* slave = dynamic_cast<const LdfSlaveNode*>(&node)) {
        if (slave->HasWakeupTime()) {
            text << " wakeup=" << Number(slave->GetWakeupTime());
        }
        if (slave->HasPowerOnTime()) {
            text << " powerOn=" << Number(slave->GetPowerOnTime());
        }
    }
    text << " configurable=[";
    for (size_t i = 0; i < node.GetConfigurableFramesCount(); ++i) {
        const IConfigurableFrame* entry = node.GetConfigurableFrame(i);
        if (entry == nullptr) {
            text << "<null>,";
            continue;
        }
        text << NameOf(entry->GetFrame());
        // The id is added only if the entry has one: a frame F with id 5 reads "F=5,", without an
        // id "F,".
        if (entry->HasMessageId()) {
            text << "=" << entry->GetMessageId();
        }
        text << ",";
    }
    text << "]";
    return text.str();
}

// Starts with the type number, then adds the details of each command interface the object
// implements. The tests are separate ifs, not a chain, so an object with several of these
// interfaces gets the text of each. One with none of them is described by its type alone.
std::string DescribeCommand(const IScheduleTableCommand& command)
{
    std::ostringstream text;
    text << "type=" << unsigned(command.GetType());
    if (const auto* c = dynamic_cast<const IFrameCommand*>(&command)) {
        text << " frame=" << NameOf(c->GetFrame());
    }
    if (const auto* c = dynamic_cast<const IAssignNadCommand*>(&command)) {
        text << " node=" << NameOf(c->GetNode());
    }
    if (const auto* c = dynamic_cast<const IConditionalChangeNadCommand*>(&command)) {
        // Six bare numbers whose meaning lies in their order: NAD, id, byte, mask, inversion, new
        // NAD. Keep the order the same for both files, which sharing this function ensures.
        text << " " << unsigned(c->GetNad()) << "," << unsigned(c->GetId()) << "," << unsigned(c->GetByte()) << ","
             << unsigned(c->GetMask()) << "," << unsigned(c->GetInv()) << "," << unsigned(c->GetNewNad());
    }
    if (const auto* c = dynamic_cast<const IDataDumpCommand*>(&command)) {
        text << " node=" << NameOf(c->GetNode());
        for (size_t i = 0; i < 5; ++i) {
            text << "," << unsigned(c->GetData(i));
        }
    }
    if (const auto* c = dynamic_cast<const ISaveConfigurationCommand*>(&command)) {
        text << " node=" << NameOf(c->GetNode());
    }
    if (const auto* c = dynamic_cast<const IAssignFrameIdRangeCommand*>(&command)) {
        text << " node=" << NameOf(c->GetNode()) << " index=" << unsigned(c->GetFrameIndex());
        // The four PIDs are written only when the command has them, so a command without PIDs
        // differs from one whose PIDs happen to be 0.
        if (c->HasFramePids()) {
            for (size_t i = 0; i < 4; ++i) {
                text << "," << unsigned(c->GetFramePid(i));
            }
        }
    }
    if (const auto* c = dynamic_cast<const IFreeFormatCommand*>(&command)) {
        for (size_t i = 0; i < 8; ++i) {
            text << "," << unsigned(c->GetData(i));
        }
    }
    if (const auto* c = dynamic_cast<const IAssignFrameIdCommand*>(&command)) {
        text << " node=" << NameOf(c->GetNode()) << " frame=" << NameOf(c->GetFrame());
    }
    // Assigning and unassigning a frame id give the same node and frame text. Only the type number
    // at the start of the line can tell the two apart.
    if (const auto* c = dynamic_cast<const IUnassignFrameIdCommand*>(&command)) {
        text << " node=" << NameOf(c->GetNode()) << " frame=" << NameOf(c->GetFrame());
    }
    return text.str();
}

// A value that is neither logical nor physical is described by its type number only. The quotes
// around the text make an empty text visible: a logical value 1 with the text On ends in 1 "On",
// without text in 1 "".
std::string DescribeValue(const ILdfValue& value)
{
    std::ostringstream text;
    text << "type=" << unsigned(value.GetType());
    if (const auto* v = dynamic_cast<const ILdfLogicalValue*>(&value)) {
        text << " " << v->GetSignalValue() << " \"" << v->GetTextInfo() << "\"";
    }
    if (const auto* v = dynamic_cast<const ILdfPhysicalValue*>(&value)) {
        text << " " << v->GetMinValue() << ".." << v->GetMaxValue() << " scale=" << Number(v->GetScale())
             << " offset=" << Number(v->GetOffset()) << " \"" << v->GetTextInfo() << "\"";
    }
    return text.str();
}

// Gives one line per object, in a fixed order of sections. Tasks and encoding values follow their
// owner as lines indented by two blanks. LdfModelDifferences pairs lines by position, so a new
// section or field added here takes part in the comparison without further changes.
std::vector<std::string> Describe(const NetConfigLdfFile& file)
{
    std::vector<std::string> lines;
    const auto add = [&](const std::string& line) { lines.push_back(line); };
    // The leading std::string turns the whole chain into string appends; two plain C strings
    // cannot be joined with +.
    add(std::string("protocol=") + file.GetProtocolVersion() + " language=" + file.GetLanguageVersion() +
        " revision=" + file.GetFileRevision() + " speed=" + Number(file.GetSpeed()) + " channel=" +
        file.GetChannelName() + " bigEndian=" + (file.HasBigEndianSignals() ? "1" : "0"));
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        const ILdfNode* node = file.GetNode(i);
        if (node == nullptr) {
            continue;
        }
        std::ostringstream text;
        text << "node " << node->GetName() << " address=" << node->GetDiagnosticAddress();
        // Only the part that fits the node's role is added, so a node read as master in one file
        // and slave in the other gives different lines.
        if (const auto* master = dynamic_cast<const ILdfMasterNode*>(node)) {
            text << " master timeBase=" << Number(master->GetTimeBase()) << " jitter=" << Number(master->GetJitter())
                 << " bits=" << master->GetBitLength() << " tolerant=" << unsigned(master->GetTolerant());
        }
        if (const auto* slave = dynamic_cast<const ILdfSlaveNode*>(node)) {
            text << " slave" << DescribeSlave(*slave);
        }
        add(text.str());
    }
    for (size_t i = 0; i < file.GetConfigurationsCount(); ++i) {
        const ILdfConfiguration* configuration = file.GetConfiguration(i);
        std::string text = "configuration " + NameOf(configuration);
        for (size_t g = 0; configuration != nullptr && g < configuration->GetCompositeNodeGroupsCount(); ++g) {
            const ICompositeNodeGroup* group = configuration->GetCompositeNodeGroup(g);
            if (group != nullptr) {
                text += " " + NameOf(group->GetCompositeNode()) +
                        Names(group->GetLogicalNodesCount(), [&](size_t n) { return group->GetLogicalNode(n); });
            }
        }
        add(text);
    }
    for (size_t i = 0; i < file.GetStandardSignalsCount(); ++i) {
        const ILdfStandardSignal* signal = file.GetStandardSignal(i);
        std::ostringstream text;
        text << "signal " << NameOf(signal);
        if (signal != nullptr) {
            text << " size=" << unsigned(signal->GetSize()) << " init=[";
            for (size_t v = 0; v < signal->GetInitialValuesCount(); ++v) {
                text << signal->GetInitialValue(v) << ",";
            }
            // Offset and frame are what the signal itself reports. The frame lines further down
            // list their signals by name only, without offsets.
            text << "] offset=" << signal->GetOffset() << " groupOffset=" << signal->GetGroupOffset()
                 << " publisher=" << NameOf(signal->GetPublisher()) << " subscribers="
                 << Names(signal->GetSubscribersCount(), [&](size_t s) { return signal->GetSubscriber(s); })
                 << " frame=" << NameOf(signal->GetFrame()) << " encoding=" << NameOf(signal->GetEncodingType())
                 << " group=" << NameOf(signal->GetSignalGroup());
        }
        add(text.str());
    }
    for (size_t i = 0; i < file.GetDiagnosticSignalsCount(); ++i) {
        const ILdfDiagnosticSignal* signal = file.GetDiagnosticSignal(i);
        std::ostringstream text;
        text << "diagnostic signal " << NameOf(signal);
        if (signal != nullptr) {
            // An entry holds exactly one value; none is written, and reads back, as 0.
            text << " size=" << unsigned(signal->GetSize()) << " init=" << signal->GetInitialValue(0) << " [";
            // Starts at 1 because value 0 stands in front of the bracket. With a single value the
            // bracket stays empty, and any surplus value would show up in it.
            for (size_t v = 1; v < signal->GetInitialValuesCount(); ++v) {
                text << signal->GetInitialValue(v) << ",";
            }
            text << "] offset=" << signal->GetOffset() << " frame=" << NameOf(signal->GetFrame());
        }
        add(text.str());
    }
    for (size_t i = 0; i < file.GetUnconditionalFramesCount(); ++i) {
        const ILdfUnconditionalFrame* frame = file.GetUnconditionalFrame(i);
        std::ostringstream text;
        text << "frame " << NameOf(frame);
        if (frame != nullptr) {
            text << " id=" << unsigned(frame->GetId()) << " publisher=" << NameOf(frame->GetPublisher())
                 << " size=" << unsigned(frame->GetSize())
                 << " signals=" << Names(frame->GetSignalsCount(), [&](size_t s) { return frame->GetSignal(s); });
        }
        add(text.str());
    }
    for (size_t i = 0; i < file.GetSporadicFramesCount(); ++i) {
        const ILdfSporadicFrame* frame = file.GetSporadicFrame(i);
        add("sporadic " + NameOf(frame) +
            (frame != nullptr ? Names(frame->GetFramesCount(), [&](size_t f) { return frame->GetFrame(f); }) : ""));
    }
    for (size_t i = 0; i < file.GetEventTriggeredFramesCount(); ++i) {
        const ILdfEventTriggeredFrame* frame = file.GetEventTriggeredFrame(i);
        std::ostringstream text;
        text << "event " << NameOf(frame);
        if (frame != nullptr) {
            // The collision table is named only; its tasks are described once, in the schedule
            // table section.
            text << " id=" << unsigned(frame->GetId()) << " table=" << NameOf(frame->GetCollisionResolvingScheduleTable())
                 << " frames=" << Names(frame->GetFramesCount(), [&](size_t f) { return frame->GetFrame(f); });
        }
        add(text.str());
    }
    for (size_t i = 0; i < file.GetDiagnosticFramesCount(); ++i) {
        const ILdfDiagnosticFrame* frame = file.GetDiagnosticFrame(i);
        std::ostringstream text;
        text << "diagnostic frame " << NameOf(frame);
        if (frame != nullptr) {
            text << " id=" << unsigned(frame->GetId())
                 << " signals=" << Names(frame->GetSignalsCount(), [&](size_t s) { return frame->GetSignal(s); });
        }
        add(text.str());
    }
    for (size_t i = 0; i < file.GetScheduleTablesCount(); ++i) {
        const ILdfScheduleTable* table = file.GetScheduleTable(i);
        add("schedule table " + NameOf(table));
        for (size_t t = 0; table != nullptr && t < table->GetTasksCount(); ++t) {
            const ITask* task = table->GetTask(t);
            if (task == nullptr) {
                continue;
            }
            // The delay in milliseconds comes from the concrete Task, printed with all its digits
            // beside the interface's own delay. A task of another class gets "?", so the line
            // still compares.
            const auto* kept = dynamic_cast<const Task*>(task);
            add("  task delay=" + std::to_string(task->GetDelay()) +
                " ms=" + (kept != nullptr ? Number(kept->GetDelayMilliseconds()) : std::string("?")) + " " +
                (task->GetCommand() != nullptr ? DescribeCommand(*task->GetCommand()) : std::string("<none>")));
        }
    }
    for (size_t i = 0; i < file.GetSignalGroupsCount(); ++i) {
        const ILdfSignalGroup* group = file.GetSignalGroup(i);
        add("group " + NameOf(group) +
            (group != nullptr ? " size=" + std::to_string(group->GetSize()) +
                                    Names(group->GetSignalsCount(), [&](size_t s) { return group->GetSignal(s); })
                              : ""));
    }
    for (size_t i = 0; i < file.GetSignalEncodingTypesCount(); ++i) {
        const ILdfSignalEncodingType* type = file.GetSignalEncodingType(i);
        add("encoding " + NameOf(type));
        // The type's name comes first and each value gets its own line. A null value keeps a line
        // as "<null>", so the values after it stay in step with those of the other file.
        for (size_t v = 0; type != nullptr && v < type->GetValuesCount(); ++v) {
            add("  " + (type->GetValue(v) != nullptr ? DescribeValue(*type->GetValue(v)) : std::string("<null>")));
        }
    }
    for (size_t i = 0; i < file.GetSignalRepresentationsCount(); ++i) {
        const ILdfSignalRepresentation* representation = file.GetSignalRepresentation(i);
        // A representation has no name of its own here: the encoding type's name and the signals
        // in brackets identify it, as in "representation E[S1,S2]".
        add("representation " +
            (representation != nullptr
                    ? NameOf(representation->GetEncodingType()) +
                          Names(representation->GetSignalsCount(), [&](size_t s) { return representation->GetSignal(s); })
                    : std::string("<null>")));
    }
    return lines;
}

} // namespace

// Returns an empty string when the two descriptions agree, otherwise pairs of expected and actual
// lines. Lines are matched by index, not by name: one extra object in a file shifts what follows,
// so the first pair reported is usually the one to look at.
std::string LdfModelDifferences(const NetConfigLdfFile& expected, const NetConfigLdfFile& actual)
{
    const std::vector<std::string> a = Describe(expected);
    const std::vector<std::string> b = Describe(actual);
    std::string differences;
    size_t shown = 0;
    // Runs to the end of the longer list, so surplus lines on either side are noticed. It stops
    // after ten differing pairs to keep the test output short; ten pairs may therefore mean more.
    for (size_t i = 0; i < std::max(a.size(), b.size()) && shown < 10; ++i) {
        // The shorter list is filled up with "<missing>". With three expected lines and two actual
        // ones, the third pair sets the expected line against "<missing>".
        const std::string left = i < a.size() ? a[i] : "<missing>";
        const std::string right = i < b.size() ? b[i] : "<missing>";
        if (left != right) {
            differences += "expected: " + left + "\n  actual: " + right + "\n";
            ++shown;
        }
    }
    return differences;
}

} // namespace ldftest
