/*
 * Holds what the readers find out about one ECU and answers lookups by index or name through the
 * shared model helpers. The add methods drop null, so the three lists hold no null entries and
 * callers need not filter first. PDU pointers are borrowed, so the PDUs must outlive the use of
 * the lists.
 */
#include "arxml/ArxmlEcu.h"

#include "arxml/ArxmlModelLookup.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlPduGroup.h"

ArxmlEcu::ArxmlEcu() = default;

// Defined here because the header only forward-declares ArxmlPduGroup; destroying the owned groups
// needs the complete type.
ArxmlEcu::~ArxmlEcu()
{
    Clear();
}

void ArxmlEcu::Clear()
{
    // The description and the LIN master flag are kept.
    name_.clear();
    clusterType_ = ArxmlClusterType::Undefined;
    longName_.clear();
    diagnosticAddress_ = 0;
    sleepModeSupported_ = 0;
    wakeUpOverBusSupported_ = 0;
    // This destroys the groups, so pointers got from GetPduGroup or FindPduGroupByName dangle
    // afterwards; the two PDU lists below only forget their pointers.
    pduGroups_.clear();
    txPdus_.clear();
    rxPdus_.clear();
    canFdSupported_ = 0;
    canFdMaxTimeQuanta_ = 0;
    canFdMaxSamplePoint_ = 0;
    canFdMaxSyncJumpWidth_ = 0;
    canFdMaxDelayCompensation_ = 0;
    canFdMinTimeQuanta_ = 0;
    canFdMinSamplePoint_ = 0;
    canFdMinSyncJumpWidth_ = 0;
    canFdMinDelayCompensation_ = 0;
    canFdTxBitRateSwitch_ = 0;
    canWakeUpOverController_ = 0;
    canMaxTimeQuanta_ = 0;
    canMaxSamplePoint_ = 0;
    canMaxSyncJumpWidth_ = 0;
    canMinTimeQuanta_ = 0;
    canMinSamplePoint_ = 0;
    canMinSyncJumpWidth_ = 0;
    linProtocolVersion_.clear();
    linTimeBase_ = 0;
    linTimeBaseJitter_ = 0;
    linSlave_ = ArxmlLinSlaveIdentity();
}

IArxmlPduGroup* ArxmlEcu::GetPduGroup(size_t index) const
{
    return arxml::ItemAt(pduGroups_, index);
}

IArxmlPduGroup* ArxmlEcu::FindPduGroupByName(const char* name) const
{
    return arxml::FindByName(pduGroups_, name);
}

IArxmlPdu* ArxmlEcu::GetTxPdu(size_t index) const
{
    return arxml::ItemAt(txPdus_, index);
}

IArxmlPdu* ArxmlEcu::FindTxPduByName(const char* name) const
{
    return arxml::FindByName(txPdus_, name);
}

IArxmlPdu* ArxmlEcu::GetRxPdu(size_t index) const
{
    return arxml::ItemAt(rxPdus_, index);
}

IArxmlPdu* ArxmlEcu::FindRxPduByName(const char* name) const
{
    return arxml::FindByName(rxPdus_, name);
}

void ArxmlEcu::AddPduGroup(std::unique_ptr<ArxmlPduGroup> group)
{
    if (group != nullptr) {
        pduGroups_.push_back(std::move(group));
    }
}

void ArxmlEcu::AddTxPdu(ArxmlPdu* pdu)
{
    if (pdu != nullptr) {
        txPdus_.push_back(pdu);
    }
}

void ArxmlEcu::AddRxPdu(ArxmlPdu* pdu)
{
    if (pdu != nullptr) {
        rxPdus_.push_back(pdu);
    }
}
