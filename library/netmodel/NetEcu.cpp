#include "netmodel/NetEcu.h"

#include "netmodel/NetMessage.h"
#include "netmodel/NetNames.h"
#include "netmodel/NetSignal.h"

#include <algorithm>

namespace {

// Inserts into a vector kept sorted by NetNameLess unless the name is taken.
template <typename T>
void InsertByName(std::vector<T*>& set, T* element)
{
    if (element == nullptr) {
        return;
    }
    const auto position = std::lower_bound(set.begin(), set.end(), element, NetNameLess());
    if (position != set.end() && !NetNameLess()(element, *position)) {
        return;
    }
    set.insert(position, element);
}

NetMessage* FindById(const std::vector<NetMessage*>& messages, uint64_t id)
{
    for (NetMessage* message : messages) {
        if (message->GetId() == id) {
            return message;
        }
    }
    return nullptr;
}

} // namespace

void NetEcu::Clear()
{
    name_.clear();
    txMessages_.clear();
    rxMessages_.clear();
    rxSignals_.clear();
    properties_.Clear();
    attributes_.Clear();
    master_ = 0;
    slave_ = 0;
}

INetMessage* NetEcu::FindTxMessageByName(const char* name) const
{
    return FindFirstByName(txMessages_, name);
}

INetMessage* NetEcu::FindTxMessageById(uint64_t id) const
{
    return FindById(txMessages_, id);
}

INetMessage* NetEcu::GetTxMessage(size_t index) const
{
    return ElementAt(txMessages_, index);
}

INetMessage* NetEcu::FindRxMessageByName(const char* name) const
{
    return FindFirstByName(rxMessages_, name);
}

INetMessage* NetEcu::FindRxMessageById(uint64_t id) const
{
    return FindById(rxMessages_, id);
}

INetMessage* NetEcu::GetRxMessage(size_t index) const
{
    return ElementAt(rxMessages_, index);
}

INetSignal* NetEcu::FindRxSignalByName(const char* name) const
{
    return FindFirstByName(rxSignals_, name);
}

INetSignal* NetEcu::GetRxSignal(size_t index) const
{
    return ElementAt(rxSignals_, index);
}

void NetEcu::AddTxMessage(NetMessage* message)
{
    InsertByName(txMessages_, message);
}

void NetEcu::AddRxMessage(NetMessage* message)
{
    InsertByName(rxMessages_, message);
}

void NetEcu::AddRxSignal(NetSignal* signal)
{
    InsertByName(rxSignals_, signal);
}
