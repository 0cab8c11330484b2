// Index access and look-up by whole name in the lists of the SOME/IP model.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace someip {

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

// True when the text equals the name (same length, same bytes).
inline bool TextIs(const char* text, std::string_view name)
{
    return text != nullptr && std::strlen(text) == name.size() && std::memcmp(text, name.data(), name.size()) == 0;
}

// First object of the list whose GetName equals the name; null for a null name.
template <class List>
auto FindByName(const List& list, const char* name) -> decltype(&*list.front())
{
    if (name == nullptr) {
        return nullptr;
    }
    const std::string_view wanted(name);
    for (const auto& item : list) {
        if (item != nullptr && TextIs(item->GetName(), wanted)) {
            return &*item;
        }
    }
    return nullptr;
}

// Appends a non-null object to an owning list; null is ignored.
template <class T, class U>
void AppendOwned(std::vector<std::unique_ptr<T>>& list, U* item)
{
    if (item != nullptr) {
        list.emplace_back(item);
    }
}

// Appends a non-null pointer to a list that does not own; null is ignored.
template <class T, class U>
void AppendView(std::vector<T*>& list, U* item)
{
    if (item != nullptr) {
        list.push_back(item);
    }
}

} // namespace someip
