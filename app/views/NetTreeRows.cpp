#include "views/NetTreeRows.h"

#include "quarvel/ILdfFrame.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfSlaveNode.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetFrameDiagnostic.h"
#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace {

struct KindRow {
    NetTreeItemKind kind;
    const char* text;
    const char* iconKey;
};

// Texts and icons of the item kinds; a network's icon goes by its protocol.
constexpr KindRow KindRows[] = {
    {NetTreeItemKind::Root, "Networks", "networks"},
    {NetTreeItemKind::Network, "", "network"},
    {NetTreeItemKind::Ecu, "", "ecu"},
    {NetTreeItemKind::AllMessages, "PDUs (all)", "uds"},
    {NetTreeItemKind::Message, "Pdu: ", "msg"},
    {NetTreeItemKind::MessageSignals, "Signals", "sig"},
    {NetTreeItemKind::Signal, "Signal: ", "sig"},
    {NetTreeItemKind::TxMessages, "Tx Pdus", "msg"},
    {NetTreeItemKind::TxMessage, "Tx pdu: ", "msg"},
    {NetTreeItemKind::TxMessageSignals, "Tx signals", "sig"},
    {NetTreeItemKind::TxSignal, "Tx sig: ", "sig"},
    {NetTreeItemKind::RxMessages, "Rx Pdus", "msg"},
    {NetTreeItemKind::RxMessage, "Rx pdu: ", "msg"},
    {NetTreeItemKind::RxMessageSignals, "Rx signals", "sig"},
    {NetTreeItemKind::RxSignal, "Rx sig: ", "sig"},
    {NetTreeItemKind::DiagnosticFrame, "", "msg"},
    {NetTreeItemKind::DiagnosticFrames, "PDUs (diagnostic)", "uds"},
};

