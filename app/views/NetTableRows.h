// The detail tables of the network tree, made from the network model's
// interfaces without any widget: the column titles and, cell by cell, the
// texts (the library's bytes) and the sort of item each cell is. The window
// only places them in its two tables.
#pragma once

#include "views/NetObjectRef.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The three sorts of cells.
enum class NetCellSort : uint8_t {
    ReadOnlyText, // plain item, not editable
    Text,         // plain item, editable
    Numeric,      // KvoTwItem: ordered numerically when both texts are numbers
};

struct NetCell {
    std::string text; // library bytes
    NetCellSort sort = NetCellSort::Text;
};

// One table: rows of cells, a missing cell leaves its place empty.
struct NetTable {
    std::vector<std::string> columns; // titles, library bytes
    std::vector<std::vector<std::optional<NetCell>>> rows; // each as long as columns
    // Column sorted ascending once the table is filled; none keeps the rows'
    // order.
    std::optional<int> sortColumn;

    // Sets the row count; every new row gets one empty place per column.
    void Resize(size_t rowCount);
    // Puts a cell at row and column; nothing outside the table.
    void Set(size_t row, size_t column, std::string text, NetCellSort sort);
};

// What an item of the network tree shows: the detail table and, for a
// signal with value-table entries, the value table.
struct NetDetails {
    NetTable table;
    std::optional<NetTable> valueTable; // none: the value table is hidden
};

namespace NetTableRows {

// The value text of a property: for "Minimum", "Maximum", "Factor" and
// "Offset" with a ".", the trailing "0" characters cut off, and the "." too
// when it is then last (1.500000 -> 1.5, -0.000000 -> -0); any other text as
// it is.
std::string FormatPropertyValue(const std::string& name, const std::string& value);

// An "ID" value in hex: read as an unsigned number (a leading "0x" hex, a
// leading "0" octal, else decimal) and written "0x%02X"; a text that is no
// whole number stays as it is.
std::string FormatHexId(const std::string& value);

// The details of one tree item: kind (the item's NetTreeItemKind code),
// its reference and, for "Rx signals", the reference of its message.
NetDetails Details(uint32_t kind, const NetObjectRef& reference, const NetObjectRef& second, bool valuesInHex);

} // namespace NetTableRows
