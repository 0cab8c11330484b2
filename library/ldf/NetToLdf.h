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
// The network's schedule tables are written with their frames and delays;
// a slave of a LIN 2.x network takes its configured and initial NAD and its
// product id from the ECU's attributes ("Configured NAD", "Initial NAD",
// "Supplier ID", "Function ID", "Variant ID"). A network read from ARXML
// gives the master's times in seconds; they are written in milliseconds.
//
// What LIN tools need of a file that the network does not give is made up:
// the versions (the language version is the protocol's, the protocol
// version a node's or 2.1 when the network names none), the LIN_protocol of
// each slave of a LIN 2.x network, its NAD (its diagnostic address, else the
// first free NAD) and a product id of zeros, the master request and slave
// response frames for the messages of their identifiers that carry no
// signals, and, for a network with frames but no schedule table, a table
// "Normal_Schedule" that sends each frame once in the slot its length needs.
// A made-up NAD, product id or schedule table is logged with a line.
std::unique_ptr<NetConfigLdfFile> ConvertNetToLdf(NetDataBase& database);

// The conversion of the format table.
std::unique_ptr<INetFile> ConvertNetToLdfFile(NetDataBase& database);
