// Storage of elements, attribute records and small child lists.
//
// Objects are cut one after the other from 64 KB blocks aligned to their
// size; each block counts its live objects (plus one while a cursor still
// cuts from it) and is freed when the count drops to zero. A large parse cuts
// from a cursor of its own; everything else shares one cursor under a lock.
// Freed space is not reused before its whole block is free: a parsed document
// is freed as a whole, and per-object frees then cost one atomic decrement. A
// parse makes millions of small objects without ever freeing one, which is
// where a general-purpose allocator is slowest.
#include "xml/NanoXmlArena.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define NANOXML_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NANOXML_ASAN 1
#endif
#endif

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

constexpr std::size_t kBlockSize = std::size_t(1) << 16;
constexpr std::size_t kHeaderSize = 16;

struct BlockHeader {
    std::atomic<uint32_t> live;  // live objects, plus one while a cursor cuts from the block
};

BlockHeader* BlockOf(const void* pointer)
{
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<uintptr_t>(pointer) & ~(kBlockSize - 1));
}

void Release(BlockHeader* block) noexcept
{
    if (block && block->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        NANOXML_UNPOISON(block, kBlockSize);
        block->~BlockHeader();
        std::free(block);
    }
}

}  // namespace

ArenaCursor::~ArenaCursor()
{
    Release(static_cast<BlockHeader*>(block_));
}

void ArenaCursor::NewBlock()
{
    void* memory = std::aligned_alloc(kBlockSize, kBlockSize);
    if (!memory)
        throw std::bad_alloc();
    BlockHeader* block = new (memory) BlockHeader{};
    block->live.store(1, std::memory_order_relaxed);
    Release(static_cast<BlockHeader*>(block_));
    block_ = block;
    next_ = static_cast<char*>(memory) + kHeaderSize;
    end_ = static_cast<char*>(memory) + kBlockSize;
    NANOXML_POISON(next_, static_cast<std::size_t>(end_ - next_));
}

void* ArenaCursor::Allocate(std::size_t size)
{
    size = (size + 7) & ~std::size_t(7);
    if (static_cast<std::size_t>(end_ - next_) < size)
        NewBlock();
    char* object = next_;
    next_ += size;
    static_cast<BlockHeader*>(block_)->live.fetch_add(1, std::memory_order_relaxed);
    NANOXML_UNPOISON(object, size);
    return object;
}

namespace {

// The cursor of the parse running on this thread, if it has one. A plain
// pointer: a thread-local object with a destructor would keep the shared
// library from being unloaded.
thread_local ArenaCursor* parseCursor = nullptr;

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

ScopedParseCursor::ScopedParseCursor(ArenaCursor& cursor) : previous_(parseCursor)
{
    parseCursor = &cursor;
}

ScopedParseCursor::~ScopedParseCursor()
{
    parseCursor = previous_;
}

void* AllocateSmall(std::size_t size)
{
    if (ArenaCursor* cursor = parseCursor)
        return cursor->Allocate(size);
    if (globalDestroyed) {
        // Objects made while the process ends: a block each.
        ArenaCursor single;
        return single.Allocate(size);
    }
    GlobalCursor& global = Global();
    std::lock_guard<std::mutex> guard(global.lock);
    return global.cursor.Allocate(size);
}

void FreeSmall(void* pointer, std::size_t size) noexcept
{
    if (!pointer)
        return;
    NANOXML_POISON(pointer, (size + 7) & ~std::size_t(7));
    (void)size;
    Release(BlockOf(pointer));
}

}  // namespace nanoxml
