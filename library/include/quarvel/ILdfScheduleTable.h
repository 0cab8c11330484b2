// A schedule table of an LDF file: its tasks in file order.
#pragma once

#include <cstddef>

class ITask;

class ILdfScheduleTable {
public:
    virtual ~ILdfScheduleTable() = default;

    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual size_t GetTasksCount() const = 0;
    // Null at or beyond the count.
    virtual ITask* GetTask(size_t index) const = 0;
};
