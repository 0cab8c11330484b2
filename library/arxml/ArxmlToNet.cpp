#include "arxml/ArxmlToNet.h"

#include "arxml/ArxmlCluster.h"
#include "arxml/ArxmlEcu.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlSignal.h"
#include "arxml/NetConfigArxmlFile.h"
#include "netmodel/NetCanFd.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetNumberText.h"
#include "netmodel/NetScheduleTable.h"
#include "quarvel/IArxmlCluster.h"
#include "quarvel/IArxmlEcu.h"
#include "quarvel/IArxmlPdu.h"
#include "quarvel/IArxmlSignal.h"
#include "util/TextUtil.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kNoId = 0xFFFFFFFF;
constexpr uint64_t kExtendedFlag = 0x80000000u;
// The key that the generic value table leaves out.
constexpr uint64_t kSkippedKey = 0xFFFFFFFF;
constexpr uint8_t kUnmarkedEntry = 255;

NetProtocol ProtocolOf(ArxmlClusterType type)
{
    switch (type) {
    case ArxmlClusterType::Can:
        return NetProtocol::Can;
    case ArxmlClusterType::Lin:
        return NetProtocol::Lin;
    case ArxmlClusterType::Ethernet:
        return NetProtocol::Ethernet;
    default:
        return NetProtocol::None;
    }
}

NetByteOrder ByteOrderOf(char order)
{
    switch (order) {
    case '0':
        return NetByteOrder::BigEndian;
    case '1':
        return NetByteOrder::LittleEndian;
    default:
        return NetByteOrder::Default;
    }
}

// The byte order as the DBC model names it; empty when the file gives none.
const char* ByteOrderWord(char order)
{
    switch (order) {
    case '0':
        return "bigEndian";
    case '1':
        return "littleEndian";
    default:
        return "";
    }
}

// A signed decimal, as the generic attributes show counts.
std::string SignedDecimal(uint32_t value)
{
    return std::to_string(static_cast<int32_t>(value));
}

// A network of one cluster, with its search structures.
struct ClusterNetwork {
    NetDataBase* database = nullptr;
    // The messages made of each PDU (one per frame triggering that carries
    // it), and the further messages a PDU reaches the bus in: those of the
    // PDUs it is a part of or shares a frame with.
    std::unordered_map<const IArxmlPdu*, std::vector<NetMessage*>> messages;
    std::unordered_map<const IArxmlPdu*, std::vector<NetMessage*>> carriers;
    std::unordered_set<std::string> names; // of the messages
    // The message made of each frame sent without a PDU, by the frame's name
    // and in the order they were made.
    std::unordered_map<std::string, NetMessage*> bareFrames;
    std::vector<NetMessage*> bareMessages;
    // The ports of the LIN frame triggering each message was made of, where
    // they name any ECU.
    std::unordered_map<const NetMessage*, const ArxmlFramePorts*> ports;
};

bool HasPorts(const ArxmlFramePorts& ports)
{
    return !ports.senders.empty() || !ports.receivers.empty();
}

// False when the ports of the message's LIN frame triggering name who sends
// (or receives) it and the ECU is not one of them: each triggering is a
// frame of its own, with its own publisher.
bool PortsAllow(const ClusterNetwork& network, const NetMessage* message, const IArxmlEcu* ecu, bool sends)
{
    const auto found = network.ports.find(message);
    if (found == network.ports.end()) {
        return true;
    }
    const std::vector<const IArxmlEcu*>& ends = sends ? found->second->senders : found->second->receivers;
    return ends.empty() || std::find(ends.begin(), ends.end(), ecu) != ends.end();
}

std::unique_ptr<NetDataBase> ConvertCluster(const NetConfig& config, const IArxmlCluster& cluster)
{
    std::unique_ptr<NetDataBase> database = config.NewDataBase();
    database->SetName(cluster.GetName());
    database->SetProtocol(ProtocolOf(cluster.GetClusterType()));
    database->SetFromArxml();
    NetAttributeList& properties = database->Properties();
    properties.Append("Baudrate", std::to_string(cluster.GetBaudrate()));
    properties.Append("Protocol name", cluster.GetProtocolName());
    properties.Append("Protocol version", cluster.GetProtocolVersion());
    if (cluster.GetCanFdBaudrate() != 0) {
        database->Attributes().Append("CAN FD baudrate", std::to_string(cluster.GetCanFdBaudrate()));
    }
    return database;
}

