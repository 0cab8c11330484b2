/*
 * Resets a socket address, destroying its application endpoint and its connector.
 */
#include "someip/CSocketAddress.h"

void CSocketAddress::Clear()
{
    name_.clear();
    applicationEndpoint_.reset();
    connector_.reset();
}
