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
// clusters were read. A cluster's ECUs, one per ECU-INSTANCE: those of its
// channels' connectors, those whose frame ports its frame triggerings name,
// and those of the nodes of the NM clusters that name it; every reference
// finds its element by its path, so that elements of one name in two
// packages stay apart. A frame triggering gives its frame's first PDU the
// frame data and the frame's further PDUs their places in it; a PDU off a
// byte boundary is left out with a line. An ECU sends and receives the PDUs
// its frame ports say; one that no frame port links to a PDU of the cluster
// those of its PDU groups (by their direction; a part of a PDU the cluster
// lists counts) and of its NM node. On a CAN cluster that sends frames, a
// listed PDU that no frame carries, itself or inside another PDU, gets a
// line: it is no message.
void ReadClustersR4(NetConfigArxmlFile& file, const NanoXML* autosar);

// The clusters of a release-3 file, found as ReadClustersR4 finds them.
void ReadClustersR3(NetConfigArxmlFile& file, const NanoXML* autosar);
