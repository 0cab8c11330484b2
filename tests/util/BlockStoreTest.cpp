// The block store: aligned, zeroed, distinct pieces; blocks that grow;
// refusals the caller falls back from; a release that starts afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "util/BlockStore.h"
#include "util/Platform.h"

namespace {

TEST(BlockStoreTest, PiecesAreAlignedZeroedAndApart)
{
    BlockStore store;
    std::set<std::uintptr_t> starts;
    // The sizes mix odd lengths with multiples of 8 and 16, so that most pieces end off a 16-byte
    // boundary and the next start has to be rounded up.
    const std::size_t sizes[] = {1, 7, 16, 17, 296, 72, 240, 1000};
    char* previous = nullptr;
    std::size_t previousSize = 0;
    for (int round = 0; round < 200; ++round) {
        for (std::size_t size : sizes) {
            auto* piece = static_cast<char*>(store.Allocate(size));
            ASSERT_NE(piece, nullptr) << "size " << size;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % alignof(std::max_align_t), 0u) << "size " << size;
            for (std::size_t i = 0; i < size; ++i) {
                // Earlier pieces stay filled with 0xA5, so memory given out twice without being
                // cleared shows up here as a byte that is not zero.
                ASSERT_EQ(piece[i], 0) << "size " << size << " byte " << i;
            }
            // Writing the whole piece must leave the piece before it alone.
            std::memset(piece, 0xA5, size);
            if (previous) {
                EXPECT_EQ(static_cast<unsigned char>(previous[previousSize - 1]), 0xA5u);
            }
            // The second member is false when the address was already in the set, so all 1600
            // pieces must start at different places.
            EXPECT_TRUE(starts.insert(reinterpret_cast<std::uintptr_t>(piece)).second);
            previous = piece;
            previousSize = size;
        }
    }
    // One round asks for 1649 bytes. With starts rounded up to 16 bytes it takes 1712, so the
    // bound of 1665 a round lies between the two.
    EXPECT_GE(store.GetBlockBytes(), std::size_t(200) * 1665);
}

TEST(BlockStoreTest, PiecesKeepTheAlignmentAskedFor)
{
    BlockStore store;
    // Small alignments come before larger ones, so that a short piece leaves the next free place
    // uneven and the following request needs padding.
    const std::size_t alignments[] = {1, 8, 2, 16, 4, 8};
    for (int round = 0; round < 1000; ++round) {
        for (std::size_t alignment : alignments) {
            void* piece = store.Allocate(static_cast<std::size_t>(round % 13) + 1, alignment);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % alignment, 0u) << alignment;
        }
    }
    // Eight-byte objects of 72 bytes lie back to back.
    auto* first = static_cast<char*>(store.Allocate(72, 8));
    auto* second = static_cast<char*>(store.Allocate(72, 8));
    // 72 is a multiple of 8, so no padding is needed; rounding to 16 would put the pieces 80 bytes
    // apart. This holds only while both come from the same block.
    EXPECT_EQ(second - first, 72);
}

TEST(BlockStoreTest, RefusesWhatItCannotHold)
{
    BlockStore store;
    EXPECT_EQ(store.Allocate(0), nullptr);
    // An alignment has to be a power of two and at most that of std::max_align_t; 3, 0 and twice
    // the maximum each break this.
    EXPECT_EQ(store.Allocate(8, 3), nullptr);
    EXPECT_EQ(store.Allocate(8, 0), nullptr);
    EXPECT_EQ(store.Allocate(8, 2 * alignof(std::max_align_t)), nullptr);
    // One byte more than 32 MiB is refused. SIZE_MAX also covers the sum of size and padding,
    // which would wrap round to a small number.
    EXPECT_EQ(store.Allocate((std::size_t(32) << 20) + 1), nullptr);
    EXPECT_EQ(store.Allocate(SIZE_MAX), nullptr);
    EXPECT_EQ(store.GetBlockBytes(), 0u);
}

TEST(BlockStoreTest, GrowsPastTheHugePageSizeAndReleasesAll)
{
    BlockStore store;
    // More than 2 MiB in pieces, so that blocks of huge-page size are taken.
    for (int i = 0; i < 20000; ++i) {
        auto* piece = static_cast<char*>(store.Allocate(300));
        ASSERT_NE(piece, nullptr);
        piece[0] = 1;
        piece[299] = 2;
    }
    EXPECT_GE(store.GetBlockBytes(), std::size_t(20000) * 300);
    store.Release();
    EXPECT_EQ(store.GetBlockBytes(), 0u);
    auto* again = static_cast<char*>(store.Allocate(64));
    ASSERT_NE(again, nullptr);
    // The released pieces had a 1 in their first byte, so memory used again after Release must be
    // cleared once more.
    EXPECT_EQ(again[0], 0);
}

TEST(BlockStoreTest, LargeBlocksOfThePlatformAreZeroedAndWritable)
{
    // The last size is 4 MiB and one 4096-byte page, so it is no multiple of 2 MiB, unlike the
    // size before it.
    const std::size_t sizes[] = {4096, 65536, std::size_t(2) << 20, (std::size_t(4) << 20) + 4096};
    for (std::size_t size : sizes) {
        auto* block = static_cast<unsigned char*>(platform::AllocateLargeBlock(size));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 4096, 0u) << size;
        EXPECT_EQ(block[0], 0u);
        EXPECT_EQ(block[size - 1], 0u);
        block[0] = 1;
        block[size - 1] = 1;
        platform::ReleaseLargeBlock(block, size);
    }
    EXPECT_EQ(platform::AllocateLargeBlock(0), nullptr);
}

} // namespace
