// The byte writer behind both encoders of the diagnostic model: places one
// field after another at a running byte index of a caller's buffer.
//
// A field of L bits with bit position p (its bit inside its first byte) is
// written as L / 8 whole bytes and, when L is not a multiple of 8, a last
// part of L mod 8 bits that is shifted left by p mod 8 and added to the byte
// at the index. High-low fields put their most significant whole byte first
// and end with their least significant bits; low-high fields put their least
// significant byte first and end with their most significant bits. The index
// moves past a byte that a field ends inside when p mod 8 plus the bits
// written into that byte reach 8, so two 4-bit fields at bit positions 0 and
// 4 share one byte and the next field starts in the next.
//
// Nothing is written at or beyond the limit, the index never passes it, and
// every field counts against a step budget, so no model can make the writer
// loop or write without end.
#pragma once

#include <cstddef>
#include <cstdint>

class MessageWriter {
public:
    // buffer holds at least limit bytes; writing starts at index.
    MessageWriter(unsigned char* buffer, size_t limit, size_t index);

    // Writes the low bitLength bits of value (bits beyond 64 are 0).
    void WriteField(uint64_t value, uint64_t bitLength, uint32_t bitPosition, bool lowHigh);

    // Moves on as WriteField would without writing (a field without value).
    void SkipField(uint64_t bitLength, uint32_t bitPosition);

    // Moves the index forward to byteIndex; never backwards.
    void MoveTo(uint64_t byteIndex);

    // Takes one step of the budget; false once the budget is used up or the
    // index reached the limit, when nothing more could be written.
    bool TakeStep();

    size_t GetIndex() const { return index_; }

private:
    void Advance(uint64_t bytes);
    void AddToByte(uint8_t bits);

    unsigned char* buffer_; // not owned
    size_t limit_;
    size_t index_;
    uint64_t stepsLeft_;
};

// value >> shift, 0 for a shift of 64 or more.
constexpr uint64_t ShiftRight(uint64_t value, uint64_t shift)
{
    return shift >= 64 ? 0 : value >> shift;
}

// The mask of the low count bits; all 64 bits for 64 or more.
constexpr uint64_t LowBitsMask(uint64_t count)
{
    return count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
}