// A limit as a physical value: the real number written, converted with the
// signal's scale when the constraint gave internal (raw) limits; the whole
// number the integer getter keeps when no real number was read.
double PhysicalLimit(const ArxmlSignal& source, bool has, double value, int64_t whole)
{
    if (!has) {
        return static_cast<double>(whole);
    }
    return source.AreLimitsInternal() ? value * source.GetFactor() + source.GetOffset() : value;
}

// The sign type, value type and the DBC model's word for the sign of a
// signal whose raw value is coded as its base type says.
void SetValueCoding(NetSignal& signal, const ArxmlSignal& source, const char** signWord)
{
    *signWord = "";
    switch (source.GetValueEncoding()) {
    case ArxmlValueEncoding::TwosComplement:
    case ArxmlValueEncoding::OnesComplement:
    case ArxmlValueEncoding::SignMagnitude:
        signal.SetSignType(static_cast<uint32_t>(NetSignType::Signed));
        *signWord = "signedType";
        break;
    case ArxmlValueEncoding::Unsigned:
        signal.SetSignType(static_cast<uint32_t>(NetSignType::Unsigned));
        *signWord = "unsignedType";
        break;
    case ArxmlValueEncoding::Float:
        if (source.GetBitSize() == 32) {
            signal.SetValueType(static_cast<uint32_t>(NetValueType::Float32));
        } else if (source.GetBitSize() == 64) {
            signal.SetValueType(static_cast<uint32_t>(NetValueType::Float64));
        }
        break;
    case ArxmlValueEncoding::Unknown:
        break;
    }
}

// The generic signal of an ARXML signal whose PDU stands offsetBits into
// its frame.
std::unique_ptr<NetSignal> ConvertSignal(const ArxmlSignal& source, uint16_t offsetBits)
{
    auto signal = std::make_unique<NetSignal>();
    signal->SetName(source.GetName());
    signal->SetStartBit(static_cast<uint16_t>(source.GetStartBit() + offsetBits));
    signal->SetBitSize(source.GetBitSize());
    // The limits arrive as 64-bit patterns of signed numbers.
    const auto minimum = static_cast<int64_t>(source.GetMinimum());
    const auto maximum = static_cast<int64_t>(source.GetMaximum());
    signal->SetMinimumInteger(minimum);
    signal->SetMaximumInteger(maximum);
    double low = PhysicalLimit(source, source.HasMinimumValue(), source.GetMinimumValue(), minimum);
    double high = PhysicalLimit(source, source.HasMaximumValue(), source.GetMaximumValue(), maximum);
    if (low > high && source.AreLimitsInternal()) {
        // A negative factor turns the raw range round.
        std::swap(low, high);
    }
    signal->SetMinimum(low);
    signal->SetMaximum(high);
    signal->SetFactor(source.GetFactor());
    signal->SetOffset(source.GetOffset());
    signal->SetUnit(source.GetUnit());
    if (*source.GetDescription() != '\0') {
        signal->SetDescription(source.GetDescription());
    }
    signal->SetByteOrder(static_cast<uint32_t>(ByteOrderOf(source.GetByteOrder())));
    for (size_t i = 0; i < source.GetValueCount(); ++i) {
        const uint64_t key = source.GetValue(i);
        if (key == kSkippedKey) {
            continue;
        }
        const char* text = source.GetValueText(key);
        auto entry = std::make_unique<NetVTabValue>();
        entry->SetMinimum(static_cast<double>(key));
        entry->SetMaximum(static_cast<double>(key));
        entry->SetRangeStart(key);
        entry->SetRangeEnd(key);
        entry->SetKind(kUnmarkedEntry);
        entry->SetText(text != nullptr ? text : "");
        signal->AddVTabValue(std::move(entry));
    }
    const char* signWord = "";
    SetValueCoding(*signal, source, &signWord);
    // Shown as a DBC signal's properties are (numbers, byte order and sign in
    // the DBC model's words, description); then the unit.
    signal->SetStandardProperties(ByteOrderWord(source.GetByteOrder()), signWord);
    if (source.IsSelector()) {
        signal->SetMultiplexSwitch();
    } else if (source.GetSelectorCode() >= 0 && source.GetSelectorCode() <= INT32_MAX) {
        signal->SetMultiplexed(static_cast<int32_t>(source.GetSelectorCode()));
    }
    signal->Properties().Append("Unit", source.GetUnit());
    return signal;
}

