#include "util/BlockStore.h"

#include <cstdint>

#include "util/Platform.h"

#if QUARVEL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Small files stay in one small block; large ones reach blocks of huge pages soon.
constexpr std::size_t kFirstBlockSize = std::size_t(64) << 10;
constexpr std::size_t kLargestBlockSize = std::size_t(32) << 20;
constexpr std::size_t kAlignment = alignof(std::max_align_t);

} // namespace

void* BlockStore::Allocate(std::size_t size, std::size_t alignment)
{
    if (size == 0 || size > kLargestBlockSize || alignment == 0 || alignment > kAlignment
        || (alignment & (alignment - 1)) != 0) {
        return nullptr;
    }
    // Blocks start page-aligned, so aligning the offset aligns the address.
    std::size_t skip = (alignment - reinterpret_cast<std::uintptr_t>(next_) % alignment) % alignment;
    if (static_cast<std::size_t>(end_ - next_) < skip + size) {
        std::size_t blockSize = nextBlockSize_ == 0 ? kFirstBlockSize : nextBlockSize_;
        while (blockSize < size) {
            blockSize *= 2;
        }
        // Room in the list first, so that a block once taken is always recorded.
        blocks_.reserve(blocks_.size() + 1);
        void* base = platform::AllocateLargeBlock(blockSize);
        if (!base) {
            return nullptr;
        }
        blocks_.push_back(Block{base, blockSize});
        blockBytes_ += blockSize;
        next_ = static_cast<char*>(base);
        end_ = next_ + blockSize;
        nextBlockSize_ = blockSize < kLargestBlockSize ? blockSize * 2 : blockSize;
        skip = 0;
    }
    void* object = next_ + skip;
    next_ += skip + size;
    return object;
}

void BlockStore::Release()
{
    for (const Block& block : blocks_) {
#if QUARVEL_ADDRESS_SANITIZER
        ASAN_UNPOISON_MEMORY_REGION(block.base, block.size);
#endif
        platform::ReleaseLargeBlock(block.base, block.size);
    }
    blocks_.clear();
    next_ = nullptr;
    end_ = nullptr;
    nextBlockSize_ = 0;
    blockBytes_ = 0;
}

void BlockStore::MarkDestroyed(void* object, std::size_t size)
{
#if QUARVEL_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(object, size);
#else
    (void)object;
    (void)size;
#endif
}
