// Removal of an object from the lists of the diagnostic model.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

// Removes every occurrence of object from a list of plain pointers, keeping
// the order of the rest; deletes nothing. True when the list became shorter.
template <typename Element, typename Object>
bool RemoveFromList(std::vector<Element*>& list, const Object* object)
{
    const auto newEnd = std::remove(list.begin(), list.end(), object);
    const bool removed = newEnd != list.end();
    list.erase(newEnd, list.end());
    return removed;
}

// Takes object out of an owning list, keeping the order of the rest, and
// hands it to the caller; null when the list does not hold it. An owning list
// holds an object at most once.
template <typename Element, typename Object>
std::unique_ptr<Element> TakeFromList(std::vector<std::unique_ptr<Element>>& list, const Object* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(list.begin(), list.end(),
        [object](const std::unique_ptr<Element>& entry) { return entry.get() == object; });
    if (found == list.end()) {
        return nullptr;
    }
    std::unique_ptr<Element> taken = std::move(*found);
    list.erase(found);
    return taken;
}

// The element at index of an owning list (or a range of one); null when
// index is not below the count.
template <typename List>
auto ElementAt(const List& list, size_t index) -> decltype(list[index].get())
{
    return index < list.size() ? list[index].get() : nullptr;
}
