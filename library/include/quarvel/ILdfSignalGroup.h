// A signal group of an LDF file.
#pragma once

#include <cstddef>
#include <cstdint>

class ILdfStandardSignal;

class ILdfSignalGroup {
public:
    virtual ~ILdfSignalGroup() = default;

    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    // Size of the group in bits.
    virtual uint8_t GetSize() const = 0;
    virtual size_t GetSignalsCount() const = 0;
    virtual ILdfStandardSignal* GetSignal(size_t index) const = 0;
    virtual ILdfStandardSignal* FindSignalByName(const char* name) const = 0;
};
