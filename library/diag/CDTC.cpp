/*
 * Keeps a trouble code's special-data entries in insertion order and drops null ones when adding.
 */
#include "diag/CDTC.h"

#include "diag/RemoveFromList.h"

IDTCStatusFlag* CDTC::GetStatusFlag(size_t index) const
{
    return ElementAt(statusFlags_, index);
}

void CDTC::AddStatusFlag(std::unique_ptr<CDTCStatusFlag> flag)
{
    if (flag) {
        statusFlags_.push_back(std::move(flag));
    }
}
