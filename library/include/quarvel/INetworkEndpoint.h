// A network endpoint: its name, default router and IPv6 address with its source.
#pragma once

#include <cstddef>
#include <cstdint>

class INetworkEndpoint {
public:
    virtual ~INetworkEndpoint() = default;

    // All texts emptied.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetDefaultRouter() const = 0;
    virtual const char* GetIpv6Address() const = 0;
    virtual const char* GetIpv6AddressSource() const = 0;
};
