// Conversion of a generic LIN network into a new LDF file object.
#pragma once

#include "quarvel/INetFile.h"

#include <memory>

class NetConfigLdfFile;
class NetDataBase;

// A new LDF file object built from the network: header values from its
// properties, its signals with their encodings, its messages as unconditional
// frames and its ECUs as master and slave nodes with what they publish and
// subscribe to. The caller owns it. The protocol is not tested.
std::unique_ptr<NetConfigLdfFile> ConvertNetToLdf(NetDataBase& database);

// The conversion of the format table.
std::unique_ptr<INetFile> ConvertNetToLdfFile(NetDataBase& database);
