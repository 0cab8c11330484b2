/*
 * Resets one SG_ signal, reads its raw bits from a payload, and sets its codes together with their
 * characters and words. Changes to the six short texts go through SetSlotTexts, which rebuilds one
 * packed buffer that GetSlotText walks to read. Receivers and attributes are searched in the
 * signal's own lists. The multiplexer switch is sought through message_, so SetMessage must come
 * first.
 */
#include "dbc/DbcSignal.h"

#include <cstring>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcModelLookup.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcWords.h"
#include "dbc/NetConfigDbcFile.h"

DbcSignal::~DbcSignal()
{
    // A signal is destroyed with its message, which has taken it out of
    // every list already, or with its file's whole model.
    Empty();
}

void DbcSignal::Clear()
{
    // This must run before Empty, which drops both message_ and receivers_, the two ways to reach
    // the lists that name this signal.
    if (NetConfigDbcFile* file = message_ ? message_->GetFile() : nullptr) {
        file->ForgetSignal(*this);
    } else {
        // Not in a file: only its receivers can list it.
        for (DbcNode* node : receivers_) {
            node->ForgetRxSignal(this, message_);
        }
    }
    Empty();
}

void DbcSignal::Empty()
{
    multiplexValue_ = -1;
    multiplexType_ = 0;
    name_.clear();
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
    }
    texts_.Clear();
    ClearReceivers();
    comment_.clear();
    valueDescriptions_.Clear();
    attributes_.Clear(this);
    message_ = nullptr;
    SetFlag(kHasExtendedValueType, false);
    for (int i = 0; i < 4; ++i) {
        // The exponent flags are neighbouring bits: 0x04 shifted by 0 to 3 gives 0x04, 0x08, 0x10
        // and 0x20. The encoding flag 0x01 is left alone.
        SetFlag(static_cast<uint8_t>(kExponentialFactor << i), false);
    }
    extendedValueType_ = -1;
    extendedValueTypeName_ = "";
}

bool DbcSignal::IsAsCleared() const
{
    // Words are compared by content, since equal words need not share a pointer. Masking out
    // kHasEncoding matches Empty, which does not touch that flag.
    if (!name_.empty() || multiplexValue_ != -1 || multiplexType_ != 0 || startBit_ != 0 || bitSize_ != 0 ||
        byteOrderChar_ != 0 || byteOrder_ != 0 || valueTypeChar_ != '+' || valueType_ != 0 ||
        std::strcmp(byteOrderName_, "undefined") != 0 || std::strcmp(valueTypeName_, "undefinedType") != 0 ||
        (flags_ & ~kHasEncoding) != 0 || extendedValueType_ != -1 || !comment_.empty() || !receivers_.empty() ||
        !undeclaredReceivers_.List().empty() || !valueDescriptions_.IsEmpty() || !attributes_.empty()) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (values_[i] != (i == Factor ? 1.0 : 0.0) || precisions_[i] != 0) {
            return false;
        }
    }
    // A buffer holding six empty texts is not itself empty, as it still has their zero bytes, so
    // each slot is checked.
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (*GetSlotText(static_cast<TextSlot>(slot)) != '\0') {
            return false;
        }
    }
    return true;
}

IDbcSignal* DbcSignal::GetMultiplexerSwitch() const
{
    // Only a multiplexed signal (type 2) has a switch; the first one in the message's list order
    // is taken.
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
    // A null node, or one that is not a DbcNode, gives null here and counts as no receiver. The
    // match below is by object, not by name.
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
    // The result is the bare bits, without sign extension or scaling. 0 also stands for input that
    // cannot be decoded, so it does not prove that the bits were zero.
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
            // A signal that leaves the payload gives 0, not the bits gathered so far.
            if (position >= payloadBits) {
                return 0;
            }
            const unsigned bit = (data[position / 8] >> (position % 8)) & 1u;
            value = (value << 1) | bit;
            // Bit 0 of one byte leads to bit 7 of the next, 15 positions on: start bit 3 with size
            // 8 visits 3, 2, 1, 0, 15, 14, 13, 12.
            position = position % 8 == 0 ? position + 15 : position - 1;
        }
        return value;
    }
    // Intel: the start bit is the least significant bit, counted upwards.
    if (static_cast<uint64_t>(startBit_) + bitSize_ > payloadBits) {
        // Positions only rise here, so one check of the end is enough: start bit 60 with 8 bits
        // needs 68 and fails on 8 bytes.
        return 0;
    }
    for (uint16_t i = 0; i < bitSize_; ++i) {
        const uint64_t position = static_cast<uint64_t>(startBit_) + i;
        const uint64_t bit = (data[position / 8] >> (position % 8)) & 1u;
        // Start bit 4 with size 8 on the bytes 0x30 0x02 gives 0x23: the later byte supplies the
        // higher bits.
        value |= bit << i;
    }
    return value;
}

