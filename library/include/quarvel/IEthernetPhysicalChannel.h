// A physical channel of an Ethernet cluster with its socket-adapter
// configuration and VLAN (both owned).
#pragma once

class ISoAdConfig;
class IVlanConfig;

class IEthernetPhysicalChannel {
public:
    virtual ~IEthernetPhysicalChannel() = default;

    // Name emptied, both configurations deleted.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual ISoAdConfig* GetSoAdConfig() const = 0;
    virtual IVlanConfig* GetVlanConfig() const = 0;
};
