/*
 * Returns a product id to its default-constructed state, variant flag included.
 */
#include "ldf/ProductId.h"

void ProductId::Clear()
{
    supplierId_ = 0;
    functionId_ = 0;
    hasVariant_ = 0;
    variant_ = 0;
}
