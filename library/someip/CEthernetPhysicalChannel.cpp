/*
 * Empties a channel, deleting its socket-adapter configuration before its VLAN.
 */
#include "someip/CEthernetPhysicalChannel.h"

void CEthernetPhysicalChannel::Clear()
{
    name_.clear();
    soAdConfig_.reset();
    vlan_.reset();
}
