// One entry of a schedule table: a command, which the task owns, and the
// delay after it.
#pragma once

#include "ldf/ScheduleTableCommand.h"
#include "quarvel/ITask.h"

#include <cstdint>
#include <memory>

class Task final : public ITask {
public:
    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // The command deleted, delay 0.
    void Clear() override
    {
        command_.reset();
        delay_ = 0;
        delayMilliseconds_ = 0.0;
    }
    IScheduleTableCommand* GetCommand() const override
    {
        return command_ != nullptr ? command_->AsInterface() : nullptr;
    }
    uint8_t GetDelay() const override { return delay_; }

    ScheduleTableCommand* GetCommandObject() const { return command_.get(); }
    // Replaces (and deletes) the command; returns the new one.
    ScheduleTableCommand* SetCommand(std::unique_ptr<ScheduleTableCommand> command)
    {
        command_ = std::move(command);
        return command_.get();
    }
    // Milliseconds, cut to 8 bits as the interface reports it.
    void SetDelay(uint8_t delay) { delay_ = delay; }
    // The delay as the file wrote it, in milliseconds; writers use this one so
    // that "delay 300 ms" or "delay 1.25 ms" survives a save.
    double GetDelayMilliseconds() const { return delayMilliseconds_; }
    // The delay writers write: as the file gave it, or the 8-bit delay for a
    // task whose written delay was never set (0 beside a non-zero 8-bit delay).
    double GetWrittenDelay() const override
    {
        return delayMilliseconds_ == 0.0 && delay_ != 0 ? static_cast<double>(delay_) : delayMilliseconds_;
    }
    void SetDelayMilliseconds(double milliseconds) { delayMilliseconds_ = milliseconds; }

private:
    std::unique_ptr<ScheduleTableCommand> command_;
    uint8_t delay_ = 0; // milliseconds
    double delayMilliseconds_ = 0.0;
};
