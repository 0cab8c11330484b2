// The VLAN of an Ethernet physical channel.
#pragma once

#include <cstdint>

class IVlanConfig {
public:
    virtual ~IVlanConfig() = default;

    // Name emptied, identifier 0.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual uint16_t GetVlanId() const = 0;
};
