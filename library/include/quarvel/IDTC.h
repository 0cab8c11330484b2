// One diagnostic trouble code of an ECU with its status flags. The
// diagnostic library owns it.
#pragma once

#include <cstddef>
#include <cstdint>

class IDTCStatusFlag;

class IDTC {
public:
    virtual ~IDTC() = default;

    virtual const char* GetName() const = 0;
    virtual uint32_t GetTroubleCode() const = 0;
    // The code as the source file displays it.
    virtual const char* GetDisplayTroubleCode() const = 0;
    virtual const char* GetText() const = 0;
    virtual uint8_t GetLevel() const = 0;
    virtual size_t GetStatusFlagCount() const = 0;
    // Flag at index; null when out of range.
    virtual IDTCStatusFlag* GetStatusFlag(size_t index) const = 0;
};
