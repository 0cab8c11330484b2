// A network endpoint: its name, default router and IPv6 address with its source.
#pragma once

#include "quarvel/INetworkEndpoint.h"

#include <string>
#include <utility>

// Holds plain text only: nothing here parses or checks an address, so each setter stores exactly
// what it is given.
class CNetworkEndpoint final : public INetworkEndpoint {
public:
    CNetworkEndpoint() = default;
    CNetworkEndpoint(const CNetworkEndpoint&) = delete;
    CNetworkEndpoint& operator=(const CNetworkEndpoint&) = delete;

    void Clear() override;
    // The text getters return pointers into the members, so a pointer holds only until the
    // matching setter or Clear runs or the endpoint is destroyed. An unset text reads as an empty
    // string, not as null.
    const char* GetName() const override { return name_.c_str(); }
    const char* GetDefaultRouter() const override { return defaultRouter_.c_str(); }
    const char* GetIpv6Address() const override { return ipv6Address_.c_str(); }
    const char* GetIpv6AddressSource() const override { return addressSource_.c_str(); }

    void SetName(std::string name) { name_ = std::move(name); }
    void SetDefaultRouter(std::string router) { defaultRouter_ = std::move(router); }
    void SetIpv6Address(std::string address) { ipv6Address_ = std::move(address); }
    void SetAddressSource(std::string source) { addressSource_ = std::move(source); }

private:
    std::string name_;
    std::string defaultRouter_;
    std::string ipv6Address_;
    std::string addressSource_;
};
