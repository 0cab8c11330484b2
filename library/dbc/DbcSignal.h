// A signal of a DBC message (SG_). Signals are the most numerous objects of
// a large database, so the words are held as pointers to shared texts and
// the short texts (the four numbers as written, the multiplex indicator and
// the unit) share one buffer: a text pointer of the signal stays valid until
// the next change of one of these texts.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbc/DbcNode.h"
#include "dbc/DbcPackedText.h"
#include "dbc/DbcUndeclaredNodes.h"
#include "dbc/DbcValueDescriptions.h"
#include "dbc/DbcAttributeList.h"
#include "quarvel/IDbcSignal.h"

class DbcAttribute;
class DbcMessage;

class DbcSignal : public IDbcSignal {
public:
    // The four scaling numbers of SG_, in the order they are written.
    enum Number { Factor = 0, Offset = 1, Minimum = 2, Maximum = 3 };

    DbcSignal() = default;
    DbcSignal(const DbcSignal&) = delete;
    DbcSignal& operator=(const DbcSignal&) = delete;
    ~DbcSignal() override;

    // Also takes the signal out of the received lists of its file's nodes;
    // it stays in its message and in its file's list of signals.
    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    // True for a signal in the state Clear leaves, whatever its multiplex
    // word, encoding flag, extended type word and message.
    bool IsAsCleared() const;

    bool IsNotMultiplexed() const override { return multiplexType_ == 0; }
    bool IsMultiplexerSwitch() const override { return multiplexType_ == 1; }
    bool IsMultiplexedSignal() const override { return multiplexType_ == 2; }
    DbcMultiplexType GetMultiplexType() const override { return static_cast<DbcMultiplexType>(multiplexType_); }
    const char* GetMultiplexTypeName() const override { return multiplexTypeName_; }
    const char* GetMultiplexIndicator() const override { return GetSlotText(IndicatorSlot); }
    int32_t GetMultiplexValue() const override { return multiplexValue_; }
    IDbcSignal* GetMultiplexerSwitch() const override;
    int32_t GetStartValue() const override;

    uint16_t GetStartBit() const override { return startBit_; }
    uint16_t GetBitSize() const override { return bitSize_; }
    char GetByteOrderChar() const override { return byteOrderChar_; }
    DbcByteOrder GetByteOrder() const override { return static_cast<DbcByteOrder>(byteOrder_); }
    const char* GetByteOrderName() const override { return byteOrderName_; }
    char GetValueTypeChar() const override { return valueTypeChar_; }
    DbcValueType GetValueType() const override { return static_cast<DbcValueType>(valueType_); }
    const char* GetValueTypeName() const override { return valueTypeName_; }

    double GetFactor() const override { return values_[Factor]; }
    const char* GetFactorText() const override { return GetNumberText(Factor); }
    uint8_t GetFactorPrecision() const override { return precisions_[Factor]; }
    bool IsFactorExponential() const override { return IsNumberExponential(Factor); }
    double GetOffset() const override { return values_[Offset]; }
    const char* GetOffsetText() const override { return GetNumberText(Offset); }
    uint8_t GetOffsetPrecision() const override { return precisions_[Offset]; }
    bool IsOffsetExponential() const override { return IsNumberExponential(Offset); }
    double GetMinimum() const override { return values_[Minimum]; }
    const char* GetMinimumText() const override { return GetNumberText(Minimum); }
    uint8_t GetMinimumPrecision() const override { return precisions_[Minimum]; }
    bool IsMinimumExponential() const override { return IsNumberExponential(Minimum); }
    double GetMaximum() const override { return values_[Maximum]; }
    const char* GetMaximumText() const override { return GetNumberText(Maximum); }
    uint8_t GetMaximumPrecision() const override { return precisions_[Maximum]; }
    bool IsMaximumExponential() const override { return IsNumberExponential(Maximum); }

    const char* GetUnit() const override { return GetSlotText(UnitSlot); }

    size_t GetReceiversCount() const override { return receivers_.size(); }
    IDbcNode* GetReceiver(size_t index) const override;
    IDbcNode* FindReceiverByName(const char* name) const override;
    bool HasReceiver(IDbcNode* node) const override;
    bool HasReceiverByName(const char* name) const override;
    void ClearReceivers() override;

    const char* GetComment() const override { return comment_.c_str(); }

