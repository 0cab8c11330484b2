// Edit operations of the DBC file object. Each checks its arguments, stores
// the new value, saves the whole file at once and puts the old value back
// when the save fails, so that the model and the file on disk always agree.
// A file whose load stopped early is never edited: saving it would cut it.
#include "dbc/NetConfigDbcFile.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcKeptStatementNames.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNumberFormat.h"
#include "dbc/DbcSignal.h"

namespace {

// Payload lengths of CAN and CAN FD frames.
bool IsPayloadLength(uint32_t size)
{
    return size <= 8 || size == 12 || size == 16 || size == 20 || size == 24 || size == 32 || size == 48 ||
           size == 64;
}

// A name that stays one token in every statement that names it.
bool IsWritableName(const char* name)
{
    if (!name || !*name) {
        return false;
    }
    for (const char* c = name; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
        switch (*c) {
        case '"':
        case ':':
        case ';':
        case ',':
        case '|':
        case '@':
        case '(':
        case ')':
        case '[':
        case ']':
            return false;
        default:
            break;
        }
    }
    return true;
}

// True when the bits of the layout lie inside a payload of the given bytes.
// Big endian (code 1) counts from the most significant bit of the start bit
// towards lower bits and on into the next byte.
bool FitsInMessage(uint32_t byteOrder, uint32_t startBit, uint32_t bitSize, uint32_t bytes)
{
    if (bitSize < 1 || bitSize > 64) {
        return false;
    }
    const uint32_t totalBits = bytes * 8;
    if (byteOrder == 1) {
        const uint32_t firstBit = (startBit / 8) * 8 + (7 - startBit % 8);
        return startBit < totalBits && firstBit + bitSize <= totalBits;
    }
    return startBit + bitSize <= totalBits;
}

struct MultiplexSetting {
    uint32_t type = 0;
    int32_t value = -1;
    std::string indicator = " ";
};

// An indicator as SG_ writes it: empty or blank (not multiplexed), "M" (the
// switch), "m" and a decimal value, optionally followed by "M".
bool ParseIndicator(std::string_view text, MultiplexSetting& setting)
{
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        setting = MultiplexSetting();
        return true;
    }
    if (text == "M") {
        setting.type = 1;
        setting.value = -1;
        setting.indicator = "M";
        return true;
    }
    if (text.size() < 2 || text.front() != 'm') {
        return false;
    }
    std::string_view digits = text.substr(1);
    if (digits.back() == 'M') {
        digits.remove_suffix(1);
    }
    if (digits.empty() || digits.size() > 9) {
        return false;
    }
    int32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    setting.type = 2;
    setting.value = value;
    setting.indicator = std::string(text);
    return true;
}

// A file whose load stopped early is not edited; the refusal is logged as
// the save would log it.
bool IsEditable(NetConfigDbcFile& file)
{
    return !file.RefusesWriting(file.GetPath());
}

// Saves; on failure runs undo and reports false.
bool SaveOrUndo(NetConfigDbcFile& file, const std::function<void()>& undo)
{
    if (file.Save()) {
        // A note about a name that the edit changed is no longer true.
        file.ForgetStaleSaveNotes();
        return true;
    }
    undo();
    return false;
}

DbcSignal* EditableSignal(NetConfigDbcFile& file, uint32_t messageId, const char* signalName)
{
    if (!signalName || !IsEditable(file)) {
        return nullptr;
    }
    return file.FindMessageSignal(messageId, signalName);
}

bool SetNumber(NetConfigDbcFile& file, uint32_t messageId, const char* signalName, DbcSignal::Number which,
               double value, uint8_t precision)
{
    DbcSignal* signal = EditableSignal(file, messageId, signalName);
    if (!signal || !std::isfinite(value)) {
        return false;
    }
    const double oldValue = signal->GetNumberValue(which);
    const uint8_t oldPrecision = signal->GetNumberPrecision(which);
    const bool oldExponential = signal->IsNumberExponential(which);
    const std::string oldText = signal->GetNumberText(which);
    signal->SetNumber(which, value, precision, false);
    // The text is the one the writer writes for the new value.
    signal->SetNumberText(which, dbc::FormatSignalNumber(value, std::string_view(), precision, false));
    return SaveOrUndo(file, [&] {
        signal->SetNumber(which, oldValue, oldPrecision, oldExponential);
        signal->SetNumberText(which, oldText);
    });
}

