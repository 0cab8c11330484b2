/*
 * Empties a cluster, deleting its physical channel and all below it.
 */
#include "someip/CEthernetCluster.h"

void CEthernetCluster::Clear()
{
    channel_.reset();
    name_.clear();
    protocolName_.clear();
    protocolVersion_.clear();
}
