// Common interface of the four LDF frame kinds.
#pragma once

#include <cstdint>

// Kind of an LDF frame; None after Clear.
enum class LdfFrameType : uint8_t {
    Unconditional = 0,
    Sporadic = 1,
    EventTriggered = 2,
    Diagnostic = 3,
    None = 255,
};

class ILdfFrame {
public:
    virtual ~ILdfFrame() = default;

    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual LdfFrameType GetType() const = 0;
};
