// The readers of the "LDF" workspace element, one per object kind, called in
// the order in which each finds what it refers to already read.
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
#include "util/LogExcerpt.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <string>

using workspace::FindChild;

namespace {

// Names and free texts go through the workspace decoding here, while the number readers below take
// GetText as it stands. A name has to be read through this function, or through the attribute
// reader, before it is used in a look-up.
std::string Text(const NanoXML& element)
{
    return workspace::DecodeText(element);
}

// A note of the save. One that names a signal or a frame is kept only while
// the file holds an object of that kind and name: an edit may have renamed
// it after the note was written.
void ReadSaveNote(const NanoXML& element, NetConfigLdfFile& file)
{
    // The attribute readers below write straight into note.written, so the subject has to be
    // chosen by the same test that fills the name. An element with both attributes counts as a
    // signal's note, because "Signal" is asked first.
    NetConfigLdfFile::SaveNote note{Text(element), NetConfigLdfFile::NoteSubject::None, {}};
    if (workspace::GetAttributeText(element, "Signal", note.written)) {
        note.subject = NetConfigLdfFile::NoteSubject::Signal;
    } else if (workspace::GetAttributeText(element, "Frame", note.written)) {
        note.subject = NetConfigLdfFile::NoteSubject::Frame;
    }
    // The test looks at the objects the file holds at this moment, which is why ReadXml reads the
    // notes after the signals and all kinds of frames. Read any earlier, a note naming a signal or
    // frame would be dropped.
    if (file.IsCurrent(note)) {
        file.AddSaveNote(std::move(note));
    }
}

// The decoded text of the first child of that name; false when there is none.
bool ChildText(const NanoXML& parent, std::string_view name, std::string& text)
{
    // A child that is there but empty returns true with an empty text, which callers can tell from
    // a missing child. When the child is missing, text keeps what it held; callers reuse one
    // string for several fields, so the result has to be tested before the text is used.
    const NanoXML* child = FindChild(parent, name);
    if (child == nullptr) {
        return false;
    }
    text = Text(*child);
    return true;
}

// Where an element stands in the "LDF" element, for the log lines: its name,
// with the name of the object it stands for, then the same of each element
// around it up to the nearest one that names an object ("Attributes" of
// "Slave" "S1").
std::string PlaceOf(const NanoXML& element)
{
    std::string place;
    // The walk ends at the first element that yields a name, or below "LDF". For a bad offset in
    // the "Signals" of frame "F1" the owner is "Signals", which has no name, so the result is
    // "Signals" of "Frame" "F1". For the "LDF" element itself the place is an empty text.
    for (const NanoXML* at = &element; at != nullptr && at->GetName() != "LDF"; at = at->GetParent()) {
        if (!place.empty()) {
            place += " of ";
        }
        place += "\"" + LogQuote(at->GetName()) + "\"";
        std::string name;
        const NanoXML* nameChild = nullptr;
        // The attribute is asked before the child element, because entries whose name is not a
        // plain XML name carry it as an attribute, while signals, frames and nodes have a "Name"
        // child. The assignment inside the condition saves a second search for that child.
        if (!workspace::GetAttributeText(*at, "Name", name) && (nameChild = FindChild(*at, "Name")) != nullptr) {
            name = Text(*nameChild);
        }
        if (!name.empty()) {
            place += " \"" + LogQuote(name) + "\"";
            break;
        }
    }
    return place;
}

// The number at the start of an integer text, as the C conversion with base
// 0 reads it into 32 bits: a unit after it ("10ms", "40%") is not read, and
// an empty text is 0. A text with no number at its start fails the read of
// the file, with a line naming the field (the element or attribute holding
// the text, in owner) and the text; false then.
bool IntegerText(NetConfigLdfFile& file, const NanoXML& owner, std::string_view field, std::string_view text,
                 uint32_t& value)
{
    size_t consumed = 0;
    // The value is written before the text is judged, so callers may use it only when the result
    // is true. With base 0, "0x1F" gives 31 and "010" gives 8. An empty or blank text consumes
    // nothing and still succeeds as 0.
    value = ParseLdfUnsigned(text, &consumed);
    if (consumed > 0 || TrimmedView(text).empty()) {
        return true;
    }
    // The failure is recorded in the file object and reading goes on, so one pass logs every bad
    // number. ReadXml turns the record into its result at the end by asking IsLoaded.
    file.FailLoad("ERROR: Workspace element \"LDF\": " + PlaceOf(owner) + ": \"" + LogQuote(field) + "\" holds \"" +
                  LogQuote(text) + "\", which is no number; it was left out.");
    return false;
}

// An integer text that is the whole text of its element.
bool IntegerText(NetConfigLdfFile& file, const NanoXML& element, uint32_t& value)
{
    // The line in the log should name the object around the field, so the parent is the owner and
    // the element's own name is the field. An element without a parent stands as its own owner.
    const NanoXML* owner = element.GetParent();
    return IntegerText(file, owner != nullptr ? *owner : element, element.GetName(), element.GetText(), value);
}

// The first child's number (see IntegerText), cut to the field; the field
// keeps its value when there is no child or its text holds no number.
template <class Field, class Set>
void ReadUnsigned(NetConfigLdfFile& file, const NanoXML& parent, std::string_view name, Set set)
{
    uint32_t value = 0;
    // The child is tested before its text is parsed, so a missing child logs nothing and does not
    // fail the read. The cast drops the high bits without a message: "300" read into a uint8_t
    // field arrives as 44. Field must be named by the caller, since it cannot be deduced from the
    // setter.
    if (const NanoXML* child = FindChild(parent, name); child != nullptr && IntegerText(file, *child, value)) {
        set(static_cast<Field>(value));
    }
}

// The first child's floating value; false (nothing set) when there is no
// child or its text is no number.
bool ReadDouble(const NanoXML& parent, std::string_view name, double& value)
{
    const NanoXML* child = FindChild(parent, name);
    // Unlike a bad integer, a text that is no floating number does not fail the load here and
    // leaves no line in the log; the caller's value just stays.
    return child != nullptr && ParseLdfDouble(child->GetText(), value);
}

// The node of a non-empty name.
LdfNode* NodeNamed(const NetConfigLdfFile& file, const std::string& name)
{
    // An empty name is how the writer keeps a reference that had no target, so it gives null
    // without a look-up.
    return name.empty() ? nullptr : file.LookupNode(name);
}

// Null stands for three cases alike: no such child, an empty name, or a name no node has. None of
// them is logged. Nodes therefore have to be in the file before anything that refers to them is
// read.
LdfNode* ChildNode(const NetConfigLdfFile& file, const NanoXML& parent, std::string_view name)
{
    std::string text;
    return ChildText(parent, name, text) ? NodeNamed(file, text) : nullptr;
}

// Every child of the first container of that name.
template <class Each>
void ForEachChild(const NanoXML& parent, std::string_view name, Each each)
{
    // Without the container nothing is called, so an absent list reads as an empty one. A second
    // container of the same name is not looked at.
    if (const NanoXML* container = FindChild(parent, name)) {
        for (const NanoXML* child : container->GetChildren()) {
            // Children with an empty name are no entries. The loops in this reader that walk
            // GetChildren themselves make the same test, and where positions count, as with the
            // frame PIDs, it keeps such children from taking a place.
            if (!child->GetName().empty()) {
                each(*child);
            }
        }
    }
}

// ---- Signals, frames and groups ----

void ReadStandardSignal(LdfStandardSignal& signal, const NanoXML& element, NetConfigLdfFile& file)
{
    // An element of another name leaves the object as it was made, yet ReadXml still adds it to
    // the file. The readers of the other objects that begin with this test behave the same way, so
    // one stray entry does not stop the ones after it.
    if (element.GetName() != "Signal") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        signal.SetName(text);
    }
    ReadUnsigned<uint8_t>(file, element, "Size", [&](uint8_t size) { signal.SetSize(size); });
    // The values keep the order of the elements, one for each byte or word the signal was given.
    // Each is cut to 16 bits, so 65537 would be kept as 1. An entry that holds no number is left
    // out and the later ones move up, but by then the read has failed.
    ForEachChild(element, "Initial-values", [&](const NanoXML& value) {
        uint32_t number = 0;
        if (IntegerText(file, value, number)) {
            signal.AddInitialValue(static_cast<uint16_t>(number));
        }
    });
    if (LdfNode* publisher = ChildNode(file, element, "Publisher")) {
        signal.SetPublisher(publisher);
    }
    ForEachChild(element, "Subscribers", [&](const NanoXML& subscriber) {
        if (LdfNode* node = NodeNamed(file, Text(subscriber))) {
            // The link is made from both sides: the signal lists the node and the node lists the
            // signal. The node keeps a plain pointer to a signal not yet handed to the file; that
            // works because the unique_ptr in ReadXml moves only the ownership and the object
            // stays at its address.
            signal.AddSubscriber(node);
            node->AddSubscribedSignal(&signal);
        }
    });
}

