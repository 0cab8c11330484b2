/*
 * Keeps a table of integer values and their texts in one heap block: a header, then an array of
 * slots, then the texts, each ended by a zero byte. Slots hold offsets into the text area, so the
 * block can be copied or grown with plain memory copies. Setting an entry only appends and may
 * leave the block out of order; the next read sorts it and merges equal values, after which
 * lookups are binary searches. Assigning a whole list builds an ordered block at once. Pointers
 * and views handed out refer to the block and last only until it is changed or replaced.
 */
#include "dbc/DbcValueDescriptions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

void DbcValueDescriptions::BlockFree::operator()(Block* block) const
{
    // The block was built by placement new in raw storage, so its destructor is called by hand
    // before the storage goes back to the matching operator delete.
    block->~Block();
    ::operator delete(block);
}

DbcValueDescriptions::BlockPointer DbcValueDescriptions::NewBlock(size_t slotCapacity, size_t textCapacity)
{
    static_assert(sizeof(Block) % alignof(Slot) == 0, "the slots follow the header aligned");
    constexpr size_t kLimit = std::numeric_limits<uint32_t>::max();
    // Counts and offsets are stored as uint32_t; larger requests give null, which the callers turn
    // into std::bad_alloc.
    if (slotCapacity > kLimit / sizeof(Slot) || textCapacity > kLimit) {
        return nullptr;
    }
    void* bytes = ::operator new(sizeof(Block) + slotCapacity * sizeof(Slot) + textCapacity);
    // A new block counts as ordered, since it has no entries yet.
    Block* block = new (bytes) Block{0, static_cast<uint32_t>(slotCapacity), 0, static_cast<uint32_t>(textCapacity),
                                     0, true};
    return BlockPointer(block);
}

DbcValueDescriptions::DbcValueDescriptions(const DbcValueDescriptions& other)
{
    *this = other;
}

DbcValueDescriptions& DbcValueDescriptions::operator=(const DbcValueDescriptions& other)
{
    if (this == &other) {
        return *this;
    }
    if (!other.block_) {
        block_.reset();
        return *this;
    }
    const Block& from = *other.block_;
    // The copy is completed before block_ is replaced, so a failed allocation leaves this table as
    // it was.
    BlockPointer copy = NewBlock(from.slotCapacity, from.textCapacity);
    if (!copy) {
        throw std::bad_alloc();
    }
    std::memcpy(copy->Slots(), from.Slots(), from.count * sizeof(Slot));
    std::memcpy(copy->Texts(), from.Texts(), from.textBytes);
    copy->count = from.count;
    copy->textBytes = from.textBytes;
    copy->unusedBytes = from.unusedBytes;
    // An unordered source gives an unordered copy, which sorts itself at its own first read.
    copy->ordered = from.ordered;
    block_ = std::move(copy);
    return *this;
}

DbcValueDescriptions::~DbcValueDescriptions() = default;

size_t DbcValueDescriptions::GetCount() const
{
    // Ordering comes first because equal values are still counted separately until they are
    // merged.
    Order();
    return block_ ? block_->count : 0;
}

// The index must be below GetCount(); neither it nor a missing block is checked here.
int64_t DbcValueDescriptions::GetValue(size_t index) const
{
    Order();
    return block_->Slots()[index].value;
}

std::string_view DbcValueDescriptions::GetTextView(size_t index) const
{
    Order();
    const Slot& slot = block_->Slots()[index];
    return std::string_view(block_->Texts() + slot.textStart, slot.textLength);
}

// Needs an existing block that is already ordered. Gives the first slot whose value is not below
// the key, or the count when there is none: for 1, 3, 7 the key 4 gives 2 and the key 8 gives 3.
size_t DbcValueDescriptions::LowerBound(int64_t value) const
{
    const Slot* begin = block_->Slots();
    const Slot* end = begin + block_->count;
    return static_cast<size_t>(
        std::lower_bound(begin, end, value, [](const Slot& slot, int64_t key) { return slot.value < key; }) - begin);
}

