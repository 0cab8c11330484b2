// The window side of the road of a file from the open dialogs to the
// library (the session does the loading), and the clearing of everything loaded.
#include "KVO.h"

#include "FileRoad.h"
#include "LibraryText.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetDataBase.h"

#include "xml/NanoXML.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

#include <system_error>
#include <thread>

QStringList KVO::BuildOpenFileFilters()
{
    return OpenFileFilters();
}

std::vector<std::string> KVO::GetLoadFolderFormats()
{
    return LoadFolderFormats();
}

bool KVO::IsNewFile(const std::string& path) const
{
    return session_.IsNewFile(path);
}

bool KVO::RegisterLoadedFile(const std::string& path)
{
    return session_.RegisterLoadedFile(path);
}

void KVO::ShowMenusForLoadedFiles()
{
    size_t arxmlFiles = 0;
    bool busFiles = false;
    bool diagnosticFiles = false;
    bool workspaces = false;
    for (const LoadedFile& file : session_.GetLoadedFiles()) {
        if (!file.loaded) {
            continue;
        }
        const FileKind kind = KvoSession::KindOf(file.path);
        arxmlFiles += kind == FileKind::Arxml ? 1 : 0;
        busFiles = busFiles || kind == FileKind::Dbc || kind == FileKind::Ldf;
        diagnosticFiles = diagnosticFiles || IsDiagnosticFile(kind);
        workspaces = workspaces || kind == FileKind::Workspace;
    }
    // A workspace brings what it held: DBC and LDF networks, a diagnostic model.
    if (workspaces) {
        busFiles = busFiles || HasBusNetwork();
        const IDiagnoseLib* library = GetDiagnoseLib();
        diagnosticFiles = diagnosticFiles || (library != nullptr && library->GetEcuCount() > 0);
    }
    if (arxmlFiles > 0) {
        ui_.menuARXML->menuAction()->setVisible(true);
    }
    // The ECU extract needs two ARXML files.
    if (arxmlFiles > 1) {
        ui_.actionExport_ECU_Extract_file->setVisible(true);
    }
    if (busFiles) {
        ui_.actionExportDbcLdf->setVisible(true);
    }
    if (diagnosticFiles) {
        ui_.tabWidget->setTabVisible(TabDtc, true);
        ui_.tabWidget->setTabVisible(TabNrc, true);
    }
}

bool KVO::HasBusNetwork() const
{
    const INetConfig* config = GetNetConfig();
    if (config == nullptr) {
        return false;
    }
    for (size_t i = 0; i < config->GetDataBaseCount(); ++i) {
        const INetDataBase* dataBase = config->GetDataBase(i);
        if (dataBase != nullptr &&
            (dataBase->GetProtocol() == NetProtocol::Can || dataBase->GetProtocol() == NetProtocol::Lin)) {
            return true;
        }
    }
    return false;
}

void KVO::ShowLoadedView(FileView view)
{
    switch (view) {
    case FileView::Diagnostics:
        ui_.tabWidget->setCurrentIndex(TabUds);
        break;
    case FileView::Network:
        ui_.tabWidget->setCurrentIndex(TabNetConfig);
        break;
    case FileView::None:
        break;
    }
}

bool KVO::LoadFile(const std::string& path, size_t number, size_t count, bool load,
                   const std::vector<std::string>* exclusions)
{
    const LoadOutcome outcome = session_.LoadFile(path, number, count, load, exclusions);
    if (!load) {
        return outcome.loaded;
    }
    ShowLoadedView(outcome.view);
    if (outcome.loaded) {
        RebuildRecentFilesMenu();
        ShowMenusForLoadedFiles();
    }
    return outcome.loaded;
}

void KVO::RepaintNow()
{
    if (isVisible()) {
        repaint();
    }
}

