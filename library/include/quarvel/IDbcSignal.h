// A signal of a DBC message (SG_) with its receivers, value descriptions,
// attributes and extended value type. Every scaling number is held as its
// value, its text as written, its decimals count and its exponent-form flag.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quarvel/DbcTypes.h"

class IDbcAttribute;
class IDbcMessage;
class IDbcNode;

class IDbcSignal {
public:
    virtual ~IDbcSignal() = default;

    // Back to the state of a new signal; destroys the signal's own attributes.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;

    virtual bool IsNotMultiplexed() const = 0;
    virtual bool IsMultiplexerSwitch() const = 0;
    virtual bool IsMultiplexedSignal() const = 0;
    virtual DbcMultiplexType GetMultiplexType() const = 0;
    virtual const char* GetMultiplexTypeName() const = 0;
    // "M", "m" with the value (or "m1M"), or one blank for a plain signal.
    virtual const char* GetMultiplexIndicator() const = 0;
    // Multiplexer value of a multiplexed signal; -1 otherwise.
    virtual int32_t GetMultiplexValue() const = 0;
    // For a multiplexed signal the first multiplexer switch of its message; else null.
    virtual IDbcSignal* GetMultiplexerSwitch() const = 0;
    // "GenSigStartValue" of the signal, else the definition's default, else 0.
    virtual int32_t GetStartValue() const = 0;

    virtual uint16_t GetStartBit() const = 0;
    virtual uint16_t GetBitSize() const = 0;
    virtual char GetByteOrderChar() const = 0;
    virtual DbcByteOrder GetByteOrder() const = 0;
    virtual const char* GetByteOrderName() const = 0;
    virtual char GetValueTypeChar() const = 0;
    virtual DbcValueType GetValueType() const = 0;
    virtual const char* GetValueTypeName() const = 0;

    virtual double GetFactor() const = 0;
    virtual const char* GetFactorText() const = 0;
    virtual uint8_t GetFactorPrecision() const = 0;
    virtual bool IsFactorExponential() const = 0;
    virtual double GetOffset() const = 0;
    virtual const char* GetOffsetText() const = 0;
    virtual uint8_t GetOffsetPrecision() const = 0;
    virtual bool IsOffsetExponential() const = 0;
    virtual double GetMinimum() const = 0;
    virtual const char* GetMinimumText() const = 0;
    virtual uint8_t GetMinimumPrecision() const = 0;
    virtual bool IsMinimumExponential() const = 0;
    virtual double GetMaximum() const = 0;
    virtual const char* GetMaximumText() const = 0;
    virtual uint8_t GetMaximumPrecision() const = 0;
    virtual bool IsMaximumExponential() const = 0;

    virtual const char* GetUnit() const = 0;

    // Receiving nodes in SG_ order (not owned).
    virtual size_t GetReceiversCount() const = 0;
    virtual IDbcNode* GetReceiver(size_t index) const = 0;
    virtual IDbcNode* FindReceiverByName(const char* name) const = 0;
    virtual bool HasReceiver(IDbcNode* node) const = 0;
    virtual bool HasReceiverByName(const char* name) const = 0;
    // Empties the receiver list (the nodes stay).
    virtual void ClearReceivers() = 0;

    virtual const char* GetComment() const = 0;

    // Value descriptions in ascending value order; see IDbcValueTable.
    virtual bool IsValueDescriptionsEmpty() const = 0;
    virtual size_t GetValueDescriptionsCount() const = 0;
    virtual uint32_t GetValueDescriptionValue(size_t index) const = 0;
    virtual const char* GetValueDescription(size_t index) const = 0;
    virtual const char* FindValueDescription(uint32_t value) const = 0;

    // BA_ SG_ values (owned) and BU_SG_REL_ values of nodes (listed only).
    virtual size_t GetAttributesCount() const = 0;
    virtual IDbcAttribute* GetAttribute(size_t index) const = 0;
    virtual IDbcAttribute* FindAttributeByName(const char* name) const = 0;

    // The message that owns the signal.
    virtual IDbcMessage* GetMessage() const = 0;
    virtual DbcExtendedValueType GetExtendedValueType() const = 0;
    // True when a SIG_VALTYPE_ statement named the signal.
    virtual bool HasExtendedValueType() const = 0;
    virtual const char* GetExtendedValueTypeName() const = 0;

    // Raw, unscaled value of the signal in a payload of length bytes, by the
    // DBC bit rules of its byte order; 0 when the signal does not fit.
    virtual uint64_t ExtractRawValue(const uint8_t* data, size_t length) const = 0;
    virtual void SetHasEncoding(bool hasEncoding) = 0;
    // Set for a signal with a unit or value descriptions.
    virtual bool HasEncoding() const = 0;

    // The index-th value in full; false (value untouched) when out of range.
    virtual bool TryGetValueDescriptionValue(size_t index, int64_t* value) const = 0;
    // Text stored for exactly that 64-bit value; null when none.
    virtual const char* FindValueDescription64(int64_t value) const = 0;
};
