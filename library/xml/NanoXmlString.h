// NanoXmlString: the text type of element names, texts and attribute
// records, 16 bytes wide. Up to 15 bytes are kept in place; longer texts live in the XML
// layer's block storage (the heap beyond kSmallObjectMax), so that a large
// document does not cost one general-purpose allocation per long text. It
// reads like a const std::string, is always zero-terminated, and converts to
// std::string and std::string_view where a caller needs one. A long element
// or type name of a parsed document may instead point at one pooled copy of it
// (nanoxml::PooledName), kept while the library is loaded; such a text is
// copied into storage of its own before anything changes it. It is made from
// other texts only explicitly (or by assignment), so that mixed comparisons of
// std::string, std::string_view and C strings stay unambiguous.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace nanoxml {
// Storage of the XML layer's small objects (elements, attribute records, child
// lists and texts up to kSmallObjectMax bytes), in blocks freed when their last
// object is.
constexpr std::size_t kSmallObjectMax = 2048;
void* AllocateSmall(std::size_t size);
void FreeSmall(void* pointer, std::size_t size) noexcept;

// Storage of a list or text of the given bytes: from the block storage up to
// kSmallObjectMax bytes, from malloc beyond.
void* AllocateStorage(std::size_t bytes);

// The pooled copy of a long name (16 to 255 bytes), zero-terminated, kept
// until the library is unloaded or the process ends; null when the name is
// not pooled (other lengths, the pool has reached its limit or is gone).
// Safe from any thread.
const char* PooledName(std::string_view name);
inline void FreeStorage(void* storage, std::size_t bytes) noexcept
{
    if (bytes <= kSmallObjectMax)
        FreeSmall(storage, bytes);
    else
        std::free(storage);
}
}  // namespace nanoxml

class NanoXmlString {
public:
    using size_type = std::size_t;
    using value_type = char;
    using iterator = char*;
    using const_iterator = const char*;
    static constexpr size_type npos = std::string::npos;

    NanoXmlString() noexcept { MakeEmpty(); }
    explicit NanoXmlString(std::string_view text) { Init(text.data(), text.size()); }
    explicit NanoXmlString(const char* text) { Init(text, std::strlen(text)); }
    explicit NanoXmlString(const std::string& text) { Init(text.data(), text.size()); }
    NanoXmlString(const char* text, size_type size) { Init(text, size); }
    NanoXmlString(const NanoXmlString& other)
    {
        if (other.IsPooled())
            std::memcpy(local_, other.local_, sizeof(local_));
        else
            Init(other.data(), other.size());
    }
    NanoXmlString(NanoXmlString&& other) noexcept
    {
        std::memcpy(local_, other.local_, sizeof(local_));
        other.MakeEmpty();
    }
    ~NanoXmlString()
    {
        ReleaseOwnStorage();
    }

    NanoXmlString& operator=(const NanoXmlString& other)
    {
        if (!other.IsPooled())
            return assign(other.data(), other.size());
        ReleaseOwnStorage();
        std::memcpy(local_, other.local_, sizeof(local_));
        return *this;
    }
    NanoXmlString& operator=(NanoXmlString&& other) noexcept
    {
        swap(other);
        return *this;
    }
    NanoXmlString& operator=(std::string_view text) { return assign(text.data(), text.size()); }
    NanoXmlString& operator=(const std::string& text) { return assign(text.data(), text.size()); }
    NanoXmlString& operator=(const char* text) { return assign(text, std::strlen(text)); }
    NanoXmlString& operator=(char c) { return assign(&c, 1); }