    bool IsValueDescriptionsEmpty() const override { return valueDescriptions_.IsEmpty(); }
    size_t GetValueDescriptionsCount() const override { return valueDescriptions_.GetCount(); }
    uint32_t GetValueDescriptionValue(size_t index) const override { return valueDescriptions_.GetValue32(index); }
    const char* GetValueDescription(size_t index) const override { return valueDescriptions_.GetText(index); }
    const char* FindValueDescription(uint32_t value) const override { return valueDescriptions_.FindText32(value); }

    size_t GetAttributesCount() const override { return attributes_.size(); }
    IDbcAttribute* GetAttribute(size_t index) const override;
    IDbcAttribute* FindAttributeByName(const char* name) const override;

    IDbcMessage* GetMessage() const override;
    DbcExtendedValueType GetExtendedValueType() const override
    {
        return static_cast<DbcExtendedValueType>(extendedValueType_);
    }
    bool HasExtendedValueType() const override { return (flags_ & kHasExtendedValueType) != 0; }
    const char* GetExtendedValueTypeName() const override { return extendedValueTypeName_; }

    uint64_t ExtractRawValue(const uint8_t* data, size_t length) const override;
    void SetHasEncoding(bool hasEncoding) override { SetFlag(kHasEncoding, hasEncoding); }
    bool HasEncoding() const override { return (flags_ & kHasEncoding) != 0; }

    bool TryGetValueDescriptionValue(size_t index, int64_t* value) const override
    {
        return valueDescriptions_.TryGetValue(index, value);
    }
    const char* FindValueDescription64(int64_t value) const override { return valueDescriptions_.FindText64(value); }

    // ---- Setters of the readers, the workspace reader and the converters ----

    const std::string& GetNameText() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Code and its word together.
    void SetMultiplexType(uint32_t code);
    void SetMultiplexValue(int32_t value) { multiplexValue_ = value; }
    // The indicator as written: "M", "m3", "m1M", or one blank.
    void SetMultiplexIndicator(std::string_view indicator) { SetSlotText(IndicatorSlot, indicator); }
    std::string_view GetMultiplexIndicatorText() const { return GetSlotView(IndicatorSlot); }
    void SetStartBit(uint16_t startBit) { startBit_ = startBit; }
    void SetBitSize(uint16_t bitSize) { bitSize_ = bitSize; }
    // The SG_ character with its code and word: '0' 1 "bigEndian", '1' 2
    // "littleEndian", any other character 0 and an empty word.
    void SetByteOrderChar(char c);
    // The SG_ character with its code and word: '+' 1 "unsignedType", '-' 2
    // "signedType", any other character 0 "undefinedType".
    void SetValueTypeChar(char c);
    // A word of a workspace file: known words set code and character, any
    // other word code 0 and keeps the character.
    void SetByteOrderName(std::string_view word);
    void SetValueTypeName(std::string_view word);

    // A number's value, decimals count and exponent-form flag; the text as
    // written is left as it is.
    void SetNumber(Number which, double value, uint8_t precision, bool exponential);
    void SetNumberValue(Number which, double value) { values_[which] = value; }
    double GetNumberValue(Number which) const { return values_[which]; }
    uint8_t GetNumberPrecision(Number which) const { return precisions_[which]; }
    bool IsNumberExponential(Number which) const { return (flags_ & (kExponentialFactor << which)) != 0; }
    const char* GetNumberText(Number which) const { return GetSlotText(static_cast<TextSlot>(which)); }
    void SetNumberText(Number which, std::string_view text) { SetSlotText(static_cast<TextSlot>(which), text); }
    // All four number texts as written, in one go.
    void SetNumberTexts(std::string_view factor, std::string_view offset, std::string_view minimum,
                        std::string_view maximum);
    // The texts of an SG_ statement in one go: indicator, numbers as written, unit.
    void SetStatementTexts(std::string_view indicator, std::string_view factor, std::string_view offset,
                           std::string_view minimum, std::string_view maximum, std::string_view unit);

    void SetUnit(std::string_view unit) { SetSlotText(UnitSlot, unit); }
    std::string_view GetUnitText() const { return GetSlotView(UnitSlot); }
    const std::string& GetCommentText() const { return comment_; }
    void SetComment(std::string comment) { comment_ = std::move(comment); }
    void SetMessage(DbcMessage* message) { message_ = message; }
    DbcMessage* GetMessageObject() const { return message_; }
    // Code and its word together ("undefined" for codes outside 0..2).
    void SetExtendedValueType(int32_t code);
    void SetHasExtendedValueType() { SetFlag(kHasExtendedValueType, true); }

