// Memory of one network's converted texts and small arrays, taken in large
// growing blocks and released together: a converted network of a large file
// would otherwise hold hundreds of thousands of small heap blocks.
#pragma once

#include <cstddef>
#include <string_view>

class NetStore {
public:
    NetStore() = default;
    NetStore(const NetStore&) = delete;
    NetStore& operator=(const NetStore&) = delete;
    ~NetStore() { Clear(); }

    // A zero-terminated copy of text, which holds no zero byte, kept until Clear.
    const char* Copy(std::string_view text);
    // Room for bytes at the given alignment (a power of two, at most
    // alignof(std::max_align_t)), kept until Clear; nothing in it is destroyed.
    void* Allocate(size_t bytes, size_t alignment);
    // Releases every block; whatever was taken from the store is gone.
    void Clear();
    // Bytes of the blocks taken so far.
    size_t GetBlockBytes() const { return blockBytes_; }

private:
    struct Block {
        Block* previous;
    };
    // A new block with room for at least bytes behind its header.
    void Grow(size_t bytes);

    Block* last_ = nullptr; // owned, with the blocks before it
    char* next_ = nullptr;
    size_t left_ = 0;
    size_t nextBlockSize_ = 0;
    size_t blockBytes_ = 0;
};
