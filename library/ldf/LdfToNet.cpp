/*
 * Builds a generic LIN network from a loaded LDF model in passes that depend on each other. Nodes
 * become ECUs and signals become database signals first; frames then become messages that pick up
 * their signals by name; last, each node's published and subscribed items are linked to its ECU.
 * The passes are joined by name indexes rather than by pointers between the two models, so an
 * index must be built after its list is complete. The database is handed to the configuration
 * early and filled in place.
 */
#include "ldf/LdfToNet.h"

#include "ldf/LdfLogicalValue.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfNode.h"
#include "ldf/LdfPhysicalValue.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetNumberText.h"
#include "util/TextUtil.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// These three values mark a node setting as not given; ConvertNode then leaves the attribute out
// instead of showing the number.
constexpr uint32_t kNoAddress = 0xFFFFFFFF;
constexpr uint32_t kNoBitLength = 0xFFFFFFFF;
constexpr uint8_t kNoTolerance = 255;
// The kind of a value-table entry made from an encoding entry of no known type.
constexpr uint8_t kUnknownEntryKind = 255;

std::string NetworkNameOf(const NetConfigLdfFile& file)
{
    // The name stored in the file wins; without one, the file name stripped of folder and
    // extension is used.
    const std::string name = file.GetNetworkName();
    if (!name.empty()) {
        return name;
    }
    return ToNarrowString(StripExtensionW(GetFileNameW(file.GetPath())));
}

NetByteOrder ByteOrderOf(LdfByteOrder order)
{
    switch (order) {
    case LdfByteOrder::BigEndian:
        return NetByteOrder::BigEndian;
    case LdfByteOrder::LittleEndian:
        return NetByteOrder::LittleEndian;
    default:
        return NetByteOrder::Default;
    }
}

NetSignType SignTypeOf(LdfSignalDataType type)
{
    switch (type) {
    case LdfSignalDataType::Unsigned:
        return NetSignType::Unsigned;
    case LdfSignalDataType::Signed:
        return NetSignType::Signed;
    default:
        return NetSignType::Undefined;
    }
}

// The unsigned integer type that holds a signal of that many bits; an array
// beyond 64 bits.
NetValueType ValueTypeOfSize(unsigned bits)
{
    // The smallest type that fits is chosen: 8 bits give UInt8, 9 give UInt16, 33 give UInt64 and
    // 65 give Array. A size of 0 also gives UInt8.
    if (bits <= 8) {
        return NetValueType::UInt8;
    }
    if (bits <= 16) {
        return NetValueType::UInt16;
    }
    if (bits <= 32) {
        return NetValueType::UInt32;
    }
    if (bits <= 64) {
        return NetValueType::UInt64;
    }
    return NetValueType::Array;
}

// One value-table entry per encoding entry: a logical value as a range of
// one value, a physical range with its bounds, markers for BCD and ASCII;
// an entry of no known kind (a cleared one) as an empty entry of kind 255.
std::unique_ptr<NetVTabValue> ConvertValue(const LdfValue& value)
{
    auto entry = std::make_unique<NetVTabValue>();
    const LdfValueType type = value.GetType();
    // Both the class and the type code must agree. An object of the logical class whose code says
    // something else falls through to the later branches, so its fields are not read as a logical
    // value.
    if (const auto* logical = dynamic_cast<const LdfLogicalValue*>(&value);
        logical != nullptr && type == LdfValueType::Logical) {
        entry->SetRangeStart(logical->GetSignalValue());
        entry->SetRangeEnd(logical->GetSignalValue());
        entry->SetText(logical->GetTextInfoText());
    } else if (const auto* physical = dynamic_cast<const LdfPhysicalValue*>(&value);
               physical != nullptr && type == LdfValueType::Physical) {
        // The bounds are stored twice, as the range the entry covers and as its minimum and
        // maximum; the logical branch sets the range alone.
        entry->SetRangeStart(physical->GetMinValue());
        entry->SetRangeEnd(physical->GetMaxValue());
        entry->SetMinimum(physical->GetMinValue());
        entry->SetMaximum(physical->GetMaxValue());
        entry->SetText(physical->GetTextInfoText());
    } else if (type == LdfValueType::Bcd) {
        entry->SetText("bcd value");
    } else if (type == LdfValueType::Ascii) {
        entry->SetText("ascii value");
    } else {
        entry->SetKind(kUnknownEntryKind);
        // Returns early so that the assignment below does not replace the unknown kind with the
        // raw type code.
        return entry;
    }
    entry->SetKind(static_cast<uint8_t>(type));
    return entry;
}

