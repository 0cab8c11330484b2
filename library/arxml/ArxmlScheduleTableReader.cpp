/*
 * Turns the schedule tables of a LIN channel into the cluster's own form, one table at a time.
 * Each entry's tag is looked up in a fixed list of kinds, and a short-lived reader then fills in
 * its frame, slave, values and delay. An entry that cannot be used costs one log line and is
 * dropped, while the rest of its table goes on. Entries are read and logged in document order and
 * sorted by position only afterwards, so the order of the log lines does not follow the finished
 * table.
 */
#include "arxml/ArxmlScheduleTableReader.h"

#include "arxml/ArxmlCluster.h"
#include "arxml/ArxmlElementSearch.h"
#include "arxml/NetConfigArxmlFile.h"
#include "util/NumberParsing.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using arxml::FirstChild;
using arxml::FirstPduRef;
using arxml::LinkTarget;
using arxml::ShortNameOf;

namespace {

// The kind of each entry element, with the child that names its frame
// triggering (empty for an entry that names none).
struct EntryKind {
    std::string_view tag;
    NetScheduleCommand command;
    // When not empty, the frame is mandatory too: the entry is dropped if this child leads to
    // none.
    std::string_view triggeringRef;
};

// Tags must match exactly. Two tags share FreeFormat, so the command alone does not tell which
// element an entry came from.
constexpr EntryKind kEntryKinds[] = {
    {"APPLICATION-ENTRY", NetScheduleCommand::Frame, "FRAME-TRIGGERING-REF"},
    {"ASSIGN-NAD", NetScheduleCommand::AssignNad, ""},
    {"CONDITIONAL-CHANGE-NAD", NetScheduleCommand::ConditionalChangeNad, ""},
    {"DATA-DUMP-ENTRY", NetScheduleCommand::DataDump, ""},
    {"SAVE-CONFIGURATION-ENTRY", NetScheduleCommand::SaveConfiguration, ""},
    {"ASSIGN-FRAME-ID-RANGE", NetScheduleCommand::AssignFrameIdRange, ""},
    {"FREE-FORMAT", NetScheduleCommand::FreeFormat, ""},
    {"FREE-FORMAT-ENTRY", NetScheduleCommand::FreeFormat, ""},
    {"ASSIGN-FRAME-ID", NetScheduleCommand::AssignFrameId, "ASSIGNED-FRAME-TRIGGERING-REF"},
    {"UNASSIGN-FRAME-ID", NetScheduleCommand::UnassignFrameId, "UNASSIGNED-FRAME-TRIGGERING-REF"},
};

// The result points into the constant list, so it stays valid; null marks a tag that the caller
// logs and skips.
const EntryKind* KindOf(std::string_view tag)
{
    for (const EntryKind& kind : kEntryKinds) {
        if (kind.tag == tag) {
            return &kind;
        }
    }
    return nullptr;
}

// The number of the child's text; false when there is no child or its text
// does not start with a digit.
bool ReadValue(const NanoXML* element, std::string_view tag, uint32_t* value)
{
    // Leading white space is accepted, but a sign is not: " 12" passes, "-1" and "+1" fail. On
    // failure the target keeps its value, which lets callers preset a default.
    const std::string text = arxml::TextOf(FirstChild(element, tag));
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos || text[start] < '0' || text[start] > '9') {
        return false;
    }
    *value = arxml::ParseUnsigned32(text);
    return true;
}

// Reads the entry's data for its kind; false, with a line, when a value the
// kind needs is missing.
class EntryReader {
public:
    EntryReader(NetConfigArxmlFile& file, const std::string& tableName, const NanoXML* entry)
        : file_(file), tableName_(tableName), entry_(entry)
    {
    }

