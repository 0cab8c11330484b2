/*
 * Owns the composite node groups of one configuration and finds them by position or by the name of
 * their composite node. A group has no name of its own.
 */
#include "ldf/LdfConfiguration.h"

#include "ldf/LdfListLookup.h"
#include "ldf/LdfNode.h"

#include <string_view>

void LdfConfiguration::Clear()
{
    name_.clear();
    groups_.clear();
}

ICompositeNodeGroup* LdfConfiguration::GetCompositeNodeGroup(size_t index) const
{
    return ldf::ItemAt(groups_, index);
}

ICompositeNodeGroup* LdfConfiguration::FindCompositeNodeGroupByName(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    const std::string_view wanted(name);
    for (const auto& group : groups_) {
        const LdfNode* node = group->GetCompositeNodeObject();
        if (node != nullptr && wanted == node->GetName()) {
            // The first match in insertion order wins, so a later group with the same composite
            // node name is reached by index only.
            return group.get();
        }
    }
    return nullptr;
}

CompositeNodeGroup* LdfConfiguration::AddCompositeNodeGroup(std::unique_ptr<CompositeNodeGroup> group)
{
    if (group == nullptr) {
        return nullptr;
    }
    groups_.push_back(std::move(group));
    // The vector holds pointers, so this address stays valid when the list grows.
    return groups_.back().get();
}
