// The main window as the widget tests drive it: modal steps (message boxes,
// menus, file dialogs, modal dialogs) are answered from queues instead of by
// a click, the private slots are reached through KvoTestAccess, and
// WindowTestBase gives each test a private folder and configuration.
#pragma once

#include "ConfigurationFile.h"
#include "KVO.h"
#include "TestLogCapture.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QQueue>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

// What one message box showed.
struct ShownMessageBox {
    QString title;
    QString text;
    QStringList buttons; // the texts of the buttons, in the box's order
};

class TestWindow : public KVO {
public:
    using KVO::KVO;

    // Answers of the next message boxes; an empty queue answers Cancel.
    QQueue<int> messageBoxAnswers;
    QList<ShownMessageBox> shownMessageBoxes;

    // The entries of every menu shown: action texts, "-" for a separator,
    // a submenu as its title followed by its entries in brackets.
    QList<QStringList> shownMenus;
    // When set, the entry of that text is triggered while the menu is shown.
    QString menuChoice;

    // Answers of the next save and open dialogs; empty queues cancel.
    QQueue<QString> saveFileNames;
    QQueue<QStringList> openFileNames;
    // The filters the next save dialogs report as chosen; an empty queue
    // leaves the choice to the window (the first filter).
    QQueue<QString> saveFileFilters;
    // The title and filter of the last save dialog.
    QString saveDialogTitle;
    QString saveDialogFilter;
    // The title and filters of the last open dialog.
    QString openDialogTitle;
    QStringList openDialogFilters;

    // Runs instead of a modal dialog; returns the dialog's result.
    std::function<int(QDialog&)> dialogRunner;

protected:
    int RunMessageBox(QMessageBox& box) override
    {
        ShownMessageBox shown{box.windowTitle(), box.text(), {}};
        for (QAbstractButton* button : box.buttons()) {
            shown.buttons << button->text();
        }
        shownMessageBoxes << shown;
        return messageBoxAnswers.isEmpty() ? QMessageBox::Cancel : messageBoxAnswers.dequeue();
    }

    void RunMenu(QMenu& menu, const QPoint&) override
    {
        shownMenus << Entries(menu);
        if (!menuChoice.isEmpty()) {
            Trigger(menu, menuChoice);
        }
    }

    QString AskSaveFileName(const QString& title, const QString& filter, QString* selectedFilter) override
    {
        saveDialogTitle = title;
        saveDialogFilter = filter;
        if (selectedFilter != nullptr && !saveFileFilters.isEmpty()) {
            *selectedFilter = saveFileFilters.dequeue();
        }
        return saveFileNames.isEmpty() ? QString() : saveFileNames.dequeue();
    }

    QStringList AskOpenFileNames(const QString& title, const QStringList& filters) override
    {
        openDialogTitle = title;
        openDialogFilters = filters;
        return openFileNames.isEmpty() ? QStringList() : openFileNames.dequeue();
    }

    int RunDialog(QDialog& dialog) override { return dialogRunner ? dialogRunner(dialog) : 0; }

private:
    static QStringList Entries(const QMenu& menu)
    {
        QStringList entries;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) {
                entries << QStringLiteral("-");
            } else if (action->menu() != nullptr) {
                entries << action->text() + QStringLiteral(" [") + Entries(*action->menu()).join(QStringLiteral(", ")) +
                               QStringLiteral("]");
            } else {
                entries << action->text();
            }
        }
        return entries;
    }

    static bool Trigger(const QMenu& menu, const QString& text)
    {
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr && Trigger(*action->menu(), text)) {
                return true;
            }
            if (action->text() == text) {
                action->trigger();
                return true;
            }
        }
        return false;
    }
};

// The private members of the window that the tests reach.
class KvoTestAccess {
public:
    static Ui::KVOClass& Form(KVO& window) { return window.ui_; }
    static void SetDiagnoseLib(KVO& window, IDiagnoseLib* library) { SetDiagnoseLib(window.session_, library); }
    static void SetDiagnoseLib(KvoSession& session, IDiagnoseLib* library) { session.diagnoseLib_ = library; }
    static void SetNetConfig(KVO& window, INetConfig* config) { window.session_.netConfig_ = config; }
    static void ClickNetworkItem(KVO& window, QTreeWidgetItem* item) { window.on_treeWidget_NetCfg_itemClicked(item, 0); }
    static void ImportBusConfiguration(KVO& window) { window.on_actionImport_DBC_triggered(); }
    static void SetModified(KVO& window, bool modified) { window.UpdateWindowTitle(modified); }
    static void SetWorkspacePath(KVO& window, const std::string& path) { window.session_.workspacePath_ = path; }
    static QProgressBar* ProgressBar(KVO& window) { return window.progressBar_; }
    static void SetScopedFindRoot(KVO& window, QTreeWidgetItem* item) { window.scopedFindRoot_ = item; }
    static void SetShownFunctions(KVO& window, IUDSFunction* request, IUDSFunction* positive, IUDSFunction* negative)
    {
        window.shownRequest_ = request;
        window.shownPositiveResponse_ = positive;
        window.shownNegativeResponse_ = negative;
    }

