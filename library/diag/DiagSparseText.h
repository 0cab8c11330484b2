// A text field of the diagnostic model that most objects leave empty (a
// parameter's unit, qualifier or default value) or fill from a small set of
// texts (a data type, a semantic, a coded value of 0 to 255): one pointer
// wide, null while the text is empty. A text of the set (DiagSparseText.cpp
// lists it) points at its constant copy and takes no storage of its own;
// any other text has an owned block with the length and the bytes. It reads
// like a const std::string; an assignment replaces the whole text, in place
// when the length stays and the old text has a block of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

class DiagSparseText {
public:
    DiagSparseText() noexcept = default;
    DiagSparseText(const DiagSparseText& other) : bits_(other.IsKnown() ? other.bits_ : 0)
    {
        if (!other.IsKnown()) {
            Assign(other.view());
        }
    }
    DiagSparseText(DiagSparseText&& other) noexcept : bits_(std::exchange(other.bits_, 0)) {}
    DiagSparseText& operator=(const DiagSparseText& other)
    {
        if (this != &other) {
            if (other.IsKnown()) {
                Release();
                bits_ = other.bits_;
            } else {
                Assign(other.view());
            }
        }
        return *this;
    }
    DiagSparseText& operator=(DiagSparseText&& other) noexcept
    {
        std::swap(bits_, other.bits_);
        return *this;
    }
    ~DiagSparseText() { Release(); }

    DiagSparseText& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }
    DiagSparseText& operator=(const std::string& text) { return *this = std::string_view(text); }
    DiagSparseText& operator=(const char* text) { return *this = std::string_view(text != nullptr ? text : ""); }

    bool empty() const noexcept { return bits_ == 0; }
    std::size_t size() const noexcept
    {
        return IsKnown() ? AsKnown()->size : bits_ != 0 ? AsBlock()->size : 0;
    }
    const char* data() const noexcept
    {
        return IsKnown() ? AsKnown()->text : bits_ != 0 ? AsBlock()->bytes : "";
    }
    const char* c_str() const noexcept { return data(); }
    std::string_view view() const noexcept { return std::string_view(data(), size()); }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    std::size_t find(std::string_view text, std::size_t position = 0) const noexcept
    {
        return view().find(text, position);
    }
    void clear() noexcept
    {
        Release();
        bits_ = 0;
    }
    // True when the text is one of the constant set and so has no block.
    bool IsKnown() const noexcept { return (bits_ & kKnownTag) != 0; }

    friend bool operator==(const DiagSparseText& a, const DiagSparseText& b) noexcept { return a.view() == b.view(); }
    friend bool operator!=(const DiagSparseText& a, const DiagSparseText& b) noexcept { return a.view() != b.view(); }
    friend bool operator==(const DiagSparseText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator!=(const DiagSparseText& a, std::string_view b) noexcept { return a.view() != b; }
    friend bool operator==(std::string_view a, const DiagSparseText& b) noexcept { return a == b.view(); }
    friend bool operator!=(std::string_view a, const DiagSparseText& b) noexcept { return a != b.view(); }
    friend std::ostream& operator<<(std::ostream& out, const DiagSparseText& text) { return out << text.view(); }

    // One text of the constant set.
    struct Known {
        const char* text;
        uint32_t size;
    };

private:
    struct Block {
        uint32_t size;
        char bytes[1]; // size bytes and a closing zero
    };

    // A Known is at least 4-aligned, a block comes from malloc: the low bit
    // tells them apart.
    static constexpr uintptr_t kKnownTag = 1;
    static_assert(alignof(Known) > kKnownTag, "the tag bit must be free in a Known address");

    // The entry of the constant set equal to text; null when none is.
    static const Known* FindKnown(std::string_view text) noexcept;

    const Known* AsKnown() const noexcept { return reinterpret_cast<const Known*>(bits_ & ~kKnownTag); }
    Block* AsBlock() const noexcept { return reinterpret_cast<Block*>(bits_); }
    void Release() noexcept
    {
        if (!IsKnown()) {
            std::free(AsBlock());
        }
    }

    void Assign(std::string_view text)
    {
        if (text.empty()) {
            clear();
            return;
        }
        if (const Known* known = FindKnown(text)) {
            Release();
            bits_ = reinterpret_cast<uintptr_t>(known) | kKnownTag;
            return;
        }
        if (bits_ != 0 && !IsKnown() && AsBlock()->size == text.size()) {
            // A text of the same length is written over the old one, so the
            // bytes stay where c_str() showed them (text may lie in them).
            std::memmove(AsBlock()->bytes, text.data(), text.size());
            return;
        }
        if (text.size() >= UINT32_MAX - sizeof(Block)) {
            throw std::bad_alloc();
        }
        // The new block is filled before the old one goes, so text may lie in it.
        auto* block = static_cast<Block*>(std::malloc(offsetof(Block, bytes) + text.size() + 1));
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        block->size = static_cast<uint32_t>(text.size());
        std::memcpy(block->bytes, text.data(), text.size());
        block->bytes[text.size()] = 0;
        Release();
        bits_ = reinterpret_cast<uintptr_t>(block);
    }

    uintptr_t bits_ = 0; // 0: empty; else an owned Block (malloc), or a Known with kKnownTag set
};
