// Block storage of elements, attribute records and small child lists (see
// NanoXmlArena.cpp). Not part of the public interface.
#pragma once

#include "xml/NanoXML.h"

#include <cstddef>
#include <cstdint>

namespace nanoxml {

struct Chunk;

// Cuts objects from the pages of its current chunk; each new chunk is twice
// the size of the one before, up to maxChunk.
class ArenaCursor {
public:
    // firstChunk and maxChunk are rounded to whole pages.
    explicit ArenaCursor(std::size_t firstChunk = kDefaultFirstChunk, std::size_t maxChunk = kDefaultMaxChunk);
    ~ArenaCursor();
    ArenaCursor(const ArenaCursor&) = delete;
    ArenaCursor& operator=(const ArenaCursor&) = delete;

    // 8-byte aligned storage of size bytes (at most kSmallObjectMax); freed with FreeSmall.
    void* Allocate(std::size_t size)
    {
        size = (size + 7) & ~std::size_t(7);
        if (static_cast<std::size_t>(pageEnd_ - next_) < size)
            NextPage();
        char* object = next_;
        next_ += size;
        ++cut_;
        Unpoison(object, size);
        return object;
    }

    static constexpr std::size_t kDefaultFirstChunk = std::size_t(256) << 10;
    static constexpr std::size_t kDefaultMaxChunk = std::size_t(4) << 20;

private:
    void NextPage();
    void LeaveChunk() noexcept;
    static void Unpoison(void* address, std::size_t size) noexcept;

    char* next_ = nullptr;
    char* pageEnd_ = nullptr;
    char* chunkEnd_ = nullptr;
    Chunk* chunk_ = nullptr;  // the chunk cut from; held until the cursor leaves it
    uint64_t cut_ = 0;        // objects cut from chunk_
    std::size_t nextChunk_;
    std::size_t maxChunk_;
};

// Number of chunks taken from the C library and not yet given back (all cursors).
std::size_t LiveChunks() noexcept;

// While it exists, AllocateSmall on this thread cuts from the given cursor
// (a parse's own); the previous one is restored at the end.
class ScopedParseCursor {
public:
    explicit ScopedParseCursor(ArenaCursor& cursor);
    ~ScopedParseCursor();
    ScopedParseCursor(const ScopedParseCursor&) = delete;
    ScopedParseCursor& operator=(const ScopedParseCursor&) = delete;

private:
    ArenaCursor* previous_;  // not owned
};

}  // namespace nanoxml
