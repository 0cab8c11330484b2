// A schedule table of the Schedule_tables section and its tasks, which it
// owns (each with its command).
#pragma once

#include "ldf/Task.h"
#include "quarvel/ILdfScheduleTable.h"

#include <memory>
#include <string>
#include <vector>

class LdfScheduleTable final : public ILdfScheduleTable {
public:
    LdfScheduleTable() = default;
    explicit LdfScheduleTable(std::string name) : name_(std::move(name)) {}
    LdfScheduleTable(const LdfScheduleTable&) = delete;
    LdfScheduleTable& operator=(const LdfScheduleTable&) = delete;

    // Name emptied, every task (and its command) deleted.
    void Clear() override
    {
        name_.clear();
        tasks_.clear();
    }
    const char* GetName() const override { return name_.c_str(); }
    size_t GetTasksCount() const override { return tasks_.size(); }
    ITask* GetTask(size_t index) const override { return index < tasks_.size() ? tasks_[index].get() : nullptr; }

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
    const std::vector<std::unique_ptr<Task>>& GetTaskList() const { return tasks_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<Task>> tasks_;
};
