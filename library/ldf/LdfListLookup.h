// Walks over the lists of the LDF model: by position and by name, in list
// order, for lists of owning and of plain pointers.
#pragma once

#include "ldf/LdfNameIndex.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ldf {

// The object at index; null at or beyond the count.
template <class List>
auto ItemAt(const List& list, size_t index) -> decltype(Get(list[0]))
{
    return index < list.size() ? Get(list[index]) : nullptr;
}

// The first object whose name is name (whole text, byte for byte); null when
// none, or for a null name.
template <class List>
auto FindByName(const List& list, const char* name) -> decltype(Get(list[0]))
{
    if (name == nullptr) {
        return nullptr;
    }
    const std::string_view wanted(name);
    for (const auto& element : list) {
        if (Get(element) != nullptr && wanted == Get(element)->GetName()) {
            return Get(element);
        }
    }
    return nullptr;
}

// The first object whose 8-bit id is id; null when none.
template <class List>
auto FindById(const List& list, uint8_t id) -> decltype(Get(list[0]))
{
    for (const auto& element : list) {
        if (Get(element) != nullptr && Get(element)->GetId() == id) {
            return Get(element);
        }
    }
    return nullptr;
}

// Position of object in the list; -1 when it is not listed (or null).
template <class List, class T>
int32_t PositionOf(const List& list, const T* object)
{
    if (object == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (Get(list[i]) == object) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

} // namespace ldf
