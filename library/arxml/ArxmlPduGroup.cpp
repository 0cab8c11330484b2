/*
 * Holds a PDU group's name, direction, mode and list of PDU pointers, and answers lookups by
 * position or name. The two setters write each code together with its text, so the getters for
 * code and text agree. Clear goes through them to bring a group back to its newly built state.
 */
#include "arxml/ArxmlPduGroup.h"

#include "arxml/ArxmlModelLookup.h"
#include "arxml/ArxmlPdu.h"

ArxmlPduGroup::~ArxmlPduGroup()
{
    Clear();
}

void ArxmlPduGroup::Clear()
{
    name_.clear();
    SetCommunicationDirection(ArxmlCommunicationDirection::Undefined);
    SetCommunicationMode(ArxmlCommunicationMode::Undefined);
    // Drops the pointers only; the PDUs live on with their owner.
    pdus_.clear();
}

IArxmlPdu* ArxmlPduGroup::GetPdu(size_t index) const
{
    return arxml::ItemAt(pdus_, index);
}

IArxmlPdu* ArxmlPduGroup::FindPduByName(const char* name) const
{
    return arxml::FindByName(pdus_, name);
}

void ArxmlPduGroup::SetCommunicationDirection(ArxmlCommunicationDirection direction)
{
    direction_ = direction;
    switch (direction) {
    case ArxmlCommunicationDirection::Out:
        directionText_ = "out";
        break;
    case ArxmlCommunicationDirection::In:
        directionText_ = "in";
        break;
    // Covers any code without a text, while direction_ still keeps that code.
    default:
        directionText_.clear();
        break;
    }
}

void ArxmlPduGroup::SetCommunicationMode(ArxmlCommunicationMode mode)
{
    mode_ = mode;
    switch (mode) {
    case ArxmlCommunicationMode::Normal:
        modeText_ = "normal";
        break;
    case ArxmlCommunicationMode::Measurement:
        modeText_ = "measurement";
        break;
    default:
        modeText_.clear();
        break;
    }
}

void ArxmlPduGroup::AddPdu(ArxmlPdu* pdu)
{
    if (pdu != nullptr) {
        pdus_.push_back(pdu);
    }
}
