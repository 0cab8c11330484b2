#include "dbc/NetToDbc.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcModelLookup.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcTokens.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetCanFd.h"
#include "netmodel/NetDataBase.h"
#include "netmodel/NetNames.h"
#include "util/LogExcerpt.h"
#include "util/TextUtil.h"

namespace {

std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

// The value of the first property named "Description text"; empty without one.
template <class Element>
std::string DescriptionOf(const Element& element)
{
    const INetAttribute* property = element.FindPropertyByName("Description text");
    return property ? Text(property->GetValue()) : std::string();
}

constexpr uint32_t kNotMultiplexed = 0;
constexpr uint32_t kMultiplexerSwitch = 1;
constexpr uint32_t kMultiplexedSignal = 2;
constexpr int32_t kMessageObject = 2;
constexpr int32_t kStringValueType = 3;
constexpr int32_t kEnumValueType = 4;
// The enumerators of the frame format attribute as DBC tools define it.
constexpr const char* kFrameFormats[] = {"StandardCAN", "ExtendedCAN",    "reserved",      "reserved", "reserved",
                                         "reserved",    "reserved",       "reserved",      "reserved", "reserved",
                                         "reserved",    "reserved",       "reserved",      "reserved", "StandardCAN_FD",
                                         "ExtendedCAN_FD"};

bool IsNameStart(char c)
{
    return dbc::IsWordChar(c) && !(c >= '0' && c <= '9');
}

// The name as the DBC grammar takes it (a letter or "_" first, then letters,
// digits and "_"): every other character becomes "_" (a UTF-8 sequence is
// one character, any other byte one), and a name that begins with a digit,
// is empty or is a DBC keyword gets a "_" before it.
std::string DbcNameOf(std::string_view name)
{
    std::string valid;
    valid.reserve(name.size() + 1);
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (dbc::IsWordChar(c)) {
            valid += c;
            continue;
        }
        if (const size_t length = Utf8CharacterLength(name, i)) {
            i += length - 1;
        }
        valid += '_';
    }
    if (valid.empty() || !IsNameStart(valid.front()) || dbc::IsDbcKeyword(valid)) {
        valid.insert(valid.begin(), '_');
    }
    return valid;
}

using NoteSubject = NetConfigDbcFile::NoteSubject;

// Builds the DBC file. Every generic attribute gets a definition (a STRING
// definition for its object type when the network brings none), since the
// writer writes only values with a definition and the reader reads only those.
class NetToDbcConverter {
public:
    explicit NetToDbcConverter(NetConfigDbcFile& file) : file_(file) {}

    void Convert(const NetDataBase& database);

private:
    template <class Element, class AddAttribute>
    void CopyAttributes(const Element& element, int32_t objectType, AddAttribute add);
    DbcAttributeDefinition* DefinitionFor(const std::string& name, int32_t objectType);
    DbcSignal* ConvertSignal(const NetSignal& source, DbcMessage& message, NameScope& signalNames);
    void ConvertEcu(const NetEcu& ecu);
    // The name to write for a name of the network: valid DBC and free in
    // its scope; a note about subject (its object) for the save when it
    // differs. kind and message name the object in the note ("signal" of
    // message "M"; null: no message).
    std::string WrittenName(const char* name, NameScope& scope, NetConfigDbcFile::SaveNote subject, const char* kind,
                            const char* message = nullptr);
    // The subject of a note about the message being converted or one of its signals.
    NetConfigDbcFile::SaveNote MessageSubject(const DbcMessage& message, NoteSubject kind) const
    {
        return {{}, kind, message.GetId(), messageIndex_, {}};
    }

    NetConfigDbcFile& file_;
    std::map<std::pair<std::string, int32_t>, DbcAttributeDefinition*> definitions_;
    std::unordered_map<const NetMessage*, DbcMessage*> messageOf_;
    std::unordered_map<const NetSignal*, DbcSignal*> signalOf_;
    // The place in the file's messages of the message being converted.
    size_t messageIndex_ = 0;
    NameScope messageNames_;
    NameScope nodeNames_;
};

std::string NetToDbcConverter::WrittenName(const char* name, NameScope& scope, NetConfigDbcFile::SaveNote subject,
                                           const char* kind, const char* message)
{
    const std::string original = Text(name);
    const std::string valid = DbcNameOf(original);
    const std::string written = scope.Take(valid);
    if (written == original) {
        return written;
    }
    const char* reason = valid == original ? " is taken" : " is no DBC name";
    const std::string where = message != nullptr ? " of message \"" + LogQuote(message) + "\"" : std::string();
    subject.text = std::string("the ") + kind + " name \"" + LogQuote(original) + "\"" + where + reason +
                   ": written as \"" + LogQuote(written) + "\"";
    subject.written = written;
    file_.AddSaveNote(std::move(subject));
    return written;
}

