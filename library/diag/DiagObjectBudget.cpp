/*
 * Counts down from a saturating bound fixed at construction; once nothing is left, Take refuses
 * without wrapping below zero.
 */
#include "diag/DiagObjectBudget.h"

#include "diag/DiagLimits.h"

DiagObjectBudget::DiagObjectBudget(uint64_t baseObjects, uint64_t objectsPerElement, uint64_t elements)
    : bound_(diag_limits::GrowingBound(baseObjects, objectsPerElement, elements)), left_(bound_)
{
}

bool DiagObjectBudget::Take()
{
    if (left_ == 0) {
        return false;
    }
    --left_;
    return true;
}
