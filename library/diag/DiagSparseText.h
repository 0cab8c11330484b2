// A text field of the diagnostic model that most objects leave empty (a
// parameter's unit, qualifier or default value): one pointer wide, null while
// the text is empty, else an owned block with the length and the bytes. It
// reads like a const std::string; an assignment replaces the whole text, in
// place when the length stays.
#pragma once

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
    DiagSparseText(const DiagSparseText& other) { Assign(other.view()); }
    DiagSparseText(DiagSparseText&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    DiagSparseText& operator=(const DiagSparseText& other)
    {
        if (this != &other) {
            Assign(other.view());
        }
        return *this;
    }
    DiagSparseText& operator=(DiagSparseText&& other) noexcept
    {
        std::swap(block_, other.block_);
        return *this;
    }
    ~DiagSparseText() { std::free(block_); }

    DiagSparseText& operator=(std::string_view text)
    {
        Assign(text);
        return *this;
    }
    DiagSparseText& operator=(const std::string& text) { return *this = std::string_view(text); }
    DiagSparseText& operator=(const char* text) { return *this = std::string_view(text != nullptr ? text : ""); }

    bool empty() const noexcept { return block_ == nullptr; }
    std::size_t size() const noexcept { return block_ != nullptr ? block_->size : 0; }
    const char* data() const noexcept { return block_ != nullptr ? block_->bytes : ""; }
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
        std::free(block_);
        block_ = nullptr;
    }

    friend bool operator==(const DiagSparseText& a, const DiagSparseText& b) noexcept { return a.view() == b.view(); }
    friend bool operator!=(const DiagSparseText& a, const DiagSparseText& b) noexcept { return a.view() != b.view(); }
    friend bool operator==(const DiagSparseText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator!=(const DiagSparseText& a, std::string_view b) noexcept { return a.view() != b; }
    friend bool operator==(std::string_view a, const DiagSparseText& b) noexcept { return a == b.view(); }
    friend bool operator!=(std::string_view a, const DiagSparseText& b) noexcept { return a != b.view(); }
    friend std::ostream& operator<<(std::ostream& out, const DiagSparseText& text) { return out << text.view(); }

private:
    struct Block {
        uint32_t size;
        char bytes[1]; // size bytes and a closing zero
    };

    void Assign(std::string_view text)
    {
        if (text.empty()) {
            clear();
            return;
        }
        if (block_ != nullptr && block_->size == text.size()) {
            // A text of the same length is written over the old one, so the
            // bytes stay where c_str() showed them (text may lie in them).
            std::memmove(block_->bytes, text.data(), text.size());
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
        std::free(block_);
        block_ = block;
    }

    Block* block_ = nullptr; // owned (malloc); null: empty
};
