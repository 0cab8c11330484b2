/*
 * Fills PDUs with the timing, signals and signal groups of release-3 elements. ReadPdusR3 hands
 * the search to ReadPdusByKind, and control comes back through ReadPdu to
 * ReadPduTimingAndSignalsR3 for each PDU element of a schema below 4. Each mapping there gives a
 * signal with its placement, or a group whose members are looked up among the PDU's signals.
 * Missing lengths and targets are logged and reading goes on.
 */
#include "arxml/ArxmlPduReaderR3.h"

#include "arxml/ArxmlElementSearch.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlPduReaderR4.h"
#include "arxml/ArxmlSignal.h"
#include "arxml/ArxmlSignalGroup.h"
#include "arxml/NetConfigArxmlFile.h"
#include "util/NumberParsing.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string>
#include <vector>

using arxml::FindReachable;
using arxml::FirstChild;
using arxml::ShortNameOf;

namespace {

// Depth of the searches from an I-SIGNAL to its system signal (group) and
// from a group to its members.
constexpr uint64_t kSystemSignalDepth = 20;
constexpr int32_t kMemberDepth = 20;
// Mode of NanoXML::FindAllMatching: the whole tag or text.
constexpr int kExact = 1;

// The text of cause must bring its own trailing blank, as the name follows it directly.
void LogLine(NetConfigArxmlFile& file, const char* cause, const std::string& name)
{
    file.AppendLog(cause);
    file.AppendLog(name);
    file.AppendLog(".\r\n");
}

bool ReadFloatingOf(const NanoXML* element, double* value)
{
    return element != nullptr && ParseFloating(element->GetText(), value);
}

void ReadTimingR3(ArxmlPdu& pdu, const NanoXML* element)
{
    const NanoXML* timing = FirstChild(element, "I-PDU-TIMING-SPECIFICATION");
    if (timing == nullptr) {
        return;
    }
    // Shared by the reads below; a setter runs only after its own parse succeeded, so a value left
    // from an earlier read is not stored again.
    double seconds = 0;
    if (const NanoXML* cyclic = FirstChild(timing, "CYCLIC-TIMING")) {
        if (ReadFloatingOf(FirstChild(FirstChild(cyclic, "REPEATING-TIME"), "VALUE"), &seconds)) {
            pdu.SetRepeatingTime(seconds);
        }
        if (ReadFloatingOf(FirstChild(FirstChild(cyclic, "STARTING-TIME"), "VALUE"), &seconds)) {
            pdu.SetStartingTime(seconds);
        }
    }
    if (const NanoXML* repeats = FirstChild(FirstChild(timing, "EVENT-CONTROLLED-TIMING"), "NUMBER-OF-REPEATS")) {
        // The cast keeps the low 8 bits: 255 stays 255, but 256 would be stored as 0.
        pdu.SetNumberOfRepetitions(static_cast<uint8_t>(arxml::ParseUnsigned32(repeats->GetText())));
    }
    if (ReadFloatingOf(FirstChild(timing, "MINIMUM-DELAY"), &seconds)) {
        pdu.SetMinimumDelay(seconds);
    }
}

void ReadMappingR3(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* mapping)
{
    static const std::string groupTag = "SYSTEM-SIGNAL-GROUP";
    static const std::string signalTag = "SYSTEM-SIGNAL";
    ArxmlSignal* signal = nullptr;
    if (const NanoXML* iSignal = mapping->FindLinkedChild("I-SIGNAL")) {
        // The group is tried first, so an I-SIGNAL that reaches both a group and a system signal
        // becomes a group.
        if (const NanoXML* groupElement = FindReachable(iSignal, groupTag, kSystemSignalDepth)) {
            auto group = std::make_unique<ArxmlSignalGroup>();
            // Taken before the move, which leaves the unique_ptr empty.
            ArxmlSignalGroup& added = *group;
            pdu.AddSignalGroup(std::move(group));
            // Needed before the next call, which finds the members through the group's PDU and
            // adds none without it.
            added.SetPdu(&pdu);
            ReadSystemSignalGroup(file, added, groupElement);
        } else if (const NanoXML* systemSignal = FindReachable(iSignal, signalTag, kSystemSignalDepth)) {
            auto created = std::make_unique<ArxmlSignal>();
            signal = created.get();
            pdu.AddSignal(std::move(created));
            signal->SetPdu(&pdu);
            // Has to precede ReadPlacement, which needs the bit size when the mapping gives no
            // byte order: start bit 6 with 2 bits makes 8 and fits one byte, with 3 bits it makes
            // 9 and the order is logged as missing.
            ReadSignalR3(file, *signal, systemSignal);
        } else {
            LogLine(file, "No system signal or system signal group for: ", ShortNameOf(iSignal));
        }
    } else {
        // Logs only a reference that has no link; a mapping without a signal reference passes
        // silently.
        LogUnresolvedSignal(file, pdu, mapping);
    }
    // A group gets no start bit.
    if (signal == nullptr) {
        return;
    }
    // Release-3 mappings written by other tools carry the byte order too.
    ReadPlacement(file, *signal, mapping);
}

} // namespace

void ReadPdusR3(NetConfigArxmlFile& file, const NanoXML* autosar)
{
    // Package names are the author's ("PDUS", sub-packages of it, any
    // other): the PDUs are found by their kind.
    if (!ReadPdusByKind(file, autosar)) {
        file.AppendLog("No PDU element in the file: no PDUs read.\r\n");
    }
}

void ReadPduTimingAndSignalsR3(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element)
{
    ReadTimingR3(pdu, element);
    const NanoXML* mappings = FirstChild(element, "SIGNAL-TO-PDU-MAPPINGS");
    if (mappings == nullptr) {
        return;
    }
    // Document order counts: a group can pick up only signals whose mappings were read before its
    // own.
    for (const NanoXML* mapping : mappings->children) {
        if (!arxml::IsText(mapping)) {
            ReadMappingR3(file, pdu, mapping);
        }
    }
}

void ReadSignalR3(NetConfigArxmlFile& file, ArxmlSignal& signal, const NanoXML* systemSignal)
{
    // Takes the system signal's name, not the I-SIGNAL's, because ReadSystemSignalGroup looks
    // members up by it.
    signal.SetName(ShortNameOf(systemSignal));
    if (const NanoXML* length = FirstChild(systemSignal, "LENGTH")) {
        signal.SetBitSize(static_cast<uint16_t>(arxml::ParseUnsigned32(length->GetText())));
    } else {
        LogLine(file, "Missing bit size of signal: ", signal.GetName());
    }
    // The computation method of the system signal's data type.
    ReadSignalScale(signal, systemSignal);
}

void ReadSystemSignalGroup(NetConfigArxmlFile& file, ArxmlSignalGroup& group, const NanoXML* element)
{
    if (element == nullptr) {
        return;
    }
    group.SetName(ShortNameOf(element));
    std::vector<NanoXML*> members;
    // Exact matching keeps longer tags such as SYSTEM-SIGNAL-REF out of the members.
    element->FindAllMatching(members, "SYSTEM-SIGNAL", kMemberDepth, kExact);
    if (members.empty()) {
        LogLine(file, "0 system signals for system signal group: ", group.GetName());
        return;
    }
    const IArxmlPdu* pdu = group.GetPdu();
    for (const NanoXML* member : members) {
        if (pdu == nullptr) {
            break;
        }
        const std::string name = ShortNameOf(member);
        // The downcast relies on the PDU's signals being ArxmlSignal objects, as ReadMappingR3
        // creates them.
        group.AddSignal(static_cast<ArxmlSignal*>(pdu->FindSignalByName(name.c_str())));
    }
}
