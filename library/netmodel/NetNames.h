// Look-ups and ordered sets shared by the lists of the generic model. Names
// compare whole, byte for byte, case-sensitive; the first match in list
// order wins.
#pragma once

#include "util/LogExcerpt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

// A name or path in double quotes, as the log lines give it, its control
// bytes shown (LogShownBytes); null as "".
inline std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += LogShownBytes(text);
    quoted += '"';
    return quoted;
}
inline std::string Quoted(const char* text)
{
    return Quoted(text != nullptr ? std::string_view(text) : std::string_view());
}

// True when both texts have the same bytes up to their terminating zeros; a
// null text equals nothing.
inline bool NetNameEquals(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// Orders objects by GetName: bytes compared as unsigned values over the
// shorter length, then the shorter name first.
struct NetNameLess {
    template <typename A, typename B>
    bool operator()(const A* a, const B* b) const
    {
        return std::string_view(a->GetName()) < std::string_view(b->GetName());
    }
};

// First element of a list of pointers whose GetName equals name; null when none.
template <typename List>
auto FindFirstByName(const List& items, const char* name) -> decltype(&*items[0])
{
    if (name == nullptr) {
        return nullptr;
    }
    for (const auto& item : items) {
        if (NetNameEquals(item->GetName(), name)) {
            return &*item;
        }
    }
    return nullptr;
}

// Element at index of a list of pointers; null when out of range.
template <typename List>
auto ElementAt(const List& items, size_t index) -> decltype(&*items[0])
{
    return index < items.size() ? &*items[index] : nullptr;
}

// First element of a list of pointers whose GetId equals id; null when none.
template <typename List>
auto FindFirstById(const List& items, uint64_t id) -> decltype(&*items[0])
{
    for (const auto& item : items) {
        if (item->GetId() == id) {
            return &*item;
        }
    }
    return nullptr;
}

// Inserts into a vector kept sorted by less, after the elements that compare
// equal to it, unless it is one of them already; null is ignored. Elements
// of one name that are different objects are all kept (two PDUs of one name
// from two packages, signals of one name in two messages).
template <typename T, typename Less>
void InsertSorted(std::vector<T*>& set, T* element, Less less)
{
    if (element == nullptr) {
        return;
    }
    const auto first = std::lower_bound(set.begin(), set.end(), element, less);
    auto position = first;
    while (position != set.end() && !less(element, *position)) {
        if (*position == element) {
            return;
        }
        ++position;
    }
    set.insert(position, element);
}

// Merges elements, ordered by name (those of one name in their order) and
// each object once, into a set kept sorted by name: the set gains every
// element it lacks, those of one name after the set's own of that name.
// Nulls are ignored.
template <typename T>
void MergeOrdered(std::vector<T*>& set, std::vector<T*> elements)
{
    elements.erase(std::remove(elements.begin(), elements.end(), nullptr), elements.end());
    if (set.empty()) {
        set = std::move(elements);
        return;
    }
    std::vector<T*> merged;
    merged.reserve(set.size() + elements.size());
    // The set's own elements of the current name stand in merged at
    // [runStart, runEnd).
    size_t runStart = 0;
    size_t runEnd = 0;
    std::string_view runName;
    bool inRun = false;
    size_t next = 0;
    for (T* element : elements) {
        const std::string_view name(element->GetName());
        if (!inRun || name != runName) {
            while (next < set.size() && std::string_view(set[next]->GetName()) < name) {
                merged.push_back(set[next++]);
            }
            runStart = merged.size();
            runName = name;
            inRun = true;
            while (next < set.size() && std::string_view(set[next]->GetName()) == name) {
                merged.push_back(set[next++]);
            }
            runEnd = merged.size();
        }
        const auto own = merged.begin() + static_cast<std::ptrdiff_t>(runStart);
        if (std::find(own, own + static_cast<std::ptrdiff_t>(runEnd - runStart), element) ==
            own + static_cast<std::ptrdiff_t>(runEnd - runStart)) {
            merged.push_back(element);
        }
    }
    merged.insert(merged.end(), set.begin() + static_cast<std::ptrdiff_t>(next), set.end());
    set.swap(merged);
}

// As InsertSorted for each of elements in turn, in one sort and merge: the
// set gains every element it lacks, those of one name after the set's own
// of that name, in the order given. Each name is measured once.
template <typename T, typename Less>
void InsertAllSorted(std::vector<T*>& set, std::vector<T*> elements, Less)
{
    static_assert(std::is_same_v<Less, NetNameLess>, "the sets are ordered by name");
    struct Keyed {
        uint64_t head; // the first eight bytes, most significant first, zero-padded
        std::string_view name;
        size_t position;
        T* element;
    };
    // Each object once, the first time it is given.
    {
        std::vector<T*> byAddress(elements);
        std::sort(byAddress.begin(), byAddress.end(), std::less<T*>());
        if (std::adjacent_find(byAddress.begin(), byAddress.end()) != byAddress.end()) {
            std::unordered_set<T*> seen;
            seen.reserve(elements.size());
            elements.erase(std::remove_if(elements.begin(), elements.end(),
                               [&seen](T* element) { return !seen.insert(element).second; }),
                elements.end());
        }
    }
    std::vector<Keyed> keyed;
    keyed.reserve(elements.size());
    for (T* element : elements) {
        if (element != nullptr) {
            const std::string_view name(element->GetName());
            uint64_t head = 0;
            for (size_t i = 0; i < 8; ++i) {
                head = (head << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
            }
            keyed.push_back({head, name, keyed.size(), element});
        }
    }
    // Names hold no zero byte, so the heads order as the names' first eight
    // bytes do; only equal heads need the whole names.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.head != b.head) {
            return a.head < b.head;
        }
        const int order = a.name.compare(b.name);
        return order != 0 ? order < 0 : a.position < b.position;
    });
    std::vector<T*> ordered;
    ordered.reserve(keyed.size());
    for (const Keyed& item : keyed) {
        ordered.push_back(item.element);
    }
    MergeOrdered(set, std::move(ordered));
}

// Appends an element the list then owns and returns it; null is ignored.
template <typename T>
T* AppendOwned(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> element)
{
    if (element == nullptr) {
        return nullptr;
    }
    list.push_back(std::move(element));
    return list.back().get();
}

// The names of one scope (the messages of a file, the signals of a message,
// the nodes), each handed out once: a name taken already gets "_2", "_3" ...
// behind it, so a second frame or message of one name stays apart in the file
// written.
class NameScope {
public:
    std::string Take(const std::string& wanted)
    {
        std::string name = wanted;
        for (unsigned n = 2; !taken_.insert(name).second; ++n) {
            name = wanted + "_" + std::to_string(n);
        }
        return name;
    }

private:
    std::unordered_set<std::string> taken_;
};
