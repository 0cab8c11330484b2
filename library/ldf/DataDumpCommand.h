// DataDump: five data bytes for a node.
#pragma once

#include "ldf/ScheduleTableCommand.h"

#include <array>

class DataDumpCommand final : public CScheduleTableCommandImpl<IDataDumpCommand> {
public:
    // No node, D1 to D5 0; the type stays.
    void Clear() override
    {
        node_ = nullptr;
        data_.fill(0);
    }
    ILdfNode* GetNode() const override { return NodeInterface(node_); }
    uint8_t GetData(size_t index) const override { return index < data_.size() ? data_[index] : 0; }

    LdfNode* GetNodeObject() const { return node_; }
    void SetNode(LdfNode* node) { node_ = node; }
    // Index 0 to 4 for D1 to D5; ignored for an index of 5 or more.
    void SetData(uint8_t value, size_t index)
    {
        if (index < data_.size()) {
            data_[index] = value;
        }
    }

private:
    LdfNode* node_ = nullptr; // not owned
    std::array<uint8_t, 5> data_{};
};
