// The load-folder dialog: pick a folder, choose the file formats, search the
// folder and its sub-folders, tick the wanted files and hand their paths to
// the callback given when the dialog was shown.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCloseEvent;
class QTreeWidgetItem;
struct FolderScanNode;

namespace Ui {
class DialogLoadFolder;
}

// One format of the filter: a file-name ending and whether it is searched for.
struct FileFormatEntry {
    std::string ending;
    bool selected = true;
};

class DialogLoadFolder : public QDialog {
    Q_OBJECT

public:
    // Receives the absolute paths of the ticked files, in tree order.
    using Callback = std::function<void(const QStringList&)>;
    // Asks for a folder; the empty text when the user cancels.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& caption)>;

    explicit DialogLoadFolder(QWidget* parent = nullptr);
    ~DialogLoadFolder() override;

    // Offers formats (file-name endings, all ticked), keeps the callback and
    // shows the dialog, not modally. The callback runs at most once, from Confirm.
    void ShowFormats(const std::vector<std::string>& formats, Callback callback);

    // Adds the items of the folder at path under parent (or as the top-level
    // item when null): its wanted files and, recursively, the sub-folders
    // that hold any; the folder's own item is always added.
    void ScanDirectory(const QString& path, QTreeWidgetItem* parent);

    // Appends the paths of the ticked file items below item, depth first.
    static void CollectCheckedFiles(const QTreeWidgetItem* item, QStringList& out);

    // Rebuilds the format filter of the combo box from the filter entries,
    // each row ticked as its entry is selected.
    void BuildFormatFilter();

    // Forgets the callback, formats, folder, tree and path field.
    void Reset();

    // The folder that a search scans; empty when none was chosen.
    const QString& SelectedFolder() const { return selectedFolder_; }

    // The filter entries, one per format on offer.
    const std::vector<FileFormatEntry>& FilterEntries() const { return filterEntries_; }

    // Replaces the folder chooser (a file dialog by default).
    void SetFolderChooser(FolderChooser chooser);

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_pushButton_Path_clicked();
    void on_pushButton_Search_clicked();
    void on_pushButton_Select_clicked();
    void on_pushButton_Cancel_clicked();
    void on_treeWidget_FilesAndDirsTree_itemChanged(QTreeWidgetItem* item, int column);

private:
    // The items of node (a scanned folder) under parent, or at the top when null.
    void AddItems(const FolderScanNode& node, QTreeWidgetItem* parent);

    std::unique_ptr<Ui::DialogLoadFolder> ui_;  // owned
    Callback callback_;
    std::vector<FileFormatEntry> filterEntries_; // one per format on offer
    QString selectedFolder_;
    FolderChooser folderChooser_;
};
