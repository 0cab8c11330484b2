// Small helpers shared by the DBC model classes: index access and look-up by
// whole name in lists of model objects.
#pragma once

#include <cstring>
#include <string_view>
#include <vector>

namespace dbc {

template <class T>
T* ItemAt(const std::vector<T*>& list, size_t index)
{
    return index < list.size() ? list[index] : nullptr;
}

// First object whose GetName equals the name (same length, same bytes).
template <class T>
T* FindByName(const std::vector<T*>& list, std::string_view name)
{
    for (T* item : list) {
        if (!item) {
            continue;
        }
        const char* candidate = item->GetName();
        if (std::strlen(candidate) == name.size() && std::memcmp(candidate, name.data(), name.size()) == 0) {
            return item;
        }
    }
    return nullptr;
}

template <class T>
T* FindByName(const std::vector<T*>& list, const char* name)
{
    return name ? FindByName(list, std::string_view(name)) : nullptr;
}

// Removes every occurrence of the pointer; true when the list became shorter.
template <class T, class U>
bool RemoveAll(std::vector<T*>& list, const U* item)
{
    const size_t before = list.size();
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != item) {
            list[out++] = list[i];
        }
    }
    list.resize(out);
    return out != before;
}

} // namespace dbc
