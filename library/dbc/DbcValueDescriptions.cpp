#include "dbc/DbcValueDescriptions.h"

#include <algorithm>

DbcValueDescriptions::DbcValueDescriptions(const DbcValueDescriptions& other)
    : storage_(other.storage_ ? std::make_unique<Storage>(*other.storage_) : nullptr)
{
}

DbcValueDescriptions& DbcValueDescriptions::operator=(const DbcValueDescriptions& other)
{
    if (this != &other) {
        storage_ = other.storage_ ? std::make_unique<Storage>(*other.storage_) : nullptr;
    }
    return *this;
}

DbcValueDescriptions::~DbcValueDescriptions() = default;

size_t DbcValueDescriptions::GetCount() const
{
    Order();
    return storage_ ? storage_->entries.size() : 0;
}

int64_t DbcValueDescriptions::GetValue(size_t index) const
{
    Order();
    return storage_->entries[index].value;
}

std::string_view DbcValueDescriptions::GetTextView(size_t index) const
{
    Order();
    const Slot& slot = storage_->entries[index];
    return std::string_view(storage_->texts.data() + slot.textStart, slot.textLength);
}

size_t DbcValueDescriptions::LowerBound(int64_t value) const
{
    const std::vector<Slot>& entries = storage_->entries;
    return static_cast<size_t>(
        std::lower_bound(entries.begin(), entries.end(), value,
                         [](const Slot& slot, int64_t key) { return slot.value < key; })
        - entries.begin());
}

uint32_t DbcValueDescriptions::AppendText(Storage& storage, std::string_view text)
{
    const uint32_t start = static_cast<uint32_t>(storage.texts.size());
    storage.texts.append(text);
    storage.texts.push_back('\0');
    return start;
}

void DbcValueDescriptions::Set(int64_t value, std::string_view text)
{
    if (!storage_) {
        storage_ = std::make_unique<Storage>();
    }
    std::vector<Slot>& entries = storage_->entries;
    // In order while each new value is above the last one; otherwise ordered at the next read.
    if (storage_->ordered && !entries.empty() && entries.back().value >= value) {
        storage_->ordered = false;
    }
    const uint32_t start = AppendText(*storage_, text);
    entries.push_back(Slot{value, start, static_cast<uint32_t>(text.size())});
}

void DbcValueDescriptions::Order() const
{
    if (!storage_ || storage_->ordered) {
        return;
    }
    Storage& storage = *storage_;
    std::stable_sort(storage.entries.begin(), storage.entries.end(),
                     [](const Slot& a, const Slot& b) { return a.value < b.value; });
    size_t out = 0;
    for (size_t i = 0; i < storage.entries.size(); ++i) {
        if (i + 1 < storage.entries.size() && storage.entries[i + 1].value == storage.entries[i].value) {
            storage.unusedBytes += storage.entries[i].textLength + 1;
            continue;
        }
        storage.entries[out++] = storage.entries[i];
    }
    storage.entries.resize(out);
    if (storage.unusedBytes > 0) {
        std::string texts;
        texts.reserve(storage.texts.size() - storage.unusedBytes);
        for (Slot& slot : storage.entries) {
            const uint32_t textStart = static_cast<uint32_t>(texts.size());
            texts.append(storage.texts, slot.textStart, slot.textLength);
            texts.push_back('\0');
            slot.textStart = textStart;
        }
        storage.texts.swap(texts);
        storage.unusedBytes = 0;
    }
    storage.ordered = true;
}

template <class Pair>
void DbcValueDescriptions::AssignInOrder(std::vector<Pair>& entries)
{
    const auto less = [](const Pair& a, const Pair& b) { return a.first < b.first; };
    // Files list values in falling or rising order; only other orders need a sort.
    const auto greater = [](const Pair& a, const Pair& b) { return a.first > b.first; };
    if (std::is_sorted(entries.begin(), entries.end(), greater)
        && std::adjacent_find(entries.begin(), entries.end(),
                              [](const Pair& a, const Pair& b) { return a.first == b.first; })
               == entries.end()) {
        std::reverse(entries.begin(), entries.end());
    } else if (!std::is_sorted(entries.begin(), entries.end(), less)) {
        std::stable_sort(entries.begin(), entries.end(), less);
    }
    if (entries.empty()) {
        storage_.reset();
        return;
    }
    auto storage = std::make_unique<Storage>();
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
    storage->entries.reserve(count);
    storage->texts.reserve(textBytes);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + 1 < entries.size() && entries[i + 1].first == entries[i].first) {
            continue;
        }
        const uint32_t start = AppendText(*storage, entries[i].second);
        storage->entries.push_back(Slot{entries[i].first, start, static_cast<uint32_t>(entries[i].second.size())});
    }
    storage_ = std::move(storage);
}

void DbcValueDescriptions::Assign(std::vector<Entry> entries)
{
    AssignInOrder(entries);
}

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
    if (index < storage_->entries.size() && storage_->entries[index].value == value) {
        return storage_->texts.c_str() + storage_->entries[index].textStart;
    }
    return nullptr;
}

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
    return index < GetCount() ? static_cast<uint32_t>(GetValue(index)) : 0xFFFFFFFFu;
}

bool DbcValueDescriptions::TryGetValue(size_t index, int64_t* value) const
{
    if (index >= GetCount() || !value) {
        return false;
    }
    *value = GetValue(index);
    return true;
}

const char* DbcValueDescriptions::GetText(size_t index) const
{
    return index < GetCount() ? storage_->texts.c_str() + storage_->entries[index].textStart : nullptr;
}
