// One signal of a generic network.
#pragma once

#include "quarvel/INetSignal.h"

#include "netmodel/NetAttribute.h"
#include "netmodel/NetVTabValue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NetEcu;
class NetMessage;

class NetSignal final : public NetAttributeOwner<INetSignal> {
public:
    NetSignal() = default;
    ~NetSignal() override = default;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    uint16_t GetStartBit() const override { return startBit_; }
    uint16_t GetBitSize() const override { return bitSize_; }
    int64_t GetMinimumInteger() const override { return minimumInteger_; }
    int64_t GetMaximumInteger() const override { return maximumInteger_; }
    double GetMinimum() const override { return minimum_; }
    double GetMaximum() const override { return maximum_; }
    const char* GetUnit() const override { return unit_.c_str(); }
    double GetFactor() const override { return factor_; }
    double GetOffset() const override { return offset_; }
    const char* GetExtraText() const override { return extraText_.c_str(); }
    size_t GetVTabValueCount() const override { return valueTable_.size(); }
    INetVTabValue* GetVTabValue(size_t index) const override;
    NetValueType GetValueType() const override { return valueType_; }
    NetByteOrder GetByteOrder() const override { return byteOrder_; }
    const char* GetValueTypeName() const override { return valueTypeName_; }
    const char* GetByteOrderName() const override { return byteOrderName_; }
    NetSignType GetSignType() const override { return signType_; }
    const char* GetSignTypeName() const override { return signTypeName_; }
    INetMessage* GetMessage() const override;
    uint64_t ExtractRawValue(const uint8_t* data, size_t size) const override;

    size_t GetReceiverCount() const override { return receivers_.size(); }
    INetEcu* FindReceiverByName(const char* name) const override;
    INetEcu* GetReceiver(size_t index) const override;

    const char* GetDescription() const override { return description_.c_str(); }

    size_t GetPropertyCount() const override;
    INetAttribute* FindPropertyByName(const char* name) const override;
    INetAttribute* GetProperty(size_t index) const override;
    // The properties, the standard ones made first.
    NetAttributeList& Properties();

    // Marks the standard properties of a converted signal, made on first use
    // from the fields as they are when this is called: "Name", "Start bit",
    // "Bit size", "Minimum", "Maximum", "Factor", "Offset" (the numbers as
    // FormatDouble writes them), "Byte order" (byteOrderWord), "Value Type"
    // (valueTypeWord) and "Description text", ahead of the properties
    // appended later.
    // Both words are texts of static storage. A later change of one of these
    // fields makes them first, so that they keep the values of this moment.
    void SetStandardProperties(const char* byteOrderWord, const char* valueTypeWord);

    // Setters used by the conversions.
    void SetName(std::string name)
    {
        MakeProperties();
        name_ = std::move(name);
    }
    void SetStartBit(uint16_t value)
    {
        MakeProperties();
        startBit_ = value;
    }
    void SetBitSize(uint16_t value)
    {
        MakeProperties();
        bitSize_ = value;
    }
    void SetMinimumInteger(int64_t value) { minimumInteger_ = value; }
    void SetMaximumInteger(int64_t value) { maximumInteger_ = value; }
    void SetMinimum(double value)
    {
        MakeProperties();
        minimum_ = value;
    }
    void SetMaximum(double value)
    {
        MakeProperties();
        maximum_ = value;
    }
    void SetFactor(double value)
    {
        MakeProperties();
        factor_ = value;
    }
    void SetOffset(double value)
    {
        MakeProperties();
        offset_ = value;
    }
    void SetUnit(std::string unit) { unit_ = std::move(unit); }
    void SetDescription(std::string text)
    {
        MakeProperties();
        description_ = std::move(text);
    }
    void SetExtraText(std::string text) { extraText_ = std::move(text); }
    // Stores the code and its name ("other" ... "array"; empty from 12 on).
    void SetValueType(uint32_t code);
    // Stores the code and its name ("Default", "Big Endian", "Little endian";
    // empty for other codes).
    void SetByteOrder(uint32_t code);
    // Stores the code and its name ("undefinedType", "unsignedType",
    // "signedType"; empty for other codes).
    void SetSignType(uint32_t code);
    void SetMessage(NetMessage* message) { message_ = message; } // not owned
    NetMessage* GetNetMessage() const { return message_; }

