/*
 * Counts model memory against two bounds: reading adds to both counts, copies to the model's
 * alone, and the first refusal stops any further taking.
 */
#include "diag/odx/OdxModelBudget.h"

#include <algorithm>

OdxModelBudget::OdxModelBudget(uint64_t readingBound, uint64_t modelBound)
    : readingBound_(std::min(readingBound, modelBound)), modelBound_(modelBound)
{
}

bool OdxModelBudget::TakeReading(uint64_t bytes)
{
    if (IsStopped()) {
        return false;
    }
    // Compared with what is left, since reading_ + bytes could overflow; reading_ never exceeds
    // its bound, so the subtraction cannot wrap.
    if (bytes > readingBound_ - reading_) {
        passed_ = Bound::Reading;
        return false;
    }
    if (bytes > modelBound_ - model_) {
        passed_ = Bound::Model;
        return false;
    }
    reading_ += bytes;
    model_ += bytes;
    return true;
}

void OdxModelBudget::GiveReading(uint64_t bytes)
{
    // Clamped so that neither count wraps below 0; a stopped budget stays stopped.
    bytes = std::min({bytes, reading_, model_});
    reading_ -= bytes;
    model_ -= bytes;
}

bool OdxModelBudget::TakeCopies(uint64_t bytes)
{
    if (IsStopped()) {
        return false;
    }
    if (bytes > modelBound_ - model_) {
        passed_ = Bound::Model;
        return false;
    }
    model_ += bytes;
    return true;
}

uint64_t OdxModelBudget::GetPassedBytes() const
{
    switch (passed_) {
    case Bound::Reading:
        return readingBound_;
    case Bound::Model:
        return modelBound_;
    case Bound::None:
        break;
    }
    return 0;
}
