// NanoXML element: construction, tree and attribute operations, text rules,
// and the process-wide log and source-file list.
#include "xml/NanoXML.h"
#include "xml/NanoXmlArena.h"

#include "util/TextUtil.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

// ---- Process-wide records: function-local singletons, so that they exist
// before the first element is used whatever the order of static initialisation.

struct LogRecord {
    // Guards text. Threads with an open log scope write to their scope and do not take this lock
    // until the scope ends.
    std::mutex lock;
    std::string text;
};

LogRecord& Log()
{
    static LogRecord record;
    return record;
}

// The innermost log scope open on this thread; a plain pointer, so that the
// thread's storage has nothing to destroy (and the library can be unloaded).
thread_local NanoXmlLogScope* currentLogScope = nullptr;

// The position of a path is the index that elements keep in their source sets. A path added twice
// takes two positions.
struct SourceFileRecord {
    std::mutex lock;
    std::vector<std::string> paths;
};

SourceFileRecord& SourceFiles()
{
    static SourceFileRecord record;
    return record;
}

// Turns a number of paths into the index of the last one: 3 gives 2. An empty list, or one whose
// last index would reach NoIndex, gives NoIndex, so the narrowing cast cannot wrap round to the
// index of an earlier path.
uint16_t SaturatedIndex(std::size_t count)
{
    if (count == 0 || count - 1 >= NanoXmlSourceFiles::NoIndex)
        return NanoXmlSourceFiles::NoIndex;
    return static_cast<uint16_t>(count - 1);
}

// Frees the storage of a text or list, which is left empty.
template <typename Owner>
void FreeOwnStorage(Owner& owner, nanoxml::FreeBatch& batch)
{
    std::size_t bytes = 0;
    void* storage = owner.TakeStorage(bytes);
    batch.Free(storage, bytes);
}

// Frees the storage of a text or list whose owner is freed next.
template <typename Owner>
void FreeHeldStorage(const Owner& owner, nanoxml::FreeBatch& batch)
{
    std::size_t bytes = 0;
    void* storage = owner.OwnStorage(bytes);
    batch.Free(storage, bytes);
}

// Frees an element whose children are gone, with its attributes and texts.
void FreeElement(NanoXML* element, nanoxml::FreeBatch& batch)
{
    for (NanoXmlAttribute* attribute : element->attributes) {
        // Its two texts are all an attribute record holds.
        FreeHeldStorage(attribute->name, batch);
        FreeHeldStorage(attribute->value, batch);
        batch.Free(attribute, sizeof(NanoXmlAttribute));
    }
    FreeHeldStorage(element->attributes, batch);
    FreeHeldStorage(element->name, batch);
    FreeHeldStorage(element->text, batch);
    // The lists and texts hold nothing now: only these two members have
    // anything left to give back.
    element->callback.~NanoXmlElementCallback();
    element->sourceFiles.~NanoXmlSourceSet();
    // The memory goes back without running the destructor of NanoXML, which would go through the
    // children and attributes a second time. A new member that owns something must therefore be
    // released in this function as well.
    batch.Free(element, sizeof(NanoXML));
}

// Destroys the subtrees of a list of elements without recursion and without
// allocating (it runs in destructors, also when memory is exhausted), and
// empties the list. The walk keeps its way back in the elements' parent
// fields and, in the link field of each element it has entered, the index
// of the next child to go; elements go in document order, the order in
// which a parse made them, so the walk reads memory forwards.
void DestroyElements(NanoXmlPtrList<NanoXML>& list) noexcept
{
    if (list.empty())
        return;
    nanoxml::FreeBatch batch;
    auto enter = [](NanoXML* element, NanoXML* parent) {
        element->parent = parent;
        element->link = nullptr;  // from here on, the index of the next child
    };
    for (NanoXML* top : list) {
        NanoXML* element = top;
        enter(element, nullptr);  // the walk ends above this one
        while (element) {
            NanoXmlPtrList<NanoXML>& children = element->children;
            // With two children the link field reads 0, 1 and 2 on successive visits: the first
            // two enter a child, and at 2 no child is left, so the element itself is freed and the
            // walk goes back up.
            const uintptr_t next = reinterpret_cast<uintptr_t>(element->link);
            if (next < children.size()) {
                NanoXML* child = children[next];
                element->link = reinterpret_cast<NanoXML*>(next + 1);
                enter(child, element);
                element = child;
                continue;
            }
            // Must be read before the element is freed, since the way back is stored inside it.
            NanoXML* up = element->parent;
            FreeHeldStorage(children, batch);
            FreeElement(element, batch);
            element = up;
        }
    }
    FreeOwnStorage(list, batch);
}

}  // namespace

