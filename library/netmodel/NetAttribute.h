// Name/value text pair of the generic model, the owning list of them, and the
// base that gives every generic object its two lists (properties and
// attributes) with the look-ups of its interface.
//
// A large network holds millions of pairs, so a list keeps the pairs it is
// given together in one block with their texts, and names of static storage
// (the fixed property names) are not copied at all.
#pragma once

#include "quarvel/INetAttribute.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class NetStore;

class NetAttribute final : public INetAttribute {
public:
    NetAttribute() = default;
    NetAttribute(std::string name, std::string value);
    // A pair whose texts are zero-terminated and outlive it; they are not copied.
    // A null name reads as the empty name (a null name_ marks owned texts).
    NetAttribute(const char* name, const char* value) : name_(name != nullptr ? name : ""), value_(value) {}
    NetAttribute(const NetAttribute&) = delete;
    NetAttribute& operator=(const NetAttribute&) = delete;
    ~NetAttribute() override;

    void Clear() override;
    const char* GetName() const override { return name_ != nullptr ? name_ : owned_->name.c_str(); }
    const char* GetValue() const override { return name_ != nullptr ? value_ : owned_->value.c_str(); }

    void SetName(std::string name);
    void SetValue(std::string value);

private:
    struct Owned {
        std::string name;
        std::string value;
    };
    // Takes copies of both texts into owned_, once.
    Owned& Own();

    // Both texts, which belong to the list or are static; or, with name_
    // null, the owned copies of both.
    const char* name_ = "";
    union {
        const char* value_ = "";
        Owned* owned_; // owned
    };
};

// Owning list of name/value pairs in insertion order; look-ups compare whole
// names byte for byte and return the first match. An element keeps its
// address while it is in the list.
class NetAttributeList {
public:
    // A pair to append; a static name is zero-terminated text that outlives
    // the list (a literal, or text of the store the list's pairs are kept
    // in) and is not copied.
    struct Pair {
        std::string_view name;
        std::string_view value;
        bool staticName = false;
    };

    NetAttributeList() = default;
    NetAttributeList(const NetAttributeList&) = delete;
    NetAttributeList& operator=(const NetAttributeList&) = delete;
    ~NetAttributeList() { Clear(); }

    size_t Count() const;
    // Element at index; null when out of range.
    NetAttribute* At(size_t index) const;
    // First element of exactly that name; null when none (or name is null).
    NetAttribute* Find(const char* name) const;
    // Appends the element itself; a null pointer is ignored.
    void Append(std::unique_ptr<NetAttribute> item);
    void Append(std::string name, std::string value);
    // Appends count pairs in one block that holds copies of their texts.
    // Texts end at their first zero byte, as the getters read them.
    void AppendAll(const Pair* pairs, size_t count);
    // As AppendAll, the block taken from store, which must outlive the list.
    void AppendAll(const Pair* pairs, size_t count, NetStore& store);
    void Clear();

private:
    struct Chunk;
    // Calls visit(element) in order until it returns true; that element, or null.
    template <typename Visit>
    NetAttribute* FindIf(Visit visit) const;
    void Link(Chunk* chunk);
    // Builds the pairs in place in a block of memory from allocate(bytes)
    // and links it; stored marks a block of a store.
    template <typename Allocate>
    void AppendInBlock(const Pair* pairs, size_t count, bool stored, Allocate allocate);

    Chunk* first_ = nullptr; // owned, with the chunks linked behind it
};

// Base of a generic object behind Interface: its properties and attributes,
// and the six interface operations that read them.
template <typename Interface>
class NetAttributeOwner : public Interface {
public:
    size_t GetPropertyCount() const override { return properties_.Count(); }
    INetAttribute* FindPropertyByName(const char* name) const override { return properties_.Find(name); }
    INetAttribute* GetProperty(size_t index) const override { return properties_.At(index); }

    size_t GetAttributeCount() const override { return attributes_.Count(); }
    INetAttribute* FindAttributeByName(const char* name) const override { return attributes_.Find(name); }
    INetAttribute* GetAttribute(size_t index) const override { return attributes_.At(index); }

    NetAttributeList& Properties() { return properties_; }
    NetAttributeList& Attributes() { return attributes_; }

protected:
    NetAttributeList properties_;
    NetAttributeList attributes_;
};
