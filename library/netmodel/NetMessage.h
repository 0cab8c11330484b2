// One message of a generic network.
#pragma once

#include "quarvel/INetMessage.h"

#include "netmodel/NetAttribute.h"
#include "netmodel/NetPointerList.h"
#include "netmodel/NetText.h"

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

class NetEcu;
class NetSignal;
class NetStore;

// The standard properties a converted message shows (NetMessage::SetStandardProperties).
enum class NetMessageProperties : uint8_t {
    Full, // "Name", "ID", "Size", "Description text"
    Lin,  // "Name", "ID", "Size": a LIN frame has no text of its own
};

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

    size_t GetPropertyCount() const override;
    INetAttribute* FindPropertyByName(const char* name) const override;
    INetAttribute* GetProperty(size_t index) const override;
    // The properties, the standard ones made first.
    NetAttributeList& Properties();

    size_t GetSignalCount() const override { return signals_.size(); }
    INetSignal* FindSignalByName(const char* name) const override;
    INetSignal* GetSignal(size_t index) const override;

    // Marks the standard properties of a converted message, made on first
    // use: "Name" and "Size" from the fields as they are when this is called,
    // "ID" (canId in decimal) and "Description text" (description, copied
    // into store when it does not fit in place; the store must outlive the
    // message), ahead of the properties appended later. A later change of
    // the name or size makes them first, so that they keep the values of
    // this moment.
    void SetStandardProperties(uint64_t canId, const char* description, NetStore& store);
    // The same for the set of a LIN frame: "Name", "ID" (id in decimal), "Size".
    void SetLinStandardProperties(uint64_t id);

    // Setters used by the conversions.
    void SetName(std::string_view name)
    {
        MakeProperties();
        name_.Assign(name);
    }
    // As SetName, a name that does not fit in place copied into store, which
    // must outlive the message.
    void SetName(const char* name, NetStore& store)
    {
        MakeProperties();
        name_.Assign(name, store);
    }
    void SetId(uint64_t id) { id_ = id; }
    void SetSize(uint64_t size)
    {
        MakeProperties();
        size_ = size;
    }
    // Links the sending ECU; null is ignored.
    void SetSender(NetEcu* ecu);
    NetEcu* GetNetSender() const { return sender_; }
    // Appends a receiving ECU (no duplicate check); null is ignored.
    void AddReceiver(NetEcu* ecu);
    // As AddReceiver, the room for the receivers taken from store, which
    // must outlive the message.
    void AddReceiver(NetEcu* ecu, NetStore& store);
    // Appends a signal of the same database; null is ignored.
    void AddSignal(NetSignal* signal);
    // Room for count signals, ahead of adding them.
    void ReserveSignals(size_t count) { signals_.reserve(count); }
    NetSignal* FindNetSignalByName(const char* name) const;
    const std::vector<NetSignal*>& GetSignals() const { return signals_; }

private:
    // Makes the standard properties marked by SetStandardProperties, once.
    void MakeProperties() const
    {
        if (propertiesPending_.load(std::memory_order_acquire)) {
            MakePendingProperties();
        }
    }
    void MakePendingProperties() const;

    NetEcu* sender_ = nullptr;        // not owned
    NetPointerList<NetEcu> receivers_; // not owned
    std::vector<NetSignal*> signals_; // not owned: the database owns them
    uint64_t id_ = 0;
    NetText name_;
    uint64_t size_ = 0;
    // The two values of the standard properties still to be made.
    NetText pendingDescription_;
    uint64_t pendingCanId_ = 0;
    NetMessageProperties propertySet_ = NetMessageProperties::Full;
    mutable std::atomic<bool> propertiesPending_{false};
};
