// A signal mapped into a PDU: layout, limits, unit, description and value
// table.
#pragma once

#include <cstddef>
#include <cstdint>

class IArxmlPdu;

class IArxmlSignal {
public:
    virtual ~IArxmlSignal() = default;

    // Texts, numbers and value table emptied; PDU link null.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual uint16_t GetBitSize() const = 0;
    // Start bit of the mapping into the PDU.
    virtual uint16_t GetStartBit() const = 0;
    // '0' most significant byte first, '1' any other packing, 0 when not read.
    virtual char GetByteOrder() const = 0;
    // The PDU that owns the signal.
    virtual IArxmlPdu* GetPdu() const = 0;
    // Limits of the data constraint, read as 64-bit integers (a negative
    // limit in two's complement).
    virtual uint64_t GetMaximum() const = 0;
    virtual uint64_t GetMinimum() const = 0;
    // Description without double quotes.
    virtual const char* GetDescription() const = 0;
    virtual size_t GetValueCount() const = 0;
    // Key of the value-table entry at index; all 64 bits set when out of range.
    virtual uint64_t GetValue(size_t index) const = 0;
    // Text of the key; null when the key is not in the table.
    virtual const char* GetValueText(uint64_t value) const = 0;
    virtual const char* GetUnit() const = 0;
};
