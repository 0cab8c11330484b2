/*
 * Keeps a PDU group's direction and mode in step with their texts and manages its owned PDUs.
 * Clear goes through the two setters so that each code and its text are reset together.
 */
#include "someip/CNode.h"

#include "someip/SomeIpModelLookup.h"

void CNode::Clear()
{
    name_.clear();
    SetCommunicationDirection(CommunicationDirection::None);
    SetCommunicationMode(CommunicationMode::None);
    // Destroys the PDUs; each one's destructor makes its linked triggerings forget it.
    pdus_.clear();
}

IPdu* CNode::GetPdu(size_t index) const
{
    return someip::ItemAt(pdus_, index);
}

IPdu* CNode::FindPduByName(const char* name) const
{
    return someip::FindByName(pdus_, name);
}

void CNode::SetCommunicationDirection(CommunicationDirection direction)
{
    direction_ = direction;
    switch (direction) {
    case CommunicationDirection::Out:
        directionText_ = "out";
        break;
    case CommunicationDirection::In:
        directionText_ = "in";
        break;
    // None, or a value without a text here, is still stored in direction_, with an empty text.
    default:
        directionText_.clear();
        break;
    }
}

void CNode::SetCommunicationMode(CommunicationMode mode)
{
    mode_ = mode;
    switch (mode) {
    case CommunicationMode::CanTransmitAll:
        modeText_ = "canTransmitAll";
        break;
    case CommunicationMode::CanReceiveAll:
        modeText_ = "canReceiveAll";
        break;
    default:
        modeText_.clear();
        break;
    }
}

void CNode::AddPdu(CPdu* pdu)
{
    someip::AppendOwned(pdus_, pdu);
}