// Fills signal, a new signal of the database whose store is given.
void ConvertSignal(const LdfStandardSignal& source, NetSignal& signal, NetStore& store)
{
    signal.SetName(source.GetNameText().c_str(), store);
    signal.SetStartBit(source.GetOffset());
    signal.SetBitSize(source.GetSize());
    signal.SetByteOrder(static_cast<uint32_t>(ByteOrderOf(source.GetByteOrder())));
    signal.SetSignType(static_cast<uint32_t>(SignTypeOf(source.GetDataType())));
    for (const uint16_t value : source.GetInitialValueList()) {
        signal.AddValueWord(value);
    }
    // A signal without an encoding gets no extra text, no value table and no limits from this
    // function.
    if (const LdfSignalEncodingType* encoding = source.GetEncodingTypeObject()) {
        signal.SetExtraText(encoding->GetNameText());
        for (const auto& value : encoding->GetValueList()) {
            signal.AddVTabValue(ConvertValue(*value));
        }
        // These calls come after the loop so that the value table already holds all its entries.
        signal.SetMinimumIntegerFromValueTable();
        signal.SetMaximumIntegerFromValueTable();
        signal.SetMinimumFromValueTable();
        signal.SetMaximumFromValueTable();
    }
    // Only room is made here, because receivers are added in LinkNode once the ECUs and messages
    // exist; AddReceiver on a signal is given no store there.
    signal.ReserveReceivers(source.GetSubscriberList().size(), store);
    // The signal's fields hold everything its properties show; the words of
    // the LDF model are static texts.
    signal.SetStandardProperties(source.GetByteOrderName(), source.GetDataTypeName(), NetSignalProperties::Lin);
}

std::unique_ptr<NetEcu> ConvertNode(const LdfNode& node)
{
    auto ecu = std::make_unique<NetEcu>(node.GetNameText());
    ecu->SetMaster(node.IsMaster());
    ecu->SetSlave(node.IsSlave());
    ecu->Properties().Append("Name", node.GetNameText());
    NetAttributeList& attributes = ecu->Attributes();
    if (node.GetDiagnosticAddress() != kNoAddress) {
        attributes.Append("Diagnostic address", std::to_string(node.GetDiagnosticAddress()));
    }
    // Time base, jitter, bit length and tolerance come from the master class alone, so a slave ECU
    // carries at most the diagnostic address.
    if (const auto* master = dynamic_cast<const LdfMasterNode*>(&node)) {
        attributes.Append("Time base", FormatDouble(master->GetTimeBase()));
        attributes.Append("Jitter", FormatDouble(master->GetJitter()));
        if (master->GetBitLength() != kNoBitLength) {
            attributes.Append("Bit length", std::to_string(master->GetBitLength()));
        }
        if (master->GetTolerant() != kNoTolerance) {
            attributes.Append("Tolerant", std::to_string(master->GetTolerant()));
        }
    }
    return ecu;
}

// First element of each name, for the look-ups by name; the names are the
// elements' own, which outlive the index.
template <typename T, typename Delete>
std::unordered_map<std::string_view, T*> IndexByName(const std::vector<std::unique_ptr<T, Delete>>& items)
{
    std::unordered_map<std::string_view, T*> index;
    index.reserve(items.size());
    for (const auto& item : items) {
        // emplace leaves an existing key untouched, which is what keeps the first of two elements
        // with equal names. The key is a view into the element, so the element must not be renamed
        // or destroyed while the index is in use.
        index.emplace(item->GetName(), item.get());
    }
    return index;
}

// The element of that name, up to its first zero byte as the network took it.
template <typename T>
T* Lookup(const std::unordered_map<std::string_view, T*>& index, const char* name)
{
    const auto found = index.find(name);
    return found != index.end() ? found->second : nullptr;
}

// Connects one ECU in both directions: messages and signals learn their sender or receiver inside
// the loops, and the ECU takes the collected lists at the end. A frame or signal whose name is not
// in the index is skipped.
void LinkNode(const LdfNode& node, NetEcu& ecu, const std::unordered_map<std::string_view, NetMessage*>& messages,
    const std::unordered_map<std::string_view, NetSignal*>& signals, NetStore& store)
{
    std::vector<NetMessage*> sent;
    for (size_t i = 0; i < node.GetPublishedFramesCount(); ++i) {
        if (NetMessage* message = Lookup(messages, node.GetPublishedFrame(i)->GetName())) {
            sent.push_back(message);
            message->SetSender(&ecu);
        }
    }
    std::vector<NetMessage*> received;
    for (size_t i = 0; i < node.GetSubscribedFramesCount(); ++i) {
        if (NetMessage* message = Lookup(messages, node.GetSubscribedFrame(i)->GetName())) {
            received.push_back(message);
            message->AddReceiver(&ecu, store);
        }
    }
    std::vector<NetSignal*> receivedSignals;
    for (size_t i = 0; i < node.GetSubscribedSignalsCount(); ++i) {
        if (NetSignal* signal = Lookup(signals, node.GetSubscribedSignal(i)->GetName())) {
            receivedSignals.push_back(signal);
            signal->AddReceiver(&ecu);
        }
    }
    // One sort per list: a master may receive tens of thousands of signals.
    ecu.AddTxMessages(std::move(sent));
    ecu.AddRxMessages(std::move(received));
    ecu.AddRxSignals(std::move(receivedSignals));
}

} // namespace