// ---- NanoXmlLog ------------------------------------------------------------

void NanoXmlLog::Append(std::string_view text)
{
    // The scope pointer is per thread, so text goes into an open scope without a lock, and the
    // lines of one thread stay together until the scope ends.
    if (NanoXmlLogScope* scope = currentLogScope) {
        scope->text_.append(text);
        return;
    }
    LogRecord& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    log.text.append(text);
}

// Hands over the text and leaves the log empty in one step under the lock, so a line appended
// meanwhile by another thread is neither lost nor taken twice. Lines still held in the scopes of
// other threads are not included.
std::string NanoXmlLog::Take()
{
    std::string taken;
    if (NanoXmlLogScope* scope = currentLogScope) {
        taken.swap(scope->text_);
        return taken;
    }
    LogRecord& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    taken.swap(log.text);
    return taken;
}

std::string NanoXmlLog::Copy()
{
    if (const NanoXmlLogScope* scope = currentLogScope)
        return scope->text_;
    LogRecord& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    return log.text;
}

std::size_t NanoXmlLog::Size()
{
    if (const NanoXmlLogScope* scope = currentLogScope)
        return scope->text_.size();
    LogRecord& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    return log.text.size();
}

void NanoXmlLog::Clear()
{
    if (NanoXmlLogScope* scope = currentLogScope) {
        scope->text_.clear();
        return;
    }
    LogRecord& log = Log();
    std::lock_guard<std::mutex> guard(log.lock);
    log.text.clear();
}

// ---- NanoXmlLogScope -------------------------------------------------------

NanoXmlLogScope::NanoXmlLogScope() : joined_(currentLogScope != nullptr)
{
    // A scope opened inside another one does not install itself: lines keep going to the outer
    // scope, and joined_ tells the destructor to leave that one in place.
    if (!joined_)
        currentLogScope = this;
}

NanoXmlLogScope::~NanoXmlLogScope()
{
    if (joined_)
        return;
    // Must come before Append, which would otherwise add the lines to this dying scope instead of
    // the process-wide log.
    currentLogScope = nullptr;
    if (!text_.empty()) {
        // An exception that left a destructor would end the program.
        try {
            NanoXmlLog::Append(text_);
        } catch (...) {
            // Out of memory: the lines not taken are lost, the log stays as it was.
        }
    }
}

// ---- NanoXmlSourceFiles -----------------------------------------------------

uint16_t NanoXmlSourceFiles::Add(const std::string& path, bool* saturated)
{
    SourceFileRecord& files = SourceFiles();
    std::lock_guard<std::mutex> guard(files.lock);
    // The path is stored even when its index no longer fits 16 bits; Count still includes it and
    // Get, which takes a wider index, still finds it.
    files.paths.push_back(path);
    bool full = files.paths.size() - 1 >= NoIndex;
    if (saturated)
        *saturated = full;
    return SaturatedIndex(files.paths.size());
}

std::size_t NanoXmlSourceFiles::Count()
{
    SourceFileRecord& files = SourceFiles();
    std::lock_guard<std::mutex> guard(files.lock);
    return files.paths.size();
}

// Returns a copy made under the lock, because an Add on another thread may move the stored
// strings. An index past the end gives an empty string.
std::string NanoXmlSourceFiles::Get(std::size_t index)
{
    SourceFileRecord& files = SourceFiles();
    std::lock_guard<std::mutex> guard(files.lock);
    return index < files.paths.size() ? files.paths[index] : std::string();
}

