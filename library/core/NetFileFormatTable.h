// The table of the network file formats that this library reads and writes.
#pragma once

#include "netmodel/NetFileFormats.h"

// LDF, DBC and ARXML with their file objects and conversions; static storage.
const NetFileFormats& StandardNetFileFormats();
