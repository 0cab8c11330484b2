#include "arxml/ArxmlClusterReader.h"

// Files are read without clusters: the cluster readers are not part of this
// build yet.
void ReadClustersR4(NetConfigArxmlFile&, const NanoXML*) {}

void ReadClustersR3(NetConfigArxmlFile&, const NanoXML*) {}
