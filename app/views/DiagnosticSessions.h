// The diagnostic sessions that the session check boxes of the diagnostic tab
// name, and the text of each box; no widget is involved.
#pragma once

#include <map>
#include <string>

class DiagnosticSessions {
public:
    // The known sessions by id: 0x01 "Default", 0x02 "Programming",
    // 0x03 "Extended", 0x40 "EOL", 0x4F "Development", 0x60 "ECU manufacturer".
    static std::map<int, std::string> Names();

    // The id in upper-case hex without leading zeros, a blank and the name
    // ("4F Development").
    static std::string BoxText(int id, const std::string& name);
};
