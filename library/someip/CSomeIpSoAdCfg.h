// How one SOME/IP service is reached through one socket connection: the
// connection's flags and texts, its socket address (owned) and the services
// that take it (not owned).
#pragma once

#include "quarvel/ISomeIpSoAdCfg.h"

#include "someip/CSocketAddress.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CSomeIpSoAdCfg final : public ISomeIpSoAdCfg {
public:
    CSomeIpSoAdCfg() = default;
    CSomeIpSoAdCfg(const CSomeIpSoAdCfg&) = delete;
    CSomeIpSoAdCfg& operator=(const CSomeIpSoAdCfg&) = delete;

    void Clear() override;
    uint8_t IsClientIpAddrFromConnectionRequest() const override { return clientIpFromRequest_; }
    uint8_t IsClientPortFromConnectionRequest() const override { return clientPortFromRequest_; }
    uint8_t GetPduCollectionMaxBufferSize() const override { return maxBufferSize_; }
    ISocketAddress* GetSocketAddress() const override { return socketAddress_.get(); }
    const char* GetRuntimeIpAddressConfiguration() const override { return runtimeIpConfiguration_.c_str(); }
    const char* GetRuntimePortConfiguration() const override { return runtimePortConfiguration_.c_str(); }
    const char* GetShortLabel() const override { return shortLabel_.c_str(); }
    size_t GetServiceCount() const override { return services_.size(); }
    ISomeIpServiceCfg* GetService(size_t index) const override;
    ISomeIpServiceCfg* FindServiceByName(const char* name) const override;

    void SetClientIpAddrFromConnectionRequest(uint8_t flag) { clientIpFromRequest_ = flag; }
    void SetClientPortFromConnectionRequest(uint8_t flag) { clientPortFromRequest_ = flag; }
    void SetPduCollectionMaxBufferSize(uint8_t size) { maxBufferSize_ = size; }
    // Takes ownership, deleting the address held before.
    void SetSocketAddress(CSocketAddress* address) { socketAddress_.reset(address); }
    void SetRuntimeIpAddressConfiguration(std::string text) { runtimeIpConfiguration_ = std::move(text); }
    void SetRuntimePortConfiguration(std::string text) { runtimePortConfiguration_ = std::move(text); }
    void SetShortLabel(std::string label) { shortLabel_ = std::move(label); }
    // The service name cut out of the connection (it has no getter).
    void SetText(std::string serviceName) { serviceName_ = std::move(serviceName); }
    const std::string& GetServiceName() const { return serviceName_; }
    // Appends a service (not owned); null is ignored.
    void AddItem(ISomeIpServiceCfg* service);

private:
    uint8_t clientIpFromRequest_ = 0;
    uint8_t clientPortFromRequest_ = 0;
    uint8_t maxBufferSize_ = 0;
    std::unique_ptr<CSocketAddress> socketAddress_; // owned
    std::string runtimeIpConfiguration_;
    std::string runtimePortConfiguration_;
    std::string shortLabel_;
    std::string serviceName_;
    std::vector<ISomeIpServiceCfg*> services_; // not owned
};

// True when a and b describe the same connection (the eight conditions in
// order: flags and size, texts, socket addresses, endpoints and connectors,
// application endpoints, their network endpoints, the connectors, and the
// connectors' first network endpoints); false when either is null.
bool SoAdConfigEquals(const CSomeIpSoAdCfg* a, const CSomeIpSoAdCfg* b);
