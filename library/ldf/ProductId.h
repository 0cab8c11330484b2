// The product id of a slave node: supplier id, function id and an optional variant.
#pragma once

#include "quarvel/IProductId.h"

// Holds the variant apart from the flag that says it is present: SetVariant leaves the flag alone,
// so giving a variant takes SetHasVariant as well.
class ProductId final : public IProductId {
public:
    ProductId() = default;
    ProductId(uint16_t supplierId, uint16_t functionId) : supplierId_(supplierId), functionId_(functionId) {}

    // Every field 0.
    void Clear() override;
    uint16_t GetSupplierId() const override { return supplierId_; }
    uint16_t GetFunctionId() const override { return functionId_; }
    bool HasVariant() const override { return hasVariant_ != 0; }
    // A 0 may be an unset variant or a real one; HasVariant tells them apart.
    uint8_t GetVariant() const override { return variant_; }

    void SetSupplierId(uint16_t id) { supplierId_ = id; }
    void SetFunctionId(uint16_t id) { functionId_ = id; }
    // No setter lowers the flag again; Clear does, but zeroes the ids too.
    void SetHasVariant() { hasVariant_ = 1; }
    void SetVariant(uint8_t variant) { variant_ = variant; }

private:
    uint16_t supplierId_ = 0;
    uint16_t functionId_ = 0;
    uint8_t hasVariant_ = 0;
    uint8_t variant_ = 0;
};