// A diagnostic signal has a single "Initial-value" where a standard signal has a list, and no
// publisher or subscribers are read for it.
void ReadDiagnosticSignal(LdfDiagnosticSignal& signal, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Diagnostic-signal") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        signal.SetName(text);
    }
    ReadUnsigned<uint8_t>(file, element, "Size", [&](uint8_t size) { signal.SetSize(size); });
    ReadUnsigned<uint16_t>(file, element, "Initial-value", [&](uint16_t value) { signal.AddInitialValue(value); });
}

void ReadUnconditionalFrame(LdfUnconditionalFrame& frame, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Frame") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        frame.SetName(text);
    }
    ReadUnsigned<uint8_t>(file, element, "ID", [&](uint8_t id) { frame.SetId(id); });
    if (LdfNode* publisher = ChildNode(file, element, "Publisher")) {
        // Publishing is recorded on the frame and on the node, so both have to be set together. A
        // publisher that cannot be found leaves both sides without the link.
        frame.SetPublisher(publisher);
        publisher->AddPublishedFrame(&frame);
    }
    ReadUnsigned<uint8_t>(file, element, "Size", [&](uint8_t size) { frame.SetSize(size); });
    ForEachChild(element, "Signals", [&](const NanoXML& entry) {
        // In this list the element's name is the signal's name and its text is the bit offset. A
        // name the file does not hold is passed over without a line in the log, so the signals
        // must have been read first.
        LdfStandardSignal* signal = file.LookupStandardSignal(LdfWorkspace::EntryName(entry));
        if (signal == nullptr) {
            return;
        }
        uint32_t number = 0;
        if (!IntegerText(file, entry, number)) {
            return;
        }
        const auto offset = static_cast<uint16_t>(number);
        // The signal has one offset of its own, but the frame keeps a separate one for each place.
        // A signal at 0 in the first frame and at 8 in the second ends with its own offset 8,
        // while the first frame still answers 0 because the offset was passed to AddSignal.
        signal->SetOffset(offset);
        frame.AddSignal(signal, offset);
        // The signal points back to one frame, so for a signal carried by several frames the one
        // read last stays.
        signal->SetFrame(&frame);
        // Subscriptions are written on signals, and this loop derives from them which frames a
        // node listens to. It relies on the subscribers having been set while the signals were
        // read. A node subscribing to two signals of this frame is handed the frame twice.
        for (LdfNode* node : signal->GetSubscriberList()) {
            node->AddSubscribedFrame(&frame);
        }
    });
    // Any text but "true" leaves the frame as it is.
    if (ChildText(element, "Dynamic", text) && StringToBool(text)) {
        frame.SetDynamic();
    }
}

