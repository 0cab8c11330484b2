#include "dbc/DbcToNet.h"

#include "dbc/NetConfigDbcFile.h"
#include "quarvel/IDbcAttribute.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "quarvel/IDbcSignal.h"

#include "netmodel/NetConfig.h"
#include "netmodel/NetDataBase.h"
#include "netmodel/NetMessage.h"
#include "netmodel/NetNames.h"
#include "netmodel/NetSignal.h"
#include "netmodel/NetStore.h"
#include "netmodel/NetNumberText.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// Truncates toward zero and clamps to the 64-bit range; NaN gives 0.
int64_t SaturatingInteger(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (value >= kTwoTo63) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -kTwoTo63) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

// The generic value type of a DBC signal: IEEE types from SIG_VALTYPE_,
// otherwise the integer type of the signal's sign that holds its bits.
NetValueType ValueTypeOf(const IDbcSignal& signal)
{
    switch (signal.GetExtendedValueType()) {
    case DbcExtendedValueType::Float32:
        return NetValueType::Float32;
    case DbcExtendedValueType::Double64:
        return NetValueType::Float64;
    default:
        break;
    }
    const uint16_t bits = signal.GetBitSize();
    const bool isSigned = signal.GetValueType() == DbcValueType::Signed;
    if (bits == 0 || bits > 64) {
        return NetValueType::Other;
    }
    if (bits <= 8) {
        return isSigned ? NetValueType::Int8 : NetValueType::UInt8;
    }
    if (bits <= 16) {
        return isSigned ? NetValueType::Int16 : NetValueType::UInt16;
    }
    if (bits <= 32) {
        return isSigned ? NetValueType::Int32 : NetValueType::UInt32;
    }
    return isSigned ? NetValueType::Int64 : NetValueType::UInt64;
}

