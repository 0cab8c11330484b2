/*
 * Shows the configuration's file list as a tree of check boxes and writes the choice back on OK.
 * ShowFiles builds the rows from GetFiles, and from then on a row and its entry are matched by
 * position alone. OK compares the boxes with a fresh read of the list, stores the flags in memory
 * without saving them, and calls the callback after the dialog has let go of its state. Forget
 * ends a showing by dropping the rows, the configuration pointer and the callback.
 */
#include "DialogFiles.h"

#include "LibraryText.h"
#include "TreeCheckPropagation.h"
#include "ui_DialogFiles.h"

#include "util/TextUtilDesktop.h"

#include <QCloseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace {

bool IsChecked(const QTreeWidgetItem* row)
{
    // A partly checked row counts as not checked, because the stored flag has just two values.
    return row->checkState(0) == Qt::Checked;
}

// Calls visit(row, file) for every row of the tree that shows an entry of
// files (a file or an archive entry beneath one), in tree order.
template <typename Visit>
void ForEachRow(QTreeWidget* tree, const std::vector<ConfFileData>& files, Visit visit)
{
    // The configuration may have changed since the rows were made; the smaller count keeps both
    // lookups in range.
    const int rows = std::min(tree->topLevelItemCount(), static_cast<int>(files.size()));
    for (int i = 0; i < rows; ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        const ConfFileData& file = files[static_cast<size_t>(i)];
        visit(row, file);
        const int entries = std::min(row->childCount(), static_cast<int>(file.children.size()));
        for (int j = 0; j < entries; ++j) {
            visit(row->child(j), file.children[static_cast<size_t>(j)]);
        }
    }
}

} // namespace

DialogFiles::DialogFiles(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::DialogFiles>())
{
    ui_->setupUi(this);
    QTreeWidget* tree = ui_->treeWidget_FileInfo;
    tree->setColumnCount(2);
    tree->setHeaderLabels({QStringLiteral("Include"), QStringLiteral("Names")});
    // Connected once: a connection per showing would run the rule once more each time.
    connect(tree, &QTreeWidget::itemChanged, this,
        [tree](QTreeWidgetItem* item, int column) { PropagateCheckState(tree, item, column); });
}

DialogFiles::~DialogFiles() = default;

void DialogFiles::ShowFiles(ConfigurationFile* configuration, Callback callback)
{
    QTreeWidget* tree = ui_->treeWidget_FileInfo;
    // A second showing while open starts again instead of adding the rows twice.
    tree->clear();

    configuration_ = configuration;
    callback_ = std::move(callback);
    if (configuration_ == nullptr) {
        return;
    }
    for (const ConfFileData& file : configuration_->GetFiles()) {
        QTreeWidgetItem* row = MakeRow(file);
        for (const ConfFileData& entry : file.children) {
            row->addChild(MakeRow(entry));
        }
        // Added once its check states and children are set: a row outside the tree emits no
        // itemChanged, so the propagation rule cannot alter the stored flags while the list is
        // built.
        tree->addTopLevelItem(row);
    }
    show();
}

QTreeWidgetItem* DialogFiles::MakeRow(const ConfFileData& file) const
{
    auto* row = new QTreeWidgetItem();
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, file.use ? Qt::Checked : Qt::Unchecked);
    // The flag as it was when the row was made; the current choice is the check state.
    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<unsigned char>(file.use ? 1 : 0)));
    row->setText(1, DisplayText(file));
    return row;
}

QString DialogFiles::DisplayText(const ConfFileData& file) const
{
    if (ui_->checkBox_FileInfoWithPath->isChecked()) {
        return TextFromBytes(file.path);
    }
    return TextFromBytes(GetFileName(file.path));
}

// setupUi connects this slot by its name, so renaming it or the check box breaks the connection
// without a compile error.
void DialogFiles::on_checkBox_FileInfoWithPath_stateChanged(int state)
{
    (void)state; // DisplayText reads the box, which holds the new state
    if (configuration_ == nullptr) {
        return;
    }
    // The paths are read again because a row holds just the text on show. The check states are
    // left as they are.
    ForEachRow(ui_->treeWidget_FileInfo, configuration_->GetFiles(),
        [this](QTreeWidgetItem* row, const ConfFileData& file) { row->setText(1, DisplayText(file)); });
}

bool DialogFiles::ChoiceChanged(const std::vector<ConfFileData>& files) const
{
    bool changed = false;
    ForEachRow(ui_->treeWidget_FileInfo, files, [&changed](const QTreeWidgetItem* row, const ConfFileData& file) {
        changed = changed || IsChecked(row) != file.use;
    });
    return changed;
}

void DialogFiles::on_pushButton_OK_clicked()
{
    Callback callback;
    std::vector<ConfFileData> files;
    // With no difference nothing is written and the local callback stays empty, so OK then just
    // closes the dialog.
    if (configuration_ != nullptr && callback_ && ChoiceChanged(configuration_->GetFiles())) {
        const QTreeWidget* tree = ui_->treeWidget_FileInfo;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = tree->topLevelItem(i);
            configuration_->SetFileUse(static_cast<size_t>(i), IsChecked(row));
            for (int j = 0; j < row->childCount(); ++j) {
                configuration_->SetPdxEntryUse(static_cast<size_t>(i), static_cast<size_t>(j), IsChecked(row->child(j)));
            }
        }
        files = configuration_->GetFiles();
        // Moved to a local because Forget clears the member before the call.
        callback = std::move(callback_);
    }
    // Closed before the callback runs, so the callback may show the dialog again.
    Forget();
    reject();
    if (callback) {
        callback(std::move(files));
    }
}

void DialogFiles::on_pushButton_Cancel_clicked()
{
    Forget();
    reject();
}

void DialogFiles::closeEvent(QCloseEvent* event)
{
    Forget();
    QDialog::closeEvent(event);
}

void DialogFiles::Forget()
{
    {
        // Blocked so that emptying the tree cannot start the propagation rule. The inner scope
        // lifts the block again at once.
        const QSignalBlocker blocker(ui_->treeWidget_FileInfo);
        ui_->treeWidget_FileInfo->clear();
    }
    configuration_ = nullptr;
    callback_ = nullptr;
}
