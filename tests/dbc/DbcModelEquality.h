// Comparison of two DBC models, object by object, for the round-trip tests of
// the writer.
#pragma once

#include <string>

class NetConfigDbcFile;

namespace dbcwrite {

// The first difference between the two models as a readable text naming the
// object and the field; empty when they are equal. Compared: version, symbols,
// bit timing, network comment and attributes, nodes, value tables, messages
// with their signals, attributes, transmitters and signal groups, environment
// variables, attribute definitions with their defaults, value descriptions,
// the file's signal list and the kept statements. Relation values are
// compared through the nodes that own them (in order) and counted in their
// targets, whose other attributes are compared in order. The kept statements
// are compared as a collection: the writer places them by section.
std::string DbcModelDifference(const NetConfigDbcFile& expected, const NetConfigDbcFile& actual);

} // namespace dbcwrite
