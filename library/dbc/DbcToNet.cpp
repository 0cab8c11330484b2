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

// First element of each name, for the linking pass; the keys are the
// elements' own names.
template <typename T>
std::unordered_map<std::string_view, T*> IndexByName(const std::vector<std::unique_ptr<T>>& items)
{
    std::unordered_map<std::string_view, T*> index;
    index.reserve(items.size());
    for (const auto& item : items) {
        index.emplace(item->GetName(), item.get());
    }
    return index;
}

template <typename T>
T* Lookup(const std::unordered_map<std::string_view, T*>& index, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    const auto found = index.find(std::string_view(name));
    return found != index.end() ? found->second : nullptr;
}

// The messages of the database in which two signals share a name.
std::unordered_set<const NetMessage*> MessagesWithRepeatedSignalNames(const NetDataBase& database)
{
    std::unordered_set<const NetMessage*> repeated;
    std::vector<std::string_view> names;
    for (const auto& message : database.GetMessages()) {
        names.clear();
        for (const NetSignal* signal : message->GetSignals()) {
            names.emplace_back(signal->GetName());
        }
        std::sort(names.begin(), names.end());
        if (std::adjacent_find(names.begin(), names.end()) != names.end()) {
            repeated.insert(message.get());
        }
    }
    return repeated;
}

// The first signal of the message named as the index-th signal of its DBC
// message: the converted signal at that index when the names agree and no
// name repeats in the message, else found by name.
NetSignal* SignalOf(const NetMessage& message, size_t index, const char* name,
                    const std::unordered_set<const NetMessage*>& repeated)
{
    const std::vector<NetSignal*>& signals = message.GetSignals();
    if (index < signals.size() && NetNameEquals(signals[index]->GetName(), name)
        && (repeated.empty() || repeated.count(&message) == 0)) {
        return signals[index];
    }
    return message.FindNetSignalByName(name);
}

void LinkNode(const IDbcNode& node, NetEcu& ecu, const std::unordered_map<std::string_view, NetMessage*>& messages,
              const std::unordered_set<const NetMessage*>& repeated)
{
    // The ECU's name-ordered sets are filled in one go each.
    std::vector<NetMessage*> sent;
    sent.reserve(node.GetTxMessagesCount());
    for (size_t i = 0; i < node.GetTxMessagesCount(); ++i) {
        const IDbcMessage* source = node.GetTxMessage(i);
        if (NetMessage* message = source != nullptr ? Lookup(messages, source->GetName()) : nullptr) {
            sent.push_back(message);
            message->SetSender(&ecu);
        }
    }
    std::vector<NetMessage*> received;
    received.reserve(node.GetRxMessagesCount());
    std::vector<NetSignal*> receivedSignals;
    for (size_t i = 0; i < node.GetRxMessagesCount(); ++i) {
        const IDbcMessage* source = node.GetRxMessage(i);
        NetMessage* message = source != nullptr ? Lookup(messages, source->GetName()) : nullptr;
        if (message == nullptr) {
            continue;
        }
        received.push_back(message);
        message->AddReceiver(&ecu);
        for (size_t j = 0; j < source->GetSignalsCount(); ++j) {
            const IDbcSignal* sourceSignal = source->GetSignal(j);
            if (sourceSignal == nullptr || !sourceSignal->HasReceiverByName(node.GetName())) {
                continue;
            }
            if (NetSignal* signal = SignalOf(*message, j, sourceSignal->GetName(), repeated)) {
                receivedSignals.push_back(signal);
                signal->AddReceiver(&ecu);
            }
        }
    }
    ecu.AddTxMessages(std::move(sent));
    ecu.AddRxMessages(std::move(received));
    ecu.AddRxSignals(std::move(receivedSignals));
}

} // namespace

void ConvertDbcToNet(NetConfig* config, NetConfigDbcFile* file)
{
    if (config == nullptr || file == nullptr) {
        return;
    }
    config->SetSaveAllowed(file->GetLastLoadResult());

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
    for (size_t i = 0; i < file->GetNodesCount(); ++i) {
        const IDbcNode* node = file->GetNode(i);
        auto ecu = std::make_unique<NetEcu>(View(node->GetName()));
        AddDescription(ecu->Properties(), node->GetComment());
        CopyAttributes(*node, ecu->Attributes(), store, names);
        database.AddEcu(std::move(ecu));
    }

    database.ReserveMessages(file->GetMessagesCount());
    database.ReserveSignals(file->GetSignalsCount());
    for (size_t i = 0; i < file->GetMessagesCount(); ++i) {
        const IDbcMessage* source = file->GetMessage(i);
        auto message = std::make_unique<NetMessage>();
        // The identifier keeps the extended flag in bit 31, so that the
        // network converts back into the same DBC identifier.
        message->SetId(source->GetId());
        message->SetName(source->GetName(), store);
        message->SetSize(source->GetSize());
        const std::string canId = std::to_string(source->GetCanId());
        const std::string size = std::to_string(source->GetSize());
        const NetAttributeList::Pair properties[] = {{"Name", View(source->GetName()), true},
                                                     {"ID", canId, true},
                                                     {"Size", size, true},
                                                     {"Description text", View(source->GetComment()), true}};
        message->Properties().AppendAll(properties, std::size(properties), store);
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

    const auto ecus = IndexByName(database.GetEcus());
    const auto messages = IndexByName(database.GetMessages());
    const auto repeated = MessagesWithRepeatedSignalNames(database);
    for (size_t i = 0; i < file->GetNodesCount(); ++i) {
        const IDbcNode* node = file->GetNode(i);
        if (NetEcu* ecu = Lookup(ecus, node->GetName())) {
            LinkNode(*node, *ecu, messages, repeated);
        }
    }
}