    // ---- Reading, as std::string ----------------------------------------------
    size_type size() const noexcept { return IsFar() ? far_.size : kInlineCapacity - Tag(); }
    size_type length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }
    // A pooled text reports its size: it is copied before it changes.
    size_type capacity() const noexcept
    {
        return IsFar() ? (IsPooled() ? size_type(far_.size) : HeldCapacity()) : kInlineCapacity;
    }
    const char* data() const noexcept { return IsFar() ? far_.heap : local_; }
    // Writable: a pooled text is first copied into storage of its own.
    char* data()
    {
        if (IsPooled())
            Unpool();
        return IsFar() ? far_.heap : local_;
    }
    const char* c_str() const noexcept { return data(); }
    char operator[](size_type index) const noexcept { return data()[index]; }
    char& operator[](size_type index) { return data()[index]; }
    char front() const noexcept { return data()[0]; }
    char back() const noexcept { return data()[size() - 1]; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + size(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }

    std::string_view view() const noexcept { return std::string_view(data(), size()); }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(data(), size()); }
    explicit operator std::string() const { return str(); }

    int compare(std::string_view other) const noexcept { return view().compare(other); }
    int compare(size_type position, size_type count, std::string_view other) const
    {
        return view().compare(position, count, other);
    }
    size_type find(char c, size_type position = 0) const noexcept { return view().find(c, position); }
    size_type find(std::string_view text, size_type position = 0) const noexcept
    {
        return view().find(text, position);
    }
    size_type rfind(char c, size_type position = npos) const noexcept { return view().rfind(c, position); }
    size_type rfind(std::string_view text, size_type position = npos) const noexcept
    {
        return view().rfind(text, position);
    }
    size_type find_first_of(std::string_view set, size_type position = 0) const noexcept
    {
        return view().find_first_of(set, position);
    }
    size_type find_last_of(std::string_view set, size_type position = npos) const noexcept
    {
        return view().find_last_of(set, position);
    }
    size_type find_first_not_of(std::string_view set, size_type position = 0) const noexcept
    {
        return view().find_first_not_of(set, position);
    }
    size_type find_last_not_of(std::string_view set, size_type position = npos) const noexcept
    {
        return view().find_last_not_of(set, position);
    }
    // A std::string, as std::string::substr.
    std::string substr(size_type position = 0, size_type count = npos) const
    {
        return std::string(view().substr(position, count));
    }

    // ---- Changing -----------------------------------------------------------------
    // Takes the text's own storage out of the string, which is left empty:
    // null when the text is kept in place, else the storage and its size in
    // bytes (for a release walk that frees many texts in one pass).
    char* TakeStorage(size_type& bytes) noexcept
    {
        if (!OwnsStorage()) {
            MakeEmpty();
            return nullptr;
        }
        char* storage = far_.heap;
        bytes = size_type(HeldCapacity()) + 1;
        MakeEmpty();
        return storage;
    }
    // The text's own storage and its size in bytes; null when the text is
    // kept in place or pooled. The text is left as it is (for a release walk
    // that frees the text's owner next).
    char* OwnStorage(size_type& bytes) const noexcept
    {
        if (!OwnsStorage())
            return nullptr;
        bytes = size_type(HeldCapacity()) + 1;
        return far_.heap;
    }
    void clear() noexcept
    {
        if (IsPooled()) {
            MakeEmpty();
            return;
        }
        (IsFar() ? far_.heap : local_)[0] = 0;
        SetSize(0);
    }
    // Points at the pooled copy of name (PooledName), of size bytes.
    void AssignPooled(const char* name, size_type size) noexcept
    {
        ReleaseOwnStorage();
        far_.heap = const_cast<char*>(name);
        far_.size = static_cast<uint32_t>(size);
        far_.capacity = kFarBit;
    }
    // True while the text is a pooled copy shared with other texts.
    bool IsPooled() const noexcept { return IsFar() && HeldCapacity() == 0; }
    NanoXmlString& assign(const char* text, size_type count);
    // As assign, for a text of which at least 16 bytes from its start may be
    // read (a parser's padded buffer): a short text is then copied in one step.
    NanoXmlString& AssignPadded(const char* text, size_type count)
    {
        if (count > kInlineCapacity || IsFar())
            return assign(text, count);
        std::memcpy(local_, text, sizeof(local_));
        local_[count] = 0;
        local_[kInlineCapacity] = static_cast<char>(kInlineCapacity - count);
        return *this;
    }
    NanoXmlString& assign(std::string_view text) { return assign(text.data(), text.size()); }
    NanoXmlString& assign(std::string_view text, size_type position, size_type count = npos)
    {
        return assign(text.substr(position, count));
    }
    NanoXmlString& append(const char* text, size_type count);
    NanoXmlString& append(std::string_view text) { return append(text.data(), text.size()); }
    NanoXmlString& append(size_type count, char c);
    NanoXmlString& operator+=(std::string_view text) { return append(text.data(), text.size()); }
    NanoXmlString& operator+=(const NanoXmlString& text) { return append(text.data(), text.size()); }
    NanoXmlString& operator+=(const std::string& text) { return append(text.data(), text.size()); }
    NanoXmlString& operator+=(const char* text) { return append(text, std::strlen(text)); }
    NanoXmlString& operator+=(char c) { return append(&c, 1); }
    void push_back(char c) { append(&c, 1); }
    void pop_back() noexcept { resize(size() - 1); }
    // Growing fills with c; shrinking keeps the storage.
    void resize(size_type count, char c = 0);
    void reserve(size_type wanted)
    {
        if (IsPooled())
            Unpool();
        if (wanted > capacity())
            Grow(wanted, size());
    }
    NanoXmlString& erase(size_type position = 0, size_type count = npos);
    NanoXmlString& insert(size_type position, std::string_view text);
    NanoXmlString& replace(size_type position, size_type count, std::string_view text);
    void swap(NanoXmlString& other) noexcept
    {
        NanoXmlString held(std::move(other));
        other.TakeFrom(*this);
        TakeFrom(held);
    }

