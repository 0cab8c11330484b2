// Human-readable listing of a DBC database: nodes, value tables, messages with
// their signals, and environment variables, one property per line.
#pragma once

#include <string>

class INetConfigDbcFile;

// The listing of the whole file; lines end with a single line feed.
std::string DumpDbcFile(const INetConfigDbcFile& file);