const KindRow* FindKindRow(NetTreeItemKind kind)
{
    for (const KindRow& row : KindRows) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

std::string_view NameOf(const char* name)
{
    return name != nullptr ? std::string_view(name) : std::string_view();
}

// Builds the rows of one container. The name maps hold views of the
// library's names, which stay put while the build runs.
class TreeBuilder {
public:
    explicit TreeBuilder(NetTree& tree) : tree_(tree) {}

    void AddNetwork(INetConfig& config, INetDataBase& dataBase, size_t root, size_t& messagesDone,
                    size_t messagesTotal, const NetTreeRows::Progress& progress)
    {
        messagesByName_.clear();
        signalsByName_.clear();
        entryOfObject_.clear();

        const size_t networkEntry = Append(NetObjectRef(&dataBase));
        const NetProtocolLabel protocol = NetTreeRows::ProtocolLabel(dataBase.GetProtocol());
        const size_t network = AddRow(root, NetTreeItemKind::Network,
            std::string(protocol.label).append(NameOf(dataBase.GetName())), protocol.iconKey, networkEntry);

        const size_t allMessages = AddRow(network, NetTreeItemKind::AllMessages, networkEntry);
        const size_t messageCount = dataBase.GetMessageCount();
        for (size_t j = 0; j < messageCount; ++j) {
            if (INetMessage* message = dataBase.GetMessage(j)) {
                AddMessage(allMessages, *message);
            }
            ++messagesDone;
            if (progress) {
                progress(messagesDone, messagesTotal);
            }
        }

        const size_t ecuCount = dataBase.GetEcuCount();
        for (size_t k = 0; k < ecuCount; ++k) {
            if (INetEcu* ecu = dataBase.GetEcu(k)) {
                AddEcu(network, *ecu);
            }
        }

        INetConfigLdfFile* ldfFile = config.GetCurrentLdfFile();
        if (ldfFile != nullptr && dataBase.GetProtocol() != NetProtocol::Can) {
            AddDiagnosticFrames(config, *ldfFile, network);
            tree_.movedLast.push_back(allMessages);
        }
    }

    size_t AddRow(size_t parent, NetTreeItemKind kind, size_t index)
    {
        return AddRow(parent, kind, NetTreeRows::KindText(kind), NetTreeRows::KindIconKey(kind), index);
    }

    size_t AddRow(size_t parent, NetTreeItemKind kind, std::string text, const char* iconKey, size_t index)
    {
        NetTreeRow row;
        row.parent = parent;
        row.kind = kind;
        row.text = std::move(text);
        row.iconKey = iconKey;
        row.index = index;
        tree_.rows.push_back(std::move(row));
        return tree_.rows.size() - 1;
    }

private:
    size_t Append(const NetObjectRef& reference)
    {
        tree_.references.push_back(reference);
        return tree_.references.size() - 1;
    }

    size_t AddNamed(size_t parent, NetTreeItemKind kind, const char* name, size_t index)
    {
        return AddRow(parent, kind, std::string(NetTreeRows::KindText(kind)).append(NameOf(name)),
            NetTreeRows::KindIconKey(kind), index);
    }

    void AddMessage(size_t allMessages, INetMessage& message)
    {
        const size_t entry = Append(NetObjectRef(&message));
        AddNamed(allMessages, NetTreeItemKind::Message, message.GetName(), entry);
        EnterName(messagesByName_, message.GetName(), &message, entry);
        entryOfObject_.try_emplace(&message, entry);
        const size_t signalsRow = AddRow(tree_.rows.size() - 1, NetTreeItemKind::MessageSignals, entry);

        // Equal start bits (multiplexed signals) keep the message's order.
        std::vector<INetSignal*> signalList;
        const size_t signalCount = message.GetSignalCount();
        signalList.reserve(signalCount);
        for (size_t k = 0; k < signalCount; ++k) {
            if (INetSignal* signal = message.GetSignal(k)) {
                signalList.push_back(signal);
            }
        }
        std::stable_sort(signalList.begin(), signalList.end(),
            [](const INetSignal* a, const INetSignal* b) { return a->GetStartBit() < b->GetStartBit(); });
        for (INetSignal* signal : signalList) {
            const size_t signalEntry = Append(NetObjectRef(signal));
            AddNamed(signalsRow, NetTreeItemKind::Signal, signal->GetName(), signalEntry);
            EnterName(signalsByName_, signal->GetName(), signal, signalEntry);
            entryOfObject_.try_emplace(signal, signalEntry);
        }
    }

    // The last object of each name and its entry. An object enters the
    // list once, so its entry is also its first one; the same object met again
    // keeps the entry it has.
    struct Named {
        const void* object;
        size_t entry;
    };
    using NameMap = std::unordered_map<std::string_view, Named>;

    static void EnterName(NameMap& byName, const char* name, const void* object, size_t entry)
    {
        const auto [named, added] = byName.try_emplace(NameOf(name), Named{object, entry});
        if (!added && named->second.object != object) {
            named->second = Named{object, entry};
        }
    }

    // The entry of the network's last message (or signal) of that name.
    static size_t IndexFoundByName(const NameMap& byName, const char* name)
    {
        const auto named = byName.find(NameOf(name));
        return named != byName.end() ? named->second.entry : NetTreeRow::NoIndex;
    }

    // The entry of the object itself; an object that the network's messages
    // do not list is found by its name. Names may repeat (a checksum signal
    // in every message), so only the object tells which one an item shows.
    size_t IndexOf(const NameMap& byName, const void* object, const char* name) const
    {
        const auto found = entryOfObject_.find(object);
        return found != entryOfObject_.end() ? found->second : IndexFoundByName(byName, name);
    }

    void AddSignalRows(size_t parent, NetTreeItemKind kind, INetMessage& message, const INetEcu* receiver)
    {
        const size_t signalCount = message.GetSignalCount();
        for (size_t k = 0; k < signalCount; ++k) {
            INetSignal* signal = message.GetSignal(k);
            if (signal == nullptr) {
                continue;
            }
            if (receiver != nullptr && signal->FindReceiverByName(receiver->GetName()) == nullptr) {
                continue;
            }
            AddNamed(parent, kind, signal->GetName(), IndexOf(signalsByName_, signal, signal->GetName()));
        }
    }

    void AddEcu(size_t network, INetEcu& ecu)
    {
        const size_t entry = Append(NetObjectRef(&ecu));
        std::string text(NameOf(ecu.GetName()));
        if (ecu.IsMaster()) {
            text += " (Master)";
        }
        const size_t ecuRow = AddRow(network, NetTreeItemKind::Ecu, std::move(text), "ecu", entry);

        const size_t txRow = AddRow(ecuRow, NetTreeItemKind::TxMessages, entry);
        const size_t txCount = ecu.GetTxMessageCount();
        for (size_t j = 0; j < txCount; ++j) {
            INetMessage* message = ecu.GetTxMessage(j);
            if (message == nullptr) {
                continue;
            }
            const size_t index = IndexOf(messagesByName_, message, message->GetName());
            const size_t messageRow = AddNamed(txRow, NetTreeItemKind::TxMessage, message->GetName(), index);
            const size_t signalsRow = AddRow(messageRow, NetTreeItemKind::TxMessageSignals, index);
            AddSignalRows(signalsRow, NetTreeItemKind::TxSignal, *message, nullptr);
        }

        const size_t rxRow = AddRow(ecuRow, NetTreeItemKind::RxMessages, entry);
        // An ECU without received signals of its own lists every signal.
        const INetEcu* receiver = ecu.GetRxSignalCount() == 0 ? nullptr : &ecu;
        const size_t rxCount = ecu.GetRxMessageCount();
        for (size_t j = 0; j < rxCount; ++j) {
            INetMessage* message = ecu.GetRxMessage(j);
            if (message == nullptr) {
                continue;
            }
            const size_t index = IndexOf(messagesByName_, message, message->GetName());
            const size_t messageRow = AddNamed(rxRow, NetTreeItemKind::RxMessage, message->GetName(), index);
            const size_t signalsRow = AddRow(messageRow, NetTreeItemKind::RxMessageSignals, entry);
            tree_.rows[signalsRow].secondIndex = index;
            AddSignalRows(signalsRow, NetTreeItemKind::RxSignal, *message, receiver);
        }
    }

    void AddDiagnosticFrames(INetConfig& config, INetConfigLdfFile& ldfFile, size_t network)
    {
        INetFrameDiagnostic* collection = config.CreateFrameDiagnostic();
        if (collection == nullptr) {
            return;
        }
        tree_.frameCollections.emplace_back(collection);
        const size_t entry = Append(NetObjectRef(collection));
        const size_t framesRow = AddRow(network, NetTreeItemKind::DiagnosticFrames, entry);

        collection->AddMasterNode(ldfFile.GetMasterNode());
        const size_t slaveCount = ldfFile.GetSlaveNodesCount();
        for (size_t i = 0; i < slaveCount; ++i) {
            collection->AddSlaveNode(ldfFile.GetSlaveNode(i));
        }
        const size_t frameCount = ldfFile.GetFramesCount();
        for (size_t i = 0; i < frameCount; ++i) {
            ILdfFrame* frame = ldfFile.GetFrame(i);
            if (frame == nullptr || frame->GetType() != LdfFrameType::Diagnostic) {
                continue;
            }
            collection->AddFrame(frame);
            const size_t frameEntry = Append(NetObjectRef(frame));
            AddRow(framesRow, NetTreeItemKind::DiagnosticFrame, std::string(NameOf(frame->GetName())), "msg",
                frameEntry);
        }
    }

    NetTree& tree_;
    NameMap messagesByName_;
    NameMap signalsByName_;
    // The first entry of each message and signal of the network.
    std::unordered_map<const void*, size_t> entryOfObject_;
};

} // namespace