void DbcSignal::SetMultiplexType(uint32_t code)
{
    multiplexType_ = static_cast<uint8_t>(code);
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
    if (word == "bigEndian") {
        byteOrder_ = 1;
        byteOrderChar_ = '0';
    } else if (word == "littleEndian") {
        byteOrder_ = 2;
        byteOrderChar_ = '1';
    } else {
        // byteOrderName_ is a bare pointer, so an unknown word is interned instead of pointing
        // into the caller's text. The early return keeps the lookup below from replacing it.
        byteOrder_ = 0;
        byteOrderName_ = dbc::InternWord(word);
        return;
    }
    byteOrderName_ = dbc::ByteOrderWord(byteOrder_);
}

void DbcSignal::SetValueTypeName(std::string_view word)
{
    if (word == "unsignedType") {
        valueType_ = 1;
        valueTypeChar_ = '+';
    } else if (word == "signedType") {
        valueType_ = 2;
        valueTypeChar_ = '-';
    } else {
        valueType_ = 0;
        valueTypeName_ = dbc::InternWord(word);
        return;
    }
    valueTypeName_ = dbc::ValueTypeWord(valueType_);
}

void DbcSignal::SetNumber(Number which, double value, uint8_t precision, bool exponential)
{
    values_[which] = value;
    precisions_[which] = precision;
    SetFlag(static_cast<uint8_t>(kExponentialFactor << which), exponential);
}

const char* DbcSignal::GetSlotText(TextSlot slot) const
{
    if (texts_.empty()) {
        return "";
    }
    // The slots follow each other, each ended by its zero byte: a few short
    // texts to skip cost less than keeping their positions in every signal.
    const char* text = texts_.data();
    for (int i = 0; i < slot; ++i) {
        // The 1 steps over the zero byte: after "1", "0" and "0", the maximum starts at offset 6.
        text += std::strlen(text) + 1;
    }
    return text;
}

std::string_view DbcSignal::GetSlotView(TextSlot slot) const
{
    return GetSlotText(slot);
}

void DbcSignal::SetSlotText(TextSlot slot, std::string_view text)
{
    std::string_view texts[SlotCount];
    for (int i = 0; i < SlotCount; ++i) {
        // All six are gathered because a text of another length moves every text behind it.
        texts[i] = GetSlotView(static_cast<TextSlot>(i));
    }
    texts[slot] = text;
    SetSlotTexts(texts);
}

void DbcSignal::SetSlotTexts(const std::string_view (&texts)[SlotCount])
{
    // A text ends at its first zero byte, as its getter reads it.
    size_t lengths[SlotCount];
    size_t size = 0;
    for (int i = 0; i < SlotCount; ++i) {
        // A zero byte inside a text would shift all later slots, so the text is cut there. For
        // example "1", "0", "0", "255", "m3" and "km/h" take 12 + 6 = 18 bytes.
        const void* zero = texts[i].empty() ? nullptr : std::memchr(texts[i].data(), '\0', texts[i].size());
        lengths[i] = zero ? static_cast<size_t>(static_cast<const char*>(zero) - texts[i].data()) : texts[i].size();
        size += lengths[i] + 1;
    }
    // The views may point into the old texts; the new ones are built aside.
    texts_.Rebuild(size, [&](char* out) {
        size_t at = 0;
        for (int i = 0; i < SlotCount; ++i) {
            if (lengths[i] != 0) {
                std::memcpy(out + at, texts[i].data(), lengths[i]);
            }
            out[at + lengths[i]] = '\0';
            at += lengths[i] + 1;
        }
    });
}

void DbcSignal::SetNumberTexts(std::string_view factor, std::string_view offset, std::string_view minimum,
                               std::string_view maximum)
{
    // Indicator and unit are carried over from the present buffer, so one rebuild serves all four
    // numbers.
    const std::string_view texts[SlotCount] = {factor, offset, minimum, maximum, GetSlotView(IndicatorSlot),
                                               GetSlotView(UnitSlot)};
    SetSlotTexts(texts);
}

void DbcSignal::SetStatementTexts(std::string_view indicator, std::string_view factor, std::string_view offset,
                                  std::string_view minimum, std::string_view maximum, std::string_view unit)
{
    // The array follows slot order, not parameter order: the indicator is passed first but goes
    // fifth.
    const std::string_view texts[SlotCount] = {factor, offset, minimum, maximum, indicator, unit};
    SetSlotTexts(texts);
}

void DbcSignal::SetExtendedValueType(int32_t code)
{
    // Only -1 to 2 are stored, so 7 becomes -1; the word is looked up from the code as given.
    extendedValueType_ = static_cast<int8_t>(code >= -1 && code <= 2 ? code : -1);
    extendedValueTypeName_ = dbc::ExtendedValueTypeWord(code);
}

void DbcSignal::AddReceiver(DbcNode* node)
{
    if (node) {
        receivers_.push_back(node);
    }
}

void DbcSignal::ClearReceivers()
{
    // Undeclared names record their place as an index into receivers_, so both lists have to be
    // emptied together.
    receivers_.clear();
    undeclaredReceivers_.Clear();
}

DbcAttribute* DbcSignal::AddAttribute(dbc::Owned<DbcAttribute> attribute)
{
    return attributes_.AddOwned(std::move(attribute));
}

void dbc::DestroyObject(DbcSignal* signal)
{
    // A signal made by its file's NewSignal stands in a block store, where plain delete would be
    // wrong.
    DestroyStoredOrDelete(signal);
}
