// A composite node of a composite configuration and the logical nodes it
// stands for; both refer to nodes of the file without owning them.
#pragma once

#include "quarvel/ICompositeNodeGroup.h"

#include <vector>

class LdfNode;

class CompositeNodeGroup final : public ICompositeNodeGroup {
public:
    CompositeNodeGroup() = default;
    explicit CompositeNodeGroup(LdfNode* compositeNode) : compositeNode_(compositeNode) {}

    // No composite node, no logical nodes.
    void Clear() override;
    ILdfNode* GetCompositeNode() const override;
    size_t GetLogicalNodesCount() const override { return logicalNodes_.size(); }
    ILdfNode* GetLogicalNode(size_t index) const override;
    ILdfNode* FindLogicalNodeByName(const char* name) const override;

    LdfNode* GetCompositeNodeObject() const { return compositeNode_; }
    void SetCompositeNode(LdfNode* node) { compositeNode_ = node; }
    // Ignores null.
    void AddLogicalNode(LdfNode* node);
    const std::vector<LdfNode*>& GetLogicalNodeList() const { return logicalNodes_; }

private:
    LdfNode* compositeNode_ = nullptr;  // not owned
    std::vector<LdfNode*> logicalNodes_; // not owned
};