// The identifier, size and addressing of a PDU that no frame triggering of
// its cluster carries: none and the PDU's LENGTH when another cluster
// carries the PDU, else the PDU's own values.
ArxmlFrameData UnframedOf(const ArxmlPdu& pdu, bool carriedElsewhere)
{
    ArxmlFrameData own;
    if (carriedElsewhere) {
        own.length = pdu.GetPduLength();
        return own;
    }
    own.id = pdu.GetId();
    own.length = pdu.GetLength();
    own.standardAddressing = pdu.IsStandardAddressing();
    own.extendedAddressing = pdu.IsExtendedAddressing();
    return own;
}

// A message of that name with the identifier and size of the frame data,
// and its properties.
std::unique_ptr<NetMessage> NewMessage(const char* name, const ArxmlFrameData& frame, ArxmlClusterType type)
{
    const uint32_t id = frame.id;
    auto message = std::make_unique<NetMessage>();
    message->SetName(name);
    message->SetSize(frame.length);
    if (id != kNoId) {
        // A CAN identifier keeps its extended flag in bit 31.
        const bool extended = frame.extendedAddressing && type == ArxmlClusterType::Can;
        message->SetId(extended ? id | kExtendedFlag : id);
    }
    NetAttributeList& properties = message->Properties();
    properties.Append("Name", name);
    properties.Append("ID", id != kNoId ? std::to_string(id) : std::string());
    properties.Append("Size", std::to_string(frame.length));
    if (frame.canFd && type == ArxmlClusterType::Can) {
        // As DBC files mark CAN FD frames.
        message->Attributes().Append(kNetFrameFormatAttribute,
                                      frame.extendedAddressing ? kNetExtendedCanFd : kNetStandardCanFd);
    }
    return message;
}

// Appends the signals of the PDU, moved by offsetBits, to the message; a
// signal that would start beyond the start bits' range is left out.
void AddSignals(NetDataBase& database, NetMessage& message, const ArxmlPdu& pdu, uint16_t offsetBits)
{
    for (size_t i = 0; i < pdu.GetSignalCount(); ++i) {
        const ArxmlSignal* source = pdu.GetArxmlSignal(i);
        if (source == nullptr || source->GetStartBit() + uint32_t{offsetBits} > UINT16_MAX) {
            continue;
        }
        NetSignal* signal = database.AddSignal(ConvertSignal(*source, offsetBits));
        message.AddSignal(signal);
        signal->SetMessage(&message);
    }
}

// Notes that the parts the PDU is made of (at any depth) reach the bus in
// the message, and the PDU itself too unless the message is its own.
void AddCarrier(ClusterNetwork& network, const ArxmlPdu& pdu, NetMessage* message, bool own)
{
    if (!own) {
        network.carriers[&pdu].push_back(message);
    }
    if (pdu.GetParts().empty()) {
        return;
    }
    std::unordered_set<const ArxmlPdu*> parts{&pdu};
    pdu.AddPartsTo(parts, [](const ArxmlPdu&) { return true; });
    parts.erase(&pdu);
    for (const ArxmlPdu* part : parts) {
        network.carriers[part].push_back(message);
    }
}

