/*
 * Fills a table with one row per exportable network, collects a tick and a target path in each
 * row, and saves the chosen rows on export. The table is the store of the user's choices: the name
 * cell carries the network's index in the container and the path cell the target, and the export
 * slot reads both back. A run goes from FillNetworkTable through Browse calls to export, cancel or
 * close, which drop the rows and the container pointer together through Release. Path asking,
 * library calls and progress go through replaceable callbacks.
 */
#include "export/DialogExportDbcLdf.h"

#include "export/SaveTarget.h"
#include "KvoSession.h"
#include "LibraryText.h"

#include "ui_DialogExportDbcLdf.h"

#include "quarvel/INetConfig.h"
#include "quarvel/INetDataBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidgetItem>

namespace {

// The values are the table's column indexes, so they must agree with the column count and the
// order of the header labels in FillNetworkTable.
enum Column { SelectColumn = 0, NetworkColumn = 1, PathColumn = 2, SearchColumn = 3 };

// A cancelled dialog yields an empty path, which WithFilterSuffix hands back unchanged. Otherwise
// "net" typed under the DBC filter becomes "net.dbc"; when the platform reports no selected
// filter, the first one counts.
QString AskWithPlatformDialog(const QString& title, const QString& filter)
{
    QString selected;
    const QString path = QFileDialog::getSaveFileName(nullptr, title, QString(), filter, &selected);
    return SaveTarget::WithFilterSuffix(path, selected.isEmpty() ? SaveTarget::FirstFilter(filter) : selected);
}

} // namespace

DialogExportDbcLdf::DialogExportDbcLdf(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::DialogExportDbcLdf>()), askSavePath_(AskWithPlatformDialog)
{
    ui_->setupUi(this);
    ui_->tableWidget_NetworkEntries->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { padding: 0 20px; border: 0; }"));
}

// Defined here because the unique_ptr member needs the complete Ui class to delete it, and the
// header only declares that class.
DialogExportDbcLdf::~DialogExportDbcLdf() = default;

void DialogExportDbcLdf::SetSavePathAsker(SavePathAsker asker)
{
    // An empty asker restores the platform dialog, so askSavePath_ is never empty and Browse can
    // call it unchecked.
    askSavePath_ = asker ? std::move(asker) : SavePathAsker(AskWithPlatformDialog);
}

void DialogExportDbcLdf::SetCallRunner(CallRunner runner)
{
    runCall_ = std::move(runner);
}

void DialogExportDbcLdf::SetProgress(Progress progress)
{
    progress_ = std::move(progress);
}

