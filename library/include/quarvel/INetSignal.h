// One signal of a generic network, mapped into one message.
#pragma once

#include <cstddef>
#include <cstdint>

class INetAttribute;
class INetEcu;
class INetMessage;
class INetVTabValue;

// Value type of a generic signal; codes from 12 on have no name.
enum class NetValueType : uint32_t {
    Other = 0,
    UInt8 = 1,
    UInt16 = 2,
    UInt32 = 3,
    UInt64 = 4,
    Int8 = 5,
    Int16 = 6,
    Int32 = 7,
    Int64 = 8,
    Float32 = 9,
    Float64 = 10,
    Array = 11,
};

// Byte order of a generic signal: BigEndian is the Motorola layout (DBC '0'),
// LittleEndian the Intel layout (DBC '1').
enum class NetByteOrder : uint32_t {
    Default = 0,
    BigEndian = 1,
    LittleEndian = 2,
};

// Sign of a generic signal's raw value.
enum class NetSignType : uint32_t {
    Undefined = 0,
    Unsigned = 1,
    Signed = 2,
};

class INetSignal {
public:
    virtual ~INetSignal() = default;

    // Empties texts and lists, numbers 0, factor 1.0.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    // Start bit as the source format writes it (DBC numbering for both orders).
    virtual uint16_t GetStartBit() const = 0;
    virtual uint16_t GetBitSize() const = 0;
    virtual int64_t GetMinimumInteger() const = 0;
    virtual int64_t GetMaximumInteger() const = 0;
    virtual double GetMinimum() const = 0;
    virtual double GetMaximum() const = 0;
    virtual const char* GetUnit() const = 0;
    virtual double GetFactor() const = 0;
    virtual double GetOffset() const = 0;
    virtual const char* GetExtraText() const = 0;
    virtual size_t GetVTabValueCount() const = 0;
    // Value-table entry at index; null when out of range.
    virtual INetVTabValue* GetVTabValue(size_t index) const = 0;
    virtual NetValueType GetValueType() const = 0;
    virtual NetByteOrder GetByteOrder() const = 0;
    // "other", "uint8_t" ... "array"; empty for codes without a name.
    virtual const char* GetValueTypeName() const = 0;
    // "Default", "Big Endian", "Little endian"; empty for other codes.
    virtual const char* GetByteOrderName() const = 0;
    virtual NetSignType GetSignType() const = 0;
    virtual const char* GetSignTypeName() const = 0;
    // Message the signal is mapped into; null when unmapped.
    virtual INetMessage* GetMessage() const = 0;
    // Raw, unscaled value in a payload of size bytes, by the DBC bit rules of
    // the byte order; 0 when the signal does not fit the payload, its size is
    // 0 or above 64 bits, or the byte order is neither big nor little endian.
    virtual uint64_t ExtractRawValue(const uint8_t* data, size_t size) const = 0;

    virtual size_t GetPropertyCount() const = 0;
    virtual INetAttribute* FindPropertyByName(const char* name) const = 0;
    virtual INetAttribute* GetProperty(size_t index) const = 0;

    virtual size_t GetAttributeCount() const = 0;
    virtual INetAttribute* FindAttributeByName(const char* name) const = 0;
    virtual INetAttribute* GetAttribute(size_t index) const = 0;

    virtual size_t GetReceiverCount() const = 0;
    virtual INetEcu* FindReceiverByName(const char* name) const = 0;
    virtual INetEcu* GetReceiver(size_t index) const = 0;

    virtual const char* GetDescription() const = 0;
};
