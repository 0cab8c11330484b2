#include "arxml/ArxmlPduReaderR4.h"

#include "arxml/ArxmlCompositePduReader.h"
#include "arxml/ArxmlElementSearch.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlPduReaderR3.h"
#include "arxml/ArxmlSignal.h"
#include "arxml/NetConfigArxmlFile.h"
#include "util/NumberParsing.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The text of a computation scale: its COMPU-CONST/VT (the usual form of a
// TEXTTABLE scale), else the first language entry of its DESC; empty when
// neither.
std::string ScaleText(const NanoXML* scale)
{
    if (const NanoXML* vt = FirstChild(FirstChild(scale, "COMPU-CONST"), "VT")) {
        return vt->GetText();
    }
    return arxml::FirstEntryText(FirstChild(scale, "DESC"));
}

// True when the text is a whole decimal number and nothing else (blanks
// around it aside).
bool IsWholeDecimal(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const size_t digits = i;
    while (i < text.size() && IsAsciiDigit(text[i])) {
        ++i;
    }
    if (i == digits) {
        return false;
    }
    while (i < text.size() && IsAsciiSpace(text[i])) {
        ++i;
    }
    return i == text.size();
}

// A limit as read: the real number written, and as a whole number the
// decimal integer (as the integer getters have always read one) or, for a
// text such as "-12.75" or "1e3", the real number's whole part.
struct Limit {
    bool hasReal = false;
    double real = 0;
    bool hasInteger = false;
    uint64_t integer = 0;
};

Limit ReadLimit(const NanoXML* element)
{
    Limit limit;
    if (element == nullptr) {
        return limit;
    }
    const std::string text = element->GetText();
    limit.hasReal = ParseFloating(text, &limit.real) && std::isfinite(limit.real);
    if (!limit.hasReal || IsWholeDecimal(text)) {
        limit.hasInteger = ParseDecimalUnsigned64(text, &limit.integer);
        if (limit.hasInteger || !limit.hasReal) {
            return limit;
        }
    }
    // Within the range of a signed 64-bit number, whose pattern the limits keep.
    const double whole = std::trunc(limit.real);
    if (whole >= -9.2e18 && whole <= 9.2e18) {
        limit.integer = static_cast<uint64_t>(static_cast<int64_t>(whole));
        limit.hasInteger = true;
    }
    return limit;
}

// The coding of the raw value that a SW-BASE-TYPE's BASE-TYPE-ENCODING
// names. The signed codings other than two's complement are read as two's
// complement, as every network model here knows only that one: a line says
// so.
void ReadValueEncoding(NetConfigArxmlFile& file, ArxmlSignal& signal, const NanoXML* baseType)
{
    const NanoXML* encodingElement = FirstChild(baseType, "BASE-TYPE-ENCODING");
    if (encodingElement == nullptr) {
        return;
    }
    const std::string encoding = TrimmedCopy(encodingElement->GetText());
    if (encoding == "2C") {
        signal.SetValueEncoding(ArxmlValueEncoding::TwosComplement);
    } else if (encoding == "1C" || encoding == "SM") {
        signal.SetValueEncoding(encoding == "1C" ? ArxmlValueEncoding::OnesComplement
                                                 : ArxmlValueEncoding::SignMagnitude);
        file.AppendLog("Signal: " + std::string(signal.GetName()) + " is signed in the encoding " + encoding +
                       ": read as two's complement.\r\n");
    } else if (encoding == "IEEE754") {
        signal.SetValueEncoding(ArxmlValueEncoding::Float);
    } else {
        signal.SetValueEncoding(ArxmlValueEncoding::Unsigned);
    }
}

// The unit a UNIT-REF leads to: its DISPLAY-NAME; empty when none.
std::string UnitOf(const NanoXML* unitRef)
{
    return TextOf(FirstChild(LinkTarget(unitRef), "DISPLAY-NAME"));
}

