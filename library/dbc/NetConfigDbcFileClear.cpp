// What the Clear of one message, signal or node does to the rest of its
// file: no list keeps what the Clear destroyed, no link names what it
// emptied, and the statements kept as text about the object go with it.
#include "dbc/NetConfigDbcFile.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "dbc/DbcKeptStatementNames.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"

void NetConfigDbcFile::ForgetMessage(const DbcMessage& message)
{
    // An emptied message is in no list, and its identifier 0 is no longer its own.
    if (message.IsAsCleared()) {
        return;
    }
    std::vector<const DbcSignal*> destroyed(message.GetSignalList().begin(), message.GetSignalList().end());
    std::sort(destroyed.begin(), destroyed.end());
    const auto isDestroyed = [&destroyed](const DbcSignal* signal) {
        return std::binary_search(destroyed.begin(), destroyed.end(), signal);
    };
    if (!destroyed.empty()) {
        signals_.erase(std::remove_if(signals_.begin(), signals_.end(), isDestroyed), signals_.end());
    }
    for (const dbc::Owned<DbcNode>& node : nodes_) {
        node->RemoveTxMessage(&message);
        node->RemoveRxMessage(&message);
        if (!destroyed.empty()) {
            node->RemoveRxSignalsIf(isDestroyed);
        }
    }
    // Statements name a message by its identifier: while another message
    // has it, they may be about that one.
    const uint32_t id = message.GetId();
    for (const dbc::Owned<DbcMessage>& other : messages_) {
        if (other.get() != &message && other->GetId() == id) {
            return;
        }
    }
    keptStatements_.erase(std::remove_if(keptStatements_.begin(), keptStatements_.end(),
                                         [id](const DbcKeptStatement& statement) {
                                             return dbc::NamesOf(statement).NamesMessage(id);
                                         }),
                          keptStatements_.end());
}

void NetConfigDbcFile::ForgetSignal(const DbcSignal& signal)
{
    const DbcMessage* message = signal.GetMessageObject();
    for (const dbc::Owned<DbcNode>& node : nodes_) {
        node->ForgetRxSignal(&signal, message);
    }
    const std::string_view name = signal.GetNameText();
    if (!message || name.empty()) {
        return;
    }
    const uint32_t id = message->GetId();
    for (const dbc::Owned<DbcMessage>& other : messages_) {
        if (other->GetId() != id) {
            continue;
        }
        for (const DbcSignal* namesake : other->GetSignalList()) {
            if (namesake != &signal && namesake->GetNameText() == name) {
                return;
            }
        }
    }
    keptStatements_.erase(std::remove_if(keptStatements_.begin(), keptStatements_.end(),
                                         [id, name](const DbcKeptStatement& statement) {
                                             return dbc::NamesOf(statement).NamesSignal(id, name);
                                         }),
                          keptStatements_.end());
}

void NetConfigDbcFile::ForgetNode(const DbcNode& node)
{
    for (const dbc::Owned<DbcMessage>& message : messages_) {
        if (message->GetSenderNode() == &node) {
            message->SetSender(nullptr);
        }
        message->RemoveTransmitter(&node);
        for (DbcSignal* signal : message->GetSignalList()) {
            signal->RemoveReceiver(&node);
        }
    }
}
