// The master node of a LIN cluster.
#pragma once

#include "quarvel/ILdfNode.h"

class ILdfMasterNode : public ILdfNode {
public:
    ~ILdfMasterNode() override = default;

    // Time base in milliseconds.
    virtual double GetTimeBase() const = 0;
    // Jitter in milliseconds.
    virtual double GetJitter() const = 0;
    virtual uint32_t GetBitLength() const = 0;
    virtual uint8_t GetTolerant() const = 0;
};
