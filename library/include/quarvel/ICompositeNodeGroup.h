// A composite node of a composite configuration with its logical nodes.
#pragma once

#include <cstddef>

class ILdfNode;

class ICompositeNodeGroup {
public:
    virtual ~ICompositeNodeGroup() = default;

    virtual void Clear() = 0;
    // Null when the composite node's name named no node.
    virtual ILdfNode* GetCompositeNode() const = 0;
    virtual size_t GetLogicalNodesCount() const = 0;
    virtual ILdfNode* GetLogicalNode(size_t index) const = 0;
    virtual ILdfNode* FindLogicalNodeByName(const char* name) const = 0;
};
