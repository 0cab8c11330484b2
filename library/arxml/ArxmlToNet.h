// Conversion of a loaded ARXML file object into generic networks.
#pragma once

#include "quarvel/INetFile.h"
#include "quarvel/NetTypes.h"

#include <cstdint>

class NetConfig;
class NetConfigArxmlFile;

// Appends one network per cluster of the file to the configuration: the
// cluster's PDUs as messages with their signals, its ECUs with their sent and
// received messages. Everything is copied, so the file may go afterwards.
// Always 0.
uint8_t ConvertArxmlToNet(NetConfig& config, const NetConfigArxmlFile& file);

// The conversion of the format table: Ok after ConvertArxmlToNet, Failed for
// a file object of another format.
NetLoadResult ConvertArxmlFileToNet(NetConfig& config, INetFile& file);
