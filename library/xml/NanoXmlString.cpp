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
    if (wanted >= 0x7FFFFFF0u)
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
    std::memcpy(storage, data(), kept);
    storage[kept] = 0;
    if (IsFar())
        Release(far_.heap, HeldCapacity());
    SetFar(storage, capacity, kept);
}

NanoXmlString& NanoXmlString::assign(const char* text, size_type count)
{
    if (count > capacity()) {
        // The text may lie in the old storage: copy it before that goes.
        std::size_t capacity = RoundedCapacity(count);
        char* storage = Acquire(capacity);
        std::memcpy(storage, text, count);
        storage[count] = 0;
        if (IsFar())
            Release(far_.heap, HeldCapacity());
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
        if (IsFar())
            Release(far_.heap, HeldCapacity());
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
