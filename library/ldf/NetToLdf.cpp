#include "ldf/NetToLdf.h"

#include "ldf/FrameCommand.h"
#include "ldf/LdfDiagnosticFrame.h"
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfLogicalValue.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfPhysicalValue.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSignalRepresentation.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/ProductId.h"
#include "ldf/Task.h"
#include "ldf/text/LdfPasses.h"
#include "ldf/text/LdfWriter.h"
#include "netmodel/NetDataBase.h"
#include "netmodel/NetScheduleTable.h"
#include "util/NumberParsing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Kinds of generic value-table entries as the LDF conversion makes them.
constexpr uint8_t kLogicalEntry = 0;
constexpr uint8_t kPhysicalEntry = 1;
constexpr uint8_t kBcdEntry = 2;
constexpr uint8_t kAsciiEntry = 3;
constexpr uint8_t kUnmarkedEntry = 255;
// Bits per second in one kbit/s, the LDF unit of the speed.
constexpr double kBitsPerKilobit = 1000.0;
// The LIN version of a network that names none: the one LIN clusters of
// AUTOSAR system descriptions are made for.
constexpr const char* kDefaultLinVersion = "2.1";
// The identifiers of the master request and slave response frames.
constexpr uint8_t kMasterRequestId = 0x3C;
constexpr uint8_t kSlaveResponseId = 0x3D;
// The speed of a LIN network that gives none, in kbit/s.
constexpr double kDefaultSpeed = 19.2;

const char* ValueOf(const INetAttribute* entry)
{
    return entry != nullptr ? entry->GetValue() : nullptr;
}

// A decimal number at the start of the text (white space skipped, trailing
// characters ignored); false when there is none or it is out of range.
bool ReadDouble(const char* text, double* value)
{
    return text != nullptr && ParseFloating(text, value);
}

// A signed 32-bit decimal number at the start of the text (white space and a
// plus sign allowed before it, trailing characters ignored); false when there
// is none or it is out of range.
bool ReadInt32(const char* text, int32_t* value)
{
    if (text == nullptr) {
        return false;
    }
    std::string_view rest(text);
    while (!rest.empty() && (rest.front() == ' ' || (rest.front() >= '\t' && rest.front() <= '\r'))) {
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
        if (!rest.empty() && rest.front() == '-') {
            return false;
        }
    }
    int32_t parsed = 0;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), parsed, 10);
    if (result.ec != std::errc()) {
        return false;
    }
    *value = parsed;
    return true;
}

LdfByteOrder ByteOrderOf(NetByteOrder order)
{
    switch (order) {
    case NetByteOrder::BigEndian:
        return LdfByteOrder::BigEndian;
    case NetByteOrder::LittleEndian:
        return LdfByteOrder::LittleEndian;
    default:
        return LdfByteOrder::None;
    }
}

LdfSignalDataType DataTypeOf(NetSignType type)
{
    switch (type) {
    case NetSignType::Unsigned:
        return LdfSignalDataType::Unsigned;
    case NetSignType::Signed:
        return LdfSignalDataType::Signed;
    default:
        return LdfSignalDataType::None;
    }
}

// The encoding entry of one generic value-table entry. An unmarked entry with
// a text (the value tables of ARXML files) is a logical value.
std::unique_ptr<LdfValue> ConvertEntry(const NetVTabValue& entry)
{
    const uint8_t kind = entry.GetKind();
    if (kind == kLogicalEntry || (kind == kUnmarkedEntry && *entry.GetText() != '\0')) {
        auto logical = std::make_unique<LdfLogicalValue>();
        logical->SetSignalValue(static_cast<uint32_t>(entry.GetRangeEnd()));
        logical->SetTextInfo(entry.GetText());
        return logical;
    }
    if (kind == kPhysicalEntry) {
        auto physical = std::make_unique<LdfPhysicalValue>();
        physical->SetMinValue(static_cast<uint32_t>(entry.GetRangeStart()));
        physical->SetMaxValue(static_cast<uint32_t>(entry.GetRangeEnd()));
        physical->SetTextInfo(entry.GetText());
        return physical;
    }
    auto plain = std::make_unique<LdfValue>();
    if (kind == kBcdEntry) {
        plain->SetType(LdfValueType::Bcd);
    } else if (kind == kAsciiEntry) {
        plain->SetType(LdfValueType::Ascii);
    } else {
        plain->SetType(LdfValueType::None);
    }
    return plain;
}

// The encoding types of the file by name, each with its representation.
struct Encodings {
    std::unordered_map<std::string, std::pair<LdfSignalEncodingType*, LdfSignalRepresentation*>> byName;
};