namespace {

// While a library read runs the window takes its events, but the user's
// clicks and keys reach only the given button (Cancel): nothing else may
// start while the library is busy on the reader's thread.
class InputOnlyFor : public QObject {
public:
    explicit InputOnlyFor(QWidget* allowed) : allowed_(allowed) { qApp->installEventFilter(this); }
    ~InputOnlyFor() override { qApp->removeEventFilter(this); }
    InputOnlyFor(const InputOnlyFor&) = delete;
    InputOnlyFor& operator=(const InputOnlyFor&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Drop:
            return !IsAllowed(watched);
        default:
            return false;
        }
    }

private:
    bool IsAllowed(QObject* watched) const
    {
        if (allowed_ == nullptr || !allowed_->isVisible()) {
            return false;
        }
        // The button itself; events go first to its window, then to it.
        const QObject* window = allowed_->window()->windowHandle();
        return watched == allowed_ || watched == window;
    }

    QWidget* allowed_;
};

} // namespace

void KVO::RunLibraryRead(const std::function<void()>& read)
{
    if (!isVisible() || readRunning_) {
        read();
        return;
    }
    QEventLoop loop;
    std::thread worker;
    try {
        worker = std::thread([&read, &loop]() {
            read();
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        read();
        return;
    }
    readRunning_ = true;
    // How long a read takes is unknown: the bar shows that work goes on.
    const int value = progressBar_ != nullptr ? progressBar_->value() : 0;
    if (progressBar_ != nullptr) {
        progressBar_->setRange(0, 0);
    }
    // Files being opened can be cancelled: the read under way ends (the
    // library cannot stop it halfway), the files after it are not read.
    const bool cancellable = batchRunning_ && cancelOpenButton_ != nullptr;
    if (cancellable) {
        cancelOpenButton_->setEnabled(!batchCancelled_);
        cancelOpenButton_->show();
    }
    {
        const InputOnlyFor onlyCancel(cancellable ? cancelOpenButton_ : nullptr);
        loop.exec();
    }
    worker.join();
    if (cancellable) {
        cancelOpenButton_->hide();
    }
    if (progressBar_ != nullptr) {
        progressBar_->setRange(0, 100);
        progressBar_->setValue(value);
    }
    readRunning_ = false;
}

void KVO::CancelOpening()
{
    if (!batchRunning_ || batchCancelled_) {
        return;
    }
    batchCancelled_ = true;
    if (cancelOpenButton_ != nullptr) {
        cancelOpenButton_->setEnabled(false);
    }
    NanoLogger::Instance().LogInfo("Opening cancelled: the file being read is read to its end, no further file is read");
}

void KVO::LoadBatch(size_t count, const std::function<void(size_t index)>& loadOne)
{
    // A batch started from within another one's read cannot happen (input
    // reaches only Cancel meanwhile); should it, it runs as one.
    const bool outer = !batchRunning_;
    batchRunning_ = true;
    if (outer) {
        batchCancelled_ = false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetProgress(0);
    for (size_t i = 0; i < count && !batchCancelled_; ++i) {
        loadOne(i);
        SetProgress(static_cast<int>((i + 1) * 100 / count));
        RepaintNow();
    }
    RebuildViews();
    QApplication::restoreOverrideCursor();
    if (outer) {
        batchRunning_ = false;
        batchCancelled_ = false;
    }
}

void KVO::LoadFileBatch(const std::vector<std::string>& paths)
{
    LoadBatch(paths.size(), [this, &paths](size_t i) { LoadFile(paths[i], i + 1, paths.size(), true, nullptr); });
}

void KVO::OpenFileDialog(bool add)
{
    const QStringList selected = AskOpenFileNames(QStringLiteral("Open diagnostic database"), BuildOpenFileFilters());
    if (selected.isEmpty()) {
        return;
    }
    if (!add) {
        ClearDatabase();
    }
    const size_t count = static_cast<size_t>(selected.size());
    LoadBatch(count, [this, &selected, count](size_t i) {
        if (LoadFile(BytesFromText(selected[static_cast<int>(i)]), i + 1, count, true, nullptr)) {
            UpdateWindowTitle(false);
        }
    });
}

void KVO::OpenFileList(const QStringList& paths)
{
    if (!paths.isEmpty() && !ConfirmUnsavedEdits()) {
        return;
    }
    std::vector<std::string> list;
    for (const QString& path : paths) {
        list.push_back(BytesFromText(path));
    }
    LoadFileBatch(list);
}

void KVO::OpenRecentFile(const std::string& path)
{
    if (!ConfirmUnsavedEdits()) {
        return;
    }
    LoadFileBatch({path});
}

void KVO::OpenConfiguredFiles(const std::vector<ConfFileData>& records)
{
    size_t number = 1;
    LoadBatch(records.size(), [this, &records, &number](size_t i) {
        const ConfFileData& record = records[i];
        std::vector<std::string> exclusions;
        for (const ConfFileData& child : record.children) {
            if (!child.use) {
                exclusions.push_back(child.path);
            }
        }
        LoadFile(record.path, number, records.size(), record.use, &exclusions);
        if (record.use) {
            ++number;
        }
    });
}

void KVO::RebuildRecentFilesMenu()
{
    ui_.menuRecentFiles->clear();
    if (configuration_ == nullptr) {
        return;
    }
    for (const std::string& path : configuration_->GetRecentFiles()) {
        const QString fullPath = TextFromBytes(path);
        QAction* action = ui_.menuRecentFiles->addAction(QFileInfo(fullPath).fileName());
        action->setToolTip(fullPath);
        action->setData(QByteArray(path.data(), static_cast<int>(path.size())));
        // Queued: loading rebuilds this menu, which deletes the action that fired.
        connect(
            action, &QAction::triggered, this, [this, path]() { OpenRecentFile(path); }, Qt::QueuedConnection);
    }
}

void KVO::ReleaseLibraryHolders()
{
    // Nothing that points at a library object outlives the objects: the find
    // state, the trees with their records and the dialogs that hold objects.
    ClearUdsTrees();
    ui_.treeWidget_DTCS->clear();
    ClearNetworkTree();
    ClearDetailTable();
    ClearExtendedTree();
    ClearAutosarTree();
    ReleaseExportViews();
}

void KVO::ClearDatabase()
{
    // A parse of the views' files goes with the document.
    CancelViewParse();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Nothing of the window may point at the library's objects once they are gone.
    ReleaseLibraryHolders();
    // Recreates the library objects; also empties the loaded-files list, the
    // workspace path and the configuration's file list.
    session_.Clear();

    // The trees are rebuilt from the empty library.
    BuildNetworkTree();
    BuildUdsMainTree(false);
    BuildDtcTree();
    ClearDetailTable();
    ClearExtendedTree();
    ui_.lineEdit_FileInfoExtended->clear();
    ClearAutosarTree();
    ui_.tableWidget_Autosar->clear();
    ui_.tableWidget_Autosar->setRowCount(0);
    ui_.tableWidget_Autosar->setColumnCount(0);
    ui_.tableWidget_AutosarVT->hide();
    ui_.lineEdit_FileInfoAutosar->clear();
    ClearSourceFiles();
    SetProgress(0);

    ui_.menuARXML->menuAction()->setVisible(false);
    ui_.actionExport_ECU_Extract_file->setVisible(false);
    ui_.actionExportDbcLdf->setVisible(false);
    ui_.tabWidget->setTabVisible(TabDtc, false);
    ui_.tabWidget->setTabVisible(TabNrc, false);
    // Whatever was edited went with the library's objects.
    UpdateWindowTitle(false);

    // The log window starts again with the one line that says so.
    ui_.textBrowser_Log->clear();
    NanoLogger::Instance().LogNotice("Database cleaned");
    QApplication::restoreOverrideCursor();
}
