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
    // Milliseconds.
    void SetDelay(uint8_t delay) { delay_ = delay; }

private:
    std::unique_ptr<ScheduleTableCommand> command_;
    uint8_t delay_ = 0; // milliseconds
};
