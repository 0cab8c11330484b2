/*
 * Turns a message into the texts, colours and cell looks of a bit grid. Build sorts the signals by
 * start bit, lists each with its bit runs from SignalBits, then offers each run to a
 * ByteOrderManager, which refuses runs that collide. The grid is coloured from the occupancy that
 * results, so a refused signal appears only in the list, with a reason from RefusalText or
 * BeyondPayloadText. The sorted signal list, the bit runs and the list entries share one index
 * throughout.
 */
#include "views/PduLayoutRows.h"

#include "util/BitRun.h"
#include "util/ByteOrderManager.h"

#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <map>

namespace {

struct Rgb {
    int red;
    int green;
    int blue;
};

const Rgb Colours[PduLayoutRows::ColourCount] = {
    {230, 30, 30},   {0, 200, 0},     {50, 50, 255},   {200, 200, 0},  {0, 200, 200},   {200, 0, 200},
    {100, 200, 100}, {200, 100, 200}, {100, 100, 200}, {100, 100, 100}, {150, 150, 50}, {150, 58, 200},
    {150, 200, 51},  {180, 140, 130}, {221, 90, 50},   {111, 222, 145},
};

QString TextOf(const char* text)
{
    return QString::fromUtf8(text != nullptr ? text : "");
}

// Why a signal's run was refused: the first signal that holds one of its
// bits, or that it has no bits.
QString RefusalText(const std::vector<PduLayoutRows::BitSpan>& bits, const ByteOrderManager& occupancy,
                    const std::map<uint32_t, size_t>& signalByLowestBit, const std::vector<INetSignal*>& signalList)
{
    if (bits.empty()) {
        return QStringLiteral(" (not in the grid: no bits)");
    }
    for (const PduLayoutRows::BitSpan& span : bits) {
        // The 64-bit counter lets the loop end even when last is the largest 32-bit number.
        for (uint64_t bit = span.first; bit <= span.last; ++bit) {
            const ByteOrderManager::RunLookup held = occupancy.FindRun(static_cast<uint32_t>(bit));
            if (held.free) {
                continue;
            }
            // The occupancy knows runs, not signals; the lowest bit of the run leads back to the
            // signal that Build recorded for it.
            const auto holder = signalByLowestBit.find(occupancy.GetRuns()[held.index]->GetLowestBit());
            if (holder != signalByLowestBit.end()) {
                return QStringLiteral(" (not in the grid: shares bits with ") +
                       TextOf(signalList[holder->second]->GetName()) + QStringLiteral(")");
            }
        }
    }
    // Reached when no recorded signal holds one of the bits, so the text names no holder.
    return QStringLiteral(" (not in the grid)");
}

// Why a signal whose bits reach past the payload of size bytes shows only
// in part, or not at all; empty when it lies inside.
QString BeyondPayloadText(const std::vector<PduLayoutRows::BitSpan>& bits, uint64_t size)
{
    if (bits.empty()) {
        return QString();
    }
    const uint64_t payloadBits = size * 8;
    uint64_t first = bits.front().first;
    uint64_t last = bits.front().last;
    for (const PduLayoutRows::BitSpan& span : bits) {
        first = std::min<uint64_t>(first, span.first);
        last = std::max<uint64_t>(last, span.last);
    }
    // With 8 bytes the payload has bits 0 to 63: a signal ending at 63 gets no remark, one on 60
    // to 67 reaches past, and one on 64 to 71 has no cell at all.
    if (last < payloadBits) {
        return QString();
    }
    const QString payload = QString::number(size) + (size == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    if (first >= payloadBits) {
        // Build recognises this case by the opening words " (not in the grid", so the two texts
        // must change together.
        return QStringLiteral(" (not in the grid: past the message's ") + payload + QStringLiteral(")");
    }
    return QStringLiteral(" (reaches past the message's ") + payload + QStringLiteral(")");
}

} // namespace

QColor PduLayoutRows::Colour(int index)
{
    // The second modulo brings negative indexes into the table: -1 gives -1 + 16 = 15, and 16
    // gives 0.
    const Rgb& rgb = Colours[((index % ColourCount) + ColourCount) % ColourCount];
    return QColor(rgb.red, rgb.green, rgb.blue, 200);
}

uint32_t PduLayoutRows::BigEndianLowBit(uint32_t startBit, uint32_t bitSize)
{
    uint32_t bit = startBit;
    for (uint32_t i = 1; i < bitSize; ++i) {
        // From bit 0 of a byte the walk jumps 15 up to bit 7 of the next byte. Start bit 7 with 12
        // bits goes 7 down to 0, then 15 down to 12, and returns 12. A size of 0 or 1 returns the
        // start bit.
        bit = (bit % 8 == 0) ? bit + 15 : bit - 1;
    }
    return bit;
}

std::vector<PduLayoutRows::BitSpan> PduLayoutRows::SignalBits(uint32_t startBit, uint32_t bitSize, bool bigEndian)
{
    std::vector<BitSpan> spans;
    if (bitSize == 0) {
        return spans;
    }
    if (!bigEndian) {
        spans.push_back({startBit, startBit + bitSize - 1});
        return spans;
    }
    // Byte by byte from the most significant bit; each byte gives one run.
    uint32_t bit = startBit;
    uint32_t left = bitSize;
    while (left > 0) {
        // A byte offers the bits from the current one down to its bit 0. Start bit 3 with 12 bits
        // takes 4 bits (0 to 3), then 8 bits (8 to 15).
        const uint32_t taken = std::min(left, bit % 8 + 1);
        spans.push_back({bit + 1 - taken, bit});
        left -= taken;
        // Moves to bit 7 of the next byte, from bit 3 to bit 15 for example.
        bit = (bit / 8 + 1) * 8 + 7;
    }
    // Joining compares each run only with the one before it, so the runs must be in ascending
    // order.
    std::sort(spans.begin(), spans.end(), [](const BitSpan& a, const BitSpan& b) { return a.first < b.first; });
    std::vector<BitSpan> joined;
    for (const BitSpan& span : spans) {
        // Start bit 7 with 16 bits gives 0 to 7 and 8 to 15, which become the single run 0 to 15.
        if (!joined.empty() && joined.back().last + 1 == span.first) {
            joined.back().last = span.last;
        } else {
            joined.push_back(span);
        }
    }
    return joined;
}

QString PduLayoutRows::BitsText(const std::vector<BitSpan>& bits)
{
    QStringList parts;
    for (const BitSpan& span : bits) {
        parts << QString::number(span.first) + QStringLiteral(" : ") + QString::number(span.last);
    }
    return parts.join(QStringLiteral(", "));
}

PduLayoutRows PduLayoutRows::Build(INetMessage* message)
{
    PduLayoutRows rows;
    if (message == nullptr) {
        rows.title = QStringLiteral("Pdu Layout");
        return rows;
    }
    rows.title = QStringLiteral("Pdu Layout: ") +
                 QCoreApplication::translate("PduLayout", message->GetName() != nullptr ? message->GetName() : "");

    std::vector<INetSignal*> signalList;
    for (size_t i = 0; i < message->GetSignalCount(); ++i) {
        if (INetSignal* signal = message->GetSignal(i)) {
            signalList.push_back(signal);
        }
    }
    // Signals with the same start bit keep the message's order, which also decides which of them
    // occupies the bits first and which is refused.
    std::stable_sort(signalList.begin(), signalList.end(),
        [](const INetSignal* a, const INetSignal* b) { return a->GetStartBit() < b->GetStartBit(); });

    std::vector<std::vector<BitSpan>> bitsOfSignal;
    for (size_t i = 0; i < signalList.size(); ++i) {
        const uint32_t size = signalList[i]->GetBitSize();
        bitsOfSignal.push_back(SignalBits(signalList[i]->GetStartBit(), size,
            signalList[i]->GetByteOrder() == NetByteOrder::BigEndian));
        // Entry i belongs to signalList[i]; the occupancy loop below relies on this when it
        // appends a reason.
        rows.entries.push_back({TextOf(signalList[i]->GetName()) + QStringLiteral(" [") + BitsText(bitsOfSignal[i]) +
                                    QStringLiteral("] length: ") + QString::number(size),
                                int(i % ColourCount)});
    }

    // The limit applies before the cells are allocated, so a huge message size cannot ask for more
    // than MaxRows rows.
    rows.rowCount = size_t(std::min<uint64_t>(message->GetSize(), MaxRows));
    rows.cells.resize(rows.rowCount * 8);
    for (size_t r = 0; r < rows.rowCount; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Column 0 is the most significant bit: row 1 runs from 15 in column 0 to 8 in column
            // 7.
            rows.cells[r * 8 + size_t(c)].text = QString::number(8 * r + 7 - size_t(c));
        }
    }

