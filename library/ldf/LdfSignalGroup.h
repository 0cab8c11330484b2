// A signal group of the Signal_groups section.
#pragma once

#include "quarvel/ILdfSignalGroup.h"

#include <string>

class LdfSignalGroup final : public ILdfSignalGroup {
public:
    LdfSignalGroup() = default;
    explicit LdfSignalGroup(std::string name) : name_(std::move(name)) {}

    // Name emptied.
    void Clear() override { name_.clear(); }
    const char* GetName() const override { return name_.c_str(); }

    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};
