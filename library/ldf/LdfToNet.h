// Conversion of an LDF file object into a generic LIN network.
#pragma once

#include "quarvel/INetFile.h"
#include "quarvel/NetTypes.h"

class NetConfig;
class NetConfigLdfFile;

// Appends one LIN network made from the file's nodes, standard signals with
// their encodings, and unconditional frames to the configuration, and sets
// the configuration's save flag to the file's last-load result. The network
// refers to the file as its LDF form, so the file must outlive it (the
// configuration keeps it). A null file or configuration does nothing.
void ConvertLdfToNet(NetConfig* config, NetConfigLdfFile* file);

// The conversion of the format table: Ok after ConvertLdfToNet, Failed for a
// file object of another format.
NetLoadResult ConvertLdfFileToNet(NetConfig& config, INetFile& file);