DbcAttributeDefinition* NetToDbcConverter::DefinitionFor(const std::string& name, int32_t objectType)
{
    DbcAttributeDefinition*& definition = definitions_[{name, objectType}];
    if (!definition) {
        auto made = std::make_unique<DbcAttributeDefinition>();
        made->SetName(name);
        made->SetObjectType(objectType);
        if (objectType == kMessageObject && name == kNetFrameFormatAttribute) {
            made->SetValueType(kEnumValueType);
            for (const char* format : kFrameFormats) {
                made->AddDefinitionValue(format);
            }
            // Messages without the attribute are classic frames.
            made->SetDefaultValue(kFrameFormats[0]);
        } else {
            made->SetValueType(kStringValueType);
        }
        definition = file_.AddAttributeDefinition(std::move(made));
    }
    return definition;
}

// The value as the definition's BA_ takes it: an enumerator named by its
// text is written as its index.
std::string ValueFor(const std::string& value, const DbcAttributeDefinition& definition)
{
    if (definition.GetValueType() != kEnumValueType) {
        return value;
    }
    const std::vector<std::string>& values = definition.GetDefinitionValueList();
    const auto found = std::find(values.begin(), values.end(), value);
    return found != values.end() ? std::to_string(found - values.begin()) : value;
}

template <class Element, class AddAttribute>
void NetToDbcConverter::CopyAttributes(const Element& element, int32_t objectType, AddAttribute add)
{
    for (size_t i = 0; i < element.GetAttributeCount(); ++i) {
        const INetAttribute* source = element.GetAttribute(i);
        if (!source) {
            continue;
        }
        auto attribute = std::make_unique<DbcAttribute>();
        DbcAttributeDefinition* definition = DefinitionFor(Text(source->GetName()), objectType);
        attribute->SetName(Text(source->GetName()));
        attribute->SetValue(ValueFor(Text(source->GetValue()), *definition));
        attribute->SetDefinition(definition);
        add(std::move(attribute));
    }
}

DbcSignal* NetToDbcConverter::ConvertSignal(const NetSignal& source, DbcMessage& message, NameScope& signalNames)
{
    auto owned = std::make_unique<DbcSignal>();
    DbcSignal* signal = owned.get();
    signal->SetName(WrittenName(source.GetName(), signalNames, MessageSubject(message, NoteSubject::Signal),
                                "signal", message.GetName()));
    switch (source.GetMultiplexRole()) {
    case NetMultiplexRole::Switch:
        signal->SetMultiplexType(kMultiplexerSwitch);
        signal->SetMultiplexIndicator("M");
        break;
    case NetMultiplexRole::Multiplexed:
        signal->SetMultiplexType(kMultiplexedSignal);
        signal->SetMultiplexValue(source.GetMultiplexValue());
        signal->SetMultiplexIndicator("m" + std::to_string(source.GetMultiplexValue()));
        break;
    default:
        signal->SetMultiplexType(kNotMultiplexed);
        signal->SetMultiplexIndicator(std::string(" "));
        break;
    }
    signal->SetStartBit(source.GetStartBit());
    signal->SetBitSize(source.GetBitSize());
    // No decimals are known: the writer writes each number in its shortest
    // form that reads back to the same value.
    signal->SetNumber(DbcSignal::Factor, source.GetFactor(), 0, false);
    signal->SetNumber(DbcSignal::Offset, source.GetOffset(), 0, false);
    signal->SetNumber(DbcSignal::Minimum, source.GetMinimum(), 0, false);
    signal->SetNumber(DbcSignal::Maximum, source.GetMaximum(), 0, false);
    signal->SetUnit(Text(source.GetUnit()));
    // DBC text knows no undefined byte order or sign: Intel and unsigned.
    signal->SetByteOrderChar(source.GetByteOrder() == NetByteOrder::BigEndian ? '0' : '1');
    signal->SetValueTypeChar(source.GetSignType() == NetSignType::Signed ? '-' : '+');
    if (source.GetValueType() == NetValueType::Float32 && source.GetBitSize() == 32) {
        signal->SetHasExtendedValueType();
        signal->SetExtendedValueType(1);
    } else if (source.GetValueType() == NetValueType::Float64 && source.GetBitSize() == 64) {
        signal->SetHasExtendedValueType();
        signal->SetExtendedValueType(2);
    }
    std::string comment = DescriptionOf(source);
    if (comment.empty()) {
        comment = Text(source.GetDescription());
    }
    signal->SetComment(std::move(comment));
    CopyAttributes(source, 3, [signal](std::unique_ptr<DbcAttribute> attribute) { signal->AddAttribute(std::move(attribute)); });
    for (const NetVTabValue& entry : source.GetValueTable()) {
        // The whole raw value: 64-bit signals keep their large values.
        signal->SetValueDescription(static_cast<int64_t>(entry.GetRangeEnd()), Text(entry.GetText()));
    }
    signal->SetHasEncoding(!signal->IsValueDescriptionsEmpty() || *signal->GetUnit() != '\0');
    signal->SetMessage(&message);
    message.AddSignal(std::move(owned));
    file_.AddSignal(signal);
    signalOf_.emplace(&source, signal);
    return signal;
}