// The caller has made sure of a free slot and of text.size() + 1 free text bytes. The ordered flag
// is left to the caller too.
void DbcValueDescriptions::Append(Block& block, int64_t value, std::string_view text)
{
    char* texts = block.Texts();
    if (!text.empty()) {
        std::memcpy(texts + block.textBytes, text.data(), text.size());
    }
    texts[block.textBytes + text.size()] = '\0';
    block.Slots()[block.count] = Slot{value, block.textBytes, static_cast<uint32_t>(text.size())};
    block.textBytes += static_cast<uint32_t>(text.size() + 1);
    ++block.count;
}

// Setting a value again does not look for the old entry: the new one is appended, and the next
// ordering drops the earlier one.
void DbcValueDescriptions::Set(int64_t value, std::string_view text)
{
    // The extra byte is for the terminating zero.
    const size_t textNeed = (block_ ? block_->textBytes : 0) + text.size() + 1;
    // The block given up when the entries move: text may lie in it.
    BlockPointer old;
    if (!block_ || block_->count == block_->slotCapacity || textNeed > block_->textCapacity) {
        // Room doubles, so that setting entries one by one stays linear.
        const size_t slots = block_ ? std::max<size_t>(4, size_t(block_->slotCapacity) * 2) : 4;
        const size_t textRoom = std::max(textNeed, block_ ? size_t(block_->textCapacity) * 2 : size_t(32));
        BlockPointer grown = NewBlock(slots, textRoom);
        if (!grown) {
            throw std::bad_alloc();
        }
        if (block_) {
            std::memcpy(grown->Slots(), block_->Slots(), block_->count * sizeof(Slot));
            std::memcpy(grown->Texts(), block_->Texts(), block_->textBytes);
            grown->count = block_->count;
            grown->textBytes = block_->textBytes;
            grown->unusedBytes = block_->unusedBytes;
            grown->ordered = block_->ordered;
        }
        // The old block lives until the function returns, so text taken from this same table can
        // still be copied by Append.
        old = std::move(block_);
        block_ = std::move(grown);
    }
    Block& block = *block_;
    // In order while each new value is above the last one; otherwise ordered at the next read.
    if (block.ordered && block.count > 0 && block.Slots()[block.count - 1].value >= value) {
        // An equal value also clears the flag, because the merge of duplicates happens only in
        // Order().
        block.ordered = false;
    }
    Append(block, value, text);
}

// Const for the readers, yet it rewrites the block in place, so text pointers taken before an
// out-of-order Set may no longer fit after the next read.
void DbcValueDescriptions::Order() const
{
    if (!block_ || block_->ordered) {
        return;
    }
    Block& block = *block_;
    Slot* slots = block.Slots();
    // The sort must be stable: among equal values the order of setting is kept, so the last one
    // set ends the run and wins.
    std::stable_sort(slots, slots + block.count, [](const Slot& a, const Slot& b) { return a.value < b.value; });
    uint32_t out = 0;
    for (uint32_t i = 0; i < block.count; ++i) {
        // Setting 1 "a", 3 "b", 1 "c" sorts to 1a, 1c, 3b; 1a is skipped, its 2 bytes count as
        // unused, and 1c and 3b remain.
        if (i + 1 < block.count && slots[i + 1].value == slots[i].value) {
            block.unusedBytes += slots[i].textLength + 1;
            continue;
        }
        slots[out++] = slots[i];
    }
    block.count = out;
    // Without duplicates the texts can stay where they are, since each slot carries its own start.
    if (block.unusedBytes > 0) {
        // The kept texts, in entry order, written aside and back.
        std::string texts;
        texts.reserve(block.textBytes - block.unusedBytes);
        for (uint32_t i = 0; i < block.count; ++i) {
            const uint32_t textStart = static_cast<uint32_t>(texts.size());
            texts.append(block.Texts() + slots[i].textStart, slots[i].textLength);
            texts.push_back('\0');
            slots[i].textStart = textStart;
        }
        std::memcpy(block.Texts(), texts.data(), texts.size());
        block.textBytes = static_cast<uint32_t>(texts.size());
        block.unusedBytes = 0;
    }
    block.ordered = true;
}

