// A signal group of an LDF file.
#pragma once

class ILdfSignalGroup {
public:
    virtual ~ILdfSignalGroup() = default;

    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
};
