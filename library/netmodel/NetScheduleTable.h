// The LIN schedule tables and event-triggered frames as a network's source
// gives them.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

class NetMessage;

// A time AUTOSAR gives in seconds as the milliseconds that networks and LDF
// files keep, to the microsecond.
inline double NetSecondsToMilliseconds(double seconds)
{
    return std::round(seconds * 1e6) / 1e3;
}

// What a slot of a table does: send a frame, or one of the node
// configuration requests of the LIN standard.
enum class NetScheduleCommand : uint8_t {
    Frame,
    AssignNad,
    ConditionalChangeNad,
    DataDump,
    SaveConfiguration,
    AssignFrameIdRange,
    FreeFormat,
    AssignFrameId,
    UnassignFrameId,
};

// One slot of a table and the time until the next slot in milliseconds.
// message is the frame sent (Frame) or assigned (AssignFrameId,
// UnassignFrameId), a message of the same network; node names the slave ECU
// a configuration request is for (empty: none given). values are the
// request's numbers as the source gives them: ConditionalChangeNad its id,
// byte, mask, inv and new NAD; DataDump its data bytes; FreeFormat its eight
// bytes; AssignFrameIdRange its start index, then the PIDs given.
struct NetScheduleEntry {
    NetScheduleCommand command = NetScheduleCommand::Frame;
    const NetMessage* message = nullptr; // not owned
    std::string node;
    std::vector<uint32_t> values;
    double delayMilliseconds = 0;
};

struct NetScheduleTable {
    std::string name;
    std::vector<NetScheduleEntry> entries;
};

// A LIN event-triggered frame: the message that stands for it in the
// network, the frames whose responses it carries and the schedule table that
// resolves their collisions (by name; empty: none given).
struct NetEventTriggeredFrame {
    const NetMessage* frame = nullptr;             // not owned
    std::vector<const NetMessage*> associated;     // not owned
    std::string collisionTable;
};
