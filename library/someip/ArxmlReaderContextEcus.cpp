// The ECU reader of the SOME/IP service database: the ECUs of the package
// "ECU" with their PDU groups, PDUs, signals and value tables.
#include "someip/ArxmlReaderContext.h"

#include "someip/CArxmlDatabase.h"
#include "someip/CEcu.h"
#include "someip/SomeIpReaderSupport.h"
#include "util/NumberParsing.h"
#include "xml/ArxmlContainerMerge.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using someip::ChildText;
using someip::IsTextChild;

// Tag of the name child that the walk in ReadEcus and the readers below use to decide whether an
// element counts: packages, ECUs, groups, PDUs and I-SIGNALs without it are skipped.
constexpr const char* kShortName = "SHORT-NAME";

// Number, base 0, of the first child of that name, cut to 16 bits; false without the child.
bool ChildNumber16(const NanoXML& element, const char* name, uint16_t& value)
{
    std::string text;
    if (!ChildText(element, name, text)) {
        return false;
    }
    // Base 0 lets the text choose its radix: "16" and "0x10" both give 16, "010" gives 8. The cast
    // keeps the low 16 bits, so "70000" is stored as 4464 (70000 - 65536) and still counts as
    // read.
    value = static_cast<uint16_t>(ParseCUnsigned32(text));
    return true;
}

// strtoull with base 0 of the first child of that name; false without the child.
bool ChildNumber64(const NanoXML& element, const char* name, uint64_t& value)
{
    std::string text;
    if (!ChildText(element, name, text)) {
        return false;
    }
    value = ParseCUnsigned64(text);
    return true;
}

// The decimal floating-point number at the end of a path of children; false
// when a step is missing or the text is no number in range.
bool PathFloating(const NanoXML& element, const std::vector<std::string>& path, double& value)
{
    // The text check runs only when the whole path was found, so a caller can't tell a missing
    // step from a text that is no number; both leave its setter uncalled.
    const NanoXML* found = element.FindChildByPath(path);
    return found != nullptr && ParseFloating(found->GetText(), &value);
}

// The PDU an entry of I-SIGNAL-I-PDUS leads to: the end of its own link
// chain when that is an I-SIGNAL-I-PDU (a direct reference), else the first
// child whose chain ends in one (the reference inside an
// I-SIGNAL-I-PDU-REF-CONDITIONAL); null when neither.
const NanoXML* ListedPdu(const NanoXML& entry)
{
    // The entry's own chain is tried first because a direct reference has no child to look at. An
    // entry of another kind falls through to the child search, and its null makes ReadPduGroup
    // skip the entry.
    const NanoXML* end = entry.GetLinkEnd();
    if (end->name == "I-SIGNAL-I-PDU") {
        return end;
    }
    return entry.FindLinkedChild("I-SIGNAL-I-PDU");
}

// Null is accepted so that ReadSignal can pass the result of FindChild straight in. A limit whose
// child is missing keeps what the table already holds, which matters because ReadSignal calls this
// twice on the same table.
void ReadLimits(const NanoXML* constraints, CValueTableEntry& table)
{
    if (constraints == nullptr) {
        return;
    }
    uint64_t limit = 0;
    if (ChildNumber64(*constraints, "LOWER-LIMIT", limit)) {
        table.SetLowerLimit(limit);
    }
    if (ChildNumber64(*constraints, "UPPER-LIMIT", limit)) {
        table.SetUpperLimit(limit);
    }
}

// Steps from a SYSTEM-SIGNAL down to the element that holds its references. The value constraint
// and the conversion method both hang there, so ReadSignal extends this one path for each of them.
const std::vector<std::string> kSystemSignalProps = {"PHYSICAL-PROPS", "SW-DATA-DEF-PROPS-VARIANTS",
                                                     "SW-DATA-DEF-PROPS-CONDITIONAL"};

// Works on a copy, so the shared path stays at three steps. With "DATA-CONSTR" the result is
// PHYSICAL-PROPS, SW-DATA-DEF-PROPS-VARIANTS, SW-DATA-DEF-PROPS-CONDITIONAL, DATA-CONSTR.
std::vector<std::string> SystemSignalPropsThen(const char* last)
{
    std::vector<std::string> path = kSystemSignalProps;
    path.emplace_back(last);
    return path;
}

} // namespace

