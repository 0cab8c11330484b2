// The contents of the payload layout dialog, made from one message of the
// generic network model without any widget: the title, the list entries with
// their colours, and cell by cell the bit number, tool tip and look of the
// grid. The dialog only places them.
#pragma once

#include <QColor>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class INetMessage;

// One entry of the signal list.
struct PduLayoutEntry {
    QString text;
    int colour = -1; // index into the colour table; -1 for the "Reserved" entry
};

// How a grid cell looks.
enum class PduCellLook : uint8_t {
    Plain,  // grey bit number, default background, no tool tip
    Free,   // a bit below the highest occupied one that no signal holds
    Signal, // a bit a signal holds
};

struct PduLayoutCell {
    QString text; // the bit number
    PduCellLook look = PduCellLook::Plain;
    int colour = -1;  // index into the colour table for a Signal cell
    QString toolTip;  // the signal's name, "reserved bit", or empty
};

class PduLayoutRows {
public:
    // Rows beyond this many are not shown: no start bit and length of the
    // model reaches past it.
    static constexpr uint64_t MaxRows = 16384;
    static constexpr int ColourCount = 16;

    // The layout of the message; a null message gives the empty dialog
    // (title "Pdu Layout", no entries, no rows).
    static PduLayoutRows Build(INetMessage* message);

    // Colour index of the table (taken modulo the table size), alpha 200.
    static QColor Colour(int index);

    // The bit a big-endian signal with its most significant bit at startBit
    // and bitSize bits ends at (its least significant bit), walking down a
    // byte and on to bit 7 of the next byte.
    static uint32_t BigEndianLowBit(uint32_t startBit, uint32_t bitSize);

    // A run of bit numbers, first to last.
    struct BitSpan {
        uint32_t first;
        uint32_t last;
        bool operator==(const BitSpan& other) const { return first == other.first && last == other.last; }
    };
    // The bits a signal takes, as ascending runs of bit numbers (the numbers
    // of the grid's cells): upward from the start bit for little endian; for
    // big endian from the start bit down to bit 0 of its byte and on from
    // bit 7 of the next byte. None for a size of 0.
    static std::vector<BitSpan> SignalBits(uint32_t startBit, uint32_t bitSize, bool bigEndian);
    // The runs as the list shows them: "16 : 31", "0 : 3, 8 : 15".
    static QString BitsText(const std::vector<BitSpan>& bits);

    QString title;
    // The signals by start bit, then "Reserved". A signal reads "name [bits]
    // length: size" with the bits its cells show; a signal that gets no cells
    // says why after that.
    std::vector<PduLayoutEntry> entries;
    size_t rowCount = 0;                 // bytes of the payload shown
    std::vector<PduLayoutCell> cells;    // rowCount rows of 8, row by row; column 0 is bit 7

    const PduLayoutCell& Cell(size_t row, int column) const { return cells[row * 8 + size_t(column)]; }
};
