// NanoXML: the system's own XML element class. One element is a node of a
// tree and, when it is the root, the whole document. Text and attribute values
// are stored raw (as read, or as set by the caller); GetText decodes only
// "&lt;" and "&gt;". The parser, writer and queries are operations of the same
// class (NanoXmlParser.cpp, NanoXmlWriter.cpp, NanoXmlQuery.cpp).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "xml/NanoXmlString.h"

class NanoXML;

// Bits of NanoXML::flags.
struct NanoXmlFlags {
    static constexpr uint8_t Reference = 1;   // a reference element (its text names another element)
    static constexpr uint8_t Unresolved = 2;  // a reference without target; link stays null
    static constexpr uint8_t CData = 4;       // the text is a CDATA section; GetText does not decode it
    // The text is character data of a file another tool wrote (ARXML, ODX,
    // CANdela): GetText decodes every predefined entity and numeric character
    // reference in it, as XML defines them, in place of the workspace forms.
    // Set on the element a parse starts in, the parse leaves "&#xHH;" in the
    // texts as written (the character U+00HH) instead of turning it into the
    // byte HH as for the project's own files.
    static constexpr uint8_t XmlText = 8;
};

// One attribute record. The value is stored raw and never decoded.
struct NanoXmlAttribute {
    NanoXmlString name;
    NanoXmlString value;

    NanoXmlAttribute() = default;
    NanoXmlAttribute(std::string_view attributeName, std::string_view attributeValue)
        : name(attributeName), value(attributeValue)
    {
    }

    static void* operator new(std::size_t size) { return nanoxml::AllocateSmall(size); }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* pointer, std::size_t size) noexcept { nanoxml::FreeSmall(pointer, size); }
};

// Destroys an attribute record made with new.
void DeleteNanoXmlAttribute(NanoXmlAttribute* attribute);

// Destroys an element with its subtree and frees it.
void DeleteNanoXML(NanoXML* element);

// A list of pointers, one pointer wide: empty, one item kept in place, or a
// heap block of several. Used for the children and attribute lists so that
// an element stays small (most elements of a document have no child or one,
// and no attribute or one). Iterators are plain pointers, so standard
// algorithms apply; a list of one item points them at its own word, so they
// do not survive a move of the list. A null item is kept in a block, since in
// the word it would read as an empty list; writing null over the one item of
// a list through an iterator or operator[] empties it.
template <typename T>
class NanoXmlPtrList {
public:
    using value_type = T*;
    using iterator = T**;
    using const_iterator = T* const*;
    using size_type = std::size_t;

    NanoXmlPtrList() noexcept = default;
    ~NanoXmlPtrList() { Release(BlockOf()); }
    NanoXmlPtrList(const NanoXmlPtrList&) = delete;
    NanoXmlPtrList& operator=(const NanoXmlPtrList&) = delete;
    NanoXmlPtrList(NanoXmlPtrList&& other) noexcept : word_(other.word_) { other.word_ = nullptr; }
    NanoXmlPtrList& operator=(NanoXmlPtrList&& other) noexcept
    {
        std::swap(word_, other.word_);
        return *this;
    }

    size_type size() const noexcept
    {
        if (Block* block = BlockOf())
            return block->size;
        return word_ ? 1 : 0;
    }
    bool empty() const noexcept { return size() == 0; }
    size_type capacity() const noexcept
    {
        if (Block* block = BlockOf())
            return block->capacity;
        return word_ ? 1 : 0;
    }

    iterator begin() noexcept
    {
        if (Block* block = BlockOf())
            return block->items;
        return &word_;
    }
    iterator end() noexcept { return begin() + size(); }
    const_iterator begin() const noexcept
    {
        if (Block* block = BlockOf())
            return block->items;
        return &word_;
    }
    const_iterator end() const noexcept { return begin() + size(); }
    T** data() noexcept { return begin(); }
    T* const* data() const noexcept { return begin(); }

    T*& operator[](size_type index) noexcept { return begin()[index]; }
    T* operator[](size_type index) const noexcept { return begin()[index]; }
    T* front() const noexcept { return begin()[0]; }
    T* back() const noexcept { return begin()[size() - 1]; }

