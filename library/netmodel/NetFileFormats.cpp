/*
 * Holds one row per file type in a plain vector and finds rows by a linear walk, so table order
 * decides which of several matching rows is returned. Lookups return pointers into that vector; a
 * later Add may move the rows, so the table should be filled before any pointer is kept.
 */
#include "netmodel/NetFileFormats.h"

namespace {

struct ProtocolNoun {
    NetProtocol protocol;
    const char* noun;
};

constexpr ProtocolNoun kProtocolNouns[] = {
    {NetProtocol::Can, "a CAN"},
    {NetProtocol::Lin, "a LIN"},
    {NetProtocol::Ethernet, "an Ethernet"},
};

} // namespace

NetFileFormats::NetFileFormats(std::initializer_list<NetFileFormat> rows)
{
    for (const NetFileFormat& row : rows) {
        // Going through Add keeps types unique: rows of types A, B, A leave two, with the last A
        // in first place.
        Add(row);
    }
}

void NetFileFormats::Add(const NetFileFormat& row)
{
    for (NetFileFormat& present : rows_) {
        if (present.type == row.type) {
            present = row;
            return;
        }
    }
    rows_.push_back(row);
}

const NetFileFormat* NetFileFormats::Of(NetFileType type) const
{
    for (const NetFileFormat& row : rows_) {
        if (row.type == type) {
            return &row;
        }
    }
    return nullptr;
}

const NetFileFormat* NetFileFormats::ForProtocol(NetProtocol protocol) const
{
    // Rows with protocol None stand for no network; without this check, None would match the first
    // of them.
    if (protocol == NetProtocol::None) {
        return nullptr;
    }
    for (const NetFileFormat& row : rows_) {
        if (row.protocol == protocol) {
            return &row;
        }
    }
    return nullptr;
}

const NetFileFormat* NetFileFormats::ForElement(std::string_view elementName) const
{
    for (const NetFileFormat& row : rows_) {
        // The null check comes first because a string_view cannot be compared with a null C
        // string.
        if (row.elementName != nullptr && elementName == row.elementName) {
            return &row;
        }
    }
    return nullptr;
}

const char* NetProtocolNoun(NetProtocol protocol)
{
    for (const ProtocolNoun& entry : kProtocolNouns) {
        if (entry.protocol == protocol) {
            return entry.noun;
        }
    }
    return "";
}
