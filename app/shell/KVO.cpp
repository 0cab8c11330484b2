/*
 * Runs the main window: it wires log, settings, library session and tree views together and takes
 * them down again. The constructor installs the log sink, applies the settings, binds the library
 * and then prepares the views. Settings travel both ways: ApplySettings moves them from the
 * configuration into the widgets and settings_, and CollectConfiguration gathers them again before
 * a save. Closing goes through closeEvent, ConfirmUnsavedEdits and Shutdown, which stops the
 * parse, saves, unloads the library and ends the event loop.
 */
#include "KVO.h"

#include "AboutDialog.h"
#include "ConfigurationFile.h"
#include "DialogFiles.h"
#include "export/DialogExportDbcLdf.h"
#include "views/AutosarTreeBuild.h"
#include "views/ExpertTreeBuild.h"
#include "views/PduLayout.h"
#include "DialogLoadFolder.h"
#include "DlgSettings.h"
#include "Legend.h"
#include "LibraryText.h"
#include "ProgramInfo.h"
#include "Resources.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigArxmlFile.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/IQuarvel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTabBar>
#include <QTimer>

#include <cstdint>

namespace {

const char* OnOff(bool on)
{
    return on ? "1" : "0";
}

std::string ProgramTitle()
{
    return std::string(KvoProductName) + " ver." + KvoVersion;
}

QString WindowTitle(bool modified)
{
    QString title = QString::fromLatin1(ProgramTitle().c_str());
    if (modified) {
        title += QLatin1Char('*');
    }
    return title;
}

} // namespace

// The configuration may be null: the window then keeps its initial settings, and SaveConfiguration
// reports false without writing anything.
KVO::KVO(ConfigurationFile* configuration, int launchMode, QWidget* parent)
    : QMainWindow(parent),
      aboutDialog_(std::make_unique<AboutDialog>()),
      legend_(std::make_unique<Legend>()),
      loadFolderDialog_(std::make_unique<DialogLoadFolder>()),
      filesDialog_(std::make_unique<DialogFiles>()),
      settingsDialog_(std::make_unique<DlgSettings>()),
      exportDialog_(std::make_unique<DialogExportDbcLdf>()),
      pduLayout_(std::make_unique<PduLayout>()),
      session_(configuration),
      configuration_(configuration),
      launchMode_(launchMode)
{
    // Comes first because the window icon below is read from a ":/" resource path.
    InitKvoResources();
    ui_.setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/KVO/KVO-logo")));

    // Installed after setupUi, because AppendLogLine writes into the log browser and status bar,
    // and before the settings and the library, so that what they log shows in the window.
    NanoLogger::Instance().SetCallback(
        [this](const char* text, NanoLogger::LogLevel level, bool useColour, const NanoLogger::Colour& colour) {
            AppendLogLine(text, level, useColour, colour);
        },
        NanoLogger::ToCallback1);

    ApplySettings();
    setWindowTitle(WindowTitle(false));

    session_.BindAndReport();
    // While a file is read, the window shows which one and keeps painting.
    session_.SetBeforeReadCallback([this]() { RepaintNow(); });
    session_.SetReadRunner([this](const std::function<void()>& read) { RunLibraryRead(read); });

    // The parts that need no library are set up in any case, so that the
    // trees, the find and the progress bar behave alike with and without it.
    LoadTreeIcons();
    trees_[0] = ui_.treeWidget_Main;
    trees_[1] = ui_.treeWidget_DTCS;
    trees_[2] = ui_.treeWidget_NRC;
    trees_[3] = ui_.treeWidget_NetCfg;
    trees_[4] = ui_.treeWidget_Autosar;
    trees_[5] = ui_.treeWidget_Extended;
    trees_[6] = ui_.treeWidget_Req;
    trees_[7] = ui_.treeWidget_Pos;
    trees_[8] = ui_.treeWidget_Neg;
    CreateProgressBar();
    SetupUdsView();
    SetupNetConfigView();
    SetupAutosarView();
    SetupExtendedView();
    SetupExportViews();

    // The shortcuts exist only in window mode. Each is an action added to the window itself, so it
    // works without a menu entry as long as this window is the active one.
    if (launchMode_ == WindowMode) {
        const auto addShortcut = [this](const QKeySequence& keys, void (KVO::*slot)()) {
            auto* action = new QAction(this);
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
            connect(action, &QAction::triggered, this, slot);
            addAction(action);
        };
        addShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), &KVO::CopyShortcutHandler);
        addShortcut(QKeySequence(Qt::CTRL | Qt::Key_V), &KVO::PasteShortcutHandler);
        addShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &KVO::on_actionSave_triggered);
    }

    SetNRCTree();
    SetDiagnosticSessionMap();
    // A menu in the menu bar is shown or hidden through its menuAction, not through the menu
    // widget.
    ui_.menuBusConfig->menuAction()->setVisible(false);
    ui_.menuARXML->menuAction()->setVisible(false);
    // Hiding a tab keeps the indexes of the others, so constants such as TabAutosar stay valid;
    // removing it would shift them.
    ui_.tabWidget->setTabVisible(TabDtc, false);
    ui_.tabWidget->setTabVisible(TabNrc, false);
    // Set by hand once: ApplySettings has already ticked the edit action, before the connection
    // below existed to react to it.
    ui_.actionCreate_ECU->setVisible(ui_.actionEditMode->isChecked());
    // The edit mode follows its action however it is switched.
    connect(ui_.actionEditMode, &QAction::toggled, this, [this](bool on) {
        settings_.EditMode = on;
        ui_.actionCreate_ECU->setVisible(on);
    });
    // Straight to the action: the dock also reports while the window is being destroyed.
    connect(ui_.dockWidget_Log, &QDockWidget::visibilityChanged, ui_.actionLog_info, &QAction::setChecked);
    // Lets a long list scroll in one column instead of spreading over several.
    ui_.menuRecentFiles->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
    ui_.menuRecentFiles->setToolTipsVisible(true);

    // Each run starts with an empty file list.
    if (configuration_ != nullptr) {
        configuration_->ClearFiles();
    }
}

