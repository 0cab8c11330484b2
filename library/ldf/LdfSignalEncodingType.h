// A signal encoding type of the Signal_encoding_types section.
#pragma once

#include "quarvel/ILdfSignalEncodingType.h"

#include <string>

class LdfSignalEncodingType final : public ILdfSignalEncodingType {
public:
    LdfSignalEncodingType() = default;
    explicit LdfSignalEncodingType(std::string name) : name_(std::move(name)) {}

    // Name emptied.
    void Clear() override { name_.clear(); }
    const char* GetName() const override { return name_.c_str(); }

    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};
