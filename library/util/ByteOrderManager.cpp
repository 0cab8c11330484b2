/*
 * Keeps the runs of a payload in order and answers occupancy from a bitmap, walking the runs only
 * for positions beyond the bitmap's range. Occupy and FindFreeBits work out and check all
 * positions first, then hand a finished run to Insert, which alone adds to the runs, the bitmap
 * and the two search bounds. Runs go away only all together, in Clear, so until then neither bound
 * moves down.
 */
#include "util/ByteOrderManager.h"

#include <algorithm>
#include <limits>

namespace {

bool ByLowestBit(const BitRun& a, const BitRun& b)
{
    return a.GetLowestBit() < b.GetLowestBit();
}

} // namespace

// Calling an empty std::function would throw, so the default takes its place. A custom order must
// be a strict weak ordering, because Insert does a binary search with it.
ByteOrderManager::ByteOrderManager(RunOrder order) : order_(order ? std::move(order) : RunOrder(ByLowestBit)) {}

ByteOrderManager::RunLookup ByteOrderManager::FindRun(uint32_t bit) const
{
    const auto found = FindRunIterator(bit);
    if (found == runs_.end()) {
        return {0, true};
    }
    return {static_cast<size_t>(found - runs_.begin()), false};
}

ByteOrderManager::Runs::const_iterator ByteOrderManager::FindRunIterator(uint32_t bit) const
{
    return std::find_if(runs_.begin(), runs_.end(), [bit](const std::unique_ptr<BitRun>& run) {
        return run->ContainsBit(bit);
    });
}

bool ByteOrderManager::IsOccupied(uint32_t bit) const
{
    if (bit >= kIndexedBits) {
        return FindRunIterator(bit) != runs_.end();
    }
    const size_t word = bit / 64;
    // The bitmap grows only as far as runs need it, so a word past its end means a free bit.
    return word < occupiedWords_.size() && ((occupiedWords_[word] >> (bit % 64)) & 1u) != 0;
}

void ByteOrderManager::Insert(std::unique_ptr<BitRun> run)
{
    // After runs that compare equal, so equal runs keep the order they came in.
    const auto at = std::upper_bound(runs_.begin(), runs_.end(), run,
        [this](const std::unique_ptr<BitRun>& a, const std::unique_ptr<BitRun>& b) { return order_(*a, *b); });
    const uint32_t highest = run->GetHighestBit();
    const uint32_t indexedEnd = std::min(highest, kIndexedBits - 1);
    if (occupiedWords_.size() <= indexedEnd / 64) {
        occupiedWords_.resize(size_t(indexedEnd / 64) + 1, 0);
    }
    for (const uint32_t position : run->GetPositions()) {
        if (position < kIndexedBits) {
            occupiedWords_[position / 64] |= uint64_t(1) << (position % 64);
        }
    }
    runs_.insert(at, std::move(run));
    // The sum cannot wrap: both callers turn down a run that reaches the largest uint32_t.
    nextFreeBit_ = std::max(nextFreeBit_, highest + 1);
    // Stops at the first gap: with bits 0-3 and 8-11 taken it stays at 4, and filling 4-7 moves it
    // on to 12.
    while (firstMaybeFree_ < nextFreeBit_ && IsOccupied(firstMaybeFree_)) {
        ++firstMaybeFree_;
    }
}

bool ByteOrderManager::Occupy(uint32_t count, bool lowToHigh, uint32_t startBit)
{
    if (count == 0 || IsOccupied(startBit)) {
        return false;
    }
    // The next free bit (highest + 1) must stay representable.
    constexpr uint32_t kLimit = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> positions;
    positions.reserve(count);
    if (lowToHigh) {
        // Compared by subtraction so that nothing overflows: from start bit 4294967290, 5 bits
        // pass (4 < 5) and 6 are refused.
        if (count - 1 >= kLimit - startBit) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            if (IsOccupied(startBit + i)) {
                return false;
            }
            positions.push_back(startBit + i);
        }
    } else {
        // After bit 7 of a byte, going back 15 reaches bit 0 of the byte before: 12 bits from bit
        // 12 take 12-15, then 0-7. The count is tested before the step, so a run may end exactly
        // on bit 7 of byte 0.
        uint32_t position = startBit;
        for (;;) {
            if (IsOccupied(position)) {
                break;
            }
            positions.push_back(position);
            if (positions.size() == count) {
                break;
            }
            if ((position & 7u) != 7u) {
                ++position;
            } else if (position >= 8) {
                position -= 15;
            } else {
                return false; // would continue before byte 0
            }
        }
        if (positions.size() < count) {
            return false;
        }
        // The walk across bytes collects positions out of order, but BitRun needs them ascending
        // for its searches.
        std::sort(positions.begin(), positions.end());
        if (positions.back() == kLimit) {
            return false;
        }
    }
    Insert(std::make_unique<BitRun>(lowToHigh, count, std::move(positions)));
    return true;
}

ByteOrderManager::FreeBits ByteOrderManager::FindFreeBits(uint32_t count, bool lowToHigh)
{
    if (count == 0) {
        return {0, 0, 0, false};
    }
    // Used when no gap is long enough. The bit just below nextFreeBit_ is taken, so no shorter gap
    // touches this start.
    uint32_t start = nextFreeBit_;
    uint32_t freeInRow = 0;
    // Every bit below firstMaybeFree_ is taken.
    for (uint64_t bit = firstMaybeFree_; bit < nextFreeBit_;) {
        // Whole words of taken bits are passed over at once.
        if (bit % 64 == 0 && bit / 64 < occupiedWords_.size() && occupiedWords_[bit / 64] == ~uint64_t(0)) {
            freeInRow = 0;
            bit += 64;
            continue;
        }
        freeInRow = IsOccupied(static_cast<uint32_t>(bit)) ? 0 : freeInRow + 1;
        if (freeInRow == count) {
            // With bits 0-3 and 8-11 taken and count 4, the row is full at bit 7, so start is 7 -
            // 4 + 1 = 4.
            start = static_cast<uint32_t>(bit - count + 1);
            break;
        }
        ++bit;
    }
    if (count - 1 >= std::numeric_limits<uint32_t>::max() - start) {
        return {0, 0, 0, false};
    }
    std::vector<uint32_t> positions(count);
    for (uint32_t i = 0; i < count; ++i) {
        positions[i] = start + i;
    }
    auto run = std::make_unique<BitRun>(lowToHigh, count, std::move(positions));
    const uint32_t first = run->GetFirstBit();
    const uint32_t last = run->GetLastBit();
    Insert(std::move(run));
    return {lowToHigh ? first : last, last, first, true};
}

void ByteOrderManager::ForEachBit(const std::function<void(uint32_t, uint32_t, size_t)>& visit) const
{
    if (!visit) {
        return;
    }
    for (uint32_t bit = 0;; ++bit) {
        const RunLookup owner = FindRun(bit);
        visit(bit / 8, 7 - bit % 8, owner.free ? reserved_bit_tag : owner.index);
        // Tested after the visit, so an empty payload still gets one call, for bit 0.
        if (bit >= nextFreeBit_) {
            break;
        }
    }
}

void ByteOrderManager::Clear()
{
    runs_.clear();
    occupiedWords_.clear();
    firstMaybeFree_ = 0;
    nextFreeBit_ = 0;
}

bool IsBitFree(uint32_t bit, const ByteOrderManager& occupancy)
{
    return !occupancy.IsOccupied(bit);
}

bool AllBitsFree(const std::vector<uint32_t>& bits, const ByteOrderManager& occupancy)
{
    return AllBitsFree(bits.begin(), bits.end(), occupancy);
}
