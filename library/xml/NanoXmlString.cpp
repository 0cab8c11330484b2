#include "xml/NanoXmlString.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <ostream>
#include <stdexcept>
#include <unordered_map>

namespace {

// Capacities are one short of a multiple of 8, so that the storage (with its
// ending zero) fills the block storage's 8-byte steps.
std::size_t RoundedCapacity(std::size_t wanted)
{
    if (wanted >= 0x7FFFFFF0u)
        throw std::length_error("NanoXmlString: text too long");
    return (wanted | 7);
}

char* Acquire(std::size_t capacity)
{
    return static_cast<char*>(nanoxml::AllocateStorage(capacity + 1));
}

// The pool of long names. Element names come from a document type's
// vocabulary, so a large document repeats a few dozen long names hundreds of
// thousands of times. A name stays until the library is unloaded or the
// process ends (texts anywhere may point at it); a limit on the pool's bytes
// keeps a document of ever new names from growing it without end: beyond it,
// names are stored as any other text.
constexpr std::size_t kPooledNameMin = 16;
constexpr std::size_t kPooledNameMax = 255;
constexpr std::size_t kPoolLimit = std::size_t(1) << 20;
constexpr std::size_t kPoolBlock = std::size_t(16) << 10;

bool poolGone = false;  // set when the pool is freed; later names are not pooled

struct NamePool {
    std::mutex lock;
    std::unordered_map<std::string_view, const char*> names;  // keys view the pooled copies
    char* block = nullptr;  // the block names are cut from; its first word links the previous one
    std::size_t left = 0;   // bytes left in block
    std::size_t bytes = 0;  // bytes of all blocks

    ~NamePool()
    {
        poolGone = true;
        while (block != nullptr) {
            char* previous = nullptr;
            std::memcpy(&previous, block, sizeof(previous));
            std::free(block);
            block = previous;
        }
    }
};

// Freed with the library's other statics: no text of the library is read
// after that.
NamePool& Pool()
{
    static NamePool pool;
    return pool;
}

}  // namespace

namespace nanoxml {

const char* PooledName(std::string_view name)
{
    if (name.size() < kPooledNameMin || name.size() > kPooledNameMax || poolGone)
        return nullptr;
    NamePool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.lock);
    if (auto found = pool.names.find(name); found != pool.names.end())
        return found->second;
    const std::size_t needed = name.size() + 1;
    if (needed > pool.left) {
        if (pool.bytes + kPoolBlock > kPoolLimit)
            return nullptr;
        char* block = static_cast<char*>(std::malloc(kPoolBlock));
        if (!block)
            return nullptr;
        std::memcpy(block, &pool.block, sizeof(pool.block));
        pool.block = block;
        pool.left = kPoolBlock - sizeof(char*);
        pool.bytes += kPoolBlock;
    }
    char* copy = pool.block + (kPoolBlock - pool.left);
    std::memcpy(copy, name.data(), name.size());
    copy[name.size()] = 0;
    try {
        pool.names.emplace(std::string_view(copy, name.size()), copy);
    } catch (const std::bad_alloc&) {
        return nullptr;  // the bytes stay unused
    }
    pool.left -= needed;
    return copy;
}

}  // namespace nanoxml

void NanoXmlString::Unpool()
{
    NanoXmlString copy(far_.heap, far_.size);  // a text of its own
    TakeFrom(copy);
}

void NanoXmlString::Release(char* storage, uint32_t capacity) noexcept
{
    nanoxml::FreeStorage(storage, std::size_t(capacity) + 1);
}

void NanoXmlString::Init(const char* text, size_type count)
{
    if (count <= kInlineCapacity) {
        if (count)
            std::memcpy(local_, text, count);
        local_[count] = 0;
        local_[kInlineCapacity] = static_cast<char>(kInlineCapacity - count);
        return;
    }
    std::size_t capacity = RoundedCapacity(count);
    char* storage = Acquire(capacity);
    std::memcpy(storage, text, count);
    storage[count] = 0;
    SetFar(storage, capacity, count);
}

