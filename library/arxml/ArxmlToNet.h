// Conversion of a loaded ARXML file object into generic networks.
#pragma once

#include "quarvel/INetFile.h"
#include "quarvel/NetTypes.h"

#include <cstdint>

class NetConfig;
class NetConfigArxmlFile;

// Appends one network per cluster of the file to the configuration (one for
// clusters of one path): the cluster's PDUs as messages with their signals,
// its ECUs with their sent and received messages and received signals.
// A PDU that reaches the bus only inside another PDU (a part of a
// multiplexed, container or secured PDU, a further PDU of a frame) is no
// message of its own: a frame's further PDUs give their signals, at their
// places, to the frame's message, and an ECU that sends or receives such a
// PDU sends or receives the messages it travels in. On a CAN cluster that
// sends frames, a PDU that no frame carries is no message. A signal's base
// type gives its sign (signed for 2C, 1C and SM, unsigned for the other
// integer codings) or its floating-point value type. A LIN master's time
// base and jitter become attributes in milliseconds (the ECU keeps the
// file's seconds); a LIN cluster's schedule tables and event-triggered
// frames go with its network, naming the messages of their frames. A frame
// sent without a PDU (an event-triggered frame is one) is a message without
// signals. Everything is copied, so the file may go afterwards. Always 0.
uint8_t ConvertArxmlToNet(NetConfig& config, const NetConfigArxmlFile& file);

// The conversion of the format table: Ok after ConvertArxmlToNet, Failed for
// a file object of another format.
NetLoadResult ConvertArxmlFileToNet(NetConfig& config, INetFile& file);