// Shared by sporadic and event-triggered frames, whose members are looked up among the
// unconditional frames alone. Those have to be read before either kind. The result of the look-up
// is passed on without a test.
template <class Frame>
void ReadFrameNames(Frame& frame, const NanoXML& element, NetConfigLdfFile& file)
{
    ForEachChild(element, "Frames", [&](const NanoXML& entry) {
        frame.AddFrame(file.LookupUnconditionalFrame(Text(entry)));
    });
}

// The names in "Frames" are references to frames already in the file; the sporadic frame has no ID
// or signals of its own in the element.
void ReadSporadicFrame(LdfSporadicFrame& frame, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Sporadic-frame") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        frame.SetName(text);
    }
    ReadFrameNames(frame, element, file);
}

void ReadEventTriggeredFrame(LdfEventTriggeredFrame& frame, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Event-triggered-frame") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        frame.SetName(text);
    }
    if (ChildText(element, "Collision_resolving_schedule_table", text)) {
        // ReadXml reads the schedule tables after the frames, because tasks name frames. In a
        // freshly made file this look-up therefore finds no table, and the frame is given one of
        // its own that carries the name.
        if (LdfScheduleTable* table = file.LookupScheduleTable(text)) {
            frame.SetCollisionResolvingScheduleTable(table);
        } else {
            frame.SetOwnedCollisionResolvingScheduleTable(std::make_unique<LdfScheduleTable>(text));
        }
    }
    ReadUnsigned<uint8_t>(file, element, "ID", [&](uint8_t id) { frame.SetId(id); });
    ReadFrameNames(frame, element, file);
}

void ReadDiagnosticFrame(LdfDiagnosticFrame& frame, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Diagnostic-frame") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        frame.SetName(text);
    }
    ReadUnsigned<uint8_t>(file, element, "ID", [&](uint8_t id) { frame.SetId(id); });
    ForEachChild(element, "Diagnostic-signals", [&](const NanoXML& entry) {
        LdfDiagnosticSignal* signal = file.LookupDiagnosticSignal(LdfWorkspace::EntryName(entry));
        if (signal == nullptr) {
            return;
        }
        uint32_t number = 0;
        if (!IntegerText(file, entry, number)) {
            return;
        }
        // No offset is passed to the frame here, in contrast to an unconditional frame: the
        // position is set on the signal itself, and a signal named by two diagnostic frames keeps
        // the offset and the frame read last.
        signal->SetOffset(static_cast<uint16_t>(number));
        frame.AddSignal(signal);
        signal->SetFrame(&frame);
    });
}

void ReadSignalGroup(LdfSignalGroup& group, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Signal-Group") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        group.SetName(text);
    }
    ReadUnsigned<uint8_t>(file, element, "Size", [&](uint8_t size) { group.SetSize(size); });
    ForEachChild(element, "Signals", [&](const NanoXML& entry) {
        LdfStandardSignal* signal = file.LookupStandardSignal(LdfWorkspace::EntryName(entry));
        if (signal == nullptr) {
            return;
        }
        uint32_t number = 0;
        if (!IntegerText(file, entry, number)) {
            return;
        }
        // The entry's text is the signal's own offset and the attribute below is its place inside
        // the group. This overwrites the offset set by the frames read earlier, but not the
        // offsets those frames stored for themselves.
        signal->SetOffset(static_cast<uint16_t>(number));
        // A missing attribute is no error, since files of the first form do not have it, and the
        // group offset then keeps its value. An attribute without a number fails the read and
        // leaves the signal out of the group.
        if (const NanoXmlString* offset = entry.FindAttribute("Group-offset")) {
            if (!IntegerText(file, entry, "Group-offset", std::string_view(*offset), number)) {
                return;
            }
            signal->SetGroupOffset(static_cast<uint16_t>(number));
        }
        group.AddSignal(signal);
        // The back link holds one group, so a signal listed in two groups points to the one read
        // last, though both groups list it.
        signal->SetSignalGroup(&group);
    });
}

// ---- Nodes and composite configurations ----

void ReadMasterNode(LdfMasterNode& node, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Master") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        node.SetName(text);
    }
    double value = 0.0;
    // Time base and jitter are set only from a readable number; otherwise the node keeps the
    // values it was made with, and the load does not fail over them.
    if (ReadDouble(element, "Time-base", value)) {
        node.SetTimeBase(value);
    }
    if (ReadDouble(element, "Jitter", value)) {
        node.SetJitter(value);
    }
    ReadUnsigned<uint32_t>(file, element, "Bit-length", [&](uint32_t length) { node.SetBitLength(length); });
    ReadUnsigned<uint8_t>(file, element, "Tolerant", [&](uint8_t tolerant) { node.SetTolerant(tolerant); });
    ReadUnsigned<uint32_t>(file, element, "Diagnostic-address", [&](uint32_t address) {
        node.SetDiagnosticAddress(address);
    });
}

