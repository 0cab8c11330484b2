// Line helpers shared by the section writers of the LDF writer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends text and CR LF.
inline void AppendLdfLine(std::string& out, std::string_view text)
{
    out.append(text);
    out.append("\r\n");
}

// The names of a list in index order, each name except the one at the last
// index followed by ", "; a null entry gives neither its name nor its
// separator, so a null last entry leaves ", " at the end.
template <class Count, class Get>
std::string LdfNameList(Count count, Get get)
{
    std::string text;
    const size_t n = count();
    for (size_t i = 0; i < n; ++i) {
        const auto* item = get(i);
        if (item == nullptr) {
            continue;
        }
        text += item->GetName();
        if (i + 1 < n) {
            text += ", ";
        }
    }
    return text;
}