private:
    static constexpr size_type kInlineCapacity = 15;
    // Set in far_.capacity while the text lives in storage of its own. The
    // capacity's most significant byte is the last byte of local_, so the
    // bit tells the two forms apart: in place, that byte holds 15 minus the
    // size (0 for a text of 15 bytes, where it is the ending zero as well).
    static constexpr uint32_t kFarBit = 0x80000000u;
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the in-place size byte overlays the capacity's top byte");

    unsigned char Tag() const noexcept { return static_cast<unsigned char>(local_[kInlineCapacity]); }
    bool IsFar() const noexcept { return (Tag() & 0x80) != 0; }
    // A pooled text is far with capacity 0 (a text of its own holds at least 16 bytes).
    uint32_t HeldCapacity() const noexcept { return far_.capacity & ~kFarBit; }
    bool OwnsStorage() const noexcept { return IsFar() && HeldCapacity() != 0; }
    // Frees the storage of the text's own, if it has any; the fields stay
    // for the caller to set.
    void ReleaseOwnStorage() noexcept
    {
        if (OwnsStorage())
            Release(far_.heap, HeldCapacity());
    }
    // Copies a pooled text into storage of its own.
    void Unpool();
    void MakeEmpty() noexcept
    {
        local_[0] = 0;
        local_[kInlineCapacity] = static_cast<char>(kInlineCapacity);
    }
    void SetSize(size_type count) noexcept
    {
        if (IsFar())
            far_.size = static_cast<uint32_t>(count);
        else
            local_[kInlineCapacity] = static_cast<char>(kInlineCapacity - count);
    }
    // Takes storage of that capacity (the old one already given back).
    void SetFar(char* storage, std::size_t capacity, size_type count) noexcept
    {
        far_.heap = storage;
        far_.size = static_cast<uint32_t>(count);
        far_.capacity = static_cast<uint32_t>(capacity) | kFarBit;
    }

    void Init(const char* text, size_type count);
    // Makes room for wanted bytes, keeping the first kept bytes.
    void Grow(size_type wanted, size_type kept);
    static void Release(char* storage, uint32_t capacity) noexcept;
    // Moves other's text here (this holds nothing); other is left empty.
    void TakeFrom(NanoXmlString& other) noexcept
    {
        std::memcpy(local_, other.local_, sizeof(local_));
        other.MakeEmpty();
    }

    struct Far {
        char* heap;         // owned, capacity + 1 bytes; pooled (not owned) when capacity is 0
        uint32_t size;
        uint32_t capacity;  // with kFarBit
    };
    union {
        char local_[kInlineCapacity + 1];
        Far far_;
    };
};
static_assert(sizeof(NanoXmlString) == 16, "a text is two words");

// ---- Comparison: one exact overload per kind of operand -----------------------
#define NANOXML_STRING_COMPARE(op)                                                                       \
    inline bool operator op(const NanoXmlString& a, const NanoXmlString& b) noexcept                     \
    {                                                                                                   \
        return a.view() op b.view();                                                                    \
    }                                                                                                   \
    inline bool operator op(const NanoXmlString& a, std::string_view b) noexcept { return a.view() op b; } \
    inline bool operator op(std::string_view a, const NanoXmlString& b) noexcept { return a op b.view(); } \
    inline bool operator op(const NanoXmlString& a, const std::string& b) noexcept                       \
    {                                                                                                   \
        return a.view() op std::string_view(b);                                                         \
    }                                                                                                   \
    inline bool operator op(const std::string& a, const NanoXmlString& b) noexcept                       \
    {                                                                                                   \
        return std::string_view(a) op b.view();                                                         \
    }                                                                                                   \
    inline bool operator op(const NanoXmlString& a, const char* b) noexcept                              \
    {                                                                                                   \
        return a.view() op std::string_view(b);                                                         \
    }                                                                                                   \
    inline bool operator op(const char* a, const NanoXmlString& b) noexcept                              \
    {                                                                                                   \
        return std::string_view(a) op b.view();                                                         \
    }
NANOXML_STRING_COMPARE(==)
NANOXML_STRING_COMPARE(!=)
NANOXML_STRING_COMPARE(<)
NANOXML_STRING_COMPARE(>)
NANOXML_STRING_COMPARE(<=)
NANOXML_STRING_COMPARE(>=)
#undef NANOXML_STRING_COMPARE

// ---- Concatenation gives a std::string ---------------------------------------
std::string operator+(const NanoXmlString& a, std::string_view b);
std::string operator+(std::string_view a, const NanoXmlString& b);
inline std::string operator+(const NanoXmlString& a, const NanoXmlString& b) { return a + b.view(); }
inline std::string operator+(const NanoXmlString& a, const std::string& b) { return a + std::string_view(b); }
inline std::string operator+(const std::string& a, const NanoXmlString& b) { return std::string_view(a) + b; }
inline std::string operator+(const NanoXmlString& a, const char* b) { return a + std::string_view(b); }
inline std::string operator+(const char* a, const NanoXmlString& b) { return std::string_view(a) + b; }
inline std::string operator+(const NanoXmlString& a, char b) { return a + std::string_view(&b, 1); }
inline std::string operator+(char a, const NanoXmlString& b) { return std::string_view(&a, 1) + b; }
inline std::string operator+(std::string&& a, const NanoXmlString& b) { return std::move(a.append(b.data(), b.size())); }

std::ostream& operator<<(std::ostream& out, const NanoXmlString& text);

namespace std {
template <>
struct hash<NanoXmlString> {
    size_t operator()(const NanoXmlString& text) const noexcept { return hash<string_view>()(text.view()); }
};
}  // namespace std
