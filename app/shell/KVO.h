// The program's main window: owner of the form, of the session with the
// library (binding, root object and the five objects asked from it, loaded
// files), the window side of the file road and of the configuration, the
// find in the trees and the log window. The command-line converter works on
// a session of its own and builds no window.
#pragma once

#include "ConfigurationFile.h"
#include "export/SdfWriter.h"
#include "KvoSession.h"
#include "NanoLogger.h"
#include "ui_KVO.h"
#include "views/DiagTreeRows.h"
#include "views/NetObjectRef.h"
#include "views/TwData.h"

#include "quarvel/INetFrameDiagnostic.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AboutDialog;
class DialogExportDbcLdf;
class DialogFiles;
class DialogLoadFolder;
class DlgSettings;
class AutosarTreeBuild;
class ExpertTreeBuild;
struct ExpertLook;
class IDiagnoseLib;
class Legend;
class PduLayout;
class IECU;
class IFunctionalClass;
class INetConfig;
class INetConfigArxmlFile;
class INetConfigDbcFile;
class INetConfigLdfFile;
class INetDataBase;
class INetMessage;
class IParam;
class IQuarvel;
class IUDSFunction;
class IUDSService;
class IVTabValue;
class NanoXML;
class QCheckBox;
class QCloseEvent;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMessageBox;
class QPoint;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The name under which the window's slots take an XML element.
using nxml = NanoXML;

// The window's copies of the display settings, read by the views.
struct KvoDisplaySettings {
    bool ValuesInHex = false;
    bool ShowFullPaths = false;
    bool ShowIcons = true;
    bool CompactArxmls = true;
    bool EditMode = true;
    bool ShowUnresolvedRefs = false;
    bool UseInternalBasicTypesStub = false;
    bool ShowServiceIDs = true;
    bool ShowSourceFiles = false;
    int32_t ByteOrder = 0; // 0 Motorola, 1 Intel
    bool ServiceSortingSID = false;
};

class KVO : public QMainWindow {
    Q_OBJECT
    friend class KvoTestAccess; // the widget tests reach the private slots

public:
    // Launch modes.
    enum LaunchMode { WindowMode = 0, ConverterMode = 1 };

    // Tabs of tabWidget.
    enum Tab { TabUds = 0, TabDtc = 1, TabNrc = 2, TabNetConfig = 3, TabAutosar = 4, TabExtended = 5 };

    // Builds the form, installs the log-window sink, applies the configuration
    // (not owned, may be null), binds the library and logs its versions. A
    // failed binding is logged; the window still works without file operations.
    KVO(ConfigurationFile* configuration, int launchMode, QWidget* parent = nullptr);
    ~KVO() override;

    // ---- Library binding ------------------------------------------------------

    // Loads libQuarvel.so from the program's folder, creates the root object
    // and asks it for the five objects; false (and nothing bound) on failure.
    bool BindLibrary();

    // Destroys the root object, forgets the five objects and unloads the library.
    void UnloadLibrary();

    // The folder the library is bound from; empty means the program's folder.
    static void SetLibraryFolder(const std::string& folder);

    bool IsLibraryBound() const { return session_.IsBound(); }
    IQuarvel* GetRoot() const { return session_.GetRoot(); }
    INetConfig* GetNetConfig() const { return session_.GetNetConfig(); }
    INetConfigDbcFile* GetDbcFile() const { return session_.GetDbcFile(); }
    INetConfigLdfFile* GetLdfFile() const { return session_.GetLdfFile(); }
    INetConfigArxmlFile* GetArxmlFile() const { return session_.GetArxmlFile(); }
    IDiagnoseLib* GetDiagnoseLib() const { return session_.GetDiagnoseLib(); }

    // ---- Window state -----------------------------------------------------------

    // Title "Kvoleth ver.1.82.001", with "*" when modified; stores the flag.
    void UpdateWindowTitle(bool modified);

    // True after a committed edit that was not exported since.
    bool IsModified() const { return modified_; }

    // Copies the configuration into the window's widgets and settings. A
    // change of "ValuesInHex" refreshes the parameter trees that show a
    // message (negative, positive, request); a change of "ByteOrder" to 0 or
    // 1 hands the library its code (1 Motorola, 2 Intel) and rebuilds the
    // diagnostic tree; "ServiceSortingSID" goes to ApplyServiceSorting. Icons
    // and service ids shown take effect at the next build.
    void ApplySettings();

    // Writes every setting from the window into the configuration document.
    void CollectConfiguration();

    // Collects the settings and writes the configuration file.
    bool SaveConfiguration();

    // Stores the "sort services by SID" setting; a change clears the find
    // results and, with a library, rebuilds the diagnostic tree under the
    // wait cursor.
    void ApplyServiceSorting(bool on);

    // Saves the configuration, unloads the library and ends the event loop.
    void Shutdown();