void DialogExportDbcLdf::FillNetworkTable(INetConfig* config)
{
    if (config == nullptr) {
        return;
    }
    // Must come before config_ is set, because Release resets it to null.
    Release();
    config_ = config;
    QTableWidget* table = ui_->tableWidget_NetworkEntries;
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Select"), QStringLiteral("Network"), QStringLiteral("File path"), QStringLiteral("Search")});

    // One row per listed network: a failed load keeps a file object of its
    // own without a network, so the file counts may exceed the networks.
    std::vector<size_t> listed;
    for (size_t i = 0; i < config->GetDataBaseCount(); ++i) {
        INetDataBase* dataBase = config->GetDataBase(i);
        if (dataBase != nullptr && dataBase->IsNotFromArxml()) {
            listed.push_back(i);
        }
    }
    table->setRowCount(int(listed.size()));
    // Row numbers and container indexes differ as soon as a database is left out: with database 0
    // from ARXML, rows 0 and 1 stand for databases 1 and 2. The index is therefore kept in the
    // name cell for the export.
    for (int row = 0; row < int(listed.size()); ++row) {
        INetDataBase* dataBase = config->GetDataBase(listed[size_t(row)]);

        auto* cell = new QWidget(table);
        auto* layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        layout->addWidget(new QCheckBox(cell));
        table->setCellWidget(row, SelectColumn, cell);

        auto* name = new QTableWidgetItem(TextFromBytes(dataBase->GetName() != nullptr ? dataBase->GetName() : ""));
        name->setData(Qt::UserRole, qulonglong(listed[size_t(row)]));
        table->setItem(row, NetworkColumn, name);
        table->setItem(row, PathColumn, new QTableWidgetItem(QString()));

        auto* search = new QPushButton(QStringLiteral("..."), table);
        // The row number and the database pointer are fixed at this point, so rows must keep their
        // order and the database must live as long as the button can be clicked.
        connect(search, &QPushButton::clicked, this, [this, row, dataBase]() { Browse(row, dataBase); });
        table->setCellWidget(row, SearchColumn, search);
    }
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(SelectColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(NetworkColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(PathColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(SearchColumn, QHeaderView::ResizeToContents);
    show();
}

void DialogExportDbcLdf::Release()
{
    ui_->tableWidget_NetworkEntries->clearContents();
    ui_->tableWidget_NetworkEntries->setRowCount(0);
    config_ = nullptr;
}

void DialogExportDbcLdf::Browse(int row, INetDataBase* dataBase)
{
    if (dataBase == nullptr) {
        return;
    }
    QString path;
    switch (dataBase->GetProtocol()) {
    case NetProtocol::Can: path = askSavePath_(QStringLiteral("Save file (DBC)"), QStringLiteral("DBC files (*.dbc)")); break;
    case NetProtocol::Lin: path = askSavePath_(QStringLiteral("Save file (LDF)"), QStringLiteral("LDF files (*.ldf)")); break;
    default: return;
    }
    // Looked up only after the dialog has returned, and null if the row has gone by then. An empty
    // path leaves an earlier choice in the cell.
    QTableWidgetItem* cell = ui_->tableWidget_NetworkEntries->item(row, PathColumn);
    if (!path.isEmpty() && cell != nullptr) {
        cell->setText(path);
    }
}

void DialogExportDbcLdf::on_pushButton_Export_clicked()
{
    if (config_ == nullptr) {
        return;
    }
    // This only ends and hides the dialog; the rows and config_ are still needed by the loop
    // below, so Release waits until the end.
    reject();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTableWidget* table = ui_->tableWidget_NetworkEntries;
    const int rows = table->rowCount();
    for (int row = 0; row < rows; ++row) {
        // cellWidget and item return null for a row that no longer exists, which skips it before
        // config_ is used.
        QWidget* cell = table->cellWidget(row, SelectColumn);
        const QCheckBox* box = cell != nullptr ? cell->findChild<QCheckBox*>() : nullptr;
        const QTableWidgetItem* name = table->item(row, NetworkColumn);
        const QTableWidgetItem* pathItem = table->item(row, PathColumn);
        if (box == nullptr || !box->isChecked() || name == nullptr || pathItem == nullptr ||
            pathItem->text().isEmpty()) {
            continue;
        }
        bool isNumber = false;
        const qulonglong index = name->data(Qt::UserRole).toULongLong(&isNumber);
        // A row without its database's index names no network to write.
        INetDataBase* dataBase = isNumber ? config_->GetDataBase(size_t(index)) : nullptr;
        if (dataBase == nullptr) {
            continue;
        }
        KvoSession::SaveNetwork(*dataBase, BytesFromText(pathItem->text()), runCall_);
        // The figure is the row's place in the table, not a count of saves: with rows 2 and 4 of 5
        // ticked, the calls are (2, 5) and (4, 5).
        if (progress_) {
            progress_(size_t(row) + 1, size_t(rows));
        }
    }
    // Override cursors form a stack, so this has to match the one set call above; the loop
    // therefore skips rows with continue and never returns early.
    QApplication::restoreOverrideCursor();
    Release();
}

void DialogExportDbcLdf::on_pushButton_Cancel_clicked()
{
    Release();
    reject();
}

// Closing the window has to drop the container pointer just as the Cancel button does.
void DialogExportDbcLdf::closeEvent(QCloseEvent* event)
{
    Release();
    QDialog::closeEvent(event);
}
