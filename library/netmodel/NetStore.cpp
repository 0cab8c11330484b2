#include "netmodel/NetStore.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Blocks start small for the many small networks and double up to the
// largest size, so that a large network takes few of them.
constexpr size_t kFirstBlockSize = 4096;
constexpr size_t kLargestBlockSize = size_t{1} << 20;

} // namespace

void NetStore::Grow(size_t bytes)
{
    size_t size = nextBlockSize_ == 0 ? kFirstBlockSize : nextBlockSize_;
    nextBlockSize_ = size < kLargestBlockSize ? size * 2 : kLargestBlockSize;
    const size_t header = alignof(std::max_align_t);
    static_assert(sizeof(Block) <= alignof(std::max_align_t), "the header fits its aligned room");
    if (bytes > size - header) {
        size = bytes + header;
    }
    void* memory = ::operator new(size);
    last_ = new (memory) Block{last_};
    next_ = static_cast<char*>(memory) + header;
    left_ = size - header;
    blockBytes_ += size;
}

void* NetStore::Allocate(size_t bytes, size_t alignment)
{
    size_t padding = (alignment - reinterpret_cast<uintptr_t>(next_) % alignment) % alignment;
    if (next_ == nullptr || padding + bytes > left_) {
        Grow(bytes);
        padding = 0;
    }
    char* start = next_ + padding;
    next_ = start + bytes;
    left_ -= padding + bytes;
    return start;
}

const char* NetStore::Copy(std::string_view text)
{
    char* copy = static_cast<char*>(Allocate(text.size() + 1, 1));
    if (!text.empty()) {
        std::memcpy(copy, text.data(), text.size());
    }
    copy[text.size()] = '\0';
    return copy;
}

void NetStore::Clear()
{
    while (last_ != nullptr) {
        Block* previous = last_->previous;
        ::operator delete(static_cast<void*>(last_));
        last_ = previous;
    }
    next_ = nullptr;
    left_ = 0;
    nextBlockSize_ = 0;
    blockBytes_ = 0;
}
