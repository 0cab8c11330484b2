// The writers of the "LDF" workspace element, one per object kind, in the
// order the element holds them.
#include "ldf/LdfWorkspace.h"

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
#include "ldf/text/LdfNumbers.h"
#include "netmodel/WorkspaceXml.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

using workspace::AddText;
using workspace::AddUnsigned;

namespace {

// The element name that stands for entries whose name is no plain XML name;
// the name itself then goes into the "Name" attribute.
constexpr const char* kEntryElement = "Entry";

// Byte-style hex text comes from ToHexByteText. The value is widened to uint64_t, so signal
// values, limits and frame IDs all go through this one path. The new child is returned so that a
// caller can add to it.
NanoXML* AddHex(NanoXML& parent, const char* name, uint64_t value)
{
    return parent.NewChild(name, ToHexByteText(value).c_str(), 0);
}

// FixedText picks the digits and the unit is appended as it stands, so the unit must bring its own
// space: 50.0 with " ms" gives "50.000000 ms". Without a unit the text is the bare number.
NanoXML* AddFixed(NanoXML& parent, const char* name, double value, const char* unit = "")
{
    return parent.NewChild(name, (LdfWorkspace::FixedText(value) + unit).c_str(), 0);
}

// Flags such as "Frame_PIDS_given" are written through here only when true, while "Dynamic" is
// written for either value.
NanoXML* AddBool(NanoXML& parent, const char* name, bool value)
{
    return parent.NewChild(name, BoolToString(value).c_str(), 0);
}

// Makes an element with empty text to serve as a container. The returned pointer is for hanging
// children under it; the element already belongs to the parent, so callers must not delete it.
NanoXML* AddList(NanoXML& parent, const char* name)
{
    return parent.NewChild(name, "", 0);
}

// An entry whose element name is an object's name and whose text is given.
NanoXML* AddNamedEntry(NanoXML& parent, const std::string& name, const std::string& text)
{
    // An object name can hold characters that an element name must not. "Speed" becomes an element
    // called Speed, while "2ndGear" starts with a digit and becomes an Entry whose Name attribute
    // is "2ndGear". Both forms carry the same text, so a reader has to accept either.
    if (LdfWorkspace::IsPlainXmlName(name)) {
        return parent.NewChild(name.c_str(), text.c_str(), 0);
    }
    NanoXML* entry = parent.NewChild(kEntryElement, text.c_str(), 0);
    workspace::SetAttributeText(*entry, "Name", name);
    return entry;
}

// Lets callers write a node reference without testing it: a null node gives empty text. The empty
// string is static because a reference to it is returned and must outlive the call.
const std::string& NodeName(const LdfNode* node)
{
    static const std::string none;
    return node != nullptr ? node->GetNameText() : none;
}

// The counterpart of NodeName for frames, with the same rule that null gives an empty name.
const std::string& FrameName(const LdfFrame* frame)
{
    static const std::string none;
    return frame != nullptr ? frame->GetNameText() : none;
}

// ---- Signals, frames and groups ----

std::unique_ptr<NanoXML> WriteStandardSignal(const LdfStandardSignal& signal)
{
    auto element = workspace::NewElement("Signal");
    AddText(*element, "Name", signal.GetNameText());
    AddUnsigned(*element, "Size", signal.GetSize());
    NanoXML* values = AddList(*element, "Initial-values");
    // One child per initial value, in list order and in hex. A signal with no values still gets
    // the empty "Initial-values" element.
    for (uint16_t value : signal.GetInitialValueList()) {
        AddHex(*values, "Initial-value", value);
    }
    // A signal without a publisher object still gets the element, with empty text.
    AddText(*element, "Publisher", NodeName(signal.GetPublisherObject()));
    NanoXML* subscribers = AddList(*element, "Subscribers");
    for (const LdfNode* node : signal.GetSubscriberList()) {
        // A null subscriber becomes an empty entry and is not skipped, so the number and order of
        // entries match the list.
        AddText(*subscribers, "Subscriber", NodeName(node));
    }
    return element;
}

std::unique_ptr<NanoXML> WriteDiagnosticSignal(const LdfDiagnosticSignal& signal)
{
    auto element = workspace::NewElement("Diagnostic-signal");
    AddText(*element, "Name", signal.GetNameText());
    AddUnsigned(*element, "Size", signal.GetSize());
    // Only the value at index 0 is stored, and in decimal, unlike the hex list of a standard
    // signal. A reader must not parse the two the same way.
    AddUnsigned(*element, "Initial-value", signal.GetInitialValue(0));
    return element;
}

std::unique_ptr<NanoXML> WriteUnconditionalFrame(const LdfUnconditionalFrame& frame)
{
    auto element = workspace::NewElement("Frame");
    AddText(*element, "Name", frame.GetNameText());
    // The ID is hex here and for event-triggered frames, but decimal for diagnostic frames.
    AddHex(*element, "ID", frame.GetId());
    AddText(*element, "Publisher", NodeName(frame.GetPublisherObject()));
    AddUnsigned(*element, "Size", frame.GetSize());
    NanoXML* signals = AddList(*element, "Signals");
    const auto& list = frame.GetSignalList();
    for (size_t i = 0; i < list.size(); ++i) {
        // The offset is looked up in the frame by the signal's index, so the signal list and the
        // frame's offsets must run in step. A signal "Speed" at offset 8 becomes an element called
        // Speed with the text "8". The signal pointers are followed untested and must not be null.
        AddNamedEntry(*signals, list[i]->GetNameText(), std::to_string(frame.GetSignalOffset(i)));
    }
    AddBool(*element, "Dynamic", frame.IsDynamic());
    return element;
}

// Shared by sporadic and event-triggered frames, which refer to their frames by name only. A null
// frame leaves an empty "Frame" entry, so the others keep their positions.
void AddFrameNames(NanoXML& element, const std::vector<LdfUnconditionalFrame*>& frames)
{
    NanoXML* list = AddList(element, "Frames");
    for (const LdfUnconditionalFrame* frame : frames) {
        AddText(*list, "Frame", FrameName(frame));
    }
}

std::unique_ptr<NanoXML> WriteSporadicFrame(const LdfSporadicFrame& frame)
{
    auto element = workspace::NewElement("Sporadic-frame");
    AddText(*element, "Name", frame.GetNameText());
    // The frames named here are described in full under the "Frames" container; a sporadic frame
    // holds nothing but its name and these references.
    AddFrameNames(*element, frame.GetFrameList());
    return element;
}

std::unique_ptr<NanoXML> WriteEventTriggeredFrame(const LdfEventTriggeredFrame& frame)
{
    auto element = workspace::NewElement("Event-triggered-frame");
    AddText(*element, "Name", frame.GetNameText());
    // The plain LIN 2.0 form names no table.
    if (const LdfScheduleTable* table = frame.GetCollisionResolvingScheduleTableObject()) {
        AddText(*element, "Collision_resolving_schedule_table", table->GetName());
    }
    AddHex(*element, "ID", frame.GetId());
    AddFrameNames(*element, frame.GetFrameList());
    return element;
}

std::unique_ptr<NanoXML> WriteDiagnosticFrame(const LdfDiagnosticFrame& frame)
{
    auto element = workspace::NewElement("Diagnostic-frame");
    AddText(*element, "Name", frame.GetNameText());
    // Decimal, so an ID of 0x3C is written as "60".
    AddUnsigned(*element, "ID", frame.GetId());
    NanoXML* signals = AddList(*element, "Diagnostic-signals");
    for (const LdfDiagnosticSignal* signal : frame.GetSignalList()) {
        // The offset comes from the signal itself and not from the frame by index, as it does for
        // unconditional frames.
        AddNamedEntry(*signals, signal->GetNameText(), std::to_string(signal->GetOffset()));
    }
    return element;
}

std::unique_ptr<NanoXML> WriteSignalGroup(const LdfSignalGroup& group)
{
    auto element = workspace::NewElement("Signal-Group");
    AddText(*element, "Name", group.GetName());
    AddUnsigned(*element, "Size", group.GetSize());
    NanoXML* signals = AddList(*element, "Signals");
    for (const LdfStandardSignal* signal : group.GetSignalList()) {
        // The text is the frame offset, as files of the first form hold it.
        NanoXML* entry = AddNamedEntry(*signals, signal->GetNameText(), std::to_string(signal->GetOffset()));
        // The attribute appears only for a nonzero group offset, so its absence stands for 0.
        if (signal->GetGroupOffset() != 0) {
            entry->SetAttribute("Group-offset", std::to_string(signal->GetGroupOffset()).c_str());
        }
    }
    return element;
}

// ---- Nodes and composite configurations ----

std::unique_ptr<NanoXML> WriteMasterNode(const LdfMasterNode& node)
{
    auto element = workspace::NewElement("Master");
    AddText(*element, "Name", node.GetNameText());
    AddFixed(*element, "Time-base", node.GetTimeBase());
    AddFixed(*element, "Jitter", node.GetJitter());
    // 0xFFFFFFFF marks a bit length that is not set. The element is then left out, so that the
    // marker is never stored as if it were a length; a 0 is still written.
    if (node.GetBitLength() != 0xFFFFFFFF) {
        AddUnsigned(*element, "Bit-length", node.GetBitLength());
    }
    // Here 255 is the marker for "not set", not 0xFFFFFFFF as for the two fields around it.
    if (node.GetTolerant() != 255) {
        AddUnsigned(*element, "Tolerant", node.GetTolerant());
    }
    if (node.GetDiagnosticAddress() != 0xFFFFFFFF) {
        AddUnsigned(*element, "Diagnostic-address", node.GetDiagnosticAddress());
    }
    return element;
}

void WriteProductId(NanoXML& attributes, const ProductId& product)
{
    // Supplier and function ID are written whatever their value. The variant depends on
    // HasVariant, so a variant of 0 that was given stays distinct from none at all.
    NanoXML* element = AddList(attributes, "Product-ID");
    AddUnsigned(*element, "Supplier-ID", product.GetSupplierId());
    AddUnsigned(*element, "Function-ID", product.GetFunctionId());
    if (product.HasVariant()) {
        AddUnsigned(*element, "Variant-ID", product.GetVariant());
    }
}

// Optional attributes are chosen by the node's own Has and Given queries, not by special values,
// so a time of 0 that was given is still written. "Fault_state_signals" and "Configurable_frames"
// are written even when empty.
void WriteSlaveAttributes(NanoXML& slave, const LdfSlaveNode& node)
{
    NanoXML* attributes = AddList(slave, "Attributes");
    AddText(*attributes, "Lin_protocol", node.GetLinProtocol());
    AddUnsigned(*attributes, "Configured_NAD", node.GetConfiguredNad());
    if (node.HasInitialNad()) {
        AddUnsigned(*attributes, "Initial_NAD", node.GetInitialNad());
    }
    // The cast is unchecked, so the node's product object must really be a ProductId. A null
    // pointer stays null through static_cast, which is why the result can be tested right here.
    if (const auto* product = static_cast<const ProductId*>(node.GetProductId())) {
        WriteProductId(*attributes, *product);
    }
    if (const LdfStandardSignal* signal = node.GetResponseErrorSignalObject()) {
        AddText(*attributes, "Response_error", signal->GetNameText());
    }
    NanoXML* faultState = AddList(*attributes, "Fault_state_signals");
    for (const LdfStandardSignal* signal : node.GetFaultStateSignalList()) {
        AddText(*faultState, "Name", signal->GetNameText());
    }
    // The times in this block carry " ms" in their text, unlike the master's time base and jitter,
    // which are bare numbers. A reader has to strip the unit.
    if (node.IsP2MinGiven()) {
        AddFixed(*attributes, "P2_min", node.GetP2Min(), " ms");
    }
    if (node.HasStMin()) {
        AddFixed(*attributes, "ST_min", node.GetStMin(), " ms");
    }
    if (node.HasNAsTimeout()) {
        AddFixed(*attributes, "N_As_Timeout", node.GetNAsTimeout(), " ms");
    }
    if (node.HasNCrTimeout()) {
        AddFixed(*attributes, "N_Cr_Timeout", node.GetNCrTimeout(), " ms");
    }
    if (node.HasResponseTolerance()) {
        // The percent sign follows the number directly, with no space before it as the " ms" texts
        // have.
        attributes->NewChild("Response_tolerance", (std::to_string(node.GetResponseTolerance()) + "%").c_str(), 0);
    }
    if (node.HasWakeupTime()) {
        AddFixed(*attributes, "Wakeup_time", node.GetWakeupTime(), " ms");
    }
    if (node.HasPowerOnTime()) {
        AddFixed(*attributes, "Poweron_time", node.GetPowerOnTime(), " ms");
    }
    NanoXML* frames = AddList(*attributes, "Configurable_frames");
    for (const auto& configurable : node.GetConfigurableFrameList()) {
        // The entry is created before the frame is looked at, so a configurable frame that did not
        // resolve still holds its place in the list, with its message ID if it has one.
        NanoXML* entry = AddList(*frames, "Configurable_frame");
        // A frame whose name did not resolve has nothing to name.
        if (const LdfFrame* frame = configurable->GetFrameObject()) {
            AddText(*entry, "Name", frame->GetNameText());
        }
        if (configurable->HasMessageId()) {
            AddUnsigned(*entry, "Message-ID", configurable->GetMessageId());
        }
    }
}

std::unique_ptr<NanoXML> WriteSlaveNode(const LdfSlaveNode& node)
{
    auto element = workspace::NewElement("Slave");
    AddText(*element, "Name", node.GetNameText());
    // Without attributes the whole "Attributes" element is missing, which differs from one that is
    // present with empty lists.
    if (node.HasAttributes()) {
        WriteSlaveAttributes(*element, node);
    }
    // The same marker as for the master node: 0xFFFFFFFF means no diagnostic address and writes
    // nothing.
    if (node.GetDiagnosticAddress() != 0xFFFFFFFF) {
        AddUnsigned(*element, "Diagnostic-address", node.GetDiagnosticAddress());
    }
    return element;
}

std::unique_ptr<NanoXML> WriteConfiguration(const LdfConfiguration& configuration)
{
    auto element = workspace::NewElement("Configuration");
    AddText(*element, "Name", configuration.GetName());
    NanoXML* groups = AddList(*element, "Composite-nodes");
    for (const auto& group : configuration.GetCompositeNodeGroupList()) {
        const LdfNode* composite = group->GetCompositeNodeObject();
        // A group without its composite node is dropped together with its logical nodes, as there
        // is no name to list them under. A null logical node inside a kept group only yields an
        // empty entry.
        if (composite == nullptr) {
            continue;
        }
        NanoXML* entry = AddList(*groups, "Composite_node");
        AddText(*entry, "Name", composite->GetNameText());
        NanoXML* logical = AddList(*entry, "Logical-nodes");
        for (const LdfNode* node : group->GetLogicalNodeList()) {
            AddText(*logical, "Logical-node", NodeName(node));
        }
    }
    return element;
}

// ---- Schedule tables and commands ----

void AddData(NanoXML& element, size_t count, uint8_t (*get)(const void*, size_t), const void* command)
{
    // One loop serves command classes that share no data interface: the command travels as const
    // void* and the callback casts it back. The pointer must therefore come from exactly the class
    // the callback names. The callbacks capture nothing, which lets them convert to a plain
    // function pointer.
    for (size_t i = 0; i < count; ++i) {
        // Element names count from 1 while the getter counts from 0, so a count of 5 gives D1 to
        // D5, read from indexes 0 to 4.
        const std::string name = "D" + std::to_string(i + 1);
        AddUnsigned(element, name.c_str(), get(command, i));
    }
}

// Picks the concrete class by GetType and downcasts without a check, so each command must report
// the type that matches its real class. At most one child is added to the holder.
void WriteCommand(NanoXML& holder, const ScheduleTableCommand& command)
{
    switch (command.GetType()) {
    case ScheduleTableCommandType::Frame: {
        // A frame command without its frame has no element name to stand under.
        if (const LdfFrame* frame = static_cast<const FrameCommand&>(command).GetFrameObject()) {
            // The frame's name is the element name itself and the text stays empty; a name that is
            // no plain XML name falls back to an Entry.
            AddNamedEntry(holder, frame->GetNameText(), "");
        }
        break;
    }
    case ScheduleTableCommandType::AssignNad: {
        const auto& assign = static_cast<const AssignNadCommand&>(command);
        NanoXML* element = AddList(holder, "AssignNAD");
        AddText(*element, "Node", NodeName(assign.GetNodeObject()));
        // Zero counts as "not given" for the four numbers of this command, and each is left out on
        // its own. A command with NAD 5 and the others 0 holds just "Node" and "NAD".
        if (assign.GetInitialNad() != 0) {
            AddUnsigned(*element, "Initial_NAD", assign.GetInitialNad());
        }
        if (assign.GetNad() != 0) {
            AddUnsigned(*element, "NAD", assign.GetNad());
        }
        if (assign.GetSupplierId() != 0) {
            AddUnsigned(*element, "Supplier_ID", assign.GetSupplierId());
        }
        if (assign.GetFunctionId() != 0) {
            AddUnsigned(*element, "Function_ID", assign.GetFunctionId());
        }
        break;
    }
    case ScheduleTableCommandType::ConditionalChangeNad: {
        const auto& change = static_cast<const ConditionalChangeNadCommand&>(command);
        NanoXML* element = AddList(holder, "ConditionalChangeNAD");
        // All six values are written here, zeros included, in contrast to AssignNAD.
        AddUnsigned(*element, "NAD", change.GetNad());
        AddUnsigned(*element, "Id", change.GetId());
        AddUnsigned(*element, "Byte", change.GetByte());
        AddUnsigned(*element, "Mask", change.GetMask());
        AddUnsigned(*element, "Inv", change.GetInv());
        AddUnsigned(*element, "New_NAD", change.GetNewNad());
        break;
    }
    case ScheduleTableCommandType::DataDump: {
        const auto& dump = static_cast<const DataDumpCommand&>(command);
        NanoXML* element = AddList(holder, "DataDump");
        AddText(*element, "Node", NodeName(dump.GetNodeObject()));
        // The count is fixed at five data bytes for this command, and at eight for FreeFormat.
        AddData(*element, 5,
                [](const void* c, size_t i) { return static_cast<const DataDumpCommand*>(c)->GetData(i); }, &dump);
        break;
    }
    case ScheduleTableCommandType::SaveConfiguration: {
        const auto& save = static_cast<const SaveConfigurationCommand&>(command);
        NanoXML* element = AddList(holder, "SaveConfiguration");
        AddText(*element, "Node", NodeName(save.GetNodeObject()));
        break;
    }
    case ScheduleTableCommandType::AssignFrameIdRange: {
        const auto& range = static_cast<const AssignFrameIdRangeCommand&>(command);
        NanoXML* element = AddList(holder, "AssignFrameIdRange");
        AddText(*element, "Node", NodeName(range.GetNodeObject()));
        AddUnsigned(*element, "Frame_index", range.GetFrameIndex());
        NanoXML* pids = AddList(*element, "Frame_PIDS");
        // Four PIDs are written whether or not the command was given any, so the list always has
        // the same length.
        for (size_t i = 0; i < 4; ++i) {
            AddUnsigned(*pids, "Frame_PID", range.GetFramePid(i));
        }
        // The list above looks alike in both cases, so this flag is what tells PIDs that were
        // given from ones that were not. It is written only when true; its absence means not
        // given.
        if (range.HasFramePids()) {
            AddBool(*element, "Frame_PIDS_given", true);
        }
        break;
    }
    case ScheduleTableCommandType::FreeFormat: {
        const auto& free = static_cast<const FreeFormatCommand&>(command);
        NanoXML* element = AddList(holder, "FreeFormat");
        // Eight bytes, written as D1 to D8 directly under the command with no list element
        // between.
        AddData(*element, 8,
                [](const void* c, size_t i) { return static_cast<const FreeFormatCommand*>(c)->GetData(i); }, &free);
        break;
    }
    case ScheduleTableCommandType::AssignFrameId: {
        const auto& assign = static_cast<const AssignFrameIdCommand&>(command);
        NanoXML* element = AddList(holder, "AssignFrameId");
        AddText(*element, "Node", NodeName(assign.GetNodeObject()));
        AddText(*element, "Frame", FrameName(assign.GetFrameObject()));
        break;
    }
    case ScheduleTableCommandType::UnassignFrameId: {
        const auto& unassign = static_cast<const UnassignFrameIdCommand&>(command);
        NanoXML* element = AddList(holder, "UnassignFrameId");
        AddText(*element, "Node", NodeName(unassign.GetNodeObject()));
        AddText(*element, "Frame", FrameName(unassign.GetFrameObject()));
        break;
    }
    // A type without a case above adds nothing; the holder then stays empty.
    default:
        break;
    }
}

// The delay as the file gave it (see Task::GetWrittenDelay), in its shortest
// decimal form ("300ms", "1.25ms").
std::string DelayText(const Task& task)
{
    const double milliseconds = task.GetWrittenDelay();
    // A written delay that is NaN, infinite or negative cannot be used as text, so the task's
    // plain delay takes its place.
    if (!std::isfinite(milliseconds) || milliseconds < 0.0) {
        return std::to_string(task.GetDelay()) + "ms";
    }
    // Fixed notation never uses an exponent, so very large or very small values grow long: the
    // largest double has 309 digits before the point. 512 characters leave room for that.
    char buffer[512];
    const auto shortest = std::to_chars(buffer, buffer + sizeof(buffer), milliseconds, std::chars_format::fixed);
    // to_chars adds no terminating zero, so the string is built from the range it filled. Should
    // the conversion fail, the plain delay is used as above.
    return (shortest.ec == std::errc() ? std::string(buffer, shortest.ptr) : std::to_string(task.GetDelay())) + "ms";
}

std::unique_ptr<NanoXML> WriteScheduleTable(const LdfScheduleTable& table)
{
    auto element = workspace::NewElement("Schedule-table");
    AddText(*element, "Name", table.GetName());
    NanoXML* tasks = AddList(*element, "Tasks");
    for (const auto& task : table.GetTaskList()) {
        NanoXML* entry = AddList(*tasks, "Task");
        // The "Command" element is created for every task, even one without a command object, so
        // that "Delay" always stands beside it and the task keeps its place in the table.
        NanoXML* command = AddList(*entry, "Command");
        if (const ScheduleTableCommand* object = task->GetCommandObject()) {
            WriteCommand(*command, *object);
        }
        entry->NewChild("Delay", DelayText(*task).c_str(), 0);
    }
    return element;
}

// ---- Encodings and representations ----

void AddScaleOrOffset(NanoXML& element, const char* name, double value, const std::string& text)
{
    // The number is written first so that its stored form can be compared with the given text. For
    // 0.5 the element holds "0.500000"; a given "0.5" differs and is kept in the "Text" attribute,
    // while a given "0.500000" adds nothing. An empty text means there is none to keep.
    NanoXML* child = AddFixed(element, name, value);
    // The text the description gave, when it is not what the element holds.
    if (!text.empty() && text != child->GetText()) {
        workspace::SetAttributeText(*child, "Text", text);
    }
}

std::unique_ptr<NanoXML> WriteValue(const LdfValue& value)
{
    // Returns null for a value type without a case, so callers must test the result. The casts
    // rely on GetType matching the object's real class.
    switch (value.GetType()) {
    case LdfValueType::Logical: {
        const auto& logical = static_cast<const LdfLogicalValue&>(value);
        auto element = workspace::NewElement("Logical_value");
        AddHex(*element, "Signal-value", logical.GetSignalValue());
        AddText(*element, "Text-info", logical.GetTextInfoText());
        return element;
    }
    case LdfValueType::Physical: {
        const auto& physical = static_cast<const LdfPhysicalValue&>(value);
        auto element = workspace::NewElement("Physical_value");
        // The limits are raw values in hex, while scale and offset are decimal and may carry their
        // original text.
        AddHex(*element, "Min-value", physical.GetMinValue());
        AddHex(*element, "Max-value", physical.GetMaxValue());
        AddScaleOrOffset(*element, "Scale", physical.GetScale(), physical.GetScaleText());
        AddScaleOrOffset(*element, "Offset", physical.GetOffset(), physical.GetOffsetText());
        AddText(*element, "Text-info", physical.GetTextInfoText());
        return element;
    }
    case LdfValueType::Bcd:
        // This kind and the ASCII one have no data to store; the element name alone says which it
        // is.
        return workspace::NewElement("bcd_value");
    case LdfValueType::Ascii:
        return workspace::NewElement("ascii_value");
    default:
        return nullptr;
    }
}

std::unique_ptr<NanoXML> WriteSignalEncodingType(const LdfSignalEncodingType& type)
{
    auto element = workspace::NewElement("Signal-encoding-type");
    AddText(*element, "Name", type.GetNameText());
    NanoXML* values = AddList(*element, "Values");
    for (const auto& value : type.GetValueList()) {
        if (std::unique_ptr<NanoXML> child = WriteValue(*value)) {
            // AddChild takes a raw pointer, so release() hands the element over to the tree.
            // Without it the unique_ptr would delete an element that the tree still refers to.
            values->AddChild(child.release());
        }
    }
    return element;
}

std::unique_ptr<NanoXML> WriteSignalRepresentation(const LdfSignalRepresentation& representation)
{
    const LdfSignalEncodingType* type = representation.GetEncodingTypeObject();
    // The encoding type is what the signals are tied to, so a representation without one is not
    // written; AddContainer skips the null result.
    if (type == nullptr) {
        return nullptr;
    }
    auto element = workspace::NewElement("Signal-representation");
    AddText(*element, "Signal-encoding-type", type->GetNameText());
    NanoXML* signals = AddList(*element, "Signals");
    for (const LdfStandardSignal* signal : representation.GetSignalList()) {
        AddText(*signals, "Name", signal->GetNameText());
    }
    return element;
}

// Appends the element of each object of a list to a new container.
template <class List, class Write>
void AddContainer(NanoXML& parent, const char* name, const List& list, Write write)
{
    // The container is made even for an empty list, which is why WriteXml tests the count first
    // for the sections it wants to leave out. Elements may be raw or smart pointers, since they
    // are only dereferenced, but none may be null.
    NanoXML* container = AddList(parent, name);
    for (const auto& object : list) {
        if (std::unique_ptr<NanoXML> child = write(*object)) {
            container->AddChild(child.release());
        }
    }
}

// The objects of one of the file's lists, as their implementation class.
template <class Object, class Get>
std::vector<const Object*> ListOf(size_t count, Get get)
{
    // Turns access by index into a list that AddContainer can walk. The pointers do not own their
    // objects, and the cast is unchecked, so each list of the file must hold objects of the class
    // asked for.
    std::vector<const Object*> list;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        list.push_back(static_cast<const Object*>(get(i)));
    }
    return list;
}

} // namespace