std::string_view View(const char* text)
{
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// The attribute names of a converted network, each copied once into its
// store: a large file repeats a few names on hundreds of thousands of values.
class AttributeNames {
public:
    explicit AttributeNames(NetStore& store) : store_(store) {}

    // The stored copy of name (up to its first zero byte).
    const char* Intern(std::string_view name)
    {
        name = name.substr(0, name.find('\0'));
        // The values of one object mostly repeat the names of the object before.
        for (const Recent& recent : recent_) {
            if (recent.name == name) {
                return recent.stored;
            }
        }
        auto found = all_.find(name);
        if (found == all_.end()) {
            const char* stored = store_.Copy(name);
            found = all_.emplace(std::string_view(stored, name.size()), stored).first;
        }
        recent_[nextRecent_] = {found->first, found->second};
        nextRecent_ = (nextRecent_ + 1) % kRecent;
        return found->second;
    }

private:
    struct Recent {
        std::string_view name;
        const char* stored = "";
    };
    static constexpr size_t kRecent = 8;

    NetStore& store_;
    std::unordered_map<std::string_view, const char*> all_;
    Recent recent_[kRecent];
    size_t nextRecent_ = 0;
};

// The attribute values of source as name/value pairs, copied in one block of
// the store with the names interned.
template <typename Source>
void CopyAttributes(const Source& source, NetAttributeList& target, NetStore& store, AttributeNames& names)
{
    const size_t count = source.GetAttributesCount();
    if (count == 0) {
        return;
    }
    // Most objects have a few values: those need no list of pairs on the heap.
    constexpr size_t kOnStack = 8;
    NetAttributeList::Pair onStack[kOnStack];
    std::vector<NetAttributeList::Pair> onHeap(count > kOnStack ? count : 0);
    NetAttributeList::Pair* pairs = count > kOnStack ? onHeap.data() : onStack;
    size_t used = 0;
    for (size_t i = 0; i < count; ++i) {
        if (const IDbcAttribute* attribute = source.GetAttribute(i)) {
            pairs[used++] = {names.Intern(View(attribute->GetName())), View(attribute->GetValue()), true};
        }
    }
    target.AppendAll(pairs, used, store);
}

// The one property of a network, node or ECU: its comment.
void AddDescription(NetAttributeList& properties, const char* comment)
{
    const NetAttributeList::Pair pair{"Description text", View(comment), true};
    properties.AppendAll(&pair, 1);
}

std::string NetworkNameOf(const NetConfigDbcFile& file)
{
    const std::string name = Text(file.GetNetworkName());
    if (!name.empty()) {
        return name;
    }
    return ToNarrowString(StripExtensionW(GetFileNameW(file.GetPath())));
}

// Fills signal, a new signal of the database whose store is given.
void ConvertSignal(const IDbcSignal& source, NetSignal& signal, NetStore& store, AttributeNames& names)
{
    signal.SetName(source.GetName(), store);
    signal.SetStartBit(source.GetStartBit());
    signal.SetBitSize(source.GetBitSize());
    signal.SetMinimumInteger(SaturatingInteger(source.GetMinimum()));
    signal.SetMaximumInteger(SaturatingInteger(source.GetMaximum()));
    signal.SetMinimum(source.GetMinimum());
    signal.SetMaximum(source.GetMaximum());
    signal.SetFactor(source.GetFactor());
    signal.SetOffset(source.GetOffset());
    signal.SetUnit(source.GetUnit(), store);
    signal.SetDescription(source.GetComment(), store);
    signal.SetValueType(static_cast<uint32_t>(ValueTypeOf(source)));
    const DbcByteOrder order = source.GetByteOrder();
    signal.SetByteOrder(order == DbcByteOrder::BigEndian      ? static_cast<uint32_t>(NetByteOrder::BigEndian)
                        : order == DbcByteOrder::LittleEndian ? static_cast<uint32_t>(NetByteOrder::LittleEndian)
                                                              : static_cast<uint32_t>(NetByteOrder::Default));
    const DbcValueType sign = source.GetValueType();
    signal.SetSignType(sign == DbcValueType::Unsigned ? static_cast<uint32_t>(NetSignType::Unsigned)
                       : sign == DbcValueType::Signed ? static_cast<uint32_t>(NetSignType::Signed)
                                                      : static_cast<uint32_t>(NetSignType::Undefined));

    // The signal's fields hold everything its properties show; the words of
    // the DBC model are static texts.
    signal.SetStandardProperties(source.GetByteOrderName(), source.GetValueTypeName());
    if (source.IsMultiplexerSwitch()) {
        signal.SetMultiplexSwitch();
    } else if (source.IsMultiplexedSignal()) {
        signal.SetMultiplexed(source.GetMultiplexValue());
    }
    CopyAttributes(source, signal.Attributes(), store, names);
    signal.ReserveReceivers(source.GetReceiversCount(), store);

    // Every value description, also those whose value has all 32 low bits
    // set; negative values keep their two's complement in the raw range.
    // The entries are made when first asked for.
    const size_t count = source.GetValueDescriptionsCount();
    if (count == 0) {
        return;
    }
    auto* descriptions = static_cast<NetValueDescription*>(
        store.Allocate(count * sizeof(NetValueDescription), alignof(NetValueDescription)));
    size_t used = 0;
    int64_t value = 0;
    while (used < count && source.TryGetValueDescriptionValue(used, &value)) {
        descriptions[used] = {value, store.Copy(View(source.GetValueDescription(used)))};
        ++used;
    }
    signal.SetValueDescriptions(descriptions, used);
}

// The first eight bytes of text from offset on, most significant first,
// zero-padded.
uint64_t Head(std::string_view text, size_t offset)
{
    unsigned char bytes[8] = {};
    if (offset < text.size()) {
        std::memcpy(bytes, text.data() + offset, std::min<size_t>(8, text.size() - offset));
    }
    return (uint64_t{bytes[0]} << 56) | (uint64_t{bytes[1]} << 48) | (uint64_t{bytes[2]} << 40)
           | (uint64_t{bytes[3]} << 32) | (uint64_t{bytes[4]} << 24) | (uint64_t{bytes[5]} << 16)
           | (uint64_t{bytes[6]} << 8) | uint64_t{bytes[7]};
}

// The rank of each name: equal names share a rank and ranks order as the
// names do (bytes compared as unsigned values, then the shorter name first,
// as NetNameLess orders). Names hold no zero byte.
std::vector<uint32_t> RanksOfNames(const std::vector<std::string_view>& names)
{
    struct Keyed {
        uint64_t first;  // bytes 0 to 7 of the name
        uint64_t second; // bytes 8 to 15
        uint32_t index;
    };
    const size_t count = names.size();
    std::vector<Keyed> keyed(count);
    for (size_t i = 0; i < count; ++i) {
        keyed[i] = {Head(names[i], 0), Head(names[i], 8), static_cast<uint32_t>(i)};
    }
    // Names hold no zero byte, so the heads order as the names' first
    // sixteen bytes do (the zero padding puts a shorter name first); only
    // equal heads need the rest of the names.
    auto rest = [&names](const Keyed& key) {
        const std::string_view name = names[key.index];
        return name.size() > 16 ? name.substr(16) : std::string_view();
    };
    auto sameHead = [](const Keyed& a, const Keyed& b) { return a.first == b.first && a.second == b.second; };
    std::sort(keyed.begin(), keyed.end(), [&rest](const Keyed& a, const Keyed& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        if (a.second != b.second) {
            return a.second < b.second;
        }
        return rest(a) < rest(b);
    });
    std::vector<uint32_t> ranks(count);
    uint32_t rank = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && !(sameHead(keyed[i - 1], keyed[i]) && rest(keyed[i - 1]) == rest(keyed[i]))) {
            ++rank;
        }
        ranks[keyed[i].index] = rank;
    }
    return ranks;
}

