/*
 * Stores name/value pairs as a linked chain of chunks, each one heap or store block with its
 * elements and texts, or a single adopted element. AppendInBlock measures the texts, takes one
 * block, copies the texts behind the elements and builds pairs that only point at them; Link then
 * hangs the chunk at the end, so the chain order is the insertion order. A pair changes from
 * borrowed to owned texts at its first setter call. Clear takes the chain apart and frees each
 * chunk according to its kind.
 */
#include "netmodel/NetAttribute.h"

#include "netmodel/NetNames.h"
#include "netmodel/NetStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

NetAttribute::NetAttribute(std::string name, std::string value) : name_(nullptr)
{
    // The null name_ set above makes owned_ the valid union member; the getters and the destructor
    // rely on that pairing.
    owned_ = new Owned{std::move(name), std::move(value)};
}

NetAttribute::~NetAttribute()
{
    if (name_ == nullptr) {
        delete owned_;
    }
}

void NetAttribute::Clear()
{
    if (name_ == nullptr) {
        delete owned_;
    }
    // With a non-null name_ the pair is back in the borrowed state, so a later setter allocates a
    // new Owned.
    name_ = "";
    value_ = "";
}

NetAttribute::Owned& NetAttribute::Own()
{
    if (name_ != nullptr) {
        // Both texts are copied before anything is changed: value_ and owned_ share their storage,
        // so writing owned_ first would lose the value pointer. If the allocation throws, the pair
        // stays as it was.
        Owned* owned = new Owned{name_, value_};
        name_ = nullptr;
        owned_ = owned;
    }
    return *owned_;
}

void NetAttribute::SetName(std::string name)
{
    Own().name = std::move(name);
}

void NetAttribute::SetValue(std::string value)
{
    Own().value = std::move(value);
}

// A run of elements appended together: either `count` elements built in
// place behind the header, followed by their texts, or one element given
// by the caller (adopted).
struct NetAttributeList::Chunk {
    enum class Kind : uint8_t {
        InPlace, // elements in place, the chunk's memory taken from the heap
        Stored,  // elements in place, the chunk's memory belongs to a store
        Adopted, // one element, owned, its address behind the header
    };

    Chunk* next;
    uint32_t count;
    Kind kind;

    // Behind the header lies either the element array itself or, for an adopted element, only a
    // pointer to it, hence the extra dereference.
    NetAttribute* Items()
    {
        return kind == Kind::Adopted ? *reinterpret_cast<NetAttribute**>(this + 1)
                                     : reinterpret_cast<NetAttribute*>(this + 1);
    }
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
        // With chunks of 3 and 2 elements, index 4 becomes 1 here and selects the second element
        // of the second chunk.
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
    // Walks the whole chain, so appending pairs one at a time costs more with each chunk, while
    // AppendAll links only once for its whole run.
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
    void* memory = ::operator new(sizeof(Chunk) + sizeof(NetAttribute*));
    Chunk* chunk = new (memory) Chunk{nullptr, 1, Chunk::Kind::Adopted};
    *reinterpret_cast<NetAttribute**>(chunk + 1) = item.release();
    Link(chunk);
}

void NetAttributeList::Append(std::string name, std::string value)
{
    Append(std::make_unique<NetAttribute>(std::move(name), std::move(value)));
}

void NetAttributeList::AppendAll(const Pair* pairs, size_t count)
{
    AppendInBlock(pairs, count, false, [](size_t bytes) { return ::operator new(bytes); });
}

void NetAttributeList::AppendAll(const Pair* pairs, size_t count, NetStore& store)
{
    AppendInBlock(pairs, count, true,
                  [&store](size_t bytes) { return store.Allocate(bytes, alignof(Chunk)); });
}

template <typename Allocate>
void NetAttributeList::AppendInBlock(const Pair* pairs, size_t count, bool stored, Allocate allocate)
{
    if (count == 0) {
        return;
    }
    constexpr size_t kLargest = UINT32_MAX;
    // The chunk header counts in 32 bits, so a longer run is split into several chunks, which keep
    // the order.
    if (count > kLargest) {
        AppendInBlock(pairs, kLargest, stored, allocate);
        AppendInBlock(pairs + kLargest, count - kLargest, stored, allocate);
        return;
    }
    // Each text is measured once, up to its first zero byte.
    constexpr size_t kOnStack = 16;
    size_t onStack[2 * kOnStack];
    std::vector<size_t> onHeap;
    if (count > kOnStack) {
        onHeap.resize(2 * count);
    }
    size_t* lengths = count > kOnStack ? onHeap.data() : onStack;
    // Without a zero byte find gives npos and the size wins; a 4-byte text "ab", zero, "c" gives
    // 2.
    auto lengthOf = [](std::string_view text) { return std::min(text.size(), text.find('\0')); };
    size_t textBytes = 0;
    for (size_t i = 0; i < count; ++i) {
        // The length slot of a static name stays unset; the copy loop below tests the same flag
        // and never reads it.
        if (!pairs[i].staticName) {
            lengths[2 * i] = lengthOf(pairs[i].name);
            textBytes += lengths[2 * i] + 1;
        }
        lengths[2 * i + 1] = lengthOf(pairs[i].value);
        textBytes += lengths[2 * i + 1] + 1;
    }
    static_assert(sizeof(Chunk) % alignof(NetAttribute) == 0, "elements follow the header aligned");
    // The pair "BusType" and "CAN FD" needs 8 + 7 = 15 text bytes with their terminators, but only
    // 7 when its name is static.
    void* memory = allocate(sizeof(Chunk) + count * sizeof(NetAttribute) + textBytes);
    Chunk* chunk = new (memory)
        Chunk{nullptr, static_cast<uint32_t>(count), stored ? Chunk::Kind::Stored : Chunk::Kind::InPlace};
    char* text = reinterpret_cast<char*>(chunk->Items() + count);
    auto copy = [&text](std::string_view source, size_t length) {
        char* start = text;
        // An empty view may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (length > 0) {
            std::memcpy(text, source.data(), length);
        }
        text += length;
        *text++ = '\0';
        return start;
    };
    for (size_t i = 0; i < count; ++i) {
        const char* name = pairs[i].staticName ? pairs[i].name.data() : copy(pairs[i].name, lengths[2 * i]);
        const char* value = copy(pairs[i].value, lengths[2 * i + 1]);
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
        if (chunk->kind == Chunk::Kind::Adopted) {
            delete chunk->Items();
        } else {
            // The elements need their destructors although they lie in the block: one changed by a
            // setter owns heap texts.
            for (size_t i = 0; i < chunk->count; ++i) {
                chunk->Items()[i].~NetAttribute();
            }
        }
        // Read before the header is destroyed. The memory of a stored chunk is left to its store.
        const bool stored = chunk->kind == Chunk::Kind::Stored;
        chunk->~Chunk();
        if (!stored) {
            ::operator delete(static_cast<void*>(chunk));
        }
        chunk = next;
    }
}
