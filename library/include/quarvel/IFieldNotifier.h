// The notifier of a field deployment.
#pragma once

#include <cstddef>
#include <cstdint>

class IFieldNotifier {
public:
    virtual ~IFieldNotifier() = default;

    // Name emptied, id 0, transport protocol "UDP".
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual uint16_t GetEventId() const = 0;
    // "UDP" unless set otherwise.
    virtual const char* GetTransportProtocol() const = 0;
};
