#pragma once

#include <cstddef>
#include <string>

namespace diagtest {

inline const char kOdxResolveLine[] = "ODX Refs multicore: ";

// The log with each build's "ODX Refs multicore: <n>ms" line taken out: the
// resolution time in it differs from run to run. The first build of a
// library writes one.
inline std::string WithoutOdxResolveTimes(const std::string& log, size_t* removed = nullptr)
{
    std::string rest;
    size_t count = 0;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find("\r\n", start);
        end = end == std::string::npos ? log.size() : end + 2;
        if (log.compare(start, sizeof kOdxResolveLine - 1, kOdxResolveLine) == 0) {
            ++count;
        } else {
            rest.append(log, start, end - start);
        }
        start = end;
    }
    if (removed != nullptr) {
        *removed = count;
    }
    return rest;
}

} // namespace diagtest

namespace diagtest {

// The lines with the place of message "name" after each mention of it, as
// the library's encoding lines name it: " of service \"s\" of ECU \"e\"".
inline std::string AtPlace(std::string lines, const std::string& name, const std::string& place)
{
    const std::string mention = "in message \"" + name + "\"";
    for (size_t at = lines.find(mention); at != std::string::npos; at = lines.find(mention, at)) {
        at += mention.size();
        lines.insert(at, place);
        at += place.size();
    }
    return lines;
}

} // namespace diagtest
