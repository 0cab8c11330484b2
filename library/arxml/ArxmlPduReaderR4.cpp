#include "arxml/ArxmlPduReaderR4.h"

#include "arxml/ArxmlElementSearch.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlPduReaderR3.h"
#include "arxml/ArxmlSignal.h"
#include "arxml/NetConfigArxmlFile.h"
#include "util/NumberParsing.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string>

using arxml::FindLevelByLevel;
using arxml::FindReachable;
using arxml::FirstChild;
using arxml::LinkTarget;
using arxml::ShortNameOf;
using arxml::TextOf;

namespace {

// Depths of the searches that follow references.
constexpr uint64_t kSystemSignalDepth = 20;
constexpr uint64_t kPropertyDepth = 3;

void LogLine(NetConfigArxmlFile& file, const char* cause, const std::string& name)
{
    file.AppendLog(cause);
    file.AppendLog(name);
    file.AppendLog(".\r\n");
}

// The floating value of the element's text; false (nothing set) when there
// is no element or no number.
bool ReadFloatingOf(const NanoXML* element, double* value)
{
    return element != nullptr && ParseFloating(element->GetText(), value);
}

bool ReadDecimalOf(const NanoXML* element, uint64_t* value)
{
    return element != nullptr && ParseDecimalUnsigned64(element->GetText(), value);
}

// The text of a computation scale: its DESC entries joined, else the text of
// COMPU-CONST/VT (the usual form of a TEXTTABLE scale); empty when neither.
std::string ScaleText(const NanoXML* scale)
{
    if (const NanoXML* desc = FirstChild(scale, "DESC")) {
        return arxml::JoinedChildTexts(desc);
    }
    return TextOf(FirstChild(FirstChild(scale, "COMPU-CONST"), "VT"));
}

void ReadLimitsAndUnit(ArxmlSignal& signal, const NanoXML* systemSignal)
{
    static const std::string constraintRef = "DATA-CONSTR-REF";
    static const std::string physical = "PHYS-CONSTRS";
    static const std::string internal = "INTERNAL-CONSTRS";
    const NanoXML* constraint = LinkTarget(FindReachable(systemSignal, constraintRef, kPropertyDepth));
    if (constraint == nullptr) {
        return;
    }
    const NanoXML* limits = FindReachable(constraint, physical, kPropertyDepth);
    if (limits == nullptr) {
        limits = FindReachable(constraint, internal, kPropertyDepth);
    }
    if (limits == nullptr) {
        return;
    }
    uint64_t value = 0;
    if (ReadDecimalOf(FirstChild(limits, "LOWER-LIMIT"), &value)) {
        signal.SetMinimum(value);
    }
    if (ReadDecimalOf(FirstChild(limits, "UPPER-LIMIT"), &value)) {
        signal.SetMaximum(value);
    }
    const NanoXML* unit = LinkTarget(FirstChild(limits, "UNIT-REF"));
    if (const NanoXML* displayName = FirstChild(unit, "DISPLAY-NAME")) {
        signal.SetUnit(displayName->GetText());
    }
}

void ReadValueTable(ArxmlSignal& signal, const NanoXML* systemSignal)
{
    static const std::string methodRef = "COMPU-METHOD-REF";
    static const std::string scales = "COMPU-SCALES";
    const NanoXML* method = LinkTarget(FindReachable(systemSignal, methodRef, kPropertyDepth));
    const NanoXML* scaleList = FindReachable(method, scales, kPropertyDepth);
    if (scaleList == nullptr) {
        return;
    }
    for (const NanoXML* scale : scaleList->children) {
        if (arxml::IsText(scale)) {
            continue;
        }
        std::string text = ScaleText(scale);
        uint64_t value = 0;
        // A limit that is no decimal number ("-INF") or all 64 bits set
        // (-1) names no table entry.
        if (!ReadDecimalOf(FirstChild(scale, "UPPER-LIMIT"), &value) || value == UINT64_MAX || text.empty()) {
            continue;
        }
        signal.SetValueText(value, std::move(text));
    }
}

} // namespace

void ReadPdusR4(NetConfigArxmlFile& file, const NanoXML* autosar)
{
    static const std::string elementsTag = "ELEMENTS";
    const ArxmlRefs* index = file.GetReferenceIndex();
    const NanoXML* packages[] = {arxml::FindPackage(index, autosar, "PDU"), arxml::FindPackage(index, autosar, "Pdus")};
    if (packages[0] == nullptr && packages[1] == nullptr) {
        file.AppendLog("No AR-PACKAGE named PDU or Pdus: no PDUs read.\r\n");
        return;
    }
    for (const NanoXML* package : packages) {
        const NanoXML* elements = FindLevelByLevel(package, elementsTag);
        if (elements == nullptr) {
            continue;
        }
        for (const NanoXML* element : elements->children) {
            if (arxml::IsText(element)) {
                continue;
            }
            auto created = std::make_unique<ArxmlPdu>();
            created->SetName(ShortNameOf(element));
            ArxmlPdu* pdu = file.AppendPdu(std::move(created));
            ReadPdu(file, *pdu, element);
        }
    }
}

