// The Ethernet topology of the SOME/IP service database: its Ethernet
// clusters (owned).
#pragma once

#include "quarvel/ICluster.h"

#include "someip/CEthernetCluster.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCluster final : public ICluster {
public:
    CCluster() = default;
    CCluster(const CCluster&) = delete;
    CCluster& operator=(const CCluster&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    size_t GetEthernetClusterCount() const override { return ethernetClusters_.size(); }
    IEthernetCluster* GetEthernetCluster(size_t index) const override;

    void SetName(std::string name) { name_ = std::move(name); }
    // Takes ownership of a non-null cluster and appends it.
    void AddEthernetCluster(CEthernetCluster* cluster);

private:
    std::string name_;
    std::vector<std::unique_ptr<CEthernetCluster>> ethernetClusters_; // owned
};
