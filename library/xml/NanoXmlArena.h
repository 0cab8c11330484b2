// Block storage of elements, attribute records and small child lists (see
// NanoXmlArena.cpp). Not part of the public interface.
#pragma once

#include "xml/NanoXML.h"

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define NANOXML_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NANOXML_ASAN 1
#endif
#endif

namespace nanoxml {

struct Chunk;

// Chunks are divided into pages of this size, aligned to it; the start of
// each page names its chunk.
constexpr std::size_t kArenaPageSize = std::size_t(1) << 16;

inline Chunk* ChunkOf(const void* pointer) noexcept
{
    return *reinterpret_cast<Chunk* const*>(reinterpret_cast<uintptr_t>(pointer) & ~(kArenaPageSize - 1));
}

// Cuts objects from the pages of its current chunk; each new chunk is twice
// the size of the one before, up to maxChunk. While it is a thread's parse
// cursor, objects freed on that thread are kept for its next objects of
// their size (a document read and released while it is parsed then lives in
// a few warm pages instead of ever new ones).
class ArenaCursor {
public:
    // firstChunk and maxChunk are rounded to whole pages. hugePages: chunks of
    // whole huge pages ask the system to back them with huge pages (a cursor
    // of one large parse, which fills its chunks in one go; see LeaveChunk).
    explicit ArenaCursor(std::size_t firstChunk = kDefaultFirstChunk, std::size_t maxChunk = kDefaultMaxChunk,
                         bool hugePages = false);
    ~ArenaCursor();
    ArenaCursor(const ArenaCursor&) = delete;
    ArenaCursor& operator=(const ArenaCursor&) = delete;

    // 8-byte aligned storage of size bytes (at most kSmallObjectMax); freed with FreeSmall.
    void* Allocate(std::size_t size)
    {
        size = (size + 7) & ~std::size_t(7);
        if (size <= kRecycledMax) {
            if (Freed* freed = recycled_[size / 8]) {
                recycled_[size / 8] = freed->next;
                Unpoison(freed, size);
                return freed;
            }
        }
        if (static_cast<std::size_t>(pageEnd_ - next_) < size)
            NextPage();
        char* object = next_;
        next_ += size;
        ++cut_;
        Unpoison(object, size);
        return object;
    }

    // Keeps a freed object (still counted in its chunk) for the next Allocate
    // of its size; false, with nothing done, for a size it does not keep.
    // Only the thread that cuts from the cursor may call it.
    bool Recycle(void* pointer, std::size_t size) noexcept
    {
        size = (size + 7) & ~std::size_t(7);
        if (size > kRecycledMax || size < sizeof(Freed))
            return false;
        Freed* freed = static_cast<Freed*>(pointer);
        freed->next = recycled_[size / 8];
        recycled_[size / 8] = freed;
        PoisonKept(pointer, size);
        return true;
    }

    static constexpr std::size_t kDefaultFirstChunk = std::size_t(256) << 10;
    static constexpr std::size_t kDefaultMaxChunk = std::size_t(4) << 20;
    // The largest object size that Recycle keeps.
    static constexpr std::size_t kRecycledMax = 512;

private:
    struct Freed {
        Freed* next;
    };

    void NextPage();
    void LeaveChunk() noexcept;
    // Gives the kept objects back to their chunks.
    void ReleaseRecycled() noexcept;
#ifdef NANOXML_ASAN
    static void Unpoison(void* address, std::size_t size) noexcept;
    // A kept object: all but its link to the next one.
    static void PoisonKept(void* address, std::size_t size) noexcept;
#else
    static void Unpoison(void*, std::size_t) noexcept {}
    static void PoisonKept(void*, std::size_t) noexcept {}
#endif

    char* next_ = nullptr;
    char* pageEnd_ = nullptr;
    char* chunkEnd_ = nullptr;
    Chunk* chunk_ = nullptr;  // the chunk cut from; held until the cursor leaves it
    uint64_t cut_ = 0;        // objects cut from chunk_
    std::size_t nextChunk_;
    std::size_t maxChunk_;
    bool hugePages_;
    Freed* recycled_[kRecycledMax / 8 + 1] = {}; // per size in steps of 8 bytes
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

// Frees the objects of a release walk. It counts the objects freed in one
// chunk and gives the count back in one step when a free falls in another
// chunk and when the batch ends: releasing a large tree then costs one atomic
// operation per chunk instead of one per object, and no look-up of the
// thread's state per object. While a parse runs on the thread (a callback
// releasing what it was given), frees go through FreeSmall, which keeps them
// for the parse's next objects.
class FreeBatch {
public:
    FreeBatch() noexcept;
    ~FreeBatch();
    FreeBatch(const FreeBatch&) = delete;
    FreeBatch& operator=(const FreeBatch&) = delete;

    // Storage of bytes bytes, as AllocateStorage gave it; null is ignored.
    void Free(void* pointer, std::size_t bytes) noexcept
    {
        if (!pointer)
            return;
        if (bytes > kSmallObjectMax || cursor_) {
            // While a parse runs, its cursor keeps what it can for its next objects.
            if (bytes <= kSmallObjectMax && cursor_->Recycle(pointer, bytes))
                return;
            FreeStorage(pointer, bytes);
            return;
        }
#ifdef NANOXML_ASAN
        Poison(pointer, bytes);
#endif
        Chunk* chunk = ChunkOf(pointer);
        if (chunk != chunk_)
            MoveTo(chunk);
        ++count_;
    }

private:
    // Gives back the count of the chunk freed so far and starts counting chunk's.
    void MoveTo(Chunk* chunk) noexcept;
    static void Poison(void* pointer, std::size_t bytes) noexcept;

    Chunk* chunk_ = nullptr;
    uint64_t count_ = 0;
    ArenaCursor* cursor_;  // the parse cursor of the thread, if a parse runs; not owned
};

}  // namespace nanoxml
