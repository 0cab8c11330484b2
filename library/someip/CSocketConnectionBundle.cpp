/*
 * Resets a bundle and manages its owned connections; each connection destroyed takes its own
 * socket address and PDU identifiers with it.
 */
#include "someip/CSocketConnectionBundle.h"

#include "someip/SomeIpModelLookup.h"

void CSocketConnectionBundle::Clear()
{
    name_.clear();
    connections_.clear();
    socketAddress_.reset();
}

ISocketConnection* CSocketConnectionBundle::GetConnection(size_t index) const
{
    return someip::ItemAt(connections_, index);
}

void CSocketConnectionBundle::AddConnection(CSocketConnection* connection)
{
    someip::AppendOwned(connections_, connection);
}