    static void ShowMainTreeMenu(KVO& window, const QPoint& pos) { window.ShowContextMenuOnMainTree(pos); }
    static void ShowParamsTreeMenu(KVO& window, const QPoint& pos, int kind)
    {
        window.ShowContextMenuOnParamsTree(pos, kind);
    }
    static void ShowRawTreeMenu(KVO& window, const QPoint& pos) { window.ShowContextMenuOnRawTree(pos); }
    static void ShowBusCfgTreeMenu(KVO& window, const QPoint& pos) { window.ShowContextMenuOnBusCfgTree(pos); }
    static DialogExportDbcLdf& ExportDialog(KVO& window) { return *window.exportDialog_; }
    static PduLayout& PduLayoutDialog(KVO& window) { return *window.pduLayout_; }
    static void ExportDbcLdf(KVO& window) { window.on_actionExportDbcLdf_triggered(); }
    static bool ExportXZEL(KVO& window) { return window.ExportXZEL(); }
    static void SaveObject(KVO& window, IECU* ecu) { window.SaveXML_xZEL_triggered(ecu); }
    static void SaveObject(KVO& window, IFunctionalClass* functionalClass) { window.SaveXML_xZEL_triggered(functionalClass); }
    static void SaveObject(KVO& window, IUDSService* service) { window.SaveXML_xZEL_triggered(service); }

    static void FindNext(KVO& window) { window.on_pushButton_Find_clicked(); }
    static void PrepareFindResult(KVO& window, QTreeWidget* tree) { window.PrepareFindResult(tree); }
    static bool SetBoldAfterFindAction(KVO& window, QTreeWidget* tree, IParam* param)
    {
        return window.SetBoldAfterFindAction(tree, param);
    }
    static void SetCaseBoldFromParamKey(KVO& window, IParam* key, IUDSFunction* function, QTreeWidget* tree)
    {
        window.SetCaseBoldFromParamKey(key, function, tree);
    }
    static QTreeWidgetItem* FindParam(KVO& window, QTreeWidget* tree, IParam* param)
    {
        return window.FindParamInQTreeWidget(tree, param);
    }
    static QTreeWidgetItem* FindXPathResult(KVO& window, QTreeWidgetItem* item, nxml* element)
    {
        return window.FindXPathResult(item, element);
    }
    static twDataPtr_s RecordOf(KVO& window, QTreeWidgetItem* item)
    {
        return window.GetTwDataPtrFromTreeWidgetItem(item);
    }
    static std::vector<std::string> TreeIconKeys(KVO& window)
    {
        std::vector<std::string> keys;
        for (const auto& entry : window.treeIcons_) {
            keys.push_back(entry.first);
        }
        return keys;
    }
    static IUDSFunction* ShownRequest(KVO& window) { return window.shownRequest_; }
    static IUDSFunction* ShownFunction(KVO& window, QTreeWidget* tree) { return window.ShownFunction(tree); }
    static QLineEdit* ParamLineEdit(KVO& window, QTreeWidget* tree) { return window.ParamLineEdit(tree); }
    static bool FindDataByRaw(KVO& window, const std::string& bytes, QTreeWidget* tree)
    {
        return window.FindDataByRaw(bytes, tree);
    }
    static void RunLibraryRead(KVO& window, const std::function<void()>& read) { window.RunLibraryRead(read); }
    static void Exit(KVO& window) { window.on_actionExit_triggered(); }
    static void EditName(KVO& window) { window.on_actionEditName(); }
    static void EditParam(KVO& window, QTreeWidget* tree, IUDSFunction* function, int column)
    {
        window.on_actionEditParam(tree, function, column);
    }
    static bool ValidateValueParam(KVO& window, QTreeWidgetItem* item, int column)
    {
        return window.ValidateValueParam(item, column);
    }
    static int PromptNotSavedChanges(KVO& window) { return window.PromptNotSavedChanges(); }

