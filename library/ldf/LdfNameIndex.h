// Look-up indexes kept beside the lists of the LDF file object, so that the
// readers can look a name or a frame id up once per statement on files with
// hundreds of thousands of objects. An index answers as a walk over its list
// in list order would: the first object of a name or id wins.
//
// An object's name and id are taken when it is added: fillers set them first.
// A name or id changed later through the file (the edit operations) is
// followed by Rebuild; one changed behind the file's back (an object cleared
// through its interface) is noticed when a look-up meets it, and the index is
// then rebuilt from the list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ldf {

// The object a list element points to, for lists of owning and of plain pointers.
template <class T>
T* Get(const std::unique_ptr<T>& element)
{
    return element.get();
}
template <class T>
T* Get(T* element)
{
    return element;
}

// Name -> first object of that name.
//
// An open-addressing table of (hash of the name when added, object): the
// names are not copied, a hit is confirmed against the object's name of the
// moment. A slot whose hash matches but whose object is now named otherwise
// is a renamed object (or, rarely, another name of the same hash); when such
// a slot was met and nothing matched, the index is rebuilt from the list
// once, as the first object of the name may never have been added.
template <class T>
class NameIndex {
public:
    // Adds the object unless an earlier one has its name; null is ignored.
    void Add(T* object)
    {
        if (object == nullptr) {
            return;
        }
        const std::string_view name = object->GetName();
        const size_t hash = Hash(name);
        if (slots_.empty() || (count_ + 1) * 2 > slots_.size()) {
            Grow((count_ + 1) * 2);
        }
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.object == nullptr) {
                slot = Slot{hash, object};
                ++count_;
                return;
            }
            if (slot.hash == hash && name == slot.object->GetName()) {
                return;
            }
        }
    }

    // The first object of the list whose name is name; null when none.
    template <class List>
    T* Find(std::string_view name, const List& list)
    {
        if (name.empty()) {
            // Only a cleared object has an empty name: rare, so looked for in the list itself.
            for (const auto& element : list) {
                if (Get(element) != nullptr && name == Get(element)->GetName()) {
                    return Get(element);
                }
            }
            return nullptr;
        }
        const size_t hash = Hash(name);
        bool renamed = false;
        T* hit = Lookup(name, hash, renamed);
        if (hit == nullptr && renamed) {
            Rebuild(list);
            hit = Lookup(name, hash, renamed);
        }
        return hit;
    }

    template <class List>
    void Rebuild(const List& list)
    {
        Clear();
        if (list.empty()) {
            return;
        }
        Grow(list.size() * 2);
        for (const auto& element : list) {
            Add(Get(element));
        }
    }

    // Empties the index and gives its memory back.
    void Clear()
    {
        std::vector<Slot>().swap(slots_);
        count_ = 0;
    }

private:
    struct Slot {
        size_t hash = 0;
        T* object = nullptr; // not owned; null: a free slot
    };

    static size_t Hash(std::string_view name) { return std::hash<std::string_view>()(name); }

    T* Lookup(std::string_view name, size_t hash, bool& renamed) const
    {
        renamed = false;
        if (slots_.empty()) {
            return nullptr;
        }
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.object == nullptr) {
                return nullptr;
            }
            if (slot.hash == hash) {
                if (name == slot.object->GetName()) {
                    return slot.object;
                }
                renamed = true;
            }
        }
    }

    // Makes room for at least capacity slots (a power of two), keeping the entries.
    void Grow(size_t capacity)
    {
        size_t size = slots_.empty() ? 16 : slots_.size();
        while (size < capacity) {
            size *= 2;
        }
        if (size == slots_.size()) {
            return;
        }
        std::vector<Slot> old(size);
        old.swap(slots_);
        const size_t mask = size - 1;
        for (const Slot& slot : old) {
            if (slot.object == nullptr) {
                continue;
            }
            size_t i = slot.hash & mask;
            while (slots_[i].object != nullptr) {
                i = (i + 1) & mask;
            }
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_; // empty, or a power of two of slots at most half full
    size_t count_ = 0;
};

// 8-bit frame id -> first frame with that id. Its slots exist only while it
// holds a frame: a file object without frames (one kept after a failed
// load) carries none of them.
template <class T>
class IdIndex {
public:
    void Add(T* object)
    {
        if (object == nullptr) {
            return;
        }
        if (slots_ == nullptr) {
            slots_ = std::make_unique<Slots>();
        }
        T*& slot = (*slots_)[object->GetId()];
        if (slot == nullptr) {
            slot = object;
        }
    }

    template <class List>
    T* Find(uint8_t id, const List& list)
    {
        T* hit = At(id);
        if (hit != nullptr && hit->GetId() != id) {
            Rebuild(list);
            hit = At(id);
        }
        return hit;
    }

    template <class List>
    void Rebuild(const List& list)
    {
        Clear();
        for (const auto& element : list) {
            Add(Get(element));
        }
    }

    // Empties the index and gives its memory back.
    void Clear() { slots_.reset(); }

private:
    using Slots = std::array<T*, 256>;

    T* At(uint8_t id) const { return slots_ != nullptr ? (*slots_)[id] : nullptr; }

    std::unique_ptr<Slots> slots_; // value-initialised (all null) when made; null while empty
};

} // namespace ldf
