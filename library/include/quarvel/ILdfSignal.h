// Common interface of the LDF standard and diagnostic signals.
#pragma once

#include <cstdint>

// Kind of an LDF signal; None after Clear.
enum class LdfSignalType : uint8_t {
    Standard = 0,
    Diagnostic = 1,
    None = 255,
};

class ILdfSignal {
public:
    virtual ~ILdfSignal() = default;

    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual LdfSignalType GetType() const = 0;
};
