#include "someip/CPdu.h"

#include "someip/SomeIpModelLookup.h"

namespace {

// The element names of the kinds 0 to 12, in code order.
constexpr std::string_view kKindNames[] = {
    "I-SIGNAL-I-PDU",      "NM-PDU",   "N-PDU",           "MULTIPLEXED-I-PDU",  "XCP-PDU",
    "CONTAINER-I-PDU",     "DCM-I-PDU", "USER-DEFINED-PDU", "USER-DEFINED-I-PDU", "GENERAL-PURPOSE-PDU",
    "GENERAL-PURPOSE-I-PDU", "J1939-DCM-I-PDU", "SECURED-I-PDU",
};

} // namespace

void CPdu::Clear()
{
    name_.clear();
    length_ = 0;
    signals_.clear();
    timeOffset_ = 0;
    timePeriod_ = 0;
    unusedBitPattern_ = 0;
    triggering_ = nullptr;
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