void ReadProductId(LdfSlaveNode& node, const NanoXML& element, NetConfigLdfFile& file)
{
    auto product = std::make_unique<ProductId>();
    ReadUnsigned<uint16_t>(file, element, "Supplier-ID", [&](uint16_t id) { product->SetSupplierId(id); });
    ReadUnsigned<uint16_t>(file, element, "Function-ID", [&](uint16_t id) { product->SetFunctionId(id); });
    // The flag is set along with the value so that a variant of 0 can be told from no variant at
    // all. Supplier and function have no such flag.
    ReadUnsigned<uint8_t>(file, element, "Variant-ID", [&](uint8_t variant) {
        product->SetVariant(variant);
        product->SetHasVariant();
    });
    // The node takes the product over even when none of its numbers was present, so the presence
    // of the element itself is kept.
    node.SetProductId(std::move(product));
}

// A timing value with its given-flag; both stay when the text is no number.
template <class Set>
void ReadTiming(const NanoXML& attributes, std::string_view name, Set set)
{
    double value = 0.0;
    if (ReadDouble(attributes, name, value)) {
        set(value);
    }
}

void ReadSlaveAttributes(LdfSlaveNode& node, const NanoXML& attributes, NetConfigLdfFile& file)
{
    // The flag records that the element was there, even if it is empty, so it is set before any
    // field is read.
    node.SetHasAttributes();
    std::string text;
    if (ChildText(attributes, "Lin_protocol", text)) {
        node.SetLinProtocol(text);
    }
    ReadUnsigned<uint8_t>(file, attributes, "Configured_NAD", [&](uint8_t nad) { node.SetConfiguredNad(nad); });
    ReadUnsigned<uint8_t>(file, attributes, "Initial_NAD", [&](uint8_t nad) {
        node.SetInitialNad(nad);
        node.SetHasInitialNad();
    });
    if (const NanoXML* product = FindChild(attributes, "Product-ID")) {
        ReadProductId(node, *product, file);
    }
    if (ChildText(attributes, "Response_error", text)) {
        // Nodes are read before signals, because signals name their publisher and subscribers. The
        // signal is thus not yet known in a fresh file, and the name waits in the pending list
        // until ResolveResponseErrorSignals at the end of ReadXml. The pending entry points at the
        // node, whose address stays the same when its unique_ptr goes to the file.
        if (LdfStandardSignal* signal = file.LookupStandardSignal(text)) {
            node.SetResponseErrorSignal(signal);
        } else {
            file.AddPendingResponseErrorSignal(LdfPendingSignal(std::move(text), &node));
        }
    }
    if (const NanoXML* faultState = FindChild(attributes, "Fault_state_signals")) {
        for (const NanoXML* entry : faultState->GetChildren()) {
            if (entry->GetName().empty()) {
                continue;
            }
            // The flag is set by the first named entry, not by the container, so an empty
            // "Fault_state_signals" element leaves it off. It is set even if the signal has to
            // wait in the pending list.
            node.SetHasFaultStateSignals();
            std::string name = Text(*entry);
            if (LdfStandardSignal* signal = file.LookupStandardSignal(name)) {
                node.AddFaultStateSignal(signal);
            } else {
                file.AddPendingFaultStateSignal(LdfPendingSignal(std::move(name), &node));
            }
        }
    }
    ReadTiming(attributes, "P2_min", [&](double value) {
        node.SetP2Min(value);
        node.SetP2MinGiven();
    });
    ReadTiming(attributes, "ST_min", [&](double value) {
        node.SetStMin(value);
        node.SetHasStMin();
    });
    ReadTiming(attributes, "N_As_Timeout", [&](double value) {
        node.SetNAsTimeout(value);
        node.SetHasNAsTimeout();
    });
    ReadTiming(attributes, "N_Cr_Timeout", [&](double value) {
        node.SetNCrTimeout(value);
        node.SetHasNCrTimeout();
    });
    // The text may carry its unit: "40%" is read as 40, since the number reader stops at the first
    // character that is no digit. The flag tells a tolerance of 0 from none given.
    ReadUnsigned<uint8_t>(file, attributes, "Response_tolerance", [&](uint8_t percent) {
        node.SetResponseTolerance(percent);
        node.SetHasResponseTolerance();
    });
    ReadTiming(attributes, "Wakeup_time", [&](double value) {
        node.SetWakeupTime(value);
        node.SetHasWakeupTime();
    });
    ReadTiming(attributes, "Poweron_time", [&](double value) {
        node.SetPowerOnTime(value);
        node.SetHasPowerOnTime();
    });
    ForEachChild(attributes, "Configurable_frames", [&](const NanoXML& entry) {
        auto configurable = std::make_unique<ConfigurableFrame>();
        std::string name;
        if (ChildText(entry, "Name", name)) {
            if (LdfFrame* frame = file.LookupFrame(name)) {
                configurable->SetFrame(frame);
            } else {
                // Frames are read later than nodes, so in a fresh file the name is put aside for
                // ResolveConfigurableFrames. The raw pointer remains good after the entry is moved
                // into the node below, because the move passes on ownership and leaves the object
                // where it is.
                file.AddPendingConfigurableFrame(LdfPendingFrame(std::move(name), configurable.get()));
            }
        }
        ReadUnsigned<uint16_t>(file, entry, "Message-ID", [&](uint16_t id) {
            configurable->SetMessageId(id);
            configurable->SetHasMessageId();
        });
        // The entry is added even without a name or a message ID, which keeps the order and number
        // of the entries as written.
        node.AddConfigurableFrame(std::move(configurable));
    });
}

void ReadSlaveNode(LdfSlaveNode& node, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Slave") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        node.SetName(text);
    }
    if (const NanoXML* attributes = FindChild(element, "Attributes")) {
        ReadSlaveAttributes(node, *attributes, file);
    }
    ReadUnsigned<uint32_t>(file, element, "Diagnostic-address", [&](uint32_t address) {
        node.SetDiagnosticAddress(address);
    });
}