// The kept statements' texts as an edit found them, by their place, to be
// put back when its save fails.
using KeptTexts = std::vector<std::pair<size_t, std::string>>;

// True when a kept statement names the message (name empty) or its signal of that name.
bool KeptStatementsName(const std::vector<DbcKeptStatement>& statements, uint32_t id, std::string_view signalName)
{
    for (const DbcKeptStatement& statement : statements) {
        const dbc::KeptStatementNames names = dbc::NamesOf(statement);
        if (signalName.empty() ? names.NamesMessage(id) : names.NamesSignal(id, signalName)) {
            return true;
        }
    }
    return false;
}

// Writes replacement for the message's identifier (oldSignal empty) or for
// its signal's name in the kept statements that name it; every other byte
// of each statement stays.
void CarryIntoKeptStatements(std::vector<DbcKeptStatement>& statements, uint32_t id, std::string_view oldSignal,
                             const std::string& replacement, KeptTexts& before)
{
    for (size_t i = 0; i < statements.size(); ++i) {
        DbcKeptStatement& statement = statements[i];
        const dbc::KeptStatementNames names = dbc::NamesOf(statement);
        if (!names.NamesMessage(id)) {
            continue;
        }
        // The tokens to replace, in the order they stand.
        std::vector<std::string_view> tokens;
        if (oldSignal.empty()) {
            tokens.push_back(names.messageId);
        } else {
            for (std::string_view name : names.signalNames) {
                if (!name.empty() && name == oldSignal) {
                    tokens.push_back(name);
                }
            }
        }
        if (tokens.empty()) {
            continue;
        }
        std::string text;
        size_t from = 0;
        for (std::string_view token : tokens) {
            const size_t at = static_cast<size_t>(token.data() - statement.text.data());
            text.append(statement.text, from, at - from);
            text += replacement;
            from = at + token.size();
        }
        text.append(statement.text, from, std::string::npos);
        before.emplace_back(i, std::move(statement.text));
        statement.text = std::move(text);
    }
}

void PutBack(std::vector<DbcKeptStatement>& statements, KeptTexts& before)
{
    for (auto& [index, text] : before) {
        statements[index].text = std::move(text);
    }
}

} // namespace

bool NetConfigDbcFile::SetSignalName(uint32_t messageId, const char* signalName, const char* newName)
{
    DbcSignal* signal = EditableSignal(*this, messageId, signalName);
    if (!signal || !IsWritableName(newName)) {
        return false;
    }
    // Statements address signals by name: a second signal of that name in the
    // message would take over everything written for this one.
    const DbcMessage* message = signal->GetMessageObject();
    if (message) {
        for (const DbcSignal* other : message->GetSignalList()) {
            if (other && other != signal && std::string_view(other->GetName()) == newName) {
                return false;
            }
        }
    }
    // Statements kept as text name the signal by its message's identifier
    // and its name, and take the new name where they name the signal; those
    // that already name the new name would then name this one.
    const std::string oldName = signal->GetName();
    if (message && oldName != newName && KeptStatementsName(keptStatements_, message->GetId(), newName)) {
        return false;
    }
    // Where another message of the identifier has a signal of the old name,
    // the statements may be its own: they stay.
    bool nameShared = false;
    if (message) {
        for (const dbc::Owned<DbcMessage>& other : messages_) {
            nameShared = nameShared || (other.get() != message && other->GetId() == message->GetId() &&
                                        dbc::FindByName(other->GetSignalList(), oldName) != nullptr);
        }
    }
    KeptTexts keptBefore;
    if (message && !nameShared && oldName != newName) {
        CarryIntoKeptStatements(keptStatements_, message->GetId(), oldName, newName, keptBefore);
    }
    // Relation values that name this signal follow it.
    std::vector<std::pair<DbcNodeRxSigRelAttribute*, std::string>> relations;
    for (DbcAttribute* attribute : signal->GetAttributeList()) {
        auto* relation = dynamic_cast<DbcNodeRxSigRelAttribute*>(attribute);
        if (relation && relation->GetTargetSignal() == signal) {
            relations.emplace_back(relation, relation->GetSignalName());
            relation->SetSignalName(newName);
        }
    }
    signal->SetName(newName);
    return SaveOrUndo(*this, [&] {
        signal->SetName(oldName);
        PutBack(keptStatements_, keptBefore);
        for (auto& [relation, name] : relations) {
            relation->SetSignalName(name);
        }
    });
}

