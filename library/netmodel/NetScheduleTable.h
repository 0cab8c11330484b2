// A LIN schedule table as a network's source gives it.
#pragma once

#include <string>
#include <vector>

// One slot of a table: the frame it sends, by the name of the network's
// message, and the time until the next slot in milliseconds.
struct NetScheduleEntry {
    std::string message;
    double delayMilliseconds = 0;
};

struct NetScheduleTable {
    std::string name;
    std::vector<NetScheduleEntry> entries;
};
