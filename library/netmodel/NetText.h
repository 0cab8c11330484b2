// A zero-terminated text of the generic model in 16 bytes: up to 15 bytes
// kept in place, longer texts as an owned copy on the heap or as a pointer to
// text that outlives the object (a network's NetStore or static storage).
//
// A large network holds hundreds of thousands of names, units and comments;
// kept in place or in its network's store, most of them need no heap block
// of their own.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

class NetStore;

class NetText {
public:
    NetText() { std::memset(bytes_, 0, sizeof bytes_); }
    explicit NetText(std::string_view text) : NetText() { Assign(text); }
    NetText(const NetText& other) : NetText() { Assign(other.View()); }
    NetText(NetText&& other) noexcept;
    NetText& operator=(const NetText& other);
    NetText& operator=(NetText&& other) noexcept;
    ~NetText() { Release(); }

    const char* c_str() const
    {
        if (bytes_[kTag] == kInPlace) {
            return bytes_;
        }
        const char* pointer;
        std::memcpy(&pointer, bytes_, sizeof pointer);
        return pointer;
    }
    std::string_view View() const { return c_str(); }
    bool empty() const { return *c_str() == '\0'; }

    // Copies text up to its first zero byte: in place when it fits, else to the heap.
    void Assign(std::string_view text);
    // Copies text up to its first zero byte: in place when it fits, else into store.
    void Assign(std::string_view text, NetStore& store);
    // As Assign with a store, for zero-terminated text; null gives the empty text.
    void Assign(const char* text, NetStore& store);
    // Refers to text, which is zero-terminated and outlives this object, without copying it.
    void Refer(const char* text);
    void clear() { Assign(std::string_view()); }

private:
    // The last byte tells the form: zero for a text in place (it is also
    // the terminator of a 15-byte text), else one of the two pointer forms.
    static constexpr size_t kTag = 15;
    static constexpr char kInPlace = 0;
    static constexpr char kOwned = 1;
    static constexpr char kReferred = 2;

    // Stores text (which holds no zero byte) in place when it fits; false,
    // with nothing changed, when not.
    bool AssignInPlace(std::string_view text);
    // Stores text (which holds no zero byte) in place or in store.
    void AssignWhole(std::string_view text, NetStore& store);
    void SetPointer(const char* pointer, char tag);
    void Release();

    alignas(8) char bytes_[16];
};
