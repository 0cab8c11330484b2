#include "ldf/NetToLdf.h"

#include "ldf/LdfDiagnosticFrame.h"
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfLogicalValue.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfPhysicalValue.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSignalRepresentation.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/NetScheduleToLdf.h"
#include "ldf/ProductId.h"
#include "ldf/text/LdfPasses.h"
#include "ldf/text/LdfWriter.h"
#include "netmodel/NetDataBase.h"
#include "netmodel/NetNames.h"
#include "netmodel/NetScheduleTable.h"
#include "util/LogExcerpt.h"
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
#include <unordered_set>
#include <vector>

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
// The NADs: the highest value a NAD has, and the highest one handed out to
// a slave that has none (0x7E and 0x7F address groups of slaves).
constexpr int32_t kLastNadValue = 0xFF;
constexpr int32_t kLastFreeNad = 0x7D;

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

// The NADs of a slave: configured (its own, else its diagnostic address,
// else made up) and initial; -1 for none. lines are what the network gave
// that is no NAD, and the NAD made up.
struct SlaveNads {
    int32_t configured = -1;
    int32_t initial = -1;
    std::vector<std::string> lines;
};

// What the conversion keeps while it runs.
struct Conversion {
    NetConfigLdfFile& file;
    const NetDataBase& database;
    std::unordered_map<const NetSignal*, LdfStandardSignal*> signals;
    LdfFramesOfNet frames;
    NameScope frameNames;
    std::unordered_map<const NetEcu*, SlaveNads> nads;
    // The messages that stand for event-triggered frames.
    std::unordered_set<const NetMessage*> eventTriggered;
    // The signals that go with the frames left out: carried by no frame
    // that is written.
    std::unordered_set<const NetSignal*> signalsLeftOut;
};

// A message of the identifier of the master request or the slave response
// that carries no signal of its own (the transport protocol's): the
// diagnostic frame of its identifier.
bool IsDiagnosticMessage(const NetMessage& message)
{
    const auto id = static_cast<uint8_t>(message.GetId());
    return message.GetSignals().empty() && (id == kMasterRequestId || id == kSlaveResponseId);
}

// The frames that are left out: those no node publishes, which LIN tools
// cannot read (the event-triggered frames, which have no publisher of their
// own, and the diagnostic frames aside), and with them the signals that no
// frame written carries.
void DecideFramesLeftOut(Conversion& conversion)
{
    for (const NetEventTriggeredFrame& frame : conversion.database.GetEventTriggeredFrames()) {
        conversion.eventTriggered.insert(frame.frame);
    }
    std::unordered_set<const NetMessage*> published;
    for (const auto& ecu : conversion.database.GetEcus()) {
        published.insert(ecu->GetTxMessages().begin(), ecu->GetTxMessages().end());
    }
    std::unordered_set<const NetSignal*> carried;
    std::vector<const NetMessage*> leftOut;
    for (const auto& message : conversion.database.GetMessages()) {
        if (published.count(message.get()) != 0 || conversion.eventTriggered.count(message.get()) != 0 ||
            IsDiagnosticMessage(*message)) {
            carried.insert(message->GetSignals().begin(), message->GetSignals().end());
        } else {
            conversion.frames.leftOut.insert(message.get());
            leftOut.push_back(message.get());
        }
    }
    for (const NetMessage* message : leftOut) {
        for (const NetSignal* signal : message->GetSignals()) {
            if (carried.count(signal) == 0) {
                conversion.signalsLeftOut.insert(signal);
            }
        }
    }
}

// The ECU that sends the message that carries the signal; null when none.
const INetEcu* SenderOf(const NetSignal& signal)
{
    const NetMessage* message = signal.GetNetMessage();
    return message != nullptr ? message->GetSender() : nullptr;
}

// The LDF signal that the network's signal became; null when none.
LdfStandardSignal* SignalOf(const Conversion& conversion, const NetSignal* source)
{
    const auto found = conversion.signals.find(source);
    return found != conversion.signals.end() ? found->second : nullptr;
}

// One LDF signal for each name: a second signal of a name, size and sender
// (that of a PDU in a second frame) is the first one, which the frame then
// carries at its own offset; one of another size or sender gets a name of
// its own, with a line.
void ConvertSignals(Conversion& conversion)
{
    NetConfigLdfFile& file = conversion.file;
    Encodings encodings;
    NameScope names;
    std::unordered_map<std::string, const NetSignal*> firstOfName;
    for (const auto& source : conversion.database.GetSignals()) {
        if (conversion.signalsLeftOut.count(source.get()) != 0) {
            continue;
        }
        const std::string wanted = source->GetName();
        const auto first = firstOfName.find(wanted);
        if (first != firstOfName.end() && first->second->GetBitSize() == source->GetBitSize() &&
            SenderOf(*first->second) == SenderOf(*source)) {
            conversion.signals[source.get()] = conversion.signals[first->second];
            continue;
        }
        const std::string name = names.Take(wanted);
        if (name != wanted) {
            file.AddSaveNote({"WARNING. The network gives a second signal of another size or sender the name " +
                                  LogQuote(wanted) + ": " + LogQuote(name) + " is written.",
                              NetConfigLdfFile::NoteSubject::Signal, name});
        }
        auto created = std::make_unique<LdfStandardSignal>(name);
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
        firstOfName.emplace(wanted, source.get());
        conversion.signals[source.get()] = signal;
    }
}

