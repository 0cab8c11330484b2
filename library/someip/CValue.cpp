/*
 * Empties all three texts, so the getters then return "".
 */
#include "someip/CValue.h"

void CValue::Clear()
{
    lowerLimit_.clear();
    upperLimit_.clear();
    symbol_.clear();
}
