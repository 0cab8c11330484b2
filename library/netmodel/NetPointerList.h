// A list of pointers to elements it does not own, in 8 bytes: its array,
// behind a header with the count and capacity, on the heap or, when reserved
// there, in a network's NetStore. A converted network holds one list per
// signal for its receivers, most of them of one or two elements whose count
// is known ahead.
#pragma once

#include "netmodel/NetStore.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

template <typename T>
class NetPointerList {
public:
    NetPointerList() = default;
    NetPointerList(const NetPointerList&) = delete;
    NetPointerList& operator=(const NetPointerList&) = delete;
    ~NetPointerList() { Release(); }

    size_t size() const { return block_ != nullptr ? block_->size : 0; }
    bool empty() const { return size() == 0; }
    T* operator[](size_t index) const { return Items()[index]; }
    T* const* begin() const { return Items(); }
    T* const* end() const { return Items() + size(); }

    // Room for count elements in all, on the heap.
    void reserve(size_t count)
    {
        if (count > Capacity()) {
            MoveTo(::operator new(BlockBytes(count)), count, false);
        }
    }
    // Room for count elements in all, in store, which must outlive the list.
    void reserve(size_t count, NetStore& store)
    {
        if (count > Capacity()) {
            MoveTo(store.Allocate(BlockBytes(count), alignof(Block)), count, true);
        }
    }
    void push_back(T* item)
    {
        const size_t count = size();
        if (count == Capacity()) {
            reserve(count < 2 ? 2 : count * 2);
        }
        Items()[block_->size++] = item;
    }
    // As push_back, a larger array taken from store (which must outlive the
    // list) when the list is full; the smaller one stays unused there.
    void push_back(T* item, NetStore& store)
    {
        const size_t count = size();
        if (count == Capacity()) {
            reserve(count < 2 ? 2 : count * 2, store);
        }
        Items()[block_->size++] = item;
    }
    // Empties the list and lets go of its array.
    void clear()
    {
        Release();
        block_ = nullptr;
    }

private:
    struct alignas(T*) Block {
        uint32_t size;
        uint32_t capacity; // with kStored
    };
    static constexpr uint32_t kStored = 0x80000000u; // the block lies in a store
    static_assert(sizeof(Block) % alignof(T*) == 0, "the items follow the header aligned");

    static size_t BlockBytes(size_t count) { return sizeof(Block) + count * sizeof(T*); }
    T** Items() const { return block_ != nullptr ? reinterpret_cast<T**>(block_ + 1) : nullptr; }
    size_t Capacity() const { return block_ != nullptr ? (block_->capacity & ~kStored) : 0; }
    void MoveTo(void* memory, size_t capacity, bool stored)
    {
        // The count lives in 31 bits: a larger list would fill more than 16 GB.
        Block* block = new (memory) Block{0, static_cast<uint32_t>(capacity) | (stored ? kStored : 0u)};
        const size_t count = size();
        if (count > 0) {
            std::memcpy(reinterpret_cast<T**>(block + 1), Items(), count * sizeof(T*));
        }
        block->size = static_cast<uint32_t>(count);
        Release();
        block_ = block;
    }
    void Release()
    {
        if (block_ != nullptr && (block_->capacity & kStored) == 0) {
            ::operator delete(static_cast<void*>(block_));
        }
    }

    Block* block_ = nullptr; // owned unless it lies in a store
};
