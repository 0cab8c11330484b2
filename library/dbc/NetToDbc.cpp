#include "dbc/NetToDbc.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcModelLookup.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetDataBase.h"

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
    DbcSignal* ConvertSignal(const NetSignal& source, DbcMessage& message);
    void ConvertEcu(const NetEcu& ecu);

    NetConfigDbcFile& file_;
    std::map<std::pair<std::string, int32_t>, DbcAttributeDefinition*> definitions_;
    std::unordered_map<std::string, DbcMessage*> messagesByName_; // first message of each name
};

DbcAttributeDefinition* NetToDbcConverter::DefinitionFor(const std::string& name, int32_t objectType)
{
    DbcAttributeDefinition*& definition = definitions_[{name, objectType}];
    if (!definition) {
        auto made = std::make_unique<DbcAttributeDefinition>();
        made->SetName(name);
        made->SetObjectType(objectType);
        made->SetValueType(3);
        definition = file_.AddAttributeDefinition(std::move(made));
    }
    return definition;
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
        attribute->SetName(Text(source->GetName()));
        attribute->SetValue(Text(source->GetValue()));
        attribute->SetDefinition(DefinitionFor(Text(source->GetName()), objectType));
        add(std::move(attribute));
    }
}

DbcSignal* NetToDbcConverter::ConvertSignal(const NetSignal& source, DbcMessage& message)
{
    auto owned = std::make_unique<DbcSignal>();
    DbcSignal* signal = owned.get();
    signal->SetName(Text(source.GetName()));
    signal->SetMultiplexType(0);
    signal->SetMultiplexIndicator(std::string(" "));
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
    return signal;
}

void NetToDbcConverter::ConvertEcu(const NetEcu& ecu)
{
    auto owned = std::make_unique<DbcNode>(file_.MakeRelationAttributeHandler());
    DbcNode* node = owned.get();
    node->SetName(Text(ecu.GetName()));
    node->SetComment(DescriptionOf(ecu));
    CopyAttributes(ecu, 1, [node](std::unique_ptr<DbcAttribute> attribute) { node->AddAttribute(std::move(attribute)); });

    auto findMessage = [this](const NetMessage* message) -> DbcMessage* {
        if (!message) {
            return nullptr;
        }
        const auto found = messagesByName_.find(Text(message->GetName()));
        return found == messagesByName_.end() ? nullptr : found->second;
    };
    auto receive = [node](DbcSignal* signal) {
        node->AddRxSignal(signal);
        signal->AddReceiver(node);
        node->AddRxMessage(signal->GetMessageObject());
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
        if (ecu.GetRxSignalCount() == 0) {
            for (const NetSignal* signal : received->GetSignals()) {
                DbcSignal* target = signal ? dbc::FindByName(message->GetSignalList(), signal->GetName()) : nullptr;
                if (target) {
                    receive(target);
                }
            }
        }
    }
    for (const NetSignal* signal : ecu.GetRxSignals()) {
        const NetMessage* message = signal ? signal->GetNetMessage() : nullptr;
        if (!message) {
            continue;
        }
        DbcSignal* target =
            file_.FindMessageSignal(static_cast<uint32_t>(message->GetId()), Text(signal->GetName()));
        if (target) {
            receive(target);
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
        message->SetName(Text(source->GetName()));
        message->SetId(static_cast<uint32_t>(source->GetId()));
        message->SetSize(static_cast<uint8_t>(source->GetSize()));
        message->SetComment(DescriptionOf(*source));
        CopyAttributes(*source, 2, [message](std::unique_ptr<DbcAttribute> attribute) {
            message->AddAttribute(std::move(attribute));
        });
        file_.AddMessage(std::move(owned));
        for (const NetSignal* signal : source->GetSignals()) {
            if (signal) {
                ConvertSignal(*signal, *message);
            }
        }
        messagesByName_.emplace(message->GetName(), message);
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
