#include "netmodel/NetStore.h"

#include <cstring>
#include <new>

void* NetStore::Allocate(size_t bytes, size_t alignment)
{
    if (void* place = blocks_.Allocate(bytes == 0 ? 1 : bytes, alignment)) {
        return place;
    }
    // A piece beyond the block store's largest block, or no block to be had:
    // the piece gets a heap block of its own.
    const size_t units = (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    large_.emplace_back(new std::max_align_t[units == 0 ? 1 : units]);
    largeBytes_ += units * sizeof(std::max_align_t);
    return large_.back().get();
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
    blocks_.Release();
    large_.clear();
    largeBytes_ = 0;
}