    // The settings the views read.
    const KvoDisplaySettings& DisplaySettings() const { return settings_; }

    // The configuration (not owned), null when none was given.
    ConfigurationFile* Configuration() const { return configuration_; }

    int LaunchMode() const { return launchMode_; }

    // ---- File road ----------------------------------------------------------------

    // Loads one file through the session (number and count only name it in
    // the log), or with load false only registers it, then shows the view the
    // file asks for and the menus of the loaded files. False when the library
    // is not bound, the file is listed already, or the library refused it; a
    // file that failed is not left registered.
    bool LoadFile(const std::string& path, size_t number, size_t count, bool load,
                  const std::vector<std::string>* exclusions);

    // The open dialog: replaces the loaded files (add false) or adds to them.
    void OpenFileDialog(bool add);

    // Loads every path in order (the load-folder dialog's callback), then
    // rebuilds the views.
    void OpenFileList(const QStringList& paths);

    // Loads one file of the recent-files menu.
    void OpenRecentFile(const std::string& path);

    // Loads the records of the files dialog: those in use, the others only
    // registered; a PDX archive without the entries whose use is off.
    void OpenConfiguredFiles(const std::vector<ConfFileData>& records);

    // The open dialog's name filters.
    static QStringList BuildOpenFileFilters();

    // The file-name endings that the load-folder dialog offers.
    static std::vector<std::string> GetLoadFolderFormats();

    // Lists the path as loaded; false for a path that is loaded already (an
    // entry only registered is replaced).
    bool RegisterLoadedFile(const std::string& path);

    // True when the path is not in the loaded-files list.
    bool IsNewFile(const std::string& path) const;

    // Refills the recent-files menu from the configuration, newest first; each
    // entry shows the file name, has the full path as tool tip and keeps the
    // path's bytes in its data.
    void RebuildRecentFilesMenu();

    // Empties the library and every view, find state and file list.
    void ClearDatabase();

    const std::vector<LoadedFile>& GetLoadedFiles() const { return session_.GetLoadedFiles(); }

    // Asks, when there are unsaved diagnostic edits, whether to drop, export
    // or keep them; true when the caller may go on.
    bool ConfirmUnsavedEdits();

    // ---- Views ------------------------------------------------------------------------

    // Makes the names of ECUs, classes and services unique, rebuilds the
    // diagnostic and trouble-code trees, empties the Extended view and
    // rebuilds the network tree, logging the time of each step; without a
    // diagnostic library only the error line.
    void RebuildViews();
    // Empties the parameter trees and the main diagnostic tree with their
    // records, hands the library the grouping and byte order, and adds one
    // item per ECU with its classes and services.
    void BuildUdsMainTree(bool expand);
    // The items of one ECU's functional classes and their services.
    void AddFunctionalClassItems(QTreeWidgetItem* ecuItem, IECU* ecu, bool expand);
    // Rebuilds the trouble-code tree, one item per ECU and code; the header
    // gains a column per new status-flag name.
    void BuildDtcTree();
    // Rebuilds the network tree and its reference list from the network
    // container (see NetTreeRows); the bar shows the progress and a shown
    // window repaints while it runs. Only the root stays expanded.
    void BuildNetworkTree();
    // Empties the detail table (items, rows, columns) and hides the value table.
    void ClearDetailTable();
    // Fills the detail tables for one item of the network tree: its kind code,
    // its reference and, for "Rx signals", its message's reference.
    void ShowNetworkItemDetails(uint32_t kind, const NetObjectRef& reference, const NetObjectRef& second);
    // The value text of a property as the detail tables show it.
    static std::string FormatPropertyValue(const std::string& name, const std::string& value);
    // Fills a parameter tree and its line edit with one message.
    void ShowFunctionParams(IUDSFunction* function, QTreeWidget* tree, QLineEdit* lineEdit);
    // Writes the current parameter values into the existing items of a tree.
    void RefreshParamTreeValues(IUDSFunction* function, QTreeWidget* tree);
    // Drops the parameter edit, empties the parameter trees and their line
    // edits, and shows a service's first request, positive and negative
    // response with the sessions it is allowed in; null only empties the
    // trees (the session boxes keep their states).
    void ShowUdsFunction(IUDSService* service);

    // ---- Parameter trees -------------------------------------------------------------