void AddMessage(ClusterNetwork& network, const ArxmlPdu& pdu, const ArxmlFrameData& frame, const ArxmlCluster& cluster)
{
    NetDataBase& database = *network.database;
    std::unique_ptr<NetMessage> message = NewMessage(pdu.GetName(), frame, cluster.GetClusterType());
    NetAttributeList& attributes = message->Attributes();
    if (pdu.HasStartingTime()) {
        attributes.Append("Starting time value", FormatDouble(pdu.GetStartingTime()));
    }
    if (pdu.HasMinimumDelay()) {
        attributes.Append("Minimum delay", FormatDouble(pdu.GetMinimumDelay()));
    }
    if (pdu.HasRepeatingTime()) {
        attributes.Append("Repeating time value", FormatDouble(pdu.GetRepeatingTime()));
    }
    if (pdu.HasNumberOfRepetitions()) {
        attributes.Append("Event controlled timing number of repeats", std::to_string(pdu.GetNumberOfRepetitions()));
    }
    // The PDU's signals, then those of the frame's further PDUs, each at its
    // place in the frame.
    if (frame.placed) {
        AddSignals(database, *message, pdu, frame.offsetBits);
    }
    for (const ArxmlPduPlacement& placement : frame.more) {
        if (placement.placed && placement.pdu != nullptr) {
            AddSignals(database, *message, *placement.pdu, placement.offsetBits);
        }
    }
    NetMessage* added = database.AddMessage(std::move(message));
    if (HasPorts(frame.ports)) {
        network.ports[added] = &frame.ports;
    }
    network.messages[&pdu].push_back(added);
    network.names.insert(added->GetName());
    AddCarrier(network, pdu, added, true);
    for (const ArxmlPduPlacement& placement : frame.more) {
        if (placement.pdu != nullptr) {
            AddCarrier(network, *placement.pdu, added, false);
        }
    }
}

// The NADs and product id values a LIN slave's file gives, in decimal.
void AppendLinSlaveAttributes(NetAttributeList& attributes, const ArxmlLinSlaveIdentity& slave)
{
    static const std::pair<ArxmlLinSlaveIdentity::Value, const char*> kNames[] = {
        {ArxmlLinSlaveIdentity::ConfiguredNad, "Configured NAD"},
        {ArxmlLinSlaveIdentity::InitialNad, "Initial NAD"},
        {ArxmlLinSlaveIdentity::SupplierId, "Supplier ID"},
        {ArxmlLinSlaveIdentity::FunctionId, "Function ID"},
        {ArxmlLinSlaveIdentity::VariantId, "Variant ID"},
    };
    for (const auto& [value, name] : kNames) {
        if (slave.Has(value)) {
            attributes.Append(name, std::to_string(slave.Get(value)));
        }
    }
}

void AppendEcuAttributes(NetAttributeList& attributes, const IArxmlEcu& ecu)
{
    switch (ecu.GetClusterType()) {
    case ArxmlClusterType::Can:
        attributes.Append("CAN wake up over controller supported", BoolToString(ecu.IsCanWakeUpOverControllerSupported()));
        attributes.Append("CAN Max number of time quanta per bit", SignedDecimal(ecu.GetCanMaxNumberOfTimeQuantaPerBit()));
        attributes.Append("CAN Max sample point", FormatFloat(ecu.GetCanMaxSamplePoint()));
        attributes.Append("CAN Max sync jump width", FormatFloat(ecu.GetCanMaxSyncJumpWidth()));
        attributes.Append("CAN Min number of time quanta per bit", SignedDecimal(ecu.GetCanMinNumberOfTimeQuantaPerBit()));
        attributes.Append("CAN Min sample point", FormatFloat(ecu.GetCanMinSamplePoint()));
        attributes.Append("CAN Min sync jump width", FormatFloat(ecu.GetCanMinSyncJumpWidth()));
        attributes.Append("CAN FD supported", BoolToString(ecu.IsCanFdSupported()));
        if (!ecu.IsCanFdSupported()) {
            break;
        }
        attributes.Append("CAN FD Max number of time quanta per bit",
                          SignedDecimal(ecu.GetCanFdMaxNumberOfTimeQuantaPerBit()));
        attributes.Append("CAN FD Max sample point", FormatFloat(ecu.GetCanFdMaxSamplePoint()));
        attributes.Append("CAN FD Max sync jump width", FormatFloat(ecu.GetCanFdMaxSyncJumpWidth()));
        attributes.Append("CAN FD Max trcv delay compensation offset",
                          FormatFloat(ecu.GetCanFdMaxTrcvDelayCompensationOffset()));
        attributes.Append("CAN FD Min number of time quanta per bit",
                          SignedDecimal(ecu.GetCanFdMinNumberOfTimeQuantaPerBit()));
        attributes.Append("CAN FD Min sample point", FormatFloat(ecu.GetCanFdMinSamplePoint()));
        attributes.Append("CAN FD Min sync jump width", FormatFloat(ecu.GetCanFdMinSyncJumpWidth()));
        attributes.Append("CAN FD Min trcv delay compensation offset",
                          FormatFloat(ecu.GetCanFdMinTrcvDelayCompensationOffset()));
        attributes.Append("CAN FD tx bit rate switch", BoolToString(ecu.IsCanFdTxBitRateSwitch()));
        break;
    case ArxmlClusterType::Lin:
        // In milliseconds, as the LDF reader gives them: the ARXML file's
        // seconds would change unit on the way through a workspace file,
        // which stores the network's LDF form.
        attributes.Append("Protocol version", ecu.GetLinProtocolVersion());
        attributes.Append("Time base", FormatDouble(NetSecondsToMilliseconds(ecu.GetLinTimeBase())));
        attributes.Append("Jitter", FormatDouble(NetSecondsToMilliseconds(ecu.GetLinTimeBaseJitter())));
        if (const auto* own = dynamic_cast<const ArxmlEcu*>(&ecu)) {
            AppendLinSlaveAttributes(attributes, own->GetLinSlaveIdentity());
        }
        break;
    default:
        break;
    }
}