KVO::~KVO()
{
    // The Extended View's items read their elements whenever the view asks:
    // they go before the document does.
    CancelExpertBuild();
    CancelAutosarBuild();
    // A parse of the views' files stops; the document waits for its thread.
    CancelViewParse();
    ui_.treeWidget_Extended->clear();
    // Children that report while they are destroyed must not reach a window
    // whose members are gone.
    for (QObject* child : findChildren<QObject*>()) {
        // Cuts the connections from the child to this window, including the lambdas that were
        // connected with this as their context. The link from the log dock to its action has
        // another receiver and remains.
        child->disconnect(this);
    }
    // The sink captures this window; it must not outlive it.
    NanoLogger::Instance().SetCallback(NanoLogger::Callback(), NanoLogger::ToCallback1);

    filesDialog_.reset();
    loadFolderDialog_.reset();
    legend_.reset();
    aboutDialog_.reset();
    settingsDialog_.reset();
    // Does nothing after a normal close, since Shutdown has unbound the library by then. Otherwise
    // it unloads here, while the export dialog and the PDU layout still exist.
    UnloadLibrary();
    exportDialog_.reset();
    pduLayout_.reset();
}

bool KVO::BindLibrary()
{
    return session_.Bind();
}

void KVO::UnloadLibrary()
{
    if (!session_.IsBound()) {
        return;
    }
    // Nothing of the views may point into the library once it is gone.
    ReleaseLibraryHolders();
    session_.Unbind();
}

void KVO::SetLibraryFolder(const std::string& folder)
{
    KvoSession::SetLibraryFolder(folder);
}

void KVO::CreateProgressBar()
{
    progressBar_ = new QProgressBar(statusBar());
    progressBar_->setAlignment(Qt::AlignRight);
    progressBar_->setMaximumWidth(400);
    progressBar_->setMaximum(100);
    progressBar_->setValue(0);
    // Permanent widgets stay visible while a status message is shown; ordinary ones would be
    // hidden by each log line, which AppendLogLine also sends to the status bar.
    statusBar()->addPermanentWidget(progressBar_, 0);
    // Beside the bar while the XML views' files are parsed.
    cancelParseButton_ = new QPushButton(QStringLiteral("Cancel"), statusBar());
    cancelParseButton_->setToolTip(QStringLiteral("Stop parsing the files of the XML views"));
    cancelParseButton_->hide();
    statusBar()->addPermanentWidget(cancelParseButton_, 0);
    connect(cancelParseButton_, &QPushButton::clicked, this, [this]() {
        // A click that arrives when no parse is running neither cancels nor logs anything.
        if (viewParseRunning_) {
            CancelViewParse();
            NanoLogger::Instance().LogInfo("Parsing of the XML views' files cancelled");
        }
    });
    cancelOpenButton_ = new QPushButton(QStringLiteral("Cancel"), statusBar());
    cancelOpenButton_->setToolTip(QStringLiteral("Stop opening files after the one being read"));
    cancelOpenButton_->hide();
    statusBar()->addPermanentWidget(cancelOpenButton_, 0);
    connect(cancelOpenButton_, &QPushButton::clicked, this, [this]() { CancelOpening(); });
    viewParseTimer_ = new QTimer(this);
    // Once started, the timer has the window look at the parse about 20 times a second from its
    // own thread, so the views are not touched from the parsing thread.
    viewParseTimer_->setInterval(50);
    connect(viewParseTimer_, &QTimer::timeout, this, [this]() { PollViewParse(); });
    // A click on the XML view's tab that is already shown (after a cancelled
    // parse its tree is empty) starts its parse again; a shown tree stays.
    connect(ui_.tabWidget->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        // Qt sends this signal before it switches tabs, so a click on another tab still differs
        // from the current index and is not handled here.
        if (index == ui_.tabWidget->currentIndex() && (index == TabAutosar || index == TabExtended)) {
            ShowCurrentXmlView();
        }
    });
}

