/*
 * Empties a topology and hands look-up and appending to the shared model helpers; clearing deletes
 * the Ethernet clusters with it.
 */
#include "someip/CCluster.h"

#include "someip/SomeIpModelLookup.h"

void CCluster::Clear()
{
    name_.clear();
    ethernetClusters_.clear();
}

IEthernetCluster* CCluster::GetEthernetCluster(size_t index) const
{
    return someip::ItemAt(ethernetClusters_, index);
}

void CCluster::AddEthernetCluster(CEthernetCluster* cluster)
{
    someip::AppendOwned(ethernetClusters_, cluster);
}