    void push_back(T* item)
    {
        static_assert(alignof(T) > kBlockBit, "an item's address must leave the block bit clear");
        if (!word_ && item) {
            word_ = item;
            return;
        }
        if (size() == capacity())
            Grow(size() + 1);
        Block* block = BlockOf();
        block->items[block->size++] = item;
    }
    void pop_back() noexcept
    {
        if (Block* block = BlockOf())
            --block->size;
        else
            word_ = nullptr;
    }

    // Inserts before position; returns the position of the new item.
    iterator insert(const_iterator position, T* item)
    {
        size_type index = static_cast<size_type>(position - begin());
        push_back(item);
        iterator first = begin() + index;
        iterator last = end() - 1;
        for (iterator it = last; it != first; --it)
            *it = *(it - 1);
        *first = item;
        return first;
    }

    // Removes the item at position; returns the position of the next item.
    iterator erase(const_iterator position) noexcept
    {
        iterator it = begin() + (position - begin());
        iterator last = end() - 1;
        for (iterator cur = it; cur != last; ++cur)
            *cur = *(cur + 1);
        pop_back();
        return it;
    }

    // The list's storage and its size in bytes; null when it has none. The
    // list is left as it is (for a release walk that frees the list's owner next).
    void* OwnStorage(size_type& bytes) const noexcept
    {
        Block* block = BlockOf();
        if (block)
            bytes = Bytes(block->capacity);
        return block;
    }

    // Takes the list's storage out (the list is left empty, the pointed-to
    // items are untouched): null when there is none, else the block and its
    // size in bytes (for a release walk that frees many lists in one pass).
    void* TakeStorage(size_type& bytes) noexcept
    {
        Block* block = BlockOf();
        if (block)
            bytes = Bytes(block->capacity);
        word_ = nullptr;
        return block;
    }

    // Empties the list and releases its storage (the pointed-to items are untouched).
    void clear() noexcept
    {
        Release(BlockOf());
        word_ = nullptr;
    }

    void reserve(size_type wanted)
    {
        if (wanted <= 1 && !word_)
            return;  // one item fits the list's own word
        if (wanted > capacity())
            Grow(wanted);
    }

    // Appends count items (none null); into an empty list in storage of
    // their exact number (a parser that collected a complete list).
    void AssignExact(T* const* items, size_type count) { AssignExactWith(items, count, nanoxml::AllocateStorage); }
    // As AssignExact, a block taken from allocate(bytes): storage that
    // nanoxml::FreeStorage gives back (a parse's own cursor, say).
    template <typename Allocate>
    void AssignExactWith(T* const* items, size_type count, Allocate&& allocate)
    {
        if (word_ || count == 0) {
            for (size_type i = 0; i < count; ++i)
                push_back(items[i]);
            return;
        }
        if (count == 1) {
            word_ = items[0];
            return;
        }
        if (count >= kCapacityLimit)
            throw std::bad_alloc();
        Block* block = static_cast<Block*>(allocate(Bytes(count)));
        block->size = block->capacity = static_cast<uint32_t>(count);
        // Most lists are short: copies of a known size take no call.
        switch (count) {
        case 2:
            std::memcpy(block->items, items, 2 * sizeof(T*));
            break;
        case 3:
            std::memcpy(block->items, items, 3 * sizeof(T*));
            break;
        case 4:
            std::memcpy(block->items, items, 4 * sizeof(T*));
            break;
        default:
            std::memcpy(block->items, items, count * sizeof(T*));
        }
        SetBlock(block);
    }

