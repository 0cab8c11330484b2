// An Ethernet communication connector with its network endpoints (owned).
#pragma once

#include "quarvel/IEthCommConn.h"

#include "someip/CNetworkEndpoint.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CEthCommConn final : public IEthCommConn {
public:
    CEthCommConn() = default;
    // Each endpoint has a single owner, so a connector cannot be copied.
    CEthCommConn(const CEthCommConn&) = delete;
    CEthCommConn& operator=(const CEthCommConn&) = delete;

    void Clear() override;
    // The text belongs to the connector; the pointer holds only until the name is set again or
    // cleared.
    const char* GetName() const override { return name_.c_str(); }
    const char* GetPncGatewayType() const override { return pncGatewayType_.c_str(); }
    uint16_t GetMaximumTransmissionUnit() const override { return maximumTransmissionUnit_; }
    size_t GetNetworkEndpointCount() const override { return networkEndpoints_.size(); }
    INetworkEndpoint* GetNetworkEndpoint(size_t index) const override;

    void SetName(std::string name) { name_ = std::move(name); }
    void SetPncGatewayType(std::string type) { pncGatewayType_ = std::move(type); }
    // Stored as given, with no range check beyond the 16-bit type, which ends at 65535.
    void SetMaximumTransmissionUnit(uint16_t unit) { maximumTransmissionUnit_ = unit; }
    // Takes ownership of a non-null endpoint and appends it.
    void AddItem(CNetworkEndpoint* endpoint);

private:
    std::string name_;
    std::string pncGatewayType_;
    // Zero until set and again after Clear, so a stored zero looks the same as unset.
    uint16_t maximumTransmissionUnit_ = 0;
    // Growing the vector moves the owning pointers, not the endpoints, so their addresses survive
    // later additions.
    std::vector<std::unique_ptr<CNetworkEndpoint>> networkEndpoints_; // owned
};
