// The road of a file from the open dialogs to the library, and the clearing
// of everything loaded.
#include "KVO.h"

#include "FileRoad.h"
#include "LibraryText.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigArxmlFile.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/IQuarvel.h"

#include "util/Stopwatch.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>

#include <algorithm>

namespace {

bool IsExcluded(const std::vector<std::string>* exclusions, const std::string& name)
{
    return exclusions != nullptr && std::find(exclusions->begin(), exclusions->end(), name) != exclusions->end();
}

} // namespace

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
    return std::none_of(loadedFiles_.begin(), loadedFiles_.end(),
        [&path](const LoadedFile& file) { return file.path == path; });
}

bool KVO::RegisterLoadedFile(const std::string& path)
{
    // The list holds a path at most once.
    const auto listed = std::find_if(loadedFiles_.begin(), loadedFiles_.end(),
        [&path](const LoadedFile& file) { return file.path == path; });
    if (listed != loadedFiles_.end()) {
        if (listed->loaded) {
            return false;
        }
        // A file only registered gives way to the loaded one.
        loadedFiles_.erase(listed);
        if (configuration_ != nullptr) {
            const std::vector<ConfFileData> files = configuration_->GetFiles();
            const auto configured = std::find_if(files.begin(), files.end(),
                [&path](const ConfFileData& file) { return file.path == path; });
            if (configured != files.end()) {
                configuration_->RemoveFile(static_cast<size_t>(configured - files.begin()));
            }
        }
    }
    loadedFiles_.push_back({path, true});
    return true;
}

void KVO::ForgetFailedFile(const std::string& path)
{
    const auto listed = std::find_if(loadedFiles_.begin(), loadedFiles_.end(),
        [&path](const LoadedFile& file) { return file.path == path && file.loaded; });
    if (listed != loadedFiles_.end()) {
        loadedFiles_.erase(listed);
    }
}

