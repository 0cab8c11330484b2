/*
 * Resets a PDU identifier; destroying its triggering also unlinks the triggering's PDU.
 */
#include "someip/CPduIdentifier.h"

void CPduIdentifier::Clear()
{
    headerId_ = 0;
    collectionSemantics_.clear();
    collectionTrigger_.clear();
    triggering_.reset();
}
