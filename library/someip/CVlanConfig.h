// The VLAN of an Ethernet physical channel: its name and identifier.
#pragma once

#include "quarvel/IVlanConfig.h"

#include <cstdint>
#include <string>
#include <utility>

class CVlanConfig final : public IVlanConfig {
public:
    CVlanConfig() = default;
    CVlanConfig(const CVlanConfig&) = delete;
    CVlanConfig& operator=(const CVlanConfig&) = delete;

    void Clear() override;
    // The pointer refers to the stored string and does not survive SetName, Clear or the end of
    // the object, so copy the text to keep it.
    const char* GetName() const override { return name_.c_str(); }
    uint16_t GetVlanId() const override { return vlanId_; }

    void SetName(std::string name) { name_ = std::move(name); }
    // The value is stored as given, with no range check.
    void SetVlanId(uint16_t id) { vlanId_ = id; }

private:
    std::string name_;
    uint16_t vlanId_ = 0;
};
