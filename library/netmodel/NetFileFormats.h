// The file formats that the generic model reads from and converts into. The
// generic model sits below the format modules, so the layer above them (the
// root object) hands every network configuration a table of these functions;
// a missing entry means the format is not available.
#pragma once

#include "quarvel/INetFile.h"

#include <cstdint>
#include <memory>

class NanoXML;
class NetConfig;
class NetDataBase;

struct NetFileFormat {
    // A new, empty file object of the format.
    std::unique_ptr<INetFile> (*create)() = nullptr;
    // Appends the generic database(s) of a file read successfully to the
    // configuration; the result is passed on as the NetLoadResult of the load.
    uint8_t (*toNet)(NetConfig& config, INetFile& file) = nullptr;
    // A new file object of the format built from a generic database; null
    // when the database cannot be converted.
    std::unique_ptr<INetFile> (*fromNet)(NetDataBase& database) = nullptr;
    // The workspace element of a file object of the format ("DBC", "LDF");
    // null when the file cannot be stored.
    std::unique_ptr<NanoXML> (*writeXml)(const INetFile& file) = nullptr;
    // Fills an empty file object of the format from its workspace element.
    // False, with a line in the file's log for each piece that could not be
    // read, when anything was left out; what was read stays in the file.
    bool (*readXml)(INetFile& file, const NanoXML& element) = nullptr;
};

struct NetFileFormats {
    NetFileFormat ldf;
    NetFileFormat dbc;
    NetFileFormat arxml;

    // The entry of a file type; ARXML for any type but DBC and LDF.
    const NetFileFormat& Of(NetFileType type) const
    {
        return type == NetFileType::Dbc ? dbc : type == NetFileType::Ldf ? ldf : arxml;
    }
};
