// A schedule table of the Schedule_tables section and its tasks, which it owns.
#pragma once

#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/ITask.h"

#include <memory>
#include <string>
#include <vector>

// One entry of a schedule table.
class Task final : public ITask {
public:
    void Clear() override {}
};

class LdfScheduleTable final : public ILdfScheduleTable {
public:
    LdfScheduleTable() = default;
    explicit LdfScheduleTable(std::string name) : name_(std::move(name)) {}

    // Name emptied, every task deleted.
    void Clear() override
    {
        name_.clear();
        tasks_.clear();
    }
    const char* GetName() const override { return name_.c_str(); }
    size_t GetTasksCount() const override { return tasks_.size(); }

    void SetName(std::string name) { name_ = std::move(name); }
    // Appends the task (null is ignored) and returns it.
    Task* AddTask(std::unique_ptr<Task> task)
    {
        if (task == nullptr) {
            return nullptr;
        }
        tasks_.push_back(std::move(task));
        return tasks_.back().get();
    }

private:
    std::string name_;
    std::vector<std::unique_ptr<Task>> tasks_;
};
