/*
 * Holds one network node, which owns its attributes and keeps plain pointers to the messages it
 * sends and the messages and signals it receives. Clear has the file drop references to the node
 * before Empty wipes its content; the destructor runs Empty alone. The received messages follow
 * from the received signals, so adding or forgetting a signal means keeping both lists in step.
 */
#include "dbc/DbcNode.h"

#include <algorithm>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcModelLookup.h"
#include "dbc/DbcSignal.h"
#include "dbc/NetConfigDbcFile.h"

DbcNode::DbcNode(RelationAttributeHandler handler) : relationAttributeHandler_(std::move(handler)) {}

DbcNode::~DbcNode()
{
    // A node is destroyed with its file's whole model: no list outlives it.
    Empty();
}

void DbcNode::Clear()
{
    if (file_) {
        file_->ForgetNode(*this);
    }
    Empty();
}

void DbcNode::Empty()
{
    // The handler sees every attribute while all of them are still alive, before the first is
    // destroyed. It is then dropped, so the destructor does not call it again after Clear.
    if (relationAttributeHandler_) {
        for (const dbc::Owned<DbcAttribute>& attribute : attributes_) {
            relationAttributeHandler_(attribute.get());
        }
        relationAttributeHandler_ = nullptr;
    }
    name_.clear();
    comment_.clear();
    // A relation value leaves its target's list when it is destroyed.
    dbc::DestroyInOrder(attributes_);
    txMessages_.clear();
    rxMessages_.clear();
    rxSignals_.clear();
}

IDbcAttribute* DbcNode::GetAttribute(size_t index) const
{
    return dbc::ItemAt(attributes_, index);
}

IDbcAttribute* DbcNode::FindAttributeByName(const char* name) const
{
    return dbc::FindByName(attributes_, name);
}

IDbcMessage* DbcNode::GetTxMessage(size_t index) const
{
    return dbc::ItemAt(txMessages_, index);
}

IDbcMessage* DbcNode::FindTxMessageByName(const char* name) const
{
    return dbc::FindByName(txMessages_, name);
}

IDbcMessage* DbcNode::GetRxMessage(size_t index) const
{
    return dbc::ItemAt(rxMessages_, index);
}

IDbcMessage* DbcNode::FindRxMessageByName(const char* name) const
{
    return dbc::FindByName(rxMessages_, name);
}

IDbcSignal* DbcNode::GetRxSignal(size_t index) const
{
    return dbc::ItemAt(rxSignals_, index);
}

IDbcSignal* DbcNode::FindRxSignalByName(const char* name) const
{
    return dbc::FindByName(rxSignals_, name);
}

DbcAttribute* DbcNode::AddAttribute(dbc::Owned<DbcAttribute> attribute)
{
    if (!attribute) {
        return nullptr;
    }
    attributes_.push_back(std::move(attribute));
    return attributes_.back().get();
}

void DbcNode::AddTxMessage(DbcMessage* message)
{
    if (message) {
        txMessages_.push_back(message);
    }
}

void DbcNode::AddRxSignal(DbcSignal* signal)
{
    if (signal) {
        rxSignals_.push_back(signal);
    }
}

void DbcNode::AddRxMessageOfCurrent(DbcMessage* message)
{
    // Only the last entry is compared: signals of messages A, A, B list A and B, but a later
    // signal of A would list A twice. Callers must therefore add the signals of a message
    // together; AddRxMessage takes them in any order.
    if (message && (rxMessages_.empty() || rxMessages_.back() != message)) {
        rxMessages_.push_back(message);
    }
}

void DbcNode::AddRxMessage(DbcMessage* message)
{
    if (!message) {
        return;
    }
    // Signals of one message arrive together, so the last entry is the usual hit.
    if (!rxMessages_.empty() && rxMessages_.back() == message) {
        return;
    }
    for (DbcMessage* listed : rxMessages_) {
        if (listed == message) {
            return;
        }
    }
    rxMessages_.push_back(message);
}

// Compares addresses and does not look into the message.
void DbcNode::RemoveTxMessage(const DbcMessage* message)
{
    dbc::RemoveAll(txMessages_, message);
}

void DbcNode::RemoveRxMessage(const DbcMessage* message)
{
    dbc::RemoveAll(rxMessages_, message);
}

void DbcNode::ForgetRxSignal(const DbcSignal* signal, const DbcMessage* message)
{
    // A signal that was not listed leaves the received messages untouched.
    if (!dbc::RemoveAll(rxSignals_, signal) || !message) {
        return;
    }
    // The message stays while another of its signals names this node. If S1 and S2 both do,
    // forgetting S1 keeps the message because of S2. The signal itself is skipped, so its own
    // receiver list may still name the node, but the message's other signals must still be alive.
    for (const DbcSignal* other : message->GetSignalList()) {
        const std::vector<DbcNode*>& receivers = other->GetReceiverList();
        if (other != signal && std::find(receivers.begin(), receivers.end(), this) != receivers.end()) {
            return;
        }
    }
    RemoveRxMessage(message);
}