    // Fills the item with the parameter (see ParamTreeRows) and creates the
    // items below it, each with its record in the parameter tree's list.
    void BuildParamItem(IParam* param, QTreeWidgetItem* item);
    // Rewrites the texts of the item and of the items below it from the
    // current values; creates and deletes nothing, keeps icons and fonts.
    void RefreshParamItem(IParam* param, QTreeWidgetItem* item);
    // Writes the nine columns of one parameter item.
    void FormatParamItem(IParam* param, QTreeWidgetItem* item);
    // The parameter's encoded bytes as hex digits (ParamTreeRows::GetParamValueHex).
    static std::string GetParamValueHex(IParam* param);
    // Shows the message's encoded bytes in the line edit; nothing when either is null.
    void ShowFunctionRawData(IUDSFunction* function, QLineEdit* lineEdit);
    // The message's encoded bytes as "%02X " each, encoded through the
    // diagnostic library, whose lines about values that go out other than
    // as set are logged at once; without a library as FormatParamRawData.
    std::string EncodeShownMessage(IUDSFunction* function);
    // A double-click in a parameter tree: on a value-table entry the
    // parameter takes the entry's range start, the line edit the re-encoded
    // message, the entry a bold font (its siblings normal) and, for a key,
    // the case it selects too; then the tree is refreshed.
    void SelectValueTableEntry(QTreeWidgetItem* item, IUDSFunction* function, QLineEdit* lineEdit);
    // True when the tree is one of the three parameter trees, not hidden,
    // and the other two are hidden.
    bool IsOnlyVisibleParamTree(QTreeWidget* tree) const;
    // Hides the other two parameter trees and shows this one; nothing for
    // another tree.
    void ShowOnlyParamTree(QTreeWidget* tree);
    void ShowAllParamTrees();

    // The diagnostic sessions that the session boxes name, by id.
    const std::map<int, std::string>& DiagnosticSessionNames() const { return diagnosticSessionNames_; }

    // Item texts of the diagnostic trees (library bytes); empty for null.
    std::string GetEcuItemText(IECU* ecu) const;
    std::string GetServiceItemText(IUDSService* service) const;

    // Name uniqueness among siblings (see DiagNameUniqueness); false without
    // a diagnostic library or for a null object.
    bool MakeEcuNameUnique(IECU* ecu, const std::string& baseName, uint32_t counter);
    bool MakeFunctionalClassNameUnique(IECU* ecu, IFunctionalClass* functionalClass, const std::string& baseName,
                                       uint32_t counter);
    bool MakeServiceNameUnique(IFunctionalClass* functionalClass, IUDSService* service, const std::string& baseName,
                               uint32_t counter);
    bool MakeParamNameUnique(IUDSFunction* function, IParam* param, const std::string& baseName, uint32_t counter);
    bool MakeChildParamNameUnique(IParam* parent, IParam* param, const std::string& baseName, uint32_t counter);
    bool MakeVTabTextUnique(IParam* param, IVTabValue* entry, const std::string& baseText, uint32_t counter);
    void LoadTreeIcons();
    void SetProgress(int value);
    // Applies the diagnostic-tree edit in progress.
    void CommitItemEdit();

    void SetupParamTreeHeaders();
    void SetupDtcTableHeader();
    void SetupExpertViewHeader();
    void SetupNameValueHeader();
    void SetDetailTableStyle();

    // ---- AUTOSAR View and Extended View ---------------------------------------------

    // The session's document root, with the recorded files not parsed yet
    // parsed into it (both XML trees are emptied first); null without one.
    // A parse that runs on its own thread is waited for and its result taken.
    NanoXML* PrepareDocumentRoot();
    // Builds the tab's tree from the document root when it has no item. In
    // the shown window, files not parsed yet are parsed on a thread of their
    // own first (see StartViewParse) and the tree is built when that ends.
    void ShowAutosarView();
    void ShowExtendedView();
    // True while the XML views' files are parsed on a thread of their own.
    bool IsViewParseRunning() const { return viewParseRunning_; }
    // True while a library read of the file road runs on its own thread.
    bool IsLibraryReadRunning() const { return readRunning_; }
    // Cancel while files are opened: the read under way ends, no further
    // file of the batch is read.
    void CancelOpening();
    // Stops that parse and drops what it made; the files stay to be parsed
    // when a tab of the views is shown again.
    void CancelViewParse();
    // Adds the AUTOSAR View items of element's subtree below parent (a
    // top-level item for null).
    void BuildAutosarTree(NanoXML* element, QTreeWidgetItem* parent);
    // An Extended View build of element's subtree below parent: resets the
    // counters and builds (BuildExpertTree is one step of it). The items are
    // made in subtrees detached from the view, each placed at once when it
    // is complete. A build of more than 100 000 elements runs in slices of
    // about 40 ms between which the window takes input, and ends after this
    // call returns; a build that is still running is finished first.
    void StartExpertBuild(NanoXML* element, QTreeWidgetItem* parent);
    // Builds the element's subtree below parent at once, counting on from
    // the counters.
    void BuildExpertTree(NanoXML* element, QTreeWidgetItem* parent);
    // True while a build in slices is under way.
    bool IsExpertBuildRunning() const { return expertBuild_ != nullptr; }
    // True while a build of the AUTOSAR View in slices is under way: a build
    // of more elements than an Extended View build at once runs in slices
    // (AutosarTreeBuild) between which the window takes input.
    bool IsAutosarBuildRunning() const { return autosarBuild_ != nullptr; }
    // Fills the value table from the child items of a COMPU-METHOD item.
    void ShowCompuMethodTable(QTreeWidgetItem* item, NanoXML* element);
    // Empties the AUTOSAR View's property and value tables and its file line.
    void ClearAutosarDetails();
    // Empties both XML trees with everything that points into them.
    void ClearXmlTrees();
    static std::string GetElementSourceFile(const NanoXML* element);
    static std::vector<std::pair<std::string, std::string>> CollectElementProperties(const NanoXML* element);
    // The element an item of the XML trees shows; null for none.
    static NanoXML* GetItemElement(QTreeWidgetItem* item);
    // Elements of the running Extended View build, and those built so far.
    uint64_t ExpertBuildTotal() const { return expertTotal_; }
    uint64_t ExpertBuildCount() const { return expertBuilt_; }

