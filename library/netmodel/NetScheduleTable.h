// A LIN schedule table as a network's source gives it.
#pragma once

#include <cmath>
#include <string>
#include <vector>

// A time AUTOSAR gives in seconds as the milliseconds that networks and LDF
// files keep, to the microsecond.
inline double NetSecondsToMilliseconds(double seconds)
{
    return std::round(seconds * 1e6) / 1e3;
}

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
