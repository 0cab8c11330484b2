// Conversion of a DBC file object into a generic CAN network.
#pragma once

class NetConfig;
class NetConfigDbcFile;

// Appends one CAN network made from the file to the configuration. The network
// refers to the file as its DBC form, so the file must outlive it (the
// configuration keeps it). A null file or configuration does nothing.
void ConvertDbcToNet(NetConfig* config, NetConfigDbcFile* file);