    // The icon of a tree-icon key; an unknown key is added with an empty icon.
    QIcon TreeIcon(const std::string& key);

    // Item factories of the diagnostic trees: text (library bytes shown as
    // UTF-8 when valid, else as Windows-1252) and icon, and for the record variants the record appended to
    // the main tree's list with its index stored in the item.
    QTreeWidgetItem* SetItemTextAndIcon(QTreeWidgetItem* item, const std::string& text, const std::string& iconKey,
                                        bool expand);
    QTreeWidgetItem* AddChildItemWithTwData(QTreeWidgetItem* parent, const TwData& record, const std::string& text,
                                            const std::string& iconKey, bool expand);
    QTreeWidgetItem* AddChildItem(QTreeWidgetItem* parent, const std::string& text, const std::string& iconKey,
                                  bool expand);
    QTreeWidgetItem* AddTopLevelItemWithTwData(QTreeWidget* tree, const TwData& record, const std::string& text,
                                               const std::string& iconKey, bool expand);
    QTreeWidgetItem* AddTopLevelItem(QTreeWidget* tree, const std::string& text, const std::string& iconKey,
                                     bool expand);
    // The number in the item's data (column 0, Qt::UserRole); 0 when none.
    static uint64_t GetItemDataValue(QTreeWidgetItem* item);

    // Records of the main diagnostic tree and of the three parameter trees,
    // and the network tree's object references.
    std::vector<TwData>& MainTreeRecords() { return mainTreeRecords_; }
    std::vector<TwData>& ParamTreeRecords() { return paramTreeRecords_; }
    std::vector<NetObjectRef>& NetObjectRefs() { return netObjectRefs_; }

    // The header labels of the trouble-code tree; they only grow.
    const std::vector<std::string>& DtcHeader() const { return dtcHeader_.Labels(); }

    // ---- Export -----------------------------------------------------------------------------

    // Saves everything as one workspace file; remembers the path (also on failure).
    bool ExportAll(const std::string& path);

    // The workspace file last written or tried; empty after ClearDatabase.
    const std::string& GetWorkspacePath() const { return session_.GetWorkspacePath(); }

    // Asks for a target file and writes the network as DBC or LDF, or every
    // loaded network as one .sdf file; logs an invalid file type and a failed
    // write with the library's reason; a cancelled dialog logs nothing. True
    // only for a DBC or LDF file written.
    bool ExportBusNetwork(INetDataBase* dataBase);

    // True when there is something to save: a diagnostic tree or a network,
    // and not only what failed loads left open.
    bool HasContentToSave() const;

    // Writes the .sdf session configuration of every loaded LIN and CAN
    // network over path (UTF-8) and logs what the writer reports; false when
    // a record was left out or the file was not written.
    bool ExportSdf(const std::string& path);

    // ---- Find --------------------------------------------------------------------------------

    // Expands or collapses the item and its descendants down to maxDepth
    // levels below it (all bits set: no limit).
    static void SetItemExpandedRecursive(QTreeWidgetItem* item, bool expand, uint32_t maxDepth, uint32_t depth);

    // True when ancestor is a strict ancestor of item.
    static bool IsDescendantOf(QTreeWidgetItem* ancestor, QTreeWidgetItem* item);

    // The results of the last find, paired by position with the parameters of
    // a raw-data find (null where a match has none).
    const QList<QTreeWidgetItem*>& FindResults() const { return findResults_; }
    const QList<IParam*>& RawDataParams() const { return rawDataParams_; }
    uint64_t FindPosition() const { return findPosition_; }
    QTreeWidgetItem* ScopedFindRoot() const { return scopedFindRoot_; }

    // The message's encoded bytes as "%02X " each.
    static std::string FormatParamRawData(IUDSFunction* func);

protected:
    void closeEvent(QCloseEvent* event) override;

