// A name met while reading and the object that waits for the object of that
// name; settled by the resolution passes once the whole file is read.
#pragma once

#include <string>
#include <utility>

template <class Target>
struct LdfPendingReference {
    LdfPendingReference() = default;
    LdfPendingReference(const char* referenceName, Target* waiting)
        : name(referenceName != nullptr ? referenceName : ""), target(waiting)
    {
    }
    LdfPendingReference(std::string&& referenceName, Target* waiting) : name(std::move(referenceName)), target(waiting)
    {
    }

    std::string name;
    Target* target = nullptr; // not owned
};

class ConfigurableFrame;
class LdfSlaveNode;

// A frame name and the configurable-frame entry that is to point to it.
using LdfPendingFrame = LdfPendingReference<ConfigurableFrame>;
// A signal name and the slave node whose response-error or fault-state signal it is.
using LdfPendingSignal = LdfPendingReference<LdfSlaveNode>;
