// Storage of elements, attribute records and small child lists.
//
// Objects are cut one after the other from large chunks taken from the C
// library, each twice the size of the one before up to a limit, so a large
// document costs a few dozen allocations instead of one per 64 KB. A chunk is
// divided into 64 KB pages aligned to their size; an object never crosses a
// page, and the start of each page names its chunk, so an object finds its
// chunk by masking its address. Each chunk counts its live objects and is
// given back when the count drops to zero. A large parse cuts from a cursor of
// its own; everything else shares one cursor under a lock. Freed space is not
// reused before its whole chunk is free: a parsed document is freed as a
// whole, and per-object frees then cost one atomic decrement. A parse makes
// millions of small objects without ever freeing one, which is where a
// general-purpose allocator is slowest. The one exception is a parse whose
// callback releases elements as they complete: what the parse's thread frees
// meanwhile is kept by the parse's cursor, still counted in its chunk, and
// cut again before any new space.
#include "xml/NanoXmlArena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <sys/mman.h>

#ifdef NANOXML_ASAN
#include <sanitizer/asan_interface.h>
#define NANOXML_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define NANOXML_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define NANOXML_POISON(address, size) ((void)(address), (void)(size))
#define NANOXML_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace nanoxml {

namespace {

constexpr std::size_t kPageSize = kArenaPageSize;
constexpr std::size_t kHugePageSize = std::size_t(2) << 20;
// The page header: the chunk the page belongs to, padded to 16 bytes.
constexpr std::size_t kPageHeader = 16;
// Added to a chunk's count while a cursor cuts from it, so that objects
// freed meanwhile never bring it to zero.
constexpr uint64_t kHeld = uint64_t(1) << 62;

static_assert(kSmallObjectMax + kPageHeader + 64 <= kPageSize, "a page holds the largest small object");

std::size_t WholePages(std::size_t size)
{
    size = (size + kPageSize - 1) & ~(kPageSize - 1);
    return size < kPageSize ? kPageSize : size;
}

}  // namespace

// Lives at the start of the chunk's first page, after its page header.
struct Chunk {
    std::atomic<uint64_t> live;  // objects cut and not freed, plus kHeld while a cursor cuts from it
    std::size_t size;
};

namespace {

constexpr std::size_t kFirstObject = (kPageHeader + sizeof(Chunk) + 15) & ~std::size_t(15);

Chunk*& PageChunk(void* page)
{
    return *static_cast<Chunk**>(page);
}

std::atomic<std::size_t> liveChunks{0};

void FreeChunk(Chunk* chunk) noexcept
{
    liveChunks.fetch_sub(1, std::memory_order_relaxed);
    void* memory = reinterpret_cast<char*>(chunk) - kPageHeader;
    NANOXML_UNPOISON(memory, chunk->size);
    chunk->~Chunk();
    std::free(memory);
}

// Gives back count objects of the chunk, which goes when none is left.
void GiveBack(Chunk* chunk, uint64_t count) noexcept
{
    if (chunk->live.fetch_sub(count, std::memory_order_acq_rel) == count)
        FreeChunk(chunk);
}

}  // namespace

std::size_t LiveChunks() noexcept
{
    return liveChunks.load(std::memory_order_relaxed);
}

ArenaCursor::ArenaCursor(std::size_t firstChunk, std::size_t maxChunk, bool hugePages)
    : nextChunk_(WholePages(firstChunk)), maxChunk_(WholePages(maxChunk)), hugePages_(hugePages)
{
    if (maxChunk_ < nextChunk_)
        maxChunk_ = nextChunk_;
}

ArenaCursor::~ArenaCursor()
{
    ReleaseRecycled();
    LeaveChunk();
}


#ifdef NANOXML_ASAN
void ArenaCursor::Unpoison(void* address, std::size_t size) noexcept
{
    NANOXML_UNPOISON(address, size);
}

void ArenaCursor::PoisonKept(void* address, std::size_t size) noexcept
{
    NANOXML_POISON(static_cast<char*>(address) + sizeof(Freed), size - sizeof(Freed));
}
#endif

void ArenaCursor::ReleaseRecycled() noexcept
{
    for (std::size_t index = 0; index <= kRecycledMax / 8; ++index) {
        while (Freed* freed = recycled_[index]) {
            recycled_[index] = freed->next;
            NANOXML_POISON(freed, index * 8);
            GiveBack(ChunkOf(freed), 1);
        }
    }
}

