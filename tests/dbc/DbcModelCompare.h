// Field-by-field comparison of two DBC databases for the round-trip tests of
// the writer, the workspace element and the edit operations.
#pragma once

#include <string>

class NetConfigDbcFile;

namespace dbctest {

// What a round trip may rearrange without losing anything.
enum class DbcTrip {
    // Through a workspace element: everything comes back in its place.
    Exact,
    // Through DBC text: the network name follows the path, kept statements
    // stand after the section of the statement before them (so their line
    // and previous keyword change), and relation values are listed in the
    // order of the BA_REL_ lines, which the writer groups by node.
    DbcText,
};

// Every difference between the two databases, one a line ("where: expected /
// actual"), at most 50; empty when they are equal. Every field of every
// object is compared, numbers bit for bit; links (senders, receivers,
// members, targets, definitions) by the position of the object they reach,
// so two objects of one name are told apart. Places are named by kind and
// name ("message Speed signal Speed factor text").
std::string DbcModelDifferences(const NetConfigDbcFile& expected, const NetConfigDbcFile& actual,
                                DbcTrip trip = DbcTrip::Exact);

} // namespace dbctest
