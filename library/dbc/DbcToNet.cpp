#include "dbc/DbcToNet.h"

#include "dbc/NetConfigDbcFile.h"
#include "quarvel/IDbcAttribute.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "quarvel/IDbcSignal.h"

#include "netmodel/NetConfig.h"
#include "netmodel/NetNumberText.h"
#include "util/TextUtil.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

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

template <typename Source>
void CopyAttributes(const Source& source, NetAttributeList& target)
{
    for (size_t i = 0; i < source.GetAttributesCount(); ++i) {
        if (const IDbcAttribute* attribute = source.GetAttribute(i)) {
            target.Append(Text(attribute->GetName()), Text(attribute->GetValue()));
        }
    }
}

std::string NetworkNameOf(const NetConfigDbcFile& file)
{
    const std::string name = Text(file.GetNetworkName());
    if (!name.empty()) {
        return name;
    }
    return ToNarrowString(StripExtensionW(GetFileNameW(file.GetPath())));
}

std::unique_ptr<NetSignal> ConvertSignal(const IDbcSignal& source)
{
    auto signal = std::make_unique<NetSignal>();
    signal->SetName(Text(source.GetName()));
    signal->SetStartBit(source.GetStartBit());
    signal->SetBitSize(source.GetBitSize());
    signal->SetMinimumInteger(SaturatingInteger(source.GetMinimum()));
    signal->SetMaximumInteger(SaturatingInteger(source.GetMaximum()));
    signal->SetMinimum(source.GetMinimum());
    signal->SetMaximum(source.GetMaximum());
    signal->SetFactor(source.GetFactor());
    signal->SetOffset(source.GetOffset());
    signal->SetUnit(Text(source.GetUnit()));
    signal->SetDescription(Text(source.GetComment()));
    signal->SetValueType(static_cast<uint32_t>(ValueTypeOf(source)));
    const DbcByteOrder order = source.GetByteOrder();
    signal->SetByteOrder(order == DbcByteOrder::BigEndian      ? static_cast<uint32_t>(NetByteOrder::BigEndian)
                         : order == DbcByteOrder::LittleEndian ? static_cast<uint32_t>(NetByteOrder::LittleEndian)
                                                               : static_cast<uint32_t>(NetByteOrder::Default));
    const DbcValueType sign = source.GetValueType();
    signal->SetSignType(sign == DbcValueType::Unsigned ? static_cast<uint32_t>(NetSignType::Unsigned)
                        : sign == DbcValueType::Signed ? static_cast<uint32_t>(NetSignType::Signed)
                                                       : static_cast<uint32_t>(NetSignType::Undefined));

    NetAttributeList& properties = signal->Properties();
    properties.Append("Name", Text(source.GetName()));
    properties.Append("Start bit", std::to_string(source.GetStartBit()));
    properties.Append("Bit size", std::to_string(source.GetBitSize()));
    properties.Append("Minimum", FormatDouble(source.GetMinimum()));
    properties.Append("Maximum", FormatDouble(source.GetMaximum()));
    properties.Append("Factor", FormatDouble(source.GetFactor()));
    properties.Append("Offset", FormatDouble(source.GetOffset()));
    properties.Append("Byte order", Text(source.GetByteOrderName()));
    properties.Append("Value Type", Text(source.GetValueTypeName()));
    properties.Append("Description text", Text(source.GetComment()));
    CopyAttributes(source, signal->Attributes());

    // Every value description, also those whose value has all 32 low bits
    // set; negative values keep their two's complement in the raw range.
    int64_t value = 0;
    for (size_t i = 0; source.TryGetValueDescriptionValue(i, &value); ++i) {
        auto entry = std::make_unique<NetVTabValue>();
        entry->SetRangeStart(static_cast<uint64_t>(value));
        entry->SetRangeEnd(static_cast<uint64_t>(value));
        entry->SetMinimum(static_cast<double>(value));
        entry->SetMaximum(static_cast<double>(value));
        entry->SetText(Text(source.GetValueDescription(i)));
        signal->AddVTabValue(std::move(entry));
    }
    return signal;
}

