// The DBC row of the network file-format table.
#pragma once

#include "netmodel/NetFileFormat.h"

// DBC files: NetConfigDbcFile objects, CAN networks, the workspace element
// "DBC", load results from DbcLoadStatus.
NetFileFormat DbcFileFormat();
