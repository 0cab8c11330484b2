// AssignFrameIdRange: up to four protected ids for a node's frames, from a
// frame index on.
#pragma once

#include "ldf/ScheduleTableCommand.h"

#include <array>

class AssignFrameIdRangeCommand final : public CScheduleTableCommandImpl<IAssignFrameIdRangeCommand> {
public:
    // No node, no PIDs; the frame index and the type stay.
    void Clear() override
    {
        node_ = nullptr;
        hasFramePids_ = 0;
        framePids_.fill(0);
    }
    ILdfNode* GetNode() const override { return NodeInterface(node_); }
    uint8_t GetFrameIndex() const override { return frameIndex_; }
    bool HasFramePids() const override { return hasFramePids_ != 0; }
    uint8_t GetFramePid(size_t index) const override
    {
        return index < framePids_.size() ? framePids_[index] : 0;
    }

    LdfNode* GetNodeObject() const { return node_; }
    void SetNode(LdfNode* node) { node_ = node; }
    void SetFrameIndex(uint8_t index) { frameIndex_ = index; }
    void SetHasFramePids() { hasFramePids_ = 1; }
    // Index 0 to 3; ignored for an index of 4 or more.
    void SetFramePid(uint8_t value, size_t index)
    {
        if (index < framePids_.size()) {
            framePids_[index] = value;
        }
    }

private:
    LdfNode* node_ = nullptr; // not owned
    uint8_t frameIndex_ = 0;
    uint8_t hasFramePids_ = 0;
    std::array<uint8_t, 4> framePids_{};
};
