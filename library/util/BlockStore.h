// Memory for many small objects that live as long as their owner: taken in
// large, growing blocks and given back all at once. Objects placed here are
// destroyed by their owner; their bytes stay until Release. With the address
// sanitizer the bytes of a destroyed object are marked unusable, so a use
// after destruction is still reported.
#pragma once

#include <cstddef>
#include <vector>

class BlockStore {
public:
    BlockStore() = default;
    BlockStore(const BlockStore&) = delete;
    BlockStore& operator=(const BlockStore&) = delete;
    ~BlockStore() { Release(); }

    // size bytes at a multiple of alignment (a power of two up to that of
    // any object), zeroed; null for a size of 0 or above 32 MiB, or when no
    // block could be had (the caller then uses the heap).
    void* Allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t));
    // Gives every block back; pointers handed out before are then invalid.
    void Release();
    // Bytes of all blocks taken (what the store holds, used or not).
    std::size_t GetBlockBytes() const { return blockBytes_; }

    // Marks the bytes of a destroyed object as unusable for the address
    // sanitizer; nothing without it.
    static void MarkDestroyed(void* object, std::size_t size);

private:
    struct Block {
        void* base;
        std::size_t size;
    };

    std::vector<Block> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t nextBlockSize_ = 0;
    std::size_t blockBytes_ = 0;
};
