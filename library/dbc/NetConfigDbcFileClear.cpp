// What the Clear of one message, signal or node does to the rest of its
// file: no list keeps what the Clear destroyed, no link names what it
// emptied, and the statements kept as text about the object go with it.
#include "dbc/NetConfigDbcFile.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcNumbers.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcTokens.h"

namespace {

constexpr dbc::CharSet kKeptDelimiters(" \t\r\n:;,");

// The message identifier and the signal names that a kept statement names,
// in the places its keyword gives them.
struct KeptNames {
    bool namesMessage = false;
    uint32_t messageId = 0;
    std::string_view signals[2];
};

KeptNames NamesOf(const DbcKeptStatement& statement, dbc::Tokens& tokens)
{
    KeptNames names;
    // The position of the identifier and of up to two signal names; 0 for none.
    size_t idAt = 0;
    size_t signalAt[2] = {0, 0};
    const std::string_view keyword = statement.keyword;
    if (keyword != "SG_MUL_VAL_" && keyword != "SIG_TYPE_REF_" && keyword != "CM_" && keyword != "VAL_" &&
        keyword != "BA_" && keyword != "BO_TX_BU_") {
        return names;
    }
    dbc::SplitQuoted(statement.text, kKeptDelimiters, tokens);
    const auto at = [&](size_t index) { return index < tokens.size() ? tokens[index] : std::string_view(); };
    if (keyword == "SG_MUL_VAL_") {
        // SG_MUL_VAL_ id signal switch ranges
        idAt = 1;
        signalAt[0] = 2;
        signalAt[1] = 3;
    } else if (keyword == "SIG_TYPE_REF_" || keyword == "VAL_") {
        // SIG_TYPE_REF_ id signal : type; VAL_ id signal values
        idAt = 1;
        signalAt[0] = 2;
    } else if (keyword == "BO_TX_BU_") {
        idAt = 1;
    } else if (keyword == "CM_" && (at(1) == "BO_" || at(1) == "SG_")) {
        idAt = 2;
        signalAt[0] = at(1) == "SG_" ? 3 : 0;
    } else if (keyword == "BA_" && (at(2) == "BO_" || at(2) == "SG_")) {
        // BA_ "name" BO_ id value; BA_ "name" SG_ id signal value
        idAt = 3;
        signalAt[0] = at(2) == "SG_" ? 4 : 0;
    }
    if (idAt == 0 || !dbc::ParseDecimal32(at(idAt), &names.messageId)) {
        return names;
    }
    names.namesMessage = true;
    for (size_t i = 0; i < 2; ++i) {
        names.signals[i] = signalAt[i] != 0 ? at(signalAt[i]) : std::string_view();
    }
    return names;
}

} // namespace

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
    dbc::Tokens tokens;
    keptStatements_.erase(std::remove_if(keptStatements_.begin(), keptStatements_.end(),
                                         [&](const DbcKeptStatement& statement) {
                                             const KeptNames names = NamesOf(statement, tokens);
                                             return names.namesMessage && names.messageId == id;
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
    dbc::Tokens tokens;
    keptStatements_.erase(std::remove_if(keptStatements_.begin(), keptStatements_.end(),
                                         [&](const DbcKeptStatement& statement) {
                                             const KeptNames names = NamesOf(statement, tokens);
                                             return names.namesMessage && names.messageId == id &&
                                                    (names.signals[0] == name || names.signals[1] == name);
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