    // Leaves no spare room: one item moves into the list's own word, several
    // into a block of their exact number (a list that is complete, such as a
    // parsed element's).
    void ShrinkToFit()
    {
        Block* block = BlockOf();
        if (!block)
            return;
        const size_type count = block->size;
        if (count == 0) {
            clear();
            return;
        }
        if (count == 1 && block->items[0]) {
            T* only = block->items[0];
            Release(block);
            word_ = only;
            return;
        }
        if (count == block->capacity)
            return;
        Block* exact = static_cast<Block*>(nanoxml::AllocateStorage(Bytes(count)));
        exact->size = exact->capacity = static_cast<uint32_t>(count);
        for (size_type i = 0; i < count; ++i)
            exact->items[i] = block->items[i];
        Release(block);
        SetBlock(exact);
    }

private:
    struct Block {
        uint32_t size;
        uint32_t capacity;
        T* items[1];
    };
    // Capacities stay below this, so that they fit the block's count.
    static constexpr size_type kCapacityLimit = 0x80000000u;
    // The low bit of the word marks a block; items and blocks are at least
    // 8-byte aligned, so an item never has it.
    static constexpr uintptr_t kBlockBit = 1;

    static size_type Bytes(size_type capacity) { return offsetof(Block, items) + capacity * sizeof(T*); }

    Block* BlockOf() const noexcept
    {
        const uintptr_t bits = reinterpret_cast<uintptr_t>(word_);
        return (bits & kBlockBit) ? reinterpret_cast<Block*>(bits & ~kBlockBit) : nullptr;
    }
    void SetBlock(Block* block) noexcept { word_ = reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(block) | kBlockBit); }

    static void Release(Block* block) noexcept
    {
        if (block)
            nanoxml::FreeStorage(block, Bytes(block->capacity));
    }

    void Grow(size_type wanted)
    {
        const size_type count = size();
        const size_type capacity = this->capacity();
        size_type next = capacity < 1 ? 1 : capacity * 2;
        if (next < wanted)
            next = wanted;
        if (next >= kCapacityLimit)
            throw std::bad_alloc();
        Block* grown = static_cast<Block*>(nanoxml::AllocateStorage(Bytes(next)));
        grown->size = static_cast<uint32_t>(count);
        grown->capacity = static_cast<uint32_t>(next);
        const_iterator items = begin();
        for (size_type i = 0; i < count; ++i)
            grown->items[i] = items[i];
        Release(BlockOf());
        SetBlock(grown);
    }

    T* word_ = nullptr;  // null, the one item, or a block with kBlockBit set (owned)
};

// Ordered set of 16-bit source-file indices, one pointer wide: up to three
// values are kept inline, more in an owned heap array.
class NanoXmlSourceSet {
public:
    NanoXmlSourceSet() noexcept = default;
    // Inline and one test for the sets of nearly every element (empty or inline).
    ~NanoXmlSourceSet()
    {
        if ((bytes_[0] & 1) == 0 && Bits() != 0)
            clear();
    }
    NanoXmlSourceSet(const NanoXmlSourceSet& other);
    NanoXmlSourceSet& operator=(const NanoXmlSourceSet& other);

    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }
    // The index-th value in ascending order; 65535 when out of range.
    uint16_t operator[](std::size_t index) const noexcept;
    bool contains(uint16_t value) const noexcept;
    // Inserts the value unless present.
    void insert(uint16_t value)
    {
        if (Bits() == 0)
            AssignOne(value);  // the first value, inline
        else
            InsertMore(value);
    }
    // Makes an empty set the set of value alone.
    void AssignOne(uint16_t value) noexcept { SetBits(1 | (uint64_t(1) << 1) | (uint64_t(value) << 8)); }
    void clear() noexcept;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = uint16_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const uint16_t*;
        using reference = uint16_t;

        const_iterator(const NanoXmlSourceSet* set, std::size_t index) : set_(set), index_(index) {}
        uint16_t operator*() const { return (*set_)[index_]; }
        const_iterator& operator++()
        {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

    private:
        const NanoXmlSourceSet* set_;
        std::size_t index_;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    void InsertMore(uint16_t value);

    uint64_t Bits() const noexcept
    {
        uint64_t bits = 0;
        std::memcpy(&bits, bytes_, sizeof(bytes_));
        return bits;
    }
    void SetBits(uint64_t bits) noexcept { std::memcpy(bytes_, &bits, sizeof(bytes_)); }

    // Seven bytes, so that an element's flags byte fills the word they start.
    // Read as a little-endian number of 56 bits: 0 empty; low bit 1: inline,
    // count in bits 1-2, values in bits 8-23, 24-39, 40-55 ascending.
    // Otherwise a pointer to a HeapValues block (user-space addresses fit in
    // 56 bits; one that does not is refused as an allocation failure).
    unsigned char bytes_[7] = {};
};
static_assert(sizeof(NanoXmlSourceSet) == 7, "a source set leaves the last byte of its word to the element");