uint16_t NanoXmlSourceFiles::LastIndex()
{
    SourceFileRecord& files = SourceFiles();
    std::lock_guard<std::mutex> guard(files.lock);
    return SaturatedIndex(files.paths.size());
}

// Indexes already stored in elements are not touched: afterwards they name no path, or whichever
// path is later added at that position.
void NanoXmlSourceFiles::Clear()
{
    SourceFileRecord& files = SourceFiles();
    std::lock_guard<std::mutex> guard(files.lock);
    files.paths.clear();
}

std::string GetSourceFileName(uint16_t index)
{
    return NanoXmlSourceFiles::Get(index);
}

#ifdef KVO_DESKTOP_BUILD
void ClearSourceFiles()
{
    NanoXmlSourceFiles::Clear();
}
#endif

// ---- NanoXmlSourceSet ----------------------------------------------------------

namespace {

// The block of a set too large for the inline form. The values lie in ascending order without
// duplicates and run on past the declared array of one, up to capacity.
struct HeapValues {
    uint32_t count;
    uint32_t capacity;
    uint16_t values[1];
};

// Bit 0 tells the two forms apart: memory from malloc is aligned, so the address of a block never
// has it set. All bits zero means the empty set.
constexpr uint64_t kInlineTag = 1;
// The inline form has the count in bits 1 and 2 and three values of 16 bits from bit 8 on, which
// together fill the 56 bits.
constexpr std::size_t kInlineMax = 3;
// The set keeps 56 bits: a heap block's address must fit them.
constexpr uint64_t kAddressLimit = uint64_t(1) << 56;

inline bool IsInline(uint64_t bits) { return (bits & kInlineTag) != 0; }
inline std::size_t InlineCount(uint64_t bits) { return static_cast<std::size_t>((bits >> 1) & 3); }
inline uint16_t InlineValue(uint64_t bits, std::size_t index)
{
    return static_cast<uint16_t>(bits >> (8 + 16 * index));
}
inline HeapValues* Heap(uint64_t bits) { return reinterpret_cast<HeapValues*>(static_cast<uintptr_t>(bits)); }

// Packs up to kInlineMax values, which the caller has sorted. The values 5 and 9 give 0x09000505:
// tag and count make 0x05, the 5 is shifted by 8 bits and the 9 by 24.
uint64_t PackInline(const uint16_t* values, std::size_t count)
{
    uint64_t bits = kInlineTag | (static_cast<uint64_t>(count) << 1);
    for (std::size_t i = 0; i < count; ++i)
        bits |= static_cast<uint64_t>(values[i]) << (8 + 16 * i);
    return bits;
}

HeapValues* NewHeapValues(uint32_t capacity)
{
    void* memory = std::malloc(offsetof(HeapValues, values) + capacity * sizeof(uint16_t));
    if (!memory)
        throw std::bad_alloc();
    // An address above the limit would lose its upper bits when stored, so it is reported like
    // exhausted memory.
    if (reinterpret_cast<uintptr_t>(memory) >= kAddressLimit) {
        std::free(memory);
        throw std::bad_alloc();
    }
    HeapValues* heap = static_cast<HeapValues*>(memory);
    heap->count = 0;
    heap->capacity = capacity;
    return heap;
}

uint64_t HeapBits(const HeapValues* heap) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(heap)); }

}  // namespace

NanoXmlSourceSet::NanoXmlSourceSet(const NanoXmlSourceSet& other)
{
    *this = other;
}

NanoXmlSourceSet& NanoXmlSourceSet::operator=(const NanoXmlSourceSet& other)
{
    // Without this check clear() would free the very block that is to be copied.
    if (this == &other)
        return *this;
    // The old values go before the new block is allocated, so when that allocation throws the set
    // is left empty.
    clear();
    const uint64_t bits = other.Bits();
    if (bits == 0 || IsInline(bits)) {
        SetBits(bits);
        return *this;
    }
    HeapValues* source = Heap(bits);
    // The copy has no spare room; the next new value makes InsertMore double it.
    HeapValues* copy = NewHeapValues(source->count);
    copy->count = source->count;
    std::memcpy(copy->values, source->values, source->count * sizeof(uint16_t));
    SetBits(HeapBits(copy));
    return *this;
}

