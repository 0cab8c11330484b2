// The product id of a LIN slave node (Node_attributes).
#pragma once

#include <cstdint>

class IProductId {
public:
    virtual ~IProductId() = default;

    virtual void Clear() = 0;
    virtual uint16_t GetSupplierId() const = 0;
    virtual uint16_t GetFunctionId() const = 0;
    virtual bool HasVariant() const = 0;
    virtual uint8_t GetVariant() const = 0;
};