void KVO::ShowMenusForLoadedFiles()
{
    size_t arxmlFiles = 0;
    bool busFiles = false;
    bool diagnosticFiles = false;
    for (const LoadedFile& file : loadedFiles_) {
        if (!file.loaded) {
            continue;
        }
        const FileKind kind = FileKindFromPath(file.path);
        arxmlFiles += kind == FileKind::Arxml ? 1 : 0;
        busFiles = busFiles || kind == FileKind::Dbc || kind == FileKind::Ldf;
        diagnosticFiles = diagnosticFiles || IsDiagnosticFile(kind);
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

void KVO::RecordPdxEntries(const std::string& path, const std::vector<std::string>* exclusions)
{
    if (configuration_ == nullptr || diagnoseLib_ == nullptr) {
        return;
    }
    const uint32_t count = diagnoseLib_->GetPdxEntryCount(path.c_str());
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = diagnoseLib_->GetPdxEntryName(path.c_str(), i);
        const std::string entry = name != nullptr ? name : "";
        configuration_->AddPdxEntry(entry, path, !IsExcluded(exclusions, entry));
    }
}

bool KVO::LoadThroughLibrary(const std::string& path, const std::vector<std::string>* exclusions)
{
    NanoLogger& logger = NanoLogger::Instance();
    const FileKind kind = FileKindFromPath(path);
    switch (kind) {
    case FileKind::Pdx: {
        std::vector<const char*> names;
        if (exclusions != nullptr) {
            for (const std::string& name : *exclusions) {
                names.push_back(name.c_str());
            }
        }
        const bool result = diagnoseLib_ != nullptr &&
                            diagnoseLib_->LoadPdxFile(path.c_str(), true, names.data(), names.size());
        ui_.tabWidget->setCurrentIndex(TabUds);
        return result;
    }
    case FileKind::Candela: {
        const bool result = diagnoseLib_ != nullptr && diagnoseLib_->LoadCandelaFile(path.c_str(), true);
        ui_.tabWidget->setCurrentIndex(TabUds);
        return result;
    }
    case FileKind::Odx: {
        const bool result = diagnoseLib_ != nullptr && diagnoseLib_->LoadOdxFile(path.c_str(), true);
        ui_.tabWidget->setCurrentIndex(TabUds);
        return result;
    }
    case FileKind::Workspace:
        return root_->LoadWorkspace(path.c_str());
    case FileKind::Dbc:
    case FileKind::Ldf:
    case FileKind::Arxml: {
        if (netConfig_ == nullptr) {
            return false;
        }
        const NetLoadResult code = kind == FileKind::Dbc   ? netConfig_->LoadDbc(path.c_str())
                                   : kind == FileKind::Ldf ? netConfig_->LoadLdf(path.c_str())
                                                           : netConfig_->LoadArxml(path.c_str());
        // A DBC file with unresolved references counts as loaded.
        const bool result = code == NetLoadResult::Ok || code == NetLoadResult::OkWithUnresolvedReferences;
        const std::string named = ToUpper(path) + " file: \"" + path + "\"";
        if (result) {
            logger.LogInfo("Succesufully opened " + named);
            logger.LogWarning(netConfig_->GetLog());
            ui_.tabWidget->setCurrentIndex(TabNetConfig);
        } else {
            logger.LogError("ERROR during opening " + named + " Error code: " +
                            std::to_string(static_cast<unsigned>(code)));
            logger.LogError(netConfig_->GetLog());
        }
        return result;
    }
    case FileKind::Unknown:
        break;
    }
    return false;
}

bool KVO::LoadFile(const std::string& path, size_t number, size_t count, bool load,
                   const std::vector<std::string>* exclusions)
{
    if (!load) {
        if (!IsNewFile(path)) {
            return false;
        }
        if (configuration_ != nullptr) {
            configuration_->AddFile(path, false);
        }
        loadedFiles_.push_back({path, false});
        if (FileKindFromPath(path) == FileKind::Pdx) {
            RecordPdxEntries(path, exclusions);
        }
        return true;
    }

    NanoLogger& logger = NanoLogger::Instance();
    if (root_ == nullptr) {
        logger.LogError("ERROR: DiagnoseLib.dll is required!");
        return false;
    }
    if (!RegisterLoadedFile(path)) {
        logger.LogWarning("Warning: file already added.");
        return false;
    }

    Stopwatch stopwatch;
    bool result = false;
    if (!path.empty()) {
        logger.LogInfo("Loading file " + std::to_string(number) + " of " + std::to_string(count) + ": " + path);
        result = LoadThroughLibrary(path, exclusions);
        stopwatch.Stop();
        logger.LogInfo("File processing time: " + stopwatch.GetElapsedText());
    }

    if (!result) {
        logger.LogError("ERROR: Not possible to load file: " + path);
        logger.LogError(diagnoseLib_ != nullptr ? diagnoseLib_->GetLog() : "");
        // Not left registered: a second try after mending the file works, and
        // the recent files only list what loaded.
        ForgetFailedFile(path);
        return false;
    }
    if (configuration_ != nullptr) {
        configuration_->AddFile(path, true);
        if (FileKindFromPath(path) == FileKind::Pdx) {
            RecordPdxEntries(path, exclusions);
        }
        configuration_->AddRecentFile(path);
    }
    RebuildRecentFilesMenu();
    ShowMenusForLoadedFiles();
    return true;
}

void KVO::LoadFileBatch(const std::vector<std::string>& paths)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (size_t i = 0; i < paths.size(); ++i) {
        LoadFile(paths[i], i + 1, paths.size(), true, nullptr);
    }
    RebuildViews();
    QApplication::restoreOverrideCursor();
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
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < selected.size(); ++i) {
        if (LoadFile(BytesFromText(selected[i]), static_cast<size_t>(i) + 1, static_cast<size_t>(selected.size()), true,
                nullptr)) {
            UpdateWindowTitle(false);
        }
    }
    RebuildViews();
    QApplication::restoreOverrideCursor();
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
    QApplication::setOverrideCursor(Qt::WaitCursor);
    size_t number = 1;
    for (const ConfFileData& record : records) {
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
    }
    RebuildViews();
    QApplication::restoreOverrideCursor();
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
    ClearFindResults();
    ShowUdsFunction(nullptr);
    ui_.treeWidget_Main->clear();
    mainTreeRecords_.clear();
    ui_.treeWidget_DTCS->clear();
    ui_.treeWidget_NetCfg->clear();
    netObjectRefs_.clear();
    ClearDetailTable();
    ClearExtendedTree();
    ui_.treeWidget_Autosar->clear();
    ReleaseExportViews();
}

void KVO::ClearDatabase()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReleaseLibraryHolders();
    if (root_ != nullptr) {
        root_->Clear();
        netConfig_ = root_->CreateNetConfig();
        dbcFile_ = root_->CreateNetConfigDbcFile();
        ldfFile_ = root_->CreateNetConfigLdfFile();
        arxmlFile_ = root_->CreateNetConfigArxmlFile();
        diagnoseLib_ = root_->CreateDiagnoseLib();
    }

    // The trees are rebuilt from the empty library.
    BuildUdsMainTree(false);
    BuildDtcTree();
    BuildNetworkTree();
    ui_.lineEdit_FileInfoExtended->clear();
    ui_.textBrowser_Log->clear();

    NanoLogger::Instance().LogNotice("Database cleaned");

    ClearSourceFiles();
    ui_.tableWidget_Autosar->clear();
    ui_.tableWidget_Autosar->setRowCount(0);
    ui_.tableWidget_Autosar->setColumnCount(0);
    ui_.tableWidget_AutosarVT->hide();
    ui_.lineEdit_FileInfoAutosar->clear();
    SetProgress(0);

    ui_.menuARXML->menuAction()->setVisible(false);
    ui_.actionExport_ECU_Extract_file->setVisible(false);
    ui_.actionExportDbcLdf->setVisible(false);
    ui_.tabWidget->setTabVisible(TabDtc, false);
    ui_.tabWidget->setTabVisible(TabNrc, false);

    loadedFiles_.clear();
    workspacePath_.clear();
    if (configuration_ != nullptr) {
        configuration_->ClearFiles();
    }
    // Whatever was edited went with the library's objects.
    UpdateWindowTitle(false);
    QApplication::restoreOverrideCursor();
}
