// The master node of a LIN cluster with its timing (Nodes section).
#pragma once

#include "ldf/LdfNode.h"

class LdfMasterNode final : public CLdfNodeImpl<ILdfMasterNode> {
public:
    LdfMasterNode() = default;
    explicit LdfMasterNode(std::string name) : CLdfNodeImpl(std::move(name)) {}
    ~LdfMasterNode() override = default;

    // As LdfNode::Clear, then time base and jitter 0, no bit length, no tolerant.
    void Clear() override;
    double GetTimeBase() const override { return timeBase_; }
    double GetJitter() const override { return jitter_; }
    uint32_t GetBitLength() const override { return bitLength_; }
    uint8_t GetTolerant() const override { return tolerant_; }

    void SetTimeBase(double milliseconds) { timeBase_ = milliseconds; }
    void SetJitter(double milliseconds) { jitter_ = milliseconds; }
    void SetBitLength(uint32_t bitLength) { bitLength_ = bitLength; }
    void SetTolerant(uint8_t percent) { tolerant_ = percent; }

private:
    double timeBase_ = 0.0;         // milliseconds
    double jitter_ = 0.0;           // milliseconds
    uint32_t bitLength_ = 0xFFFFFFFF; // not given
    uint8_t tolerant_ = 255;        // percent; not given
};
