// The getter of a field deployment.
#pragma once

#include <cstddef>
#include <cstdint>

class IFieldGet {
public:
    virtual ~IFieldGet() = default;

    // Name emptied, id 0, transport protocol "UDP".
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual uint16_t GetMethodId() const = 0;
    // "UDP" unless set otherwise.
    virtual const char* GetTransportProtocol() const = 0;
};