// Prefers six decimals, but only if they read back to exactly the same double; otherwise it takes
// the shortest text that does. 19.2 gives "19.200000", while 0.0000001 would turn into "0.000000"
// and read back as 0, so it is written as "0.0000001". A save and reload thus keeps the value.
std::string LdfWorkspace::FixedText(double value)
{
    char buffer[512];
    const auto six = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    if (six.ec == std::errc()) {
        const std::string text(buffer, six.ptr);
        double back = 0.0;
        // NaN equals nothing, not even itself, so it could never pass the comparison and is let
        // through on its own.
        if (std::isnan(value) || (ParseLdfDouble(text, back) && back == value)) {
            return text;
        }
    }
    const auto shortest = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    // The zero text is a last resort for a failed conversion, so that the element never ends up
    // without a number.
    return shortest.ec == std::errc() ? std::string(buffer, shortest.ptr) : std::string("0.000000");
}

// Stricter than XML itself: only ASCII letters, digits, underscore, hyphen and point pass, so a
// name with a colon or an umlaut is refused although XML permits it. "XmlData" fails as well:
// setting bit 0x20 lowers the case of its first three letters, which then read "xml". A refusal
// loses nothing, as AddNamedEntry keeps the name in an attribute.
bool LdfWorkspace::IsPlainXmlName(std::string_view name)
{
    if (name.empty()) {
        return false;
    }
    const auto isStart = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    // A digit, hyphen or point may follow but not lead, hence the separate test of the first
    // character before the loop.
    if (!isStart(name[0])) {
        return false;
    }
    for (char c : name) {
        if (!isStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') {
            return false;
        }
    }
    // Names that begin with "xml" in any case are reserved.
    return !(name.size() >= 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l');
}

std::unique_ptr<NanoXML> LdfWorkspace::WriteXml(const NetConfigLdfFile& file)
{
    // Builds the whole tree under one root and hands it to the caller, reading the file without
    // changing it. The calls below fix the order of the sections. Some sections are always
    // present, even when empty; others are left out when they have nothing to hold.
    auto element = workspace::NewElement("LDF");
    AddList(*element, "Lin_description_file");
    AddText(*element, "Lin_protocol_version", file.GetProtocolVersion());
    AddText(*element, "Lin_language_version", file.GetLanguageVersion());
    AddFixed(*element, "Lin_speed", file.GetSpeed());
    AddText(*element, "Network_name", file.GetNetworkName());
    // Reading the first character tests for an empty string, so the getter must not return null.
    // An empty channel name or revision writes no element.
    if (*file.GetChannelName() != '\0') {
        AddText(*element, "Channel_name", file.GetChannelName());
    }
    if (*file.GetFileRevision() != '\0') {
        AddText(*element, "LDF_file_revision", file.GetFileRevision());
    }
    if (!file.GetCommentList().empty()) {
        NanoXML* comments = AddList(*element, "Comments");
        for (const std::string& comment : file.GetCommentList()) {
            AddText(*comments, "Comment", comment);
        }
    }
    // Written only when true, so files without such signals show no trace of the flag.
    if (file.HasBigEndianSignals()) {
        AddBool(*element, "LIN_sig_byte_order_big_endian", true);
    }

    NanoXML* nodes = AddList(*element, "Nodes");
    // The master stands directly under "Nodes", while the slaves get a container of their own
    // beside it. A file without a master simply has no "Master" element.
    if (const LdfMasterNode* master = file.GetMasterNodeObject()) {
        nodes->AddChild(WriteMasterNode(*master).release());
    }
    AddContainer(*nodes, "Slaves", file.GetSlaveNodeList(), WriteSlaveNode);
    // Left out when there are no configurations, as are the sporadic frames, event-triggered
    // frames and signal groups further down.
    if (file.GetConfigurationsCount() != 0) {
        AddContainer(*element, "Composite", ListOf<LdfConfiguration>(file.GetConfigurationsCount(), [&](size_t i) { return file.GetConfiguration(i); }), WriteConfiguration);
    }
    // The file offers these objects by count and index, so ListOf gathers them first. Slave nodes
    // and unconditional frames come as lists already and are passed straight on.
    AddContainer(*element, "Signals", ListOf<LdfStandardSignal>(file.GetStandardSignalsCount(), [&](size_t i) { return file.GetStandardSignal(i); }), WriteStandardSignal);
    AddContainer(*element, "Diagnostic-signals", ListOf<LdfDiagnosticSignal>(file.GetDiagnosticSignalsCount(), [&](size_t i) { return file.GetDiagnosticSignal(i); }), WriteDiagnosticSignal);
    AddContainer(*element, "Frames", file.GetUnconditionalFrameList(), WriteUnconditionalFrame);
    if (file.GetSporadicFramesCount() != 0) {
        AddContainer(*element, "Sporadic-frames", ListOf<LdfSporadicFrame>(file.GetSporadicFramesCount(), [&](size_t i) { return file.GetSporadicFrame(i); }), WriteSporadicFrame);
    }
    if (file.GetEventTriggeredFramesCount() != 0) {
        AddContainer(*element, "Event-triggered-frames", ListOf<LdfEventTriggeredFrame>(file.GetEventTriggeredFramesCount(), [&](size_t i) { return file.GetEventTriggeredFrame(i); }),
                     WriteEventTriggeredFrame);
    }
    AddContainer(*element, "Diagnostic-frames", ListOf<LdfDiagnosticFrame>(file.GetDiagnosticFramesCount(), [&](size_t i) { return file.GetDiagnosticFrame(i); }), WriteDiagnosticFrame);
    AddContainer(*element, "Schedule-tables", ListOf<LdfScheduleTable>(file.GetScheduleTablesCount(), [&](size_t i) { return file.GetScheduleTable(i); }), WriteScheduleTable);
    if (file.GetSignalGroupsCount() != 0) {
        AddContainer(*element, "Signal-groups", ListOf<LdfSignalGroup>(file.GetSignalGroupsCount(), [&](size_t i) { return file.GetSignalGroup(i); }), WriteSignalGroup);
    }
    AddContainer(*element, "Signal-encoding-types", ListOf<LdfSignalEncodingType>(file.GetSignalEncodingTypesCount(), [&](size_t i) { return file.GetSignalEncodingType(i); }), WriteSignalEncodingType);
    // The container has the same name as the entries inside it, so the two can be told apart only
    // by their depth in the tree.
    AddContainer(*element, "Signal-representation", ListOf<LdfSignalRepresentation>(file.GetSignalRepresentationsCount(), [&](size_t i) { return file.GetSignalRepresentation(i); }),
                 WriteSignalRepresentation);
    // What a conversion from another form made up or left out stays with the
    // file, so that every save of it, also one from a reopened workspace,
    // tells it.
    if (!file.GetSaveNotes().empty()) {
        // Created as soon as the file has notes at all, before they are filtered, so it can end up
        // empty when none of them is current.
        NanoXML* notes = AddList(*element, "Save_notes");
        for (const NetConfigLdfFile::SaveNote& note : file.GetSaveNotes()) {
            // A note about a name goes once no object holds the name.
            if (!file.IsCurrent(note)) {
                continue;
            }
            NanoXML* entry = AddText(*notes, "Note", note.text);
            if (note.subject != NetConfigLdfFile::NoteSubject::None) {
                // Subject None is ruled out above, and any subject other than Signal is treated as
                // a frame. The attribute's name says which kind it is, and its value is the name
                // held in the note's "written" field.
                const bool signal = note.subject == NetConfigLdfFile::NoteSubject::Signal;
                workspace::SetAttributeText(*entry, signal ? "Signal" : "Frame", note.written);
            }
        }
    }
    return element;
}
