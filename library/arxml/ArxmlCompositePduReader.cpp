#include "arxml/ArxmlCompositePduReader.h"

#include "arxml/ArxmlElementSearch.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlSignal.h"
#include "arxml/NetConfigArxmlFile.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

using arxml::FirstChild;
using arxml::FindReachable;

namespace {

constexpr uint8_t kWholeSubtree = 255;
// From a secured PDU through a props reference to its lengths.
constexpr uint64_t kSecurityPropsDepth = 1;

bool HasSignal(const ArxmlPdu& pdu, const ArxmlSignal& signal)
{
    for (size_t i = 0; i < pdu.GetSignalCount(); ++i) {
        const ArxmlSignal& listed = *pdu.GetArxmlSignal(i);
        if (listed.GetStartBit() == signal.GetStartBit() && listed.GetBitSize() == signal.GetBitSize() &&
            std::string_view(listed.GetName()) == signal.GetName()) {
            return true;
        }
    }
    return false;
}

// Copies the signals of from that into lacks and that keep (a predicate on
// const ArxmlSignal&) lets through.
template <class Keep>
void CopySignals(ArxmlPdu& into, const ArxmlPdu* from, Keep&& keep)
{
    if (from == nullptr || from == &into) {
        return;
    }
    for (size_t i = 0; i < from->GetSignalCount(); ++i) {
        const ArxmlSignal& signal = *from->GetArxmlSignal(i);
        if (HasSignal(into, signal) || !keep(signal)) {
            continue;
        }
        std::unique_ptr<ArxmlSignal> copy = signal.Copy();
        copy->SetPdu(&into);
        into.AddSignal(std::move(copy));
    }
}

void CopySignals(ArxmlPdu& into, const ArxmlPdu* from)
{
    CopySignals(into, from, [](const ArxmlSignal&) { return true; });
}

bool IsWithinTag(const NanoXML* element, const NanoXML* top, std::string_view tag)
{
    for (const NanoXML* current = element; current != nullptr && current != top; current = current->parent) {
        if (current->name == tag) {
            return true;
        }
    }
    return false;
}

// The SELECTOR-FIELD-CODE of the dynamic-part alternative that holds the
// reference; -1 for a reference of the static part or without a code.
int64_t SelectorCodeOf(const NanoXML* reference)
{
    const NanoXML* alternative = reference->parent;
    if (alternative == nullptr || alternative->name != "DYNAMIC-PART-ALTERNATIVE") {
        return -1;
    }
    const NanoXML* code = FirstChild(alternative, "SELECTOR-FIELD-CODE");
    return code != nullptr ? static_cast<int64_t>(arxml::ParseUnsigned32(code->GetText())) : -1;
}

// The selector field of a multiplexed PDU: its start bit, size and byte order.
struct SelectorField {
    uint16_t startBit = 0;
    uint16_t bits = 0;
    char order = '1';

