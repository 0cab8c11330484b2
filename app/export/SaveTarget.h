// The decisions of the save dialogs that need no widget: the filters of a
// network's export, the extension a typed name takes from the chosen filter,
// and what the export of one network writes for a chosen path.
#pragma once

#include "quarvel/NetTypes.h"

#include <QString>

#include <string>

class SaveTarget {
public:
    // What the export of one network does with a chosen path.
    enum class Kind {
        Network, // the network's own DBC or LDF file
        Sdf,     // the .sdf file of every loaded network
        Invalid, // a type that does not fit the network, or no path at all
    };

    // "dbc files (*.dbc);;sdf files (*.sdf)" for CAN, the LDF filters for
    // LIN; empty for a network that cannot be exported.
    static QString BusExportFilter(NetProtocol protocol);

    // The text after the last "." of the path; the whole path when it has none.
    static std::string FileType(const std::string& path);

    // "dbc" for CAN and "ldf" for LIN write the network, "sdf" every network,
    // compared case-sensitively; anything else, and a path without ".", is
    // Invalid.
    static Kind Classify(NetProtocol protocol, const std::string& path);

    // The path with the first extension of the filter ("*.dbc" gives ".dbc")
    // added when its file name has no "." at all, as the platform's save
    // dialog does; any other path, and an empty one, as it is.
    static QString WithFilterSuffix(const QString& path, const QString& selectedFilter);

    // The first filter of a ";;"-separated list: what a save dialog selects
    // when the user chooses none.
    static QString FirstFilter(const QString& filters);
};
