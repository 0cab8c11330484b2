/*
 * Implements a PDU that owns its signals and keeps back-links to the triggerings that carry it.
 * CPduTriggering::SetPdu drives the link through AttachTriggering and DetachTriggering, while
 * clearing or destroying the PDU ends it from this side through ForgetPdu. Kinds are found in a
 * name table indexed by code.
 */
#include "someip/CPdu.h"

#include "someip/CPduTriggering.h"
#include "someip/SomeIpModelLookup.h"

#include <algorithm>

namespace {

// The element names of the kinds 0 to 12, in code order.
constexpr std::string_view kKindNames[] = {
    "I-SIGNAL-I-PDU",      "NM-PDU",   "N-PDU",           "MULTIPLEXED-I-PDU",  "XCP-PDU",
    "CONTAINER-I-PDU",     "DCM-I-PDU", "USER-DEFINED-PDU", "USER-DEFINED-I-PDU", "GENERAL-PURPOSE-PDU",
    "GENERAL-PURPOSE-I-PDU", "J1939-DCM-I-PDU", "SECURED-I-PDU",
};

} // namespace

CPdu::~CPdu()
{
    // Runs before the members are destroyed, so no linked triggering keeps pointers to signals
    // that are about to go.
    ReleaseTriggerings();
}

void CPdu::ReleaseTriggerings()
{
    // The loop walks a local list, so the member is already empty when the triggerings are called.
    const std::vector<CPduTriggering*> linked = std::move(linkedTriggerings_);
    linkedTriggerings_.clear();
    for (CPduTriggering* triggering : linked) {
        triggering->ForgetPdu();
    }
    triggering_ = nullptr;
}

void CPdu::AttachTriggering(CPduTriggering* triggering)
{
    if (triggering == nullptr) {
        return;
    }
    // Linking the same triggering again adds no second entry but still makes it the current one.
    if (std::find(linkedTriggerings_.begin(), linkedTriggerings_.end(), triggering) == linkedTriggerings_.end()) {
        linkedTriggerings_.push_back(triggering);
    }
    triggering_ = triggering;
}

void CPdu::DetachTriggering(CPduTriggering* triggering)
{
    linkedTriggerings_.erase(std::remove(linkedTriggerings_.begin(), linkedTriggerings_.end(), triggering),
                             linkedTriggerings_.end());
    // No earlier triggering takes over: with A and then B attached, detaching B leaves A in the
    // list and triggering_ null.
    if (triggering_ == triggering) {
        triggering_ = nullptr;
    }
}

void CPdu::Clear()
{
    name_.clear();
    length_ = 0;
    // The triggerings point at the signals about to go.
    ReleaseTriggerings();
    signals_.clear();
    timeOffset_ = 0;
    timePeriod_ = 0;
    unusedBitPattern_ = 0;
    kind_ = PduKind::None;
    kindName_.clear();
}

ISignal* CPdu::GetSignal(size_t index) const
{
    return someip::ItemAt(signals_, index);
}

ISignal* CPdu::FindSignalByName(const char* name) const
{
    return someip::FindByName(signals_, name);
}

void CPdu::AddSignal(CSignal* signal)
{
    someip::AppendOwned(signals_, signal);
}

PduKind CPdu::KindOfName(std::string_view elementName)
{
    // The table index is the code: "N-PDU" sits at index 2 and yields code 2. The match is exact,
    // including case.
    for (size_t code = 0; code < sizeof kKindNames / sizeof kKindNames[0]; ++code) {
        if (kKindNames[code] == elementName) {
            return static_cast<PduKind>(code);
        }
    }
    return PduKind::None;
}

void CPdu::SetKindFromName(std::string_view elementName)
{
    kind_ = KindOfName(elementName);
    kindName_.assign(elementName);
}