    // The XML views and the ARXML exports.
    static bool ExportMergedArxmlFile(KVO& window) { return window.ExportMergedArxmlFile(); }
    static bool ExportUnresolvedRefs(KVO& window) { return window.ExportUnresolvedRefs(); }
    static void SetCompactArxmls(KVO& window, bool on) { window.settings_.CompactArxmls = on; }
    static void SetShowIcons(KVO& window, bool on) { window.settings_.ShowIcons = on; }
    static void SetShowSourceFiles(KVO& window, bool on) { window.settings_.ShowSourceFiles = on; }
    // Records a file in the session's document root as a load would.
    static void RecordDocument(KVO& window, const std::string& path, XmlDocumentRoot::Kind kind)
    {
        KvoSession& session = window.session_;
        if (session.documentRoot_ == nullptr) {
            session.documentRoot_ = std::make_unique<XmlDocumentRoot>();
        }
        session.documentRoot_->RecordFile(path, kind);
    }
    static void TabChanged(KVO& window, int index) { window.on_tabWidget_currentChanged(index); }
    // File > Open: the dialog is answered from the window's openFileNames.
    static void OpenFile(KVO& window) { window.OpenFileDialog(false); }
    // The file road's batch of count files and one library read within it.
    static void LoadBatch(KVO& window, size_t count, const std::function<void(size_t index)>& loadOne)
    {
        window.LoadBatch(count, loadOne);
    }
    static QPushButton* CancelOpenButton(KVO& window) { return window.cancelOpenButton_; }
    static XmlDocumentRoot* DocumentRoot(KVO& window) { return window.session_.GetDocumentRoot(); }
    static QPushButton* CancelParseButton(KVO& window) { return window.cancelParseButton_; }
    // Extended View builds of more than limit elements run in slices of ms
    // milliseconds (0: one step of a thousand elements each), and so do
    // AUTOSAR View builds (steps of 4096 elements).
    static void SetExpertSlicing(KVO& window, uint64_t limit, uint32_t ms)
    {
        window.expertSliceLimit_ = limit;
        window.expertSliceMs_ = ms;
        window.autosarSliceLimit_ = limit;
    }
    // AUTOSAR View builds of more than limit elements run in slices.
    static void SetAutosarSliceLimit(KVO& window, uint64_t limit) { window.autosarSliceLimit_ = limit; }
    static void AutosarCurrentChanged(KVO& window, QTreeWidgetItem* item)
    {
        window.on_treeWidget_Autosar_currentItemChanged(item, nullptr);
    }
    static void AutosarDoubleClicked(KVO& window, QTreeWidgetItem* item)
    {
        window.on_treeWidget_Autosar_itemDoubleClicked(item, 0);
    }
    static void ExtendedCurrentChanged(KVO& window, QTreeWidgetItem* item)
    {
        window.on_treeWidget_Extended_currentItemChanged(item, nullptr);
    }
    static void ExtendedDoubleClicked(KVO& window, QTreeWidgetItem* item)
    {
        window.on_treeWidget_Extended_itemDoubleClicked(item, 0);
    }
};

// Puts a library of the test in place of the bound one for as long as it lives.
class LibraryInPlace {
public:
    LibraryInPlace(KVO& window, IDiagnoseLib* library) : window_(window), bound_(window.GetDiagnoseLib())
    {
        KvoTestAccess::SetDiagnoseLib(window_, library);
    }
    ~LibraryInPlace() { KvoTestAccess::SetDiagnoseLib(window_, bound_); }
    LibraryInPlace(const LibraryInPlace&) = delete;
    LibraryInPlace& operator=(const LibraryInPlace&) = delete;

private:
    KVO& window_;
    IDiagnoseLib* bound_; // not owned
};

// UTF-8 bytes of a path, as the window takes paths.
inline std::string Bytes(const QString& path)
{
    return path.toUtf8().toStdString();
}

// The private folder of a window test and the configuration file in it, for
// the windows that the test builds. The test's init() calls SetUpFolder and
// its cleanup() TearDownFolder.
class WindowTestBase {
protected:
    bool SetUpFolder()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        if (!folder_->isValid()) {
            return false;
        }
        config_ = std::make_unique<ConfigurationFile>(Bytes(Path(QStringLiteral("KVO/KVO.xCfg"))));
        return true;
    }

    void TearDownFolder()
    {
        KVO::SetLibraryFolder(std::string());
        config_.reset();
        folder_.reset();
    }

    QString Path(const QString& name) const { return folder_->filePath(name); }

    // A window on the test's configuration, not shown.
    std::unique_ptr<TestWindow> MakeWindow(int mode = KVO::WindowMode)
    {
        return std::make_unique<TestWindow>(config_.get(), mode, nullptr);
    }

    // A window on the test's configuration, shown.
    std::unique_ptr<TestWindow> ShownWindow()
    {
        auto window = MakeWindow();
        window->show();
        return window;
    }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ConfigurationFile> config_;
};
