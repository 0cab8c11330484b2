// Checks of a written LDF text against what the LIN grammar requires of a
// file, for the writer tests.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace ldftest {

// True when the LDF text is of LIN 2.0 or later: a protocol or language
// version that names no LIN 1.x.
inline bool IsLin2OrLater(const std::string& text)
{
    static const std::regex version(R"re((^|\n)LIN_(protocol|language)_version = "([^"]*)";)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), version); it != std::sregex_iterator(); ++it) {
        const std::string value = (*it)[3];
        if (!value.empty() && value.rfind("1.", 0) != 0) {
            return true;
        }
    }
    return false;
}

// The statements and sections that the LIN grammar requires and the LDF text
// lacks, one per line: the header statements, Nodes, Signals, Frames and
// Schedule_tables, and Node_attributes in a file of LIN 2.0 or later.
inline std::string MissingRequiredSections(const std::string& text)
{
    std::vector<std::string> required = {"LIN_description_file", "LIN_protocol_version =", "LIN_language_version =",
        "LIN_speed =", "Nodes {", "Signals {", "Frames {", "Schedule_tables {"};
    if (IsLin2OrLater(text)) {
        required.emplace_back("Node_attributes {");
    }
    std::string missing;
    for (const std::string& start : required) {
        if (text.rfind(start, 0) != 0 && text.find("\n" + start) == std::string::npos) {
            missing += start + "\n";
        }
    }
    return missing;
}

} // namespace ldftest
