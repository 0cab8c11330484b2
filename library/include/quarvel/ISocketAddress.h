// A socket address with its application endpoint and communication connector (both owned).
#pragma once

#include <cstddef>
#include <cstdint>

class IApplicationEndpoint;
class IEthCommConn;

class ISocketAddress {
public:
    virtual ~ISocketAddress() = default;

    // Name emptied, endpoint and connector deleted.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual IApplicationEndpoint* GetApplicationEndpoint() const = 0;
    virtual IEthCommConn* GetCommunicationConnector() const = 0;
};
