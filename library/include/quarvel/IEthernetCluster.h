// An Ethernet cluster of the SOME/IP service database's topology with its
// first physical channel (owned).
#pragma once

class IEthernetPhysicalChannel;

class IEthernetCluster {
public:
    virtual ~IEthernetCluster() = default;

    // Channel deleted, name and protocol texts emptied.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual IEthernetPhysicalChannel* GetPhysicalChannel() const = 0;
    virtual const char* GetProtocolName() const = 0;
    virtual const char* GetProtocolVersion() const = 0;
};
