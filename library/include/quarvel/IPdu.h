// A PDU of a PDU group with its signals, owned, and its timing.
#pragma once

#include "quarvel/SomeIpTypes.h"

#include <cstddef>
#include <cstdint>

class IPduTriggering;
class ISignal;

class IPdu {
public:
    virtual ~IPdu() = default;

    // Name and kind name emptied, numbers 0, signals deleted, triggering null, kind None.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    // Bytes, as written in LENGTH.
    virtual uint16_t GetLength() const = 0;
    virtual size_t GetSignalCount() const = 0;
    virtual ISignal* GetSignal(size_t index) const = 0;
    virtual ISignal* FindSignalByName(const char* name) const = 0;
    virtual double GetTimeOffset() const = 0;
    virtual double GetTimePeriod() const = 0;
    virtual uint16_t GetUnusedBitPattern() const = 0;
    // The triggering of the Ethernet topology that carries the PDU (not owned); null when none.
    virtual IPduTriggering* GetPduTriggering() const = 0;
    virtual PduKind GetPduKind() const = 0;
    // The element name the kind was taken from.
    virtual const char* GetPduKindName() const = 0;
};
