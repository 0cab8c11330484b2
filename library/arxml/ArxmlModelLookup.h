// Index access and look-up by whole name in the lists of the ARXML model.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace arxml {

template <class T>
T* ItemAt(const std::vector<T*>& list, size_t index)
{
    return index < list.size() ? list[index] : nullptr;
}

template <class T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& list, size_t index)
{
    return index < list.size() ? list[index].get() : nullptr;
}

// True when the object's GetName equals the name (same length, same bytes).
template <class T>
bool HasName(const T& item, std::string_view name)
{
    const char* candidate = item.GetName();
    return std::strlen(candidate) == name.size() && std::memcmp(candidate, name.data(), name.size()) == 0;
}

// First object of the list whose name equals the name; null for a null name.
template <class List>
auto FindByName(const List& list, const char* name) -> decltype(&*list.front())
{
    if (name == nullptr) {
        return nullptr;
    }
    const std::string_view wanted(name);
    for (const auto& item : list) {
        if (item != nullptr && HasName(*item, wanted)) {
            return &*item;
        }
    }
    return nullptr;
}

} // namespace arxml
