// A signal representation of an LDF file: an encoding type and the signals
// that use it.
#pragma once

class ILdfSignalRepresentation {
public:
    virtual ~ILdfSignalRepresentation() = default;

    virtual void Clear() = 0;
};
