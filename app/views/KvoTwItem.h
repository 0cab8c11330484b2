// A table cell that sorts by number. Both texts are read as unsigned 64-bit
// integers with their base told by the prefix ("0x" hexadecimal, a leading
// "0" octal, else decimal; longest valid prefix, a "-" wraps as unsigned);
// when either has no digits or overflows, both are read as floating-point
// numbers. Texts that give no number at all sort after every number, among
// themselves in text order.
#pragma once

#include <QTableWidgetItem>

#include <cstdint>
#include <optional>

class KvoTwItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;

    bool operator<(const QTableWidgetItem& other) const override;

    // The cell-text readings behind the ordering.
    static std::optional<uint64_t> ReadInteger(const QString& text);
    static std::optional<double> ReadFloat(const QString& text);

    // The ordering of two cell texts.
    static bool TextLess(const QString& left, const QString& right);
};
