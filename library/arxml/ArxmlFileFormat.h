// The ARXML row of the network file-format table.
#pragma once

#include "netmodel/NetFileFormat.h"

// ARXML files: NetConfigArxmlFile objects, which live only while they are
// converted; no network takes ARXML as its file form and workspace files do
// not store them.
NetFileFormat ArxmlFileFormat();