void ArenaCursor::LeaveChunk() noexcept
{
    if (!chunk_)
        return;
#ifdef MADV_DONTNEED
    if (hugePages_ && pageEnd_ < chunkEnd_) {
        // The pages after the last one cut from are never cut from now, but
        // a huge page may back them together with the pages before: those
        // up to the huge page's end go back to the system.
        const uintptr_t end = reinterpret_cast<uintptr_t>(pageEnd_);
        const uintptr_t hugeEnd = (end + kHugePageSize - 1) & ~uintptr_t(kHugePageSize - 1);
        const std::size_t unused = std::min<uintptr_t>(hugeEnd, reinterpret_cast<uintptr_t>(chunkEnd_)) - end;
        if (unused > 0)
            madvise(pageEnd_, unused, MADV_DONTNEED);
    }
#endif
    uint64_t release = kHeld - cut_;
    if (chunk_->live.fetch_sub(release, std::memory_order_acq_rel) == release)
        FreeChunk(chunk_);
    chunk_ = nullptr;
    cut_ = 0;
}

// Moves to the next page of the chunk, or to a new chunk when it is used up.
void ArenaCursor::NextPage()
{
    char* page = pageEnd_;
    if (!chunk_ || page == chunkEnd_) {
        std::size_t size = nextChunk_;
        // A chunk of whole huge pages starts on one, so that where the system
        // backs memory with huge pages, it backs all of the chunk.
        std::size_t alignment = size % kHugePageSize == 0 ? kHugePageSize : kPageSize;
        void* memory = std::aligned_alloc(alignment, size);
        if (!memory)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        // Where the system gives huge pages only on request, a large parse
        // faults its storage in a few hundred times instead of tens of
        // thousands (the kernel may decline; that is no error).
        if (hugePages_ && alignment == kHugePageSize)
            madvise(memory, size, MADV_HUGEPAGE);
#endif
        liveChunks.fetch_add(1, std::memory_order_relaxed);
        LeaveChunk();
        page = static_cast<char*>(memory);
        // The headers stay addressable; objects are unpoisoned as they are cut.
        NANOXML_POISON(page + kFirstObject, size - kFirstObject);
        chunk_ = new (page + kPageHeader) Chunk{{kHeld}, size};
        chunkEnd_ = page + size;
        nextChunk_ = size * 2 <= maxChunk_ ? size * 2 : maxChunk_;
        PageChunk(page) = chunk_;
        next_ = page + kFirstObject;
    } else {
        NANOXML_UNPOISON(page, kPageHeader);
        PageChunk(page) = chunk_;
        next_ = page + kPageHeader;
    }
    pageEnd_ = page + kPageSize;
}

namespace {

// What this thread's objects go to and come back through, in one record so
// that a call looks up its thread's state once. Plain data: a thread-local
// object with a destructor would keep the shared library from being unloaded.
struct ThreadState {
    ArenaCursor* parseCursor;  // the cursor of the parse running on this thread, if any
};
thread_local ThreadState threadState = {nullptr};

bool globalDestroyed = false;

// Everything that is not made by a large parse shares one cursor.
struct GlobalCursor {
    std::mutex lock;
    ArenaCursor cursor;
    ~GlobalCursor() { globalDestroyed = true; }
};

GlobalCursor& Global()
{
    static GlobalCursor global;
    return global;
}

}  // namespace

ScopedParseCursor::ScopedParseCursor(ArenaCursor& cursor) : previous_(threadState.parseCursor)
{
    threadState.parseCursor = &cursor;
}

ScopedParseCursor::~ScopedParseCursor()
{
    threadState.parseCursor = previous_;
}

void* AllocateSmall(std::size_t size)
{
    if (ArenaCursor* cursor = threadState.parseCursor)
        return cursor->Allocate(size);
    if (globalDestroyed) {
        // Objects made while the process ends: a chunk each.
        ArenaCursor single(kPageSize, kPageSize);
        return single.Allocate(size);
    }
    GlobalCursor& global = Global();
    std::lock_guard<std::mutex> guard(global.lock);
    return global.cursor.Allocate(size);
}

void* AllocateStorage(std::size_t bytes)
{
    if (bytes <= kSmallObjectMax)
        return AllocateSmall(bytes);
    void* storage = std::malloc(bytes);
    if (!storage)
        throw std::bad_alloc();
    return storage;
}

void FreeSmall(void* pointer, std::size_t size) noexcept
{
    if (!pointer)
        return;
    ThreadState& state = threadState;
    if (ArenaCursor* cursor = state.parseCursor; cursor && cursor->Recycle(pointer, size))
        return;
    NANOXML_POISON(pointer, (size + 7) & ~std::size_t(7));
    (void)size;
    GiveBack(ChunkOf(pointer), 1);
}

FreeBatch::FreeBatch() noexcept : cursor_(threadState.parseCursor) {}

FreeBatch::~FreeBatch()
{
    if (chunk_)
        GiveBack(chunk_, count_);
}

void FreeBatch::MoveTo(Chunk* chunk) noexcept
{
    if (chunk_)
        GiveBack(chunk_, count_);
    chunk_ = chunk;
    count_ = 0;
}

void FreeBatch::Poison(void* pointer, std::size_t bytes) noexcept
{
    NANOXML_POISON(pointer, (bytes + 7) & ~std::size_t(7));
    (void)pointer;
    (void)bytes;
}

}  // namespace nanoxml
