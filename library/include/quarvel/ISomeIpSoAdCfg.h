// How one service is reached through one socket connection: the connection's flags and texts and its socket address (owned).
#pragma once

#include <cstddef>
#include <cstdint>

class ISocketAddress;
class ISomeIpServiceCfg;

class ISomeIpSoAdCfg {
public:
    virtual ~ISomeIpSoAdCfg() = default;

    // Flags and size 0, socket address deleted, texts but the service name emptied, services emptied.
    virtual void Clear() = 0;
    virtual uint8_t IsClientIpAddrFromConnectionRequest() const = 0;
    virtual uint8_t IsClientPortFromConnectionRequest() const = 0;
    virtual uint8_t GetPduCollectionMaxBufferSize() const = 0;
    virtual ISocketAddress* GetSocketAddress() const = 0;
    virtual const char* GetRuntimeIpAddressConfiguration() const = 0;
    virtual const char* GetRuntimePortConfiguration() const = 0;
    virtual const char* GetShortLabel() const = 0;
    virtual size_t GetServiceCount() const = 0;
    virtual ISomeIpServiceCfg* GetService(size_t index) const = 0;
    virtual ISomeIpServiceCfg* FindServiceByName(const char* name) const = 0;
};