void ReadCompositeNodeGroup(CompositeNodeGroup& group, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Composite_node") {
        return;
    }
    // The setter is called in every case, with null when the name is missing, empty or unknown.
    // Configurations are read directly after the nodes, so that both the composite and the logical
    // nodes can be found.
    group.SetCompositeNode(ChildNode(file, element, "Name"));
    ForEachChild(element, "Logical-nodes", [&](const NanoXML& entry) {
        group.AddLogicalNode(NodeNamed(file, Text(entry)));
    });
}

void ReadConfiguration(LdfConfiguration& configuration, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Configuration") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        configuration.SetName(text);
    }
    ForEachChild(element, "Composite-nodes", [&](const NanoXML& entry) {
        auto group = std::make_unique<CompositeNodeGroup>();
        ReadCompositeNodeGroup(*group, entry, file);
        configuration.AddCompositeNodeGroup(std::move(group));
    });
}

// ---- Schedule tables and commands ----

// Sets the data byte of each "D1", "D2", ... child that is present.
template <class Command>
void ReadData(Command& command, const NanoXML& element, size_t count, NetConfigLdfFile& file)
{
    for (size_t i = 0; i < count; ++i) {
        // The byte's place comes from its name and not from its position among the children. With
        // only "D1" and "D3" present, indexes 0 and 2 are set and index 1 keeps its value.
        const std::string name = "D" + std::to_string(i + 1);
        ReadUnsigned<uint8_t>(file, element, name, [&](uint8_t value) { command.SetData(value, i); });
    }
}

// Serves the two commands that name a node and a frame. Here the frame may be of any kind, since
// LookupFrame is asked and not the look-up of unconditional frames. A non-empty name that is not
// found sets the frame to what the look-up returned.
template <class Command>
void ReadNodeAndFrame(Command& command, const NanoXML& element, NetConfigLdfFile& file)
{
    if (LdfNode* node = ChildNode(file, element, "Node")) {
        command.SetNode(node);
    }
    std::string name;
    if (ChildText(element, "Frame", name) && !name.empty()) {
        command.SetFrame(file.LookupFrame(name));
    }
}

// The element's name picks the command class, and each branch returns a new object owned by the
// caller. An unknown name gives null, which ReadTask hands on to the task. Fields that are missing
// keep what the command was made with.
std::unique_ptr<ScheduleTableCommand> ReadKeywordCommand(const NanoXML& element, NetConfigLdfFile& file)
{
    const NanoXmlString& name = element.GetName();
    if (name == "AssignNAD") {
        auto command = std::make_unique<AssignNadCommand>();
        if (LdfNode* node = ChildNode(file, element, "Node")) {
            command->SetNode(node);
        }
        ReadUnsigned<uint8_t>(file, element, "Initial_NAD", [&](uint8_t nad) { command->SetInitialNad(nad); });
        ReadUnsigned<uint8_t>(file, element, "NAD", [&](uint8_t nad) { command->SetNad(nad); });
        ReadUnsigned<uint16_t>(file, element, "Supplier_ID", [&](uint16_t id) { command->SetSupplierId(id); });
        ReadUnsigned<uint16_t>(file, element, "Function_ID", [&](uint16_t id) { command->SetFunctionId(id); });
        return command;
    }
    if (name == "ConditionalChangeNAD") {
        auto command = std::make_unique<ConditionalChangeNadCommand>();
        ReadUnsigned<uint8_t>(file, element, "NAD", [&](uint8_t value) { command->SetNad(value); });
        ReadUnsigned<uint8_t>(file, element, "Id", [&](uint8_t value) { command->SetId(value); });
        ReadUnsigned<uint8_t>(file, element, "Byte", [&](uint8_t value) { command->SetByte(value); });
        ReadUnsigned<uint8_t>(file, element, "Mask", [&](uint8_t value) { command->SetMask(value); });
        ReadUnsigned<uint8_t>(file, element, "Inv", [&](uint8_t value) { command->SetInv(value); });
        ReadUnsigned<uint8_t>(file, element, "New_NAD", [&](uint8_t value) { command->SetNewNad(value); });
        return command;
    }
    if (name == "DataDump") {
        auto command = std::make_unique<DataDumpCommand>();
        if (LdfNode* node = ChildNode(file, element, "Node")) {
            command->SetNode(node);
        }
        ReadData(*command, element, 5, file);
        return command;
    }
    if (name == "SaveConfiguration") {
        auto command = std::make_unique<SaveConfigurationCommand>();
        if (LdfNode* node = ChildNode(file, element, "Node")) {
            command->SetNode(node);
        }
        return command;
    }
    if (name == "AssignFrameIdRange") {
        auto command = std::make_unique<AssignFrameIdRangeCommand>();
        if (LdfNode* node = ChildNode(file, element, "Node")) {
            command->SetNode(node);
        }
        ReadUnsigned<uint8_t>(file, element, "Frame_index", [&](uint8_t index) { command->SetFrameIndex(index); });
        if (const NanoXML* pids = FindChild(element, "Frame_PIDS")) {
            size_t index = 0;
            for (const NanoXML* pid : pids->GetChildren()) {
                if (pid->GetName().empty()) {
                    continue;
                }
                // Stops after four PIDs, so the index given to SetFramePid stays within 0 to 3
                // however many children there are.
                if (index == 4) {
                    break;
                }
                uint32_t number = 0;
                if (IntegerText(file, *pid, number)) {
                    command->SetFramePid(static_cast<uint8_t>(number), index);
                }
                // The index also moves on past a text that is no number, so later PIDs keep their
                // place: of three entries with a bad second one, the first and third go to indexes
                // 0 and 2.
                ++index;
            }
        }
        // Whether PIDs were given is read from its own element and not inferred from the list
        // above. With the element missing, the flag is not set here.
        std::string given;
        if (ChildText(element, "Frame_PIDS_given", given) && StringToBool(given)) {
            command->SetHasFramePids();
        }
        return command;
    }
    if (name == "FreeFormat") {
        auto command = std::make_unique<FreeFormatCommand>();
        ReadData(*command, element, 8, file);
        return command;
    }
    if (name == "AssignFrameId") {
        auto command = std::make_unique<AssignFrameIdCommand>();
        ReadNodeAndFrame(*command, element, file);
        return command;
    }
    if (name == "UnassignFrameId") {
        auto command = std::make_unique<UnassignFrameIdCommand>();
        ReadNodeAndFrame(*command, element, file);
        return command;
    }
    return nullptr;
}

