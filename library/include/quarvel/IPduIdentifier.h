// A PDU identifier of a socket connection with its PDU triggering (owned).
#pragma once

#include <cstdint>

class IPduTriggering;

class IPduIdentifier {
public:
    virtual ~IPduIdentifier() = default;

    // Header id 0, texts emptied, triggering deleted.
    virtual void Clear() = 0;
    virtual uint32_t GetHeaderId() const = 0;
    virtual const char* GetPduCollectionSemantics() const = 0;
    virtual const char* GetPduCollectionTrigger() const = 0;
    // Null when the identifier has none.
    virtual IPduTriggering* GetPduTriggering() const = 0;
};
