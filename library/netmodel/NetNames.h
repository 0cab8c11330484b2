// Name comparison shared by the look-ups of the generic model: whole names,
// byte for byte, case-sensitive; the first match in list order wins.
#pragma once

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// True when both texts have the same bytes up to their terminating zeros; a
// null text equals nothing.
inline bool NetNameEquals(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// Orders objects by GetName: bytes compared as unsigned values over the
// shorter length, then the shorter name first.
struct NetNameLess {
    template <typename A, typename B>
    bool operator()(const A* a, const B* b) const
    {
        return std::string_view(a->GetName()) < std::string_view(b->GetName());
    }
};

// First element of a list of pointers whose GetName equals name; null when none.
template <typename Pointer>
auto FindFirstByName(const std::vector<Pointer>& items, const char* name) -> decltype(&*items.front())
{
    if (name == nullptr) {
        return nullptr;
    }
    for (const auto& item : items) {
        if (NetNameEquals(item->GetName(), name)) {
            return &*item;
        }
    }
    return nullptr;
}

// Element at index of a list of pointers; null when out of range.
template <typename Pointer>
auto ElementAt(const std::vector<Pointer>& items, size_t index) -> decltype(&*items.front())
{
    return index < items.size() ? &*items[index] : nullptr;
}