std::size_t NanoXmlSourceSet::size() const noexcept
{
    const uint64_t bits = Bits();
    if (bits == 0)
        return 0;
    return IsInline(bits) ? InlineCount(bits) : Heap(bits)->count;
}

uint16_t NanoXmlSourceSet::operator[](std::size_t index) const noexcept
{
    // The check also covers the empty set, whose zero bits must not be followed as an address.
    if (index >= size())
        return NanoXmlSourceFiles::NoIndex;
    const uint64_t bits = Bits();
    return IsInline(bits) ? InlineValue(bits, index) : Heap(bits)->values[index];
}

bool NanoXmlSourceSet::contains(uint16_t value) const noexcept
{
    const uint64_t bits = Bits();
    if (bits == 0)
        return false;
    if (IsInline(bits)) {
        const std::size_t count = InlineCount(bits);
        for (std::size_t i = 0; i < count; ++i)
            if (InlineValue(bits, i) == value)
                return true;
        return false;
    }
    const HeapValues* heap = Heap(bits);
    return std::find(heap->values, heap->values + heap->count, value) != heap->values + heap->count;
}

// Adds a value in sorted place and ignores one already present. Up to three values stay inline,
// the fourth moves the set into a block of eight, and a full block is replaced by one twice its
// size.
void NanoXmlSourceSet::InsertMore(uint16_t value)
{
    std::size_t count = size();
    const uint64_t bits = Bits();
    // One slot more than the inline form holds, so that the fourth value can be sorted in before
    // the move to a block.
    uint16_t values[kInlineMax + 1];
    if (bits == 0 || IsInline(bits)) {
        std::size_t position = 0;
        for (std::size_t i = 0; i < count; ++i) {
            uint16_t existing = InlineValue(bits, i);
            if (existing == value)
                return;
            // Ends up behind the last smaller value: adding 5 to 3 and 8 gives position 1, the 8
            // moves to slot 2, and the result is 3, 5, 8.
            if (existing < value)
                position = i + 1;
            values[i] = existing;
        }
        for (std::size_t i = count; i > position; --i)
            values[i] = values[i - 1];
        values[position] = value;
        if (count + 1 <= kInlineMax) {
            SetBits(PackInline(values, count + 1));
            return;
        }
        HeapValues* heap = NewHeapValues(8);
        std::memcpy(heap->values, values, (count + 1) * sizeof(uint16_t));
        heap->count = static_cast<uint32_t>(count + 1);
        SetBits(HeapBits(heap));
        return;
    }
    HeapValues* heap = Heap(bits);
    uint16_t* first = heap->values;
    uint16_t* last = heap->values + heap->count;
    uint16_t* position = std::lower_bound(first, last, value);
    if (position != last && *position == value)
        return;
    // Kept as an offset because the pointer into the block is no longer valid once the block has
    // been replaced.
    std::size_t offset = static_cast<std::size_t>(position - first);
    if (heap->count == heap->capacity) {
        // Allocated before anything is changed, so a failure here leaves the set as it was.
        HeapValues* grown = NewHeapValues(heap->capacity * 2);
        grown->count = heap->count;
        std::memcpy(grown->values, heap->values, heap->count * sizeof(uint16_t));
        std::free(heap);
        heap = grown;
        SetBits(HeapBits(heap));
    }
    // The ranges overlap, hence memmove. Adding 5 to 2, 4, 6, 8 has offset 2 and moves the last
    // two values up by one.
    std::memmove(heap->values + offset + 1, heap->values + offset, (heap->count - offset) * sizeof(uint16_t));
    heap->values[offset] = value;
    ++heap->count;
}

void NanoXmlSourceSet::clear() noexcept
{
    const uint64_t bits = Bits();
    if (bits != 0 && !IsInline(bits))
        std::free(Heap(bits));
    SetBits(0);
}

// ---- Construction ------------------------------------------------------------------