// Walks from the document's containers to their packages and on to the ELEMENTS of each package
// named exactly "ECU"; deeper packages are not visited. The walk follows links between elements,
// so references have to be resolved before this runs, or the groups, PDUs and signals behind them
// are not found.
void ArxmlReaderContext::ReadEcus()
{
    if (document_ == nullptr) {
        return;
    }
    // The merge changes the tree that the index describes. The record carries those changes over
    // to the index, so ApplyMerge has to follow at once, before anything below follows a link.
    ArxmlMergeRecord merged;
    MergeArxmlTree(document_, &merged);
    refs_->ApplyMerge(merged);

    // One buffer for the package, ECU and group names in turn. Each use comes directly after the
    // ChildText call that filled it, and a new read inside the loops has to keep to that.
    std::string text;
    for (const NanoXML* container : document_->children) {
        for (const NanoXML* package : container->children) {
            if (!ChildText(*package, kShortName, text) || text != "ECU") {
                continue;
            }
            const NanoXML* elements = package->FindChild(std::string_view("ELEMENTS"));
            if (elements == nullptr) {
                continue;
            }
            for (const NanoXML* element : elements->children) {
                // An element without a name gives no ECU, so its groups have none to join.
                if (IsTextChild(element) || !ChildText(*element, kShortName, text)) {
                    continue;
                }
                // An ECU of that name is reused, so two elements with the same SHORT-NAME add
                // their groups to one ECU. An ECU without group references still exists
                // afterwards, which the service readers rely on when they look for the first one.
                CEcu* ecu = GetOrCreateEcu(text);
                const NanoXML* groupRefs = element->FindChild(std::string_view("ASSOCIATED-COM-I-PDU-GROUP-REFS"));
                if (groupRefs == nullptr) {
                    continue;
                }
                std::vector<NanoXML*> groups;
                groupRefs->FindAllMatching(groups, "I-SIGNAL-I-PDU-GROUP", 20, 0);
                for (const NanoXML* groupElement : groups) {
                    if (!ChildText(*groupElement, kShortName, text)) {
                        continue;
                    }
                    // The group is named, handed to the ECU and only then filled through the same
                    // pointer. The pointer therefore has to stay valid after AddPduGroup; PDUs and
                    // signals below follow the same pattern.
                    auto* group = new CNode();
                    group->SetName(text);
                    ecu->AddPduGroup(group);
                    ReadPduGroup(*group, *groupElement);
                }
            }
        }
    }
}

// Direction and mode are compared as exact, case-sensitive texts; any other text leaves the
// group's value as it was. Entries of I-SIGNAL-I-PDUS that lead to no named PDU are passed over,
// and the rest are still read.
void ArxmlReaderContext::ReadPduGroup(CNode& group, const NanoXML& element)
{
    std::string text;
    if (ChildText(element, "COMMUNICATION-DIRECTION", text)) {
        if (text == "OUT") {
            group.SetCommunicationDirection(CommunicationDirection::Out);
        } else if (text == "IN") {
            group.SetCommunicationDirection(CommunicationDirection::In);
        }
    }
    if (ChildText(element, "COMMUNICATION-MODE", text)) {
        if (text == "CAN_Transmit_All") {
            group.SetCommunicationMode(CommunicationMode::CanTransmitAll);
        } else if (text == "CAN_Receive_All") {
            group.SetCommunicationMode(CommunicationMode::CanReceiveAll);
        }
    }
    const NanoXML* pdus = element.FindChild(std::string_view("I-SIGNAL-I-PDUS"));
    if (pdus == nullptr) {
        return;
    }
    for (const NanoXML* entry : pdus->children) {
        if (IsTextChild(entry)) {
            continue;
        }
        const NanoXML* pduElement = ListedPdu(*entry);
        if (pduElement == nullptr || !ChildText(*pduElement, kShortName, text)) {
            continue;
        }
        auto* pdu = new CPdu();
        pdu->SetName(text);
        // The kind comes from the tag of the element found, not from its SHORT-NAME.
        pdu->SetKindFromName(pduElement->name);
        group.AddPdu(pdu);
        ReadPdu(*pdu, *pduElement);
    }
}

