/*
 * Empties a connector and passes endpoint access to the shared helpers; clearing deletes the
 * endpoints, ending pointers obtained from GetNetworkEndpoint.
 */
#include "someip/CEthCommConn.h"

#include "someip/SomeIpModelLookup.h"

void CEthCommConn::Clear()
{
    name_.clear();
    pncGatewayType_.clear();
    maximumTransmissionUnit_ = 0;
    networkEndpoints_.clear();
}

INetworkEndpoint* CEthCommConn::GetNetworkEndpoint(size_t index) const
{
    return someip::ItemAt(networkEndpoints_, index);
}

void CEthCommConn::AddItem(CNetworkEndpoint* endpoint)
{
    someip::AppendOwned(networkEndpoints_, endpoint);
}