// The 8-bit delay as the C conversion reads it ("010ms" gives 8), and the
// delay as written: that number again, or the decimal fraction when the
// text holds one ("1.25ms").
void ReadDelay(Task& task, const NanoXML& delay, NetConfigLdfFile& file)
{
    const std::string text = delay.GetText();
    double value = 0.0;
    // The floating reading is tried first, and IntegerText, which logs and fails the load, runs
    // only when it does not succeed. A delay is thus refused when neither reading finds a number;
    // an empty text passes as 0.
    uint32_t whole = 0;
    // A fraction without its leading zero (".5ms") is a number too.
    if (!ParseLdfDouble(text, value) && !IntegerText(file, delay, whole)) {
        return;
    }
    size_t consumed = 0;
    // The number is parsed again because the test above may have ended before IntegerText ran, and
    // because the position where the integer stops is needed below.
    whole = ParseLdfUnsigned(text, &consumed);
    // The 8-bit delay drops the high bits while the milliseconds keep the whole number: "300ms"
    // gives a delay of 44 and 300 milliseconds.
    task.SetDelay(static_cast<uint8_t>(whole));
    double milliseconds = whole;
    // The character after the integer decides whether the decimal reading counts. "1.25ms" stops
    // at the point, giving delay 1 and 1.25 milliseconds; ".5ms" stops at once, giving 0 and 0.5.
    // "010ms" stops at "m" and keeps the 8 of the integer reading, where a decimal one would
    // differ.
    const bool fraction = consumed < text.size() && (text[consumed] == '.' || text[consumed] == 'e' ||
                                                     text[consumed] == 'E');
    if (fraction) {
        if (ParseLdfDouble(text, value)) {
            milliseconds = value;
        }
    }
    task.SetDelayMilliseconds(milliseconds);
}

void ReadTask(Task& task, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Task") {
        return;
    }
    const NanoXML* holder = FindChild(element, "Command");
    const NanoXML* command = nullptr;
    if (holder != nullptr) {
        // The holder is expected to have one command, so the first named child is taken and others
        // are not looked at.
        for (const NanoXML* child : holder->GetChildren()) {
            if (!child->GetName().empty()) {
                command = child;
                break;
            }
        }
    }
    // The frame is looked up by the entry's name, which may come from the "Name" attribute, while
    // the keywords are compared with the element's name. A frame called "DataDump" is thus read as
    // a frame command. Without a command element the task's command is not touched.
    if (command != nullptr) {
        // A frame's name wins over the keywords.
        if (LdfFrame* frame = file.LookupFrame(LdfWorkspace::EntryName(*command))) {
            task.SetCommand(std::make_unique<FrameCommand>(frame));
        } else {
            task.SetCommand(ReadKeywordCommand(*command, file));
        }
    }
    if (const NanoXML* delay = FindChild(element, "Delay")) {
        ReadDelay(task, *delay, file);
    }
}

void ReadScheduleTable(LdfScheduleTable& table, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Schedule-table") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        table.SetName(text);
    }
    // Tasks are added in the order of their elements, which is the order of the table. Their
    // commands may name any kind of frame, so ReadXml reads tables after all four kinds.
    ForEachChild(element, "Tasks", [&](const NanoXML& entry) {
        auto task = std::make_unique<Task>();
        ReadTask(*task, entry, file);
        table.AddTask(std::move(task));
    });
}

// ---- Encodings and representations ----

// The floating value of the child with the text it stands for: the "Text"
// attribute when there is one, else the child's text.
void ReadScaleOrOffset(const NanoXML& element, std::string_view name, double& value, std::string& text)
{
    const NanoXML* child = FindChild(element, name);
    if (child == nullptr) {
        return;
    }
    double parsed = 0.0;
    // Value and text change together or not at all: a child whose number cannot be read leaves
    // both as the caller set them, without failing the load.
    if (!ParseLdfDouble(child->GetText(), parsed)) {
        return;
    }
    value = parsed;
    // The number in the child may be written differently from the text it was made from, so the
    // attribute keeps the original spelling. Where the writer left it out, the child's own text
    // serves for both.
    if (!workspace::GetAttributeText(*child, "Text", text)) {
        text = child->GetText();
    }
}

void ReadLogicalValue(LdfLogicalValue& value, const NanoXML& element, NetConfigLdfFile& file)
{
    ReadUnsigned<uint32_t>(file, element, "Signal-value", [&](uint32_t raw) { value.SetSignalValue(raw); });
    std::string text;
    if (ChildText(element, "Text-info", text)) {
        value.SetTextInfo(text);
    }
}