    // Modal steps, overridden by the widget tests to answer without a click.
    // Runs a message box; returns the standard button chosen.
    virtual int RunMessageBox(QMessageBox& box);
    // Shows a context menu at a global position until it closes.
    virtual void RunMenu(QMenu& menu, const QPoint& globalPosition);
    // Asks for the name of a file to write; empty when cancelled. The filter
    // the user chose goes to selectedFilter when given (left empty: the first).
    virtual QString AskSaveFileName(const QString& title, const QString& filter, QString* selectedFilter = nullptr);
    // Asks for existing files to open; empty when cancelled.
    virtual QStringList AskOpenFileNames(const QString& title, const QStringList& filters);
    // Runs a dialog modally; returns its result.
    virtual int RunDialog(QDialog& dialog);

private slots:
    // Return and Enter commit the edit in progress; other keys do nothing.
    void keyPressEvent(QKeyEvent* event) override;
    // Main window actions.
    void on_actionExit_triggered();
    void on_actionXML_RAW_triggered();
    void on_actionExportDbcLdf_triggered();
    void on_actionExport_missing_references_triggered();
    void on_actionExport_ECU_Extract_file_triggered();
    void on_actionCreateNewFunctionalClass();
    void on_actionCreateNewService();
    void CopyShortcutHandler();
    void PasteShortcutHandler();
    void CopyToClipBoard(twDataPtr_s twDataPtr);
    void on_actionExport_DEM_to_CSV_triggered();
    void on_pushButton_XPath_clicked();
    void on_actionExport_RTE_Runnables_triggered();
    void on_actionExport_FiM_to_CSV_triggered();
    void on_actionFiles_triggered();
    int PromptNotSavedChanges();
    void on_actionOpen_triggered();
    void on_actionAdd_triggered();
    void on_actionNew_triggered();
    void on_actionLog_info_triggered();
    void on_actionConfiguration_triggered();
    void on_actionLoad_folder_triggered();
    void on_actionAbout_triggered();
    void on_actionLegend_triggered();

    // Context menus.
    void ShowContextMenuOnMainTree(const QPoint& pos);
    void ShowContextMenuOnParamsTree(const QPoint& pos, int TypeOfTreeParam);
    void ShowContextMenuOnRawTree(const QPoint& pos);
    void ShowContextMenuOnBusCfgTree(const QPoint& pos);

    // Find.
    void on_actionFind_triggered();
    void on_pushButton_Find_clicked();
    void on_lineEdit_Find_textChanged(QString arg1);
    void on_checkBox_FindCaseSensitive_stateChanged(int arg1);
    void on_checkBox_FindFullMatch_stateChanged(int arg1);
    void on_checkBox_FindValues_stateChanged(int arg1);
    void on_checkBox_findByRawData_stateChanged(int arg1);
    void on_lineEdit_Find_textEdited(QString arg1);
    void on_lineEdit_Find_returnPressed();
    void PrepareFindResult(QTreeWidget* treeW);
    twDataPtr_s GetTwDataPtrFromTreeWidgetItem(QTreeWidgetItem* DeeperChildItem);
    void ClearFindResults();
    bool SetBoldAfterFindAction(QTreeWidget* treeWidget, IParam* param);
    void SetBoldForSelectedVtInParamTree(QTreeWidget* treeWidget);
    void SetBoldForSelectedVtInParamItem(QTreeWidgetItem* item);
    void SetItemFontBold(QTreeWidgetItem* item, bool bold = true);
    void SetCaseBoldFromParamKey(IParam* p, IUDSFunction* udsf, QTreeWidget* treeWidget);
    QTreeWidgetItem* FindXPathResult(QTreeWidgetItem* treeItem, nxml* xPathResult);
    bool FindDataByRaw(std::string strToFind, QTreeWidget* treeW);
    QTreeWidgetItem* FindParamInQTreeWidget(QTreeWidget* treeWidget, IParam* param);
    QTreeWidgetItem* FindParamInQTreeWidgetItem(QTreeWidgetItem* treeWidget, IParam* param);

    // Views, edit mode and exports.
    void on_actionXML_xZEL_triggered();
    // With nothing to save they write nothing; when failed loads are all
    // that is open, a line names them.
    void on_actionSave_triggered();
    void on_actionSave_As_triggered();
    void on_actionEditMode_triggered();
    void on_actionCreate_ECU_triggered();
    void on_actionCreateNewEcu();
    void on_actionEditName();
    void on_actionEditParam(QTreeWidget* editTreeParam, IUDSFunction* functionParent, int column);
    // Asks for network description files and reads each into the network
    // container, logging every outcome; then rebuilds the network tree once.
    void on_actionImport_DBC_triggered();
    // A click on an item of the network tree, or a new current item, shows its details.
    void on_treeWidget_NetCfg_itemClicked(QTreeWidgetItem* item, int column);
    void on_treeWidget_NetCfg_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_tabWidget_currentChanged(int index);
    void on_treeWidget_Main_itemClicked(QTreeWidgetItem* item, int column);
    void on_treeWidget_Main_itemPressed(QTreeWidgetItem* item, int column);
    void SaveXML_xZEL_triggered(IECU* ecu);
    void SaveXML_xZEL_triggered(IFunctionalClass* functionalClass);
    void SaveXML_xZEL_triggered(IUDSService* udsServices);
    // Called for every change of a parameter tree's item text. Typed values
    // are checked when the edit is committed (ParamValueEdit::Check) and
    // never rewritten here: false, and no item is changed.
    bool ValidateValueParam(QTreeWidgetItem* item, int column);
    bool ExportXZEL();
    bool ExportUnresolvedRefs();
    bool ExportMergedArxmlFile();
    void SetDiagnosticSessionMap();
    void SetNRCTree();

