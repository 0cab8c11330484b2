/*
 * Stores the text and raw range of a value-table entry and tests values against that range as
 * signed numbers.
 */
#include "diag/CVTabValue.h"

#include <utility>

CVTabValue::CVTabValue(std::string entryText, uint32_t start, uint32_t end)
    : text(std::move(entryText)), rangeStart(start), rangeEnd(end)
{
}

void CVTabValue::SetText(const char* newText)
{
    text = newText != nullptr ? newText : "";
}

void CVTabValue::SetRange(uint32_t start, uint32_t end)
{
    // The limits are kept unchecked: an end below the start stays, and such a range holds no
    // value.
    rangeStart = start;
    rangeEnd = end;
}

bool CVTabValue::Holds(uint32_t value, uint32_t signedBits) const
{
    const int64_t number = LimitNumber(value, signedBits);
    return LimitNumber(rangeStart, signedBits) <= number && number <= LimitNumber(rangeEnd, signedBits);
}

bool CVTabValue::HoldsAnyValue(uint32_t signedBits) const
{
    return LimitNumber(rangeStart, signedBits) <= LimitNumber(rangeEnd, signedBits);
}