namespace NetTreeRows {

NetProtocolLabel ProtocolLabel(NetProtocol protocol)
{
    switch (protocol) {
    case NetProtocol::Can: return {"CAN: ", "can"};
    case NetProtocol::Lin: return {"LIN: ", "lin"};
    case NetProtocol::Ethernet: return {"ETH: ", "eth"};
    case NetProtocol::SomeIp: return {"Some/IP: ", "network"};
    case NetProtocol::FlexRay: return {"FlexRay: ", "network"};
    default: return {"Network: ", "network"};
    }
}

const char* KindText(NetTreeItemKind kind)
{
    const KindRow* row = FindKindRow(kind);
    return row != nullptr ? row->text : "";
}

const char* KindIconKey(NetTreeItemKind kind)
{
    const KindRow* row = FindKindRow(kind);
    return row != nullptr ? row->iconKey : "";
}

NetTree Build(INetConfig* config, const Progress& progress)
{
    NetTree tree;
    if (config == nullptr) {
        return tree;
    }
    TreeBuilder builder(tree);
    const size_t root = builder.AddRow(NetTreeRow::NoParent, NetTreeItemKind::Root, NetTreeRow::NoIndex);

    const size_t dataBaseCount = config->GetDataBaseCount();
    size_t messagesTotal = 0;
    for (size_t i = 0; i < dataBaseCount; ++i) {
        if (const INetDataBase* dataBase = config->GetDataBase(i)) {
            messagesTotal += dataBase->GetMessageCount();
        }
    }
    size_t messagesDone = 0;
    for (size_t i = 0; i < dataBaseCount; ++i) {
        if (INetDataBase* dataBase = config->GetDataBase(i)) {
            builder.AddNetwork(*config, *dataBase, root, messagesDone, messagesTotal, progress);
        }
    }
    return tree;
}

} // namespace NetTreeRows
