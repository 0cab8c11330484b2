// The "NetConfig" tab: the network tree, its detail tables and the import of
// network description files. The rows and cells come from NetTreeRows and
// NetTableRows; here they are only placed.
#include "KVO.h"

#include "LibraryText.h"
#include "views/KvoTwItem.h"
#include "views/NetTableRows.h"
#include "views/NetTreeRows.h"

#include "util/Platform.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Items placed between two looks at the progress bar.
constexpr size_t ProgressStride = 4096;

QTableWidgetItem* MakeCell(const NetCell& cell)
{
    const QString text = TextFromBytes(cell.text);
    if (cell.sort == NetCellSort::Numeric) {
        return new KvoTwItem(text);
    }
    auto* item = new QTableWidgetItem(text);
    if (cell.sort == NetCellSort::ReadOnlyText) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    return item;
}

// Fills the table cell by cell with sorting off, so that each cell stays in
// its object's row, then sorts it once if the content asks for a sort.
void PlaceTable(QTableWidget* table, const NetTable& content)
{
    table->setSortingEnabled(false);
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(static_cast<int>(content.columns.size()));
    table->setRowCount(static_cast<int>(content.rows.size()));
    if (!content.columns.empty()) {
        QStringList titles;
        for (const std::string& title : content.columns) {
            titles << TextFromBytes(title);
        }
        table->setHorizontalHeaderLabels(titles);
    }
    for (size_t row = 0; row < content.rows.size(); ++row) {
        const auto& cells = content.rows[row];
        for (size_t column = 0; column < cells.size(); ++column) {
            if (cells[column]) {
                table->setItem(static_cast<int>(row), static_cast<int>(column), MakeCell(*cells[column]));
            }
        }
    }
    // No indicator: switching sorting on keeps the rows as placed; a click on
    // a title still sorts.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    if (content.sortColumn) {
        table->sortByColumn(*content.sortColumn, Qt::AscendingOrder);
    }
}

} // namespace

void KVO::ClearNetworkTree()
{
    ClearFindResults();
    ui_.treeWidget_NetCfg->clear();
    netObjectRefs_.clear();
    frameCollections_.clear();
}

void KVO::BuildNetworkTree()
{
    ClearNetworkTree();
    // The rows and items of a large network are many small heap objects.
    platform::HeapHugePages hugePages;
    // A build that ends within the paint interval moves the bar only to its end.
    lastProgressPaint_ = platform::GetTickCount();
    // Half of the bar for the rows, half for placing them.
    NetTree tree = NetTreeRows::Build(GetNetConfig(), [this, &hugePages](size_t done, size_t total) {
        hugePages.Advise();
        ShowBuildProgress(done, total * 2);
    });
    netObjectRefs_ = std::move(tree.references);
    frameCollections_ = std::move(tree.frameCollections);
    if (tree.rows.empty()) {
        return;
    }

    // The items are made while detached from the view, which then takes the
    // whole tree at once.
    std::vector<QTreeWidgetItem*> items(tree.rows.size(), nullptr);
    QTreeWidgetItem* root = nullptr;
    const size_t total = tree.rows.size();
    for (size_t i = 0; i < total; ++i) {
        // The heap grew by what the items before took; the next ones go behind.
        hugePages.Step();
        const NetTreeRow& row = tree.rows[i];
        auto* item = new QTreeWidgetItem(0);
        item->setText(0, TextFromBytes(row.text));
        item->setIcon(0, TreeIcon(row.iconKey));
        item->setData(0, Qt::UserRole, QVariant::fromValue<uint>(static_cast<uint>(row.kind)));
        if (row.index != NetTreeRow::NoIndex) {
            item->setData(0, Qt::UserRole + 1, QVariant::fromValue<qulonglong>(row.index));
        }
        if (row.secondIndex != NetTreeRow::NoIndex) {
            item->setData(0, Qt::UserRole + 2, QVariant::fromValue<qulonglong>(row.secondIndex));
        }
        items[i] = item;
        if (row.parent < i) {
            items[row.parent]->addChild(item);
        } else if (root == nullptr) {
            root = item;
        } else {
            delete item; // a second root cannot come from the rows
            items[i] = nullptr;
        }
        if (i % ProgressStride == 0) {
            ShowBuildProgress(total + i, total * 2);
        }
    }
    for (size_t moved : tree.movedLast) {
        QTreeWidgetItem* item = moved < items.size() ? items[moved] : nullptr;
        QTreeWidgetItem* parent = item != nullptr ? item->parent() : nullptr;
        if (parent != nullptr) {
            parent->addChild(parent->takeChild(parent->indexOfChild(item)));
        }
    }
    if (root != nullptr) {
        ui_.treeWidget_NetCfg->addTopLevelItem(root);
        root->setExpanded(true);
    }
    ShowBuildProgress(total * 2, total * 2);
}

void KVO::ClearDetailTable()
{
    QTableWidget* table = ui_.tableWidget_NetCfg;
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(0);
    ui_.tableWidget_NetCfgVT->hide();
}

std::string KVO::FormatPropertyValue(const std::string& name, const std::string& value)
{
    return NetTableRows::FormatPropertyValue(name, value);
}

void KVO::ShowNetworkItemDetails(uint32_t kind, const NetObjectRef& reference, const NetObjectRef& second)
{
    ClearDetailTable();
    const NetDetails details = NetTableRows::Details(kind, reference, second, settings_.ValuesInHex);
    PlaceTable(ui_.tableWidget_NetCfg, details.table);
    if (details.valueTable) {
        PlaceTable(ui_.tableWidget_NetCfgVT, *details.valueTable);
        ui_.tableWidget_NetCfgVT->show();
    }
}

void KVO::ShowNetworkItem(QTreeWidgetItem* item)
{
    if (item == nullptr) {
        return;
    }
    const QVariant kindData = item->data(0, Qt::UserRole);
    const QVariant indexData = item->data(0, Qt::UserRole + 1);
    if (!kindData.isValid() || !indexData.isValid()) {
        ClearDetailTable();
        return;
    }
    const qulonglong index = indexData.toULongLong();
    if (index >= netObjectRefs_.size()) {
        return;
    }
    const QVariant secondData = item->data(0, Qt::UserRole + 2);
    NetObjectRef second;
    if (secondData.isValid() && secondData.toULongLong() < netObjectRefs_.size()) {
        second = netObjectRefs_[secondData.toULongLong()];
    }
    ShowNetworkItemDetails(kindData.toUInt() & 0xFF, netObjectRefs_[index], second);
}

void KVO::on_treeWidget_NetCfg_itemClicked(QTreeWidgetItem* item, int)
{
    ShowNetworkItem(item);
}

void KVO::on_treeWidget_NetCfg_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    ShowNetworkItem(current);
}

void KVO::on_actionImport_DBC_triggered()
{
    if (GetNetConfig() == nullptr) {
        return;
    }
    const QStringList files = AskOpenFileNames(QStringLiteral("Open Bus Configuration"),
        {QStringLiteral("Bus Configuration Databases (*.dbc *.ldf *.arxml)"), QStringLiteral("DBC file (*.dbc)"),
            QStringLiteral("LDF file (*.ldf)"), QStringLiteral("ARXML file (*.arxml)"),
            QStringLiteral("All files (*)")});
    if (files.isEmpty()) {
        return;
    }
    for (const QString& file : files) {
        // The library takes the path's UTF-8 bytes.
        session_.ImportNetworkFile(BytesFromText(file));
    }
    BuildNetworkTree();
}
