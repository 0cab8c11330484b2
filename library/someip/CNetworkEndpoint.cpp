/*
 * Resets an endpoint to the four empty strings it starts with.
 */
#include "someip/CNetworkEndpoint.h"

void CNetworkEndpoint::Clear()
{
    name_.clear();
    defaultRouter_.clear();
    ipv6Address_.clear();
    addressSource_.clear();
}
