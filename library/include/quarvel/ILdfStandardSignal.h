// A signal of the Signals section of an LDF file.
#pragma once

#include "quarvel/ILdfSignal.h"

#include <cstddef>

class ILdfNode;
class ILdfSignalEncodingType;
class ILdfSignalGroup;
class ILdfUnconditionalFrame;

// Data type of a standard signal, with the name texts "unsignedType" and
// "signedType"; None has the empty text.
enum class LdfSignalDataType : uint8_t {
    Unsigned = 0,
    Signed = 1,
    None = 255,
};

// Byte order of a standard signal, with the name texts "bigEndian" and
// "littleEndian"; None has the empty text.
enum class LdfByteOrder : uint8_t {
    BigEndian = 0,
    LittleEndian = 1,
    None = 255,
};

class ILdfStandardSignal : public ILdfSignal {
public:
    ~ILdfStandardSignal() override = default;

    // Length in bits.
    virtual uint8_t GetSize() const = 0;
    // One value for a scalar initial value, one per byte for an array.
    virtual size_t GetInitialValuesCount() const = 0;
    // 0 for an index at or beyond the count.
    virtual uint16_t GetInitialValue(size_t index) const = 0;
    virtual void ClearInitialValues() = 0;
    virtual LdfSignalDataType GetDataType() const = 0;
    virtual const char* GetDataTypeName() const = 0;
    virtual LdfByteOrder GetByteOrder() const = 0;
    virtual const char* GetByteOrderName() const = 0;
    // Bit position in the frame that carries the signal.
    virtual uint16_t GetOffset() const = 0;
    // Bit position in the signal group.
    virtual uint16_t GetGroupOffset() const = 0;
    virtual ILdfNode* GetPublisher() const = 0;
    virtual size_t GetSubscribersCount() const = 0;
    virtual ILdfNode* GetSubscriber(size_t index) const = 0;
    virtual void ClearSubscribers() = 0;
    virtual ILdfSignalEncodingType* GetEncodingType() const = 0;
    // The frame that carries the signal; null for a signal in no frame.
    virtual ILdfUnconditionalFrame* GetFrame() const = 0;
    virtual ILdfSignalGroup* GetSignalGroup() const = 0;
    // The raw value of the signal in count bytes of frame data. Little endian
    // counts bits from the least significant bit of byte 0 upwards; big endian
    // takes the offset as the most significant bit and goes down within a
    // byte, then on to bit 7 of the next one. Bits beyond count bytes read as
    // 0 and are never read; a signal longer than 64 bits gives its first 64.
    virtual uint64_t GetRawValue(const uint8_t* data, size_t count) const = 0;
};
