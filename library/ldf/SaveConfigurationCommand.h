// SaveConfiguration: a node stores its configuration.
#pragma once

#include "ldf/ScheduleTableCommand.h"

class SaveConfigurationCommand final : public CScheduleTableCommandImpl<ISaveConfigurationCommand> {
public:
    // Type None, no node.
    void Clear() override
    {
        CScheduleTableCommandImpl::Clear();
        node_ = nullptr;
    }
    ILdfNode* GetNode() const override { return NodeInterface(node_); }

    LdfNode* GetNodeObject() const { return node_; }
    void SetNode(LdfNode* node) { node_ = node; }

private:
    LdfNode* node_ = nullptr; // not owned
};
