// Small helpers shared by the DBC model classes: a plain-pointer view of an
// owning list, index access and look-up by whole name in lists of model
// objects (owning lists, views and plain-pointer lists alike).
#pragma once

#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "util/BlockStore.h"

class DbcAttribute;
class DbcMessage;
class DbcSignal;

namespace dbc {

// Destroys a model object: the most numerous kinds may stand in the block
// store of their file, which keeps their bytes; any other object is deleted.
template <class T>
void DestroyObject(T* object)
{
    delete object;
}
void DestroyObject(DbcSignal* signal);
void DestroyObject(DbcMessage* message);
void DestroyObject(DbcAttribute* attribute);

// The body of the three above, where T is complete: a stored object is
// destroyed in place (the store keeps its bytes until the file lets go of
// it), any other is deleted.
template <class T>
void DestroyStoredOrDelete(T* object)
{
    if (object && object->IsStored()) {
        object->~T();
        BlockStore::MarkDestroyed(object, sizeof(T));
    } else {
        delete object;
    }
}

// The deleter of the model's owning pointers. Takes over a plain
// std::unique_ptr, so that objects made by std::make_unique can be added.
struct ObjectDelete {
    ObjectDelete() = default;
    template <class U>
    ObjectDelete(std::default_delete<U>) // NOLINT: implicit on purpose
    {
    }
    template <class T>
    void operator()(T* object) const
    {
        DestroyObject(object);
    }
};

// An owning pointer of the model.
template <class T>
using Owned = std::unique_ptr<T, ObjectDelete>;

inline namespace detail {

template <class T>
T* Raw(T* item)
{
    return item;
}

template <class T, class D>
T* Raw(const std::unique_ptr<T, D>& item)
{
    return item.get();
}

} // namespace detail

// A read-only view of an owning list that hands out plain pointers, for code
// that walks the model without taking part in its ownership. Valid while the
// list lives and is not changed.
template <class T>
class PointerList {
public:
    using Owned = std::vector<dbc::Owned<T>>;

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        explicit Iterator(typename Owned::const_iterator at) : at_(at) {}
        T* operator*() const { return at_->get(); }
        Iterator& operator++()
        {
            ++at_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++at_;
            return before;
        }
        difference_type operator-(const Iterator& other) const { return at_ - other.at_; }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        typename Owned::const_iterator at_;
    };

    explicit PointerList(const Owned& items) : items_(&items) {}

    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    T* operator[](std::size_t index) const { return (*items_)[index].get(); }
    T* at(std::size_t index) const { return items_->at(index).get(); }
    T* front() const { return items_->front().get(); }
    T* back() const { return items_->back().get(); }
    Iterator begin() const { return Iterator(items_->begin()); }
    Iterator end() const { return Iterator(items_->end()); }

private:
    const Owned* items_; // not owned
};

// The object at index; null when out of range.
template <class List>
auto ItemAt(const List& list, std::size_t index) -> decltype(Raw(list[index]))
{
    return index < list.size() ? Raw(list[index]) : nullptr;
}

// First object whose GetName equals the name (same length, same bytes).
template <class List>
auto FindByName(const List& list, std::string_view name) -> decltype(Raw(*list.begin()))
{
    for (const auto& entry : list) {
        const auto* item = Raw(entry);
        if (!item) {
            continue;
        }
        const char* candidate = item->GetName();
        if (std::strlen(candidate) == name.size() && std::memcmp(candidate, name.data(), name.size()) == 0) {
            return Raw(entry);
        }
    }
    return nullptr;
}

template <class List>
auto FindByName(const List& list, const char* name) -> decltype(Raw(*list.begin()))
{
    return name ? FindByName(list, std::string_view(name)) : nullptr;
}

// Removes every occurrence of the pointer from a list of plain pointers; true
// when the list became shorter.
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

// Destroys the objects of an owning list one by one in list order (each slot
// empty before its object's destructor runs), then empties the list.
template <class T, class D>
void DestroyInOrder(std::vector<std::unique_ptr<T, D>>& list)
{
    for (std::unique_ptr<T, D>& item : list) {
        item.reset();
    }
    list.clear();
}

} // namespace dbc
