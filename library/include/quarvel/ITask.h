// One entry of an LDF schedule table: a command and the delay after it.
#pragma once

#include <cstdint>

class IScheduleTableCommand;

class ITask {
public:
    virtual ~ITask() = default;

    virtual void Clear() = 0;
    // Null for a task without command.
    virtual IScheduleTableCommand* GetCommand() const = 0;
    // Delay after the command in milliseconds.
    virtual uint8_t GetDelay() const = 0;
};