// The limits and unit of the data constraint a DATA-CONSTR-REF leads to.
void ReadLimitsAndUnit(ArxmlSignal& signal, const NanoXML* constraintRef)
{
    static const std::string physical = "PHYS-CONSTRS";
    static const std::string internal = "INTERNAL-CONSTRS";
    const NanoXML* constraint = LinkTarget(constraintRef);
    if (constraint == nullptr) {
        return;
    }
    const NanoXML* limits = FindReachable(constraint, physical, kPropertyDepth);
    if (limits == nullptr) {
        limits = FindReachable(constraint, internal, kPropertyDepth);
        signal.SetLimitsInternal(limits != nullptr);
    }
    if (limits == nullptr) {
        return;
    }
    const Limit lower = ReadLimit(FirstChild(limits, "LOWER-LIMIT"));
    if (lower.hasInteger) {
        signal.SetMinimum(lower.integer);
    }
    if (lower.hasReal) {
        signal.SetMinimumValue(lower.real);
    }
    const Limit upper = ReadLimit(FirstChild(limits, "UPPER-LIMIT"));
    if (upper.hasInteger) {
        signal.SetMaximum(upper.integer);
    }
    if (upper.hasReal) {
        signal.SetMaximumValue(upper.real);
    }
    const std::string unit = UnitOf(FirstChild(limits, "UNIT-REF"));
    if (!unit.empty()) {
        signal.SetUnit(unit);
    }
}

// The computation method of a signal's properties: the target of a
// COMPU-METHOD-REF reachable from the element; null when none.
const NanoXML* CompuMethodOf(const NanoXML* element)
{
    static const std::string methodRef = "COMPU-METHOD-REF";
    return LinkTarget(FindReachable(element, methodRef, kPropertyDepth));
}

// Factor, offset and, where the signal has none yet, the unit of a
// computation method.
void ReadScaleAndUnit(ArxmlSignal& signal, const NanoXML* method)
{
    double factor = 1;
    double offset = 0;
    if (ReadLinearScale(method, &factor, &offset)) {
        signal.SetScale(factor, offset);
    }
    if (*signal.GetUnit() == '\0') {
        signal.SetUnit(UnitOf(FirstChild(method, "UNIT-REF")));
    }
}

void ReadValueTable(ArxmlSignal& signal, const NanoXML* method)
{
    static const std::string scales = "COMPU-SCALES";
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

// The first count values of the V children of a coefficient list that are
// numbers, in order; how many there are (at most count).
size_t FirstCoefficients(const NanoXML* list, double* values, size_t count)
{
    size_t found = 0;
    if (list == nullptr) {
        return found;
    }
    for (const NanoXML* v : list->children) {
        if (found == count) {
            break;
        }
        if (v->name == "V" && ParseFloating(v->GetText(), &values[found])) {
            ++found;
        }
    }
    return found;
}

// The first scale of the list with rational coefficients, as its first two
// numerator values and the denominator (an absent denominator is 1); false
// when there is none with two numerator values and a denominator other
// than 0.
bool RationalOf(const NanoXML* scales, double numerator[2], double* denominator)
{
    if (scales == nullptr) {
        return false;
    }
    for (const NanoXML* scale : scales->children) {
        const NanoXML* coefficients = FirstChild(scale, "COMPU-RATIONAL-COEFFS");
        if (coefficients == nullptr) {
            continue;
        }
        const size_t numeratorCount = FirstCoefficients(FirstChild(coefficients, "COMPU-NUMERATOR"), numerator, 2);
        double below = 1.0;
        *denominator = FirstCoefficients(FirstChild(coefficients, "COMPU-DENOMINATOR"), &below, 1) == 1 ? below : 1.0;
        return numeratorCount == 2 && *denominator != 0 && std::isfinite(*denominator);
    }
    return false;
}

} // namespace

