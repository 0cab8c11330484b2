// An application endpoint: transport protocol, port and its network endpoint (owned).
#pragma once

#include "quarvel/SomeIpTypes.h"

#include <cstddef>
#include <cstdint>

class INetworkEndpoint;

class IApplicationEndpoint {
public:
    virtual ~IApplicationEndpoint() = default;

    // Name emptied, network endpoint deleted, priority 0, protocol Undefined, dynamic port 1, port 0; the protocol text stays.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual INetworkEndpoint* GetNetworkEndpoint() const = 0;
    virtual uint8_t GetPriority() const = 0;
    virtual TransportProtocol GetTransportProtocol() const = 0;
    // "tcp", "udp", "undefined"; empty until a protocol is set.
    virtual const char* GetTransportProtocolText() const = 0;
    virtual uint8_t IsPortDynamicallyAssigned() const = 0;
    virtual uint64_t GetPortNumber() const = 0;
};
