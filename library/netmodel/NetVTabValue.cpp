/*
 * Resets a value-table entry's limits and raw range and empties its text.
 */
#include "netmodel/NetVTabValue.h"

void NetVTabValue::Clear()
{
    minimum_ = 0.0;
    maximum_ = 0.0;
    rangeStart_ = 0;
    rangeEnd_ = 0;
    text_.clear();
}
