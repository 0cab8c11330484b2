// One signal of a generic network.
#pragma once

#include "quarvel/INetSignal.h"

#include "netmodel/NetAttribute.h"
#include "netmodel/NetPointerList.h"
#include "netmodel/NetText.h"
#include "netmodel/NetVTabValue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class NetEcu;
class NetMessage;
class NetStore;

// One entry of a value table given by a single raw value, as DBC value
// descriptions are: both ends of the entry's range are the value (as
// unsigned, two's complement for negative values), its minimum and maximum
// the value as a number. The text is zero-terminated.
struct NetValueDescription {
    int64_t value;
    const char* text;
};

// The part a signal plays in a multiplexed message: the switch whose value
// selects the signals in use, or a signal in use while the switch holds its
// multiplex value.
enum class NetMultiplexRole : uint8_t { None, Switch, Multiplexed };

// The standard properties a converted signal shows (NetSignal::SetStandardProperties).
enum class NetSignalProperties : uint8_t {
    // "Name", "Start bit", "Bit size", "Minimum", "Maximum", "Factor",
    // "Offset", "Byte order", "Value Type", "Description text".
    Full,
    // "Name", "Start bit", "Bit size", "Byte order", "Value type": a LIN
    // signal has no scaling and no text of its own.
    Lin,
};

class NetSignal final : public NetAttributeOwner<INetSignal> {
public:
    NetSignal() = default;
    ~NetSignal() override = default;
    NetSignal(const NetSignal&) = delete;
    NetSignal& operator=(const NetSignal&) = delete;

    // A new signal made in store, which must outlive it; NetSignalDelete
    // destroys it (and a signal of the heap as delete does).
    static NetSignal* MakeIn(NetStore& store);
    bool IsInStore() const { return inStore_; }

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
    const char* GetExtraText() const override;
    size_t GetVTabValueCount() const override { return GetValueTable().size(); }
    INetVTabValue* GetVTabValue(size_t index) const override;
    NetValueType GetValueType() const override { return static_cast<NetValueType>(Code(kValueType)); }
    NetByteOrder GetByteOrder() const override { return static_cast<NetByteOrder>(Code(kByteOrder)); }
    const char* GetValueTypeName() const override;
    const char* GetByteOrderName() const override;
    NetSignType GetSignType() const override { return static_cast<NetSignType>(Code(kSignType)); }
    const char* GetSignTypeName() const override;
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
    // from the fields as they are when this is called: those of the set (see
    // NetSignalProperties), the numbers as FormatDouble writes them, "Byte
    // order" byteOrderWord and "Value Type" (or "Value type") valueTypeWord,
    // ahead of the properties appended later.
    // Both words are texts of static storage. A later change of one of these
    // fields makes them first, so that they keep the values of this moment.
    void SetStandardProperties(const char* byteOrderWord, const char* valueTypeWord,
                               NetSignalProperties set = NetSignalProperties::Full);

    // The signal's part in a multiplexed message; the value that selects a
    // multiplexed signal, -1 for the others.
    NetMultiplexRole GetMultiplexRole() const
    {
        return extras_ != nullptr ? extras_->multiplexRole : NetMultiplexRole::None;
    }
    int32_t GetMultiplexValue() const { return extras_ != nullptr ? extras_->multiplexValue : -1; }
    void SetMultiplexSwitch();
    void SetMultiplexed(int32_t value);

