/*
 * Returns fields such as port and priority to their defaults, and stores a transport code together
 * with its matching text.
 */
#include "someip/CApplicationEndpoint.h"

void CApplicationEndpoint::Clear()
{
    name_.clear();
    // Destroys the owned endpoint; pointers obtained from GetNetworkEndpoint dangle afterwards.
    networkEndpoint_.reset();
    priority_ = 0;
    protocol_ = TransportProtocol::Undefined;
    portDynamicallyAssigned_ = 1;
    portNumber_ = 0;
}

void CApplicationEndpoint::SetTransportProtocol(TransportProtocol protocol)
{
    protocol_ = protocol;
    switch (protocol) {
    case TransportProtocol::Tcp:
        protocolText_ = "tcp";
        break;
    case TransportProtocol::Udp:
        protocolText_ = "udp";
        break;
    default:
        protocolText_ = "undefined";
        break;
    }
}