void NanoXmlString::Grow(size_type wanted, size_type kept)
{
    std::size_t doubled = std::size_t(capacity()) * 2;
    std::size_t capacity = RoundedCapacity(wanted > doubled ? wanted : doubled);
    char* storage = Acquire(capacity);
    std::memcpy(storage, view().data(), kept);
    storage[kept] = 0;
    ReleaseOwnStorage();
    SetFar(storage, capacity, kept);
}

NanoXmlString& NanoXmlString::assign(const char* text, size_type count)
{
    if (IsPooled())
        MakeEmpty();  // text may still point into the pool, which stays
    if (count > capacity()) {
        // The text may lie in the old storage: copy it before that goes.
        std::size_t capacity = RoundedCapacity(count);
        char* storage = Acquire(capacity);
        std::memcpy(storage, text, count);
        storage[count] = 0;
        ReleaseOwnStorage();
        SetFar(storage, capacity, count);
    } else {
        char* target = data();
        if (count)
            std::memmove(target, text, count);
        target[count] = 0;
        SetSize(count);
    }
    return *this;
}

NanoXmlString& NanoXmlString::append(const char* text, size_type count)
{
    if (IsPooled())
        Unpool();  // text may point into the pool, which stays
    std::size_t size = this->size();
    if (count > capacity() - size) {
        if (count > npos - size)
            throw std::length_error("NanoXmlString: text too long");
        // The text may lie in the old storage: keep it until it is copied.
        std::size_t doubled = std::size_t(capacity()) * 2;
        std::size_t wanted = size + count;
        std::size_t capacity = RoundedCapacity(wanted > doubled ? wanted : doubled);
        char* storage = Acquire(capacity);
        std::memcpy(storage, data(), size);
        std::memcpy(storage + size, text, count);
        ReleaseOwnStorage();
        SetFar(storage, capacity, size);
    } else if (count) {
        std::memmove(data() + size, text, count);
    }
    data()[size + count] = 0;
    SetSize(size + count);
    return *this;
}

NanoXmlString& NanoXmlString::append(size_type count, char c)
{
    if (count > npos - size())
        throw std::length_error("NanoXmlString: text too long");
    resize(size() + count, c);
    return *this;
}

void NanoXmlString::resize(size_type count, char c)
{
    if (IsPooled())
        Unpool();
    std::size_t size = this->size();
    if (count > capacity())
        Grow(count, size);
    char* target = data();
    if (count > size)
        std::memset(target + size, c, count - size);
    target[count] = 0;
    SetSize(count);
}

NanoXmlString& NanoXmlString::erase(size_type position, size_type count)
{
    std::size_t size = this->size();
    if (position > size)
        throw std::out_of_range("NanoXmlString::erase");
    std::size_t removed = count < size - position ? count : size - position;
    char* target = data();
    std::memmove(target + position, target + position + removed, size - position - removed);
    target[size - removed] = 0;
    SetSize(size - removed);
    return *this;
}

NanoXmlString& NanoXmlString::insert(size_type position, std::string_view text)
{
    return replace(position, 0, text);
}

NanoXmlString& NanoXmlString::replace(size_type position, size_type count, std::string_view text)
{
    std::size_t size = this->size();
    if (position > size)
        throw std::out_of_range("NanoXmlString::replace");
    std::string_view current = view();
    std::string joined;
    joined.reserve(size - std::min<size_type>(count, size - position) + text.size());
    joined.append(current.substr(0, position));
    joined.append(text);
    if (count < size - position)
        joined.append(current.substr(position + count));
    return assign(joined.data(), joined.size());
}

std::string operator+(const NanoXmlString& a, std::string_view b)
{
    std::string joined;
    joined.reserve(a.size() + b.size());
    joined.append(a.data(), a.size());
    joined.append(b);
    return joined;
}

std::string operator+(std::string_view a, const NanoXmlString& b)
{
    std::string joined;
    joined.reserve(a.size() + b.size());
    joined.append(a);
    joined.append(b.data(), b.size());
    return joined;
}

std::ostream& operator<<(std::ostream& out, const NanoXmlString& text)
{
    return out << text.view();
}
