// The cluster and frame-triggering readers of ARXML files: clusters with
// their ECUs, the PDUs on their channels and each PDU's frame data.
#pragma once

class NanoXML;
class NetConfigArxmlFile;

// The clusters of a release-4 file: the cluster elements (tags ending in
// "-CLUSTER") of every package, whatever its name, in document order,
// appended to the file's cluster list. Without any, one line says that no
// clusters were read.
void ReadClustersR4(NetConfigArxmlFile& file, const NanoXML* autosar);

// The clusters of a release-3 file, found as ReadClustersR4 finds them.
void ReadClustersR3(NetConfigArxmlFile& file, const NanoXML* autosar);