    // A big-endian signal's start bit is its most significant bit; the
    // occupancy takes a big-endian run from its least significant bit.
    ByteOrderManager occupancy;
    std::map<uint32_t, size_t> signalByLowestBit;
    for (size_t i = 0; i < signalList.size(); ++i) {
        const uint32_t size = signalList[i]->GetBitSize();
        const uint32_t start = signalList[i]->GetStartBit();
        const bool bigEndian = signalList[i]->GetByteOrder() == NetByteOrder::BigEndian;
        const uint32_t from = bigEndian ? BigEndianLowBit(start, size) : start;
        // A run that collides with an earlier one is refused; its signal is
        // listed with the reason, as it has no cells. So is a signal that
        // reaches past the payload, whose cells the grid lacks.
        const QString beyond = BeyondPayloadText(bitsOfSignal[i], message->GetSize());
        if (occupancy.Occupy(size, !bigEndian, from)) {
            const ByteOrderManager::RunLookup added = occupancy.FindRun(from);
            // The key is the run's lowest bit rather than its index, so the mapping does not
            // depend on the order in which the occupancy keeps its runs.
            signalByLowestBit[occupancy.GetRuns()[added.index]->GetLowestBit()] = i;
            rows.entries[i].text += beyond;
        } else if (!beyond.startsWith(QStringLiteral(" (not in the grid"))) {
            rows.entries[i].text += RefusalText(bitsOfSignal[i], occupancy, signalByLowestBit, signalList) + beyond;
        } else {
            rows.entries[i].text += beyond;
        }
    }
    rows.entries.push_back({QStringLiteral("Reserved"), -1});
    std::vector<size_t> signalOfRun;
    for (const auto& run : occupancy.GetRuns()) {
        // Translates run indexes, which ForEachBit reports as owner, into signal indexes.
        signalOfRun.push_back(signalByLowestBit[run->GetLowestBit()]);
    }

    // The walk's position of a bit (7 - bit % 8) is its column.
    const uint64_t end = occupancy.GetNextFreeBit();
    occupancy.ForEachBit([&](uint32_t byte, uint32_t position, size_t owner) {
        // Bytes past the shown rows have no cells to write to, and bits from end onward keep the
        // Plain look. Byte 1, position 0 is bit 1 * 8 + 7 = 15.
        if (byte >= rows.rowCount || uint64_t(byte) * 8 + (7 - position) >= end) {
            return;
        }
        PduLayoutCell& cell = rows.cells[size_t(byte) * 8 + position];
        if (owner == ByteOrderManager::reserved_bit_tag || owner >= signalOfRun.size()) {
            cell.look = PduCellLook::Free;
            cell.toolTip = QStringLiteral("reserved bit");
            return;
        }
        const size_t signal = signalOfRun[owner];
        cell.look = PduCellLook::Signal;
        // The same modulo as in the list entries, so a signal has one colour in both places.
        cell.colour = int(signal % ColourCount);
        cell.toolTip = TextOf(signalList[signal]->GetName());
    });
    return rows;
}
