#include "dbc/DbcValueDescriptions.h"

#include <algorithm>

namespace {

bool KeyLess(const DbcValueDescriptions::Entry& entry, int64_t value)
{
    return entry.first < value;
}

} // namespace

void DbcValueDescriptions::Set(int64_t value, std::string text)
{
    auto it = std::lower_bound(entries_.begin(), entries_.end(), value, KeyLess);
    if (it != entries_.end() && it->first == value) {
        it->second = std::move(text);
        return;
    }
    entries_.emplace(it, value, std::move(text));
}

void DbcValueDescriptions::Assign(std::vector<Entry> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.first < b.first; });
    // Keep the last entry of each run of equal values.
    size_t out = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + 1 < entries.size() && entries[i + 1].first == entries[i].first) {
            continue;
        }
        if (out != i) {
            entries[out] = std::move(entries[i]);
        }
        ++out;
    }
    entries.resize(out);
    entries.shrink_to_fit();
    entries_ = std::move(entries);
}

void DbcValueDescriptions::Clear()
{
    entries_.clear();
    entries_.shrink_to_fit();
}

const std::string* DbcValueDescriptions::Find(int64_t value) const
{
    auto it = std::lower_bound(entries_.begin(), entries_.end(), value, KeyLess);
    if (it != entries_.end() && it->first == value) {
        return &it->second;
    }
    return nullptr;
}

uint32_t DbcValueDescriptions::GetValue32(size_t index) const
{
    if (index >= entries_.size()) {
        return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(entries_[index].first);
}

bool DbcValueDescriptions::TryGetValue(size_t index, int64_t* value) const
{
    if (index >= entries_.size() || !value) {
        return false;
    }
    *value = entries_[index].first;
    return true;
}

const char* DbcValueDescriptions::GetText(size_t index) const
{
    return index < entries_.size() ? entries_[index].second.c_str() : nullptr;
}

const char* DbcValueDescriptions::FindText32(uint32_t value) const
{
    if (const std::string* text = Find(static_cast<int64_t>(value))) {
        return text->c_str();
    }
    if (value >= 0x80000000u) {
        if (const std::string* text = Find(static_cast<int64_t>(static_cast<int32_t>(value)))) {
            return text->c_str();
        }
    }
    return nullptr;
}

const char* DbcValueDescriptions::FindText64(int64_t value) const
{
    const std::string* text = Find(value);
    return text ? text->c_str() : nullptr;
}
