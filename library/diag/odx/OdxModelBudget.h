// The bounds on the model memory one ODX build makes, in bytes (as
// diag_model_bytes counts them). Reading the documents (the services,
// messages, parameters and value-table entries made from their elements) has
// a bound that grows with the documents, since references let a small
// document describe far more than it holds; the whole model, with the copies
// of the services that variants inherit, has a fixed one. Once a count is
// refused the budget stays stopped.
#pragma once

#include <cstdint>

class OdxModelBudget {
public:
    enum class Bound { None, Reading, Model };

    // readingBound above modelBound counts as modelBound.
    OdxModelBudget(uint64_t readingBound, uint64_t modelBound);

    // Counts bytes that reading made, against both bounds; false, counting
    // nothing and stopping the budget, when that would pass either (or once
    // the budget is stopped).
    bool TakeReading(uint64_t bytes);
    // Gives back bytes that TakeReading counted beyond what was made.
    void GiveReading(uint64_t bytes);
    // Counts bytes of copies against the model bound; false, counting
    // nothing and stopping the budget, when that would pass it.
    bool TakeCopies(uint64_t bytes);

    bool IsStopped() const { return passed_ != Bound::None; }
    // The bound that a refused count would have passed; None while the
    // budget runs.
    Bound GetPassed() const { return passed_; }
    // That bound in bytes; 0 while the budget runs.
    uint64_t GetPassedBytes() const;
    uint64_t GetReadingBound() const { return readingBound_; }
    uint64_t GetModelBound() const { return modelBound_; }
    uint64_t GetModelBytes() const { return model_; }

private:
    uint64_t readingBound_;
    uint64_t modelBound_;
    uint64_t reading_ = 0;
    uint64_t model_ = 0;
    Bound passed_ = Bound::None;
};
