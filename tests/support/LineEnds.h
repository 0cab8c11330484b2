// Test texts written in LF form and given to a reader with other line ends.
#pragma once

#include <string>

namespace testsupport {

// The text with every LF replaced by the given line end ("\r\n", "\r").
inline std::string WithLineEnds(const std::string& text, const std::string& lineEnd)
{
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') {
            result += lineEnd;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace testsupport