// First element of each name, for the linking pass.
template <typename T>
std::unordered_map<std::string, T*> IndexByName(const std::vector<std::unique_ptr<T>>& items)
{
    std::unordered_map<std::string, T*> index;
    index.reserve(items.size());
    for (const auto& item : items) {
        index.emplace(item->GetName(), item.get());
    }
    return index;
}

template <typename T>
T* Lookup(const std::unordered_map<std::string, T*>& index, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    const auto found = index.find(name);
    return found != index.end() ? found->second : nullptr;
}

void LinkNode(const IDbcNode& node, NetEcu& ecu, const std::unordered_map<std::string, NetMessage*>& messages)
{
    for (size_t i = 0; i < node.GetTxMessagesCount(); ++i) {
        const IDbcMessage* sent = node.GetTxMessage(i);
        if (NetMessage* message = sent != nullptr ? Lookup(messages, sent->GetName()) : nullptr) {
            ecu.AddTxMessage(message);
            message->SetSender(&ecu);
        }
    }
    for (size_t i = 0; i < node.GetRxMessagesCount(); ++i) {
        const IDbcMessage* received = node.GetRxMessage(i);
        NetMessage* message = received != nullptr ? Lookup(messages, received->GetName()) : nullptr;
        if (message == nullptr) {
            continue;
        }
        ecu.AddRxMessage(message);
        message->AddReceiver(&ecu);
        for (size_t j = 0; j < received->GetSignalsCount(); ++j) {
            const IDbcSignal* source = received->GetSignal(j);
            if (source == nullptr || !source->HasReceiverByName(node.GetName())) {
                continue;
            }
            if (NetSignal* signal = message->FindNetSignalByName(source->GetName())) {
                ecu.AddRxSignal(signal);
                signal->AddReceiver(&ecu);
            }
        }
    }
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
    owned->Properties().Append("Description text", Text(file->GetComment()));
    CopyAttributes(*file, owned->Attributes());
    NetDataBase& database = *config->AddDataBase(std::move(owned));

    for (size_t i = 0; i < file->GetNodesCount(); ++i) {
        const IDbcNode* node = file->GetNode(i);
        auto ecu = std::make_unique<NetEcu>(Text(node->GetName()));
        ecu->Properties().Append("Description text", Text(node->GetComment()));
        CopyAttributes(*node, ecu->Attributes());
        database.AddEcu(std::move(ecu));
    }

    for (size_t i = 0; i < file->GetMessagesCount(); ++i) {
        const IDbcMessage* source = file->GetMessage(i);
        auto message = std::make_unique<NetMessage>();
        // The identifier keeps the extended flag in bit 31, so that the
        // network converts back into the same DBC identifier.
        message->SetId(source->GetId());
        message->SetName(Text(source->GetName()));
        message->SetSize(source->GetSize());
        NetAttributeList& properties = message->Properties();
        properties.Append("Name", Text(source->GetName()));
        properties.Append("ID", std::to_string(source->GetCanId()));
        properties.Append("Size", std::to_string(source->GetSize()));
        properties.Append("Description text", Text(source->GetComment()));
        CopyAttributes(*source, message->Attributes());
        for (size_t j = 0; j < source->GetSignalsCount(); ++j) {
            NetSignal* signal = database.AddSignal(ConvertSignal(*source->GetSignal(j)));
            message->AddSignal(signal);
            signal->SetMessage(message.get());
        }
        database.AddMessage(std::move(message));
    }

    const auto ecus = IndexByName(database.GetEcus());
    const auto messages = IndexByName(database.GetMessages());
    for (size_t i = 0; i < file->GetNodesCount(); ++i) {
        const IDbcNode* node = file->GetNode(i);
        if (NetEcu* ecu = Lookup(ecus, node->GetName())) {
            LinkNode(*node, *ecu, messages);
        }
    }
}
