#include "netmodel/NetAttribute.h"

#include "netmodel/NetNames.h"

#include <cstring>
#include <new>

NetAttribute::NetAttribute(std::string name, std::string value)
{
    owned_ = std::make_unique<Owned>(Owned{std::move(name), std::move(value)});
    name_ = owned_->name.c_str();
    value_ = owned_->value.c_str();
}

void NetAttribute::Clear()
{
    name_ = "";
    value_ = "";
    owned_.reset();
}

NetAttribute::Owned& NetAttribute::Own()
{
    if (owned_ == nullptr) {
        owned_ = std::make_unique<Owned>(Owned{name_, value_});
        name_ = owned_->name.c_str();
        value_ = owned_->value.c_str();
    }
    return *owned_;
}

void NetAttribute::SetName(std::string name)
{
    Owned& owned = Own();
    owned.name = std::move(name);
    name_ = owned.name.c_str();
}

void NetAttribute::SetValue(std::string value)
{
    Owned& owned = Own();
    owned.value = std::move(value);
    value_ = owned.value.c_str();
}

// A run of elements appended together: either `count` elements built in
// place behind the header, followed by their texts, or one element given
// by the caller (adopted).
struct NetAttributeList::Chunk {
    Chunk* next;
    size_t count;
    NetAttribute* adopted; // owned; null for elements in place

    NetAttribute* Items() { return adopted != nullptr ? adopted : reinterpret_cast<NetAttribute*>(this + 1); }
};

size_t NetAttributeList::Count() const
{
    size_t count = 0;
    for (const Chunk* chunk = first_; chunk != nullptr; chunk = chunk->next) {
        count += chunk->count;
    }
    return count;
}

template <typename Visit>
NetAttribute* NetAttributeList::FindIf(Visit visit) const
{
    for (Chunk* chunk = first_; chunk != nullptr; chunk = chunk->next) {
        NetAttribute* items = chunk->Items();
        for (size_t i = 0; i < chunk->count; ++i) {
            if (visit(items[i])) {
                return &items[i];
            }
        }
    }
    return nullptr;
}

NetAttribute* NetAttributeList::At(size_t index) const
{
    for (Chunk* chunk = first_; chunk != nullptr; chunk = chunk->next) {
        if (index < chunk->count) {
            return &chunk->Items()[index];
        }
        index -= chunk->count;
    }
    return nullptr;
}

NetAttribute* NetAttributeList::Find(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    return FindIf([name](const NetAttribute& item) { return NetNameEquals(item.GetName(), name); });
}

void NetAttributeList::Link(Chunk* chunk)
{
    Chunk** end = &first_;
    while (*end != nullptr) {
        end = &(*end)->next;
    }
    *end = chunk;
}

void NetAttributeList::Append(std::unique_ptr<NetAttribute> item)
{
    if (item == nullptr) {
        return;
    }
    Link(new Chunk{nullptr, 1, item.release()});
}

void NetAttributeList::Append(std::string name, std::string value)
{
    Append(std::make_unique<NetAttribute>(std::move(name), std::move(value)));
}

void NetAttributeList::AppendAll(const Pair* pairs, size_t count)
{
    if (count == 0) {
        return;
    }
    auto textOf = [](std::string_view text) { return text.substr(0, text.find('\0')); };
    size_t textBytes = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!pairs[i].staticName) {
            textBytes += textOf(pairs[i].name).size() + 1;
        }
        textBytes += textOf(pairs[i].value).size() + 1;
    }
    static_assert(sizeof(Chunk) % alignof(NetAttribute) == 0, "elements follow the header aligned");
    void* memory = ::operator new(sizeof(Chunk) + count * sizeof(NetAttribute) + textBytes);
    Chunk* chunk = new (memory) Chunk{nullptr, count, nullptr};
    char* text = reinterpret_cast<char*>(chunk->Items() + count);
    auto copy = [&text, &textOf](std::string_view source) {
        const std::string_view piece = textOf(source);
        char* start = text;
        std::memcpy(text, piece.data(), piece.size());
        text += piece.size();
        *text++ = '\0';
        return start;
    };
    for (size_t i = 0; i < count; ++i) {
        const char* name = pairs[i].staticName ? pairs[i].name.data() : copy(pairs[i].name);
        const char* value = copy(pairs[i].value);
        new (&chunk->Items()[i]) NetAttribute(name, value);
    }
    Link(chunk);
}

void NetAttributeList::Clear()
{
    Chunk* chunk = first_;
    first_ = nullptr;
    while (chunk != nullptr) {
        Chunk* next = chunk->next;
        if (chunk->adopted != nullptr) {
            delete chunk->adopted;
            delete chunk;
        } else {
            for (size_t i = 0; i < chunk->count; ++i) {
                chunk->Items()[i].~NetAttribute();
            }
            chunk->~Chunk();
            ::operator delete(static_cast<void*>(chunk));
        }
        chunk = next;
    }
}