// Orders elements of a list by the ranks of their names, as the ECU's
// name-ordered sets take them. Made once per list and used for every ECU.
class NameOrder {
public:
    explicit NameOrder(std::vector<uint32_t> ranks)
        : ranks_(std::move(ranks))
    {
    }

    uint32_t RankOf(size_t index) const { return ranks_[index]; }

    // The elements of list at indices ordered by name, those of one name in
    // the order of the list; an index given twice gives its element once.
    template <typename T, typename List>
    std::vector<T*> EachByName(std::vector<uint32_t> indices, const List& list) const
    {
        std::sort(indices.begin(), indices.end(), [this](uint32_t a, uint32_t b) {
            return ranks_[a] != ranks_[b] ? ranks_[a] < ranks_[b] : a < b;
        });
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        std::vector<T*> ordered;
        ordered.reserve(indices.size());
        for (const uint32_t index : indices) {
            ordered.push_back(list[index].get());
        }
        return ordered;
    }

private:
    std::vector<uint32_t> ranks_; // per element
};

// What the linking pass knows of the converted network: messages and
// signals by their index in the database.
struct Network {
    Network(NetDataBase& database, NameOrder messageOrder, NameOrder signalOrder)
        : messages(database.GetMessages()), signals(database.GetSignals()), store(database.Store()),
          messagesByName(std::move(messageOrder)), signalsByName(std::move(signalOrder))
    {
        byName.reserve(messages.size());
        for (size_t i = 0; i < messages.size(); ++i) {
            byName.emplace(messages[i]->GetName(), static_cast<uint32_t>(i));
        }
    }

    // The index of the message converted from source; else of the first
    // message of its name; false when there is none.
    bool FindMessage(const IDbcMessage& source, uint32_t& index) const
    {
        const auto found = bySource.find(&source);
        if (found != bySource.end()) {
            index = found->second;
            return true;
        }
        return FindMessage(source.GetName(), index);
    }

    // The index of the first message of that name; false when there is none.
    bool FindMessage(const char* name, uint32_t& index) const
    {
        if (name == nullptr) {
            return false;
        }
        const auto found = byName.find(std::string_view(name));
        if (found == byName.end()) {
            return false;
        }
        index = found->second;
        return true;
    }

    const std::vector<std::unique_ptr<NetMessage>>& messages;
    const NetDataBase::SignalList& signals;
    NetStore& store;
    NameOrder messagesByName;
    NameOrder signalsByName;
    std::unordered_map<std::string_view, uint32_t> byName; // first message of each name
    // Each message of the file by the index of its conversion: messages of
    // one name stay apart.
    std::unordered_map<const IDbcMessage*, uint32_t> bySource;
    // Per message: the index of its first signal (its signals follow it in
    // order) and whether two of its signals share a name.
    std::vector<uint32_t> firstSignal;
    std::vector<bool> repeatsNames;
};

// Whether two of the count signals from first on share a name.
bool RepeatsSignalNames(const NameOrder& signalsByName, size_t first, size_t count, std::vector<uint32_t>& ranks)
{
    ranks.clear();
    for (size_t i = first; i < first + count; ++i) {
        ranks.push_back(signalsByName.RankOf(i));
    }
    std::sort(ranks.begin(), ranks.end());
    return std::adjacent_find(ranks.begin(), ranks.end()) != ranks.end();
}