void NetToDbcConverter::ConvertEcu(const NetEcu& ecu)
{
    auto owned = std::make_unique<DbcNode>(file_.MakeRelationAttributeHandler());
    DbcNode* node = owned.get();
    node->SetName(WrittenName(ecu.GetName(), nodeNames_, {{}, NoteSubject::Node, 0, 0, {}}, "node"));
    node->SetComment(DescriptionOf(ecu));
    CopyAttributes(ecu, 1, [node](std::unique_ptr<DbcAttribute> attribute) { node->AddAttribute(std::move(attribute)); });

    auto findMessage = [this](const NetMessage* message) -> DbcMessage* {
        const auto found = message != nullptr ? messageOf_.find(message) : messageOf_.end();
        return found == messageOf_.end() ? nullptr : found->second;
    };
    std::unordered_set<const DbcSignal*> receivedSignals;
    auto receive = [node, &receivedSignals](DbcSignal* signal) {
        if (!receivedSignals.insert(signal).second) {
            return;
        }
        node->AddRxSignal(signal);
        signal->AddReceiver(node);
        node->AddRxMessage(signal->GetMessageObject());
    };
    auto receives = [&ecu](const NetSignal& signal) {
        for (size_t i = 0; i < signal.GetReceiverCount(); ++i) {
            if (signal.GetReceiver(i) == &ecu) {
                return true;
            }
        }
        return false;
    };

    for (const NetMessage* sent : ecu.GetTxMessages()) {
        DbcMessage* message = findMessage(sent);
        if (!message) {
            continue;
        }
        node->AddTxMessage(message);
        // The first sending node stands in BO_, the others in BO_TX_BU_, as
        // the reader reads them back.
        if (!message->GetSenderNode()) {
            message->SetSender(node);
        }
        message->AddTransmitter(node);
    }
    for (const NetMessage* received : ecu.GetRxMessages()) {
        DbcMessage* message = findMessage(received);
        if (!message) {
            continue;
        }
        node->AddRxMessage(message);
        // Without received signals of its own the ECU receives the whole
        // message; with them, the signals that name it as a receiver too
        // (its own list holds one signal of each name).
        for (const NetSignal* signal : received->GetSignals()) {
            const auto target = signal != nullptr ? signalOf_.find(signal) : signalOf_.end();
            if (target != signalOf_.end() && (ecu.GetRxSignalCount() == 0 || receives(*signal))) {
                receive(target->second);
            }
        }
    }
    for (const NetSignal* signal : ecu.GetRxSignals()) {
        const auto target = signal != nullptr ? signalOf_.find(signal) : signalOf_.end();
        if (target != signalOf_.end()) {
            receive(target->second);
        }
    }
    file_.AddNode(std::move(owned));
}

void NetToDbcConverter::Convert(const NetDataBase& database)
{
    file_.SetNetworkName(Text(database.GetName()));
    file_.SetComment(DescriptionOf(database));
    CopyAttributes(database, 0, [this](std::unique_ptr<DbcAttribute> attribute) { file_.AddAttribute(std::move(attribute)); });

    for (const auto& source : database.GetMessages()) {
        if (!source) {
            continue;
        }
        auto owned = std::make_unique<DbcMessage>();
        DbcMessage* message = owned.get();
        message->SetId(static_cast<uint32_t>(source->GetId()));
        messageIndex_ = file_.GetMessagesCount();
        message->SetName(
            WrittenName(source->GetName(), messageNames_, MessageSubject(*message, NoteSubject::Message), "message"));
        message->SetSize(static_cast<uint8_t>(source->GetSize()));
        message->SetComment(DescriptionOf(*source));
        CopyAttributes(*source, 2, [message](std::unique_ptr<DbcAttribute> attribute) {
            message->AddAttribute(std::move(attribute));
        });
        file_.AddMessage(std::move(owned));
        NameScope signalNames;
        for (const NetSignal* signal : source->GetSignals()) {
            if (signal) {
                ConvertSignal(*signal, *message, signalNames);
            }
        }
        messageOf_.emplace(source.get(), message);
    }
    for (const auto& ecu : database.GetEcus()) {
        if (ecu) {
            ConvertEcu(*ecu);
        }
    }
}

} // namespace

std::unique_ptr<NetConfigDbcFile> ConvertNetToDbc(const NetDataBase* database)
{
    if (!database) {
        return nullptr;
    }
    auto file = std::make_unique<NetConfigDbcFile>();
    NetToDbcConverter(*file).Convert(*database);
    return file;
}
