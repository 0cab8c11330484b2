// A schedule-table command that sends a frame (of any kind, MasterReq and
// SlaveResp included).
#pragma once

#include "quarvel/IScheduleTableCommand.h"

class ILdfFrame;

class IFrameCommand : public IScheduleTableCommand {
public:
    ~IFrameCommand() override = default;

    virtual ILdfFrame* GetFrame() const = 0;
};
