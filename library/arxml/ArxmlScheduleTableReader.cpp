#include "arxml/ArxmlScheduleTableReader.h"

#include "arxml/ArxmlCluster.h"
#include "arxml/ArxmlElementSearch.h"
#include "arxml/NetConfigArxmlFile.h"
#include "util/NumberParsing.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using arxml::FindLevelByLevel;
using arxml::FirstChild;
using arxml::LinkTarget;
using arxml::ShortNameOf;

namespace {

// The first PDU-REF of the frame: that of its first PDU-TO-FRAME-MAPPING,
// else the first one below it.
const NanoXML* FirstPduRef(const NanoXML* frame)
{
    static const std::string pduRefTag = "PDU-REF";
    if (const NanoXML* mappings = FirstChild(frame, "PDU-TO-FRAME-MAPPINGS")) {
        for (const NanoXML* mapping : mappings->children) {
            if (const NanoXML* reference = arxml::IsText(mapping) ? nullptr : FirstChild(mapping, "PDU-REF")) {
                return reference;
            }
        }
        return nullptr;
    }
    return FindLevelByLevel(frame, pduRefTag);
}

// The entry's frame and delay; false, with a line, when it sends none.
bool ReadEntry(NetConfigArxmlFile& file, const std::string& tableName, const NanoXML* entry,
               ArxmlScheduleEntry& read)
{
    const NanoXML* reference = FirstChild(entry, "FRAME-TRIGGERING-REF");
    const NanoXML* triggering = LinkTarget(reference);
    const NanoXML* frame = triggering != nullptr ? LinkTarget(FirstChild(triggering, "FRAME-REF")) : nullptr;
    if (frame == nullptr) {
        file.AppendLog("Schedule table: " + tableName + ": its entry " + entry->name +
                       (reference != nullptr ? " names no frame triggering with a frame (" + reference->GetText() + ")"
                                             : " sends no frame") +
                       ": left out.\r\n");
        return false;
    }
    read.frame = ShortNameOf(frame);
    if (const NanoXML* pduRef = FirstPduRef(frame)) {
        read.pdu = file.FindReferencedPdu(pduRef);
    }
    double seconds = 0;
    const NanoXML* delay = FirstChild(entry, "DELAY");
    if (delay != nullptr && ParseFloating(delay->GetText(), &seconds)) {
        read.delaySeconds = seconds;
    } else {
        file.AppendLog("Schedule table: " + tableName + ": the entry of frame " + read.frame +
                       " gives no delay: 0 ms.\r\n");
    }
    return true;
}

} // namespace

void ReadLinScheduleTables(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* channel)
{
    const NanoXML* tables = FirstChild(channel, "SCHEDULE-TABLES");
    if (tables == nullptr) {
        return;
    }
    for (const NanoXML* element : tables->children) {
        if (arxml::IsText(element)) {
            continue;
        }
        ArxmlScheduleTable table;
        table.name = ShortNameOf(element);
        std::vector<std::pair<uint32_t, ArxmlScheduleEntry>> entries;
        if (const NanoXML* list = FirstChild(element, "TABLE-ENTRYS")) {
            for (const NanoXML* entry : list->children) {
                ArxmlScheduleEntry read;
                if (arxml::IsText(entry) || !ReadEntry(file, table.name, entry, read)) {
                    continue;
                }
                const NanoXML* position = FirstChild(entry, "POSITION-IN-TABLE");
                entries.emplace_back(position != nullptr ? arxml::ParseUnsigned32(position->GetText()) : 0,
                                     std::move(read));
            }
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
        for (auto& entry : entries) {
            table.entries.push_back(std::move(entry.second));
        }
        cluster.AddScheduleTable(std::move(table));
    }
}
