// The cluster and frame-triggering readers of ARXML files: clusters with
// their ECUs, the PDUs on their channels and each PDU's frame data.
#pragma once

class NanoXML;
class NetConfigArxmlFile;

// The clusters of the packages "Cluster" and "CommunicationClusters"
// (release 4), appended to the file's cluster list. Without either package,
// the cluster elements (tags ending in "-CLUSTER") of any package; when there
// is none either, one line says that no clusters were read.
void ReadClustersR4(NetConfigArxmlFile& file, const NanoXML* autosar);

// The clusters of a release-3 file: the children of the first ELEMENTS that
// holds a CAN-CLUSTER, LIN-CLUSTER or ETHERNET-CLUSTER. Without one, one
// line says that no clusters were read.
void ReadClustersR3(NetConfigArxmlFile& file, const NanoXML* autosar);
