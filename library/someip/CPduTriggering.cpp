/*
 * Keeps the triggering's side of the two-way link to a PDU. SetPdu makes, moves or undoes the
 * link, and Clear and the destructor call it with null. ForgetPdu, called by the PDU, drops this
 * side without calling back.
 */
#include "someip/CPduTriggering.h"

#include "someip/CPdu.h"
#include "someip/SomeIpModelLookup.h"

CPduTriggering::~CPduTriggering()
{
    SetPdu(nullptr);
}

void CPduTriggering::Clear()
{
    name_.clear();
    SetPdu(nullptr);
}

IPdu* CPduTriggering::GetPdu() const
{
    return pdu_;
}

ISignal* CPduTriggering::GetSignal(size_t index) const
{
    return someip::ItemAt(signals_, index);
}

void CPduTriggering::SetPdu(CPdu* pdu)
{
    if (pdu_ != nullptr && pdu_ != pdu) {
        pdu_->DetachTriggering(this);
    }
    // Setting the same PDU again keeps the signals already added.
    if (pdu_ != pdu) {
        signals_.clear();
    }
    pdu_ = pdu;
    if (pdu_ != nullptr) {
        pdu_->AttachTriggering(this);
    }
}

void CPduTriggering::AddSignal(CSignal* signal)
{
    someip::AppendView(signals_, signal);
}

void CPduTriggering::ForgetPdu()
{
    pdu_ = nullptr;
    signals_.clear();
}
