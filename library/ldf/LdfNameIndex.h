// Look-up indexes kept beside the lists of the LDF file object, so that the
// readers can look a name or a frame id up once per statement on files with
// hundreds of thousands of objects. An index answers as a walk over its list
// in list order would: the first object of a name or id wins.
//
// An object's name and id are taken when it is added: fillers set them first.
// A name or id changed later through the file (the edit operations) is
// followed by Rebuild; one changed behind the file's back (an object cleared
// through its interface) is noticed when a hit no longer matches, and the
// index is then rebuilt from the list.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
        if (map_.find(name) != map_.end()) {
            return;
        }
        keys_.emplace_back(name);
        map_.emplace(keys_.back(), object);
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
        T* hit = Lookup(name);
        if (hit != nullptr && name != hit->GetName()) {
            Rebuild(list);
            hit = Lookup(name);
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

    void Clear()
    {
        map_.clear();
        keys_.clear();
    }

private:
    T* Lookup(std::string_view name) const
    {
        const auto found = map_.find(name);
        return found != map_.end() ? found->second : nullptr;
    }

    std::deque<std::string> keys_; // the names as added; a deque keeps them in place
    std::unordered_map<std::string_view, T*> map_;
};

// 8-bit frame id -> first frame with that id.
template <class T>
class IdIndex {
public:
    void Add(T* object)
    {
        if (object != nullptr && slots_[object->GetId()] == nullptr) {
            slots_[object->GetId()] = object;
        }
    }

    template <class List>
    T* Find(uint8_t id, const List& list)
    {
        T* hit = slots_[id];
        if (hit != nullptr && hit->GetId() != id) {
            Rebuild(list);
            hit = slots_[id];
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

    void Clear() { slots_.fill(nullptr); }

private:
    std::array<T*, 256> slots_{};
};

} // namespace ldf
