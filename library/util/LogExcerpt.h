// The text of a log line that quotes input: a long statement or line is
// quoted by its start and its length, so that one hostile line cannot make a
// log as large as itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kLogExcerptSize = 200;

// The text itself up to kLogExcerptSize bytes; a longer one as its first
// kLogExcerptSize bytes, "... (", its length and " bytes)".
inline std::string LogExcerpt(std::string_view text)
{
    if (text.size() <= kLogExcerptSize) {
        return std::string(text);
    }
    return std::string(text.substr(0, kLogExcerptSize)) + "... (" + std::to_string(text.size()) + " bytes)";
}
