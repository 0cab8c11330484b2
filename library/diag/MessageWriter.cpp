#include "diag/MessageWriter.h"

#include "diag/DiagLimits.h"

#include <algorithm>
#include <cstddef>

namespace {

// The bytes a field of bitLength bits takes from bit shift of its first byte on.
uint64_t FieldBytes(uint64_t bitLength, uint32_t shift)
{
    return bitLength == 0 ? 0 : (uint64_t(shift) + bitLength + 7) / 8;
}

// The bits of one byte of a field: which the field holds, and their values.
struct ByteBits {
    uint8_t mask;
    uint8_t bits;
};

// Byte k of a field of n bytes (0: the first one written) holds the bits
// from this one upward of the value shifted left by bit position mod 8.
uint64_t LowestBitOfByte(uint64_t k, uint64_t n, bool lowHigh)
{
    return lowHigh ? 8 * k : 8 * (n - 1 - k);
}

// The byte whose lowest bit is bit low of value << shift, within the field's
// bits shift .. shift + bitLength - 1.
ByteBits BitsAt(uint64_t value, uint64_t bitLength, uint32_t shift, uint64_t low)
{
    const uint64_t from = std::max<uint64_t>(low, shift);
    const uint64_t to = std::min<uint64_t>(low + 8, uint64_t(shift) + bitLength);
    if (from >= to) {
        return {0, 0};
    }
    const auto mask = static_cast<uint8_t>(((1u << (to - from)) - 1) << (from - low));
    // low is a multiple of 8 and shift below 8: below shift only low 0 lies.
    const uint64_t shifted = low >= shift ? ShiftRight(value, low - shift) : value << (shift - low);
    return {mask, static_cast<uint8_t>(shifted & mask)};
}

// Whether a field holds bit 7 of the last byte it is written into.
bool ClosesLastByte(uint64_t bitLength, uint32_t shift, bool lowHigh)
{
    return lowHigh ? (uint64_t(shift) + bitLength) % 8 == 0 : uint64_t(shift) + bitLength >= 8;
}

} // namespace

MessageWriter::MessageWriter(unsigned char* buffer, size_t writable, size_t limit, size_t index)
    : buffer_(buffer), writable_(buffer != nullptr ? std::min(writable, limit) : 0), limit_(limit), index_(index),
      stepsLeft_(diag_limits::MaxEncodeSteps)
{
}

bool MessageWriter::TakeStep()
{
    if (index_ >= limit_) {
        return false;
    }
    if (stepsLeft_ == 0) {
        ranOut_ = true;
        return false;
    }
    --stepsLeft_;
    return true;
}

void MessageWriter::Advance(uint64_t bytes)
{
    if (uint64_t(index_) + bytes > limit_) {
        passed_ = true;
    }
    if (index_ < limit_) {
        index_ = static_cast<size_t>(std::min<uint64_t>(uint64_t(index_) + bytes, limit_));
    }
}

MessageWriter::Position MessageWriter::Hold() const
{
    Position position;
    position.index = index_;
    if (index_ < taken_.size()) {
        position.taken.assign(taken_.begin() + static_cast<std::ptrdiff_t>(index_), taken_.end());
    }
    return position;
}

void MessageWriter::Rewind(const Position& position)
{
    if (position.index > index_) {
        return;
    }
    index_ = position.index;
    resume_ = false;
    taken_.resize(index_, 0);
    taken_.insert(taken_.end(), position.taken.begin(), position.taken.end());
}

MessageWriter::Detour MessageWriter::StepAside(uint64_t byteIndex)
{
    const Detour detour{index_, resumeAt_, resume_};
    resume_ = false;
    index_ = static_cast<size_t>(std::min<uint64_t>(byteIndex, limit_));
    return detour;
}

size_t MessageWriter::StepBack(const Detour& detour)
{
    const size_t reached = index_;
    index_ = detour.index;
    resumeAt_ = detour.resumeAt;
    resume_ = detour.resume;
    return reached;
}

void MessageWriter::MoveTo(uint64_t byteIndex)
{
    if (byteIndex <= index_) {
        return;
    }
    // The bytes passed over belong to what moved on (a gap inside a
    // structure, its padding): no later field goes back into them.
    const size_t from = index_;
    Advance(byteIndex - index_);
    if (taken_.size() < index_) {
        taken_.resize(index_, 0);
    }
    for (size_t at = from; at < index_; ++at) {
        if (taken_[at] == 0) {
            taken_[at] = 0xFF;
        }
    }
}

void MessageWriter::Seek(uint64_t byteIndex, uint64_t bitLength, uint32_t bitPosition, bool lowHigh, uint64_t used)
{
    if (resume_) {
        index_ = std::max(index_, resumeAt_);
        resume_ = false;
    }
    if (byteIndex >= index_) {
        MoveTo(byteIndex);
        return;
    }
    const uint32_t shift = bitPosition % 8;
    const uint64_t n = FieldBytes(bitLength, shift);
    if (n == 0 || n > kMaxSharedBytes) {
        return;
    }
    for (uint64_t k = 0; k < n; ++k) {
        const uint64_t at = byteIndex + k;
        const uint8_t mask = BitsAt(used, bitLength, shift, LowestBitOfByte(k, n, lowHigh)).bits;
        if (at >= limit_ || (at < taken_.size() && (taken_[at] & mask) != 0)) {
            return;
        }
    }
    resumeAt_ = index_;
    resume_ = true;
    index_ = static_cast<size_t>(byteIndex);
}

void MessageWriter::PutField(uint64_t value, uint64_t bitLength, uint32_t bitPosition, bool lowHigh, uint64_t used,
                             bool write)
{
    const uint32_t shift = bitPosition % 8;
    const uint64_t n = FieldBytes(bitLength, shift);
    const uint64_t start = index_;
    // Only bytes below the limit are placed; the rest of a long field is
    // passed over in one step.
    const uint64_t reach = std::min<uint64_t>(n, start < limit_ ? limit_ - start : 0);
    if (reach < n) {
        passed_ = true;
    }
    if (reach > 0) {
        if (taken_.size() < start + reach) {
            taken_.resize(static_cast<size_t>(start + reach), 0);
        }
        for (uint64_t k = 0; k < reach; ++k) {
            const uint64_t low = LowestBitOfByte(k, n, lowHigh);
            ByteBits bits = BitsAt(value, bitLength, shift, low);
            if (used != AllBits) {
                const uint8_t own = BitsAt(used, bitLength, shift, low).bits;
                bits.mask &= own;
                bits.bits &= own;
            }
            const size_t at = static_cast<size_t>(start + k);
            taken_[at] = static_cast<uint8_t>(taken_[at] | bits.mask);
            if (write && at < writable_) {
                buffer_[at] = bits.mask == 0xFF ? bits.bits : static_cast<unsigned char>(buffer_[at] | bits.bits);
            }
        }
        extent_ = std::max(extent_, start + reach);
    }
    if (n > 0) {
        Advance(ClosesLastByte(bitLength, shift, lowHigh) ? n : n - 1);
    }
    if (resume_) {
        index_ = std::max(index_, resumeAt_);
        resume_ = false;
    }
}

void MessageWriter::WriteField(uint64_t value, uint64_t bitLength, uint32_t bitPosition, bool lowHigh, uint64_t used)
{
    PutField(value, bitLength, bitPosition, lowHigh, used, true);
}

void MessageWriter::SkipField(uint64_t bitLength, uint32_t bitPosition, bool lowHigh, uint64_t used)
{
    PutField(0, bitLength, bitPosition, lowHigh, used, false);
}
