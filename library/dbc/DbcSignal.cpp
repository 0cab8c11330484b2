#include "dbc/DbcSignal.h"

#include <cstring>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcModelLookup.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcWords.h"

DbcSignal::~DbcSignal()
{
    Clear();
}

void DbcSignal::Clear()
{
    multiplexValue_ = -1;
    multiplexType_ = 0;
    name_.clear();
    multiplexIndicator_.clear();
    startBit_ = 0;
    bitSize_ = 0;
    byteOrderChar_ = 0;
    byteOrder_ = 0;
    byteOrderName_ = "undefined";
    valueTypeChar_ = '+';
    valueType_ = 0;
    valueTypeName_ = "undefinedType";
    for (int i = 0; i < 4; ++i) {
        values_[i] = i == Factor ? 1.0 : 0.0;
        precisions_[i] = 0;
        exponential_[i] = false;
        numberTextStart_[i] = 0;
    }
    numberTexts_.clear();
    unit_.clear();
    receivers_.clear();
    comment_.clear();
    valueDescriptions_.Clear();
    DestroyOwnedAttributes(attributes_, this);
    message_ = nullptr;
    hasExtendedValueType_ = false;
    extendedValueType_ = -1;
    extendedValueTypeName_ = "";
}

IDbcSignal* DbcSignal::GetMultiplexerSwitch() const
{
    if (multiplexType_ != 2 || !message_) {
        return nullptr;
    }
    for (DbcSignal* signal : message_->GetSignalList()) {
        if (signal && signal->IsMultiplexerSwitch()) {
            return signal;
        }
    }
    return nullptr;
}

int32_t DbcSignal::GetStartValue() const
{
    return DbcMessage::GetNumericAttribute(attributes_, message_ ? message_->GetFile() : nullptr,
                                           "GenSigStartValue", 0);
}

IDbcNode* DbcSignal::GetReceiver(size_t index) const
{
    return dbc::ItemAt(receivers_, index);
}

IDbcNode* DbcSignal::FindReceiverByName(const char* name) const
{
    return dbc::FindByName(receivers_, name);
}

bool DbcSignal::HasReceiver(IDbcNode* node) const
{
    const DbcNode* concrete = dynamic_cast<const DbcNode*>(node);
    if (!concrete) {
        return false;
    }
    for (const DbcNode* receiver : receivers_) {
        if (receiver == concrete) {
            return true;
        }
    }
    return false;
}

bool DbcSignal::HasReceiverByName(const char* name) const
{
    return FindReceiverByName(name) != nullptr;
}

IDbcAttribute* DbcSignal::GetAttribute(size_t index) const
{
    return dbc::ItemAt(attributes_, index);
}

IDbcAttribute* DbcSignal::FindAttributeByName(const char* name) const
{
    return dbc::FindByName(attributes_, name);
}

IDbcMessage* DbcSignal::GetMessage() const
{
    return message_;
}

uint64_t DbcSignal::ExtractRawValue(const uint8_t* data, size_t length) const
{
    if (!data || length == 0 || bitSize_ == 0 || bitSize_ > 64) {
        return 0;
    }
    const uint64_t payloadBits = static_cast<uint64_t>(length) * 8;
    uint64_t value = 0;
    if (byteOrder_ == 1) {
        // Motorola: the start bit is the most significant bit; the walk goes
        // down within a byte, then on to bit 7 of the next byte.
        uint64_t position = startBit_;
        for (uint16_t i = 0; i < bitSize_; ++i) {
            if (position >= payloadBits) {
                return 0;
            }
            const unsigned bit = (data[position / 8] >> (position % 8)) & 1u;
            value = (value << 1) | bit;
            position = position % 8 == 0 ? position + 15 : position - 1;
        }
        return value;
    }
    // Intel: the start bit is the least significant bit, counted upwards.
    if (static_cast<uint64_t>(startBit_) + bitSize_ > payloadBits) {
        return 0;
    }
    for (uint16_t i = 0; i < bitSize_; ++i) {
        const uint64_t position = static_cast<uint64_t>(startBit_) + i;
        const uint64_t bit = (data[position / 8] >> (position % 8)) & 1u;
        value |= bit << i;
    }
    return value;
}

