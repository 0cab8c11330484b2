/*
 * Resets a connection and reads or extends its owned list of PDU identifiers.
 */
#include "someip/CSocketConnection.h"

#include "someip/SomeIpModelLookup.h"

void CSocketConnection::Clear()
{
    clientIpFromRequest_ = 0;
    clientPortFromRequest_ = 0;
    maxBufferSize_ = 0;
    socketAddress_.reset();
    // Destroying the identifiers destroys their triggerings too, which then unlink themselves from
    // their PDUs.
    pduIdentifiers_.clear();
    runtimeIpConfiguration_.clear();
    runtimePortConfiguration_.clear();
    shortLabel_.clear();
}

IPduIdentifier* CSocketConnection::GetPduIdentifier(size_t index) const
{
    return someip::ItemAt(pduIdentifiers_, index);
}

void CSocketConnection::AddPduIdentifier(CPduIdentifier* identifier)
{
    someip::AppendOwned(pduIdentifiers_, identifier);
}