bool ReadLinearScale(const NanoXML* method, double* factor, double* offset)
{
    double numerator[2] = {0, 0};
    double denominator = 1;
    const NanoXML* toPhysical = FirstChild(FirstChild(method, "COMPU-INTERNAL-TO-PHYS"), "COMPU-SCALES");
    if (RationalOf(toPhysical, numerator, &denominator)) {
        *factor = numerator[1] / denominator;
        *offset = numerator[0] / denominator;
        return std::isfinite(*factor) && std::isfinite(*offset);
    }
    // Only the inverse given: internal = (n0 + n1 * physical) / d.
    const NanoXML* toInternal = FirstChild(FirstChild(method, "COMPU-PHYS-TO-INTERNAL"), "COMPU-SCALES");
    if (toPhysical == nullptr && RationalOf(toInternal, numerator, &denominator) && numerator[1] != 0) {
        *factor = denominator / numerator[1];
        *offset = -numerator[0] / numerator[1];
        return std::isfinite(*factor) && std::isfinite(*offset);
    }
    return false;
}

void ReadPdusR4(NetConfigArxmlFile& file, const NanoXML* autosar)
{
    // AUTOSAR leaves package names to the author: the PDUs are found by
    // their kind, wherever they stand.
    if (!ReadPdusByKind(file, autosar)) {
        file.AppendLog("No PDU element in the file: no PDUs read.\r\n");
    }
}

bool IsPduTag(std::string_view tag)
{
    return EndsWith(tag, "-PDU");
}

bool ReadPdusByKind(NetConfigArxmlFile& file, const NanoXML* autosar)
{
    const std::vector<const NanoXML*> elements = file.ScanKinds(autosar).pdus;
    ReadListedPdus(file, elements);
    return !elements.empty();
}

void ReadListedPdus(NetConfigArxmlFile& file, const std::vector<const NanoXML*>& elements)
{
    std::vector<ArxmlCompositePdu> composites;
    file.ReservePdus(elements.size());
    for (const NanoXML* element : elements) {
        auto created = std::make_unique<ArxmlPdu>();
        created->SetName(ShortNameOf(element));
        ArxmlPdu* pdu = file.AppendPdu(std::move(created), element);
        ReadPdu(file, *pdu, element);
        if (IsCompositePduTag(element->name)) {
            composites.push_back({pdu, element});
        }
    }
    // The parts of a composite PDU may stand after it.
    ReadCompositePdus(file, composites);
}

void ReadPdu(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element)
{
    if (const NanoXML* shortName = FirstChild(element, "SHORT-NAME")) {
        pdu.SetName(shortName->GetText());
    }
    if (const NanoXML* length = FirstChild(element, "LENGTH")) {
        pdu.SetLength(static_cast<uint16_t>(arxml::ParseUnsigned32(length->GetText())));
        pdu.SetPduLength(pdu.GetLength());
    } else {
        LogLine(file, "Missing length of pdu: ", pdu.GetName());
    }
    if (const NanoXML* pattern = FirstChild(element, "UNUSED-BIT-PATTERN")) {
        pdu.SetUnusedBitPattern(static_cast<uint16_t>(arxml::ParseUnsigned32(pattern->GetText())));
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
            pdu.SetNumberOfRepetitions(static_cast<uint8_t>(arxml::ParseUnsigned32(repetitions->GetText())));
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
    // A mapping without I-SIGNAL target creates nothing: a signal group
    // silently, a reference without target with a line.
    if (signal == nullptr) {
        LogUnresolvedSignal(file, pdu, mapping);
        return;
    }
    ReadPlacement(file, *signal, mapping);
}

} // namespace

void ReadPlacement(NetConfigArxmlFile& file, ArxmlSignal& signal, const NanoXML* mapping)
{
    const NanoXML* start = FirstChild(mapping, "START-POSITION");
    if (start == nullptr) {
        LogLine(file, "Missing start bit of signal: ", signal.GetName());
    } else {
        signal.SetStartBit(static_cast<uint16_t>(arxml::ParseUnsigned32(start->GetText())));
    }
    if (const NanoXML* order = FirstChild(mapping, "PACKING-BYTE-ORDER")) {
        signal.SetByteOrder(order->GetText() == "MOST-SIGNIFICANT-BYTE-FIRST" ? '0' : '1');
    } else if (start != nullptr) {
        // Within one byte both orders place the same bits: the order is
        // missing only for a signal that crosses a byte boundary.
        if (signal.GetStartBit() % 8 + signal.GetBitSize() <= 8) {
            signal.SetByteOrder('1');
        } else {
            LogLine(file, "Missing byte order of signal: ", signal.GetName());
        }
    }
}

