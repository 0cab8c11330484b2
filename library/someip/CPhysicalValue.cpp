/*
 * Resets a scale to empty text and zero limits.
 */
#include "someip/CPhysicalValue.h"

void CPhysicalValue::Clear()
{
    text_.clear();
    lowerLimit_ = 0;
    upperLimit_ = 0;
}
