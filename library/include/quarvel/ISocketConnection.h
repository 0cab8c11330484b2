// A socket connection of a bundle: its flags and texts, its socket address
// and its PDU identifiers (all owned).
#pragma once

#include <cstddef>
#include <cstdint>

class IPduIdentifier;
class ISocketAddress;

class ISocketConnection {
public:
    virtual ~ISocketConnection() = default;

    // Flags and size 0, socket address and PDU identifiers deleted, texts emptied.
    virtual void Clear() = 0;
    virtual uint8_t IsClientIpAddrFromConnectionRequest() const = 0;
    virtual uint8_t IsClientPortFromConnectionRequest() const = 0;
    virtual uint8_t GetPduCollectionMaxBufferSize() const = 0;
    virtual ISocketAddress* GetSocketAddress() const = 0;
    virtual size_t GetPduIdentifierCount() const = 0;
    virtual IPduIdentifier* GetPduIdentifier(size_t index) const = 0;
    virtual const char* GetRuntimeIpAddressConfiguration() const = 0;
    virtual const char* GetRuntimePortConfiguration() const = 0;
    virtual const char* GetShortLabel() const = 0;
};