// Title and flag change together here; the flag decides whether ConfirmUnsavedEdits asks before
// the window closes.
void KVO::UpdateWindowTitle(bool modified)
{
    setWindowTitle(WindowTitle(modified));
    modified_ = modified;
}

// Moves the configuration into the widgets and settings_. Base, byte order and sorting are
// compared with the current values first, so applying unchanged settings again causes no refresh
// or rebuild of the UDS trees for them.
void KVO::ApplySettings()
{
    if (configuration_ == nullptr) {
        return;
    }
    ConfigurationFile& config = *configuration_;

    ui_.checkBox_FindCaseSensitive->setChecked(config.GetSettingFlag("Find", "CaseSensitive", false));
    ui_.checkBox_FindFullMatch->setChecked(config.GetSettingFlag("Find", "FullMatch", false));
    ui_.checkBox_FindValues->setChecked(config.GetSettingFlag("Find", "Values", true));
    ui_.lineEdit_Find->setText(TextFromBytes(config.GetSettingText("Find", "Text")));
    ui_.checkBox_findByRawData->setChecked(config.GetSettingFlag("Find", "ByRawData", false));

    const bool valuesInHex = config.GetSettingFlag("Display", "ValuesInHex", true);
    if (valuesInHex != settings_.ValuesInHex) {
        // A value typed in the other base would be read in this one.
        DropParamEdit();
        // Stored before the refresh below, so that the trees are redrawn with the new base already
        // in force.
        settings_.ValuesInHex = valuesInHex;
        if (session_.GetDiagnoseLib() != nullptr) {
            const std::pair<IUDSFunction*, QTreeWidget*> shown[] = {{shownNegativeResponse_, ui_.treeWidget_Neg},
                {shownPositiveResponse_, ui_.treeWidget_Pos}, {shownRequest_, ui_.treeWidget_Req}};
            for (const auto& [function, tree] : shown) {
                // Null where no request or response is on show; that tree is skipped.
                if (function != nullptr) {
                    RefreshParamTreeValues(function, tree);
                }
            }
        }
    }
    settings_.ShowFullPaths = config.GetSettingFlag("Display", "ShowFullPaths", false);
    settings_.ShowIcons = config.GetSettingFlag("Display", "ShowIcons", true);
    settings_.ShowServiceIDs = config.GetSettingFlag("Display", "ShowServiceIDs", true);
    settings_.ShowSourceFiles = config.GetSettingFlag("Display", "ShowSourceFiles", false);

    int32_t byteOrder = 0;
    if (config.GetByteOrderSetting(byteOrder) && byteOrder != settings_.ByteOrder) {
        // The setting's codes run opposite to the library's: setting 1 is passed on as 2
        // (low-high), any other value as 1 (high-low). The tree is rebuilt afterwards because its
        // content was made under the old order.
        settings_.ByteOrder = byteOrder;
        if (IDiagnoseLib* library = session_.GetDiagnoseLib()) {
            // The library's codes: 1 high-low (Motorola), 2 low-high (Intel).
            library->SetByteOrder(settings_.ByteOrder == 1 ? 2 : 1);
            BuildUdsMainTree(false);
        }
    }

    // Passed on rather than stored here, because the callee compares with settings_ itself and
    // rebuilds the tree on a change. Assigning settings_.ServiceSortingSID first would suppress
    // that rebuild.
    ApplyServiceSorting(config.GetSettingFlag("Display", "ServiceSortingSID", false));

    settings_.CompactArxmls = config.GetSettingFlag("ExpertMode", "CompactArxmls", true);
    settings_.ShowUnresolvedRefs = config.GetSettingFlag("ExpertMode", "ShowUnresolvedRefs", false);
    settings_.UseInternalBasicTypesStub = config.GetSettingFlag("ExpertMode", "UseInternalBasicTypesStub", false);
    ui_.lineEdit_XPath->setText(TextFromBytes(config.GetSettingText("ExpertMode", "XPath")));

    settings_.EditMode = config.GetSettingFlag("EditMode", "EditMode", false);
    // On a later call a changed tick also fires the toggled handler, which shows or hides the ECU
    // action; in the constructor that handler is not connected yet.
    ui_.actionEditMode->setChecked(settings_.EditMode);

    ui_.treeWidget_Extended->setColumnHidden(2, !settings_.ShowSourceFiles);

    RebuildRecentFilesMenu();
}

