// Value descriptions (raw value -> text) of a signal, an environment variable
// or a value table, kept in ascending order of the signed 64-bit raw value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DbcValueDescriptions {
public:
    using Entry = std::pair<int64_t, std::string>;

    bool IsEmpty() const { return entries_.empty(); }
    size_t GetCount() const { return entries_.size(); }
    const std::vector<Entry>& GetEntries() const { return entries_; }

    // Inserts the entry or replaces the text of an existing value.
    void Set(int64_t value, std::string text);
    // Replaces all entries; for a value given twice the later text wins.
    void Assign(std::vector<Entry> entries);
    void Clear();

    // Text stored for exactly that value; null when none.
    const std::string* Find(int64_t value) const;

    // Accessors of the DBC object interfaces.
    uint32_t GetValue32(size_t index) const;
    bool TryGetValue(size_t index, int64_t* value) const;
    const char* GetText(size_t index) const;
    // The value as unsigned, else its 32-bit signed reading (0xFFFFFFFF finds -1).
    const char* FindText32(uint32_t value) const;
    const char* FindText64(int64_t value) const;

private:
    std::vector<Entry> entries_;
};
