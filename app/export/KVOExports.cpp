// The main window's exports: the whole workspace through the library's root
// object, single diagnostic objects through the diagnostic library, and the
// entries of the export dialogs.
#include "KVO.h"

#include "LibraryText.h"
#include "export/DialogExportDbcLdf.h"
#include "export/SaveTarget.h"
#include "views/PduLayout.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetDataBase.h"

#include "util/LogExcerpt.h"

#include <QApplication>

#include <algorithm>

namespace {

const QString SaveTitle = QStringLiteral("Save file (xZEL)");
const QString SaveFilter = QStringLiteral("xZEL files (*.xzel)");

} // namespace

// Writes the workspace to the path under a wait cursor. An empty path, as a cancelled dialog
// gives, returns false before the session is touched, and the window title is updated only after a
// successful write.
bool KVO::ExportAll(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool result = session_.ExportAll(path);
    QApplication::restoreOverrideCursor();
    if (result) {
        UpdateWindowTitle(false);
    }
    return result;
}

bool KVO::ExportXZEL()
{
    return ExportAll(BytesFromText(AskSavePath(SaveTitle, SaveFilter)));
}

// The suffix step runs on each answer, so a name typed without an extension gets that of the
// chosen filter, or of the first filter when none is reported. A cancelled dialog stays an empty
// path, which callers take as "write nothing".
QString KVO::AskSavePath(const QString& title, const QString& filter)
{
    QString selected;
    const QString path = AskSaveFileName(title, filter, &selected);
    return SaveTarget::WithFilterSuffix(path, selected.isEmpty() ? SaveTarget::FirstFilter(filter) : selected);
}

// One sign of content is enough: an entry in the main tree, a database in the container or a file
// that did load. The failed-load test has to come first, since the later checks could be met by
// what such loads left behind.
bool KVO::HasContentToSave() const
{
    // What failed loads left open is at most a part of their files.
    if (session_.OnlyFailedLoadsOpen()) {
        return false;
    }
    if (ui_.treeWidget_Main->topLevelItemCount() > 0) {
        return true;
    }
    if (INetConfig* config = GetNetConfig(); config != nullptr && config->GetDataBaseCount() > 0) {
        return true;
    }
    const std::vector<LoadedFile>& files = GetLoadedFiles();
    return std::any_of(files.begin(), files.end(), [](const LoadedFile& file) { return file.loaded; });
}

void KVO::on_actionXML_xZEL_triggered()
{
    ExportXZEL();
}

// Asks for a path even when the workspace already has one, unlike the plain save below.
void KVO::on_actionSave_As_triggered()
{
    if (HasContentToSave()) {
        ExportXZEL();
    } else {
        session_.TellNothingSaved();
    }
}

void KVO::on_actionSave_triggered()
{
    if (!HasContentToSave()) {
        session_.TellNothingSaved();
        return;
    }
    // A workspace without a path has to ask for one; a known path is written directly, without a
    // dialog or a suffix being added.
    if (GetWorkspacePath().empty()) {
        ExportXZEL();
    } else {
        ExportAll(GetWorkspacePath());
    }
}

// Shared body of the three diagnostic saves. The member pointer picks the library call, and Object
// is deduced from both arguments, so an object cannot be paired with the save call of another
// type.
template <typename Object>
void KVO::SaveDiagnosticObject(Object* object, bool (IDiagnoseLib::*save)(const char*, Object*))
{
    const std::string path = BytesFromText(AskSavePath(SaveTitle, SaveFilter));
    IDiagnoseLib* library = session_.GetDiagnoseLib();
    // A cancelled dialog writes nothing.
    if (library == nullptr || path.empty()) {
        return;
    }
    // A copy of the log from before the call, so that on failure just the lines this save added
    // are reported.
    const std::string before = library->GetLog();
    if (!(library->*save)(path.c_str(), object)) {
        NanoLogger& logger = NanoLogger::Instance();
        logger.LogError("Export failed: " + LogShownBytes(path));
        for (const std::string& line : AddedLogLines(before, library->GetLog())) {
            logger.LogError(line);
        }
    }
}

void KVO::SaveXML_xZEL_triggered(IECU* ecu)
{
    SaveDiagnosticObject(ecu, &IDiagnoseLib::SaveEcu);
}

