/*
 * Works on one field's sorted bit list: binary search for membership, the two ends for the
 * extremes, and a search limited to one byte for big-endian ends.
 */
#include "util/BitRun.h"

#include <algorithm>

BitRun::BitRun(bool lowToHigh, uint32_t bitCount, std::vector<uint32_t> positions)
    : lowToHigh_(lowToHigh), bitCount_(bitCount), positions_(std::move(positions))
{
}

bool BitRun::ContainsBit(uint32_t bit) const
{
    return std::binary_search(positions_.begin(), positions_.end(), bit);
}

uint32_t BitRun::GetLowestBit() const
{
    return positions_.empty() ? 0 : positions_.front();
}

uint32_t BitRun::GetHighestBit() const
{
    return positions_.empty() ? 0 : positions_.back();
}

uint32_t BitRun::GetFirstBit() const
{
    if (positions_.empty()) {
        return 0;
    }
    if (lowToHigh_) {
        return positions_.front();
    }
    // Start of the highest byte: for positions 0-7 and 12-15 the highest is 15, byteStart is 8 and
    // the result 12.
    const uint32_t byteStart = positions_.back() & ~7u;
    return *std::lower_bound(positions_.begin(), positions_.end(), byteStart);
}

uint32_t BitRun::GetLastBit() const
{
    if (positions_.empty()) {
        return 0;
    }
    if (lowToHigh_) {
        return positions_.back();
    }
    // In 32 bits the sum would wrap to 0 for the topmost byte. Positions 0-7 and 12-15 give 8,
    // hence the result 7.
    const uint64_t byteEnd = uint64_t(positions_.front() & ~7u) + 8;
    const auto after = std::lower_bound(positions_.begin(), positions_.end(), byteEnd);
    return *(after - 1);
}