void ReadPdu(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element)
{
    if (const NanoXML* shortName = FirstChild(element, "SHORT-NAME")) {
        pdu.SetName(shortName->GetText());
    }
    if (const NanoXML* length = FirstChild(element, "LENGTH")) {
        pdu.SetLength(static_cast<uint16_t>(ParseCUnsigned32(length->GetText())));
    } else {
        LogLine(file, "Missing length of pdu: ", pdu.GetName());
    }
    if (const NanoXML* pattern = FirstChild(element, "UNUSED-BIT-PATTERN")) {
        pdu.SetUnusedBitPattern(static_cast<uint16_t>(ParseCUnsigned32(pattern->GetText())));
    }
    if (file.GetSchemaVersion().major < 4) {
        ReadPduTimingAndSignalsR3(file, pdu, element);
    } else {
        ReadPduTimingAndSignalsR4(file, pdu, element);
    }
}

namespace {

void ReadTimingR4(ArxmlPdu& pdu, const NanoXML* element)
{
    static const std::string timingTag = "I-PDU-TIMING";
    static const std::string cyclicTag = "CYCLIC-TIMING";
    static const std::string eventTag = "EVENT-CONTROLLED-TIMING";
    const NanoXML* timing = FindLevelByLevel(element, timingTag);
    if (timing == nullptr) {
        return;
    }
    double seconds = 0;
    if (const NanoXML* cyclic = FindLevelByLevel(timing, cyclicTag)) {
        if (ReadFloatingOf(FirstChild(FirstChild(cyclic, "TIME-PERIOD"), "VALUE"), &seconds)) {
            pdu.SetRepeatingTime(seconds);
        }
        if (ReadFloatingOf(FirstChild(FirstChild(cyclic, "TIME-OFFSET"), "VALUE"), &seconds)) {
            pdu.SetStartingTime(seconds);
        }
    }
    if (const NanoXML* event = FindLevelByLevel(timing, eventTag)) {
        if (const NanoXML* repetitions = FirstChild(event, "NUMBER-OF-REPETITIONS")) {
            pdu.SetNumberOfRepetitions(static_cast<uint8_t>(ParseCUnsigned32(repetitions->GetText())));
        }
    }
    if (ReadFloatingOf(FirstChild(timing, "MINIMUM-DELAY"), &seconds)) {
        pdu.SetMinimumDelay(seconds);
    }
}

void ReadMapping(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* mapping)
{
    ArxmlSignal* signal = nullptr;
    if (const NanoXML* iSignal = mapping->FindLinkedChild("I-SIGNAL")) {
        auto created = std::make_unique<ArxmlSignal>();
        signal = created.get();
        pdu.AddSignal(std::move(created));
        signal->SetPdu(&pdu);
        signal->SetName(ShortNameOf(iSignal));
        ReadISignalR4(file, *signal, iSignal);
    }
    // A mapping without I-SIGNAL target (a signal group, or a reference
    // without target) creates nothing and logs nothing.
    if (signal == nullptr) {
        return;
    }
    if (const NanoXML* order = FirstChild(mapping, "PACKING-BYTE-ORDER")) {
        signal->SetByteOrder(order->GetText() == "MOST-SIGNIFICANT-BYTE-FIRST" ? '0' : '1');
    } else {
        LogLine(file, "Missing start bit of signal: ", signal->GetName());
    }
    if (const NanoXML* start = FirstChild(mapping, "START-POSITION")) {
        signal->SetStartBit(static_cast<uint16_t>(ParseCUnsigned32(start->GetText())));
    } else {
        LogLine(file, "Missing start bit of signal: ", signal->GetName());
    }
}

} // namespace

void ReadPduTimingAndSignalsR4(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element)
{
    ReadTimingR4(pdu, element);
    const NanoXML* mappings = FirstChild(element, "I-SIGNAL-TO-PDU-MAPPINGS");
    if (mappings == nullptr) {
        return;
    }
    for (const NanoXML* mapping : mappings->children) {
        if (arxml::IsText(mapping)) {
            continue;
        }
        ReadMapping(file, pdu, mapping);
    }
}

void ReadISignalR4(NetConfigArxmlFile& file, ArxmlSignal& signal, const NanoXML* iSignal)
{
    static const std::string systemSignalTag = "SYSTEM-SIGNAL";
    signal.SetName(ShortNameOf(iSignal));
    if (const NanoXML* length = FirstChild(iSignal, "LENGTH")) {
        signal.SetBitSize(static_cast<uint16_t>(ParseCUnsigned32(length->GetText())));
    } else {
        LogLine(file, "Missing bit size of signal: ", signal.GetName());
    }
    const NanoXML* systemSignal = FindReachable(iSignal, systemSignalTag, kSystemSignalDepth);
    if (systemSignal == nullptr) {
        LogLine(file, "No system signal for signal: ", signal.GetName());
        return;
    }
    ReadSystemSignal(signal, systemSignal);
}

void ReadSystemSignal(ArxmlSignal& signal, const NanoXML* systemSignal)
{
    if (systemSignal == nullptr) {
        return;
    }
    if (const NanoXML* shortName = FirstChild(systemSignal, "SHORT-NAME")) {
        signal.SetName(shortName->GetText());
    }
    if (const NanoXML* desc = FirstChild(systemSignal, "DESC")) {
        signal.SetDescription(arxml::JoinedChildTexts(desc));
    }
    ReadLimitsAndUnit(signal, systemSignal);
    ReadValueTable(signal, systemSignal);
}
