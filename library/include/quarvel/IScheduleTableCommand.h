// The command of a schedule-table task: a frame to send, or one of the
// node-configuration and diagnostic requests of the LIN standard. Each kind
// has an interface of its own that begins with these three operations;
// GetType tells which one a command has.
#pragma once

#include <cstdint>

// Kind of a schedule-table command; None after Clear of some kinds.
enum class ScheduleTableCommandType : uint8_t {
    Frame = 0,
    AssignNad = 1,
    ConditionalChangeNad = 2,
    DataDump = 3,
    SaveConfiguration = 4,
    AssignFrameIdRange = 5,
    FreeFormat = 6,
    AssignFrameId = 7,
    UnassignFrameId = 8,
    None = 255,
};

class IScheduleTableCommand {
public:
    virtual ~IScheduleTableCommand() = default;

    virtual void Clear() = 0;
    virtual ScheduleTableCommandType GetType() const = 0;
};
