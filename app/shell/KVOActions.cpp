// The main window's actions: the menu and tool-bar slots bound by name, the
// key handler and the shortcuts.
#include "KVO.h"

#include "AboutDialog.h"
#include "DialogFiles.h"
#include "DialogLoadFolder.h"
#include "DlgSettings.h"
#include "Legend.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

// Turns menu, tool-bar, shortcut, key and tab events into calls on the window's other methods and
// its dialogs. Slots that close the application or change what is loaded call ConfirmUnsavedEdits
// and stop when it returns false, so that question has to stay ahead of Shutdown, ClearDatabase
// and OpenFileDialog. The folder slot leaves the question to OpenFileList. A change of tab clears
// the find results, refreshes the view that needs it and decides whether the check box for finding
// values is shown.
void KVO::on_actionExit_triggered()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kvoleth"),
        QStringLiteral("Are you sure to close application?\n"), QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    if (RunMessageBox(box) != QMessageBox::Yes) {
        return;
    }
    // Unsaved diagnostic edits are never dropped without asking.
    if (!ConfirmUnsavedEdits()) {
        return;
    }
    Shutdown();
}

void KVO::on_actionXML_RAW_triggered()
{
}

void KVO::on_actionExportDbcLdf_triggered()
{
    ShowDbcLdfExportDialog();
}

void KVO::on_actionExport_missing_references_triggered()
{
    ExportUnresolvedRefs();
}

void KVO::on_actionExport_ECU_Extract_file_triggered()
{
    ExportMergedArxmlFile();
}

void KVO::on_actionCreateNewFunctionalClass()
{
}

void KVO::on_actionCreateNewService()
{
}

void KVO::CopyShortcutHandler()
{
    const QList<QTreeWidgetItem*> selected = ui_.treeWidget_Main->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    // The item carries an index into mainTreeRecords_, and only the first selected item counts.
    // With three records the indexes 0 to 2 pass the check below, while 3 ends the method without
    // a copy.
    const uint64_t index = GetItemDataValue(selected.front());
    if (index < mainTreeRecords_.size()) {
        CopyToClipBoard(mainTreeRecords_[index]);
    }
}

void KVO::PasteShortcutHandler()
{
}

void KVO::CopyToClipBoard(twDataPtr_s twDataPtr)
{
    (void)twDataPtr;
}

void KVO::on_actionExport_DEM_to_CSV_triggered()
{
}

void KVO::on_pushButton_XPath_clicked()
{
}

void KVO::on_actionExport_RTE_Runnables_triggered()
{
}

void KVO::on_actionExport_FiM_to_CSV_triggered()
{
    NanoLogger& logger = NanoLogger::Instance();
    logger.LogInfo("FiM export started");
    logger.LogInfo("FiM export finished");
}

void KVO::on_actionFiles_triggered()
{
    filesDialog_->ShowFiles(configuration_, [this](std::vector<ConfFileData> records) {
        // Reloading replaces the diagnostic model: unsaved edits are asked about first.
        if (!ConfirmUnsavedEdits()) {
            return;
        }
        // The callback holds records by value, so the list survives this call, which also empties
        // the configuration's own file list.
        ClearDatabase();
        OpenConfiguredFiles(records);
        QApplication::restoreOverrideCursor();
    });
}

void KVO::on_actionOpen_triggered()
{
    if (!ConfirmUnsavedEdits()) {
        return;
    }
    // With false the old database is cleared, but only after files were picked: cancelling the
    // file dialog keeps what is loaded.
    OpenFileDialog(false);
}

void KVO::on_actionAdd_triggered()
{
    if (!ConfirmUnsavedEdits()) {
        return;
    }
    // With true nothing is cleared, so the picked files join those already loaded.
    OpenFileDialog(true);
}

void KVO::on_actionNew_triggered()
{
    // New drops the diagnostic model: unsaved edits are asked about first.
    if (!ConfirmUnsavedEdits()) {
        return;
    }
    ClearDatabase();
}

void KVO::on_actionConfiguration_triggered()
{
    if (configuration_ == nullptr) {
        return;
    }
    CollectConfiguration();
    settingsDialog_->SetConfiguration(configuration_->GetRoot(), {"RecentFiles"});
    RunDialog(*settingsDialog_);
    if (settingsDialog_->IsSaved()) {
        ApplySettings();
    }
}

void KVO::on_actionLoad_folder_triggered()
{
    // No question about unsaved edits here: OpenFileList asks it itself once there are paths to
    // open.
    loadFolderDialog_->ShowFormats(GetLoadFolderFormats(), [this](const QStringList& paths) { OpenFileList(paths); });
}

void KVO::on_actionAbout_triggered()
{
    aboutDialog_->ShowAbout();
}

void KVO::on_actionLegend_triggered()
{
    legend_->Toggle();
}

void KVO::keyPressEvent(QKeyEvent* event)
{
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are tested.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CommitItemEdit();
    }
}

void KVO::on_tabWidget_currentChanged(int index)
{
    ClearFindResults();
    bool showValues = false;
    switch (index) {
    case TabDtc:
        // The DTC tree is rebuilt on entering the tab only while modified_ is set; otherwise the
        // tree built earlier is shown again.
        if (modified_) {
            BuildDtcTree();
        }
        break;
    case TabNrc:
        showValues = true;
        break;
    case TabNetConfig:
        if (GetNetConfig() == nullptr || GetDiagnoseLib() == nullptr) {
            NanoLogger::Instance().LogError(
                "ERROR: At least one of required libraries (DiagnoseLib or NetConfig) is not available!");
        }
        break;
    case TabAutosar:
        ShowAutosarView();
        break;
    case TabExtended:
        ShowExtendedView();
        // Leaving here skips the last line, so the check box keeps the visibility it had before
        // the tab change.
        if (ui_.pushButton_Find->isHidden()) {
            return;
        }
        showValues = true;
        break;
    default:
        break;
    }
    ui_.checkBox_FindValues->setVisible(showValues);
}