    // The frame comes first because the delay's log line names it. After false the entry may be
    // half filled, so the caller must discard it.
    bool Read(const EntryKind& kind, ArxmlScheduleEntry& read)
    {
        read.command = kind.command;
        if (!kind.triggeringRef.empty() && !ReadFrame(kind.triggeringRef, read)) {
            return false;
        }
        if (kind.command != NetScheduleCommand::Frame) {
            read.node = AssignedSlave();
        }
        if (!ReadValues(kind.command, read.values)) {
            return false;
        }
        ReadDelay(read);
        return true;
    }

private:
    void Log(const std::string& what)
    {
        file_.AppendLog("Schedule table: " + tableName_ + ": its entry " + entry_->name + " " + what + ".\r\n");
    }

    // The frame of the triggering the child names, its first PDU and the
    // triggering's identifier.
    bool ReadFrame(std::string_view referenceTag, ArxmlScheduleEntry& read)
    {
        // The log tells an entry without the reference from one whose reference leads to no frame,
        // and quotes the text of the latter.
        const NanoXML* reference = FirstChild(entry_, referenceTag);
        const NanoXML* triggering = LinkTarget(reference);
        const NanoXML* frame = triggering != nullptr ? LinkTarget(FirstChild(triggering, "FRAME-REF")) : nullptr;
        if (frame == nullptr) {
            Log(reference != nullptr ? "names no frame triggering with a frame (" + reference->GetText() + "): left out"
                                     : "sends no frame: left out");
            return false;
        }
        read.frame = ShortNameOf(frame);
        if (const NanoXML* pduRef = FirstPduRef(frame)) {
            read.pdu = file_.FindReferencedPdu(pduRef);
        }
        // One PDU can be sent by several triggerings; the identifier lets the conversion to the
        // network model pick the message of this one.
        if (const NanoXML* identifier = FirstChild(triggering, "IDENTIFIER")) {
            read.id = arxml::ParseUnsigned32(identifier->GetText());
        }
        return true;
    }

    // The ECU of the slave controller (or slave configuration) the entry is
    // for; empty when it names none that the file has.
    std::string AssignedSlave() const
    {
        // The controller reference is tried first; the slave configuration counts only when that
        // gives no ECU. Finding neither is not logged and does not drop the entry.
        for (const char* tag : {"ASSIGNED-CONTROLLER-REF", "ASSIGNED-LIN-SLAVE-CONFIG-REF"}) {
            if (const NanoXML* instance = arxml::EcuInstanceOf(LinkTarget(FirstChild(entry_, tag)))) {
                return ShortNameOf(instance);
            }
        }
        return {};
    }

    // Appends in the order of the tags, since the values carry no names and are told apart by
    // position alone. The first missing one ends the reading, as a gap would shift those after it.
    bool ReadNamedValues(std::initializer_list<std::string_view> tags, std::vector<uint32_t>& values)
    {
        for (const std::string_view tag : tags) {
            uint32_t value = 0;
            if (!ReadValue(entry_, tag, &value)) {
                Log("gives no " + std::string(tag) + ": left out");
                return false;
            }
            values.push_back(value);
        }
        return true;
    }

    // The numbers of the BYTE-VALUES in document order.
    void ReadBytes(std::vector<uint32_t>& values) const
    {
        // Without this element the entry is still kept, with no values.
        const NanoXML* bytes = FirstChild(entry_, "BYTE-VALUES");
        if (bytes == nullptr) {
            return;
        }
        for (const NanoXML* byte : bytes->children) {
            // Elements without text are passed over and leave no gap, so the bytes after them move
            // up.
            const std::string text = arxml::IsText(byte) ? std::string() : byte->GetText();
            if (!text.empty()) {
                values.push_back(arxml::ParseUnsigned32(text));
            }
        }
    }

