#include "xml/NanoXmlString.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <ostream>
#include <stdexcept>

namespace {

// Capacities are one short of a multiple of 8, so that the storage (with its
// ending zero) fills the block storage's 8-byte steps.
std::size_t RoundedCapacity(std::size_t wanted)
{
    if (wanted >= UINT32_MAX - 8)
        throw std::length_error("NanoXmlString: text too long");
    return (wanted | 7);
}

char* Acquire(std::size_t capacity)
{
    return static_cast<char*>(nanoxml::AllocateStorage(capacity + 1));
}

}  // namespace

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
        size_ = static_cast<uint32_t>(count);
        return;
    }
    std::size_t capacity = RoundedCapacity(count);
    char* storage = Acquire(capacity);
    std::memcpy(storage, text, count);
    storage[count] = 0;
    heap_ = storage;
    capacity_ = static_cast<uint32_t>(capacity);
    size_ = static_cast<uint32_t>(count);
}

void NanoXmlString::Grow(size_type wanted, size_type kept)
{
    std::size_t doubled = std::size_t(capacity()) * 2;
    std::size_t capacity = RoundedCapacity(wanted > doubled ? wanted : doubled);
    char* storage = Acquire(capacity);
    std::memcpy(storage, data(), kept);
    storage[kept] = 0;
    if (capacity_)
        Release(heap_, capacity_);
    heap_ = storage;
    capacity_ = static_cast<uint32_t>(capacity);
}

NanoXmlString& NanoXmlString::assign(const char* text, size_type count)
{
    if (count > capacity()) {
        // The text may lie in the old storage: copy it before that goes.
        std::size_t capacity = RoundedCapacity(count);
        char* storage = Acquire(capacity);
        std::memcpy(storage, text, count);
        storage[count] = 0;
        if (capacity_)
            Release(heap_, capacity_);
        heap_ = storage;
        capacity_ = static_cast<uint32_t>(capacity);
    } else {
        char* target = data();
        if (count)
            std::memmove(target, text, count);
        target[count] = 0;
    }
    size_ = static_cast<uint32_t>(count);
    return *this;
}

NanoXmlString& NanoXmlString::append(const char* text, size_type count)
{
    std::size_t size = size_;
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
        if (capacity_)
            Release(heap_, capacity_);
        heap_ = storage;
        capacity_ = static_cast<uint32_t>(capacity);
    } else if (count) {
        std::memmove(data() + size, text, count);
    }
    size_ = static_cast<uint32_t>(size + count);
    data()[size_] = 0;
    return *this;
}

NanoXmlString& NanoXmlString::append(size_type count, char c)
{
    if (count > npos - size_)
        throw std::length_error("NanoXmlString: text too long");
    resize(size_ + count, c);
    return *this;
}

void NanoXmlString::resize(size_type count, char c)
{
    if (count > capacity())
        Grow(count, size_);
    char* target = data();
    if (count > size_)
        std::memset(target + size_, c, count - size_);
    target[count] = 0;
    size_ = static_cast<uint32_t>(count);
}

NanoXmlString& NanoXmlString::erase(size_type position, size_type count)
{
    if (position > size_)
        throw std::out_of_range("NanoXmlString::erase");
    std::size_t removed = count < size_ - position ? count : size_ - position;
    char* target = data();
    std::memmove(target + position, target + position + removed, size_ - position - removed);
    size_ = static_cast<uint32_t>(size_ - removed);
    target[size_] = 0;
    return *this;
}

NanoXmlString& NanoXmlString::insert(size_type position, std::string_view text)
{
    return replace(position, 0, text);
}

NanoXmlString& NanoXmlString::replace(size_type position, size_type count, std::string_view text)
{
    if (position > size_)
        throw std::out_of_range("NanoXmlString::replace");
    std::string_view current = view();
    std::string joined;
    joined.reserve(size_ - std::min<size_type>(count, size_ - position) + text.size());
    joined.append(current.substr(0, position));
    joined.append(text);
    if (count < size_ - position)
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
