// An enumeration type: its base type and its symbols with their values.
#pragma once

#include "quarvel/IDataType.h"

#include <cstddef>
#include <cstdint>

class ITrivialDataType;

class IEnumDataType : public IDataType {
public:
    // Always empty.
    virtual const char* GetText() const = 0;
    virtual ITrivialDataType* GetBaseType() const = 0;
    virtual size_t GetEnumeratorCount() const = 0;
    // Symbols in byte order.
    virtual const char* GetEnumeratorName(size_t index) const = 0;
    // 0xFFFFFFFF when the symbol is absent.
    virtual uint32_t GetEnumeratorValue(const char* symbol) const = 0;
};
