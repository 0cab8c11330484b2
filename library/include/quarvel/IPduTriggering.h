// A PDU triggering of the Ethernet topology: the PDU of the ECU model it
// carries and that PDU's signals it triggers (none owned).
#pragma once

#include <cstddef>

class IPdu;
class ISignal;

class IPduTriggering {
public:
    virtual ~IPduTriggering() = default;

    // Name emptied, signals emptied, PDU null.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    // Null when no ECU holds the PDU.
    virtual IPdu* GetPdu() const = 0;
    virtual size_t GetSignalCount() const = 0;
    virtual ISignal* GetSignal(size_t index) const = 0;
};
