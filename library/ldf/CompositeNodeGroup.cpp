/*
 * Keeps borrowed pointers to a composite node and its logical nodes and converts each to its
 * interface on the way out. AddLogicalNode keeps null out of the list, so a null from a lookup
 * means nothing was found.
 */
#include "ldf/CompositeNodeGroup.h"

#include "ldf/LdfListLookup.h"
#include "ldf/LdfNode.h"

void CompositeNodeGroup::Clear()
{
    compositeNode_ = nullptr;
    // Drops the pointers only; the nodes live on.
    logicalNodes_.clear();
}

ILdfNode* CompositeNodeGroup::GetCompositeNode() const
{
    return compositeNode_ != nullptr ? compositeNode_->AsInterface() : nullptr;
}

ILdfNode* CompositeNodeGroup::GetLogicalNode(size_t index) const
{
    LdfNode* node = ldf::ItemAt(logicalNodes_, index);
    return node != nullptr ? node->AsInterface() : nullptr;
}

ILdfNode* CompositeNodeGroup::FindLogicalNodeByName(const char* name) const
{
    LdfNode* node = ldf::FindByName(logicalNodes_, name);
    return node != nullptr ? node->AsInterface() : nullptr;
}

void CompositeNodeGroup::AddLogicalNode(LdfNode* node)
{
    if (node != nullptr) {
        logicalNodes_.push_back(node);
    }
}
