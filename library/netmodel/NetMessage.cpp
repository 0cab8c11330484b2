#include "netmodel/NetMessage.h"

#include "netmodel/NetEcu.h"
#include "netmodel/NetNames.h"
#include "netmodel/NetSignal.h"

void NetMessage::Clear()
{
    sender_ = nullptr;
    receivers_.clear();
    signals_.clear();
    id_ = 0;
    name_.clear();
    size_ = 0;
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

void NetMessage::AddSignal(NetSignal* signal)
{
    if (signal != nullptr) {
        signals_.push_back(signal);
    }
}