// Points the signal to the encoding type named by the generic signal's extra
// text (the signal's name and "_Encoding" when it is empty), made from the
// first signal's value table when it is new, and lists the signal with it.
void Encode(NetConfigLdfFile& file, Encodings& encodings, LdfStandardSignal& signal, const NetSignal& source)
{
    if (source.GetValueTable().empty()) {
        return;
    }
    std::string name = source.GetExtraText();
    if (name.empty()) {
        name = std::string(source.GetName()) + "_Encoding";
    }
    auto found = encodings.byName.find(name);
    if (found == encodings.byName.end()) {
        auto type = std::make_unique<LdfSignalEncodingType>(name);
        for (const NetVTabValue& entry : source.GetValueTable()) {
            type->AddValue(ConvertEntry(entry));
        }
        LdfSignalEncodingType* added = file.AddSignalEncodingType(std::move(type));
        auto representation = std::make_unique<LdfSignalRepresentation>();
        representation->SetEncodingType(added);
        LdfSignalRepresentation* listed = file.AddSignalRepresentation(std::move(representation));
        found = encodings.byName.emplace(name, std::make_pair(added, listed)).first;
    }
    found->second.first->AddSignal(&signal);
    found->second.second->AddSignal(&signal);
    signal.SetEncodingType(found->second.first);
}

// A non-empty text of the entry; empty when there is none.
std::string TextOf(const INetAttribute* entry)
{
    const char* value = ValueOf(entry);
    return value != nullptr ? std::string(value) : std::string();
}

// The LIN protocol version of the network: its own, else the one its master
// (then another node) names, else the default.
std::string ProtocolVersionOf(const NetDataBase& database)
{
    std::string version = TextOf(database.FindPropertyByName("Protocol version"));
    for (const bool master : {true, false}) {
        for (const auto& ecu : database.GetEcus()) {
            if (version.empty() && ecu->IsMaster() == master) {
                version = TextOf(ecu->FindAttributeByName("Protocol version"));
            }
        }
    }
    return version.empty() ? kDefaultLinVersion : version;
}

void ConvertHeader(NetConfigLdfFile& file, const NetDataBase& database)
{
    // A network that shows no name property (one of an ARXML cluster) keeps
    // its own name.
    if (const char* name = ValueOf(database.FindPropertyByName("Name"))) {
        file.SetNetworkName(name);
    } else if (database.GetName() != nullptr) {
        file.SetNetworkName(database.GetName());
    }
    // LIN tools read no file without its versions: the language is that of
    // the protocol when the network gives none.
    const std::string protocol = ProtocolVersionOf(database);
    const std::string language = TextOf(database.FindPropertyByName("Language version"));
    file.SetProtocolVersion(protocol);
    file.SetLanguageVersion(language.empty() ? protocol : language);
    double speed = 0;
    if (ReadDouble(ValueOf(database.FindPropertyByName("Baudrate")), &speed)) {
        file.SetSpeed(speed / kBitsPerKilobit);
    } else if (ReadDouble(ValueOf(database.FindPropertyByName("Speed")), &speed)) {
        file.SetSpeed(speed);
    }
    if (const char* channel = ValueOf(database.FindAttributeByName("Channel name"))) {
        file.SetChannelName(channel);
    }
}

void ConvertSignals(NetConfigLdfFile& file, NetDataBase& database)
{
    Encodings encodings;
    for (const auto& source : database.GetSignals()) {
        auto created = std::make_unique<LdfStandardSignal>(source->GetName());
        created->SetOffset(source->GetStartBit());
        created->SetSize(static_cast<uint8_t>(source->GetBitSize()));
        created->SetByteOrder(ByteOrderOf(source->GetByteOrder()));
        created->SetDataType(DataTypeOf(source->GetSignType()));
        for (const uint16_t word : source->GetValueWords()) {
            created->AddInitialValue(word);
        }
        LdfStandardSignal* signal = file.AddStandardSignal(std::move(created));
        file.AddSignal(signal);
        Encode(file, encodings, *signal, *source);
    }
}

