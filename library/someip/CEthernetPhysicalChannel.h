// A physical channel of an Ethernet cluster with its socket-adapter
// configuration and VLAN (both owned).
#pragma once

#include "quarvel/IEthernetPhysicalChannel.h"

#include "someip/CSoAdConfig.h"
#include "someip/CVlanConfig.h"

#include <memory>
#include <string>
#include <utility>

class CEthernetPhysicalChannel final : public IEthernetPhysicalChannel {
public:
    CEthernetPhysicalChannel() = default;
    CEthernetPhysicalChannel(const CEthernetPhysicalChannel&) = delete;
    CEthernetPhysicalChannel& operator=(const CEthernetPhysicalChannel&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    ISoAdConfig* GetSoAdConfig() const override { return soAdConfig_.get(); }
    IVlanConfig* GetVlanConfig() const override { return vlan_.get(); }

    void SetName(std::string name) { name_ = std::move(name); }
    // Each takes ownership, deleting the configuration held before.
    void SetSoAdConfig(CSoAdConfig* configuration) { soAdConfig_.reset(configuration); }
    void SetVlanConfig(CVlanConfig* vlan) { vlan_.reset(vlan); }

private:
    std::string name_;
    std::unique_ptr<CSoAdConfig> soAdConfig_; // owned
    std::unique_ptr<CVlanConfig> vlan_;       // owned
};
