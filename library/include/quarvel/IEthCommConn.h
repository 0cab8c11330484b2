// An Ethernet communication connector with its network endpoints (owned).
#pragma once

#include <cstddef>
#include <cstdint>

class INetworkEndpoint;

class IEthCommConn {
public:
    virtual ~IEthCommConn() = default;

    // Texts emptied, unit 0, network endpoints deleted.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetPncGatewayType() const = 0;
    virtual uint16_t GetMaximumTransmissionUnit() const = 0;
    virtual size_t GetNetworkEndpointCount() const = 0;
    virtual INetworkEndpoint* GetNetworkEndpoint(size_t index) const = 0;
};