// A master request or slave response frame, named as LDF files name them,
// with the default diagnostic signals of its kind; one of each.
void AddDiagnosticFrame(NetConfigLdfFile& file, uint8_t id)
{
    const std::string name = id == kMasterRequestId ? "MasterReq" : "SlaveResp";
    if (file.LookupFrame(name) != nullptr) {
        return;
    }
    if (file.GetDiagnosticSignalsCount() == 0) {
        AddDefaultDiagnosticSignals(file);
    }
    auto created = std::make_unique<LdfDiagnosticFrame>(name);
    created->SetId(id);
    LdfDiagnosticFrame* frame = file.AddDiagnosticFrame(std::move(created));
    file.AddFrame(frame);
    for (uint16_t byte = 0; byte < 8; ++byte) {
        if (LdfDiagnosticSignal* signal = file.LookupDiagnosticSignal(name + "B" + std::to_string(byte))) {
            frame->AddSignal(signal);
            signal->SetFrame(frame);
            signal->SetOffset(static_cast<uint16_t>(8 * byte));
        }
    }
}

void ConvertMessages(NetConfigLdfFile& file, const NetDataBase& database)
{
    for (const auto& message : database.GetMessages()) {
        // A frame of the diagnostic identifiers that carries no signal of its
        // own (the transport protocol's) is the master request or the slave
        // response.
        const auto id = static_cast<uint8_t>(message->GetId());
        if (message->GetSignals().empty() && (id == kMasterRequestId || id == kSlaveResponseId)) {
            AddDiagnosticFrame(file, id);
            continue;
        }
        auto created = std::make_unique<LdfUnconditionalFrame>();
        created->SetName(message->GetName());
        created->SetId(static_cast<uint8_t>(message->GetId()));
        created->SetSize(static_cast<uint8_t>(message->GetSize()));
        LdfUnconditionalFrame* frame = file.AddUnconditionalFrame(std::move(created));
        file.AddFrame(frame);
        for (const NetSignal* source : message->GetSignals()) {
            LdfStandardSignal* signal = file.LookupStandardSignal(source->GetName());
            if (signal != nullptr) {
                frame->AddSignal(signal);
                signal->SetFrame(frame);
            }
        }
    }
}

// A time of the master's attributes in milliseconds: a network read from
// ARXML keeps the times as AUTOSAR gives them, in seconds.
bool ReadMasterTime(const NetEcu& ecu, const char* name, bool inSeconds, double* milliseconds)
{
    double value = 0;
    if (!ReadDouble(ValueOf(ecu.FindAttributeByName(name)), &value)) {
        return false;
    }
    *milliseconds = inSeconds ? NetSecondsToMilliseconds(value) : value;
    return true;
}

std::unique_ptr<LdfNode> MakeNode(const NetEcu& ecu, bool timesInSeconds)
{
    if (!ecu.IsMaster()) {
        return std::make_unique<LdfSlaveNode>(ecu.GetName());
    }
    auto master = std::make_unique<LdfMasterNode>();
    master->SetName(ecu.GetName());
    double milliseconds = 0;
    if (ReadMasterTime(ecu, "Time base", timesInSeconds, &milliseconds)) {
        master->SetTimeBase(milliseconds);
    }
    if (ReadMasterTime(ecu, "Jitter", timesInSeconds, &milliseconds)) {
        master->SetJitter(milliseconds);
    }
    int32_t number = 0;
    if (ReadInt32(ValueOf(ecu.FindAttributeByName("Bit length")), &number)) {
        master->SetBitLength(static_cast<uint32_t>(number));
    }
    if (ReadInt32(ValueOf(ecu.FindAttributeByName("Tolerant")), &number)) {
        master->SetTolerant(static_cast<uint8_t>(number));
    }
    return master;
}

// The number of the ECU's attribute; false when it has none.
bool ReadAttributeNumber(const NetEcu& ecu, const char* name, int32_t* value)
{
    return ReadInt32(ValueOf(ecu.FindAttributeByName(name)), value);
}

// The first NAD from 1 up that no slave of the file has; 0 when all are taken.
uint8_t FreeNad(const NetConfigLdfFile& file)
{
    constexpr uint8_t kLastNad = 0x7D;
    for (uint8_t nad = 1; nad <= kLastNad; ++nad) {
        bool taken = false;
        for (const auto& node : file.GetNodeList()) {
            const auto* other = dynamic_cast<const LdfSlaveNode*>(node.get());
            taken = taken || (other != nullptr && other->GetConfiguredNad() == nad);
        }
        if (!taken) {
            return nad;
        }
    }
    return 0;
}