// The database index of the first signal of the message named as the
// index-th signal of its DBC message: the converted signal at that index when
// the names agree and no name repeats in the message, else found by name.
// False when the message has no signal of that name.
bool SignalOf(const Network& network, uint32_t message, size_t index, const char* name, uint32_t& signal)
{
    const std::vector<NetSignal*>& signals = network.messages[message]->GetSignals();
    size_t position = index;
    if (index >= signals.size() || !NetNameEquals(signals[index]->GetName(), name) || network.repeatsNames[message]) {
        const NetSignal* found = network.messages[message]->FindNetSignalByName(name);
        if (found == nullptr) {
            return false;
        }
        position = static_cast<size_t>(std::find(signals.begin(), signals.end(), found) - signals.begin());
    }
    signal = network.firstSignal[message] + static_cast<uint32_t>(position);
    return true;
}

// Whether the DBC signal lists the node as a receiver (by name).
bool Receives(const IDbcSignal& signal, const IDbcNode& node)
{
    // The node itself is the usual receiver; a receiver of the same name
    // that is another object counts as well.
    for (size_t k = 0; k < signal.GetReceiversCount(); ++k) {
        if (signal.GetReceiver(k) == &node) {
            return true;
        }
    }
    return signal.HasReceiverByName(node.GetName());
}

void LinkNode(const IDbcNode& node, NetEcu& ecu, Network& network)
{
    // The ECU's name-ordered sets are filled in one go each.
    std::vector<uint32_t> sent;
    sent.reserve(node.GetTxMessagesCount());
    for (size_t i = 0; i < node.GetTxMessagesCount(); ++i) {
        const IDbcMessage* source = node.GetTxMessage(i);
        uint32_t message = 0;
        if (source != nullptr && network.FindMessage(*source, message)) {
            sent.push_back(message);
            network.messages[message]->SetSender(&ecu);
        }
    }
    std::vector<uint32_t> received;
    received.reserve(node.GetRxMessagesCount());
    std::vector<uint32_t> receivedSignals;
    for (size_t i = 0; i < node.GetRxMessagesCount(); ++i) {
        const IDbcMessage* source = node.GetRxMessage(i);
        uint32_t message = 0;
        if (source == nullptr || !network.FindMessage(*source, message)) {
            continue;
        }
        received.push_back(message);
        network.messages[message]->AddReceiver(&ecu, network.store);
        for (size_t j = 0; j < source->GetSignalsCount(); ++j) {
            const IDbcSignal* sourceSignal = source->GetSignal(j);
            if (sourceSignal == nullptr || !Receives(*sourceSignal, node)) {
                continue;
            }
            uint32_t signal = 0;
            if (SignalOf(network, message, j, sourceSignal->GetName(), signal)) {
                receivedSignals.push_back(signal);
                network.signals[signal]->AddReceiver(&ecu);
            }
        }
    }
    ecu.AddTxMessagesInOrder(network.messagesByName.EachByName<NetMessage>(std::move(sent), network.messages));
    ecu.AddRxMessagesInOrder(network.messagesByName.EachByName<NetMessage>(std::move(received), network.messages));
    ecu.AddRxSignalsInOrder(
        network.signalsByName.EachByName<NetSignal>(std::move(receivedSignals), network.signals));
}

// The nodes that BO_TX_BU_ names beside a message's sender send it too.
void AddTransmitters(const NetConfigDbcFile& file, const std::unordered_map<std::string_view, NetEcu*>& ecus,
                     const Network& network)
{
    std::unordered_map<NetEcu*, std::vector<NetMessage*>> sent;
    for (size_t i = 0; i < file.GetMessagesCount() && i < network.messages.size(); ++i) {
        const IDbcMessage& message = *file.GetMessage(i);
        for (size_t k = 0; k < message.GetTransmittersCount(); ++k) {
            const IDbcNode* node = message.GetTransmitter(k);
            if (node == nullptr || node->GetName() == nullptr) {
                continue;
            }
            const auto found = ecus.find(node->GetName());
            if (found != ecus.end()) {
                sent[found->second].push_back(network.messages[i].get());
            }
        }
    }
    for (auto& [ecu, messages] : sent) {
        ecu->AddTxMessages(std::move(messages));
    }
}

} // namespace

