/*
 * Keeps the list of services that take one socket connection and decides whether two connection
 * configurations match. The list holds plain pointers, so emptying it leaves the services alive,
 * while the owned socket address is destroyed by Clear. SoAdConfigEquals works from the flags down
 * to the nested endpoints and stops at the first difference. It compares texts by content, not by
 * pointer, and does not look at the service lists.
 */
#include "someip/CSomeIpSoAdCfg.h"

#include "quarvel/ISomeIpServiceCfg.h"
#include "someip/SomeIpModelLookup.h"

#include <cstring>

namespace {

// Both texts must be non-null, because strcmp is undefined for null. The match is byte for byte,
// so "FE80::1" and "fe80::1" differ.
bool SameText(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// Two absent endpoints do not match: null on either side gives false before a getter is called.
// Otherwise all four texts must agree.
bool SameNetworkEndpoint(const INetworkEndpoint* a, const INetworkEndpoint* b)
{
    return a != nullptr && b != nullptr && SameText(a->GetName(), b->GetName()) &&
           SameText(a->GetDefaultRouter(), b->GetDefaultRouter()) &&
           SameText(a->GetIpv6Address(), b->GetIpv6Address()) &&
           SameText(a->GetIpv6AddressSource(), b->GetIpv6AddressSource());
}

} // namespace

void CSomeIpSoAdCfg::Clear()
{
    clientIpFromRequest_ = 0;
    clientPortFromRequest_ = 0;
    maxBufferSize_ = 0;
    socketAddress_.reset();
    runtimeIpConfiguration_.clear();
    runtimePortConfiguration_.clear();
    shortLabel_.clear();
    services_.clear();
}

ISomeIpServiceCfg* CSomeIpSoAdCfg::GetService(size_t index) const
{
    return someip::ItemAt(services_, index);
}

ISomeIpServiceCfg* CSomeIpSoAdCfg::FindServiceByName(const char* name) const
{
    return someip::FindByName(services_, name);
}

void CSomeIpSoAdCfg::AddItem(ISomeIpServiceCfg* service)
{
    someip::AppendView(services_, service);
}

bool SoAdConfigEquals(const CSomeIpSoAdCfg* a, const CSomeIpSoAdCfg* b)
{
    if (a == nullptr || b == nullptr) {
        return false;
    }
    if (a->IsClientIpAddrFromConnectionRequest() != b->IsClientIpAddrFromConnectionRequest() ||
        a->IsClientPortFromConnectionRequest() != b->IsClientPortFromConnectionRequest() ||
        a->GetPduCollectionMaxBufferSize() != b->GetPduCollectionMaxBufferSize()) {
        return false;
    }
    if (!SameText(a->GetRuntimeIpAddressConfiguration(), b->GetRuntimeIpAddressConfiguration()) ||
        !SameText(a->GetRuntimePortConfiguration(), b->GetRuntimePortConfiguration()) ||
        a->GetServiceName() != b->GetServiceName() || !SameText(a->GetShortLabel(), b->GetShortLabel())) {
        return false;
    }
    const ISocketAddress* addressA = a->GetSocketAddress();
    const ISocketAddress* addressB = b->GetSocketAddress();
    // A missing address counts as a difference, so a configuration without one does not even equal
    // itself.
    if (addressA == nullptr || addressB == nullptr || !SameText(addressA->GetName(), addressB->GetName())) {
        return false;
    }
    const IApplicationEndpoint* endpointA = addressA->GetApplicationEndpoint();
    const IApplicationEndpoint* endpointB = addressB->GetApplicationEndpoint();
    const IEthCommConn* connectorA = addressA->GetCommunicationConnector();
    const IEthCommConn* connectorB = addressB->GetCommunicationConnector();
    if (endpointA == nullptr || endpointB == nullptr || connectorA == nullptr || connectorB == nullptr) {
        return false;
    }
    if (!SameText(endpointA->GetName(), endpointB->GetName()) ||
        endpointA->IsPortDynamicallyAssigned() != endpointB->IsPortDynamicallyAssigned() ||
        endpointA->GetPortNumber() != endpointB->GetPortNumber() ||
        endpointA->GetPriority() != endpointB->GetPriority() ||
        endpointA->GetTransportProtocol() != endpointB->GetTransportProtocol()) {
        return false;
    }
    if (!SameNetworkEndpoint(endpointA->GetNetworkEndpoint(), endpointB->GetNetworkEndpoint())) {
        return false;
    }
    // The counts must agree and be above zero, because endpoint 0 of both connectors is read next.
    // Counts 2 and 1 fail here; with 2 and 2 only the first pair is compared, and a differing
    // second endpoint goes unnoticed.
    if (!SameText(connectorA->GetName(), connectorB->GetName()) ||
        connectorA->GetMaximumTransmissionUnit() != connectorB->GetMaximumTransmissionUnit() ||
        !SameText(connectorA->GetPncGatewayType(), connectorB->GetPncGatewayType()) ||
        connectorA->GetNetworkEndpointCount() != connectorB->GetNetworkEndpointCount() ||
        connectorA->GetNetworkEndpointCount() == 0) {
        return false;
    }
    return SameNetworkEndpoint(connectorA->GetNetworkEndpoint(0), connectorB->GetNetworkEndpoint(0));
}