// Fills a PDU that its group already holds. Children that are missing leave the matching field
// untouched, and the signals are read before the timing because a PDU without cyclic timing ends
// the method early.
void ArxmlReaderContext::ReadPdu(CPdu& pdu, const NanoXML& element)
{
    uint16_t number = 0;
    if (ChildNumber16(element, "LENGTH", number)) {
        pdu.SetLength(number);
    }
    if (ChildNumber16(element, "UNUSED-BIT-PATTERN", number)) {
        pdu.SetUnusedBitPattern(number);
    }
    std::string name;
    if (const NanoXML* mappings = element.FindChild(std::string_view("I-SIGNAL-TO-PDU-MAPPINGS"))) {
        for (const NanoXML* mapping : mappings->children) {
            if (IsTextChild(mapping)) {
                continue;
            }
            const NanoXML* iSignal = mapping->FindLinkedChild("I-SIGNAL");
            if (iSignal == nullptr || !ChildText(*iSignal, kShortName, name)) {
                continue;
            }
            auto* signal = new CSignal();
            signal->SetISignalName(name);
            // The texts are searched anywhere in the name, with case, and "CAN" is tested first:
            // "Infotainment_CAN_Speed" becomes Can. A name with neither text keeps the signal's
            // initial kind.
            if (name.find("CAN") != std::string::npos) {
                signal->SetNetworkKind(SignalNetworkKind::Can);
            } else if (name.find("Infotainment") != std::string::npos) {
                signal->SetNetworkKind(SignalNetworkKind::Ethernet);
            }
            pdu.AddSignal(signal);
            ReadSignal(*signal, *iSignal);
            // The position belongs to the mapping, not to the I-SIGNAL, since the same signal may
            // lie elsewhere in another PDU. That is why it is read here and not in ReadSignal.
            if (ChildNumber16(*mapping, "START-POSITION", number)) {
                signal->SetStartPosition(number);
            }
        }
    }
    // Only the timing of the "true" transmission mode is used. Offset and period are stored as the
    // file gives them, without conversion, and independently of each other.
    const NanoXML* declaration =
        element.FindChildByPath({"I-PDU-TIMING-SPECIFICATIONS", "I-PDU-TIMING", "TRANSMISSION-MODE-DECLARATION"});
    const NanoXML* cyclic =
        declaration != nullptr ? declaration->FindChildByPath({"TRANSMISSION-MODE-TRUE-TIMING", "CYCLIC-TIMING"})
                               : nullptr;
    if (cyclic == nullptr) {
        return;
    }
    double value = 0;
    if (PathFloating(*cyclic, {"TIME-OFFSET", "VALUE"}, value)) {
        pdu.SetTimeOffset(value);
    }
    if (PathFloating(*cyclic, {"TIME-PERIOD", "VALUE"}, value)) {
        pdu.SetTimePeriod(value);
    }
}

