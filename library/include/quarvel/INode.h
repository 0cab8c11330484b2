// A PDU group (I-SIGNAL-I-PDU-GROUP) of an ECU with its PDUs, owned.
#pragma once

#include "quarvel/SomeIpTypes.h"

#include <cstddef>
#include <cstdint>

class IPdu;

class INode {
public:
    virtual ~INode() = default;

    // Texts emptied, both codes None, PDUs deleted.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual CommunicationDirection GetCommunicationDirection() const = 0;
    // "out", "in" or empty.
    virtual const char* GetCommunicationDirectionText() const = 0;
    virtual CommunicationMode GetCommunicationMode() const = 0;
    // "canTransmitAll", "canReceiveAll" or empty.
    virtual const char* GetCommunicationModeText() const = 0;
    virtual size_t GetPduCount() const = 0;
    virtual IPdu* GetPdu(size_t index) const = 0;
    virtual IPdu* FindPduByName(const char* name) const = 0;
};