// Calls visit with each message the PDU reaches the bus in on the network:
// its own first, then those it travels inside. Nothing for null.
template <class Visit>
void ForEachMessageOf(const ClusterNetwork& network, const IArxmlPdu* pdu, Visit&& visit)
{
    if (pdu == nullptr) {
        return;
    }
    const auto own = network.messages.find(pdu);
    if (own != network.messages.end()) {
        for (NetMessage* message : own->second) {
            visit(message);
        }
    }
    const auto carriers = network.carriers.find(pdu);
    if (carriers != network.carriers.end()) {
        for (NetMessage* message : carriers->second) {
            visit(message);
        }
    }
}

void AddEcu(ClusterNetwork& network, const IArxmlEcu& source)
{
    auto created = std::make_unique<NetEcu>(source.GetName());
    created->SetMaster(source.IsLinMaster());
    NetAttributeList& properties = created->Properties();
    properties.Append("Name", source.GetName());
    properties.Append("Diagnostic address", std::to_string(source.GetDiagnosticAddress()));
    properties.Append("Sleep mode supported", BoolToString(source.IsSleepModeSupported()));
    properties.Append("Wake up over bus supported", BoolToString(source.IsWakeUpOverBusSupported()));
    AppendEcuAttributes(created->Attributes(), source);
    NetEcu* ecu = network.database->AddEcu(std::move(created));
    // Each message once, also where several PDUs of the ECU share it.
    std::unordered_set<const NetMessage*> linked;
    std::vector<NetMessage*> sent;
    for (size_t i = 0; i < source.GetTxPduCount(); ++i) {
        ForEachMessageOf(network, source.GetTxPdu(i), [&](NetMessage* message) {
            if (PortsAllow(network, message, &source, true) && linked.insert(message).second) {
                sent.push_back(message);
                message->SetSender(ecu);
            }
        });
    }
    // A LIN frame sent without a PDU, by its triggering's ports.
    const auto linkBare = [&](bool sends, const auto& link) {
        if (network.ports.empty()) {
            return;
        }
        for (NetMessage* message : network.bareMessages) {
            const auto found = network.ports.find(message);
            const std::vector<const IArxmlEcu*>* ends =
                found != network.ports.end() ? (sends ? &found->second->senders : &found->second->receivers) : nullptr;
            if (ends != nullptr && std::find(ends->begin(), ends->end(), &source) != ends->end() &&
                linked.insert(message).second) {
                link(message);
            }
        }
    };
    linkBare(true, [&](NetMessage* message) {
        sent.push_back(message);
        message->SetSender(ecu);
    });
    ecu->AddTxMessages(std::move(sent));
    linked.clear();
    std::vector<NetMessage*> receivedMessages;
    std::vector<NetSignal*> received;
    for (size_t i = 0; i < source.GetRxPduCount(); ++i) {
        ForEachMessageOf(network, source.GetRxPdu(i), [&](NetMessage* message) {
            if (!PortsAllow(network, message, &source, false) || !linked.insert(message).second) {
                return;
            }
            receivedMessages.push_back(message);
            message->AddReceiver(ecu);
            for (NetSignal* signal : message->GetSignals()) {
                signal->AddReceiver(ecu);
                received.push_back(signal);
            }
        });
    }
    linkBare(false, [&](NetMessage* message) {
        receivedMessages.push_back(message);
        message->AddReceiver(ecu);
    });
    ecu->AddRxMessages(std::move(receivedMessages));
    ecu->AddRxSignals(std::move(received));
}