// Reads the I-SIGNAL's own properties first, then follows its link to the SYSTEM-SIGNAL for the
// name and the value table. Without that link neither is set, and the signal has just the I-SIGNAL
// name that ReadPdu gave it.
void ArxmlReaderContext::ReadSignal(CSignal& signal, const NanoXML& element)
{
    std::string text;
    if (ChildText(element, "DATA-TYPE-POLICY", text)) {
        signal.SetDataTypePolicy(text);
    }
    if (const NanoXML* initValue = element.FindChildByPath({"INIT-VALUE", "NUMERICAL-VALUE-SPECIFICATION", "VALUE"})) {
        signal.SetInitValue(static_cast<uint16_t>(ParseCUnsigned32(initValue->GetText())));
    }
    uint16_t length = 0;
    if (ChildNumber16(element, "LENGTH", length)) {
        signal.SetLength(length);
    }
    const NanoXML* conditional = element.FindChildByPath(
        {"NETWORK-REPRESENTATION-PROPS", "SW-DATA-DEF-PROPS-VARIANTS", "SW-DATA-DEF-PROPS-CONDITIONAL"});
    if (const NanoXML* baseType = conditional != nullptr ? conditional->FindLinkedChild("SW-BASE-TYPE") : nullptr) {
        if (ChildText(*baseType, kShortName, text)) {
            signal.SetBaseTypeName(text);
        }
        if (ChildText(*baseType, "CATEGORY", text)) {
            if (text == "FIXED_LENGTH") {
                signal.SetBaseTypeCategory(BaseTypeCategory::FixedLength);
            } else if (text == "VARIABLE_LENGTH") {
                signal.SetBaseTypeCategory(BaseTypeCategory::VariableLength);
            }
        }
        if (ChildText(*baseType, "BASE-TYPE-ENCODING", text)) {
            signal.SetBaseTypeEncoding(text);
        }
        if (ChildText(*baseType, "BYTE-ORDER", text)) {
            if (text == "MOST-SIGNIFICANT-BYTE-FIRST") {
                signal.SetByteOrder(SignalByteOrder::Msb);
            } else if (text == "MOST-SIGNIFICANT-BYTE-LAST") {
                signal.SetByteOrder(SignalByteOrder::Lsb);
            }
        }
    }

    const NanoXML* systemSignal = element.FindLinkedChild("SYSTEM-SIGNAL");
    if (systemSignal == nullptr) {
        return;
    }
    if (ChildText(*systemSignal, kShortName, text)) {
        signal.SetName(text);
    }
    // Held by a smart pointer until the end, because the return for a table without values below
    // must delete it.
    auto table = std::make_unique<CValueTableEntry>();
    if (const NanoXML* constraint = systemSignal->FindLinkedChildByPath(SystemSignalPropsThen("DATA-CONSTR"))) {
        if (ChildText(*constraint, kShortName, text)) {
            table->SetName(text);
        }
        if (const NanoXML* rule = constraint->FindChildByPath({"DATA-CONSTR-RULES", "DATA-CONSTR-RULE"})) {
            // Both calls write to the same table, so the order decides: with an upper limit of 255
            // in INTERNAL-CONSTRS and 100 in PHYS-CONSTRS, 100 is kept. A limit given only in the
            // first stays.
            ReadLimits(rule->FindChild(std::string_view("INTERNAL-CONSTRS")), *table);
            ReadLimits(rule->FindChild(std::string_view("PHYS-CONSTRS")), *table);
        }
    }
    const NanoXML* method = systemSignal->FindLinkedChildByPath(SystemSignalPropsThen("COMPU-METHOD"));
    const NanoXML* scales =
        method != nullptr ? method->FindChildByPath({"COMPU-INTERNAL-TO-PHYS", "COMPU-SCALES"}) : nullptr;
    if (scales != nullptr) {
        for (const NanoXML* scale : scales->children) {
            if (IsTextChild(scale)) {
                continue;
            }
            // Each scale becomes one value, also when it lacks limits or a VT text; such a value
            // just keeps its initial fields.
            auto* value = new CPhysicalValue();
            uint64_t limit = 0;
            if (ChildNumber64(*scale, "LOWER-LIMIT", limit)) {
                value->SetLowerLimit(limit);
            }
            if (ChildNumber64(*scale, "UPPER-LIMIT", limit)) {
                value->SetUpperLimit(limit);
            }
            if (const NanoXML* vt = scale->FindChildByPath({"COMPU-CONST", "VT"})) {
                value->SetText(vt->GetText());
            }
            table->AddValue(value);
        }
        // A COMPU-SCALES without usable children gives the signal no table, even if a constraint
        // was read above. Without any COMPU-SCALES this check is not reached, and the table is
        // attached with the constraint's name and limits alone.
        if (table->GetValueCount() == 0) {
            return;
        }
    }
    // Ownership leaves the smart pointer here; without release the table would be deleted at the
    // end of the method while the signal still points to it.
    signal.SetValueTable(table.release());
}
