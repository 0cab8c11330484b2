// A task that sends a frame (of any kind, MasterReq and SlaveResp included).
#pragma once

#include "ldf/ScheduleTableCommand.h"

class FrameCommand final : public CScheduleTableCommandImpl<IFrameCommand> {
public:
    FrameCommand() = default;
    explicit FrameCommand(LdfFrame* frame) : frame_(frame) {}

    // Type None, no frame.
    void Clear() override
    {
        CScheduleTableCommandImpl::Clear();
        frame_ = nullptr;
    }
    ILdfFrame* GetFrame() const override { return FrameInterface(frame_); }

    LdfFrame* GetFrameObject() const { return frame_; }
    void SetFrame(LdfFrame* frame) { frame_ = frame; }

private:
    LdfFrame* frame_ = nullptr; // not owned
};