// The attributes that a slave of a LIN 2.0 or later file must have: its
// protocol version (its own, else the network's), its configured NAD (the
// network's, else its diagnostic address), its initial NAD when given, and
// its product id. A NAD or product id the network does not give is made up,
// with a line: the first free NAD, a product id of zeros.
void SetSlaveAttributes(NetConfigLdfFile& file, const NetEcu& ecu, LdfSlaveNode& slave, const int32_t* address)
{
    std::string protocol = TextOf(ecu.FindAttributeByName("Protocol version"));
    if (protocol.empty()) {
        protocol = file.GetProtocolVersion();
    }
    slave.SetHasAttributes();
    // As the reader keeps the value: with its quotes.
    slave.SetLinProtocol("\"" + protocol + "\"");
    int32_t number = 0;
    if (ReadAttributeNumber(ecu, "Configured NAD", &number)) {
        slave.SetConfiguredNad(static_cast<uint8_t>(number));
    } else if (address != nullptr && *address != 0) {
        // 0 is no NAD of a slave (it addresses all to sleep): a network
        // without an address gives it.
        slave.SetConfiguredNad(static_cast<uint8_t>(*address));
    } else {
        const uint8_t nad = FreeNad(file);
        slave.SetConfiguredNad(nad);
        file.AppendLog("WARNING. The network gives slave " + std::string(ecu.GetName()) + " no NAD: configured_NAD " +
                       FormatHex(nad, 2) + " is written.\r\n");
    }
    if (ReadAttributeNumber(ecu, "Initial NAD", &number)) {
        slave.SetHasInitialNad();
        slave.SetInitialNad(static_cast<uint8_t>(number));
    }
    int32_t supplier = 0;
    int32_t function = 0;
    const bool hasSupplier = ReadAttributeNumber(ecu, "Supplier ID", &supplier);
    const bool hasFunction = ReadAttributeNumber(ecu, "Function ID", &function);
    auto productId = std::make_unique<ProductId>(static_cast<uint16_t>(supplier), static_cast<uint16_t>(function));
    if (ReadAttributeNumber(ecu, "Variant ID", &number)) {
        productId->SetHasVariant();
        productId->SetVariant(static_cast<uint8_t>(number));
    }
    if (!hasSupplier || !hasFunction) {
        file.AppendLog("WARNING. The network gives slave " + std::string(ecu.GetName()) +
                       " no product id: product_id " + FormatHex(productId->GetSupplierId(), 4) + ", " +
                       FormatHex(productId->GetFunctionId(), 4) + " is written.\r\n");
    }
    slave.SetProductId(std::move(productId));
}

void ConvertEcu(NetConfigLdfFile& file, const NetEcu& ecu, bool timesInSeconds)
{
    LdfNode* node = file.AddNode(MakeNode(ecu, timesInSeconds));
    // The ARXML conversion keeps the address among the properties, the LDF
    // conversion among the attributes.
    int32_t address = 0;
    const bool addressed = ReadInt32(ValueOf(ecu.FindPropertyByName("Diagnostic address")), &address) ||
                           ReadInt32(ValueOf(ecu.FindAttributeByName("Diagnostic address")), &address);
    if (addressed) {
        node->SetDiagnosticAddress(static_cast<uint32_t>(address));
    }
    if (auto* slave = dynamic_cast<LdfSlaveNode*>(node); slave != nullptr && IsLdfVersionTwoOrLater(file)) {
        SetSlaveAttributes(file, ecu, *slave, addressed ? &address : nullptr);
    }
    for (const NetMessage* message : ecu.GetTxMessages()) {
        if (LdfUnconditionalFrame* frame = file.LookupUnconditionalFrame(message->GetName())) {
            node->AddPublishedFrame(frame);
            frame->SetPublisher(node);
        }
    }
    for (const NetMessage* message : ecu.GetRxMessages()) {
        LdfUnconditionalFrame* frame = file.LookupUnconditionalFrame(message->GetName());
        if (frame == nullptr) {
            continue;
        }
        node->AddSubscribedFrame(frame);
        if (!ecu.GetRxSignals().empty()) {
            continue;
        }
        for (const NetSignal* source : message->GetSignals()) {
            auto* signal = static_cast<LdfStandardSignal*>(frame->FindSignalByName(source->GetName()));
            if (signal != nullptr) {
                node->AddSubscribedSignal(signal);
                signal->AddSubscriber(node);
            }
        }
    }
    for (const NetSignal* source : ecu.GetRxSignals()) {
        if (LdfStandardSignal* signal = file.LookupStandardSignal(source->GetName())) {
            node->AddSubscribedSignal(signal);
            signal->AddSubscriber(node);
        }
    }
}

