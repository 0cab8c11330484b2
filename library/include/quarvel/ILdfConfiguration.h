// One configuration of the composite section of an LDF file.
#pragma once

#include <cstddef>

class ICompositeNodeGroup;

class ILdfConfiguration {
public:
    virtual ~ILdfConfiguration() = default;

    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual size_t GetCompositeNodeGroupsCount() const = 0;
    virtual ICompositeNodeGroup* GetCompositeNodeGroup(size_t index) const = 0;
    // The first group whose composite node has that name.
    virtual ICompositeNodeGroup* FindCompositeNodeGroupByName(const char* name) const = 0;
};
