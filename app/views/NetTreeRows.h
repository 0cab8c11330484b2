// The rows of the network tree, made from the network container's interfaces
// without any widget: what each item shows (the library's bytes), its kind,
// icon key and the entries of the object-reference list it refers to. The
// window only places the rows as tree items.
#pragma once

#include "views/NetObjectRef.h"

#include "quarvel/INetFrameDiagnostic.h"
#include "quarvel/NetTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class INetConfig;

// One item of the network tree.
struct NetTreeRow {
    static constexpr size_t NoParent = static_cast<size_t>(-1);
    static constexpr size_t NoIndex = static_cast<size_t>(-1);

    size_t parent = NoParent; // row of the parent item; NoParent for the root
    NetTreeItemKind kind = NetTreeItemKind::Root;
    std::string text;         // library bytes
    const char* iconKey = ""; // key of the tree icon table
    size_t index = NoIndex;   // entry in the reference list; NoIndex: none
    size_t secondIndex = NoIndex; // only "Rx signals": its message's entry
};

// A whole tree: the rows in placing order (each row becomes the last child of
// its parent), the reference list the rows index, and the diagnostic-frame
// collections made for it.
struct NetTree {
    std::vector<NetTreeRow> rows;
    std::vector<NetObjectRef> references;
    // Rows that move to the end of their parent's children once every row is
    // placed ("PDUs (all)" after "PDUs (diagnostic)").
    std::vector<size_t> movedLast;
    // The collections behind the "PDUs (diagnostic)" items; the tree owns them.
    std::vector<std::unique_ptr<INetFrameDiagnostic>> frameCollections;
};

// Protocol label and icon key of a network item.
struct NetProtocolLabel {
    const char* label;
    const char* iconKey;
};

namespace NetTreeRows {

// "CAN: ", "LIN: ", "ETH: ", "Some/IP: ", "FlexRay: " for the codes 1 to 5,
// "Network: " for any other; icons "can", "lin", "eth", else "network".
NetProtocolLabel ProtocolLabel(NetProtocol protocol);

// The fixed text and icon key of an item kind ("" for the kinds whose text is
// a name, "Pdu: " and so on for the prefixed ones).
const char* KindText(NetTreeItemKind kind);
const char* KindIconKey(NetTreeItemKind kind);

// Called after each message of a network with the messages done and the
// messages of all networks.
using Progress = std::function<void(size_t done, size_t total)>;

// The tree of every network of config: no rows without a container, the root
// alone for a container without networks. Signals under "Signals" come by
// ascending start bit, equal start bits in the message's order; items of an
// ECU refer to their own message or signal, at that object's first entry of
// the list. An object that the network's messages do not list is found by
// its name (the network's last message or signal of that name); a name that
// the network's messages or signals do not carry leaves the item without an
// index.
NetTree Build(INetConfig* config, const Progress& progress = Progress());

} // namespace NetTreeRows
