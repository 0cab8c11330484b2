// An Ethernet cluster of the topology: its name, protocol texts and its
// first physical channel (owned).
#pragma once

#include "quarvel/IEthernetCluster.h"

#include "someip/CEthernetPhysicalChannel.h"

#include <memory>
#include <string>
#include <utility>

class CEthernetCluster final : public IEthernetCluster {
public:
    CEthernetCluster() = default;
    CEthernetCluster(const CEthernetCluster&) = delete;
    CEthernetCluster& operator=(const CEthernetCluster&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    IEthernetPhysicalChannel* GetPhysicalChannel() const override { return channel_.get(); }
    const char* GetProtocolName() const override { return protocolName_.c_str(); }
    const char* GetProtocolVersion() const override { return protocolVersion_.c_str(); }

    // Takes ownership, deleting the channel held before.
    void SetPhysicalChannel(CEthernetPhysicalChannel* channel) { channel_.reset(channel); }
    void SetName(std::string name) { name_ = std::move(name); }
    // The protocol name.
    void SetText(std::string protocolName) { protocolName_ = std::move(protocolName); }
    // The protocol version.
    void SetOtherText(std::string protocolVersion) { protocolVersion_ = std::move(protocolVersion); }

private:
    std::unique_ptr<CEthernetPhysicalChannel> channel_; // owned
    std::string name_;
    std::string protocolName_;
    std::string protocolVersion_;
};
