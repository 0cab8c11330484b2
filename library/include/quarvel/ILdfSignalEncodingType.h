// A signal encoding type of an LDF file.
#pragma once

class ILdfSignalEncodingType {
public:
    virtual ~ILdfSignalEncodingType() = default;

    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
};