NanoXML::NanoXML(const char* elementName, const char* data, int mode)
    : NanoXML(std::string_view(elementName ? elementName : ""), std::string_view(data ? data : ""), mode)
{
}

// Mode 0 stores data as the text without parsing it; another mode parses it, and mode 2 also sets
// the second argument of Parse.
NanoXML::NanoXML(std::string_view elementName, std::string_view data, int mode) : name(elementName)
{
    if (mode == 0) {
        if (!data.empty())
            text.assign(data);
        return;
    }
    std::size_t length = data.size();
    Parse(data.data(), mode == 2, length, 0, 10);
}

NanoXML::NanoXML(const char* elementName, const char* data, bool parse) : NanoXML(elementName, data, parse ? 1 : 0)
{
}

// Subtrees go through the loop in DestroyElements instead of nested destructor calls, so a very
// deep document cannot exhaust the stack.
NanoXML::~NanoXML()
{
    DestroyElements(children);
    if (!attributes.empty())
        DeleteAttributes();
}

void DeleteNanoXML(NanoXML* element)
{
    delete element;
}

void DeleteNanoXmlAttribute(NanoXmlAttribute* attribute)
{
    delete attribute;
}

NanoXML* CreateXmlDocument(const char* name, const char* data, bool parse)
{
    return new NanoXML(name, data, parse);
}

void NanoXML::Clear()
{
    // Clearing an element also empties the log, either the scope open on this thread or the
    // process-wide one. Take the log first if its lines are still needed.
    NanoXmlLog::Clear();
    DeleteAttributes();
    DeleteChildren();
    flags = 0;
    name.clear();
    text.clear();
    link = nullptr;
    parent = nullptr;
}

// Follows the links to the last element, which is the element itself when it has none. In a circle
// it stops at the element whose link leads back to one already seen: for A to B to C to B the
// result is C.
NanoXML* NanoXML::GetLinkEnd() const
{
    const NanoXML* element = this;
    if (!element->link)
        return const_cast<NanoXML*>(element);
    // Short chains: a linear check of the few elements seen; long ones: a set.
    constexpr std::size_t kShortChain = 32;
    const NanoXML* seen[kShortChain];
    std::size_t count = 0;
    while (element->link) {
        const NanoXML* next = element->link;
        if (count < kShortChain) {
            // Recorded before the comparison, so that an element linked to itself is noticed at
            // once.
            seen[count++] = element;
            for (std::size_t i = 0; i < count; ++i)
                if (seen[i] == next)
                    return const_cast<NanoXML*>(element);
            element = next;
            continue;
        }
        // Reached when the chain has filled the array. The set starts with the elements seen so
        // far, so a link back into the first 32 is still recognised; shorter chains allocate
        // nothing.
        std::unordered_set<const NanoXML*> visited(seen, seen + count);
        while (element->link) {
            visited.insert(element);
            next = element->link;
            if (visited.count(next))
                return const_cast<NanoXML*>(element);
            element = next;
        }
        break;
    }
    return const_cast<NanoXML*>(element);
}

// ---- Tree operations ------------------------------------------------------------------

NanoXML* NanoXML::AddChild(NanoXML* child)
{
    if (!child)
        return nullptr;
    // The child now belongs to this element, whose destructor deletes it. It must not remain in
    // the list of another element, or both would delete it.
    child->parent = this;
    child->callback = callback;
    children.push_back(child);
    return child;
}

NanoXML* NanoXML::NewChild(const char* childName, const char* childText, unsigned mode)
{
    NanoXML* child = new NanoXML(childName, childText, static_cast<int>(mode));
    return AddChild(child);
}

// An index at or past the end appends. Unlike AddChild, this leaves the callback of the child as
// it is.
NanoXML* NanoXML::InsertChild(NanoXML* child, std::size_t index)
{
    if (!child)
        return nullptr;
    child->parent = this;
    if (index >= children.size())
        children.push_back(child);
    else
        children.insert(children.begin() + index, child);
    return child;
}

