// A named value table of a DBC file (VAL_TABLE_), ordered by ascending value.
#pragma once

#include <cstddef>
#include <cstdint>

class IDbcValueTable {
public:
    virtual ~IDbcValueTable() = default;

    // Empties name and entries.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual bool IsValueDescriptionsEmpty() const = 0;
    virtual size_t GetValueDescriptionsCount() const = 0;
    // Low 32 bits of the index-th value; 0xFFFFFFFF when out of range
    // (TryGetValueDescriptionValue tells the two apart).
    virtual uint32_t GetValueDescriptionValue(size_t index) const = 0;
    // Text of the index-th entry; null when out of range.
    virtual const char* GetValueDescription(size_t index) const = 0;
    // Text stored for exactly that value; null when none.
    virtual const char* FindValueDescription(uint32_t value) const = 0;
    // The index-th value in full; false (value untouched) when out of range.
    virtual bool TryGetValueDescriptionValue(size_t index, int64_t* value) const = 0;
    // Text stored for exactly that 64-bit value; null when none.
    virtual const char* FindValueDescription64(int64_t value) const = 0;
};
