// A signal encoding type of an LDF file: its value entries in file order and
// the standard signals that use it.
#pragma once

#include <cstddef>

class ILdfStandardSignal;
class ILdfValue;

class ILdfSignalEncodingType {
public:
    virtual ~ILdfSignalEncodingType() = default;

    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual size_t GetValuesCount() const = 0;
    // Null at or beyond the count.
    virtual ILdfValue* GetValue(size_t index) const = 0;
    virtual size_t GetSignalsCount() const = 0;
    // Null at or beyond the count.
    virtual ILdfStandardSignal* GetSignal(size_t index) const = 0;
};
