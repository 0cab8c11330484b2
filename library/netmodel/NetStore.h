// Memory of one network's converted texts and small arrays, taken in large
// growing blocks and released together: a converted network of a large file
// would otherwise hold hundreds of thousands of small heap blocks.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "util/BlockStore.h"

class NetStore {
public:
    NetStore() = default;
    NetStore(const NetStore&) = delete;
    NetStore& operator=(const NetStore&) = delete;
    ~NetStore() = default;

    // A zero-terminated copy of text, which holds no zero byte, kept until Clear.
    const char* Copy(std::string_view text);
    // Room for bytes at the given alignment (a power of two, at most
    // alignof(std::max_align_t)), kept until Clear; nothing in it is destroyed.
    // Throws std::bad_alloc when no memory can be had.
    void* Allocate(size_t bytes, size_t alignment);
    // Releases every block; whatever was taken from the store is gone.
    void Clear();
    // Bytes of the blocks taken so far.
    size_t GetBlockBytes() const { return blocks_.GetBlockBytes() + largeBytes_; }

private:
    BlockStore blocks_;
    // Pieces the block store does not take (larger than its largest block).
    std::vector<std::unique_ptr<std::max_align_t[]>> large_;
    size_t largeBytes_ = 0;
};