template <class Pair>
void DbcValueDescriptions::AssignInOrder(std::vector<Pair>& entries)
{
    const auto less = [](const Pair& a, const Pair& b) { return a.first < b.first; };
    // Files list values in falling or rising order; only other orders need a sort.
    const auto greater = [](const Pair& a, const Pair& b) { return a.first > b.first; };
    // Only a strictly falling list may be reversed: with equal values, reversing would put the
    // earlier entry last and let it win. Such a list goes to the stable sort instead.
    if (std::is_sorted(entries.begin(), entries.end(), greater)
        && std::adjacent_find(entries.begin(), entries.end(),
                              [](const Pair& a, const Pair& b) { return a.first == b.first; })
               == entries.end()) {
        std::reverse(entries.begin(), entries.end());
    } else if (!std::is_sorted(entries.begin(), entries.end(), less)) {
        std::stable_sort(entries.begin(), entries.end(), less);
    }
    if (entries.empty()) {
        block_.reset();
        return;
    }
    size_t textBytes = 0;
    size_t count = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Of a run of equal values the last one counts.
        if (i + 1 < entries.size() && entries[i + 1].first == entries[i].first) {
            continue;
        }
        textBytes += entries[i].second.size() + 1;
        ++count;
    }
    // The block fits exactly: "Off" and "On" need 2 slots and 4 + 3 = 7 text bytes, so a later Set
    // with a further entry has to grow it.
    BlockPointer block = NewBlock(count, textBytes);
    if (!block) {
        throw std::bad_alloc();
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + 1 < entries.size() && entries[i + 1].first == entries[i].first) {
            continue;
        }
        Append(*block, entries[i].first, entries[i].second);
    }
    // Replaced only after the copying, so the entries may be views into the old block.
    block_ = std::move(block);
}

void DbcValueDescriptions::Assign(std::vector<Entry> entries)
{
    AssignInOrder(entries);
}

// Sorts the caller's vector in place, so its entries may come back in another order.
void DbcValueDescriptions::AssignViews(std::vector<ViewEntry>& entries)
{
    AssignInOrder(entries);
}

const char* DbcValueDescriptions::FindText64(int64_t value) const
{
    if (IsEmpty()) {
        return nullptr;
    }
    Order();
    const size_t index = LowerBound(value);
    if (index < block_->count && block_->Slots()[index].value == value) {
        return block_->Texts() + block_->Slots()[index].textStart;
    }
    return nullptr;
}

// Finds entries written either unsigned or as negative 32-bit numbers: 0xFFFFFFFF is looked up as
// 4294967295 first, then as -1.
const char* DbcValueDescriptions::FindText32(uint32_t value) const
{
    if (const char* text = FindText64(static_cast<int64_t>(value))) {
        return text;
    }
    if (value >= 0x80000000u) {
        return FindText64(static_cast<int64_t>(static_cast<int32_t>(value)));
    }
    return nullptr;
}

uint32_t DbcValueDescriptions::GetValue32(size_t index) const
{
    // An entry of -1 gives the same result as an index past the end; TryGetValue tells the two
    // apart.
    return index < GetCount() ? static_cast<uint32_t>(GetValue(index)) : 0xFFFFFFFFu;
}

bool DbcValueDescriptions::TryGetValue(size_t index, int64_t* value) const
{
    // On false, *value is left untouched.
    if (index >= GetCount() || !value) {
        return false;
    }
    *value = GetValue(index);
    return true;
}

const char* DbcValueDescriptions::GetText(size_t index) const
{
    // GetCount() has ordered the block by the time the slot is read, and its zero for a missing
    // block keeps block_ from being used.
    return index < GetCount() ? block_->Texts() + block_->Slots()[index].textStart : nullptr;
}
