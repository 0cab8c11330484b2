// Helpers of the LDF tests: texts made of lines, the timing line of a load.
#pragma once

#include <initializer_list>
#include <regex>
#include <string>

namespace ldftest {

// The lines joined, each ended by CR LF.
template <class Range>
std::string JoinedLines(const Range& lines)
{
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

inline std::string Lines(std::initializer_list<const char*> lines)
{
    return JoinedLines(lines);
}

// The log of a Load without the "Measure time: " text it ends with; "<no
// timing>" when it does not end with one.
inline std::string WithoutTiming(const std::string& log)
{
    static const std::regex timing("Measure time: [0-9]+ms$");
    std::smatch match;
    if (!std::regex_search(log, match, timing)) {
        return "<no timing>";
    }
    return log.substr(0, static_cast<size_t>(match.position(0)));
}

inline std::string FixturePath(const char* name)
{
    return std::string(QUARVEL_TEST_DATA_DIR) + "/ldf/" + name;
}

} // namespace ldftest
