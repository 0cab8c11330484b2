// The AssignFrameIdRange command of a schedule table.
#pragma once

#include "quarvel/IScheduleTableCommand.h"

#include <cstddef>

class ILdfNode;

class IAssignFrameIdRangeCommand : public IScheduleTableCommand {
public:
    ~IAssignFrameIdRangeCommand() override = default;

    virtual ILdfNode* GetNode() const = 0;
    virtual uint8_t GetFrameIndex() const = 0;
    // True when the command gives the four frame PIDs.
    virtual bool HasFramePids() const = 0;
    // PIDs at the indexes 0 to 3; 0 for an index of 4 or more.
    virtual uint8_t GetFramePid(size_t index) const = 0;
};
