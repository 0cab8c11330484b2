// The table of network file formats that a network configuration and its
// databases work with, looked up by file type or by protocol.
#pragma once

#include "netmodel/NetFileFormat.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class NetFileFormats {
public:
    NetFileFormats() = default;
    // The rows in table order; a later row of a type already present replaces it.
    NetFileFormats(std::initializer_list<NetFileFormat> rows);

    // Appends a row, or replaces the row of the same type in its place.
    void Add(const NetFileFormat& row);

    // The row of a file type; null when the table has none.
    const NetFileFormat* Of(NetFileType type) const;
    // The first row whose protocol is the given one; null for None and for a
    // protocol that no format stands for.
    const NetFileFormat* ForProtocol(NetProtocol protocol) const;
    // The row whose workspace element has exactly that name; null when none.
    const NetFileFormat* ForElement(std::string_view elementName) const;

    // Table order: the order in which a workspace's network elements are restored.
    const std::vector<NetFileFormat>& Rows() const { return rows_; }

private:
    std::vector<NetFileFormat> rows_;
};

// A protocol with its article, as messages name it ("a CAN", "an Ethernet");
// empty for None and for the protocols that no conversion sets.
const char* NetProtocolNoun(NetProtocol protocol);