// The callable the parser calls with every completed child of an element.
// Copies share one callable (copying an element's callback into its
// children is then one reference count, not one copy per element).
class NanoXmlElementCallback {
public:
    NanoXmlElementCallback() noexcept = default;
    NanoXmlElementCallback(std::nullptr_t) noexcept {}
    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, NanoXmlElementCallback> &&
                                          std::is_invocable_v<F&, NanoXML*>>>
    NanoXmlElementCallback(F&& function)
        : holder_(new Holder{{1}, std::function<void(NanoXML*)>(std::forward<F>(function))})
    {
    }
    NanoXmlElementCallback(const NanoXmlElementCallback& other) noexcept : holder_(other.holder_) { Retain(); }
    NanoXmlElementCallback(NanoXmlElementCallback&& other) noexcept : holder_(other.holder_)
    {
        other.holder_ = nullptr;
    }
    NanoXmlElementCallback& operator=(NanoXmlElementCallback other) noexcept
    {
        std::swap(holder_, other.holder_);
        return *this;
    }
    ~NanoXmlElementCallback() { Release(); }

    explicit operator bool() const noexcept { return holder_ && holder_->function; }
    void operator()(NanoXML* element) const
    {
        if (*this)
            holder_->function(element);
    }

private:
    struct Holder {
        std::atomic<uint32_t> references;
        std::function<void(NanoXML*)> function;
    };
    void Retain() noexcept
    {
        if (holder_)
            holder_->references.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept
    {
        if (holder_ && holder_->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete holder_;
    }

    Holder* holder_ = nullptr;  // shared, reference counted
};

// A path filter for NanoXML::GetSiblingIndex. Kind 0 (the only kind in use)
// counts the siblings that share the element's name.
struct XPathFilter {
    uint32_t kind = 0;
    std::string text;                 // element-name test
    std::vector<std::string> tokens;  // predicate tokens; empty in every filter in use
};

// The process-wide log text of the XML layer (one per build of this code).
// Every line ends in "\r\n". Appends are safe from several threads. While a
// NanoXmlLogScope is open on a thread, that thread's calls use the scope's
// text instead.
class NanoXmlLog {
public:
    static void Append(std::string_view text);
    // Returns the log and empties it.
    static std::string Take();
    // A copy of the log.
    static std::string Copy();
    // The bytes the log holds.
    static std::size_t Size();
    static void Clear();
};

// Keeps the XML log lines of one call to itself: while the object lives, the
// thread that made it appends to, takes from and clears the scope's own text,
// so that work on another thread (another root loading at the same time)
// never takes these lines or adds its own. A scope made while another is
// open on the thread joins that one. When the outermost scope ends, the
// lines not taken go on to the process-wide log. Made and ended on one thread.
class NanoXmlLogScope {
public:
    NanoXmlLogScope();
    ~NanoXmlLogScope();
    NanoXmlLogScope(const NanoXmlLogScope&) = delete;
    NanoXmlLogScope& operator=(const NanoXmlLogScope&) = delete;

private:
    friend class NanoXmlLog;
    bool joined_;  // another scope was open: this one changes nothing
    std::string text_;
};

// The process-wide list of every path read by NanoXML::LoadFile, in load
// order. Appends are safe from several threads.
class NanoXmlSourceFiles {
public:
    // The index stored in elements when no file has been loaded, and the
    // saturated index of every file loaded after the first 65535.
    static constexpr uint16_t NoIndex = 65535;

    // Appends the path; returns its 16-bit index (NoIndex once 65535 paths
    // are listed; saturated is then set).
    static uint16_t Add(const std::string& path, bool* saturated = nullptr);
    static std::size_t Count();
    // The path at index; empty when out of range.
    static std::string Get(std::size_t index);
    // The index of the last entry (count - 1), saturated at NoIndex.
    static uint16_t LastIndex();
    // Empties the list (only the desktop build calls this).
    static void Clear();
};

// Why a parse call stopped, or what it found wrong on the way.
enum class NanoXmlParseStatus : uint8_t {
    Complete,        // the outermost element was closed by its end tag or "/>"
    DataEnded,       // the data (or a zero byte in it) ended before that; also every content parse
    EndTagMismatch,  // an end tag named another element than the open one (parser state 201)
    EndTagUnclosed,  // an end tag's name was not followed by ">" (parser state 255)
    DepthExceeded,   // nesting deeper than NanoXML::MaxDepth stopped the parse
    BudgetExceeded,  // more elements and attributes than the input's size warrants stopped the parse
    FileNotOpened,   // LoadFile: the file could not be opened
    FileNotRead,     // LoadFile: the file is empty or could not be read completely
    NoData,          // Parse: no data at the position, or an unknown start state
};

// The outcome of one parse call, filled by the LoadFile and Parse overloads
// that take it. It belongs to that call alone, so parses on several threads
// never see each other's outcome.
struct NanoXmlParseResult {
    NanoXmlParseStatus status = NanoXmlParseStatus::NoData;
    // Offset at which the parse stopped (the value LoadFile logs as "Parsed data length").
    uint64_t offset = 0;
    // Parser state at the stop: 200 complete, 201 and 255 for a broken end
    // tag of the outermost element, any other value the state in which the
    // data ended (or the depth or budget stopped the parse).
    uint32_t state = 0;
    // Where a refused parse (see Refused) found its fault: the first broken
    // end tag, or where the depth or the budget stopped it. The offset of the
    // input byte, its line and column counted from 1 (0 when they could not be
    // told), and the name of the element concerned.
    uint64_t errorOffset = 0;
    uint64_t errorLine = 0;
    uint64_t errorColumn = 0;
    std::string element;
    // The elements whose end tag (or the "/>" of their start tag) the parse
    // did not read, innermost first, down to the outermost: each holds only
    // what stood before the stop. Empty for a complete document. To tell
    // elements apart only: one that an element callback took over during the
    // stop may be gone.
    std::vector<const NanoXML*> unclosed;

    bool Complete() const { return status == NanoXmlParseStatus::Complete; }
    bool DepthExceeded() const { return status == NanoXmlParseStatus::DepthExceeded; }
    // True when the file or data was read and parsed (whether or not complete).
    bool Parsed() const;
    // True when the tree does not hold the document as written: a broken end
    // tag, or a parse stopped by the depth or the budget. (A document cut off
    // by the end of the data is held up to that point.)
    bool Refused() const;
    explicit operator bool() const { return Complete(); }
    // The status in words, for log lines ("complete", "the data ended before the document element closed", ...).
    const char* Description() const;
    // Description, and for a refused parse where: ' (element "A", line 3, column 9, offset 57)'.
    std::string Message() const;
};

class NanoXML {
public:
    // Nesting depth at which a parse stops (with a log line and a false result).
    static constexpr std::size_t MaxDepth = 4096;

    // ---- Fields (this order is the element layout shared by both builds) ----
    // A parsed element's text is its content before its first child element;
    // the text after each child (mixed content) is an unnamed text child in
    // that position, so that the writer puts every text back in order. In
    // keep-text mode every text segment is such a text child.
    NanoXmlString name;                        // tag name; empty for a text child
    NanoXmlString text;                        // character content as stored (raw); see below
    NanoXML* parent = nullptr;                 // not owned
    NanoXML* link = nullptr;                   // not owned; target of a reference element
    NanoXmlPtrList<NanoXML> children;          // owned, document order, never null
    NanoXmlPtrList<NanoXmlAttribute> attributes;  // owned, insertion order
    NanoXmlSourceSet sourceFiles;              // indices into NanoXmlSourceFiles (7 bytes)
    uint8_t flags = 0;                         // NanoXmlFlags bits; shares the source set's word
    NanoXmlElementCallback callback;           // called by the parser with every completed child

    // ---- Construction -------------------------------------------------------
    NanoXML() noexcept = default;
    // Mode 0: data becomes the text. Mode 1 (and any other non-zero mode):
    // data is parsed as element content into this element. Mode 2: the same,
    // with text segments kept as unnamed text children.
    NanoXML(const char* name, const char* data, int mode);
    NanoXML(std::string_view name, std::string_view data, int mode);
    // parse true: as mode 1; false: as mode 0.
    NanoXML(const char* name, const char* data, bool parse);
    ~NanoXML();
    NanoXML(const NanoXML&) = delete;
    NanoXML& operator=(const NanoXML&) = delete;

    // Elements live in the XML layer's block storage (DeleteNanoXML and
    // delete both give them back).
    static void* operator new(std::size_t size) { return nanoxml::AllocateSmall(size); }
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* pointer, std::size_t size) noexcept { nanoxml::FreeSmall(pointer, size); }

    // Empties NanoXmlLog, deletes attributes and children, clears flags, name,
    // text, link and parent. The source-file set and the callback stay.
    void Clear();

    // ---- Plain accessors ------------------------------------------------------
    const NanoXmlString& GetName() const { return name; }
    NanoXML* GetParent() const { return parent; }
    NanoXML* GetLink() const { return link; }
    std::size_t GetChildCount() const { return children.size(); }
    const NanoXmlPtrList<NanoXML>& GetChildren() const { return children; }
    std::size_t GetAttributeCount() const { return attributes.size(); }
    std::size_t GetSourceFileCount() const { return sourceFiles.size(); }
    // Entry index of the source-file set in ascending order; 65535 when out of range.
    uint16_t GetSourceFileIndex(std::size_t index) const { return sourceFiles[index]; }
    // The end of the link chain: follows link until it is null; on a loop of
    // links, the last element before the chain would repeat.
    NanoXML* GetLinkEnd() const;

    // ---- Tree operations ---------------------------------------------------------
    // Sets the child's parent and callback and appends it; null gives null.
    NanoXML* AddChild(NanoXML* child);
    // Appends a new child with that name and text (the desktop program's form).
    NanoXML* AddChild(const char* childName, const char* childText) { return NewChild(childName, childText, 0); }
    // Creates a child with the (name, text, mode) constructor and appends it.
    NanoXML* NewChild(const char* name, const char* text, unsigned mode = 0);
    // Inserts before the child at index (appends when index is past the end);
    // sets the parent but, unlike AddChild, not the callback.
    NanoXML* InsertChild(NanoXML* child, std::size_t index);
    // First child with that name; with create, a missing child is appended.
    NanoXML* FindChild(const char* name, bool create);
    NanoXML* FindChild(const std::string& childName, bool create) { return FindChild(childName.c_str(), create); }
    NanoXML* FindChild(std::string_view name) const;
    // Child at index (or the end of its link chain); null when out of range.
    NanoXML* GetChild(std::size_t index, bool followLink = false) const;
    // True when a child has a non-empty name.
    bool HasChildElements() const;
    // Takes the child out of the list (parent cleared), without destroying it.
    bool RemoveChild(NanoXML* child);
    bool DeleteChild(NanoXML* child);
    bool DeleteChildAt(std::size_t index);
    void DeleteChildren();
    void AddSourceFile(uint16_t index);
    void SetElementCallback(NanoXmlElementCallback function);
    // Replaces children and attributes by deep copies of source's; copies
    // name, text, link and flags; keeps parent, source files and callback.
    void CopyFrom(const NanoXML* source);

    // ---- Attributes ------------------------------------------------------------
    // Mode 0 always proceeds, mode 1 only for a non-empty value. Appends a
    // record unless a record of that name already has a non-empty value.
    void AddAttribute(const char* name, const char* value, int mode = 0);
    // The first record of that name gets the value; else AddAttribute mode 0.
    void SetAttribute(const char* name, const char* value);
    // Value of the first record of that name; empty when there is none.
    std::string GetAttribute(const std::string& name) const;
    std::string GetAttribute(const char* name) const;
    // The value of the first record of that name without a copy; null when absent.
    const NanoXmlString* FindAttribute(std::string_view name) const;
    std::string GetAttributeName(std::size_t index) const;
    std::string GetAttributeValue(std::size_t index) const;
    void DeleteAttributes();

    // ---- Text ------------------------------------------------------------------------
    // The text with "&lt;", "&gt;" (and "&&lltt;;", "&&ggtt;;") decoded unless
    // CDATA; when that is empty, the raw texts of the unnamed children joined.
    // With NanoXmlFlags::XmlText, "&lt;", "&gt;", "&amp;", "&quot;", "&apos;"
    // and the references "&#N;" and "&#xH;" are decoded instead (a code point
    // as its UTF-8 bytes), also in the unnamed children's texts; what is no
    // valid reference stays as it is.
    std::string GetText() const;
    // Deletes text children, clears CDATA, stores value unchanged.
    void SetText(const std::string& value);
    void ClearText();
    // Moves a non-empty text into a new unnamed child (flagged CDATA when cdata).
    void MoveTextToChild(bool cdata);

    // ---- Flags and log -----------------------------------------------------------
    void SetFlags(uint8_t bits) { flags = static_cast<uint8_t>(flags | bits); }
    // Sets the bits in this element and in every element below it.
    void SetFlagsInTree(uint8_t bits);
    void ClearFlags(uint8_t bits) { flags = static_cast<uint8_t>(flags & ~bits); }
    bool IsCData() const { return (flags & NanoXmlFlags::CData) != 0; }
    bool IsReference() const { return (flags & NanoXmlFlags::Reference) != 0; }
    bool IsUnresolvedReference() const { return (flags & NanoXmlFlags::Unresolved) != 0; }
    // Returns NanoXmlLog and empties it.
    static std::string TakeLog();

    // ---- Parser (NanoXmlParser.cpp) -------------------------------------------
    // Reads the whole file and parses it into this element, which takes the
    // document element's name, attributes and children. True when the file
    // was opened and read completely and the parse was not refused (a broken
    // end tag, nesting deeper than MaxDepth, more elements and attributes than
    // the file's size warrants: NanoXmlParseResult::Refused, logged with its
    // position). A document cut off by the end of the file gives true; the
    // result tells.
    bool LoadFile(const char* path);
    bool LoadFile(const char* path, bool keepTextAsChildren);
    bool LoadFile(const wchar_t* path);
    // As above; result receives the outcome of this call.
    bool LoadFile(const char* path, bool keepTextAsChildren, NanoXmlParseResult& result);
    bool LoadFile(const wchar_t* path, bool keepTextAsChildren, NanoXmlParseResult& result);
    // Parses data[position, length) into this element starting in the given
    // parser state (0 document, 2 start tag after the name, 10 content);
    // returns the offset at which the parse stopped.
    std::size_t Parse(const char* data, bool keepTextAsChildren, const std::size_t& length,
                      std::size_t position, uint32_t startState);
    // As above; result receives the outcome of this call.
    std::size_t Parse(const char* data, bool keepTextAsChildren, const std::size_t& length,
                      std::size_t position, uint32_t startState, NanoXmlParseResult& result);
    // True when the first 1024 bytes of the file, lower-cased, hold "<?xml".
    static bool IsXmlFile(const char* path);

    // ---- Writer (NanoXmlWriter.cpp) ---------------------------------------------
    // Writes the declaration line and the file form through a temporary file
    // renamed over path. False (with a log line) on any failure, the old file
    // then untouched.
    bool SaveFile(const char* path) const;
    // As SaveFile, with header written in place of the declaration line when
    // not null (it carries its own line breaks).
    bool SaveFile(const char* path, const char* header) const;
    // As SaveFile; on failure reason (when given) receives why, without the
    // path ("Permission denied", "No space left on device", "not a regular file").
    bool SaveFile(const char* path, const char* header, std::string* reason) const;
    // The file form of this element: depth is the number of indent spaces;
    // newlineFirst 1 starts with CR LF and the indent.
    std::string Serialize(uint32_t depth, int unused, uint8_t newlineFirst) const;
    // The display form of this subtree (links followed, text decoded).
    std::string ToXmlString() const;
    static void AppendXmlString(const NanoXML* element, std::string& out, uint32_t depth);
    static void WriteXmlString(const NanoXML* element, std::string& out, uint32_t depth);
    // 4 x depth spaces.
    static std::string MakeIndent(uint32_t depth);

    // ---- Queries (NanoXmlQuery.cpp) ----------------------------------------------
    // Position among the parent's children of the same name, or -1 when
    // fewer than two share it (or there is no parent).
    int32_t GetSiblingIndex(XPathFilter filter) const;
    // Absolute path "/R/S[1]/T"; with attributeName, ancestors that have it
    // get "[name='value']" instead of the index.
    std::string GetXPath(const std::string& attributeName) const;

    NanoXML* FindLinkedChild(const char* name) const;
    NanoXML* FindChildByPath(const std::vector<std::string>& names) const;
    NanoXML* FindLinkedChildByPath(const std::vector<std::string>& names) const;
    NanoXML* FindChildByAttribute(const std::string& name, const std::string& attributeName,
                                  const std::string& attributeValue, uint8_t recursive) const;
    NanoXML* FindAncestor(const char* name) const;
    NanoXML* FindAncestorMatching(std::string_view text) const;
    std::vector<NanoXML*>& FindChildrenByChildText(std::vector<NanoXML*>& out, const std::string& childName,
                                                   const std::string& grandChildName,
                                                   const std::vector<std::string>& texts) const;

    NanoXML* MatchNameOrText(const std::string& namePattern, const std::string& textPattern, int mode) const;
    NanoXML* MatchNameOrText(const std::string& pattern, int mode) const;
    void FindAllMatching(std::vector<NanoXML*>& out, const std::string& pattern, int32_t depth, int mode) const;
    void FindAllLinked(std::vector<NanoXML*>& out, const std::string& name, const std::string& text,
                       const std::string& parentName, int32_t depth) const;
    void FindAll(std::vector<NanoXML*>& out, const std::string& name, const std::string& text,
                 const std::string& parentName) const;
    // Name "*" matches any name; the attribute and parent arguments do not
    // influence the result.
    std::size_t FindAllWildcard(std::vector<NanoXML*>& out, const std::string& name, const std::string& text,
                                const std::string& attributeName, const std::string& attributeValue,
                                const std::string& parentName, uint8_t depth) const;
    NanoXML* FindDescendantByAttribute(const std::string& name, const std::string& attributeName,
                                       const std::string& attributeValue, uint64_t depth) const;
    NanoXML* FindElementWithChild(const std::string& name, const std::string& childName,
                                  const std::string& childText) const;
    NanoXML* FindElementWithAnyChild(const std::string& name, const std::vector<std::string>& childNames,
                                     const std::string& childText) const;
    NanoXML* FindFirst(const std::string& name, const std::string& text, const std::string& parentName,
                       const NanoXML* from = nullptr) const;

    std::size_t CountAttributesRecursive() const;
    std::size_t CountDescendants() const;
    static bool LessByNameAttribute(const NanoXML* a, const NanoXML* b);
    // Sorts the children; levels > 1 sorts that many levels, < 0 the whole subtree.
    void SortChildren(int32_t levels);
};
// Large documents hold hundreds of thousands of elements: ten words each.
static_assert(sizeof(NanoXML) == 80, "an element is ten words");

// Creates a new root element with the (name, data, parse) constructor; the
// caller owns it (DeleteNanoXML).
NanoXML* CreateXmlDocument(const char* name, const char* data, bool parse);

// The path at index of NanoXmlSourceFiles; empty when out of range.
std::string GetSourceFileName(uint16_t index);

#ifdef KVO_DESKTOP_BUILD
// Empties this build's NanoXmlSourceFiles (indices stored in elements stay).
void ClearSourceFiles();
#endif