void LogUnresolvedSignal(NetConfigArxmlFile& file, const ArxmlPdu& pdu, const NanoXML* mapping)
{
    for (const char* tag : {"I-SIGNAL-REF", "SIGNAL-REF"}) {
        const NanoXML* reference = FirstChild(mapping, tag);
        if (reference != nullptr && reference->link == nullptr) {
            file.AppendLog("Signal reference without target: " + reference->GetText() + " in pdu: " + pdu.GetName() +
                           ".\r\n");
            return;
        }
    }
}

void ReadPduTimingAndSignalsR4(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element)
{
    ReadTimingR4(pdu, element);
    const NanoXML* mappings = FirstChild(element, "I-SIGNAL-TO-PDU-MAPPINGS");
    if (mappings == nullptr) {
        // An NM-PDU names its list after the mappings it holds.
        mappings = FirstChild(element, "I-SIGNAL-TO-I-PDU-MAPPINGS");
    }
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
    static const std::string baseTypeRefTag = "BASE-TYPE-REF";
    signal.SetName(ShortNameOf(iSignal));
    if (const NanoXML* length = FirstChild(iSignal, "LENGTH")) {
        signal.SetBitSize(static_cast<uint16_t>(arxml::ParseUnsigned32(length->GetText())));
    } else {
        LogLine(file, "Missing bit size of signal: ", signal.GetName());
    }
    const NanoXML* systemSignal = FindReachable(iSignal, systemSignalTag, kSystemSignalDepth);
    if (systemSignal != nullptr) {
        ReadSystemSignal(signal, systemSignal);
    } else if (FirstChild(iSignal, "SYSTEM-SIGNAL-REF") != nullptr) {
        // An I-SIGNAL without system signal is complete in itself; a
        // reference to one that the file lacks is data that is missing.
        LogLine(file, "No system signal for signal: ", signal.GetName());
    }
    // The I-SIGNAL's network representation tells how its values stand on
    // the bus: its computation method before the system signal's, and the
    // base type that codes its raw value.
    static constexpr std::string_view representationRefs[] = {"COMPU-METHOD-REF", "BASE-TYPE-REF"};
    const NanoXML* found[2] = {};
    arxml::FindEachReachable(FirstChild(iSignal, "NETWORK-REPRESENTATION-PROPS"), representationRefs, found, 2,
                             kPropertyDepth);
    if (const NanoXML* method = LinkTarget(found[0])) {
        ReadScaleAndUnit(signal, method);
    }
    // Else the base type of the system signal's own properties (within
    // them: their references lead to other elements' base types).
    const NanoXML* baseTypeRef = found[1];
    if (baseTypeRef == nullptr && systemSignal != nullptr) {
        baseTypeRef = FindLevelByLevel(FirstChild(systemSignal, "PHYSICAL-PROPS"), baseTypeRefTag);
    }
    ReadValueEncoding(file, signal, LinkTarget(baseTypeRef));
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
    // The three references of the signal's properties, found in one walk as
    // each one's own search finds it.
    static constexpr std::string_view propertyRefs[] = {"DATA-CONSTR-REF", "UNIT-REF", "COMPU-METHOD-REF"};
    const NanoXML* found[3] = {};
    arxml::FindEachReachable(systemSignal, propertyRefs, found, 3, kPropertyDepth);
    ReadLimitsAndUnit(signal, found[0]);
    // The unit of the signal's own properties, else of its computation method.
    if (*signal.GetUnit() == '\0') {
        signal.SetUnit(UnitOf(found[1]));
    }
    const NanoXML* method = LinkTarget(found[2]);
    ReadScaleAndUnit(signal, method);
    ReadValueTable(signal, method);
}

void ReadSignalScale(ArxmlSignal& signal, const NanoXML* element)
{
    if (const NanoXML* method = CompuMethodOf(element)) {
        ReadScaleAndUnit(signal, method);
    }
}
