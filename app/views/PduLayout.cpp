/*
 * Shows prepared layout contents in a Qt dialog: a list of signals with colour icons and a grid of
 * payload bits. ShowPdu has PduLayoutRows work out titles, texts, looks and colour indexes, and
 * hands the result to Place, which only turns it into widget items. Place can run again and again,
 * since it clears the list and puts a new item into each grid cell.
 */
#include "views/PduLayout.h"

#include "views/PduLayoutRows.h"

#include "ui_PduLayout.h"

#include <QHeaderView>
#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace {

constexpr int IconSize = 25;

QIcon FilledIcon(const QColor& colour)
{
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QIcon OutlinedIcon()
{
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // With 25 pixels the rectangle spans 1 to 24 in both directions, so the right and bottom lines
    // fall on the last pixel and stay visible.
    painter.drawRect(1, 1, pixmap.width() - 2, pixmap.height() - 2);
    // Painting ends here so that the icon takes the pixmap with no painter still active on it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

PduLayout::PduLayout(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::PduLayout>())
{
    // The form's widgets exist only after setupUi, so the table can be set up no earlier.
    ui_->setupUi(this);
    ui_->tableWidget_layout->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Defined here because unique_ptr needs the complete Ui::PduLayout to delete it, and the header
// only declares that type.
PduLayout::~PduLayout() = default;

void PduLayout::ShowPdu(INetMessage* message)
{
    Place(PduLayoutRows::Build(message));
}

void PduLayout::Place(const PduLayoutRows& rows)
{
    setWindowTitle(rows.title);
    QListWidget* list = ui_->listWidget_signals;
    list->clear();
    for (const PduLayoutEntry& entry : rows.entries) {
        // Passing the list as parent appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(entry.text, list);
        item->setIcon(entry.colour < 0 ? OutlinedIcon() : FilledIcon(PduLayoutRows::Colour(entry.colour)));
    }

    QTableWidget* table = ui_->tableWidget_layout;
    table->verticalHeader()->setDefaultSectionSize(25);
    table->horizontalHeader()->setMinimumSectionSize(30);
    table->setRowCount(int(rows.rowCount));
    table->setColumnCount(8);
    // Every row is labelled with its byte number; the table's own labels
    // count from 1, and an earlier smaller message took the form's away.
    QStringList byteNumbers;
    for (size_t r = 0; r < rows.rowCount; ++r) {
        byteNumbers << QString::number(r);
    }
    table->setVerticalHeaderLabels(byteNumbers);
    for (size_t r = 0; r < rows.rowCount; ++r) {
        for (int c = 0; c < 8; ++c) {
            const PduLayoutCell& cell = rows.Cell(r, c);
            auto* item = new QTableWidgetItem(cell.text);
            item->setTextAlignment(Qt::AlignCenter);
            switch (cell.look) {
            case PduCellLook::Plain: item->setForeground(QBrush(Qt::gray)); break;
            case PduCellLook::Free:
                item->setToolTip(cell.toolTip);
                item->setBackground(QBrush(Qt::white, Qt::SolidPattern));
                item->setForeground(QBrush(Qt::black));
                break;
            case PduCellLook::Signal:
                item->setToolTip(cell.toolTip);
                item->setBackground(QBrush(PduLayoutRows::Colour(cell.colour), Qt::SolidPattern));
                item->setForeground(QBrush(Qt::black));
                break;
            }
            // The table takes ownership of the item and deletes the one it replaces, so no look or
            // tool tip of an earlier message remains.
            table->setItem(int(r), c, item);
        }
    }
    // Runs last because the column widths follow the cell texts just placed.
    table->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
}
