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
    // Delay after the command in milliseconds, cut to 8 bits.
    virtual uint8_t GetDelay() const = 0;
    // Delay after the command in milliseconds as the file wrote it, neither
    // cut nor rounded ("300 ms", "1.25 ms"); GetDelay for a task whose
    // written delay was never set.
    virtual double GetWrittenDelay() const = 0;
};
