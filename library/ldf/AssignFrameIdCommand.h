// AssignFrameId: gives a node's frame its protected id.
#pragma once

#include "ldf/ScheduleTableCommand.h"

class AssignFrameIdCommand final : public CScheduleTableCommandImpl<IAssignFrameIdCommand> {
public:
    // No node, no frame; the type stays.
    void Clear() override
    {
        node_ = nullptr;
        frame_ = nullptr;
    }
    ILdfNode* GetNode() const override { return NodeInterface(node_); }
    ILdfFrame* GetFrame() const override { return FrameInterface(frame_); }

    LdfNode* GetNodeObject() const { return node_; }
    void SetNode(LdfNode* node) { node_ = node; }
    LdfFrame* GetFrameObject() const { return frame_; }
    void SetFrame(LdfFrame* frame) { frame_ = frame; }

private:
    LdfNode* node_ = nullptr;   // not owned
    LdfFrame* frame_ = nullptr; // not owned
};