void ConvertLdfToNet(NetConfig* config, NetConfigLdfFile* file)
{
    if (config == nullptr || file == nullptr) {
        return;
    }
    // The configuration's save flag follows the file's load result, but the conversion goes on
    // with whatever the file holds even when that result is false.
    config->SetSaveAllowed(file->IsLoaded());

    std::unique_ptr<NetDataBase> owned = config->NewDataBase();
    owned->SetProtocol(NetProtocol::Lin);
    owned->SetSourceFile(file);
    owned->SetName(NetworkNameOf(*file));
    NetAttributeList& properties = owned->Properties();
    properties.Append("Name", owned->GetName());
    properties.Append("Protocol version", file->GetProtocolVersion());
    properties.Append("Language version", file->GetLanguageVersion());
    properties.Append("Speed", FormatDouble(file->GetSpeed()));
    // Reads the first character directly, so this relies on GetChannelName returning a non-null
    // text; an empty one adds no attribute.
    if (*file->GetChannelName() != '\0') {
        owned->Attributes().Append("Channel name", file->GetChannelName());
    }
    // Ownership passes to the configuration here and owned is empty afterwards, so the rest of the
    // function works through this reference.
    NetDataBase& database = *config->AddDataBase(std::move(owned));
    NetStore& store = database.Store();

    for (const auto& node : file->GetNodeList()) {
        database.AddEcu(ConvertNode(*node));
    }
    database.ReserveSignals(file->GetStandardSignalsCount());
    for (size_t i = 0; i < file->GetStandardSignalsCount(); ++i) {
        // The cast relies on the file's standard signals all being LdfStandardSignal objects. The
        // new signal is created inside the database and filled in place.
        ConvertSignal(*static_cast<LdfStandardSignal*>(file->GetStandardSignal(i)), *database.NewSignal(), store);
    }

    // Built once all signals exist and before the frames, which find their signals through it.
    const auto signals = IndexByName(database.GetSignals());
    database.ReserveMessages(file->GetUnconditionalFrameList().size());
    for (const auto& frame : file->GetUnconditionalFrameList()) {
        auto message = std::make_unique<NetMessage>();
        message->SetName(frame->GetNameText().c_str(), store);
        message->SetId(frame->GetId());
        message->SetSize(frame->GetSize());
        // Its properties are made on first use, from these fields.
        message->SetLinStandardProperties(frame->GetId());
        message->ReserveSignals(frame->GetSignalList().size());
        for (const LdfStandardSignal* source : frame->GetSignalList()) {
            // The frame points to the LDF signal, so its network counterpart is found by name; a
            // signal without one is left out of the message.
            NetSignal* signal = Lookup(signals, source->GetName());
            if (signal == nullptr) {
                continue;
            }
            // The value type is set here and not in ConvertSignal, so a signal that is in no frame
            // is not given one. A 10-bit signal gets UInt16.
            signal->SetValueType(static_cast<uint32_t>(ValueTypeOfSize(source->GetSize())));
            message->AddSignal(signal);
            // The raw pointer stays good after the message is moved into the database below,
            // because moving a unique_ptr does not move the object it owns.
            signal->SetMessage(message.get());
        }
        database.AddMessage(std::move(message));
    }

    const auto ecus = IndexByName(database.GetEcus());
    const auto messages = IndexByName(database.GetMessages());
    // Runs last, since linking needs the ECUs, messages and signals to be in place. Nodes that
    // share a name all resolve to the first ECU of that name.
    for (const auto& node : file->GetNodeList()) {
        if (NetEcu* ecu = Lookup(ecus, node->GetName())) {
            LinkNode(*node, *ecu, messages, signals, store);
        }
    }
}

NetLoadResult ConvertLdfFileToNet(NetConfig& config, INetFile& file)
{
    // The cast checks the format; on a mismatch the configuration is left untouched.
    auto* ldf = dynamic_cast<NetConfigLdfFile*>(&file);
    if (ldf == nullptr) {
        return NetLoadResult::Failed;
    }
    ConvertLdfToNet(&config, ldf);
    // Ok says that the file was of the right format and was converted; whether it loaded properly
    // shows in the save flag.
    return NetLoadResult::Ok;
}