    // Appends a non-null pointer; null is ignored.
    void AddReceiver(DbcNode* node);
    // Room for count receivers, ahead of adding them.
    void ReserveReceivers(size_t count) { receivers_.reserve(count); }
    // Takes every listing of the node out of the receivers (the undeclared
    // names keep their places); nothing is destroyed.
    void RemoveReceiver(const DbcNode* node) { undeclaredReceivers_.RemoveDeclared(receivers_, node); }
    const std::vector<DbcNode*>& GetReceiverList() const { return receivers_; }

    // A receiver that BU_ does not declare: no node, but kept by name and
    // written back before the declared receiver at index `before` (after the
    // last one when `before` is past the end).
    using UndeclaredReceiver = dbc::UndeclaredNode;
    // Appends such a name behind the receivers given so far.
    void AddUndeclaredReceiver(std::string name) { undeclaredReceivers_.Add(receivers_.size(), std::move(name)); }
    const std::vector<UndeclaredReceiver>& GetUndeclaredReceiverList() const { return undeclaredReceivers_.List(); }
    // Calls visit(name, declared) for every receiver in written order: the
    // declared ones with the undeclared names at their places.
    template <class Visit>
    void ForEachReceiverName(Visit visit) const
    {
        undeclaredReceivers_.ForEachName(receivers_, visit);
    }

    // Appends an own value and returns it; null is ignored.
    DbcAttribute* AddAttribute(dbc::Owned<DbcAttribute> attribute);
    // Room for count more own values, ahead of adding them.
    void ReserveAttributes(size_t count) { attributes_.ReserveOwned(count); }
    // Lists a relation value that a node owns; null is ignored.
    void ListAttribute(DbcAttribute* attribute) { attributes_.AddListed(attribute); }
    // Removes every occurrence; true when the list became shorter. Nothing is destroyed.
    bool RemoveAttribute(const DbcAttribute* attribute) { return attributes_.Remove(attribute); }
    // Own and listed values in the order they were added.
    const DbcAttributeList& GetAttributeList() const { return attributes_; }

    // True for a signal that stands in its file's block store (its file's
    // NewSignal made it); Clear keeps this.
    bool IsStored() const { return stored_; }
    void SetStored() { stored_ = true; }

    // Inserts the entry or replaces the text of an existing value.
    void SetValueDescription(int64_t value, std::string_view text) { valueDescriptions_.Set(value, text); }
    DbcValueDescriptions& GetValueDescriptions() { return valueDescriptions_; }
    const DbcValueDescriptions& GetValueDescriptions() const { return valueDescriptions_; }

private:
    // Clear without the file: the signal's own content only.
    void Empty();

    // The slots of the shared text buffer; the first four are the Number values.
    enum TextSlot { FactorSlot, OffsetSlot, MinimumSlot, MaximumSlot, IndicatorSlot, UnitSlot, SlotCount };

    static constexpr uint8_t kHasEncoding = 0x01;
    static constexpr uint8_t kHasExtendedValueType = 0x02;
    static constexpr uint8_t kExponentialFactor = 0x04; // then offset, minimum, maximum

    void SetFlag(uint8_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
    const char* GetSlotText(TextSlot slot) const;
    std::string_view GetSlotView(TextSlot slot) const;
    void SetSlotText(TextSlot slot, std::string_view text);
    void SetSlotTexts(const std::string_view (&texts)[SlotCount]);

    std::string name_;
    std::string comment_;
    DbcPackedText<44> texts_; // the slot texts in slot order, each ended by a zero byte
    double values_[4] = {1.0, 0.0, 0.0, 0.0};
    uint8_t precisions_[4] = {0, 0, 0, 0};
    const char* multiplexTypeName_ = "";
    const char* byteOrderName_ = "undefined";
    const char* valueTypeName_ = "undefinedType";
    const char* extendedValueTypeName_ = "undefined";
    std::vector<DbcNode*> receivers_;       // not owned
    DbcAttributeList attributes_;
    DbcValueDescriptions valueDescriptions_;
    DbcMessage* message_ = nullptr; // not owned
    int32_t multiplexValue_ = -1;
    uint16_t startBit_ = 0;
    uint16_t bitSize_ = 0;
    char byteOrderChar_ = 0;
    char valueTypeChar_ = '+';
    // The codes are small; bytes keep the signal small.
    uint8_t multiplexType_ = 0;
    uint8_t byteOrder_ = 0;
    uint8_t valueType_ = 0;
    int8_t extendedValueType_ = -1;
    uint8_t flags_ = 0; // kHasEncoding, kHasExtendedValueType, exponent form of each number
    bool stored_ = false;
    // Rare, so held apart: empty while every receiver is a declared node.
    dbc::UndeclaredNodes undeclaredReceivers_;
};