bool NetConfigDbcFile::SetSignalMultiplexIndicator(uint32_t messageId, const char* signalName, const char* indicator)
{
    DbcSignal* signal = EditableSignal(*this, messageId, signalName);
    MultiplexSetting setting;
    if (!signal || !indicator || !ParseIndicator(indicator, setting)) {
        return false;
    }
    const uint32_t oldType = static_cast<uint32_t>(signal->GetMultiplexType());
    const int32_t oldValue = signal->GetMultiplexValue();
    const std::string oldIndicator = signal->GetMultiplexIndicator();
    signal->SetMultiplexType(setting.type);
    signal->SetMultiplexValue(setting.value);
    signal->SetMultiplexIndicator(setting.indicator);
    return SaveOrUndo(*this, [&] {
        signal->SetMultiplexType(oldType);
        signal->SetMultiplexValue(oldValue);
        signal->SetMultiplexIndicator(oldIndicator);
    });
}

bool NetConfigDbcFile::SetSignalStartBit(uint32_t messageId, const char* signalName, uint16_t startBit)
{
    DbcSignal* signal = EditableSignal(*this, messageId, signalName);
    if (!signal || !signal->GetMessageObject() ||
        !FitsInMessage(static_cast<uint32_t>(signal->GetByteOrder()), startBit, signal->GetBitSize(),
                       signal->GetMessageObject()->GetSize())) {
        return false;
    }
    const uint16_t oldStartBit = signal->GetStartBit();
    signal->SetStartBit(startBit);
    return SaveOrUndo(*this, [&] { signal->SetStartBit(oldStartBit); });
}

bool NetConfigDbcFile::SetSignalBitSize(uint32_t messageId, const char* signalName, uint16_t bitSize)
{
    DbcSignal* signal = EditableSignal(*this, messageId, signalName);
    if (!signal || !signal->GetMessageObject() ||
        !FitsInMessage(static_cast<uint32_t>(signal->GetByteOrder()), signal->GetStartBit(), bitSize,
                       signal->GetMessageObject()->GetSize())) {
        return false;
    }
    const uint16_t oldBitSize = signal->GetBitSize();
    signal->SetBitSize(bitSize);
    return SaveOrUndo(*this, [&] { signal->SetBitSize(oldBitSize); });
}

bool NetConfigDbcFile::SetSignalByteOrder(uint32_t messageId, const char* signalName, char byteOrder)
{
    DbcSignal* signal = EditableSignal(*this, messageId, signalName);
    if (!signal || (byteOrder != '0' && byteOrder != '1') || !signal->GetMessageObject() ||
        !FitsInMessage(byteOrder == '0' ? 1u : 2u, signal->GetStartBit(), signal->GetBitSize(),
                       signal->GetMessageObject()->GetSize())) {
        return false;
    }
    const char oldByteOrder = signal->GetByteOrderChar();
    signal->SetByteOrderChar(byteOrder);
    return SaveOrUndo(*this, [&] { signal->SetByteOrderChar(oldByteOrder); });
}

bool NetConfigDbcFile::SetSignalValueType(uint32_t messageId, const char* signalName, char sign)
{
    DbcSignal* signal = EditableSignal(*this, messageId, signalName);
    if (!signal || (sign != '+' && sign != '-')) {
        return false;
    }
    const char oldSign = signal->GetValueTypeChar();
    signal->SetValueTypeChar(sign);
    return SaveOrUndo(*this, [&] { signal->SetValueTypeChar(oldSign); });
}

bool NetConfigDbcFile::SetSignalFactor(uint32_t messageId, const char* signalName, double factor, uint8_t precision)
{
    return SetNumber(*this, messageId, signalName, DbcSignal::Factor, factor, precision);
}

bool NetConfigDbcFile::SetSignalOffset(uint32_t messageId, const char* signalName, double offset, uint8_t precision)
{
    return SetNumber(*this, messageId, signalName, DbcSignal::Offset, offset, precision);
}

bool NetConfigDbcFile::SetSignalMinimum(uint32_t messageId, const char* signalName, double minimum,
                                        uint8_t precision)
{
    return SetNumber(*this, messageId, signalName, DbcSignal::Minimum, minimum, precision);
}

bool NetConfigDbcFile::SetSignalMaximum(uint32_t messageId, const char* signalName, double maximum,
                                        uint8_t precision)
{
    return SetNumber(*this, messageId, signalName, DbcSignal::Maximum, maximum, precision);
}

