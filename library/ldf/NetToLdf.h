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
//
// What LIN tools need of a file that the network does not give is made up:
// the versions (the language version is the protocol's, the protocol
// version a node's or 2.1 when the network names none), the LIN_protocol,
// NAD (the diagnostic address) and a product id of zeros of each slave of a
// LIN 2.x network, the master request and slave response frames for the
// messages of their identifiers that carry no signals, and, for a network
// with frames, a schedule table "Normal_Schedule" that sends each frame once
// in the slot its length needs.
std::unique_ptr<NetConfigLdfFile> ConvertNetToLdf(NetDataBase& database);

// The conversion of the format table.
std::unique_ptr<INetFile> ConvertNetToLdfFile(NetDataBase& database);
