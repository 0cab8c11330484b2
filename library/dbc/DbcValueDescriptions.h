// Value descriptions (raw value -> text) of a signal, an environment variable
// or a value table, seen in ascending order of the signed 64-bit raw value.
// An empty table takes one pointer; the entries and their texts each take
// one block, since large databases hold hundreds of thousands of them.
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

    bool IsEmpty() const { return !storage_ || storage_->entries.empty(); }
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
    void Clear() { storage_.reset(); }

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
        uint32_t textStart; // in texts; each text is followed by a zero byte
        uint32_t textLength;
    };
    struct Storage {
        std::vector<Slot> entries;
        std::string texts;
        size_t unusedBytes = 0; // texts of replaced entries
        bool ordered = true;    // entries ascending, each value once
    };

    // Puts the entries in order (the later of equal values wins) and drops unused texts.
    void Order() const;
    // Position of the first entry not below the value; the entries must be in order.
    size_t LowerBound(int64_t value) const;
    static uint32_t AppendText(Storage& storage, std::string_view text);
    template <class Pair>
    void AssignInOrder(std::vector<Pair>& entries);

    std::unique_ptr<Storage> storage_;
};
