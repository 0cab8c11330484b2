// The owning lists of the root object and of the registry of roots: objects
// handed out by interface pointer and destroyed only when that pointer is one
// of the list's own.
#pragma once

#include <memory>
#include <utility>
#include <vector>

// Appends a new object, made from the arguments, and returns it.
template <typename Object, typename... Arguments>
Object* AppendNew(std::vector<std::unique_ptr<Object>>& list, Arguments&&... arguments)
{
    list.push_back(std::make_unique<Object>(std::forward<Arguments>(arguments)...));
    return list.back().get();
}

// Destroys the object of the list that is the given interface pointer; false
// for null and for a pointer that is not in the list. The pointer is only
// compared, never followed, so a stranger or an object already gone is not
// touched.
template <typename Interface, typename Object>
bool DeleteFromList(std::vector<std::unique_ptr<Object>>& list, Interface* object)
{
    if (object == nullptr) {
        return false;
    }
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (static_cast<Interface*>(it->get()) == object) {
            // Out of the list before its destructor runs.
            std::unique_ptr<Object> doomed = std::move(*it);
            list.erase(it);
            return true;
        }
    }
    return false;
}