    // Room for count entries of the value table and count receivers, ahead of adding them.
    void ReserveVTabValues(size_t count) { valueTable_.reserve(count); }
    void ReserveReceivers(size_t count) { receivers_.reserve(count); }
    // Appends an entry; null is ignored.
    void AddVTabValue(std::unique_ptr<NetVTabValue> value);
    const std::vector<std::unique_ptr<NetVTabValue>>& GetValueTable() const { return valueTable_; }
    // The words that Decode fills; their count sets how the bits are split.
    void AddValueWord(uint16_t word) { valueWords_.push_back(word); }
    std::vector<uint16_t>& GetValueWords() { return valueWords_; }
    // Appends a property or attribute; null is ignored.
    void AddProperty(std::unique_ptr<NetAttribute> item) { Properties().Append(std::move(item)); }
    void AddAttribute(std::unique_ptr<NetAttribute> item) { attributes_.Append(std::move(item)); }
    // Appends a receiving ECU (no duplicate check); null is ignored.
    void AddReceiver(NetEcu* ecu);

    // Minimum integer := smallest first raw value of the value table; nothing
    // for an empty table. The three others likewise with the largest last raw
    // value, the smallest lower and the largest upper value.
    void SetMinimumIntegerFromValueTable();
    void SetMaximumIntegerFromValueTable();
    void SetMinimumFromValueTable();
    void SetMaximumFromValueTable();

    // Splits the signal's bits in a payload of size bytes evenly over the value
    // words (each at most 16 bits wide). True without words; false for null
    // data, a signal that does not fit the payload, or words narrower than
    // one bit or wider than 16.
    bool Decode(const uint8_t* data, size_t size);

private:
    // Makes the standard properties marked by SetStandardProperties, once.
    void MakeProperties() const
    {
        if (propertiesPending_.load(std::memory_order_acquire)) {
            MakePendingProperties();
        }
    }
    void MakePendingProperties() const;

    uint16_t bitSize_ = 0;
    uint16_t startBit_ = 0;
    std::string name_;
    std::string description_;
    int64_t minimumInteger_ = 0;
    int64_t maximumInteger_ = 0;
    std::string unit_;
    std::vector<std::unique_ptr<NetVTabValue>> valueTable_;
    std::vector<uint16_t> valueWords_;
    std::string extraText_;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    double factor_ = 1.0;
    double offset_ = 0.0;
    NetValueType valueType_ = NetValueType::Other;
    const char* valueTypeName_ = ""; // static text, as the two names below
    NetByteOrder byteOrder_ = NetByteOrder::Default;
    const char* byteOrderName_ = "";
    NetSignType signType_ = NetSignType::Undefined;
    const char* signTypeName_ = "";
    NetMessage* message_ = nullptr; // not owned
    std::vector<NetEcu*> receivers_; // not owned
    // The words of the standard properties still to be made (static texts).
    const char* sourceByteOrderWord_ = "";
    const char* sourceValueTypeWord_ = "";
    mutable std::atomic<bool> propertiesPending_{false};
};

// Raw value of a signal of bitSize bits (1 to 64) at startBit in a payload of
// size bytes: Intel layout counts from the least significant bit of byte 0
// upwards; Motorola layout starts at the most significant bit and runs towards
// lower bit numbers, then on to bit 7 of the next byte. Sets ok to false (and
// gives 0) when the bits do not lie inside the payload.
uint64_t ExtractIntelBits(const uint8_t* data, size_t size, uint32_t startBit, uint32_t bitSize, bool& ok);
uint64_t ExtractMotorolaBits(const uint8_t* data, size_t size, uint32_t startBit, uint32_t bitSize, bool& ok);
