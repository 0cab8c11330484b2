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
// The network's schedule tables and event-triggered frames are converted by
// ConvertNetSchedules (NetScheduleToLdf.h). The master's times are the
// network's attributes, in milliseconds. Each slave has a NAD: its own
// ("Configured NAD"), else its diagnostic address, else the lowest NAD from
// 0x01 to 0x7D that no slave holds as configured or initial NAD; a value
// over 255 or no number counts as none. In a LIN 2.x file it is the slave's
// configured NAD, and in every file its diagnostic address (the master has
// none). A slave of a LIN 2.x file also gets its initial NAD when given and
// its product id ("Supplier ID", "Function ID", "Variant ID").
//
// Names stay one per frame and per signal: a second frame of a name (a PDU
// in two frames) is written with "_2" behind it; a second signal of a name,
// size and sender is the first one, carried by each frame at its own offset,
// and one of another size or sender gets "_2" too. A message that no node
// sends is no frame (LIN tools read no frame without its publisher), and the
// signals that only such messages carry are no signals of the file; the
// event-triggered frames, which have no publisher, and the master request
// and slave response frames are frames without one.
//
// What LIN tools need of a file that the network does not give is made up:
// the versions (the language version is the protocol's, the protocol
// version a node's or 2.1 when the network names none), the LIN_protocol of
// each slave of a LIN 2.x network, its NAD and a product id of zeros, the
// master request and slave response frames for the messages of their
// identifiers that carry no signals, and a schedule table. Each name
// changed, each thing made up and each thing left out is a save note of the
// file (NetConfigLdfFile::AddSaveNote), which every save of it logs, a
// workspace save that stores it too.
std::unique_ptr<NetConfigLdfFile> ConvertNetToLdf(NetDataBase& database);

// The conversion of the format table.
std::unique_ptr<INetFile> ConvertNetToLdfFile(NetDataBase& database);
