// A signal representation of an LDF file: an encoding type and the signals
// that use it.
#pragma once

#include <cstddef>

class ILdfSignalEncodingType;
class ILdfStandardSignal;

class ILdfSignalRepresentation {
public:
    virtual ~ILdfSignalRepresentation() = default;

    virtual void Clear() = 0;
    virtual ILdfSignalEncodingType* GetEncodingType() const = 0;
    virtual size_t GetSignalsCount() const = 0;
    // Null at or beyond the count.
    virtual ILdfStandardSignal* GetSignal(size_t index) const = 0;
};
