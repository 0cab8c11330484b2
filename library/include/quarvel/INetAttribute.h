// A name/value text pair of the generic network model: a property (fixed
// English names shared by every format) or an attribute of the source format.
#pragma once

class INetAttribute {
public:
    virtual ~INetAttribute() = default;

    // Empties name and value.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetValue() const = 0;
};