// A null name counts as empty and so finds the first unnamed child, the kind that holds a piece of
// text. A created child does not receive the callback of this element.
NanoXML* NanoXML::FindChild(const char* childName, bool create)
{
    std::string_view wanted(childName ? childName : "");
    if (NanoXML* found = FindChild(wanted))
        return found;
    if (!create)
        return nullptr;
    NanoXML* child = new NanoXML();
    child->name.assign(wanted);
    child->parent = this;
    children.push_back(child);
    return child;
}

NanoXML* NanoXML::FindChild(std::string_view childName) const
{
    for (NanoXML* child : children)
        if (child->name == childName)
            return child;
    return nullptr;
}

NanoXML* NanoXML::GetChild(std::size_t index, bool followLink) const
{
    if (index >= children.size())
        return nullptr;
    NanoXML* child = children[index];
    return followLink ? child->GetLinkEnd() : child;
}

// Unnamed children are pieces of text and do not count.
bool NanoXML::HasChildElements() const
{
    for (const NanoXML* child : children)
        if (!child->name.empty())
            return true;
    return false;
}

// Afterwards the child belongs to the caller, who must delete it or add it elsewhere. A pointer
// that is not in the list gives false and is not dereferenced.
bool NanoXML::RemoveChild(NanoXML* child)
{
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end())
        return false;
    children.erase(it);
    child->parent = nullptr;
    return true;
}

bool NanoXML::DeleteChild(NanoXML* child)
{
    // An element that is not a child of this one is left alone, so it is not deleted behind the
    // back of its real parent.
    if (!RemoveChild(child))
        return false;
    delete child;
    return true;
}

bool NanoXML::DeleteChildAt(std::size_t index)
{
    if (index >= children.size())
        return false;
    NanoXML* child = children[index];
    children.erase(children.begin() + index);
    delete child;
    return true;
}

void NanoXML::DeleteChildren()
{
    DestroyElements(children);
}

void NanoXML::AddSourceFile(uint16_t index)
{
    sourceFiles.insert(index);
}

// Existing children keep the callback they have; those added later through AddChild receive the
// new one.
void NanoXML::SetElementCallback(NanoXmlElementCallback function)
{
    callback = std::move(function);
}

void NanoXML::CopyFrom(const NanoXML* source)
{
    if (!source || source == this)
        return;
    // The copy is built aside first, so that a source inside this element's
    // own subtree is still intact while it is read.
    NanoXML copy;
    // Set before the walk because new elements take the callback of the element they are built
    // under. The copied subtree thus gets the callback of this element, not that of the source.
    copy.callback = callback;
    std::vector<std::pair<NanoXML*, const NanoXML*>> pending;  // (copy, original), without recursion
    pending.emplace_back(&copy, source);
    while (!pending.empty()) {
        auto [target, original] = pending.back();
        pending.pop_back();
        target->name = original->name;
        target->text = original->text;
        // The pointer is copied as it stands: a link to an element inside the source's subtree
        // still leads to the original, not to its copy.
        target->link = original->link;
        target->flags = original->flags;
        for (const NanoXmlAttribute* attribute : original->attributes)
            target->AddAttribute(attribute->name.c_str(), attribute->value.c_str(), 0);
        target->children.reserve(original->children.size());
        for (const NanoXML* child : original->children) {
            NanoXML* fresh = new NanoXML();
            fresh->parent = target;
            fresh->callback = target->callback;
            // The child takes its place in the list before its content is filled in, so the order
            // of children is kept although pending is worked off from the back.
            target->children.push_back(fresh);
            pending.emplace_back(fresh, child);
        }
    }
    // If the source lay in this subtree it is gone after this call, so the steps below read from
    // the copy alone.
    DeleteChildren();
    DeleteAttributes();
    name = std::move(copy.name);
    text = std::move(copy.text);
    link = copy.link;
    flags = copy.flags;
    children = std::move(copy.children);
    attributes = std::move(copy.attributes);
    // The children moved over still name the local copy as their parent, and that copy ends with
    // this function.
    for (NanoXML* child : children)
        child->parent = this;
}

// ---- Attributes ------------------------------------------------------------------------

