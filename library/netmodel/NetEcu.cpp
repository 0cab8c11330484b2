/*
 * Keeps the messages an ECU sends and receives and the signals it receives, as pointers it does
 * not own, and looks them up by name, id or index. The adds place elements by the name they have
 * at the time of the call and nothing here sorts again, so an element needs its final name before
 * it is added. The full class headers are included because returning a NetMessage or NetSignal as
 * its interface needs the complete type.
 */
#include "netmodel/NetEcu.h"

#include "netmodel/NetMessage.h"
#include "netmodel/NetNames.h"
#include "netmodel/NetSignal.h"

// Empties the lists without destroying the messages and signals they point to.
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
    // The list is ordered by name, so the ids along it follow no order that a search could use.
    return FindFirstById(txMessages_, id);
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
    return FindFirstById(rxMessages_, id);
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
    InsertSorted(txMessages_, message, NetNameLess());
}

void NetEcu::AddRxMessage(NetMessage* message)
{
    InsertSorted(rxMessages_, message, NetNameLess());
}

void NetEcu::AddRxSignal(NetSignal* signal)
{
    InsertSorted(rxSignals_, signal, NetNameLess());
}

void NetEcu::AddTxMessages(std::vector<NetMessage*> messages)
{
    InsertAllSorted(txMessages_, std::move(messages), NetNameLess());
}

void NetEcu::AddRxMessages(std::vector<NetMessage*> messages)
{
    InsertAllSorted(rxMessages_, std::move(messages), NetNameLess());
}

void NetEcu::AddRxSignals(std::vector<NetSignal*> signals)
{
    InsertAllSorted(rxSignals_, std::move(signals), NetNameLess());
}

void NetEcu::AddTxMessagesInOrder(std::vector<NetMessage*> messages)
{
    // The caller answers for the order of the argument, which is not checked here: B, D merged
    // into A, C gives A, B, C, D.
    MergeOrdered(txMessages_, std::move(messages));
}

void NetEcu::AddRxMessagesInOrder(std::vector<NetMessage*> messages)
{
    MergeOrdered(rxMessages_, std::move(messages));
}

void NetEcu::AddRxSignalsInOrder(std::vector<NetSignal*> signals)
{
    MergeOrdered(rxSignals_, std::move(signals));
}