// Gathers the current state under "Section/Key" names. The find options and the XPath are read
// from their widgets, which hold the live value; the rest comes from settings_.
void KVO::CollectConfiguration()
{
    if (configuration_ == nullptr) {
        return;
    }
    const std::map<std::string, std::string> values = {
        {"Find/CaseSensitive", OnOff(ui_.checkBox_FindCaseSensitive->isChecked())},
        {"Find/FullMatch", OnOff(ui_.checkBox_FindFullMatch->isChecked())},
        {"Find/Values", OnOff(ui_.checkBox_FindValues->isChecked())},
        {"Find/ByRawData", OnOff(ui_.checkBox_findByRawData->isChecked())},
        {"Find/Text", BytesFromText(ui_.lineEdit_Find->text())},
        {"Display/ValuesInHex", OnOff(settings_.ValuesInHex)},
        {"Display/ShowFullPaths", OnOff(settings_.ShowFullPaths)},
        {"Display/ShowIcons", OnOff(settings_.ShowIcons)},
        {"Display/ShowServiceIDs", OnOff(settings_.ShowServiceIDs)},
        {"Display/ServiceSortingSID", OnOff(settings_.ServiceSortingSID)},
        {"Display/ShowSourceFiles", OnOff(settings_.ShowSourceFiles)},
        {"Display/ByteOrder", std::to_string(settings_.ByteOrder)},
        {"ExpertMode/CompactArxmls", OnOff(settings_.CompactArxmls)},
        {"ExpertMode/ShowUnresolvedRefs", OnOff(settings_.ShowUnresolvedRefs)},
        {"ExpertMode/UseInternalBasicTypesStub", OnOff(settings_.UseInternalBasicTypesStub)},
        {"ExpertMode/XPath", BytesFromText(ui_.lineEdit_XPath->text())},
        {"EditMode/EditMode", OnOff(settings_.EditMode)},
    };
    // Every setting of the table is written; one the window does not hold gets an empty value.
    for (const ConfigurationSetting& setting : ConfigurationFile::Settings()) {
        const auto value = values.find(std::string(setting.section) + "/" + setting.key);
        // A setting newly added to the table therefore needs an entry in the map above, or each
        // save would blank it.
        configuration_->SetSetting(setting, value != values.end() ? value->second : std::string());
    }
}

bool KVO::SaveConfiguration()
{
    if (configuration_ == nullptr) {
        return false;
    }
    // Without this step the file would get the values of the last load instead of what the window
    // shows now.
    CollectConfiguration();
    return configuration_->Save(KvoVersion, KvoConfigurationRoot);
}

void KVO::ApplyServiceSorting(bool on)
{
    // The early return makes repeated calls cheap: only a real change drops the find results and
    // rebuilds the tree.
    if (on == settings_.ServiceSortingSID) {
        return;
    }
    settings_.ServiceSortingSID = on;
    ClearFindResults();
    if (session_.GetDiagnoseLib() != nullptr) {
        // Override cursors form a stack, so each one set needs its own restore, or the wait cursor
        // would stay.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        BuildUdsMainTree(false);
        QApplication::restoreOverrideCursor();
    }
}

void KVO::Shutdown()
{
    // No thread of the window's may outlive it.
    CancelViewParse();
    if (XmlDocumentRoot* document = session_.GetDocumentRoot()) {
        document->DropCancelledParse(true);
    }
    // The settings are read from the widgets, so this has to happen while the window is still
    // whole.
    SaveConfiguration();
    UnloadLibrary();
    // Only asks the event loop to end; control returns to closeEvent, which then accepts the
    // event.
    QCoreApplication::quit();
}