const NanoXmlString* NanoXML::FindAttribute(std::string_view attributeName) const
{
    // The result points into the attribute record and must not be used after that attribute has
    // been deleted.
    for (const NanoXmlAttribute* attribute : attributes)
        if (attribute->name == attributeName)
            return &attribute->value;
    return nullptr;
}

void NanoXML::AddAttribute(const char* attributeName, const char* value, int mode)
{
    if (!attributeName || !value)
        return;
    // Mode 0 also accepts an empty value, mode 1 skips it, and other modes add nothing.
    if (mode == 1) {
        if (*value == '\0')
            return;
    } else if (mode != 0) {
        return;
    }
    const NanoXmlString* existing = FindAttribute(attributeName);
    // A value already present is kept; SetAttribute is the way to replace it.
    if (existing && !existing->empty())
        return;
    attributes.push_back(new NanoXmlAttribute{attributeName, value});
}

void NanoXML::SetAttribute(const char* attributeName, const char* value)
{
    if (!attributeName || !value)
        return;
    for (NanoXmlAttribute* attribute : attributes) {
        if (attribute->name == attributeName) {
            // Changed in place, so the attribute keeps its position, and an empty value is stored
            // too.
            attribute->value = value;
            return;
        }
    }
    AddAttribute(attributeName, value, 0);
}

std::string NanoXML::GetAttribute(const std::string& attributeName) const
{
    const NanoXmlString* value = FindAttribute(attributeName);
    // A missing attribute and an empty one look the same here; FindAttribute tells them apart.
    return value ? value->str() : std::string();
}

std::string NanoXML::GetAttribute(const char* attributeName) const
{
    return GetAttribute(std::string(attributeName ? attributeName : ""));
}

std::string NanoXML::GetAttributeName(std::size_t index) const
{
    return index < attributes.size() ? attributes[index]->name.str() : std::string();
}

std::string NanoXML::GetAttributeValue(std::size_t index) const
{
    return index < attributes.size() ? attributes[index]->value.str() : std::string();
}

void NanoXML::DeleteAttributes()
{
    for (NanoXmlAttribute* attribute : attributes)
        DeleteNanoXmlAttribute(attribute);
    attributes.clear();
}

// ---- Text --------------------------------------------------------------------------------------

