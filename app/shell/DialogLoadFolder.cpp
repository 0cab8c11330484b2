/*
 * Lets the user pick a folder and file endings, search the folder and hand the checked files to a
 * callback. ShowFormats starts a showing and fills filterEntries_, which the check boxes of the
 * filter list then update. Search reads those entries and the chosen folder to build the result
 * tree; Select collects the checked files from it. Select, Cancel and closing the window go
 * through Reset, which clears the state for the next showing.
 */
#include "DialogLoadFolder.h"

#include "FolderScan.h"
#include "LibraryText.h"
#include "NanoLogger.h"
#include "TreeCheckPropagation.h"
#include "ui_DialogLoadFolder.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeWidget>

namespace {

// Stored under Qt::UserRole in the rows, where CollectCheckedFiles reads them to tell folders from
// files. A row without this data would read as 0, a folder.
constexpr int FolderItem = 0;
constexpr int FileItem = 1;

QString ChooseFolder(QWidget* parent, const QString& caption)
{
    return QFileDialog::getExistingDirectory(parent, caption, QString(), QFileDialog::ShowDirsOnly);
}

} // namespace

DialogLoadFolder::DialogLoadFolder(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::DialogLoadFolder>()), folderChooser_(ChooseFolder)
{
    ui_->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

DialogLoadFolder::~DialogLoadFolder() = default;

void DialogLoadFolder::SetFolderChooser(FolderChooser chooser)
{
    // An empty chooser brings back the standard dialog, so folderChooser_ can be called without a
    // test.
    folderChooser_ = chooser ? std::move(chooser) : FolderChooser(ChooseFolder);
}

void DialogLoadFolder::ShowFormats(const std::vector<std::string>& formats, Callback callback)
{
    callback_ = std::move(callback);
    filterEntries_.clear();
    for (const std::string& format : formats) {
        // Endings start selected, so a search without touching the filter looks for them all.
        filterEntries_.push_back({format, true});
    }
    BuildFormatFilter();
    show();
}

void DialogLoadFolder::BuildFormatFilter()
{
    QComboBox* combo = ui_->comboBox_Filter;
    // Model row and filterEntries_ index are the same number; the handler below relies on it. The
    // combo box is the parent, which makes it the owner that deletes the model later.
    auto* model = new QStandardItemModel(static_cast<int>(filterEntries_.size()), 1, combo);
    for (size_t row = 0; row < filterEntries_.size(); ++row) {
        auto* item = new QStandardItem(TextFromBytes(filterEntries_[row].ending));
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setData(filterEntries_[row].selected ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        model->setItem(static_cast<int>(row), 0, item);
    }
    // Connected after the rows are filled, so the initial check states are not written back.
    connect(model, &QStandardItemModel::dataChanged, this,
        [this, model](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                // Reset empties filterEntries_ while the old model still exists, so a row may have
                // no entry left.
                if (row >= 0 && static_cast<size_t>(row) < filterEntries_.size()) {
                    filterEntries_[static_cast<size_t>(row)].selected =
                        model->item(row)->checkState() == Qt::Checked;
                }
            }
        });
    // The combo box deletes its previous model, which it owns.
    combo->setModel(model);
}

void DialogLoadFolder::on_pushButton_Path_clicked()
{
    const QString path = folderChooser_(this, QStringLiteral("Select directory with available file formats inside"));
    // A cancelled choice keeps the folder chosen before.
    if (path.isEmpty()) {
        return;
    }
    selectedFolder_ = path;
    if (FolderHasEntries(selectedFolder_)) {
        ui_->leSelectedPath->setText(selectedFolder_);
    }
}

void DialogLoadFolder::on_pushButton_Search_clicked()
{
    // Cleared before the folder is tested, so a search that cannot run leaves no results of an
    // earlier one.
    ui_->treeWidget_FilesAndDirsTree->clear();
    if (!FolderHasEntries(selectedFolder_)) {
        return;
    }
    ScanDirectory(QDir(selectedFolder_).absolutePath(), nullptr);
}

void DialogLoadFolder::ScanDirectory(const QString& path, QTreeWidgetItem* parent)
{
    // The filter is read at this moment; changing it afterwards has no effect on the tree until
    // the next search.
    QStringList endings;
    for (const FileFormatEntry& entry : filterEntries_) {
        if (entry.selected) {
            endings << TextFromBytes(entry.ending);
        }
    }
    FolderScanReport report;
    FolderScanNode folder = ScanFolder(path, endings, &report);
    for (const QString& tooDeep : report.tooDeep) {
        NanoLogger::Instance().LogWarning("Warning: folder " + BytesFromText(tooDeep) + " lies more than " +
                                          std::to_string(MaxFolderScanDepth) + " levels deep; it was not searched.");
    }
    RemoveEmptyFolders(folder);
    // AddItems creates rows directly in the tree and sets their check states, so without the block
    // the propagation rule would run during the filling.
    const QSignalBlocker blocker(ui_->treeWidget_FilesAndDirsTree);
    AddItems(folder, parent);
}

void DialogLoadFolder::AddItems(const FolderScanNode& node, QTreeWidgetItem* parent)
{
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui_->treeWidget_FilesAndDirsTree);
    item->setText(0, node.name);
    if (node.isFolder) {
        item->setData(0, Qt::UserRole, FolderItem);
        item->setFlags(item->flags() | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        for (const FolderScanNode& child : node.children) {
            AddItems(child, item);
        }
        return;
    }
    item->setData(0, Qt::UserRole, FileItem);
    // The row shows the bare name; the full path is kept here for CollectCheckedFiles.
    item->setWhatsThis(0, node.path);
    // parent is dereferenced here, so a call with a null parent must pass a folder node.
    item->setFlags(parent->flags() | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
}

void DialogLoadFolder::on_treeWidget_FilesAndDirsTree_itemChanged(QTreeWidgetItem* item, int column)
{
    PropagateCheckState(ui_->treeWidget_FilesAndDirsTree, item, column);
}

void DialogLoadFolder::CollectCheckedFiles(const QTreeWidgetItem* item, QStringList& out)
{
    if (item == nullptr) {
        return;
    }
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem* child = item->child(i);
        const int kind = child->data(0, Qt::UserRole).toInt();
        if (kind == FolderItem) {
            // A folder is entered whatever its own check state, so a checked file beneath an
            // unchecked or partly checked folder is still found.
            CollectCheckedFiles(child, out);
        } else if (kind == FileItem && child->checkState(0) == Qt::Checked) {
            out << child->whatsThis(0);
        }
    }
}

void DialogLoadFolder::on_pushButton_Select_clicked()
{
    if (!callback_) {
        return;
    }
    reject();
    QStringList files;
    // Collected before Reset clears the tree. If no search has filled it, topLevelItem gives null
    // and the callback receives an empty list.
    CollectCheckedFiles(ui_->treeWidget_FilesAndDirsTree->topLevelItem(0), files);
    // Reset before the callback runs, so the callback may show the dialog again.
    const Callback callback = std::move(callback_);
    Reset();
    callback(files);
}

void DialogLoadFolder::on_pushButton_Cancel_clicked()
{
    // The callback is dropped without being called, so the caller gets no word of a cancel.
    Reset();
    reject();
}

void DialogLoadFolder::closeEvent(QCloseEvent* event)
{
    Reset();
    QDialog::closeEvent(event);
}

void DialogLoadFolder::Reset()
{
    // The folder chooser is the one setting that is kept; a new showing needs ShowFormats to
    // supply callback and formats again.
    callback_ = nullptr;
    filterEntries_.clear();
    selectedFolder_.clear();
    // The combo box deletes the filter model when it is given a new one.
    ui_->comboBox_Filter->setModel(new QStandardItemModel(ui_->comboBox_Filter));
    ui_->comboBox_Filter->clear();
    {
        const QSignalBlocker blocker(ui_->treeWidget_FilesAndDirsTree);
        ui_->treeWidget_FilesAndDirsTree->clear();
    }
    ui_->leSelectedPath->clear();
}
