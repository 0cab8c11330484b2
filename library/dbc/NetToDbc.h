// Conversion of a generic CAN network into a DBC file object, the form in
// which a network that did not come from a DBC file is written as DBC.
#pragma once

class NetConfigDbcFile;
class NetDataBase;

// A new DBC file object (owned by the caller) holding the network's nodes,
// messages, signals, comments, attributes and value descriptions; null for a
// null database. The file has no path and no load status.
NetConfigDbcFile* ConvertNetToDbc(const NetDataBase* database);
