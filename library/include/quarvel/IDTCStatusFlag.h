// One status flag (special-data entry) of a trouble code.
#pragma once

class IDTCStatusFlag {
public:
    virtual ~IDTCStatusFlag() = default;

    virtual const char* GetName() const = 0;
    virtual const char* GetDescription() const = 0;
};
