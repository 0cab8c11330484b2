// AssignNAD: gives the slave of an initial NAD and product its NAD.
#pragma once

#include "ldf/ScheduleTableCommand.h"

// Holds the values of one assign-NAD entry between reading and use. The setters store what they
// are given without a range check and the getters return it unchanged; only the node is converted,
// from the stored object to its interface. The node is borrowed, so it has to outlive its use
// through this command.
class AssignNadCommand final : public CScheduleTableCommandImpl<IAssignNadCommand> {
public:
    // Type None, no node, every value 0.
    void Clear() override
    {
        // The base call resets the type, which several sibling commands keep, so a cleared object
        // needs its type set again before reuse.
        CScheduleTableCommandImpl::Clear();
        node_ = nullptr;
        initialNad_ = 0;
        nad_ = 0;
        supplierId_ = 0;
        functionId_ = 0;
    }
    ILdfNode* GetNode() const override { return NodeInterface(node_); }
    uint8_t GetInitialNad() const override { return initialNad_; }
    uint8_t GetNad() const override { return nad_; }
    uint16_t GetSupplierId() const override { return supplierId_; }
    uint16_t GetFunctionId() const override { return functionId_; }

    LdfNode* GetNodeObject() const { return node_; }
    void SetNode(LdfNode* node) { node_ = node; }
    void SetInitialNad(uint8_t nad) { initialNad_ = nad; }
    void SetNad(uint8_t nad) { nad_ = nad; }
    void SetSupplierId(uint16_t id) { supplierId_ = id; }
    void SetFunctionId(uint16_t id) { functionId_ = id; }

private:
    LdfNode* node_ = nullptr; // not owned
    uint8_t initialNad_ = 0;
    uint8_t nad_ = 0;
    uint16_t supplierId_ = 0;
    uint16_t functionId_ = 0;
};
