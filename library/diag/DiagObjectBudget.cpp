#include "diag/DiagObjectBudget.h"

#include <limits>

DiagObjectBudget::DiagObjectBudget(uint64_t baseObjects, uint64_t objectsPerElement, uint64_t elements)
{
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    const uint64_t forElements =
        objectsPerElement != 0 && elements > kMax / objectsPerElement ? kMax : elements * objectsPerElement;
    bound_ = forElements > kMax - baseObjects ? kMax : baseObjects + forElements;
    left_ = bound_;
}

bool DiagObjectBudget::Take()
{
    if (left_ == 0) {
        return false;
    }
    --left_;
    return true;
}
