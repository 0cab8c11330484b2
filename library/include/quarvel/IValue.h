// A symbolic value of a structure member: one COMPU-SCALE with its limits as written.
#pragma once

class IValue {
public:
    virtual ~IValue() = default;

    // All three texts emptied.
    virtual void Clear() = 0;
    virtual const char* GetLowerLimit() const = 0;
    virtual const char* GetUpperLimit() const = 0;
    virtual const char* GetSymbol() const = 0;
};