    // The start index, then the PIDs ordered by their INDEX.
    bool ReadFrameIdRange(std::vector<uint32_t>& values)
    {
        // Has to run before the PIDs are appended, so that the start index is the first value.
        if (!ReadNamedValues({"START-INDEX"}, values)) {
            return false;
        }
        std::vector<std::pair<uint32_t, uint32_t>> pids;
        if (const NanoXML* list = FirstChild(entry_, "FRAME-PIDS")) {
            for (const NanoXML* pid : list->children) {
                uint32_t index = 0;
                uint32_t value = 0;
                if (!arxml::IsText(pid) && ReadValue(pid, "PID", &value)) {
                    // The result is ignored on purpose: a PID without an INDEX keeps 0 and sorts
                    // to the front.
                    ReadValue(pid, "INDEX", &index);
                    pids.emplace_back(index, value);
                }
            }
        }
        // Compares the index alone, so PIDs of equal index stay in document order. With start
        // index 4 and the (index, PID) pairs (1, 32) and (0, 16), the values become 4, 16, 32.
        std::stable_sort(pids.begin(), pids.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
        for (const auto& pid : pids) {
            values.push_back(pid.second);
        }
        return true;
    }

    // Kinds that fall to the default carry no values and cannot fail here.
    bool ReadValues(NetScheduleCommand command, std::vector<uint32_t>& values)
    {
        switch (command) {
        case NetScheduleCommand::ConditionalChangeNad:
            return ReadNamedValues({"ID", "BYTE", "MASK", "INVERT", "NEW-NAD"}, values);
        case NetScheduleCommand::DataDump:
        case NetScheduleCommand::FreeFormat:
            ReadBytes(values);
            return true;
        case NetScheduleCommand::AssignFrameIdRange:
            return ReadFrameIdRange(values);
        default:
            return true;
        }
    }

    // A missing or unreadable delay never drops the entry. For a frame entry the log gives the
    // frame's name, because the tag is the same for all of them.
    void ReadDelay(ArxmlScheduleEntry& read)
    {
        double seconds = 0;
        const NanoXML* delay = FirstChild(entry_, "DELAY");
        if (delay != nullptr && ParseFloating(delay->GetText(), &seconds)) {
            read.delaySeconds = seconds;
        } else if (read.command == NetScheduleCommand::Frame) {
            file_.AppendLog("Schedule table: " + tableName_ + ": the entry of frame " + read.frame +
                            " gives no delay: 0 ms.\r\n");
        } else {
            Log("gives no delay: 0 ms");
        }
    }

    NetConfigArxmlFile& file_;
    // Refers to the caller's string, so a reader must not outlive the table it was made for.
    const std::string& tableName_;
    const NanoXML* entry_;
};

} // namespace

void ReadLinScheduleTables(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* channel)
{
    const NanoXML* tables = FirstChild(channel, "SCHEDULE-TABLES");
    if (tables == nullptr) {
        return;
    }
    // Every child element is taken as a table, whatever its tag.
    for (const NanoXML* element : tables->children) {
        if (arxml::IsText(element)) {
            continue;
        }
        ArxmlScheduleTable table;
        table.name = ShortNameOf(element);
        std::vector<std::pair<uint32_t, ArxmlScheduleEntry>> entries;
        if (const NanoXML* list = FirstChild(element, "TABLE-ENTRYS")) {
            for (const NanoXML* entry : list->children) {
                if (arxml::IsText(entry)) {
                    continue;
                }
                const EntryKind* kind = KindOf(entry->name);
                ArxmlScheduleEntry read;
                if (kind == nullptr) {
                    file.AppendLog("Schedule table: " + table.name + ": its entry " + entry->name +
                                   " sends no frame: left out.\r\n");
                    continue;
                }
                if (!EntryReader(file, table.name, entry).Read(*kind, read)) {
                    continue;
                }
                // An entry without a position counts as 0: positions 2, none and 1 end up as none,
                // 1, 2.
                const NanoXML* position = FirstChild(entry, "POSITION-IN-TABLE");
                entries.emplace_back(position != nullptr ? arxml::ParseUnsigned32(position->GetText()) : 0,
                                     std::move(read));
            }
        }
        // Sorting by position alone, and stably, keeps the file order among equal positions.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
        for (auto& entry : entries) {
            table.entries.push_back(std::move(entry.second));
        }
        // Added even when no entry was kept, so the table's name is not lost.
        cluster.AddScheduleTable(std::move(table));
    }
}
