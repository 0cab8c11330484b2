// Value descriptions (raw value -> text) of a signal, an environment variable
// or a value table, seen in ascending order of the signed 64-bit raw value.
// An empty table takes one pointer; the entries and their texts share one
// heap block, since large databases hold hundreds of thousands of tables.
// Entries set out of order are put in order at the next read, so that any
// order of setting costs n log n at most. Objects are used by one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DbcValueDescriptions {
public:
    using Entry = std::pair<int64_t, std::string>;

    DbcValueDescriptions() = default;
    DbcValueDescriptions(const DbcValueDescriptions& other);
    DbcValueDescriptions& operator=(const DbcValueDescriptions& other);
    DbcValueDescriptions(DbcValueDescriptions&&) noexcept = default;
    DbcValueDescriptions& operator=(DbcValueDescriptions&&) noexcept = default;
    ~DbcValueDescriptions();

    bool IsEmpty() const { return !block_ || block_->count == 0; }
    size_t GetCount() const;
    // The index-th value and text in ascending value order; the index must be below GetCount.
    int64_t GetValue(size_t index) const;
    std::string_view GetTextView(size_t index) const;

    // Inserts the entry or replaces the text of an existing value.
    void Set(int64_t value, std::string_view text);
    // Replaces all entries; for a value given twice the later text wins.
    void Assign(std::vector<Entry> entries);
    // As Assign, from texts that stay valid during the call; entries is reordered.
    using ViewEntry = std::pair<int64_t, std::string_view>;
    void AssignViews(std::vector<ViewEntry>& entries);
    void Clear() { block_.reset(); }

    // Text stored for exactly that value; null when none.
    const char* FindText64(int64_t value) const;
    // The value as unsigned, else its 32-bit signed reading (0xFFFFFFFF finds -1).
    const char* FindText32(uint32_t value) const;

    // Accessors of the DBC object interfaces: out of range give 0xFFFFFFFF, false or null.
    uint32_t GetValue32(size_t index) const;
    bool TryGetValue(size_t index, int64_t* value) const;
    const char* GetText(size_t index) const;

private:
    struct Slot {
        int64_t value;
        uint32_t textStart; // in the texts; each text is followed by a zero byte
        uint32_t textLength;
    };
    // The header of the one block: behind it slotCapacity slots, then
    // textCapacity bytes of texts.
    struct Block {
        uint32_t count;
        uint32_t slotCapacity;
        uint32_t textBytes;
        uint32_t textCapacity;
        uint32_t unusedBytes; // texts of replaced entries
        bool ordered;         // entries ascending, each value once

        Slot* Slots() { return reinterpret_cast<Slot*>(this + 1); }
        const Slot* Slots() const { return reinterpret_cast<const Slot*>(this + 1); }
        char* Texts() { return reinterpret_cast<char*>(Slots() + slotCapacity); }
        const char* Texts() const { return reinterpret_cast<const char*>(Slots() + slotCapacity); }
    };
    struct BlockFree {
        void operator()(Block* block) const;
    };
    using BlockPointer = std::unique_ptr<Block, BlockFree>;

    // A block with room for the slots and text bytes, holding nothing; null
    // when the sizes do not fit the 32-bit counts.
    static BlockPointer NewBlock(size_t slotCapacity, size_t textCapacity);
    // Puts the entries in order (the later of equal values wins) and drops unused texts.
    void Order() const;
    // Position of the first entry not below the value; the entries must be in order.
    size_t LowerBound(int64_t value) const;
    // Appends the entry; the block must have room.
    static void Append(Block& block, int64_t value, std::string_view text);
    template <class Pair>
    void AssignInOrder(std::vector<Pair>& entries);

    BlockPointer block_;
};
