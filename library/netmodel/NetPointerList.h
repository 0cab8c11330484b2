// A list of pointers to elements it does not own, in 16 bytes: its array on
// the heap or, when reserved there, in a network's NetStore. A converted
// network holds one list per signal for its receivers, most of them of one
// or two elements whose count is known ahead.
#pragma once

#include "netmodel/NetStore.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename T>
class NetPointerList {
public:
    NetPointerList() = default;
    NetPointerList(const NetPointerList&) = delete;
    NetPointerList& operator=(const NetPointerList&) = delete;
    ~NetPointerList() { Release(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* operator[](size_t index) const { return items_[index]; }
    T* const* begin() const { return items_; }
    T* const* end() const { return items_ + size_; }

    // Room for count elements in all, on the heap.
    void reserve(size_t count)
    {
        if (count > Capacity()) {
            MoveTo(static_cast<T**>(::operator new(count * sizeof(T*))), count, false);
        }
    }
    // Room for count elements in all, in store, which must outlive the list.
    void reserve(size_t count, NetStore& store)
    {
        if (count > Capacity()) {
            MoveTo(static_cast<T**>(store.Allocate(count * sizeof(T*), alignof(T*))), count, true);
        }
    }
    void push_back(T* item)
    {
        if (size_ == Capacity()) {
            reserve(size_ < 2 ? 2 : size_ * 2);
        }
        items_[size_++] = item;
    }
    // Empties the list and lets go of its array.
    void clear()
    {
        Release();
        items_ = nullptr;
        size_ = 0;
        capacity_ = 0;
    }

private:
    static constexpr uint32_t kStored = 0x80000000u; // the array lies in a store

    size_t Capacity() const { return capacity_ & ~kStored; }
    void MoveTo(T** items, size_t capacity, bool stored)
    {
        if (size_ > 0) {
            std::memcpy(items, items_, size_ * sizeof(T*));
        }
        Release();
        items_ = items;
        capacity_ = static_cast<uint32_t>(capacity) | (stored ? kStored : 0u);
    }
    void Release()
    {
        if ((capacity_ & kStored) == 0 && items_ != nullptr) {
            ::operator delete(static_cast<void*>(items_));
        }
    }

    T** items_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0; // with kStored
};
