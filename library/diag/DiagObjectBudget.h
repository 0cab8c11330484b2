// The bound on the model objects one build of a diagnostic description
// makes. References let a small document describe far more parameters and
// value-table entries than it holds; the bound grows with the documents.
#pragma once

#include <cstdint>

class DiagObjectBudget {
public:
    // baseObjects, and objectsPerElement for each of elements; saturates at
    // 2^64 - 1.
    DiagObjectBudget(uint64_t baseObjects, uint64_t objectsPerElement, uint64_t elements);

    // Counts one object; false, counting nothing, once the bound is reached.
    bool Take();
    // The objects that may still be counted.
    uint64_t GetLeft() const { return left_; }
    // True once the bound has been reached.
    bool IsSpent() const { return left_ == 0; }
    uint64_t GetBound() const { return bound_; }

private:
    uint64_t bound_;
    uint64_t left_;
};
