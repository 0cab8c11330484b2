// Common interface of the four LDF frame kinds.
#pragma once

#include <cstdint>

// Kind of an LDF frame.
enum class LdfFrameType : uint32_t {
    Unconditional = 0,
    Sporadic = 1,
    EventTriggered = 2,
    Diagnostic = 3,
};

class ILdfFrame {
public:
    virtual ~ILdfFrame() = default;

    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual LdfFrameType GetType() const = 0;
};