namespace {

// The code point of the character reference body ("#228", "#xE4") or of a
// predefined entity name; -1 when it is neither or names no XML character.
long ReferencedCodePoint(std::string_view body)
{
    if (body == "lt")
        return '<';
    if (body == "gt")
        return '>';
    if (body == "amp")
        return '&';
    if (body == "quot")
        return '"';
    if (body == "apos")
        return '\'';
    if (body.size() < 2 || body[0] != '#')
        return -1;
    int base = 10;
    std::size_t i = 1;
    if (body[1] == 'x') {
        base = 16;
        i = 2;
    }
    // Refuses a reference without digits and one with more than eight, leading zeros included.
    if (i == body.size() || body.size() - i > 8)
        return -1;
    long value = 0;
    for (; i < body.size(); ++i) {
        const int digit = HexDigitValue(body[i]);
        // The base check refuses letters in a decimal reference: in "#1A" the A counts as 10,
        // which is not below the base.
        if (digit < 0 || digit >= base)
            return -1;
        value = value * base + digit;
    }
    // The character range of XML 1.0: zero, most control characters and the surrogates are
    // refused, and the caller then leaves the reference in the text as written.
    const bool character = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                           (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
    return character ? value : -1;
}

void AppendUtf8(std::string& out, long codePoint)
{
    const auto c = static_cast<unsigned long>(codePoint);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For U+00E4 the upper bits give 0xC3 and the lower six give 0xA4.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the predefined entities and character references of XML in one
// pass from left to right, so that "&amp;lt;" ends as "&lt;".
void DecodeXmlReferences(std::string& text)
{
    std::size_t amp = text.find('&');
    if (amp == std::string::npos)
        return;
    std::string result(text, 0, amp);
    while (amp != std::string::npos) {
        const std::size_t semicolon = text.find(';', amp + 1);
        // The longest body accepted, "#x" with eight digits, puts the semicolon 11 places after
        // the '&', so a semicolon further off cannot end a reference.
        const long codePoint = semicolon != std::string::npos && semicolon - amp <= 12
                                   ? ReferencedCodePoint(std::string_view(text).substr(amp + 1, semicolon - amp - 1))
                                   : -1;
        // After an '&' that starts no reference the scan goes on with the very next character, so
        // "&&lt;" becomes "&<".
        std::size_t next = amp + 1;
        if (codePoint >= 0) {
            AppendUtf8(result, codePoint);
            next = semicolon + 1;
        } else {
            result += '&';
        }
        amp = text.find('&', next);
        result.append(text, next, (amp == std::string::npos ? text.size() : amp) - next);
    }
    text.swap(result);
}

}  // namespace

std::string NanoXML::GetText() const
{
    const bool xmlText = (flags & NanoXmlFlags::XmlText) != 0;
    std::string result = text.str();
    // CDATA text is returned as stored, since an '&' in it is an ordinary character.
    if (!IsCData() && result.find('&') != std::string::npos) {
        if (xmlText) {
            DecodeXmlReferences(result);
        } else {
            // The order matters: the doubled forms stand for a literal "&lt;" or "&gt;" and are
            // turned into these last, so they are not decoded once more. Other entities such as
            // "&amp;" stay as they are in this mode.
            ReplaceAll(result, "&lt;", "<");
            ReplaceAll(result, "&gt;", ">");
            ReplaceAll(result, "&&lltt;;", "&lt;");
            ReplaceAll(result, "&&ggtt;;", "&gt;");
        }
    }
    // Own text wins; the unnamed children are joined, in their order, when it is empty.
    if (!result.empty())
        return result;
    for (const NanoXML* child : children) {
        if (!child->name.empty())
            continue;
        // The XmlText flag is read from this element, not from the child, while CDATA is marked on
        // the child itself. Ordinary and CDATA pieces can therefore be mixed in one text.
        if (xmlText && !child->IsCData()) {
            std::string part = child->text.str();
            DecodeXmlReferences(part);
            result += part;
        } else {
            result.append(child->text);
        }
    }
    return result;
}

void NanoXML::SetFlagsInTree(uint8_t bits)
{
    // A list of its own instead of recursion, so the depth of the tree does not matter.
    std::vector<NanoXML*> pending{this};
    while (!pending.empty()) {
        NanoXML* element = pending.back();
        pending.pop_back();
        element->SetFlags(bits);
        pending.insert(pending.end(), element->children.begin(), element->children.end());
    }
}

namespace {

void DeleteTextChildren(NanoXmlPtrList<NanoXML>& children)
{
    // Stable, so that the named elements keep their document order. The unnamed ones end up behind
    // the mark and are deleted from the back.
    auto keep = std::stable_partition(children.begin(), children.end(),
                                      [](const NanoXML* child) { return !child->name.empty(); });
    while (children.end() != keep) {
        delete children.back();
        children.pop_back();
    }
}

}  // namespace

void NanoXML::SetText(const std::string& value)
{
    // Leftover pieces would show up in GetText again once the own text is empty. Named children
    // stay.
    DeleteTextChildren(children);
    // With the flag left set, GetText would return the new text without decoding its references.
    ClearFlags(NanoXmlFlags::CData);
    text = value;
}

void NanoXML::ClearText()
{
    SetText(std::string());
}

void NanoXML::MoveTextToChild(bool cdata)
{
    if (text.empty())
        return;
    // The piece goes behind the existing children, which keeps mixed content in order.
    NanoXML* child = AddChild(new NanoXML());
    child->text = std::move(text);
    if (cdata)
        child->SetFlags(NanoXmlFlags::CData);
    // The mark describes the text, which now lies in the child.
    ClearFlags(NanoXmlFlags::CData);
    // GetText prefers own text, so this must be empty for the pieces to be read.
    text.clear();
}

// The log is not kept per element: this empties the scope open on this thread, or else the
// process-wide log.
std::string NanoXML::TakeLog()
{
    return NanoXmlLog::Take();
}
