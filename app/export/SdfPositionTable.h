// Positions of objects in one list of a file object, found by the object's
// address: an open-addressing table in one block, so a network of a hundred
// thousand signals costs one allocation and about one cache miss per look-up,
// where a node-based map costs an allocation per object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SdfPositionTable {
public:
    // Room for count objects without growing.
    explicit SdfPositionTable(size_t count = 0) { Reserve(count); }

    // Keeps the first position of an object added twice; null is never kept.
    void Add(const void* object, int32_t position)
    {
        if (object == nullptr) {
            return;
        }
        if ((used_ + 1) * 2 > slots_.size()) {
            Reserve((used_ + 1) * 2);
        }
        Slot& slot = slots_[SlotOf(object)];
        if (slot.object == nullptr) {
            slot = {object, position};
            ++used_;
        }
    }

    // The position of the object; -1 for null or an object never added.
    int32_t Find(const void* object) const
    {
        if (object == nullptr || slots_.empty()) {
            return -1;
        }
        const Slot& slot = slots_[SlotOf(object)];
        return slot.object == object ? slot.position : -1;
    }

private:
    struct Slot {
        const void* object = nullptr;
        int32_t position = -1;
    };

    // The slot that holds the object, or the empty slot where it belongs.
    size_t SlotOf(const void* object) const
    {
        const size_t mask = slots_.size() - 1;
        // Fibonacci hashing of the address; its low bits are alignment.
        const uint64_t address = reinterpret_cast<uintptr_t>(object);
        size_t index = static_cast<size_t>((address >> 3) * 0x9E3779B97F4A7C15ull >> 20) & mask;
        while (slots_[index].object != nullptr && slots_[index].object != object) {
            index = (index + 1) & mask;
        }
        return index;
    }

    // At least twice the objects in slots, a power of two; keeps the entries.
    void Reserve(size_t objects)
    {
        size_t size = 16;
        while (size < objects * 2) {
            size *= 2;
        }
        if (size <= slots_.size()) {
            return;
        }
        std::vector<Slot> old(size);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.object != nullptr) {
                slots_[SlotOf(slot.object)] = slot;
            }
        }
    }

    std::vector<Slot> slots_; // a power of two long, at most half used
    size_t used_ = 0;
};
