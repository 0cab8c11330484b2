/*
 * Puts a VLAN entry back into its default-constructed state.
 */
#include "someip/CVlanConfig.h"

void CVlanConfig::Clear()
{
    name_.clear();
    vlanId_ = 0;
}
