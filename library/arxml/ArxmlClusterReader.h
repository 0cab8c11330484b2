// The cluster and frame-triggering readers of ARXML files: clusters with
// their ECUs, the PDUs on their channels and each PDU's frame data.
#pragma once

#include <string_view>

class NanoXML;
class NetConfigArxmlFile;

// CAN-CLUSTER, LIN-CLUSTER, ETHERNET-CLUSTER and the other communication
// clusters (FLEXRAY-CLUSTER, ...); not the NM clusters.
bool IsClusterTag(std::string_view tag);

// CAN-NM-CLUSTER and the other network-management clusters.
bool IsNmClusterTag(std::string_view tag);

// The clusters of a release-4 file: the cluster elements (tags ending in
// "-CLUSTER") of every package, whatever its name, in document order,
// appended to the file's cluster list. Without any, one line says that no
// clusters were read. A cluster's ECUs: those of its channels' connectors,
// those whose frame ports its frame triggerings name, and those of the nodes
// of the NM clusters that name it. An ECU sends and receives the PDUs its
// frame ports say; one that no frame port links to a PDU of the cluster
// those of its PDU groups (by their direction) and of its NM node.
void ReadClustersR4(NetConfigArxmlFile& file, const NanoXML* autosar);

// The clusters of a release-3 file, found as ReadClustersR4 finds them.
void ReadClustersR3(NetConfigArxmlFile& file, const NanoXML* autosar);
