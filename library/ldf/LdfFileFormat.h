// The LDF row of the network file-format table.
#pragma once

#include "netmodel/NetFileFormat.h"

// LDF files: NetConfigLdfFile objects, LIN networks, the workspace element
// "LDF", load results from the file's read error code, conversion into a
// LIN network by ConvertLdfToNet.
NetFileFormat LdfFileFormat();