void ReadPhysicalValue(LdfPhysicalValue& value, const NanoXML& element, NetConfigLdfFile& file)
{
    ReadUnsigned<uint32_t>(file, element, "Min-value", [&](uint32_t raw) { value.SetMinValue(raw); });
    ReadUnsigned<uint32_t>(file, element, "Max-value", [&](uint32_t raw) { value.SetMaxValue(raw); });
    // Starting from the value the object already has makes the setters below harmless when the
    // child is missing: the same number is written back, with an empty text.
    double number = value.GetScale();
    std::string text;
    ReadScaleOrOffset(element, "Scale", number, text);
    value.SetScale(number);
    value.SetScaleText(text);
    number = value.GetOffset();
    // The string still holds the text of the scale. Without clearing it, a missing or unreadable
    // "Offset" would give the offset the scale's text.
    text.clear();
    ReadScaleOrOffset(element, "Offset", number, text);
    value.SetOffset(number);
    value.SetOffsetText(text);
    if (ChildText(element, "Text-info", text)) {
        value.SetTextInfo(text);
    }
}

void ReadSignalEncodingType(LdfSignalEncodingType& type, const NanoXML& element, NetConfigLdfFile& file)
{
    if (element.GetName() != "Signal-encoding-type") {
        return;
    }
    std::string text;
    if (ChildText(element, "Name", text)) {
        type.SetName(text);
    }
    ForEachChild(element, "Values", [&](const NanoXML& entry) {
        // The element's name decides the kind of the entry, and a name outside these four is
        // passed over. The order of the values is kept.
        const NanoXmlString& name = entry.GetName();
        if (name == "Logical_value") {
            auto value = std::make_unique<LdfLogicalValue>();
            ReadLogicalValue(*value, entry, file);
            type.AddValue(std::move(value));
        } else if (name == "Physical_value") {
            auto value = std::make_unique<LdfPhysicalValue>();
            ReadPhysicalValue(*value, entry, file);
            type.AddValue(std::move(value));
        } else if (name == "bcd_value") {
            // A BCD or ASCII entry has no data beyond its kind, so the base class itself is used
            // and nothing is read from the element.
            type.AddValue(std::make_unique<LdfValue>(LdfValueType::Bcd));
        } else if (name == "ascii_value") {
            type.AddValue(std::make_unique<LdfValue>(LdfValueType::Ascii));
        }
    });
}

// False when a part of the representation could not be read; what could be
// read is kept, and an encoding type it names but the workspace lacks is
// made empty, so that later look-ups of it succeed.
bool ReadSignalRepresentation(LdfSignalRepresentation& representation, const NanoXML& element,
                              NetConfigLdfFile& file)
{
    if (element.GetName() != "Signal-representation") {
        file.AppendLog("Signal representation element is different that Signal-representation.\r\n");
        return false;
    }
    std::string name;
    // A missing name ends the reading here with the representation still empty; ReadXml adds it
    // all the same and reads the ones after it.
    if (!ChildText(element, "Signal-encoding-type", name)) {
        file.AppendLog("Missing signal encoding type element\r\n");
        return false;
    }
    bool result = true;
    LdfSignalEncodingType* type = file.LookupSignalEncodingType(name);
    if (type == nullptr) {
        file.AppendLog("Missing signal encoding type definition: " + LogQuote(name) + ".\r\n");
        // The new type belongs to the file, and the returned pointer is used for the links below.
        // A second representation naming the same type finds it and logs nothing, but the result
        // of the whole read stays false because of the first.
        type = file.AddSignalEncodingType(std::make_unique<LdfSignalEncodingType>(name));
        result = false;
    }
    const NanoXML* signals = FindChild(element, "Signals");
    // Without a signal list the function returns before the encoding type is set, so the
    // representation has none. That alone is not counted as a failure.
    if (signals == nullptr) {
        return result;
    }
    representation.SetEncodingType(type);
    for (const NanoXML* entry : signals->GetChildren()) {
        if (entry->GetName().empty()) {
            continue;
        }
        const std::string signalName = Text(*entry);
        LdfStandardSignal* signal = file.LookupStandardSignal(signalName);
        if (signal == nullptr) {
            file.AppendLog("Missing signal definition: " + LogQuote(signalName) + ".\r\n");
            result = false;
            // One unknown signal makes the result false but does not stop the loop, so the signals
            // after it still get their links.
            continue;
        }
        // The links the description's own reader makes, so that the values
        // come back with their signals.
        signal->SetEncodingType(type);
        // The link runs three ways: the signal knows its type, the type lists the signal, and the
        // representation lists it as well. A signal named by two representations keeps the type of
        // the later one, while both types list it.
        type->AddSignal(signal);
        representation.AddSignal(signal);
    }
    return result;
}

// ---- The header ----

void ReadHeader(NetConfigLdfFile& file, const NanoXML& element)
{
    // Each header field is optional and one that is missing leaves the file's value untouched. The
    // same string serves them all, which works because it is used only after a successful read.
    std::string text;
    if (ChildText(element, "Lin_protocol_version", text)) {
        file.SetProtocolVersion(text);
    }
    if (ChildText(element, "Lin_language_version", text)) {
        file.SetLanguageVersion(text);
    }
    double speed = 0.0;
    if (ReadDouble(element, "Lin_speed", speed)) {
        file.SetSpeed(speed);
    }
    if (ChildText(element, "Channel_name", text)) {
        file.SetChannelName(text);
    }
    if (ChildText(element, "Network_name", text)) {
        file.SetNetworkName(text);
    }
    if (ChildText(element, "LDF_file_revision", text)) {
        file.SetFileRevision(text);
    }
    ForEachChild(element, "Comments", [&](const NanoXML& comment) { file.AddComment(Text(comment)); });
    // The flag can only be switched on here. A missing element or a text that does not read as
    // true leaves the byte order the file was made with.
    if (ChildText(element, "LIN_sig_byte_order_big_endian", text) && StringToBool(text)) {
        file.SetBigEndianSignals();
    }
}