void KVO::SaveXML_xZEL_triggered(IFunctionalClass* functionalClass)
{
    SaveDiagnosticObject(functionalClass, &IDiagnoseLib::SaveFunctionalClass);
}

void KVO::SaveXML_xZEL_triggered(IUDSService* udsServices)
{
    SaveDiagnosticObject(udsServices, &IDiagnoseLib::SaveService);
}

// Exports one network in the form its chosen extension asks for. True is returned only when the
// network's own DBC or LDF file was saved; an .sdf export reports its failure through the logger
// instead.
bool KVO::ExportBusNetwork(INetDataBase* dataBase)
{
    if (dataBase == nullptr) {
        return false;
    }
    const NetProtocol protocol = dataBase->GetProtocol();
    // An empty filter marks a protocol that has no export, so the user is not asked for a path
    // that could not be used.
    const QString filter = SaveTarget::BusExportFilter(protocol);
    if (filter.isEmpty()) {
        return false;
    }
    const std::string path = BytesFromText(AskSavePath(QStringLiteral("Export bus network"), filter));
    // A cancelled dialog writes nothing and has nothing to report.
    if (path.empty()) {
        return false;
    }
    // The typed extension decides, not the chosen filter: "net.sdf" typed under the dbc filter
    // writes the .sdf file, and "net.ldf" for a CAN network ends in the error below.
    switch (SaveTarget::Classify(protocol, path)) {
    case SaveTarget::Kind::Network: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool saved = KvoSession::SaveNetwork(*dataBase, path,
            [this](const std::function<void()>& save) { RunLibraryRead(save); });
        QApplication::restoreOverrideCursor();
        return saved;
    }
    case SaveTarget::Kind::Sdf:
        if (!ExportSdf(path)) {
            NanoLogger::Instance().LogError("Export failed: " + LogShownBytes(path));
        }
        return false;
    case SaveTarget::Kind::Invalid: break;
    }
    NanoLogger::Instance().LogError("Export : Invalid type for file : " + LogShownBytes(path));
    return false;
}

// Writes the databases of the whole container into one .sdf file, not just the network the export
// started from. Without a container the writer gets an empty list.
bool KVO::ExportSdf(const std::string& path)
{
    std::vector<INetDataBase*> databases;
    if (INetConfig* config = GetNetConfig()) {
        for (size_t i = 0; i < config->GetDataBaseCount(); ++i) {
            databases.push_back(config->GetDataBase(i));
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool written = false;
    // The lambda refers to locals and written is read right afterwards, so this relies on
    // RunLibraryRead returning only once the call is done.
    RunLibraryRead([&]() { written = sdfWriter_.WriteFile(path, databases); });
    QApplication::restoreOverrideCursor();
    // The lines are passed on whatever the result, so warnings of a successful write are shown
    // too.
    for (const std::string& line : sdfWriter_.GetLogLines()) {
        // A line shorter than five characters simply compares unequal and goes out as a warning.
        if (line.compare(0, 5, "ERROR") == 0) {
            NanoLogger::Instance().LogError(line);
        } else {
            NanoLogger::Instance().LogWarning(line);
        }
    }
    return written;
}

// Connects the dialog to this window's path asking, library runner and progress display. The
// callbacks capture this, so the window must outlive their use, and exportDialog_ must exist
// before the call.
void KVO::SetupExportViews()
{
    exportDialog_->SetSavePathAsker([this](const QString& title, const QString& filter) {
        return AskSavePath(title, filter);
    });
    exportDialog_->SetCallRunner([this](const std::function<void()>& call) { RunLibraryRead(call); });
    exportDialog_->SetProgress([this](size_t done, size_t total) { ShowBuildProgress(done, total); });
}

// Without a container FillNetworkTable returns at once, so the dialog is not shown.
void KVO::ShowDbcLdfExportDialog()
{
    exportDialog_->FillNetworkTable(GetNetConfig());
}

void KVO::ShowPduLayout(INetMessage* message)
{
    pduLayout_->ShowPdu(message);
    pduLayout_->show();
}

// Makes the dialog forget the container and gives the layout view null in place of its message,
// then hides both. The null checks allow a call before the views exist.
void KVO::ReleaseExportViews()
{
    if (exportDialog_ != nullptr) {
        exportDialog_->Release();
        exportDialog_->hide();
    }
    if (pduLayout_ != nullptr) {
        pduLayout_->ShowPdu(nullptr);
        pduLayout_->hide();
    }
}