    // Service display and the commit triggers of the edit mode.
    void on_treeWidget_Main_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_treeWidget_Main_itemSelectionChanged();
    void on_treeWidget_Req_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_treeWidget_Pos_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_treeWidget_Neg_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    // Parameter trees: value-table choice and the buttons that hide trees.
    void on_treeWidget_Req_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_treeWidget_Pos_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_treeWidget_Neg_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_pushButton_HideReq_clicked();
    void on_pushButton_HidePos_clicked();
    void on_pushButton_HideNeg_clicked();
    // Shows the chosen negative response code's name and description.
    void on_treeWidget_NRC_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    // The XML trees: details of the current item, references expanded once.
    void on_treeWidget_Autosar_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_treeWidget_Autosar_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_treeWidget_Extended_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_treeWidget_Extended_itemDoubleClicked(QTreeWidgetItem* item, int column);

private:
    // The log-window sink: colours the line, appends it as plain text and
    // shows it in the status bar.
    void AppendLogLine(const char* text, NanoLogger::LogLevel level, bool useColour, const NanoLogger::Colour& colour);

    // Construction steps.
    void CreateProgressBar();
    void SetupUdsView();
    void SetupNetConfigView();
    void SetupAutosarView();
    void SetupExtendedView();

    // Makes the menus, actions and tabs that the loaded files call for visible.
    void ShowMenusForLoadedFiles();
    // True when the network container holds a CAN or LIN network.
    bool HasBusNetwork() const;
    // Selects the tab of the view a load asked for.
    void ShowLoadedView(FileView view);
    // Loads count files, loadOne(i) the one at index i, under the wait
    // cursor: the progress bar starts at 0 and moves after every file, the
    // window repaints between files, and the views are rebuilt at the end.
    void LoadBatch(size_t count, const std::function<void(size_t index)>& loadOne);
    // Loads the paths in order through the file road as one batch.
    void LoadFileBatch(const std::vector<std::string>& paths);
    // Paints the shown window at once, while long work keeps the event loop waiting.
    void RepaintNow();
    // Starts the parse of the document's pending files on a thread of its
    // own in the shown window: the XML trees are emptied, the busy progress
    // bar, the cancel button and the busy cursor tell that it runs, and the
    // window takes input meanwhile. True when it runs (also from before);
    // false when the caller is to parse at once.
    bool StartViewParse(XmlDocumentRoot* document);
    // Run by a timer while the parse runs: moves its progress and, when it
    // has ended, builds the tree of the shown tab of the views; also drops a
    // cancelled parse once its thread has ended.
    void PollViewParse();
    // Puts the status bar back as it was before the parse.
    void EndViewParse();
    // The status line of the running parse.
    void ShowViewParseProgress(const XmlDocumentRoot& document);
    // Shows the tree of the current tab when it is one of the XML views; on
    // another tab only takes the result of the parse.
    void ShowCurrentXmlView();
    // The session's runner of library reads: a shown window runs the read on
    // a thread of its own and meanwhile handles every event but the user's
    // input (it paints, the busy progress bar moves, a close waits); a
    // hidden window runs it at once.
    void RunLibraryRead(const std::function<void()>& read);

    // Appends the record to the main tree's list and stores its index in the item.
    QTreeWidgetItem* AttachMainTreeRecord(QTreeWidgetItem* item, const TwData& record);
    // Forgets everything that points at the items or records of the main
    // diagnostic tree and of the parameter trees (find results, the messages
    // shown), then empties those trees and their record lists.
    void ClearUdsTrees();
    // Sets the trouble-code tree's header labels from the whole list.
    void ApplyDtcHeaderLabels();

    // Parameter trees: the line edit and the message shown of one of the
    // three trees (null for another tree); a hide button's toggle.
    QLineEdit* ParamLineEdit(QTreeWidget* tree) const;
    IUDSFunction* ShownFunction(QTreeWidget* tree) const;
    void ToggleParamTree(QTreeWidget* tree);
    // Refreshes a parameter tree and shows its message's bytes anew.
    void RefreshParamTree(QTreeWidget* tree);
    // Widens a parameter tree's value column to its texts (at least its
    // default width), so that no value is cut.
    static void FitParamValueColumn(QTreeWidget* tree);

