// The bit positions that one field of a message payload covers, with its byte
// order. Bit number = byte index * 8 + bit index in the byte (bit 0 = least
// significant).
#pragma once

#include <cstdint>
#include <vector>

class BitRun {
public:
    // positions: ascending, no duplicates.
    BitRun(bool lowToHigh, uint32_t bitCount, std::vector<uint32_t> positions);

    // True for the little-endian layout (bits run upward from the start bit).
    bool IsLowToHigh() const { return lowToHigh_; }
    uint32_t GetBitCount() const { return bitCount_; }
    const std::vector<uint32_t>& GetPositions() const { return positions_; }

    // Bisection search in the sorted positions.
    bool ContainsBit(uint32_t bit) const;

    // Lowest and highest position; 0 for a run without positions.
    uint32_t GetLowestBit() const;
    uint32_t GetHighestBit() const;

    // Low-to-high: the lowest position. Big-endian: the lowest position in the
    // byte of the highest position.
    uint32_t GetFirstBit() const;

    // Low-to-high: the highest position. Big-endian: the highest position in
    // the byte of the lowest position.
    uint32_t GetLastBit() const;

private:
    bool lowToHigh_;
    uint32_t bitCount_;
    std::vector<uint32_t> positions_;
};
