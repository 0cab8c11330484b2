/*
 * Checks how runs of bits in a payload are reserved, searched and listed, in both bit directions.
 * Bits are numbered from 0, eight to a byte. A low-to-high run simply counts up, while the other
 * kind counts up to the end of its byte and goes on at the lowest bit of the byte before. Occupy
 * reserves a run at a given place and FindFreeBits picks the place itself; the lookups, the next
 * free bit and ForEachBit then have to agree with what was reserved. The table tests use a new
 * ByteOrderManager for each case, so no case depends on another.
 */
#include "util/ByteOrderManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bits = std::vector<uint32_t>;

// Both ends are included: Range(3, 6) gives 3, 4, 5, 6.
Bits Range(uint32_t first, uint32_t last)
{
    Bits bits;
    for (uint32_t b = first; b <= last; ++b) {
        bits.push_back(b);
    }
    return bits;
}

// Callers pass the lower bits first, because the result is compared with positions in rising
// order, not in the order of the walk.
Bits Concat(Bits a, const Bits& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// firstBit and lastBit follow the walk, so lastBit can be the smaller one, while positions rise.
// For a refused case only the first five fields are read.
struct WalkCase {
    const char* name;
    bool lowToHigh;
    uint32_t startBit;
    uint32_t count;
    bool accepted;
    Bits positions;
    uint32_t firstBit;
    uint32_t lastBit;
};

TEST(ByteOrderManager, BitWalks)
{
    // Big endian, 10 bits from bit 20: bits 20-23 give four, then the byte before gives 8-13, so
    // the walk ends at 13. With 13 bits from bit 12, bits 12-15 and 0-7 give only twelve and no
    // byte is left for the last one. The final case would run 16 past the largest 32-bit number.
    const WalkCase cases[] = {
        {"little endian in one byte", true, 3, 4, true, Range(3, 6), 3, 6},
        {"little endian over bytes", true, 3, 10, true, Range(3, 12), 3, 12},
        {"big endian in one byte", false, 4, 4, true, Range(4, 7), 4, 7},
        {"big endian one bit", false, 7, 1, true, {7}, 7, 7},
        {"big endian whole byte 0", false, 0, 8, true, Range(0, 7), 0, 7},
        {"big endian into the byte before", false, 12, 12, true, Concat(Range(0, 7), Range(12, 15)), 12, 7},
        {"big endian over three bytes", false, 20, 20, true, Concat(Concat(Range(0, 7), Range(8, 15)), Range(20, 23)),
            20, 7},
        {"big endian partial bytes", false, 20, 10, true, Concat(Range(8, 13), Range(20, 23)), 20, 13},
        {"big endian leaving byte 0", false, 0, 9, false, {}, 0, 0},
        {"big endian leaving byte 0 from bit 4", false, 4, 5, false, {}, 0, 0},
        {"big endian leaving byte 0 from byte 1", false, 12, 13, false, {}, 0, 0},
        {"zero bits", true, 0, 0, false, {}, 0, 0},
        {"past the last bit number", true, 0xFFFFFFF0u, 0x20, false, {}, 0, 0},
    };
    for (const WalkCase& c : cases) {
        ByteOrderManager occupancy;
        EXPECT_EQ(occupancy.Occupy(c.count, c.lowToHigh, c.startBit), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_TRUE(occupancy.GetRuns().empty()) << c.name;
            EXPECT_EQ(occupancy.GetNextFreeBit(), 0u) << c.name;
            continue;
        }
        ASSERT_EQ(occupancy.GetRuns().size(), 1u) << c.name;
        const BitRun& run = *occupancy.GetRuns().front();
        EXPECT_EQ(run.GetPositions(), c.positions) << c.name;
        EXPECT_EQ(run.GetBitCount(), c.count) << c.name;
        EXPECT_EQ(run.IsLowToHigh(), c.lowToHigh) << c.name;
        EXPECT_EQ(run.GetFirstBit(), c.firstBit) << c.name;
        EXPECT_EQ(run.GetLastBit(), c.lastBit) << c.name;
        // The next free bit follows the highest bit used, not the end of the walk: 12 big endian
        // bits from bit 12 end at bit 7, but the next free bit is 16.
        EXPECT_EQ(occupancy.GetNextFreeBit(), c.positions.back() + 1) << c.name;
        // Forty bits reach past the highest bit of every accepted case (23), so the bits on both
        // sides of a run are checked as well.
        for (uint32_t bit = 0; bit < 40; ++bit) {
            const bool inRun = std::find(c.positions.begin(), c.positions.end(), bit) != c.positions.end();
            EXPECT_EQ(run.ContainsBit(bit), inRun) << c.name << " bit " << bit;
            EXPECT_EQ(occupancy.IsOccupied(bit), inRun) << c.name << " bit " << bit;
        }
    }
}

TEST(ByteOrderManager, OverlapIsRefusedAndChangesNothing)
{
    ByteOrderManager occupancy;
    ASSERT_TRUE(occupancy.Occupy(4, true, 0));
    EXPECT_FALSE(occupancy.Occupy(4, true, 2)) << "start bit taken";
    EXPECT_FALSE(occupancy.Occupy(1, false, 0)) << "start bit taken";
    ASSERT_TRUE(occupancy.Occupy(4, true, 8));
    EXPECT_FALSE(occupancy.Occupy(6, true, 4)) << "bits 8 and 9 are taken";
    // Big endian from bit 12 runs into bits 0-3 after bit 15.
    EXPECT_FALSE(occupancy.Occupy(12, false, 12));
    // The refused calls must not leave part of a run behind: only bits 0-3 and 8-11 are taken.
    EXPECT_EQ(occupancy.GetRuns().size(), 2u);
    EXPECT_EQ(occupancy.GetNextFreeBit(), 12u);
    // Bits 12-15 are the ones the refused big endian walk passed first, so this succeeds only if
    // that walk reserved nothing.
    EXPECT_TRUE(occupancy.Occupy(4, false, 12));
    EXPECT_EQ(occupancy.GetNextFreeBit(), 16u);
}

// nextFreeBit is the value after the find has been reserved; when the find fills a gap, it still
// comes from the taken runs above it.
struct FreeCase {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> taken;  // {start, count}, little endian
    uint32_t count;
    bool lowToHigh;
    uint32_t startBit;
    uint32_t firstBit;
    uint32_t lastBit;
    uint32_t nextFreeBit;
};

TEST(ByteOrderManager, FindFreeBits)
{
    // In the low-to-high cases startBit equals firstBit, in the big endian ones lastBit. The 12
    // big endian bits in an empty payload fill bits 0-11, with firstBit 8 and lastBit 7. The last
    // three cases place gaps around multiples of 64: bits 128-129 fit two bits, the single bit 64
    // does not, and 70-71 lie inside a word.
    const FreeCase cases[] = {
        {"empty", {}, 4, true, 0, 0, 3, 4},
        {"after a byte", {{0, 8}}, 4, true, 8, 8, 11, 12},
        {"in the gap", {{0, 4}, {8, 4}}, 4, true, 4, 4, 7, 12},
        {"gap too small", {{0, 4}, {6, 4}}, 4, true, 10, 10, 13, 14},
        {"big endian in an empty payload", {}, 12, false, 7, 8, 7, 12},
        {"big endian after a byte", {{0, 8}}, 8, false, 15, 8, 15, 16},
        {"gap after whole words", {{0, 128}, {130, 10}}, 2, true, 128, 128, 129, 140},
        {"gap too small after whole words", {{0, 64}, {65, 64}}, 2, true, 129, 129, 130, 131},
        {"gap inside a word", {{0, 70}, {72, 60}}, 2, true, 70, 70, 71, 132},
    };
    for (const FreeCase& c : cases) {
        ByteOrderManager occupancy;
        for (const auto& [start, count] : c.taken) {
            ASSERT_TRUE(occupancy.Occupy(count, true, start)) << c.name;
        }
        const ByteOrderManager::FreeBits found = occupancy.FindFreeBits(c.count, c.lowToHigh);
        EXPECT_TRUE(found.found) << c.name;
        EXPECT_EQ(found.startBit, c.startBit) << c.name;
        EXPECT_EQ(found.firstBit, c.firstBit) << c.name;
        EXPECT_EQ(found.lastBit, c.lastBit) << c.name;
        EXPECT_EQ(occupancy.GetNextFreeBit(), c.nextFreeBit) << c.name;
        EXPECT_EQ(occupancy.GetRuns().size(), c.taken.size() + 1) << c.name << ": the search reserves its find";
    }
}

TEST(ByteOrderManager, BitsFarOut)
{
    ByteOrderManager occupancy;
    // The run takes bits 67108867 to 67108870, far above any other bit used in these tests.
    const uint32_t far = (uint32_t(1) << 26) + 3;
    ASSERT_TRUE(occupancy.Occupy(4, true, far));
    EXPECT_TRUE(occupancy.IsOccupied(far));
    EXPECT_TRUE(occupancy.IsOccupied(far + 3));
    EXPECT_FALSE(occupancy.IsOccupied(far + 4));
    EXPECT_FALSE(occupancy.IsOccupied(far - 1));
    EXPECT_FALSE(occupancy.IsOccupied(0));
    EXPECT_FALSE(occupancy.Occupy(2, true, far + 2));
    // The search starts from the bottom, so it takes bits 0-7 and leaves the next free bit after
    // the far run.
    EXPECT_EQ(occupancy.FindFreeBits(8, true).startBit, 0u);
    EXPECT_EQ(occupancy.GetNextFreeBit(), far + 4);
    occupancy.Clear();
    // Clear has to drop both the far run and the one the search reserved at bit 0.
    EXPECT_FALSE(occupancy.IsOccupied(far));
    EXPECT_FALSE(occupancy.IsOccupied(0));
}

TEST(ByteOrderManager, FindFreeBitsOfZeroFindsNothing)
{
    ByteOrderManager occupancy;
    ASSERT_TRUE(occupancy.Occupy(4, true, 2));
    // A count of zero must not reserve an empty run either, so the run from 2 to 5 stays the only
    // one.
    const ByteOrderManager::FreeBits found = occupancy.FindFreeBits(0, true);
    EXPECT_FALSE(found.found);
    EXPECT_EQ(occupancy.GetRuns().size(), 1u);
    EXPECT_EQ(occupancy.GetNextFreeBit(), 6u);
}

TEST(ByteOrderManager, FindRunInRunOrder)
{
    ByteOrderManager empty;
    EXPECT_TRUE(empty.FindRun(0).free);
    EXPECT_EQ(empty.FindRunIterator(0), empty.GetRuns().end());

    // The runs are added out of order, so the indexes show that by default they are sorted by
    // lowest bit and not by time of adding.
    ByteOrderManager byLowest;
    ASSERT_TRUE(byLowest.Occupy(4, true, 16));
    ASSERT_TRUE(byLowest.Occupy(4, true, 0));
    ASSERT_TRUE(byLowest.Occupy(4, true, 8));
    EXPECT_EQ(byLowest.FindRun(1).index, 0u);
    EXPECT_EQ(byLowest.FindRun(9).index, 1u);
    EXPECT_EQ(byLowest.FindRun(17).index, 2u);
    EXPECT_FALSE(byLowest.FindRun(17).free);
    EXPECT_TRUE(byLowest.FindRun(5).free);

    // A comparison given to the constructor replaces that order: the run at bit 16 now has index 0
    // and the run at bit 0 has index 2.
    ByteOrderManager byHighestFirst(
        [](const BitRun& a, const BitRun& b) { return a.GetLowestBit() > b.GetLowestBit(); });
    ASSERT_TRUE(byHighestFirst.Occupy(4, true, 0));
    ASSERT_TRUE(byHighestFirst.Occupy(4, true, 16));
    ASSERT_TRUE(byHighestFirst.Occupy(4, true, 8));
    EXPECT_EQ(byHighestFirst.FindRun(17).index, 0u);
    EXPECT_EQ(byHighestFirst.FindRun(9).index, 1u);
    EXPECT_EQ(byHighestFirst.FindRun(1).index, 2u);
}

TEST(ByteOrderManager, FreeTests)
{
    ByteOrderManager occupancy;
    ASSERT_TRUE(occupancy.Occupy(4, true, 4));
    EXPECT_TRUE(IsBitFree(3, occupancy));
    EXPECT_FALSE(IsBitFree(4, occupancy));
    // An empty list has no taken bit, so it counts as free.
    EXPECT_TRUE(AllBitsFree(Bits{}, occupancy));
    EXPECT_TRUE(AllBitsFree(Bits{0, 1, 2, 3, 8}, occupancy));
    EXPECT_FALSE(AllBitsFree(Bits{0, 7}, occupancy));
    // The iterator form takes a half-open range; bits 8-10 lie just above the run 4-7.
    const uint32_t range[] = {8, 9, 10};
    EXPECT_TRUE(AllBitsFree(std::begin(range), std::end(range), occupancy));
    occupancy.Clear();
    EXPECT_TRUE(occupancy.GetRuns().empty());
    EXPECT_EQ(occupancy.GetNextFreeBit(), 0u);
}

TEST(ByteOrderManager, ForEachBitVisitsOnePastTheLast)
{
    ByteOrderManager occupancy;
    ASSERT_TRUE(occupancy.Occupy(2, true, 0));
    ASSERT_TRUE(occupancy.Occupy(2, true, 8));  // highest used bit 9
    std::string seen;
    // The position counts down within a byte, as 7 minus the bit number modulo 8, so bit 0 is
    // reported as 0:7 and bit 9 as 1:6. The owner is the index of the run, or reserved_bit_tag for
    // a free bit.
    occupancy.ForEachBit([&](uint32_t byte, uint32_t position, size_t owner) {
        seen += std::to_string(byte) + ":" + std::to_string(position) + ":" +
            (owner == ByteOrderManager::reserved_bit_tag ? std::string("-") : std::to_string(owner)) + " ";
    });
    // Eleven visits: bits 0 to 9 and then the free bit 10, shown as 1:5.
    EXPECT_EQ(seen, "0:7:0 0:6:0 0:5:- 0:4:- 0:3:- 0:2:- 0:1:- 0:0:- 1:7:1 1:6:1 1:5:- ");

    ByteOrderManager empty;
    int visits = 0;
    empty.ForEachBit([&](uint32_t, uint32_t, size_t) { ++visits; });
    EXPECT_EQ(visits, 1) << "an empty occupancy still visits bit 0";
    // A call without a callback must return without trying to call it.
    empty.ForEachBit({});
}

} // namespace