    // Setters used by the conversions. A text setter with a store copies a
    // text that does not fit in place into it: the store must outlive the
    // signal (the store of the signal's database).
    void SetName(std::string_view name)
    {
        MakeProperties();
        name_.Assign(name);
    }
    void SetName(const char* name, NetStore& store)
    {
        MakeProperties();
        name_.Assign(name, store);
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
    void SetUnit(std::string_view unit) { unit_.Assign(unit); }
    void SetUnit(const char* unit, NetStore& store) { unit_.Assign(unit, store); }
    void SetDescription(std::string_view text)
    {
        MakeProperties();
        description_.Assign(text);
    }
    void SetDescription(const char* text, NetStore& store)
    {
        MakeProperties();
        description_.Assign(text, store);
    }
    void SetExtraText(std::string_view text);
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
    void ReserveVTabValues(size_t count);
    void ReserveReceivers(size_t count) { receivers_.reserve(count); }
    // As ReserveReceivers, the room taken from store, which must outlive the signal.
    void ReserveReceivers(size_t count, NetStore& store) { receivers_.reserve(count, store); }
    // Appends a copy of the entry; null is ignored.
    void AddVTabValue(std::unique_ptr<NetVTabValue> value);
    // Appends an empty entry and returns it. The entries lie together: one
    // returned earlier may move while entries are still being added.
    NetVTabValue& AddVTabValue();
    // Replaces the value table by count entries of single values, made on
    // first use. The descriptions and their texts are not copied: they must
    // outlive the signal (a store of the signal's database).
    void SetValueDescriptions(const NetValueDescription* descriptions, size_t count);
    // The entries of the value table (those of SetValueDescriptions made first).
    const std::vector<NetVTabValue>& GetValueTable() const;
    // The words that Decode fills; their count sets how the bits are split.
    void AddValueWord(uint16_t word) { GetValueWords().push_back(word); }
    std::vector<uint16_t>& GetValueWords();
    const std::vector<uint16_t>& GetValueWords() const;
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
    // What is made on first use: the bits of pending_.
    static constexpr uint8_t kPropertiesPending = 1;
    static constexpr uint8_t kValueTablePending = 2;

    // The three codes: value type, byte order, sign type.
    enum CodeIndex : size_t { kValueType, kByteOrder, kSignType };
    // A code from this on is kept among the extras.
    static constexpr uint8_t kWideCode = 255;

    // The fields that many signals leave empty, kept apart.
    struct Extras {
        NetText extraText;
        std::vector<uint16_t> valueWords;
        std::vector<NetVTabValue> valueTable;
        uint32_t wideCodes[3] = {};
        NetMultiplexRole multiplexRole = NetMultiplexRole::None;
        int32_t multiplexValue = -1;
    };

    // Makes the standard properties marked by SetStandardProperties, once.
    void MakeProperties() const
    {
        if ((pending_.load(std::memory_order_acquire) & kPropertiesPending) != 0) {
            MakePending(kPropertiesPending);
        }
    }
    // Makes the value table of SetValueDescriptions, once.
    void MakeValueTable() const
    {
        if ((pending_.load(std::memory_order_acquire) & kValueTablePending) != 0) {
            MakePending(kValueTablePending);
        }
    }
    uint32_t Code(CodeIndex index) const { return codes_[index] != kWideCode ? codes_[index] : extras_->wideCodes[index]; }
    void SetCode(CodeIndex index, uint32_t code);
    // Makes what the bit marks unless another thread did so first.
    void MakePending(uint8_t bit) const;
    void MakePendingProperties();
    void MakePendingValueTable();
    Extras& GetExtras();

    uint16_t bitSize_ = 0;
    uint16_t startBit_ = 0;
    uint8_t codes_[3] = {}; // by CodeIndex; kWideCode for a code kept among the extras
    // The codes whose setter ran: only they have a name.
    uint8_t namedCodes_ = 0;
    NetText name_;
    NetText description_;
    NetText unit_;
    int64_t minimumInteger_ = 0;
    int64_t maximumInteger_ = 0;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    double factor_ = 1.0;
    double offset_ = 0.0;
    NetMessage* message_ = nullptr;     // not owned
    NetPointerList<NetEcu> receivers_;  // not owned
    std::unique_ptr<Extras> extras_; // null until one of its fields is set
    // The words of the standard properties still to be made (static texts),
    // and the value descriptions still to be made into entries.
    const char* sourceByteOrderWord_ = "";
    const char* sourceValueTypeWord_ = "";
    const NetValueDescription* descriptions_ = nullptr; // not owned
    uint32_t descriptionCount_ = 0;
    bool inStore_ = false;
    NetSignalProperties propertySet_ = NetSignalProperties::Full;
    mutable std::atomic<uint8_t> pending_{0};
};

// Destroys a signal: one made in a store in place, others as delete does.
struct NetSignalDelete {
    void operator()(NetSignal* signal) const;
};

// Raw value of a signal of bitSize bits (1 to 64) at startBit in a payload of
// size bytes: Intel layout counts from the least significant bit of byte 0
// upwards; Motorola layout starts at the most significant bit and runs towards
// lower bit numbers, then on to bit 7 of the next byte. Sets ok to false (and
// gives 0) when the bits do not lie inside the payload.
uint64_t ExtractIntelBits(const uint8_t* data, size_t size, uint32_t startBit, uint32_t bitSize, bool& ok);
uint64_t ExtractMotorolaBits(const uint8_t* data, size_t size, uint32_t startBit, uint32_t bitSize, bool& ok);