// The slot of a frame in milliseconds: the longest time its transfer may
// take (1.4 times the nominal time of a header and a response of its length
// at the network's speed) rounded up to the master's time base.
double FrameSlot(const LdfUnconditionalFrame& frame, double speed, double timeBase)
{
    constexpr double kHeaderBits = 34.0;
    constexpr double kBitsPerByte = 10.0;
    constexpr double kTolerance = 1.4;
    const double bits = kTolerance * (kHeaderBits + kBitsPerByte * (frame.GetSize() + 1));
    const double milliseconds = bits / (std::isfinite(speed) && speed > 0 ? speed : kDefaultSpeed);
    const double step = std::isfinite(timeBase) && timeBase > 0 ? timeBase : 1.0;
    return std::ceil(milliseconds / step) * step;
}

// The task that sends the frame, with the delay after it in milliseconds.
std::unique_ptr<Task> FrameTask(LdfFrame* frame, double milliseconds)
{
    auto task = std::make_unique<Task>();
    task->SetCommand(std::make_unique<FrameCommand>(frame));
    task->SetDelayMilliseconds(milliseconds);
    // The 8-bit delay as the reader keeps the written one: its whole
    // milliseconds, cut to 8 bits.
    const double whole = std::isfinite(milliseconds) ? std::clamp(std::floor(milliseconds), 0.0, 4294967295.0) : 0.0;
    task->SetDelay(static_cast<uint8_t>(static_cast<uint32_t>(whole)));
    return task;
}

// The frame of the file that a schedule entry's message became: its
// unconditional frame, or the master request or slave response frame that a
// message of their identifier without signals became.
LdfFrame* FrameOfMessage(NetConfigLdfFile& file, const NetDataBase& database, const std::string& name)
{
    if (LdfFrame* frame = file.LookupUnconditionalFrame(name)) {
        return frame;
    }
    const NetMessage* message = database.FindNetMessageByName(name.c_str());
    if (message == nullptr) {
        return nullptr;
    }
    if (message->GetId() == kMasterRequestId) {
        return file.LookupFrame("MasterReq");
    }
    return message->GetId() == kSlaveResponseId ? file.LookupFrame("SlaveResp") : nullptr;
}

// The schedule tables the network gives, each entry sending its message's frame.
void ConvertScheduleTables(NetConfigLdfFile& file, const NetDataBase& database)
{
    for (const NetScheduleTable& source : database.GetScheduleTables()) {
        auto table = std::make_unique<LdfScheduleTable>(source.name);
        for (const NetScheduleEntry& entry : source.entries) {
            LdfFrame* frame = FrameOfMessage(file, database, entry.message);
            if (frame == nullptr) {
                file.AppendLog("WARNING. Schedule table " + source.name + " sends " + entry.message +
                               ", which is no frame of the file: the entry is left out.\r\n");
                continue;
            }
            table->AddTask(FrameTask(frame, entry.delayMilliseconds));
        }
        file.AddScheduleTable(std::move(table));
    }
}

// A network that gives no schedule table gets one that sends each of its
// unconditional frames once, in their order, so that LIN tools, which need
// a table, read the file and can run the bus.
void AddFrameSchedule(NetConfigLdfFile& file)
{
    if (file.GetScheduleTablesCount() > 0 || file.GetUnconditionalFrameList().empty()) {
        return;
    }
    file.AppendLog("WARNING. The network gives no schedule table: Normal_Schedule, which sends each frame once, is "
                   "written.\r\n");
    const LdfMasterNode* master = file.GetMasterNodeObject();
    const double timeBase = master != nullptr ? master->GetTimeBase() : 0.0;
    auto table = std::make_unique<LdfScheduleTable>("Normal_Schedule");
    for (const auto& frame : file.GetUnconditionalFrameList()) {
        table->AddTask(FrameTask(frame.get(), FrameSlot(*frame, file.GetSpeed(), timeBase)));
    }
    file.AddScheduleTable(std::move(table));
}

} // namespace

std::unique_ptr<NetConfigLdfFile> ConvertNetToLdf(NetDataBase& database)
{
    auto file = std::make_unique<NetConfigLdfFile>();
    ConvertHeader(*file, database);
    ConvertSignals(*file, database);
    ConvertMessages(*file, database);
    for (const auto& ecu : database.GetEcus()) {
        ConvertEcu(*file, *ecu, database.IsFromArxml());
    }
    // A signal takes the publisher of the frame that carries it.
    for (const auto& frame : file->GetUnconditionalFrameList()) {
        for (LdfStandardSignal* signal : frame->GetSignalList()) {
            if (signal->GetPublisherObject() == nullptr) {
                signal->SetPublisher(frame->GetPublisherObject());
            }
        }
    }
    ConvertScheduleTables(*file, database);
    AddFrameSchedule(*file);
    return file;
}

std::unique_ptr<INetFile> ConvertNetToLdfFile(NetDataBase& database)
{
    return ConvertNetToLdf(database);
}
