// Conversion of a generic CAN network into a DBC file object, the form in
// which a network that did not come from a DBC file is written as DBC.
#pragma once

#include <memory>

class INetFile;
class NetConfigDbcFile;
class NetDataBase;

// A new DBC file object (owned by the caller) holding the network's nodes,
// messages, signals, comments, attributes and value descriptions; null for a
// null database. The file has no path and no load status.
NetConfigDbcFile* ConvertNetToDbc(const NetDataBase* database);

// ConvertNetToDbc for the DBC entry of the network configuration's format table.
std::unique_ptr<INetFile> ConvertNetToDbcFile(NetDataBase& database);
