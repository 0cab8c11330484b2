// A signal of a DBC message (SG_). Signals are the most numerous objects of
// a large database, so the words are held as pointers to shared texts and
// the four number texts share one buffer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dbc/DbcValueDescriptions.h"
#include "quarvel/IDbcSignal.h"

class DbcAttribute;
class DbcMessage;
class DbcNode;

class DbcSignal : public IDbcSignal {
public:
    // The four scaling numbers of SG_, in the order they are written.
    enum Number { Factor = 0, Offset = 1, Minimum = 2, Maximum = 3 };

    DbcSignal() = default;
    DbcSignal(const DbcSignal&) = delete;
    DbcSignal& operator=(const DbcSignal&) = delete;
    ~DbcSignal() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }

    bool IsNotMultiplexed() const override { return multiplexType_ == 0; }
    bool IsMultiplexerSwitch() const override { return multiplexType_ == 1; }
    bool IsMultiplexedSignal() const override { return multiplexType_ == 2; }
    DbcMultiplexType GetMultiplexType() const override { return static_cast<DbcMultiplexType>(multiplexType_); }
    const char* GetMultiplexTypeName() const override { return multiplexTypeName_; }
    const char* GetMultiplexIndicator() const override { return multiplexIndicator_.c_str(); }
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
    bool IsFactorExponential() const override { return exponential_[Factor]; }
    double GetOffset() const override { return values_[Offset]; }
    const char* GetOffsetText() const override { return GetNumberText(Offset); }
    uint8_t GetOffsetPrecision() const override { return precisions_[Offset]; }
    bool IsOffsetExponential() const override { return exponential_[Offset]; }
    double GetMinimum() const override { return values_[Minimum]; }
    const char* GetMinimumText() const override { return GetNumberText(Minimum); }
    uint8_t GetMinimumPrecision() const override { return precisions_[Minimum]; }
    bool IsMinimumExponential() const override { return exponential_[Minimum]; }
    double GetMaximum() const override { return values_[Maximum]; }
    const char* GetMaximumText() const override { return GetNumberText(Maximum); }
    uint8_t GetMaximumPrecision() const override { return precisions_[Maximum]; }
    bool IsMaximumExponential() const override { return exponential_[Maximum]; }

    const char* GetUnit() const override { return unit_.c_str(); }

    size_t GetReceiversCount() const override { return receivers_.size(); }
    IDbcNode* GetReceiver(size_t index) const override;
    IDbcNode* FindReceiverByName(const char* name) const override;
    bool HasReceiver(IDbcNode* node) const override;
    bool HasReceiverByName(const char* name) const override;
    void ClearReceivers() override { receivers_.clear(); }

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
    bool HasExtendedValueType() const override { return hasExtendedValueType_; }
    const char* GetExtendedValueTypeName() const override { return extendedValueTypeName_; }

    uint64_t ExtractRawValue(const uint8_t* data, size_t length) const override;
    void SetHasEncoding(bool hasEncoding) override { hasEncoding_ = hasEncoding; }
    bool HasEncoding() const override { return hasEncoding_; }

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
    void SetMultiplexIndicator(std::string indicator) { multiplexIndicator_ = std::move(indicator); }
    const std::string& GetMultiplexIndicatorText() const { return multiplexIndicator_; }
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
    const char* GetNumberText(Number which) const;
    void SetNumberText(Number which, std::string_view text);
    // All four texts as written, in one go.
    void SetNumberTexts(std::string_view factor, std::string_view offset, std::string_view minimum,
                        std::string_view maximum);

    void SetUnit(std::string unit) { unit_ = std::move(unit); }
    const std::string& GetUnitText() const { return unit_; }
    const std::string& GetCommentText() const { return comment_; }
    void SetComment(std::string comment) { comment_ = std::move(comment); }
    void SetMessage(DbcMessage* message) { message_ = message; }
    DbcMessage* GetMessageObject() const { return message_; }
    // Code and its word together ("undefined" for codes outside 0..2).
    void SetExtendedValueType(int32_t code);
    void SetHasExtendedValueType() { hasExtendedValueType_ = true; }

    // Appends a non-null pointer; null is ignored.
    void AddReceiver(DbcNode* node);
    std::vector<DbcNode*> GetReceivers() const { return receivers_; }
    const std::vector<DbcNode*>& GetReceiverList() const { return receivers_; }

    // Appends a non-null attribute (owned unless it is a relation value).
    void AddAttribute(DbcAttribute* attribute);
    // Removes every occurrence; true when the list became shorter. Nothing is destroyed.
    bool RemoveAttribute(const DbcAttribute* attribute);
    const std::vector<DbcAttribute*>& GetAttributeList() const { return attributes_; }

    // Inserts the entry or replaces the text of an existing value.
    void SetValueDescription(int64_t value, std::string text) { valueDescriptions_.Set(value, std::move(text)); }
    DbcValueDescriptions& GetValueDescriptions() { return valueDescriptions_; }
    const DbcValueDescriptions& GetValueDescriptions() const { return valueDescriptions_; }

private:
    std::string name_;
    std::string multiplexIndicator_;
    std::string unit_;
    std::string comment_;
    std::string numberTexts_; // the four texts, each ended by a zero byte
    uint32_t numberTextStart_[4] = {0, 0, 0, 0};
    double values_[4] = {1.0, 0.0, 0.0, 0.0};
    uint8_t precisions_[4] = {0, 0, 0, 0};
    bool exponential_[4] = {false, false, false, false};
    const char* multiplexTypeName_ = "";
    const char* byteOrderName_ = "undefined";
    const char* valueTypeName_ = "undefinedType";
    const char* extendedValueTypeName_ = "undefined";
    std::vector<DbcNode*> receivers_;       // not owned
    std::vector<DbcAttribute*> attributes_; // own BA_ SG_ values owned; relation values listed
    DbcValueDescriptions valueDescriptions_;
    DbcMessage* message_ = nullptr; // not owned
    uint32_t multiplexType_ = 0;
    int32_t multiplexValue_ = -1;
    uint32_t byteOrder_ = 0;
    uint32_t valueType_ = 0;
    int32_t extendedValueType_ = -1;
    uint16_t startBit_ = 0;
    uint16_t bitSize_ = 0;
    char byteOrderChar_ = 0;
    char valueTypeChar_ = '+';
    bool hasEncoding_ = false;
    bool hasExtendedValueType_ = false;
};
