// A text of the whole LDF model of a file object, one line per object and
// field, links given by name: two file objects hold the same model when
// their texts are equal, and a test that compares them shows the lines that
// differ.
#pragma once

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

#include <cstdio>
#include <sstream>
#include <string>

namespace ldftest {

// Builds a text of a loaded file by walking its collections through getters and appending to one
// string stream. DescribeLdf drives the walk in a fixed order and hands each node to DescribeNode
// and each schedule task to DescribeCommand. The NameOf overloads turn a link into a name and a
// null link into "-", so a missing link becomes a visible difference instead of a null
// dereference. Times, scales and offsets go through Real, which keeps close values apart. Nothing
// is sorted, so two models with the same objects in another order give different texts.
inline std::string NameOf(const ILdfNode* node) { return node != nullptr ? node->GetName() : "-"; }
inline std::string NameOf(const ILdfFrame* frame) { return frame != nullptr ? frame->GetName() : "-"; }
inline std::string NameOf(const ILdfSignal* signal) { return signal != nullptr ? signal->GetName() : "-"; }
inline std::string NameOf(const ILdfSignalEncodingType* type) { return type != nullptr ? type->GetName() : "-"; }
inline std::string NameOf(const ILdfSignalGroup* group) { return group != nullptr ? group->GetName() : "-"; }
inline std::string NameOf(const ILdfScheduleTable* table) { return table != nullptr ? table->GetName() : "-"; }

// Writes 17 significant digits, enough to give any two different finite doubles different texts;
// 0.1 comes out as 0.10000000000000001. The decimal sign follows the numeric locale of the
// process, so two texts to be compared must be made under the same locale.
inline std::string Real(double value)
{
    // The longest result has a sign, 17 digits, a point and an exponent such as e-308, 24
    // characters in all, so it is not cut.
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.17g", value);
    return buffer;
}

// Writes one line for a task: the delays, the number of the command type, then the fields of that
// type. The type number selects the interface to cast to and the cast result is used at once, so
// the type a command reports must agree with the interface it implements.
inline void DescribeCommand(std::ostringstream& out, const ITask& task)
{
    const IScheduleTableCommand* command = task.GetCommand();
    // The delay is written twice, as the integer of the interface and as the milliseconds of the
    // concrete class, so a loss in either shows. The downcast is unchecked and needs every task to
    // be a Task. The int casts here and below make the stream write numbers where a byte type
    // would come out as a character.
    out << "  task delay " << int(task.GetDelay()) << " " << Real(static_cast<const Task&>(task).GetDelayMilliseconds());
    // A task without a command still gets its line, so the task lines of a table stay equal in
    // number to its tasks.
    if (command == nullptr) {
        out << " no command\n";
        return;
    }
    // Written before the switch, so a type that has no case below still differs from the others by
    // its number.
    out << " type " << int(command->GetType());
    switch (command->GetType()) {
    case ScheduleTableCommandType::Frame:
        out << " frame " << NameOf(dynamic_cast<const IFrameCommand*>(command)->GetFrame());
        break;
    case ScheduleTableCommandType::AssignNad: {
        const auto* c = dynamic_cast<const IAssignNadCommand*>(command);
        out << " node " << NameOf(c->GetNode()) << " " << int(c->GetInitialNad()) << " " << int(c->GetNad()) << " "
            << c->GetSupplierId() << " " << c->GetFunctionId();
        break;
    }
    case ScheduleTableCommandType::ConditionalChangeNad: {
        const auto* c = dynamic_cast<const IConditionalChangeNadCommand*>(command);
        // Six numbers in the order NAD, id, byte, mask, inv, new NAD. This command is written
        // without a node name, unlike the other node configuration commands here.
        out << " " << int(c->GetNad()) << " " << int(c->GetId()) << " " << int(c->GetByte()) << " "
            << int(c->GetMask()) << " " << int(c->GetInv()) << " " << int(c->GetNewNad());
        break;
    }
    case ScheduleTableCommandType::DataDump: {
        const auto* c = dynamic_cast<const IDataDumpCommand*>(command);
        out << " node " << NameOf(c->GetNode());
        // The count is fixed at five, so indexes 0 to 4 must be readable even if fewer values were
        // given.
        for (size_t i = 0; i < 5; ++i) {
            out << " " << int(c->GetData(i));
        }
        break;
    }
    case ScheduleTableCommandType::SaveConfiguration:
        out << " node " << NameOf(dynamic_cast<const ISaveConfigurationCommand*>(command)->GetNode());
        break;
    case ScheduleTableCommandType::AssignFrameIdRange: {
        const auto* c = dynamic_cast<const IAssignFrameIdRangeCommand*>(command);
        out << " node " << NameOf(c->GetNode()) << " index " << int(c->GetFrameIndex()) << " pids "
            << c->HasFramePids();
        // The four values are written even when the flag before them is 0, so values left behind
        // in a command without PIDs also count as a difference.
        for (size_t i = 0; i < 4; ++i) {
            out << " " << int(c->GetFramePid(i));
        }
        break;
    }
    case ScheduleTableCommandType::FreeFormat: {
        const auto* c = dynamic_cast<const IFreeFormatCommand*>(command);
        for (size_t i = 0; i < 8; ++i) {
            out << " " << int(c->GetData(i));
        }
        break;
    }
    case ScheduleTableCommandType::AssignFrameId: {
        const auto* c = dynamic_cast<const IAssignFrameIdCommand*>(command);
        out << " node " << NameOf(c->GetNode()) << " frame " << NameOf(c->GetFrame());
        break;
    }
    case ScheduleTableCommandType::UnassignFrameId: {
        const auto* c = dynamic_cast<const IUnassignFrameIdCommand*>(command);
        out << " node " << NameOf(c->GetNode()) << " frame " << NameOf(c->GetFrame());
        break;
    }
    default:
        break;
    }
    // Reached from every case, which keeps a task on exactly one line.
    out << "\n";
}

// Writes what every node has, then adds lines by the dynamic type: a timing line for a master, the
// attribute lines for an LdfSlaveNode. A node that is neither ends after its subscribed signals.
inline void DescribeNode(std::ostringstream& out, const ILdfNode& node)
{
    out << "node " << node.GetName() << " master " << node.IsMaster() << " address " << node.GetDiagnosticAddress()
        << "\n  published";
    // The frames and signals are named in stored order, so "F1 F2" and "F2 F1" are different
    // texts.
    for (size_t i = 0; i < node.GetPublishedFramesCount(); ++i) {
        out << " " << NameOf(node.GetPublishedFrame(i));
    }
    out << "\n  subscribed frames";
    for (size_t i = 0; i < node.GetSubscribedFramesCount(); ++i) {
        out << " " << NameOf(node.GetSubscribedFrame(i));
    }
    out << "\n  subscribed signals";
    for (size_t i = 0; i < node.GetSubscribedSignalsCount(); ++i) {
        out << " " << NameOf(node.GetSubscribedSignal(i));
    }
    out << "\n";
    if (const auto* master = dynamic_cast<const ILdfMasterNode*>(&node)) {
        out << "  timing " << Real(master->GetTimeBase()) << " " << Real(master->GetJitter()) << " "
            << master->GetBitLength() << " " << int(master->GetTolerant()) << "\n";
    }
    if (const auto* slave = dynamic_cast<const LdfSlaveNode*>(&node)) {
        // Flags are written beside their values here and in the lines below. A value given as 0
        // and a value not given may both read 0, and then the flag alone tells them apart.
        out << "  attributes " << slave->HasAttributes() << " " << slave->GetLinProtocol() << " "
            << int(slave->GetConfiguredNad()) << " " << slave->HasInitialNad() << " " << int(slave->GetInitialNad())
            << "\n";
        // Without a product id the whole line is left out, and its absence is the difference.
        if (const IProductId* product = slave->GetProductId()) {
            out << "  product " << product->GetSupplierId() << " " << product->GetFunctionId() << " "
                << product->HasVariant() << " " << int(product->GetVariant()) << "\n";
        }
        out << "  response error " << NameOf(slave->GetResponseErrorSignal()) << " fault state "
            << slave->HasFaultStateSignals();
        for (size_t i = 0; i < slave->GetFaultStateSignalsCount(); ++i) {
            out << " " << NameOf(slave->GetFaultStateSignal(i));
        }
        out << "\n  times " << slave->IsP2MinGiven() << " " << Real(slave->GetP2Min()) << " " << slave->HasStMin()
            << " " << Real(slave->GetStMin()) << " " << slave->HasNAsTimeout() << " " << Real(slave->GetNAsTimeout())
            << " " << slave->HasNCrTimeout() << " " << Real(slave->GetNCrTimeout()) << " "
            << slave->HasResponseTolerance() << " " << int(slave->GetResponseTolerance()) << "\n";
        out << "  J2602 times " << slave->HasWakeupTime() << " " << Real(slave->GetWakeupTime()) << " "
            << slave->HasPowerOnTime() << " " << Real(slave->GetPowerOnTime()) << "\n";
        // An entry whose frame was not found shows as "-" and keeps its place. The message id is
        // written even when its flag is 0.
        for (size_t i = 0; i < slave->GetConfigurableFramesCount(); ++i) {
            const IConfigurableFrame* entry = slave->GetConfigurableFrame(i);
            out << "  configurable " << NameOf(entry->GetFrame()) << " " << entry->HasMessageId() << " "
                << entry->GetMessageId() << "\n";
        }
    }
}

// Returns the text of the file and leaves the file unchanged. The log and the error code are not
// written, so two files with equal models but different warnings give equal texts. The objects
// taken by index are mostly dereferenced without a check, so each index below a count must give an
// object.
inline std::string DescribeLdf(const NetConfigLdfFile& file)
{
    std::ostringstream out;
    out << "protocol " << file.GetProtocolVersion() << " language " << file.GetLanguageVersion() << " revision "
        << file.GetFileRevision() << " speed " << Real(file.GetSpeed()) << " network " << file.GetNetworkName()
        << " channel " << file.GetChannelName() << " big endian " << file.HasBigEndianSignals() << "\n";
    for (size_t i = 0; i < file.GetCommentsCount(); ++i) {
        out << "comment " << file.GetComment(i) << "\n";
    }
    // The master link is written apart from the node lines, so a master that is in the node list
    // but not linked shows as "-".
    out << "master " << NameOf(file.GetMasterNode()) << "\n";
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        DescribeNode(out, *file.GetNode(i));
    }
    // Names are enough here: the line shows the content and order of the slave list, which is read
    // separately from the node list.
    for (size_t i = 0; i < file.GetSlaveNodesCount(); ++i) {
        out << "slave " << NameOf(file.GetSlaveNode(i)) << "\n";
    }
    for (size_t i = 0; i < file.GetConfigurationsCount(); ++i) {
        const ILdfConfiguration* configuration = file.GetConfiguration(i);
        out << "configuration " << configuration->GetName() << "\n";
        for (size_t g = 0; g < configuration->GetCompositeNodeGroupsCount(); ++g) {
            const ICompositeNodeGroup* group = configuration->GetCompositeNodeGroup(g);
            out << "  composite " << NameOf(group->GetCompositeNode());
            for (size_t n = 0; n < group->GetLogicalNodesCount(); ++n) {
                out << " " << NameOf(group->GetLogicalNode(n));
            }
            out << "\n";
        }
    }
    // Names from the common signal list; the values and links follow in the loops over the
    // standard and the diagnostic signals.
    for (size_t i = 0; i < file.GetSignalsCount(); ++i) {
        out << "signal view " << NameOf(file.GetSignal(i)) << "\n";
    }
    for (size_t i = 0; i < file.GetStandardSignalsCount(); ++i) {
        // The concrete class is needed for the full list of initial values. The cast is unchecked,
        // so each entry of this list must be an LdfStandardSignal.
        const auto* signal = static_cast<const LdfStandardSignal*>(file.GetStandardSignal(i));
        out << "signal " << signal->GetName() << " size " << int(signal->GetSize()) << " init";
        // Every value is written, so an array signal with three values gives "init 1 2 3" and a
        // lost element shows.
        for (uint16_t value : signal->GetInitialValueList()) {
            out << " " << value;
        }
        // The links back to the publisher, frame, group and encoding are written here, and the
        // other ends list their signals in their own lines, so a link set on one side alone shows.
        out << " type " << int(signal->GetDataType()) << " order " << int(signal->GetByteOrder()) << " offset "
            << signal->GetOffset() << " group offset " << signal->GetGroupOffset() << " publisher "
            << NameOf(signal->GetPublisher()) << " frame " << NameOf(signal->GetFrame()) << " group "
            << NameOf(signal->GetSignalGroup()) << " encoding " << NameOf(signal->GetEncodingType())
            << " subscribers";
        for (size_t s = 0; s < signal->GetSubscribersCount(); ++s) {
            out << " " << NameOf(signal->GetSubscriber(s));
        }
        out << "\n";
    }
    for (size_t i = 0; i < file.GetDiagnosticSignalsCount(); ++i) {
        const auto* signal = static_cast<const LdfDiagnosticSignal*>(file.GetDiagnosticSignal(i));
        // The first value only: the workspace keeps one, and gives 0 to a
        // signal that had none (LdfWorkspaceSignals.DiagnosticSignalAndFrame).
        out << "diagnostic signal " << signal->GetName() << " size " << int(signal->GetSize()) << " init "
            << signal->GetInitialValue(0) << " offset " << signal->GetOffset() << " frame " << NameOf(signal->GetFrame()) << "\n";
    }
    for (size_t i = 0; i < file.GetFramesCount(); ++i) {
        const ILdfFrame* frame = file.GetFrame(i);
        out << "frame " << frame->GetName() << " type " << int(frame->GetType());
        // The four casts are independent tests, not a chain: each interface a frame implements
        // adds its part, and a frame that implements none keeps just its name and type number.
        if (const auto* plain = dynamic_cast<const ILdfUnconditionalFrame*>(frame)) {
            out << " id " << int(plain->GetId()) << " size " << int(plain->GetSize()) << " dynamic "
                << plain->IsDynamic() << " publisher " << NameOf(plain->GetPublisher()) << " signals";
            for (size_t s = 0; s < plain->GetSignalsCount(); ++s) {
                out << " " << NameOf(plain->GetSignal(s));
            }
        }
        if (const auto* sporadic = dynamic_cast<const ILdfSporadicFrame*>(frame)) {
            for (size_t s = 0; s < sporadic->GetFramesCount(); ++s) {
                out << " " << NameOf(sporadic->GetFrame(s));
            }
        }
        if (const auto* event = dynamic_cast<const ILdfEventTriggeredFrame*>(frame)) {
            out << " id " << int(event->GetId()) << " table " << NameOf(event->GetCollisionResolvingScheduleTable());
            for (size_t s = 0; s < event->GetFramesCount(); ++s) {
                out << " " << NameOf(event->GetFrame(s));
            }
        }
        if (const auto* diagnostic = dynamic_cast<const ILdfDiagnosticFrame*>(frame)) {
            out << " id " << int(diagnostic->GetId());
            for (size_t s = 0; s < diagnostic->GetSignalsCount(); ++s) {
                out << " " << NameOf(diagnostic->GetSignal(s));
            }
        }
        out << "\n";
    }
    // The frame lines above come from the common list. These counts catch a frame that is there
    // but missing from the list of its kind.
    out << "unconditional " << file.GetUnconditionalFramesCount() << " sporadic " << file.GetSporadicFramesCount()
        << " event " << file.GetEventTriggeredFramesCount() << " diagnostic " << file.GetDiagnosticFramesCount()
        << "\n";
    for (size_t i = 0; i < file.GetScheduleTablesCount(); ++i) {
        const ILdfScheduleTable* table = file.GetScheduleTable(i);
        out << "table " << table->GetName() << "\n";
        for (size_t t = 0; t < table->GetTasksCount(); ++t) {
            DescribeCommand(out, *table->GetTask(t));
        }
    }
    for (size_t i = 0; i < file.GetSignalGroupsCount(); ++i) {
        const ILdfSignalGroup* group = file.GetSignalGroup(i);
        out << "group " << group->GetName() << " size " << int(group->GetSize());
        for (size_t s = 0; s < group->GetSignalsCount(); ++s) {
            out << " " << NameOf(group->GetSignal(s));
        }
        out << "\n";
    }
    for (size_t i = 0; i < file.GetSignalEncodingTypesCount(); ++i) {
        const auto* type = static_cast<const LdfSignalEncodingType*>(file.GetSignalEncodingType(i));
        out << "encoding " << type->GetName() << " signals";
        for (size_t s = 0; s < type->GetSignalsCount(); ++s) {
            out << " " << NameOf(type->GetSignal(s));
        }
        out << "\n";
        for (const auto& value : type->GetValueList()) {
            out << "  value " << int(value->GetType());
            // The brackets mark where a text begins and ends, so an empty text shows as [] and
            // spaces at its ends are visible.
            if (const auto* logical = dynamic_cast<const LdfLogicalValue*>(value.get())) {
                out << " " << logical->GetSignalValue() << " [" << logical->GetTextInfo() << "]";
            }
            // Scale and offset are written both as numbers and as texts, so 0.5 and 0.50 are equal
            // as numbers and still differ when their texts do.
            if (const auto* physical = dynamic_cast<const LdfPhysicalValue*>(value.get())) {
                out << " " << physical->GetMinValue() << " " << physical->GetMaxValue() << " "
                    << Real(physical->GetScale()) << " [" << physical->GetScaleText() << "] "
                    << Real(physical->GetOffset()) << " [" << physical->GetOffsetText() << "] ["
                    << physical->GetTextInfo() << "]";
            }
            out << "\n";
        }
    }
    // Each representation names its encoding type first and then its signals. This is a second
    // view of links the encoding and signal lines also show, so the two can be checked against
    // each other.
    for (size_t i = 0; i < file.GetSignalRepresentationsCount(); ++i) {
        const ILdfSignalRepresentation* representation = file.GetSignalRepresentation(i);
        out << "representation " << NameOf(representation->GetEncodingType());
        for (size_t s = 0; s < representation->GetSignalsCount(); ++s) {
            out << " " << NameOf(representation->GetSignal(s));
        }
        out << "\n";
    }
    return out.str();
}

} // namespace ldftest