// A master request or slave response frame, named as LDF files name them,
// with the default diagnostic signals of its kind; one of each.
LdfFrame* AddDiagnosticFrame(NetConfigLdfFile& file, uint8_t id)
{
    const std::string name = id == kMasterRequestId ? "MasterReq" : "SlaveResp";
    if (LdfFrame* made = file.LookupDiagnosticFrame(name)) {
        return made;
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
    return frame;
}

// The name of the message's frame, free among the file's frames; a second
// frame of a name (a PDU the network sends in two frames) gets one of its
// own, with a line.
std::string FrameName(Conversion& conversion, const NetMessage& message)
{
    const std::string wanted = message.GetName();
    const std::string name = conversion.frameNames.Take(wanted);
    if (name != wanted) {
        conversion.file.AddSaveNote({"WARNING. The network gives a second frame the name " + LogQuote(wanted) +
                                         " (id " + FormatHex(static_cast<uint32_t>(message.GetId()), 2) +
                                         "): " + LogQuote(name) + " is written.",
                                     NetConfigLdfFile::NoteSubject::Frame, name});
    }
    return name;
}

// The line of a frame left out: it names the frame and, of its signals,
// those the file holds none of.
std::string LeftOutLine(const Conversion& conversion, const NetMessage& message)
{
    const std::string frame = "WARNING. Frame " + std::string(message.GetName());
    if (message.GetSignals().empty()) {
        return frame + " has neither signals nor publisher: it is left out, with its schedule entries.";
    }
    std::vector<std::string> lost;
    for (const NetSignal* signal : message.GetSignals()) {
        const std::string name = signal->GetName();
        if (conversion.file.LookupStandardSignal(name) == nullptr &&
            std::find(lost.begin(), lost.end(), name) == lost.end()) {
            lost.push_back(name);
        }
    }
    if (lost.empty()) {
        return frame + " has no publisher: it is left out, with its schedule entries.";
    }
    std::string names;
    for (const std::string& name : lost) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return frame + " has no publisher: it is left out, with its schedule entries and its " +
           (lost.size() == 1 ? "signal " : "signals ") + names + ", which no frame of the file carries.";
}

void ConvertMessages(Conversion& conversion)
{
    NetConfigLdfFile& file = conversion.file;
    // The diagnostic frames keep their names.
    conversion.frameNames.Take("MasterReq");
    conversion.frameNames.Take("SlaveResp");
    for (const auto& message : conversion.database.GetMessages()) {
        if (conversion.eventTriggered.count(message.get()) != 0) {
            conversion.frames.eventTriggeredNames[message.get()] = FrameName(conversion, *message);
            continue;
        }
        if (IsDiagnosticMessage(*message)) {
            conversion.frames.frames[message.get()] = AddDiagnosticFrame(file, static_cast<uint8_t>(message->GetId()));
            continue;
        }
        if (conversion.frames.leftOut.count(message.get()) != 0) {
            file.AddSaveNote(LeftOutLine(conversion, *message));
            continue;
        }
        const auto id = static_cast<uint8_t>(message->GetId());
        auto created = std::make_unique<LdfUnconditionalFrame>();
        created->SetName(FrameName(conversion, *message));
        created->SetId(id);
        created->SetSize(static_cast<uint8_t>(message->GetSize()));
        LdfUnconditionalFrame* frame = file.AddUnconditionalFrame(std::move(created));
        file.AddFrame(frame);
        conversion.frames.frames[message.get()] = frame;
        for (const NetSignal* source : message->GetSignals()) {
            LdfStandardSignal* signal = SignalOf(conversion, source);
            if (signal == nullptr) {
                continue;
            }
            if (signal->GetFrameObject() == nullptr) {
                frame->AddSignal(signal);
                signal->SetFrame(frame);
            } else if (std::find(frame->GetSignalList().begin(), frame->GetSignalList().end(), signal) ==
                       frame->GetSignalList().end()) {
                frame->AddSignal(signal, source->GetStartBit());
            }
        }
    }
}

// A time of the master's attributes in milliseconds.
bool ReadMasterTime(const NetEcu& ecu, const char* name, double* milliseconds)
{
    return ReadDouble(ValueOf(ecu.FindAttributeByName(name)), milliseconds);
}

std::unique_ptr<LdfNode> MakeNode(const NetEcu& ecu)
{
    if (!ecu.IsMaster()) {
        return std::make_unique<LdfSlaveNode>(ecu.GetName());
    }
    auto master = std::make_unique<LdfMasterNode>();
    master->SetName(ecu.GetName());
    double milliseconds = 0;
    if (ReadMasterTime(ecu, "Time base", &milliseconds)) {
        master->SetTimeBase(milliseconds);
    }
    if (ReadMasterTime(ecu, "Jitter", &milliseconds)) {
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

// A NAD the ECU gives by the entry's text: -1 when it gives none; -1, with
// a line, when the text is no number from 0 to 255. what names the value in
// the line.
int32_t NadOf(const NetEcu& ecu, const INetAttribute* entry, const char* what, std::vector<std::string>& lines)
{
    const char* text = ValueOf(entry);
    if (text == nullptr) {
        return -1;
    }
    int32_t number = 0;
    if (ReadInt32(text, &number) && number >= 0 && number <= kLastNadValue) {
        return number;
    }
    lines.push_back("WARNING. The network gives slave " + std::string(ecu.GetName()) + " the " + what + " " + text +
                    ", which is no NAD: it is left out.");
    return -1;
}

// The NADs of every slave: its configured NAD (else its diagnostic address,
// unless 0, which addresses all slaves to sleep and is what a network without
// an address gives) and its initial NAD; a slave without a configured NAD
// gets the lowest NAD from 0x01 to 0x7D that no slave holds, configured or
// initial, whatever the order of the slaves.
void DecideNads(Conversion& conversion)
{
    std::vector<const NetEcu*> slaves;
    std::unordered_set<int32_t> taken;
    for (const auto& ecu : conversion.database.GetEcus()) {
        if (ecu->IsMaster()) {
            continue;
        }
        SlaveNads& nads = conversion.nads[ecu.get()];
        nads.configured = NadOf(*ecu, ecu->FindAttributeByName("Configured NAD"), "configured NAD", nads.lines);
        // The ARXML conversion keeps the address among the properties, the
        // LDF conversion among the attributes: the first that is a number.
        const INetAttribute* property = ecu->FindPropertyByName("Diagnostic address");
        const INetAttribute* attribute = ecu->FindAttributeByName("Diagnostic address");
        int32_t number = 0;
        const INetAttribute* address =
            property != nullptr && (ReadInt32(property->GetValue(), &number) || attribute == nullptr) ? property
                                                                                                       : attribute;
        const int32_t addressNad = NadOf(*ecu, address, "diagnostic address", nads.lines);
        if (nads.configured < 0 && addressNad > 0) {
            nads.configured = addressNad;
        }
        nads.initial = NadOf(*ecu, ecu->FindAttributeByName("Initial NAD"), "initial NAD", nads.lines);
        taken.insert(nads.configured);
        taken.insert(nads.initial);
        slaves.push_back(ecu.get());
    }
    const bool lin2 = IsLdfVersionTwoOrLater(conversion.file);
    int32_t next = 1;
    for (const NetEcu* ecu : slaves) {
        SlaveNads& nads = conversion.nads[ecu];
        if (nads.configured >= 0) {
            continue;
        }
        while (next <= kLastFreeNad && taken.count(next) != 0) {
            ++next;
        }
        nads.configured = next <= kLastFreeNad ? next : 0;
        taken.insert(nads.configured);
        nads.lines.push_back("WARNING. The network gives slave " + std::string(ecu->GetName()) + " no NAD: " +
                             (lin2 ? "configured_NAD " : "diagnostic address ") +
                             FormatHex(static_cast<uint32_t>(nads.configured), 2) + " is written.");
    }
}

// The attributes that a slave of a LIN 2.0 or later file must have: its
// protocol version (its own, else the network's), its configured NAD, its
// initial NAD when given, and its product id (a product id of zeros, with a
// line, when the network gives none).
void SetSlaveAttributes(NetConfigLdfFile& file, const NetEcu& ecu, LdfSlaveNode& slave, const SlaveNads& nads)
{
    std::string protocol = TextOf(ecu.FindAttributeByName("Protocol version"));
    if (protocol.empty()) {
        protocol = file.GetProtocolVersion();
    }
    slave.SetHasAttributes();
    // As the reader keeps the value: with its quotes.
    slave.SetLinProtocol("\"" + protocol + "\"");
    slave.SetConfiguredNad(static_cast<uint8_t>(nads.configured));
    if (nads.initial >= 0) {
        slave.SetHasInitialNad();
        slave.SetInitialNad(static_cast<uint8_t>(nads.initial));
    }
    int32_t supplier = 0;
    int32_t function = 0;
    int32_t number = 0;
    const bool hasSupplier = ReadAttributeNumber(ecu, "Supplier ID", &supplier);
    const bool hasFunction = ReadAttributeNumber(ecu, "Function ID", &function);
    auto productId = std::make_unique<ProductId>(static_cast<uint16_t>(supplier), static_cast<uint16_t>(function));
    if (ReadAttributeNumber(ecu, "Variant ID", &number)) {
        productId->SetHasVariant();
        productId->SetVariant(static_cast<uint8_t>(number));
    }
    if (!hasSupplier || !hasFunction) {
        file.AddSaveNote("WARNING. The network gives slave " + std::string(ecu.GetName()) +
                         " no product id: product_id " + FormatHex(productId->GetSupplierId(), 4) + ", " +
                         FormatHex(productId->GetFunctionId(), 4) + " is written.");
    }
    slave.SetProductId(std::move(productId));
}

// Lists the node as a subscriber of the signal, once.
void Subscribe(LdfNode& node, LdfStandardSignal& signal)
{
    const std::vector<LdfNode*>& subscribers = signal.GetSubscriberList();
    if (std::find(subscribers.begin(), subscribers.end(), &node) != subscribers.end()) {
        return;
    }
    node.AddSubscribedSignal(&signal);
    signal.AddSubscriber(&node);
}

LdfUnconditionalFrame* UnconditionalFrameOf(const Conversion& conversion, const NetMessage* message)
{
    const auto found = conversion.frames.frames.find(message);
    return found != conversion.frames.frames.end() ? dynamic_cast<LdfUnconditionalFrame*>(found->second) : nullptr;
}

// The node of the ECU with what it publishes and subscribes to. A slave's
// diagnostic address is its NAD, the one place a LIN 1.x file has for it;
// the master has none.
void ConvertEcu(Conversion& conversion, const NetEcu& ecu)
{
    NetConfigLdfFile& file = conversion.file;
    LdfNode* node = file.AddNode(MakeNode(ecu));
    if (auto* slave = dynamic_cast<LdfSlaveNode*>(node)) {
        const SlaveNads& nads = conversion.nads[&ecu];
        for (const std::string& line : nads.lines) {
            file.AddSaveNote(line);
        }
        node->SetDiagnosticAddress(static_cast<uint32_t>(nads.configured));
        if (IsLdfVersionTwoOrLater(file)) {
            SetSlaveAttributes(file, ecu, *slave, nads);
        }
    }
    for (const NetMessage* message : ecu.GetTxMessages()) {
        if (LdfUnconditionalFrame* frame = UnconditionalFrameOf(conversion, message)) {
            node->AddPublishedFrame(frame);
            frame->SetPublisher(node);
        }
    }
    for (const NetMessage* message : ecu.GetRxMessages()) {
        LdfUnconditionalFrame* frame = UnconditionalFrameOf(conversion, message);
        if (frame == nullptr) {
            continue;
        }
        node->AddSubscribedFrame(frame);
        if (!ecu.GetRxSignals().empty()) {
            continue;
        }
        for (const NetSignal* source : message->GetSignals()) {
            if (LdfStandardSignal* signal = SignalOf(conversion, source)) {
                Subscribe(*node, *signal);
            }
        }
    }
    for (const NetSignal* source : ecu.GetRxSignals()) {
        if (LdfStandardSignal* signal = SignalOf(conversion, source)) {
            Subscribe(*node, *signal);
        }
    }
}

} // namespace

std::unique_ptr<NetConfigLdfFile> ConvertNetToLdf(NetDataBase& database)
{
    auto file = std::make_unique<NetConfigLdfFile>();
    Conversion conversion{*file, database, {}, {}, {}, {}, {}, {}};
    ConvertHeader(*file, database);
    DecideFramesLeftOut(conversion);
    ConvertSignals(conversion);
    ConvertMessages(conversion);
    DecideNads(conversion);
    for (const auto& ecu : database.GetEcus()) {
        ConvertEcu(conversion, *ecu);
    }
    // A signal takes the publisher of the frame that carries it.
    for (const auto& frame : file->GetUnconditionalFrameList()) {
        for (LdfStandardSignal* signal : frame->GetSignalList()) {
            if (signal->GetPublisherObject() == nullptr) {
                signal->SetPublisher(frame->GetPublisherObject());
            }
        }
    }
    ConvertNetSchedules(*file, database, conversion.frames);
    return file;
}

std::unique_ptr<INetFile> ConvertNetToLdfFile(NetDataBase& database)
{
    return ConvertNetToLdf(database);
}