    // Edit mode. An editor is a line edit placed on the item's cell.
    void OpenItemEditor(QTreeWidget* tree, QTreeWidgetItem* item, int column, const QString& text);
    // Removes the item's editor; returns its text (the cell's text when none).
    QString CloseItemEditor(QTreeWidget* tree, QTreeWidgetItem* item, int column);
    // Ends an open edit without writing it: the item gets its text back.
    void DropMainEdit();
    void DropParamEdit();
    // The two parts of CommitItemEdit.
    void CommitMainEdit();
    void CommitParamEdit();
    // Grouped services are copies that the next rebuild replaces and no save
    // writes: while the grouping is on, logs why nothing can be edited and
    // returns true.
    bool RefuseEditWhileGrouped();
    // During a long build: moves the progress bar to done of total and
    // repaints the shown window, at most every tenth of a second.
    void ShowBuildProgress(size_t done, size_t total);

    // Empties the network tree, its reference list and the diagnostic-frame
    // collections made for it.
    void ClearNetworkTree();
    // The details of a network-tree item, read from its data.
    void ShowNetworkItem(QTreeWidgetItem* item);

    // Empties the Extended view's tree with everything that points into it,
    // a build under way included.
    void ClearExtendedTree();
    // The same for the AUTOSAR View's tree.
    void ClearAutosarTree();
    // A new AUTOSAR View item of an element, not yet in the tree.
    QTreeWidgetItem* MakeAutosarItem(NanoXML* element);
    // Starts the AUTOSAR View's build from the document root (see
    // IsAutosarBuildRunning); one slice of it; its end.
    void StartAutosarBuild(NanoXML* root);
    void RunAutosarSlice();
    void CancelAutosarBuild();
    // The Extended View build in slices: one slice, then the next one queued
    // behind the events that came meanwhile; the end logs the build time.
    void RunExpertSlice();
    void FinishExpertBuild();
    // Drops a build under way with the items made so far.
    void CancelExpertBuild();
    // Takes back the busy cursor of a build in slices, once.
    void RestoreExpertCursor();
    // The counters and the bar of a build whose first element is counted
    // after builtBefore others.
    std::function<void(uint64_t built)> ExpertBuildProgress(uint64_t builtBefore);
    // The look of the Extended View's items built from now on.
    const ExpertLook* CurrentExpertLook();
    // Hands the network container to the DBC/LDF export dialog and shows it.
    void ShowDbcLdfExportDialog();
    // Fills the PDU-layout dialog for one message (empty for none) and shows it.
    void ShowPduLayout(INetMessage* message);
    // Empties and hides the export dialogs, which hold library objects.
    void ReleaseExportViews();
    // Makes the export dialogs ask and report through the window.
    void SetupExportViews();
    // AskSaveFileName, with the chosen filter's extension added to a name
    // typed without one.
    QString AskSavePath(const QString& title, const QString& filter);
    // Asks for a workspace file and saves one diagnostic object into it
    // through save; a cancelled dialog writes nothing, a failed save is logged.
    template <typename Object>
    void SaveDiagnosticObject(Object* object, bool (IDiagnoseLib::*save)(const char*, Object*));
    // Empties the find state, the trees with their records and the dialogs
    // that hold library objects, before those objects go.
    void ReleaseLibraryHolders();

    // The searchable tree of a tab (none for the AUTOSAR view).
    QTreeWidget* SearchableTree(int tab) const;
    // A changed find option (or text): the next find searches anew, and the
    // value is stored in the configuration's "Find" section.
    void FindOptionChanged(const char* key, const std::string& value);

    // Context-menu contents, built anew for every right click.
    // Fills a menu for the item at pos of tree (null where there is none) and
    // runs it; the menu with its actions ends when it closes.
    void RunTreeMenu(QTreeWidget* tree, const QPoint& pos, void (KVO::*fill)(QMenu&, QTreeWidgetItem*));
    void FillMainTreeMenu(QMenu& menu, QTreeWidgetItem* item);
    void FillRawTreeMenu(QMenu& menu, QTreeWidgetItem* item);
    void FillBusCfgTreeMenu(QMenu& menu, QTreeWidgetItem* item);

    // The dialogs, each a window of its own.
    std::unique_ptr<AboutDialog> aboutDialog_;           // owned
    std::unique_ptr<Legend> legend_;                     // owned
    std::unique_ptr<DialogLoadFolder> loadFolderDialog_; // owned
    std::unique_ptr<DialogFiles> filesDialog_;           // owned
    std::unique_ptr<DlgSettings> settingsDialog_;        // owned
    std::unique_ptr<DialogExportDbcLdf> exportDialog_;   // owned
    std::unique_ptr<PduLayout> pduLayout_;               // owned

