// The UnassignFrameId command of a schedule table.
#pragma once

#include "quarvel/IScheduleTableCommand.h"

class ILdfFrame;
class ILdfNode;

class IUnassignFrameIdCommand : public IScheduleTableCommand {
public:
    ~IUnassignFrameIdCommand() override = default;

    virtual ILdfNode* GetNode() const = 0;
    virtual ILdfFrame* GetFrame() const = 0;
};
