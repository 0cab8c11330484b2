// An application endpoint: transport protocol, priority, port and its
// network endpoint (owned).
#pragma once

#include "quarvel/IApplicationEndpoint.h"

#include "someip/CNetworkEndpoint.h"

#include <memory>
#include <string>
#include <utility>

class CApplicationEndpoint final : public IApplicationEndpoint {
public:
    CApplicationEndpoint() = default;
    CApplicationEndpoint(const CApplicationEndpoint&) = delete;
    CApplicationEndpoint& operator=(const CApplicationEndpoint&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    INetworkEndpoint* GetNetworkEndpoint() const override { return networkEndpoint_.get(); }
    uint8_t GetPriority() const override { return priority_; }
    TransportProtocol GetTransportProtocol() const override { return protocol_; }
    const char* GetTransportProtocolText() const override { return protocolText_.c_str(); }
    uint8_t IsPortDynamicallyAssigned() const override { return portDynamicallyAssigned_; }
    uint64_t GetPortNumber() const override { return portNumber_; }

    void SetName(std::string name) { name_ = std::move(name); }
    // Takes ownership, deleting the endpoint held before.
    void SetNetworkEndpoint(CNetworkEndpoint* endpoint) { networkEndpoint_.reset(endpoint); }
    void SetPriority(uint8_t priority) { priority_ = priority; }
    // Stores the code with its text: "tcp" for Tcp, "udp" for Udp, "undefined" for any other code.
    void SetTransportProtocol(TransportProtocol protocol);
    void SetPortDynamicallyAssigned(uint8_t flag) { portDynamicallyAssigned_ = flag; }
    void SetPortNumber(uint64_t port) { portNumber_ = port; }

private:
    std::string name_;
    std::unique_ptr<CNetworkEndpoint> networkEndpoint_; // owned
    uint8_t priority_ = 0;
    TransportProtocol protocol_ = TransportProtocol::Undefined;
    std::string protocolText_;
    uint8_t portDynamicallyAssigned_ = 1;
    uint64_t portNumber_ = 0;
};
