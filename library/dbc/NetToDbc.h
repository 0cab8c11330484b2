// Conversion of a generic CAN network into a DBC file object, the form in
// which a network that did not come from a DBC file is written as DBC.
#pragma once

#include <memory>

class NetConfigDbcFile;
class NetDataBase;

// A new DBC file object holding the network's nodes, messages, signals,
// comments, attributes and value descriptions; null for a null database. The
// file has no path and no load status.
std::unique_ptr<NetConfigDbcFile> ConvertNetToDbc(const NetDataBase* database);
