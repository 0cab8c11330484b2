// One special-data entry of a trouble code (ODX and DiagnoseLib "SDG" > "SD").
#pragma once

#include "quarvel/IDTCStatusFlag.h"

#include <string>

class CDTCStatusFlag final : public IDTCStatusFlag {
public:
    // Both texts empty.
    CDTCStatusFlag() = default;
    CDTCStatusFlag(const CDTCStatusFlag&) = default;
    CDTCStatusFlag& operator=(const CDTCStatusFlag&) = delete;
    ~CDTCStatusFlag() override = default;

    const char* GetName() const override { return name.c_str(); }
    const char* GetDescription() const override { return description.c_str(); }

    // Fields the readers fill directly.
    std::string name;
    std::string description;
};