    bool IsFilledBy(const ArxmlSignal& signal) const
    {
        return signal.GetStartBit() == startBit && signal.GetBitSize() == bits;
    }
};

// False when the element gives no usable selector field.
bool ReadSelectorField(const NanoXML* element, SelectorField& field)
{
    const NanoXML* start = FirstChild(element, "SELECTOR-FIELD-START-POSITION");
    const NanoXML* length = FirstChild(element, "SELECTOR-FIELD-LENGTH");
    if (start == nullptr || length == nullptr) {
        return false;
    }
    const uint32_t startBit = arxml::ParseUnsigned32(start->GetText());
    const uint32_t bits = arxml::ParseUnsigned32(length->GetText());
    if (bits == 0 || bits > 64 || startBit > UINT16_MAX) {
        return false;
    }
    field.startBit = static_cast<uint16_t>(startBit);
    field.bits = static_cast<uint16_t>(bits);
    field.order = arxml::TextOf(FirstChild(element, "SELECTOR-FIELD-BYTE-ORDER")) == "MOST-SIGNIFICANT-BYTE-FIRST"
                      ? '0'
                      : '1';
    return true;
}

// The first signal of the PDU that fills the selector field; null when none does.
ArxmlSignal* FirstSelectorSignal(const ArxmlPdu& pdu, const SelectorField& field)
{
    for (size_t i = 0; i < pdu.GetSignalCount(); ++i) {
        ArxmlSignal* signal = pdu.GetArxmlSignal(i);
        if (field.IsFilledBy(*signal)) {
            return signal;
        }
    }
    return nullptr;
}

// The selector field of a multiplexed PDU whose dynamic parts brought
// signals: the signal that fills it exactly, else a new signal named after
// the PDU.
void MarkSelector(ArxmlPdu& pdu, const SelectorField& field)
{
    if (ArxmlSignal* signal = FirstSelectorSignal(pdu, field)) {
        signal->SetSelector();
        return;
    }
    auto selector = std::make_unique<ArxmlSignal>();
    selector->SetName(std::string(pdu.GetName()) + "_selector");
    selector->SetStartBit(field.startBit);
    selector->SetBitSize(field.bits);
    selector->SetByteOrder(field.order);
    selector->SetSelector();
    selector->SetPdu(&pdu);
    pdu.AddSignal(std::move(selector));
}

// The static part first, then the alternatives of the dynamic part; the
// signals of an alternative are marked with its selector code. Each
// alternative may map a selector signal of its own over the selector field;
// the field is one switch, the first of them, and a further signal over the
// same bits is left out with a line (as a multiplexed signal it would
// overlap its own switch).
void ReadMultiplexedPdu(NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element)
{
    static const std::string refTag = "I-PDU-REF";
    static const std::string none;
    std::vector<NanoXML*> references;
    element->FindAllWildcard(references, refTag, none, none, none, none, kWholeSubtree);
    std::stable_partition(references.begin(), references.end(), [element](const NanoXML* reference) {
        return IsWithinTag(reference, element, "STATIC-PART");
    });
    SelectorField field;
    const bool hasField = ReadSelectorField(element, field);
    bool dynamicSignals = false;
    for (const NanoXML* reference : references) {
        const ArxmlPdu* part = file.FindReferencedPdu(reference);
        const size_t first = pdu.GetSignalCount();
        const int64_t code = SelectorCodeOf(reference);
        CopySignals(pdu, part, [&](const ArxmlSignal& signal) {
            if (code < 0 || !hasField || !field.IsFilledBy(signal)) {
                return true;
            }
            const ArxmlSignal* selector = FirstSelectorSignal(pdu, field);
            if (selector == nullptr || selector->GetByteOrder() != signal.GetByteOrder()) {
                return true;
            }
            file.AppendLog("Pdu: " + std::string(pdu.GetName()) + ": the selector signal " + signal.GetName() +
                           " of " + part->GetName() + " is left out: the selector field is one switch, " +
                           selector->GetName() + ".\r\n");
            dynamicSignals = true;
            return false;
        });
        for (size_t i = first; code >= 0 && i < pdu.GetSignalCount(); ++i) {
            pdu.GetArxmlSignal(i)->SetSelectorCode(code);
            dynamicSignals = true;
        }
        pdu.AddPart(part);
    }
    if (dynamicSignals && hasField) {
        MarkSelector(pdu, field);
    }
}

// The PDUs of the PDU triggerings a container names. Their place in the
// container is told by headers at run time, so their signals stay theirs.
void ReadContainerPdu(const NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element)
{
    pdu.SetContainer();
    const NanoXML* triggerings = FirstChild(element, "CONTAINED-PDU-TRIGGERING-REFS");
    if (triggerings == nullptr) {
        return;
    }
    for (const NanoXML* reference : triggerings->children) {
        if (arxml::IsText(reference)) {
            continue;
        }
        const NanoXML* triggering =
            arxml::ReferencedElement(file.GetReferenceIndex(), reference, {"PDU-TRIGGERING"});
        pdu.AddPart(file.FindReferencedPdu(FirstChild(triggering, "I-PDU-REF")));
    }
}

// A field of that many bits at the position, counted from the most
// significant bit of byte 0 towards less significant ones: its start bit as
// a most-significant-byte-first signal (its most significant bit).
uint16_t MotorolaStartBit(uint32_t position)
{
    return static_cast<uint16_t>((position / 8) * 8 + 7 - position % 8);
}

void AddSecurityField(ArxmlPdu& pdu, const std::string& name, uint32_t position, uint32_t bits)
{
    auto signal = std::make_unique<ArxmlSignal>();
    signal->SetName(name);
    signal->SetBitSize(static_cast<uint16_t>(bits));
    signal->SetStartBit(MotorolaStartBit(position));
    signal->SetByteOrder('0');
    signal->SetPdu(&pdu);
    pdu.AddSignal(std::move(signal));
}

void ReadSecuredPdu(const NetConfigArxmlFile& file, ArxmlPdu& pdu, const NanoXML* element)
{
    static const std::string freshnessTag = "FRESHNESS-VALUE-TX-LENGTH";
    static const std::string authenticatorTag = "AUTH-INFO-TX-LENGTH";
    // The PDU triggering of the payload; in release-3 files a PAYLOAD element,
    // referred to without DEST.
    const NanoXML* triggering = arxml::ReferencedElement(file.GetReferenceIndex(), FirstChild(element, "PAYLOAD-REF"),
                                                         {"PDU-TRIGGERING", "I-PDU-TRIGGERING", "PAYLOAD"});
    const ArxmlPdu* payload = file.FindReferencedPdu(FirstChild(triggering, "I-PDU-REF"));
    if (payload == nullptr) {
        return;
    }
    pdu.SetPayload(payload);
    pdu.AddPart(payload);
    CopySignals(pdu, payload);
    // With a header the payload does not start the PDU: the fields' place is unknown.
    const std::string header = arxml::TextOf(FirstChild(element, "SECURED-PDU-HEADER"));
    if (!header.empty() && header != "NO-HEADER") {
        return;
    }
    const NanoXML* freshness = FindReachable(element, freshnessTag, kSecurityPropsDepth);
    const NanoXML* authenticator = FindReachable(element, authenticatorTag, kSecurityPropsDepth);
    uint32_t position = static_cast<uint32_t>(payload->GetPduLength()) * 8;
    if (freshness != nullptr) {
        const uint32_t bits = arxml::ParseUnsigned32(freshness->GetText());
        if (bits > 0 && bits <= 0xFFFF) {
            AddSecurityField(pdu, std::string(pdu.GetName()) + "_Freshness", position, bits);
            position += bits;
        }
    }
    if (authenticator != nullptr) {
        const uint32_t bits = arxml::ParseUnsigned32(authenticator->GetText());
        if (bits > 0 && bits <= 0xFFFF) {
            AddSecurityField(pdu, std::string(pdu.GetName()) + "_Authenticator", position, bits);
        }
    }
}

} // namespace

bool IsCompositePduTag(std::string_view tag)
{
    return tag == "MULTIPLEXED-I-PDU" || tag == "SECURED-I-PDU" || tag == "CONTAINER-I-PDU";
}

void ReadCompositePdus(NetConfigArxmlFile& file, const std::vector<ArxmlCompositePdu>& composites)
{
    for (const ArxmlCompositePdu& composite : composites) {
        if (composite.pdu == nullptr || composite.element == nullptr) {
            continue;
        }
        if (composite.element->name == "MULTIPLEXED-I-PDU") {
            ReadMultiplexedPdu(file, *composite.pdu, composite.element);
        } else if (composite.element->name == "CONTAINER-I-PDU") {
            ReadContainerPdu(file, *composite.pdu, composite.element);
        } else {
            ReadSecuredPdu(file, *composite.pdu, composite.element);
        }
    }
}
