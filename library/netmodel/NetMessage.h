// One message of a generic network.
#pragma once

#include "quarvel/INetMessage.h"

#include "netmodel/NetAttribute.h"
#include "netmodel/NetText.h"

#include <cstdint>
#include <string_view>
#include <vector>

class NetEcu;
class NetSignal;
class NetStore;

class NetMessage final : public NetAttributeOwner<INetMessage> {
public:
    NetMessage() = default;
    ~NetMessage() override = default;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    uint64_t GetId() const override { return id_; }
    uint64_t GetSize() const override { return size_; }
    bool CheckPayload(const uint8_t* data) const override { return data != nullptr; }
    bool DecodePayload(const uint8_t* data, size_t size) override;
    INetEcu* GetSender() const override;

    size_t GetReceiverCount() const override { return receivers_.size(); }
    INetEcu* FindReceiverByName(const char* name) const override;
    INetEcu* GetReceiver(size_t index) const override;

    size_t GetSignalCount() const override { return signals_.size(); }
    INetSignal* FindSignalByName(const char* name) const override;
    INetSignal* GetSignal(size_t index) const override;

    // Setters used by the conversions.
    void SetName(std::string_view name) { name_.Assign(name); }
    // As SetName, a name that does not fit in place copied into store, which
    // must outlive the message.
    void SetName(const char* name, NetStore& store) { name_.Assign(name, store); }
    void SetId(uint64_t id) { id_ = id; }
    void SetSize(uint64_t size) { size_ = size; }
    // Links the sending ECU; null is ignored.
    void SetSender(NetEcu* ecu);
    NetEcu* GetNetSender() const { return sender_; }
    // Appends a receiving ECU (no duplicate check); null is ignored.
    void AddReceiver(NetEcu* ecu);
    // Appends a signal of the same database; null is ignored.
    void AddSignal(NetSignal* signal);
    // Room for count signals, ahead of adding them.
    void ReserveSignals(size_t count) { signals_.reserve(count); }
    NetSignal* FindNetSignalByName(const char* name) const;
    const std::vector<NetSignal*>& GetSignals() const { return signals_; }

private:
    NetEcu* sender_ = nullptr;        // not owned
    std::vector<NetEcu*> receivers_;  // not owned
    std::vector<NetSignal*> signals_; // not owned: the database owns them
    uint64_t id_ = 0;
    NetText name_;
    uint64_t size_ = 0;
};
