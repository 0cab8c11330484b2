// Name/value text pair of the generic model, the owning list of them, and the
// base that gives every generic object its two lists (properties and
// attributes) with the look-ups of its interface.
#pragma once

#include "quarvel/INetAttribute.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class NetAttribute final : public INetAttribute {
public:
    NetAttribute() = default;
    NetAttribute(std::string name, std::string value);
    ~NetAttribute() override = default;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    const char* GetValue() const override { return value_.c_str(); }

    void SetName(std::string name) { name_ = std::move(name); }
    void SetValue(std::string value) { value_ = std::move(value); }

private:
    std::string name_;
    std::string value_;
};

// Owning list of name/value pairs in insertion order; look-ups compare whole
// names byte for byte and return the first match.
class NetAttributeList {
public:
    size_t Count() const { return items_.size(); }
    // Element at index; null when out of range.
    NetAttribute* At(size_t index) const;
    // First element of exactly that name; null when none (or name is null).
    NetAttribute* Find(const char* name) const;
    // Appends the pair; a null pointer is ignored.
    void Append(std::unique_ptr<NetAttribute> item);
    void Append(std::string name, std::string value);
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<NetAttribute>> items_;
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