// True means that closing may go on. Ok continues without saving. The two export answers return
// the export's own result, so an export that reports false keeps the window open with its edits.
bool KVO::ConfirmUnsavedEdits()
{
    if (!modified_) {
        return true;
    }
    switch (PromptNotSavedChanges()) {
    case QMessageBox::Ok:
        return true;
    // This is the button labelled "Save As"; the plain Save below writes to the workspace path
    // instead.
    case QMessageBox::SaveAll:
        return ExportXZEL();
    case QMessageBox::Save:
        return ExportAll(session_.GetWorkspacePath());
    // Cancel ends up here, and so does dismissing the box with Escape, which Qt reports as Cancel.
    default:
        return false;
    }
}

int KVO::PromptNotSavedChanges()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("UDS tree modified"),
        QStringLiteral("UDS tree modified, you will lost all not exported changes"), QMessageBox::NoButton, this);
    // Without a workspace path there is no place for a plain Save, so only "Save As", Ok and
    // Cancel are offered.
    if (session_.GetWorkspacePath().empty()) {
        box.setStandardButtons(QMessageBox::SaveAll | QMessageBox::Ok | QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::SaveAll | QMessageBox::Save | QMessageBox::Ok);
        box.addButton(QMessageBox::Cancel);
    }
    box.button(QMessageBox::SaveAll)->setText(QStringLiteral("Save As"));
    return RunMessageBox(box);
}

void KVO::closeEvent(QCloseEvent* event)
{
    // The library is busy on another thread; it cannot be unloaded now.
    if (readRunning_ || !ConfirmUnsavedEdits()) {
        event->ignore();
        return;
    }
    Shutdown();
    event->accept();
}

int KVO::RunMessageBox(QMessageBox& box)
{
    return box.exec();
}

void KVO::RunMenu(QMenu& menu, const QPoint& globalPosition)
{
    menu.exec(globalPosition);
}

QString KVO::AskSaveFileName(const QString& title, const QString& filter, QString* selectedFilter)
{
    // The result is empty when the user cancels. The chosen name filter is written to
    // selectedFilter when that is not null.
    return QFileDialog::getSaveFileName(nullptr, title, QString(), filter, selectedFilter);
}

QStringList KVO::AskOpenFileNames(const QString& title, const QStringList& filters)
{
    QFileDialog dialog(this, title);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(filters);
    // Cancelling gives an empty list, so callers need no separate flag for it.
    if (dialog.exec() != QDialog::Accepted) {
        return QStringList();
    }
    return dialog.selectedFiles();
}

int KVO::RunDialog(QDialog& dialog)
{
    return dialog.exec();
}

// Decides by the dock's visibility rather than by the action's tick, which a click may already
// have flipped; the tick is then set to match.
void KVO::on_actionLog_info_triggered()
{
    QDockWidget* dock = ui_.dockWidget_Log;
    if (dock->isVisible()) {
        dock->hide();
        ui_.actionLog_info->setChecked(false);
    } else {
        dock->setWidget(ui_.dockWidgetContents);
        // A log window that was floating comes back docked.
        dock->setFloating(false);
        dock->show();
        ui_.actionLog_info->setChecked(true);
    }
    // Runs in both branches, so a dock hidden now is also placed at the bottom for its next
    // showing.
    addDockWidget(Qt::BottomDockWidgetArea, dock);
}

// Adds one line to the log browser and repeats it in the status bar. It works on widgets, which Qt
// allows only on the GUI thread. The given colour counts only with useColour; otherwise the level
// decides.
void KVO::AppendLogLine(const char* text, NanoLogger::LogLevel level, bool useColour, const NanoLogger::Colour& colour)
{
    const NanoLogger::Colour rgb = useColour ? colour : NanoLogger::WindowColour(level);
    const QColor lineColour(rgb[0], rgb[1], rgb[2]);
    const QString line = TextFromBytes(text);

    // Inserted as plain text: a library text such as "<b>" must show as written.
    QTextBrowser* log = ui_.textBrowser_Log;
    log->setTextColor(lineColour);
    // A cursor of its own on the document, so text goes to the end wherever the user has clicked
    // or selected in the log.
    QTextCursor cursor(log->document());
    cursor.movePosition(QTextCursor::End);
    // The first line uses the block that an empty document already has; a new block there would
    // leave a blank line on top.
    if (!log->document()->isEmpty()) {
        cursor.insertBlock();
    }
    QTextCharFormat format;
    format.setForeground(lineColour);
    cursor.insertText(line, format);
    // Scrolled after the insertion, when the maximum already includes the new line.
    log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());

    // Given no timeout, so the text stays until another message replaces it.
    statusBar()->showMessage(line);
}
