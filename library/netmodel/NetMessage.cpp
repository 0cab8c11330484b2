/*
 * Links a message to its sender, receivers and signals, decodes payloads through the signals, and
 * builds its standard properties late. The two setters store just the id, the description and
 * which set is wanted, and raise propertiesPending_; the property accessors call MakeProperties
 * before they touch the list, so a caller never sees it without the pending entries.
 */
#include "netmodel/NetMessage.h"

#include "netmodel/NetEcu.h"
#include "netmodel/NetNames.h"
#include "netmodel/NetSignal.h"

#include <iterator>
#include <mutex>
#include <string>

void NetMessage::Clear()
{
    sender_ = nullptr;
    receivers_.clear();
    signals_.clear();
    id_ = 0;
    name_.clear();
    size_ = 0;
    pendingDescription_.clear();
    pendingCanId_ = 0;
    propertySet_ = NetMessageProperties::Full;
    // A flag left set would make the next property read build entries from the emptied fields.
    propertiesPending_.store(false, std::memory_order_release);
    properties_.Clear();
    attributes_.Clear();
}

bool NetMessage::DecodePayload(const uint8_t* data, size_t size)
{
    if (data == nullptr) {
        return false;
    }
    bool all = true;
    for (NetSignal* signal : signals_) {
        // Decode stands left of && so that it runs for every signal even after one has failed:
        // results true, false, true give false, with all three decoded. A message without signals
        // gives true for any non-null data.
        all = signal->Decode(data, size) && all;
    }
    return all;
}

INetEcu* NetMessage::GetSender() const
{
    return sender_;
}

INetEcu* NetMessage::FindReceiverByName(const char* name) const
{
    return FindFirstByName(receivers_, name);
}

INetEcu* NetMessage::GetReceiver(size_t index) const
{
    return ElementAt(receivers_, index);
}

INetSignal* NetMessage::FindSignalByName(const char* name) const
{
    return FindNetSignalByName(name);
}

NetSignal* NetMessage::FindNetSignalByName(const char* name) const
{
    return FindFirstByName(signals_, name);
}

INetSignal* NetMessage::GetSignal(size_t index) const
{
    return ElementAt(signals_, index);
}

void NetMessage::SetSender(NetEcu* ecu)
{
    // Null leaves the present sender in place; Clear is what resets it.
    if (ecu != nullptr) {
        sender_ = ecu;
    }
}

void NetMessage::AddReceiver(NetEcu* ecu)
{
    if (ecu != nullptr) {
        receivers_.push_back(ecu);
    }
}

void NetMessage::AddReceiver(NetEcu* ecu, NetStore& store)
{
    if (ecu != nullptr) {
        receivers_.push_back(ecu, store);
    }
}

void NetMessage::AddSignal(NetSignal* signal)
{
    if (signal != nullptr) {
        signals_.push_back(signal);
    }
}

size_t NetMessage::GetPropertyCount() const
{
    MakeProperties();
    return properties_.Count();
}

INetAttribute* NetMessage::FindPropertyByName(const char* name) const
{
    MakeProperties();
    return properties_.Find(name);
}

INetAttribute* NetMessage::GetProperty(size_t index) const
{
    MakeProperties();
    return properties_.At(index);
}

NetAttributeList& NetMessage::Properties()
{
    // Made before the list is handed out, so that what the caller appends comes after the standard
    // entries.
    MakeProperties();
    return properties_;
}

void NetMessage::SetStandardProperties(uint64_t canId, const char* description, NetStore& store)
{
    // The pending fields hold one set at a time, so an earlier one is made before they are
    // overwritten. Name and size are not stored here: they are read when the properties are made,
    // so later changes to them up to then still show.
    MakeProperties();
    pendingCanId_ = canId;
    pendingDescription_.Assign(description, store);
    propertySet_ = NetMessageProperties::Full;
    propertiesPending_.store(true, std::memory_order_release);
}

void NetMessage::SetLinStandardProperties(uint64_t id)
{
    MakeProperties();
    pendingCanId_ = id;
    // Drops the text of an earlier set, which this one does not use.
    pendingDescription_.clear();
    propertySet_ = NetMessageProperties::Lin;
    propertiesPending_.store(true, std::memory_order_release);
}

void NetMessage::MakePendingProperties() const
{
    // Readers on several threads may ask at once; the first one makes them.
    static std::mutex making;
    // One mutex serves all messages. The flag is checked again under it, since another thread may
    // have made the properties while this one waited; the lock already orders that read, so
    // relaxed is enough.
    std::lock_guard<std::mutex> lock(making);
    if (!propertiesPending_.load(std::memory_order_relaxed)) {
        return;
    }
    // Numbers become decimal text: id 0x1A0 with size 8 gives "416" and "8".
    const std::string canId = std::to_string(pendingCanId_);
    const std::string size = std::to_string(size_);
    // The description must stay last, because the LIN set is cut off by count after the first
    // three pairs.
    const NetAttributeList::Pair pairs[] = {
        {"Name", name_.View(), true},
        {"ID", canId, true},
        {"Size", size, true},
        {"Description text", pendingDescription_.View(), true},
    };
    // The list belongs to this message, which is never made const.
    const size_t count = propertySet_ == NetMessageProperties::Lin ? 3 : std::size(pairs);
    const_cast<NetAttributeList&>(properties_).AppendAll(pairs, count);
    // Lowered only after the list is filled, so a thread that sees the flag down through an
    // acquire load also sees the finished entries.
    propertiesPending_.store(false, std::memory_order_release);
}
