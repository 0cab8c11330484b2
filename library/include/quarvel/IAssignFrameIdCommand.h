// The AssignFrameId command of a schedule table.
#pragma once

#include "quarvel/IScheduleTableCommand.h"

class ILdfFrame;
class ILdfNode;

class IAssignFrameIdCommand : public IScheduleTableCommand {
public:
    ~IAssignFrameIdCommand() override = default;

    virtual ILdfNode* GetNode() const = 0;
    virtual ILdfFrame* GetFrame() const = 0;
};