void DbcSignal::SetMultiplexType(uint32_t code)
{
    multiplexType_ = code;
    multiplexTypeName_ = dbc::MultiplexTypeWord(code);
}

void DbcSignal::SetByteOrderChar(char c)
{
    byteOrderChar_ = c;
    byteOrder_ = c == '0' ? 1 : c == '1' ? 2 : 0;
    byteOrderName_ = byteOrder_ == 0 ? "" : dbc::ByteOrderWord(byteOrder_);
}

void DbcSignal::SetValueTypeChar(char c)
{
    valueTypeChar_ = c;
    valueType_ = c == '+' ? 1 : c == '-' ? 2 : 0;
    valueTypeName_ = dbc::ValueTypeWord(valueType_);
}

void DbcSignal::SetByteOrderName(std::string_view word)
{
    byteOrderName_ = dbc::InternWord(word);
    if (word == "bigEndian") {
        byteOrder_ = 1;
        byteOrderChar_ = '0';
    } else if (word == "littleEndian") {
        byteOrder_ = 2;
        byteOrderChar_ = '1';
    } else {
        byteOrder_ = 0;
    }
}

void DbcSignal::SetValueTypeName(std::string_view word)
{
    valueTypeName_ = dbc::InternWord(word);
    if (word == "unsignedType") {
        valueType_ = 1;
        valueTypeChar_ = '+';
    } else if (word == "signedType") {
        valueType_ = 2;
        valueTypeChar_ = '-';
    } else {
        valueType_ = 0;
    }
}

void DbcSignal::SetNumber(Number which, double value, uint8_t precision, bool exponential)
{
    values_[which] = value;
    precisions_[which] = precision;
    exponential_[which] = exponential;
}

const char* DbcSignal::GetNumberText(Number which) const
{
    return numberTexts_.empty() ? "" : numberTexts_.c_str() + numberTextStart_[which];
}

void DbcSignal::SetNumberText(Number which, std::string_view text)
{
    std::string_view texts[4] = {GetNumberText(Factor), GetNumberText(Offset), GetNumberText(Minimum),
                                 GetNumberText(Maximum)};
    texts[which] = text;
    // The views point into the old buffer; SetNumberTexts builds the new one aside.
    SetNumberTexts(texts[0], texts[1], texts[2], texts[3]);
}

void DbcSignal::SetNumberTexts(std::string_view factor, std::string_view offset, std::string_view minimum,
                               std::string_view maximum)
{
    const std::string_view texts[4] = {factor, offset, minimum, maximum};
    std::string buffer;
    buffer.reserve(factor.size() + offset.size() + minimum.size() + maximum.size() + 4);
    for (int i = 0; i < 4; ++i) {
        // A text ends at its first zero byte, as its getter will read it.
        const std::string_view text = texts[i].substr(0, texts[i].find('\0'));
        numberTextStart_[i] = static_cast<uint32_t>(buffer.size());
        buffer.append(text);
        buffer.push_back('\0');
    }
    numberTexts_.swap(buffer);
}

void DbcSignal::SetExtendedValueType(int32_t code)
{
    extendedValueType_ = code;
    extendedValueTypeName_ = dbc::ExtendedValueTypeWord(code);
}

void DbcSignal::AddReceiver(DbcNode* node)
{
    if (node) {
        receivers_.push_back(node);
    }
}

void DbcSignal::AddAttribute(DbcAttribute* attribute)
{
    if (attribute) {
        attributes_.push_back(attribute);
    }
}

bool DbcSignal::RemoveAttribute(const DbcAttribute* attribute)
{
    return dbc::RemoveAll(attributes_, attribute);
}
