// Which bits of a message payload fields already take, each field a BitRun,
// and where a field of a given length still fits. The diagnostic library lays
// out and checks the parameters of service messages with it; the desktop
// program's payload layout view reads it bit by bit.
#pragma once

#include "util/BitRun.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ByteOrderManager {
public:
    // The order of the runs; the default orders them by their lowest bit.
    using RunOrder = std::function<bool(const BitRun&, const BitRun&)>;
    using Runs = std::vector<std::unique_ptr<BitRun>>;  // owned, kept in RunOrder

    struct RunLookup {
        size_t index;  // position in run order; meaningless when free
        bool free;
    };

    struct FreeBits {
        uint32_t startBit;  // first bit for low-to-high, last bit for big-endian
        uint32_t lastBit;
        uint32_t firstBit;
        bool found;
    };

    // Owner value of ForEachBit for a bit that no run holds.
    static constexpr size_t reserved_bit_tag = static_cast<size_t>(-1);

    explicit ByteOrderManager(RunOrder order = RunOrder());

    ByteOrderManager(const ByteOrderManager&) = delete;
    ByteOrderManager& operator=(const ByteOrderManager&) = delete;

    const Runs& GetRuns() const { return runs_; }

    // One past the highest bit ever occupied; 0 when empty.
    uint32_t GetNextFreeBit() const { return nextFreeBit_; }

    // The first run in order that contains the bit, {index, false}; free true
    // when none does.
    RunLookup FindRun(uint32_t bit) const;

    // The first run that contains the bit, or the end of the runs.
    Runs::const_iterator FindRunIterator(uint32_t bit) const;

    bool IsOccupied(uint32_t bit) const;

    // Takes count bits from startBit: upward for low-to-high; for big-endian
    // from startBit (least significant) toward the most significant bit, bit 7
    // of a byte going on at bit 0 of the byte before. False, with nothing
    // changed, when count is 0, a bit is taken, or a big-endian run would
    // leave byte 0.
    bool Occupy(uint32_t count, bool lowToHigh, uint32_t startBit);

    // Finds the first gap of count free bits below the next free bit (else
    // takes the bits from the next free bit on) and occupies it. found is false
    // for count 0.
    FreeBits FindFreeBits(uint32_t count, bool lowToHigh);

    // Calls visit(byte index, bit position 7..0, owner) for every bit from 0
    // up to and including the next free bit; owner is the index of the run
    // holding the bit, or reserved_bit_tag.
    void ForEachBit(const std::function<void(uint32_t, uint32_t, size_t)>& visit) const;

    // Removes every run.
    void Clear();

private:
    void Insert(std::unique_ptr<BitRun> run);

    // Bits below this are looked up in occupiedWords_, higher ones in the runs.
    static constexpr uint32_t kIndexedBits = uint32_t(1) << 24;

    RunOrder order_;
    Runs runs_;
    uint32_t nextFreeBit_ = 0;
    // One bit per position below kIndexedBits up to the highest taken one,
    // set when a run holds it, so that an occupancy test does not walk the runs.
    std::vector<uint64_t> occupiedWords_;
    // No free bit lies below it: where the search for free bits starts.
    uint32_t firstMaybeFree_ = 0;
};

// True when no run of the occupancy contains the bit.
bool IsBitFree(uint32_t bit, const ByteOrderManager& occupancy);

// True when no run contains any of the bits (true for none).
bool AllBitsFree(const std::vector<uint32_t>& bits, const ByteOrderManager& occupancy);

template <typename Iterator>
bool AllBitsFree(Iterator first, Iterator last, const ByteOrderManager& occupancy)
{
    for (; first != last; ++first) {
        if (occupancy.IsOccupied(static_cast<uint32_t>(*first))) {
            return false;
        }
    }
    return true;
}