// A CAN network with a CAN FD frame is a CAN FD bus.
void MarkCanFdBus(NetDataBase& database)
{
    if (database.GetProtocol() != NetProtocol::Can) {
        return;
    }
    for (const auto& message : database.GetMessages()) {
        if (message != nullptr && message->FindAttributeByName(kNetFrameFormatAttribute) != nullptr) {
            database.Attributes().Append(kNetBusTypeAttribute, kNetCanFdBus);
            return;
        }
    }
}

// The message a schedule entry's triggering sends: among the messages of its
// frame's PDU the one of the triggering's identifier (else the first), else
// the message of a frame sent without a PDU, else the first message of the
// frame's name; null when its frame made no message.
const NetMessage* MessageOfEntry(const ClusterNetwork& network, const ArxmlScheduleEntry& entry)
{
    const auto found = entry.pdu != nullptr ? network.messages.find(entry.pdu) : network.messages.end();
    if (found != network.messages.end() && !found->second.empty()) {
        for (const NetMessage* message : found->second) {
            if (message->GetId() == entry.id) {
                return message;
            }
        }
        return found->second.front();
    }
    const auto bare = network.bareFrames.find(entry.frame);
    if (bare != network.bareFrames.end()) {
        return bare->second;
    }
    return network.names.count(entry.frame) != 0 ? network.database->FindNetMessageByName(entry.frame.c_str())
                                                  : nullptr;
}

// The cluster's LIN schedule tables: an entry sends the message made of its
// frame (or assigns it), or is a configuration request. An entry whose frame
// made no message is left out.
void AddScheduleTables(const ClusterNetwork& network, const ArxmlCluster& cluster)
{
    for (const ArxmlScheduleTable& source : cluster.GetScheduleTables()) {
        NetScheduleTable table;
        table.name = source.name;
        for (const ArxmlScheduleEntry& entry : source.entries) {
            NetScheduleEntry converted;
            converted.command = entry.command;
            if (!entry.frame.empty()) {
                converted.message = MessageOfEntry(network, entry);
                if (converted.message == nullptr) {
                    continue;
                }
            }
            converted.node = entry.node;
            converted.values = entry.values;
            converted.delayMilliseconds = NetSecondsToMilliseconds(entry.delaySeconds);
            table.entries.push_back(std::move(converted));
        }
        network.database->AddScheduleTable(std::move(table));
    }
}

// The cluster's LIN event-triggered frames, each with the first message of
// every associated frame's PDU.
void AddEventTriggeredFrames(const ClusterNetwork& network, const ArxmlCluster& cluster)
{
    for (const ArxmlBareFrame& source : cluster.GetBareFrames()) {
        const auto made = network.bareFrames.find(source.name);
        if (!source.eventTriggered || made == network.bareFrames.end()) {
            continue;
        }
        NetEventTriggeredFrame frame;
        frame.frame = made->second;
        frame.collisionTable = source.collisionTable;
        for (const ArxmlPdu* pdu : source.associated) {
            const auto found = network.messages.find(pdu);
            if (found != network.messages.end() && !found->second.empty()) {
                frame.associated.push_back(found->second.front());
            }
        }
        network.database->AddEventTriggeredFrame(std::move(frame));
    }
}

// The key that joins clusters into one network: the path of the cluster
// element, so that clusters of one name in two packages stay apart; the
// name for a cluster that was not read from a file.
std::string NetworkKey(const ArxmlCluster& cluster)
{
    return cluster.GetPath().empty() ? std::string(cluster.GetName()) : "path:" + cluster.GetPath();
}

} // namespace

