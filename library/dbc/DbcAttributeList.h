// The attribute list of a message, signal or environment variable: its own
// values (owned here) and the relation values of nodes that name it (owned by
// their node, only listed here), walked together in the order they were added.
//
// Relation values are rare: they are kept apart with the number of own
// values added before each, so a list without them costs one pointer more
// than a plain list of its own values.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "dbc/DbcModelLookup.h"

class DbcAttribute;

class DbcAttributeList {
public:
    class Iterator;

    DbcAttributeList();
    DbcAttributeList(const DbcAttributeList&) = delete;
    DbcAttributeList& operator=(const DbcAttributeList&) = delete;
    // The owner clears the list first (Clear), so that listed values forget it.
    ~DbcAttributeList();

    // Appends an own value and returns it; null is ignored (and given back).
    DbcAttribute* AddOwned(dbc::Owned<DbcAttribute> attribute);
    // Room for count more own values, ahead of adding them.
    void ReserveOwned(std::size_t count) { owned_.reserve(owned_.size() + count); }
    // Appends a value owned elsewhere; null is ignored.
    void AddListed(DbcAttribute* attribute);
    // Takes every listing of a value owned elsewhere out of the list; true
    // when the list became shorter. Nothing is destroyed; own values stay.
    bool Remove(const DbcAttribute* attribute);
    // Destroys the own values; the listed ones forget target, the list's owner.
    void Clear(const void* target);

    // Every value, own and listed, in the order they were added.
    std::size_t size() const { return owned_.size() + (listed_ ? listed_->size() : 0); }
    bool empty() const { return size() == 0; }
    // The value at index in that order; the index must be below size().
    DbcAttribute* operator[](std::size_t index) const;
    Iterator begin() const;
    Iterator end() const;

private:
    struct Listed {
        std::size_t ownBefore; // own values added before it
        DbcAttribute* attribute; // not owned
    };

    std::vector<dbc::Owned<DbcAttribute>> owned_;
    std::unique_ptr<std::vector<Listed>> listed_; // null while nothing is listed

    friend class Iterator;
};

class DbcAttributeList::Iterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = DbcAttribute*;
    using difference_type = std::ptrdiff_t;
    using pointer = DbcAttribute* const*;
    using reference = DbcAttribute*;

    Iterator(const DbcAttributeList& list, std::size_t own, std::size_t listed)
        : list_(&list), own_(own), listed_(listed)
    {
    }
    DbcAttribute* operator*() const;
    Iterator& operator++();
    Iterator operator++(int)
    {
        Iterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const Iterator& other) const { return own_ == other.own_ && listed_ == other.listed_; }
    bool operator!=(const Iterator& other) const { return !(*this == other); }

private:
    // True when the next value in order is the listed one.
    bool AtListed() const;

    const DbcAttributeList* list_; // not owned
    std::size_t own_;
    std::size_t listed_;
};
