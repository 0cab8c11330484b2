// A socket address with its application endpoint and communication
// connector (both owned).
#pragma once

#include "quarvel/ISocketAddress.h"

#include "someip/CApplicationEndpoint.h"
#include "someip/CEthCommConn.h"

#include <memory>
#include <string>
#include <utility>

// The two owned parts are independent: either can be set, replaced or absent without touching the
// other.
class CSocketAddress final : public ISocketAddress {
public:
    CSocketAddress() = default;
    CSocketAddress(const CSocketAddress&) = delete;
    CSocketAddress& operator=(const CSocketAddress&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    // Null until an endpoint is set and again after Clear. The pointer is borrowed and ends when
    // the endpoint is replaced or cleared, or the address is destroyed.
    IApplicationEndpoint* GetApplicationEndpoint() const override { return applicationEndpoint_.get(); }
    IEthCommConn* GetCommunicationConnector() const override { return connector_.get(); }

    void SetName(std::string name) { name_ = std::move(name); }
    // Each takes ownership, deleting the object held before.
    void SetApplicationEndpoint(CApplicationEndpoint* endpoint) { applicationEndpoint_.reset(endpoint); }
    // The connector must come from new and have no other owner, because the unique_ptr deletes it;
    // null just drops the one held.
    void SetCommunicationConnector(CEthCommConn* connector) { connector_.reset(connector); }

private:
    std::string name_;
    std::unique_ptr<CApplicationEndpoint> applicationEndpoint_; // owned
    std::unique_ptr<CEthCommConn> connector_;                   // owned
};