void ReadNodes(NetConfigLdfFile& file, const NanoXML& element)
{
    const NanoXML* nodes = FindChild(element, "Nodes");
    if (nodes == nullptr) {
        return;
    }
    // The master is added ahead of the slaves, and only the first "Master" element is taken. When
    // there is no "Nodes" element, later references to nodes find nothing and are left out or set
    // to null.
    if (const NanoXML* master = FindChild(*nodes, "Master")) {
        auto node = std::make_unique<LdfMasterNode>();
        ReadMasterNode(*node, *master, file);
        file.AddNode(std::move(node));
    }
    ForEachChild(*nodes, "Slaves", [&](const NanoXML& entry) {
        auto node = std::make_unique<LdfSlaveNode>();
        ReadSlaveNode(*node, entry, file);
        file.AddNode(std::move(node));
    });
}

} // namespace

std::string LdfWorkspace::EntryName(const NanoXML& entry)
{
    std::string name;
    if (!workspace::GetAttributeText(entry, "Name", name)) {
        name = entry.GetName();
    }
    return name;
}

// The order of the sections is part of the method: each reader looks up names among objects
// already added. Nodes come before signals, signals before frames, frames before schedule tables,
// and encoding types before representations. Moving a section up would lose its references, mostly
// without a line in the log.
bool LdfWorkspace::ReadXml(NetConfigLdfFile& file, const NanoXML& element)
{
    if (element.GetName() != "LDF") {
        return true;
    }
    bool result = true;
    ReadHeader(file, element);
    ReadNodes(file, element);
    ForEachChild(element, "Composite", [&](const NanoXML& entry) {
        auto configuration = std::make_unique<LdfConfiguration>();
        ReadConfiguration(*configuration, entry, file);
        file.AddConfiguration(std::move(configuration));
    });
    ForEachChild(element, "Signals", [&](const NanoXML& entry) {
        auto signal = std::make_unique<LdfStandardSignal>();
        ReadStandardSignal(*signal, entry, file);
        // The inner call takes ownership and gives back the plain pointer, which the outer call
        // then enters among the signals of every kind. The object is read before it is added, so
        // its own name is not yet found while it is being read. Frames below follow the same
        // pattern.
        file.AddSignal(file.AddStandardSignal(std::move(signal)));
    });
    ForEachChild(element, "Diagnostic-signals", [&](const NanoXML& entry) {
        auto signal = std::make_unique<LdfDiagnosticSignal>();
        ReadDiagnosticSignal(*signal, entry, file);
        file.AddSignal(file.AddDiagnosticSignal(std::move(signal)));
    });
    ForEachChild(element, "Frames", [&](const NanoXML& entry) {
        auto frame = std::make_unique<LdfUnconditionalFrame>();
        ReadUnconditionalFrame(*frame, entry, file);
        file.AddFrame(file.AddUnconditionalFrame(std::move(frame)));
    });
    ForEachChild(element, "Sporadic-frames", [&](const NanoXML& entry) {
        auto frame = std::make_unique<LdfSporadicFrame>();
        ReadSporadicFrame(*frame, entry, file);
        file.AddFrame(file.AddSporadicFrame(std::move(frame)));
    });
    ForEachChild(element, "Event-triggered-frames", [&](const NanoXML& entry) {
        auto frame = std::make_unique<LdfEventTriggeredFrame>();
        ReadEventTriggeredFrame(*frame, entry, file);
        file.AddFrame(file.AddEventTriggeredFrame(std::move(frame)));
    });
    ForEachChild(element, "Diagnostic-frames", [&](const NanoXML& entry) {
        auto frame = std::make_unique<LdfDiagnosticFrame>();
        ReadDiagnosticFrame(*frame, entry, file);
        file.AddFrame(file.AddDiagnosticFrame(std::move(frame)));
    });
    ForEachChild(element, "Schedule-tables", [&](const NanoXML& entry) {
        auto table = std::make_unique<LdfScheduleTable>();
        ReadScheduleTable(*table, entry, file);
        file.AddScheduleTable(std::move(table));
    });
    // Groups follow the frames, so the offsets written in the group entries are the ones the
    // signals keep as their own.
    ForEachChild(element, "Signal-groups", [&](const NanoXML& entry) {
        auto group = std::make_unique<LdfSignalGroup>();
        ReadSignalGroup(*group, entry, file);
        file.AddSignalGroup(std::move(group));
    });
    ForEachChild(element, "Signal-encoding-types", [&](const NanoXML& entry) {
        auto type = std::make_unique<LdfSignalEncodingType>();
        ReadSignalEncodingType(*type, entry, file);
        file.AddSignalEncodingType(std::move(type));
    });
    ForEachChild(element, "Signal-representation", [&](const NanoXML& entry) {
        auto representation = std::make_unique<LdfSignalRepresentation>();
        // The call stands before the && so that it runs even after an earlier failure. With the
        // operands the other way round, the first bad representation would leave all later ones
        // empty.
        result = ReadSignalRepresentation(*representation, entry, file) && result;
        file.AddSignalRepresentation(std::move(representation));
    });
    ForEachChild(element, "Save_notes", [&](const NanoXML& note) { ReadSaveNote(note, file); });
    // The names the slave nodes put aside are resolved now that all signals and frames are in the
    // file. The three calls have to come after those sections, or the pending names would again
    // find nothing.
    file.ResolveConfigurableFrames();
    file.ResolveResponseErrorSignals();
    file.ResolveFaultStateSignals();
    // An integer text that holds no number has failed the read.
    return result && file.IsLoaded();
}
