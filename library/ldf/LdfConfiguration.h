// One configuration of the composite section: a name and its composite node
// groups, which it owns.
#pragma once

#include "ldf/CompositeNodeGroup.h"
#include "quarvel/ILdfConfiguration.h"

#include <memory>
#include <string>
#include <vector>

class LdfConfiguration final : public ILdfConfiguration {
public:
    LdfConfiguration() = default;
    explicit LdfConfiguration(std::string name) : name_(std::move(name)) {}

    // Name emptied, every group deleted.
    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    size_t GetCompositeNodeGroupsCount() const override { return groups_.size(); }
    ICompositeNodeGroup* GetCompositeNodeGroup(size_t index) const override;
    // Groups without a composite node are skipped.
    ICompositeNodeGroup* FindCompositeNodeGroupByName(const char* name) const override;

    void SetName(std::string name) { name_ = std::move(name); }
    // Appends the group (null is ignored) and returns it.
    CompositeNodeGroup* AddCompositeNodeGroup(std::unique_ptr<CompositeNodeGroup> group);
    const std::vector<std::unique_ptr<CompositeNodeGroup>>& GetCompositeNodeGroupList() const { return groups_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<CompositeNodeGroup>> groups_;
};
