#include "diag/MessageWriter.h"

#include "diag/DiagLimits.h"

#include <algorithm>

MessageWriter::MessageWriter(unsigned char* buffer, size_t limit, size_t index)
    : buffer_(buffer), limit_(buffer != nullptr ? limit : 0), index_(index),
      stepsLeft_(diag_limits::MaxEncodeSteps)
{
}

bool MessageWriter::TakeStep()
{
    if (stepsLeft_ == 0 || index_ >= limit_) {
        return false;
    }
    --stepsLeft_;
    return true;
}

void MessageWriter::Advance(uint64_t bytes)
{
    if (index_ < limit_) {
        index_ = static_cast<size_t>(std::min<uint64_t>(uint64_t(index_) + bytes, limit_));
    }
}

void MessageWriter::MoveTo(uint64_t byteIndex)
{
    if (byteIndex > index_) {
        Advance(byteIndex - index_);
    }
}

void MessageWriter::AddToByte(uint8_t bits)
{
    if (index_ < limit_) {
        buffer_[index_] = static_cast<unsigned char>(buffer_[index_] | bits);
    }
}

void MessageWriter::WriteField(uint64_t value, uint64_t bitLength, uint32_t bitPosition, bool lowHigh)
{
    const uint64_t wholeBytes = bitLength / 8;
    const uint64_t partBits = bitLength % 8;
    // Only bytes below the limit are written; the rest of a long field is
    // passed over in one step.
    const uint64_t writable = std::min<uint64_t>(wholeBytes, index_ < limit_ ? limit_ - index_ : 0);
    for (uint64_t k = 0; k < writable; ++k) {
        const uint64_t shift = lowHigh ? 8 * k : bitLength - 8 * (k + 1);
        buffer_[index_ + k] = static_cast<unsigned char>(ShiftRight(value, shift) & 0xFF);
    }
    Advance(wholeBytes);
    if (partBits == 0) {
        return;
    }
    const uint64_t part = (lowHigh ? ShiftRight(value, 8 * wholeBytes) : value) & LowBitsMask(partBits);
    const uint32_t shift = bitPosition % 8;
    AddToByte(static_cast<uint8_t>((part << shift) & 0xFF));
    if (shift + partBits >= 8) {
        Advance(1);
    }
}

void MessageWriter::SkipField(uint64_t bitLength, uint32_t bitPosition)
{
    const uint64_t partBits = bitLength % 8;
    Advance(bitLength / 8);
    if (partBits != 0 && bitPosition % 8 + partBits >= 8) {
        Advance(1);
    }
}
