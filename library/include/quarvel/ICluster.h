// The Ethernet topology of the SOME/IP service database: its Ethernet clusters (owned).
#pragma once

#include <cstddef>
#include <cstdint>

class IEthernetCluster;

class ICluster {
public:
    virtual ~ICluster() = default;

    // Name emptied, Ethernet clusters deleted.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual size_t GetEthernetClusterCount() const = 0;
    virtual IEthernetCluster* GetEthernetCluster(size_t index) const = 0;
};