uint8_t ConvertArxmlToNet(NetConfig& config, const NetConfigArxmlFile& file)
{
    // One network per cluster; clusters of one path share the first one's.
    const size_t clusterCount = file.GetClusterCount();
    std::vector<ClusterNetwork> networks;
    std::unordered_map<std::string, size_t> networkOfKey;
    std::vector<size_t> networkOfCluster;
    for (size_t i = 0; i < clusterCount; ++i) {
        const ArxmlCluster& cluster = *file.GetArxmlCluster(i);
        const auto known = networkOfKey.emplace(NetworkKey(cluster), networks.size());
        if (known.second) {
            ClusterNetwork network;
            network.database = config.AddDataBase(ConvertCluster(config, cluster));
            networks.push_back(std::move(network));
        }
        networkOfCluster.push_back(known.first->second);
    }
    // The PDUs that reach each cluster's bus only inside another PDU.
    std::vector<std::unordered_set<const ArxmlPdu*>> inside(clusterCount);
    for (size_t i = 0; i < clusterCount; ++i) {
        inside[i] = file.GetArxmlCluster(i)->CarriedInside();
    }
    // A PDU becomes a message in the network of every cluster that lists it,
    // unless it reaches that cluster's bus only inside another PDU (a part of
    // a multiplexed, container or secured PDU, or a further PDU of a frame):
    // its signals are then those of that PDU's message. On a CAN cluster that
    // sends frames, a PDU that none of them carries is no message.
    for (size_t p = 0; p < file.GetPduCount(); ++p) {
        const ArxmlPdu& pdu = *file.GetArxmlPdu(p);
        bool carried = false;
        for (size_t i = 0; i < clusterCount && !carried; ++i) {
            carried = file.GetArxmlCluster(i)->FindFrameData(&pdu) != nullptr;
        }
        for (size_t i = 0; i < clusterCount; ++i) {
            ClusterNetwork& network = networks[networkOfCluster[i]];
            const ArxmlCluster& cluster = *file.GetArxmlCluster(i);
            if (!cluster.Lists(&pdu) || network.messages.count(&pdu) != 0) {
                continue;
            }
            if (cluster.FindFrameData(&pdu) == nullptr &&
                (inside[i].count(&pdu) != 0 || cluster.FramesMakeMessages())) {
                continue;
            }
            // One message per frame triggering: each frame has its own
            // identifier, format and length.
            if (const std::vector<ArxmlFrameData>* frames = cluster.FindFrames(&pdu)) {
                for (const ArxmlFrameData& frame : *frames) {
                    AddMessage(network, pdu, frame, cluster);
                }
            } else {
                AddMessage(network, pdu, UnframedOf(pdu, carried), cluster);
            }
        }
    }
    // A frame sent without a PDU is a message without signals, named after
    // the frame, unless the network has a message of that name.
    for (size_t i = 0; i < clusterCount; ++i) {
        const ArxmlCluster& cluster = *file.GetArxmlCluster(i);
        ClusterNetwork& network = networks[networkOfCluster[i]];
        for (const ArxmlBareFrame& frame : cluster.GetBareFrames()) {
            if (network.names.insert(frame.name).second) {
                NetMessage* message =
                    network.database->AddMessage(NewMessage(frame.name.c_str(), frame.data, cluster.GetClusterType()));
                network.bareFrames[frame.name] = message;
                network.bareMessages.push_back(message);
                if (HasPorts(frame.data.ports)) {
                    network.ports[message] = &frame.data.ports;
                }
            }
        }
    }
    for (ClusterNetwork& network : networks) {
        MarkCanFdBus(*network.database);
    }
    for (size_t i = 0; i < clusterCount; ++i) {
        const IArxmlCluster& cluster = *file.GetCluster(i);
        for (size_t k = 0; k < cluster.GetEcuCount(); ++k) {
            AddEcu(networks[networkOfCluster[i]], *cluster.GetEcu(k));
        }
    }
    for (size_t i = 0; i < clusterCount; ++i) {
        AddScheduleTables(networks[networkOfCluster[i]], *file.GetArxmlCluster(i));
        AddEventTriggeredFrames(networks[networkOfCluster[i]], *file.GetArxmlCluster(i));
    }
    return 0;
}

NetLoadResult ConvertArxmlFileToNet(NetConfig& config, INetFile& file)
{
    const auto* arxml = dynamic_cast<const NetConfigArxmlFile*>(&file);
    if (arxml == nullptr) {
        return NetLoadResult::Failed;
    }
    return static_cast<NetLoadResult>(ConvertArxmlToNet(config, *arxml));
}
