// Comparison of two LDF models through their interfaces, object by object
// and by the names of the objects they refer to, for the round-trip tests.
#pragma once

#include <string>

class NetConfigLdfFile;

namespace ldftest {

// Every difference between the two models, one line each; empty when they
// are equal. Compared: the header values, nodes with their attributes,
// standard and diagnostic signals, frames of the four kinds, composite
// configurations, schedule tables with their commands and written delays,
// signal groups, encoding types and representations. Not compared: the
// header comments, the network name, the path, the log and the dynamic flag
// of frames.
std::string LdfModelDifferences(const NetConfigLdfFile& expected, const NetConfigLdfFile& actual);

} // namespace ldftest
