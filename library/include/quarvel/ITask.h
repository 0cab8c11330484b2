// One entry of an LDF schedule table.
#pragma once

class ITask {
public:
    virtual ~ITask() = default;

    virtual void Clear() = 0;
};