void ConvertDbcToNet(NetConfig* config, NetConfigDbcFile* file)
{
    if (config == nullptr || file == nullptr) {
        return;
    }
    config->SetSaveAllowed(file->GetLastLoadResult());

    // The orders of the names come from the DBC model, before the network
    // grows: their scratch memory is given back ahead of it. The messages
    // and signals are converted in this order.
    std::vector<std::string_view> sourceNames;
    sourceNames.reserve(file->GetMessagesCount());
    for (size_t i = 0; i < file->GetMessagesCount(); ++i) {
        sourceNames.push_back(View(file->GetMessage(i)->GetName()));
    }
    NameOrder messageOrder(RanksOfNames(sourceNames));
    sourceNames.clear();
    for (size_t i = 0; i < file->GetMessagesCount(); ++i) {
        const IDbcMessage* message = file->GetMessage(i);
        for (size_t j = 0; j < message->GetSignalsCount(); ++j) {
            sourceNames.push_back(View(message->GetSignal(j)->GetName()));
        }
    }
    NameOrder signalOrder(RanksOfNames(sourceNames));
    sourceNames = std::vector<std::string_view>();

    std::unique_ptr<NetDataBase> owned = config->NewDataBase();
    owned->SetProtocol(NetProtocol::Can);
    owned->SetSourceFile(file);
    owned->SetName(NetworkNameOf(*file));
    NetStore& store = owned->Store();
    AttributeNames names(store);
    AddDescription(owned->Properties(), file->GetComment());
    CopyAttributes(*file, owned->Attributes(), store, names);
    NetDataBase& database = *config->AddDataBase(std::move(owned));

    database.ReserveEcus(file->GetNodesCount());
    // A node listed twice in BU_ is one ECU.
    std::unordered_set<std::string_view> nodeNames;
    nodeNames.reserve(file->GetNodesCount());
    for (size_t i = 0; i < file->GetNodesCount(); ++i) {
        const IDbcNode* node = file->GetNode(i);
        if (!nodeNames.insert(View(node->GetName())).second) {
            continue;
        }
        auto ecu = std::make_unique<NetEcu>(View(node->GetName()));
        AddDescription(ecu->Properties(), node->GetComment());
        CopyAttributes(*node, ecu->Attributes(), store, names);
        database.AddEcu(std::move(ecu));
    }

    database.ReserveMessages(file->GetMessagesCount());
    database.ReserveSignals(file->GetSignalsCount());
    std::vector<uint32_t> firstSignal;
    firstSignal.reserve(file->GetMessagesCount());
    for (size_t i = 0; i < file->GetMessagesCount(); ++i) {
        const IDbcMessage* source = file->GetMessage(i);
        firstSignal.push_back(static_cast<uint32_t>(database.GetSignals().size()));
        auto message = std::make_unique<NetMessage>();
        // The identifier keeps the extended flag in bit 31, so that the
        // network converts back into the same DBC identifier.
        message->SetId(source->GetId());
        message->SetName(source->GetName(), store);
        message->SetSize(source->GetSize());
        message->SetStandardProperties(source->GetCanId(), source->GetComment(), store);
        CopyAttributes(*source, message->Attributes(), store, names);
        message->ReserveSignals(source->GetSignalsCount());
        for (size_t j = 0; j < source->GetSignalsCount(); ++j) {
            NetSignal* signal = database.NewSignal();
            ConvertSignal(*source->GetSignal(j), *signal, store, names);
            message->AddSignal(signal);
            signal->SetMessage(message.get());
        }
        database.AddMessage(std::move(message));
    }

    Network network(database, std::move(messageOrder), std::move(signalOrder));
    network.bySource.reserve(file->GetMessagesCount());
    for (size_t i = 0; i < file->GetMessagesCount(); ++i) {
        network.bySource.emplace(file->GetMessage(i), static_cast<uint32_t>(i));
    }
    network.firstSignal = std::move(firstSignal);
    network.repeatsNames.resize(database.GetMessages().size());
    std::vector<uint32_t> ranks;
    for (size_t i = 0; i < database.GetMessages().size(); ++i) {
        network.repeatsNames[i] = RepeatsSignalNames(network.signalsByName, network.firstSignal[i],
                                                     database.GetMessages()[i]->GetSignals().size(), ranks);
    }
    // The first ECU of each name takes the links of every node of that name.
    std::unordered_map<std::string_view, NetEcu*> ecus;
    ecus.reserve(database.GetEcus().size());
    for (const auto& ecu : database.GetEcus()) {
        ecus.emplace(ecu->GetName(), ecu.get());
    }
    for (size_t i = 0; i < file->GetNodesCount(); ++i) {
        const IDbcNode* node = file->GetNode(i);
        const auto found = node->GetName() != nullptr ? ecus.find(node->GetName()) : ecus.end();
        if (found != ecus.end()) {
            LinkNode(*node, *found->second, network);
        }
    }
    AddTransmitters(*file, ecus, network);
}
