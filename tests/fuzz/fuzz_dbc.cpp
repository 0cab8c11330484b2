// Fuzz target of the DBC reader: any bytes, read as DBC text, then every
// part of the model walked through its interfaces, and the model written as
// DBC text and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dbc/DbcWriter.h"
#include "dbc/NetConfigDbcFile.h"
#include "quarvel/IDbcAttribute.h"
#include "quarvel/IDbcAttributeDefinition.h"
#include "quarvel/IDbcEnvironmentVariable.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "quarvel/IDbcSignal.h"
#include "quarvel/IDbcSignalGroup.h"
#include "quarvel/IDbcValueTable.h"

namespace {

// Touches every text so that a dangling pointer or a missing terminator shows.
size_t Touch(const char* text)
{
    // A null text counts as length 0. For any other text the loop reads up to and including the
    // terminator, so "ABS" is read in four steps and gives 3.
    size_t length = 0;
    while (text && text[length]) {
        ++length;
    }
    return length;
}

// Serves every kind of owner that has GetAttributesCount and GetAttribute: the file, its nodes,
// messages, signals and environment variables. Each index below the count must give an attribute,
// since the pointer is used without a test.
template <class Owner>
size_t WalkAttributes(const Owner& owner)
{
    size_t sum = 0;
    for (size_t i = 0; i < owner.GetAttributesCount(); ++i) {
        const IDbcAttribute* attribute = owner.GetAttribute(i);
        sum += Touch(attribute->GetName()) + Touch(attribute->GetValue());
        sum += static_cast<size_t>(attribute->GetObjectType() + attribute->IsRelation());
        // An attribute may come without a definition, so this pointer is tested before its name is
        // read.
        if (const IDbcAttributeDefinition* definition = attribute->GetDefinition()) {
            sum += Touch(definition->GetName());
        }
    }
    return sum;
}

// Calls the getters of one signal and folds their results into a sum that has no meaning of its
// own; unsigned arithmetic may wrap without harm. The caller must pass a signal that is not null.
size_t WalkSignal(const IDbcSignal* signal)
{
    size_t sum = Touch(signal->GetName()) + Touch(signal->GetMultiplexIndicator()) + Touch(signal->GetUnit());
    sum += Touch(signal->GetFactorText()) + Touch(signal->GetOffsetText()) + Touch(signal->GetMinimumText());
    sum += Touch(signal->GetMaximumText()) + Touch(signal->GetComment()) + Touch(signal->GetByteOrderName());
    sum += Touch(signal->GetValueTypeName()) + Touch(signal->GetExtendedValueTypeName());
    sum += Touch(signal->GetMultiplexTypeName());
    sum += static_cast<size_t>(signal->GetStartValue()) + (signal->GetMultiplexerSwitch() ? 1 : 0);
    for (size_t i = 0; i < signal->GetValueDescriptionsCount(); ++i) {
        sum += signal->GetValueDescriptionValue(i) + Touch(signal->GetValueDescription(i));
    }
    for (size_t i = 0; i < signal->GetReceiversCount(); ++i) {
        sum += Touch(signal->GetReceiver(i)->GetName());
    }
    // Eight bytes, the full data length of a classic CAN frame. The start and length of the signal
    // come from the input and may point past the end, so the extraction is told how many bytes
    // there are.
    const uint8_t payload[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    sum += static_cast<size_t>(signal->ExtractRawValue(payload, sizeof payload));
    sum += WalkAttributes(*signal);
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetConfigDbcFile file;
    // The input has no terminator, so its size travels with it in the view. The result of the read
    // is not looked at: the walk below takes whatever model is there, also after a text that was
    // read only in part.
    file.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    size_t sum = Touch(file.GetLog()) + Touch(file.GetNetworkName()) + Touch(file.GetDbcVersion());
    sum += static_cast<size_t>(file.GetBaudrate()) + file.GetSignalGroupsCount() + WalkAttributes(file);
    for (size_t i = 0; i < file.GetNewSymbolsCount(); ++i) {
        sum += Touch(file.GetNewSymbol(i));
    }
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        const IDbcNode* node = file.GetNode(i);
        sum += Touch(node->GetName()) + Touch(node->GetComment()) + node->GetRxMessagesCount();
        sum += WalkAttributes(*node);
    }
    for (size_t i = 0; i < file.GetValueTablesCount(); ++i) {
        const IDbcValueTable* table = file.GetValueTable(i);
        for (size_t j = 0; j < table->GetValueDescriptionsCount(); ++j) {
            sum += Touch(table->GetValueDescription(j));
        }
    }
    for (size_t i = 0; i < file.GetMessagesCount(); ++i) {
        const IDbcMessage* message = file.GetMessage(i);
        sum += Touch(message->GetName()) + Touch(message->GetComment());
        sum += static_cast<size_t>(message->GetCycleTime() + message->GetDelayTime());
        // Looks up an id that the model itself holds. A miss is only counted as 0 and does not end
        // the run.
        sum += file.FindMessageById(message->GetId()) ? 1 : 0;
        for (size_t j = 0; j < message->GetSignalsCount(); ++j) {
            sum += WalkSignal(message->GetSignal(j));
        }
        // Reaches signals a second time, now through the groups, so a group entry that outlived
        // its signal would be read here.
        for (size_t j = 0; j < message->GetSignalGroupsCount(); ++j) {
            const IDbcSignalGroup* group = message->GetSignalGroup(j);
            for (size_t k = 0; k < group->GetSignalsCount(); ++k) {
                sum += Touch(group->GetSignal(k)->GetName());
            }
        }
        sum += WalkAttributes(*message);
    }
    for (size_t i = 0; i < file.GetEnvironmentVariablesCount(); ++i) {
        const IDbcEnvironmentVariable* variable = file.GetEnvironmentVariable(i);
        sum += Touch(variable->GetName()) + Touch(variable->GetUnit()) + Touch(variable->GetAccessTypeKeyword());
        sum += WalkAttributes(*variable);
        for (size_t j = 0; j < variable->GetAccessNodesCount(); ++j) {
            sum += Touch(variable->GetAccessNode(j));
        }
    }
    for (size_t i = 0; i < file.GetAttributeDefinitionsCount(); ++i) {
        const IDbcAttributeDefinition* definition = file.GetAttributeDefinition(i);
        for (size_t j = 0; j < definition->GetDefinitionValuesCount(); ++j) {
            sum += Touch(definition->GetDefinitionValue(j));
        }
        sum += Touch(definition->GetDefaultValue());
    }
    // What the writer makes of any model reads again.
    const std::string written = WriteDbcText(file);
    NetConfigDbcFile reread;
    reread.LoadText(written);
    // The second model is not compared with the first; the written text only has to be read
    // without a memory error.
    sum += written.size() + reread.GetMessagesCount() + Touch(reread.GetLog());
    // Destroying a node first must leave no relation value behind in its targets.
    if (file.GetNodesCount() > 0) {
        // Comes last because it changes the model that the walk and the writer needed whole. The
        // attribute counts are asked anew after it, so the loops see what the messages still hold.
        file.GetNode(0)->Clear();
        for (size_t i = 0; i < file.GetMessagesCount(); ++i) {
            const IDbcMessage* message = file.GetMessage(i);
            for (size_t j = 0; j < message->GetAttributesCount(); ++j) {
                sum += Touch(message->GetAttribute(j)->GetName());
            }
        }
    }
    // Makes the result depend on the sum, so the compiler cannot drop the reads as unused.
    return sum == static_cast<size_t>(-1) ? 1 : 0;
}
