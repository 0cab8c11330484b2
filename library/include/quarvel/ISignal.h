// A signal mapped into a PDU: its I-SIGNAL, system signal, base type and value table (owned).
#pragma once

#include "quarvel/SomeIpTypes.h"

#include <cstddef>
#include <cstdint>

class IValueTableEntry;

class ISignal {
public:
    virtual ~ISignal() = default;

    // Texts emptied, codes None, numbers 0, extra values emptied, value table deleted.
    virtual void Clear() = 0;
    // The system signal's name; empty when the signal has none.
    virtual const char* GetName() const = 0;
    virtual const char* GetISignalName() const = 0;
    virtual SignalNetworkKind GetNetworkKind() const = 0;
    // "can", "ethernet" or empty.
    virtual const char* GetNetworkKindText() const = 0;
    virtual const char* GetDataTypePolicy() const = 0;
    virtual uint16_t GetInitValue() const = 0;
    // Bits, as written in LENGTH.
    virtual uint16_t GetLength() const = 0;
    virtual const char* GetBaseTypeName() const = 0;
    virtual BaseTypeCategory GetBaseTypeCategory() const = 0;
    // "fixedLength", "variableLength" or empty.
    virtual const char* GetBaseTypeCategoryText() const = 0;
    virtual const char* GetBaseTypeEncoding() const = 0;
    virtual SignalByteOrder GetByteOrder() const = 0;
    // "msb", "lsb" or empty.
    virtual const char* GetByteOrderText() const = 0;
    // No reader sets it: 0.
    virtual uint8_t GetExtraByte() const = 0;
    // No reader fills them: 0.
    virtual size_t GetExtraValueCount() const = 0;
    // 0 when out of range.
    virtual uint16_t GetExtraValue(size_t index) const = 0;
    virtual uint16_t GetStartPosition() const = 0;
    // Null when the signal has none.
    virtual IValueTableEntry* GetValueTable() const = 0;
};
