// A run of bytes held inside its owner up to Inline bytes and on the heap
// beyond: the packed texts of the most numerous objects of a large database
// (a signal's short texts, an attribute's name and value) then mostly take no
// heap block of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

template <size_t Inline>
class DbcPackedText {
public:
    DbcPackedText() = default;
    DbcPackedText(const DbcPackedText&) = delete;
    DbcPackedText& operator=(const DbcPackedText&) = delete;

    // The bytes; zero bytes (Inline of them) while nothing was set.
    const char* data() const { return heap_ ? heap_.get() : inline_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Replaces the bytes by size bytes that fill(char* out) writes. The
    // new bytes are written aside first, so fill may read the old ones.
    template <class Fill>
    void Rebuild(size_t size, Fill fill)
    {
        if (size <= Inline) {
            char aside[Inline];
            fill(aside);
            std::memcpy(inline_, aside, size);
            heap_.reset();
        } else {
            std::unique_ptr<char[]> aside(new char[size]);
            fill(aside.get());
            heap_ = std::move(aside);
        }
        size_ = static_cast<uint32_t>(size);
    }

    void Clear()
    {
        heap_.reset();
        size_ = 0;
        std::memset(inline_, 0, Inline);
    }

private:
    std::unique_ptr<char[]> heap_; // null while the bytes fit inline_
    uint32_t size_ = 0;
    char inline_[Inline] = {};
};
