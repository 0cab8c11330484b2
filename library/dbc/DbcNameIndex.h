// A table of names (of nodes, attribute definitions) and their objects, for
// the workspace reader's lookups by name.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// Names and their objects (nodes, definitions): a table of open addressing
// keyed by views of the names the objects hold, the first object of each
// name kept.
template <class Object>
class DbcNameIndex {
public:
    void Add(std::string_view name, Object* object)
    {
        if ((count_ + 1) * 2 > slots_.size()) {
            Grow();
        }
        if (Insert(name, object)) {
            ++count_;
        }
    }

    Object* Find(std::string_view name) const
    {
        if (slots_.empty()) {
            return nullptr;
        }
        const size_t mask = slots_.size() - 1;
        for (size_t at = Hash(name) & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.object == nullptr) {
                return nullptr;
            }
            if (slot.name == name) {
                return slot.object;
            }
        }
    }

private:
    struct Slot {
        std::string_view name;
        Object* object = nullptr;
    };

    // Every byte, eight at a time (the last word overlapping the one before).
    static size_t Hash(std::string_view name)
    {
        const size_t size = name.size();
        uint64_t hash = size * 0x9E3779B97F4A7C15ull;
        if (size < 8) {
            for (const char c : name) {
                hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
            }
        } else {
            uint64_t word = 0;
            for (size_t at = 0; at + 8 < size; at += 8) {
                std::memcpy(&word, name.data() + at, sizeof word);
                hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
            }
            std::memcpy(&word, name.data() + size - 8, sizeof word);
            hash = (hash ^ word) * 0xC4CEB9FE1A85EC53ull;
        }
        return static_cast<size_t>(hash ^ (hash >> 32));
    }

    // False when the name is there already.
    bool Insert(std::string_view name, Object* object)
    {
        const size_t mask = slots_.size() - 1;
        for (size_t at = Hash(name) & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.object == nullptr) {
                slot = Slot{name, object};
                return true;
            }
            if (slot.name == name) {
                return false;
            }
        }
    }

    void Grow()
    {
        std::vector<Slot> old(std::max<size_t>(16, slots_.size() * 2));
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.object != nullptr) {
                Insert(slot.name, slot.object);
            }
        }
    }

    std::vector<Slot> slots_; // a power of two of them, at most half used
    size_t count_ = 0;
};