    Ui::KVOClass ui_;
    QTreeWidget* trees_[9] = {}; // not owned; the form's trees, used by the find
    QProgressBar* progressBar_ = nullptr; // not owned; a child of the status bar
    QPushButton* cancelParseButton_ = nullptr; // not owned; a child of the status bar
    // Beside the bar while files are opened: stops opening after the file
    // being read.
    QPushButton* cancelOpenButton_ = nullptr; // not owned; a child of the status bar
    bool batchRunning_ = false;   // files of one open action are being loaded
    bool batchCancelled_ = false; // and the user cancelled the rest
    QTimer* viewParseTimer_ = nullptr;         // not owned; a child of the window
    bool viewParseRunning_ = false;            // the XML views' files are parsed on their own thread

    KvoSession session_;
    SdfWriter sdfWriter_;

    std::vector<TwData> mainTreeRecords_;
    std::vector<TwData> paramTreeRecords_;
    std::vector<NetObjectRef> netObjectRefs_;
    // The collections behind the "PDUs (diagnostic)" items; freed with the tree.
    std::vector<std::unique_ptr<INetFrameDiagnostic>> frameCollections_; // owned
    // The messages that the request and response trees show.
    IUDSFunction* shownRequest_ = nullptr;          // not owned
    // The main tree's item made current and shown, until the events of that
    // change are handled; and the one whose press did so, which the click
    // that follows does not show again. Only compared.
    QTreeWidgetItem* mainItemMadeCurrent_ = nullptr;  // not owned
    QTreeWidgetItem* mainItemShownOnPress_ = nullptr; // not owned
    IUDSFunction* shownPositiveResponse_ = nullptr; // not owned
    IUDSFunction* shownNegativeResponse_ = nullptr; // not owned
    // The request, positive and negative response trees, in that order.
    QTreeWidget* paramTrees_[3] = {}; // not owned; the form's trees

    // The session boxes: the sessions by id, and the box of each id.
    std::map<int, std::string> diagnosticSessionNames_;
    std::map<QCheckBox*, int> sessionBoxes_; // boxes not owned; children of the form

    // One open editor of the edit mode. Every road that deletes tree items
    // drops the edit of that tree first, so the item never dangles.
    struct ItemEdit {
        QTreeWidgetItem* item = nullptr; // not owned; null when no editor is open
        int column = 0;
        QString savedText; // the cell's text before the edit, given back when nothing is written
        QString startText; // the text the editor opened with
    };
    ItemEdit mainEdit_;
    ItemEdit paramEdit_;
    IUDSFunction* paramEditFunction_ = nullptr; // not owned; the message of the edited tree

    uint64_t findPosition_ = 0;
    // Not owned; items of the searched tree. Every operation that deletes
    // tree items calls ClearFindResults first, so none is ever left dangling.
    QList<QTreeWidgetItem*> findResults_;
    QList<IParam*> rawDataParams_;         // not owned
    QTreeWidgetItem* scopedFindRoot_ = nullptr; // not owned; an item of treeWidget_Extended

    std::map<std::string, QIcon> treeIcons_;
    ConfigurationFile* configuration_ = nullptr; // not owned
    int launchMode_ = WindowMode;
    KvoDisplaySettings settings_;
    bool modified_ = false;
    uint32_t lastProgressPaint_ = 0; // tick of the last repaint of a build
    bool readRunning_ = false;       // a library read runs on its own thread
    DtcHeaderLabels dtcHeader_;
    uint64_t expertTotal_ = 0; // elements of the running Extended View build
    uint64_t expertBuilt_ = 0; // elements built so far
    // The Extended View build in slices under way and whether it logs its
    // time at the end.
    std::unique_ptr<ExpertTreeBuild> expertBuild_;
    // The AUTOSAR View's build in slices under way, its timer and busy cursor.
    std::unique_ptr<AutosarTreeBuild> autosarBuild_;
    QTimer* autosarSliceTimer_ = nullptr; // not owned; a child of the window
    bool autosarBusyCursor_ = false;
    bool expertBuildLogsTime_ = false;
    bool expertBusyCursor_ = false; // the build's busy cursor is set
    uint32_t expertBuildStart_ = 0;  // tick of its start
    QTimer* expertSliceTimer_ = nullptr; // not owned; a child of the window
    // The looks of the Extended View's items, kept while items use them.
    std::vector<std::unique_ptr<ExpertLook>> expertLooks_;
    // Builds of more elements run in slices of about this many milliseconds.
    uint64_t expertSliceLimit_ = 100000;
    uint32_t expertSliceMs_ = 40;
    // The AUTOSAR View's builds of more elements run in such slices.
    uint64_t autosarSliceLimit_ = 100000;
};