bool NetConfigDbcFile::SetSignalUnit(uint32_t messageId, const char* signalName, const char* unit)
{
    DbcSignal* signal = EditableSignal(*this, messageId, signalName);
    // A unit is one quoted text on the SG_ line, and a backslash at its end
    // would hide the closing quote from the reader.
    const std::string_view text = unit ? unit : "";
    if (!signal || !unit || text.find_first_of("\r\n") != std::string_view::npos ||
        (!text.empty() && text.back() == '\\')) {
        return false;
    }
    const std::string oldUnit = signal->GetUnit();
    signal->SetUnit(std::string(unit));
    return SaveOrUndo(*this, [&] { signal->SetUnit(oldUnit); });
}

bool NetConfigDbcFile::SetMessageId(uint32_t id, uint32_t newId)
{
    DbcMessage* message = IsEditable(*this) ? LookupMessage(id) : nullptr;
    if (!message) {
        return false;
    }
    const uint32_t canId = DbcMessage::GetCanIdOf(newId);
    if (canId > (DbcMessage::IsExtended(newId) ? 0x1FFFFFFFu : 0x7FFu)) {
        return false;
    }
    // Statements address messages by identifier: a second message with it
    // would take over everything written for this one.
    const DbcMessage* other = LookupMessage(newId);
    if (other && other != message) {
        return false;
    }
    // So do the statements kept as text: those that name the new identifier
    // would then name this message.
    const uint32_t oldId = message->GetId();
    if (newId != oldId && KeptStatementsName(keptStatements_, newId, std::string_view())) {
        return false;
    }
    // They take the new identifier, unless another message still has the
    // old one: they may be its own.
    bool idShared = false;
    for (const dbc::Owned<DbcMessage>& same : messages_) {
        idShared = idShared || (same.get() != message && same->GetId() == oldId);
    }
    KeptTexts keptBefore;
    if (newId != oldId && !idShared) {
        CarryIntoKeptStatements(keptStatements_, oldId, std::string_view(), std::to_string(newId), keptBefore);
    }
    // Relation values of the message and of its signals follow it.
    std::vector<std::pair<DbcNodeTxMsgRelAttribute*, uint32_t>> messageRelations;
    for (DbcAttribute* attribute : message->GetAttributeList()) {
        auto* relation = dynamic_cast<DbcNodeTxMsgRelAttribute*>(attribute);
        if (relation && relation->GetTargetMessage() == message) {
            messageRelations.emplace_back(relation, relation->GetMessageId());
            relation->SetMessageId(newId);
        }
    }
    std::vector<std::pair<DbcNodeRxSigRelAttribute*, uint32_t>> signalRelations;
    for (DbcSignal* signal : message->GetSignalList()) {
        if (!signal) {
            continue;
        }
        for (DbcAttribute* attribute : signal->GetAttributeList()) {
            auto* relation = dynamic_cast<DbcNodeRxSigRelAttribute*>(attribute);
            if (relation && relation->GetTargetSignal() == signal) {
                signalRelations.emplace_back(relation, relation->GetMessageId());
                relation->SetMessageId(newId);
            }
        }
    }
    message->SetId(newId);
    // Notes find their message by its identifier: they go with it.
    const size_t index = static_cast<size_t>(GetMessageIndex(message));
    MoveSaveNotes(index, oldId, newId);
    return SaveOrUndo(*this, [&] {
        message->SetId(oldId);
        MoveSaveNotes(index, newId, oldId);
        PutBack(keptStatements_, keptBefore);
        for (auto& [relation, relationId] : messageRelations) {
            relation->SetMessageId(relationId);
        }
        for (auto& [relation, relationId] : signalRelations) {
            relation->SetMessageId(relationId);
        }
    });
}

bool NetConfigDbcFile::SetMessageName(uint32_t id, const char* newName)
{
    DbcMessage* message = IsEditable(*this) ? LookupMessage(id) : nullptr;
    if (!message || !IsWritableName(newName)) {
        return false;
    }
    const std::string oldName = message->GetName();
    message->SetName(newName);
    return SaveOrUndo(*this, [&] { message->SetName(oldName); });
}

bool NetConfigDbcFile::SetMessageSize(uint32_t id, uint8_t size)
{
    DbcMessage* message = IsEditable(*this) ? LookupMessage(id) : nullptr;
    if (!message || !IsPayloadLength(size)) {
        return false;
    }
    const uint8_t oldSize = message->GetSize();
    message->SetSize(size);
    return SaveOrUndo(*this, [&] { message->SetSize(oldSize); });
}
