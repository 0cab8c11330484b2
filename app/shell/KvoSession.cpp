/*
 * Binds the diagnostic and network library at run time, reads files into it through a table of
 * loaders chosen by file ending, and saves workspaces and single networks from it. LoadFile
 * registers a path, calls its loader and then notes the outcome in the session's lists, the
 * document root and the configuration. What the library has to say is found by comparing its log
 * text before and after a call. Bind must succeed before a load, and the pointers to the library's
 * objects are taken anew after a clear and dropped before the library is unloaded.
 */
#include "KvoSession.h"

#include "ConfigurationFile.h"
#include "NanoLogger.h"
#include "ProgramInfo.h"

#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigArxmlFile.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/IQuarvel.h"

#include "util/FileIdentity.h"
#include "util/LogExcerpt.h"
#include "util/Stopwatch.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

// The folder the library is bound from; empty: the program's own folder.
std::string& LibraryFolder()
{
    static std::string folder;
    return folder;
}

bool IsExcluded(const std::vector<std::string>* exclusions, const std::string& name)
{
    return exclusions != nullptr && std::find(exclusions->begin(), exclusions->end(), name) != exclusions->end();
}


// ---- Loaders ---------------------------------------------------------------------------

LoadOutcome LoadPdx(KvoSession& session, const std::string& path, const std::vector<std::string>* exclusions)
{
    // The pointers borrow from the caller's strings, which have to stay unchanged until the read
    // has returned.
    std::vector<const char*> names;
    if (exclusions != nullptr) {
        for (const std::string& name : *exclusions) {
            names.push_back(name.c_str());
        }
    }
    IDiagnoseLib* library = session.GetDiagnoseLib();
    LoadOutcome outcome{false, FileView::Diagnostics};
    session.RunRead([&]() {
        if (library == nullptr) {
            return;
        }
        // Archives are read and built in one call, which builds also when an
        // entry is refused: the ECUs of the entries taken are whole
        // documents' and stay.
        const size_t ecusBefore = library->GetEcuCount();
        outcome.loaded = library->LoadPdxFile(path.c_str(), true, names.data(), names.size());
        // Judged by growth: going from 4 ECUs to 6 sets the flag even when loaded is false. It is
        // set on a good load as well, but LoadFile hands it to NoteLoad for failed loads alone.
        outcome.partRead = library->GetEcuCount() > ecusBefore;
    });
    return outcome;
}

// Reads a file into the library and builds every document parked so far.
LoadOutcome LoadDiagnosticFile(KvoSession& session, const std::function<bool(IDiagnoseLib&)>& load)
{
    IDiagnoseLib* library = session.GetDiagnoseLib();
    LoadOutcome outcome{false, FileView::Diagnostics};
    session.RunRead([&]() { outcome.loaded = library != nullptr && load(*library); });
    return outcome;
}

// The exclusion list is left unnamed here and in the loaders below because it names entries of an
// archive; the parameter stays to fit the signature that the loader table holds.
LoadOutcome LoadCandela(KvoSession& session, const std::string& path, const std::vector<std::string>*)
{
    return LoadDiagnosticFile(session,
                              [&path](IDiagnoseLib& library) { return library.LoadCandelaFile(path.c_str(), true); });
}

LoadOutcome LoadOdx(KvoSession& session, const std::string& path, const std::vector<std::string>*)
{
    return LoadDiagnosticFile(session,
                              [&path](IDiagnoseLib& library) { return library.LoadOdxFile(path.c_str(), true); });
}

// A workspace shows what it held: its diagnostic model, else its networks.
LoadOutcome LoadWorkspace(KvoSession& session, const std::string& path, const std::vector<std::string>*)
{
    IQuarvel* root = session.GetRoot();
    const INetConfig* config = session.GetNetConfig();
    const IDiagnoseLib* library = session.GetDiagnoseLib();
    // Both counts are taken before the read, since the view is chosen by what grew. ECUs staying
    // at 2 and networks going from 1 to 3 show the network view; if both grow, diagnostics win.
    const size_t networksBefore = config != nullptr ? config->GetDataBaseCount() : 0;
    const size_t ecusBefore = library != nullptr ? library->GetEcuCount() : 0;
    bool loaded = false;
    session.RunRead([&]() { loaded = root->LoadWorkspace(path.c_str()); });
    // The root reads into the objects it made last, which are the session's.
    FileView view = FileView::None;
    if (library != nullptr && library->GetEcuCount() > ecusBefore) {
        view = FileView::Diagnostics;
    } else if (config != nullptr && config->GetDataBaseCount() > networksBefore) {
        view = FileView::Network;
    }
    // Of a failed workspace, the elements read whole show.
    return {loaded, view, view != FileView::None};
}

// A network file through the container's reader of its kind: loaded when the
// code is 0 or 1 (a DBC file with unresolved references counts as loaded);
// the outcome is logged with the container's log text.
LoadOutcome LoadNetworkFile(KvoSession& session, const std::string& path,
                            NetLoadResult (*read)(INetConfig& config, const char* path))
{
    INetConfig* config = session.GetNetConfig();
    if (config == nullptr) {
        return {};
    }
    NetLoadResult code = NetLoadResult::Ok;
    session.RunRead([&]() { code = read(*config, path.c_str()); });
    const bool loaded = code == NetLoadResult::Ok || code == NetLoadResult::OkWithUnresolvedReferences;
    NanoLogger& logger = NanoLogger::Instance();
    const std::string named = LogShownBytes(ToUpper(path)) + " file: \"" + LogShownBytes(path) + "\"";
    if (loaded) {
        logger.LogInfo("Succesufully opened " + named);
        logger.LogWarning(config->GetLog());
        return {true, FileView::Network};
    }
    logger.LogError("ERROR during opening " + named + " Error code: " + std::to_string(static_cast<unsigned>(code)));
    logger.LogError(config->GetLog());
    return {};
}

NetLoadResult ReadLdf(INetConfig& config, const char* path)
{
    return config.LoadLdf(path);
}

NetLoadResult ReadDbc(INetConfig& config, const char* path)
{
    return config.LoadDbc(path);
}

NetLoadResult ReadArxml(INetConfig& config, const char* path)
{
    return config.LoadArxml(path);
}

LoadOutcome LoadLdf(KvoSession& session, const std::string& path, const std::vector<std::string>*)
{
    return LoadNetworkFile(session, path, ReadLdf);
}

LoadOutcome LoadDbc(KvoSession& session, const std::string& path, const std::vector<std::string>*)
{
    return LoadNetworkFile(session, path, ReadDbc);
}

LoadOutcome LoadArxml(KvoSession& session, const std::string& path, const std::vector<std::string>*)
{
    return LoadNetworkFile(session, path, ReadArxml);
}

} // namespace

// Returns what a log gained, as lines without line ends and without empty lines. From "a\n" to
// "a\nb\r\n\nc" the gain is "b" and "c". If the new text does not begin with the old one, the log
// was replaced, and the whole new text counts as added.
std::vector<std::string> AddedLogLines(std::string_view before, std::string_view after)
{
    const std::string_view added =
        after.compare(0, before.size(), before) == 0 ? after.substr(before.size()) : after;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < added.size()) {
        size_t end = added.find('\n', start);
        if (end == std::string_view::npos) {
            end = added.size();
        }
        std::string_view line = added.substr(start, end - start);
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            lines.emplace_back(line);
        }
        start = end + 1;
    }
    return lines;
}

// Only the part before the first ": " is judged, so a word in the message itself does not change
// the level. "Unresolved reference: error.odx" has the head "unresolved reference" and is a
// warning. A line without ": " is judged whole, and an error outranks a warning.
LibraryLineLevel LevelOfLibraryLine(std::string_view line)
{
    const std::string head = ToLower(line.substr(0, line.find(": ")));
    if (head.find("error") != std::string::npos) {
        return LibraryLineLevel::Error;
    }
    if (head.find("warning") != std::string::npos || head.rfind("unresolved", 0) == 0) {
        return LibraryLineLevel::Warning;
    }
    return LibraryLineLevel::Other;
}

bool IsDiagnosticFile(FileKind kind)
{
    return kind == FileKind::Pdx || kind == FileKind::Candela || kind == FileKind::Odx;
}

KvoSession::KvoSession(ConfigurationFile* configuration)
    : configuration_(configuration), binding_(LibraryFolder())
{
}

KvoSession::~KvoSession()
{
    Unbind();
}

// The constructor hands the folder to its binding, so it has to be set before the session is made.
// The value is shared by the whole process, not kept per session.
void KvoSession::SetLibraryFolder(const std::string& folder)
{
    LibraryFolder() = folder;
}

// ---- Library binding ------------------------------------------------------------------------

bool KvoSession::Bind()
{
    if (!binding_.Load()) {
        return false;
    }
    root_ = binding_.CreateRoot();
    if (root_ == nullptr) {
        // Without a root the library is of no use, so it is unloaded again; a failed Bind then
        // leaves nothing for Unbind to undo.
        binding_.Unload();
        return false;
    }
    AskRootForObjects();
    return true;
}

bool KvoSession::BindAndReport()
{
    NanoLogger& logger = NanoLogger::Instance();
    if (!Bind()) {
        logger.LogError("ERROR: Not possible to load QuarvelLib.dll!");
        return false;
    }
    logger.LogInfo(std::string(KvoProductName) + " ver." + KvoVersion);
    logger.LogInfo("QuarvelLib.dll loaded!");
    logger.LogInfo(std::string("Version: ") + root_->GetVersion());
    logger.LogInfo(std::string("Build date: ") + root_->GetBuildDate());
    logger.LogInfo(std::string("- NetConfig v.") + netConfig_->GetVersion());
    logger.LogInfo(std::string("- NetConfig DBC v.") + dbcFile_->GetVersion());
    logger.LogInfo(std::string("- NetConfig LDF v.") + ldfFile_->GetVersion());
    logger.LogInfo(std::string("- NetConfig ARXML v.") + arxmlFile_->GetVersion());
    logger.LogInfo(std::string("- DiagnoseLib v.") + diagnoseLib_->GetVersion());
    return true;
}

void KvoSession::Unbind()
{
    if (!binding_.IsLoaded()) {
        return;
    }
    netConfig_ = nullptr;
    dbcFile_ = nullptr;
    ldfFile_ = nullptr;
    arxmlFile_ = nullptr;
    diagnoseLib_ = nullptr;
    // The root's objects live in the library's code: they end before it is unloaded.
    binding_.DeleteRoot(root_);
    root_ = nullptr;
    binding_.Unload();
}

void KvoSession::AskRootForObjects()
{
    // The root reads a workspace into the objects it made last. A Create call made elsewhere would
    // leave the session holding other objects than those being filled, so the pointers are
    // replaced together, here.
    netConfig_ = root_->CreateNetConfig();
    dbcFile_ = root_->CreateNetConfigDbcFile();
    ldfFile_ = root_->CreateNetConfigLdfFile();
    arxmlFile_ = root_->CreateNetConfigArxmlFile();
    diagnoseLib_ = root_->CreateDiagnoseLib();
}

// ---- Loader table ---------------------------------------------------------------------------

const std::vector<FileLoader>& KvoSession::Loaders()
{
    // The first bool lets the ending match as a prefix, the second marks an archive with entries.
    // The last column is the plain network reader that ImportNetworkFile needs; a null there keeps
    // a kind out of that road. The first matching row wins, so a new prefix must not cover a later
    // ending.
    static const std::vector<FileLoader> loaders = {
        {"pdx", false, FileKind::Pdx, true, LoadPdx, nullptr},
        {"cdd", false, FileKind::Candela, false, LoadCandela, nullptr},
        {"odx", true, FileKind::Odx, false, LoadOdx, nullptr}, // odx, odx-d, odx-c ...
        {"xzel", false, FileKind::Workspace, false, LoadWorkspace, nullptr},
        {"ldf", false, FileKind::Ldf, false, LoadLdf, ReadLdf},
        {"dbc", false, FileKind::Dbc, false, LoadDbc, ReadDbc},
        {"arxml", true, FileKind::Arxml, false, LoadArxml, ReadArxml},
    };
    return loaders;
}

// The ending is compared in lower case: "File.ODX-D" gives "odx-d", which begins with "odx" and so
// finds the ODX row, while "pdx2" finds nothing because that row wants the whole ending. The
// result points into the static table and stays valid; null means an unknown ending.
const FileLoader* KvoSession::FindLoader(const std::string& path)
{
    const std::string extension = ToLower(GetFileExtension(path));
    for (const FileLoader& loader : Loaders()) {
        const bool matches = loader.endingIsPrefix ? extension.rfind(loader.ending, 0) == 0 : extension == loader.ending;
        if (matches) {
            return &loader;
        }
    }
    return nullptr;
}

FileKind KvoSession::KindOf(const std::string& path)
{
    const FileLoader* loader = FindLoader(path);
    return loader != nullptr ? loader->kind : FileKind::Unknown;
}

// ---- File road -------------------------------------------------------------------------------

NetLoadResult KvoSession::ImportNetworkFile(const std::string& path)
{
    // Unlike FindLoader, this road wants the whole ending even where the table allows a prefix, so
    // "net.arxml2" is refused here. A path without a dot is itself taken as the ending.
    const size_t dot = path.rfind('.');
    const std::string extension = ToLower(dot == std::string::npos ? path : path.substr(dot + 1));
    const FileLoader* reader = nullptr;
    for (const FileLoader& loader : Loaders()) {
        if (loader.readNetwork != nullptr && extension == loader.ending) {
            reader = &loader;
            break;
        }
    }

    Stopwatch stopwatch;
    // The code keeps this value when there is no reader or no container, so such a file ends in
    // the error branch. It also means that Ok can come from a reader alone, which is why reader is
    // used without a check below.
    NetLoadResult code = NetLoadResult::NotSupported;
    INetConfig* config = netConfig_;
    if (reader != nullptr && config != nullptr) {
        RunRead([&]() { code = reader->readNetwork(*config, path.c_str()); });
    }
    stopwatch.Stop();

    NanoLogger& logger = NanoLogger::Instance();
    const std::string named = LogShownBytes(ToUpper(extension)) + " file: \"" + LogShownBytes(path) + "\"";
    // The container's log is that of its last load: a file that was not
    // read has a reason of its own.
    const char* logText = config != nullptr && reader != nullptr ? config->GetLog() : nullptr;
    std::string log = logText != nullptr ? logText : "";
    if (reader == nullptr) {
        log = "Not read, not a DBC, LDF or ARXML file by its ending: " + LogShownBytes(path);
    } else if (config == nullptr) {
        log = "Not read, the network library is not available: " + LogShownBytes(path);
    }
    // Unresolved references do not count as success here, while LoadNetworkFile accepts them. They
    // are logged as an error, yet the file is not put among the failed loads.
    if (code == NetLoadResult::Ok) {
        NoteLoad(path, reader->kind, true);
        RecordDocument(path, reader->kind, nullptr);
        logger.LogInfo("Succesufuly opened " + named + " in  " + stopwatch.GetElapsedText());
        logger.LogWarning(log);
    } else {
        logger.LogError("ERROR during opening " + named + " Error code: " + std::to_string(static_cast<unsigned>(code)));
        logger.LogError(log);
        if (reader != nullptr && code != NetLoadResult::OkWithUnresolvedReferences) {
            NoteLoad(path, reader->kind, false);
        }
    }
    return code;
}

void KvoSession::SetBeforeReadCallback(std::function<void()> callback)
{
    beforeRead_ = std::move(callback);
}

void KvoSession::SetReadRunner(ReadRunner runner)
{
    readRunner_ = std::move(runner);
}

// The functions passed in capture locals of their callers by reference and write the outcome into
// them. A runner may do the work elsewhere, but it must call the function once and return only
// when it has finished; otherwise the caller would read the result too early and the references
// would dangle.
void KvoSession::RunRead(const std::function<void()>& read)
{
    if (readRunner_) {
        readRunner_(read);
    } else {
        read();
    }
}

// Paths are compared as text, so another spelling of the same file counts as new; NoteLoad
// compares by file identity instead. A path that was registered without being loaded is no longer
// new.
bool KvoSession::IsNewFile(const std::string& path) const
{
    return std::none_of(loadedFiles_.begin(), loadedFiles_.end(),
        [&path](const LoadedFile& file) { return file.path == path; });
}

// A path already loaded is refused, one only registered is replaced, and an unknown one is added.
// The entry is marked as loaded before the load has run, so a failure must be followed by
// ForgetFailedFile, or the next try would be refused as a duplicate.
bool KvoSession::RegisterLoadedFile(const std::string& path)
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
        // The configuration's entry for the registered file goes as well, because LoadFile adds
        // the path again once it has loaded. RemoveFile takes a position, which is worked out from
        // the list just fetched.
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

void KvoSession::ForgetFailedFile(const std::string& path)
{
    const auto listed = std::find_if(loadedFiles_.begin(), loadedFiles_.end(),
        [&path](const LoadedFile& file) { return file.path == path && file.loaded; });
    if (listed != loadedFiles_.end()) {
        loadedFiles_.erase(listed);
    }
}

void KvoSession::NoteLoad(const std::string& path, FileKind kind, bool loaded, bool partRead)
{
    // Taking a file's identity reads the file system: not for a good load
    // with no failed one to take out.
    if (loaded && failedLoads_.empty()) {
        return;
    }
    // The same file as the library judges it, by any spelling of its path.
    FileIdentity file = FileIdentity::Of(path);
    const auto listed = std::find_if(failedLoads_.begin(), failedLoads_.end(),
        [&file](const FailedLoad& failed) { return failed.file.IsSameFile(file); });
    // A file is listed at most once. A good load takes its entry out; a repeated failure leaves
    // the first entry as it was, with its kind and its partRead flag.
    if (loaded && listed != failedLoads_.end()) {
        failedLoads_.erase(listed);
    } else if (!loaded && listed == failedLoads_.end()) {
        failedLoads_.push_back({path, kind, std::move(file), partRead});
    }
}

// Files that were only registered do not count as open, so they do not turn the answer to false; a
// loaded file does, and so does content that came by another way.
bool KvoSession::OnlyFailedLoadsOpen() const
{
    return !failedLoads_.empty() &&
           std::none_of(loadedFiles_.begin(), loadedFiles_.end(), [](const LoadedFile& file) { return file.loaded; }) &&
           !HoldsWhatNoLoadBrought();
}

bool KvoSession::HoldsWhatNoLoadBrought() const
{
    if (diagnoseLib_ != nullptr) {
        for (size_t i = 0; i < diagnoseLib_->GetEcuCount(); ++i) {
            if (diagnoseLib_->IsAddedEcu(diagnoseLib_->GetEcu(i))) {
                return true;
            }
        }
    }
    // A failed network load makes no network; of a failed workspace, the
    // elements read whole do.
    const bool failedWorkspace = std::any_of(failedLoads_.begin(), failedLoads_.end(),
                                             [](const FailedLoad& failed) { return failed.kind == FileKind::Workspace; });
    // ImportNetworkFile does not enter its file in loadedFiles_, so its networks show in this
    // count instead. With a failed DBC load and one network held, the answer is true. With a
    // failed workspace in the list that network may be the workspace's own, so the count is not
    // used.
    return !failedWorkspace && netConfig_ != nullptr && netConfig_->GetDataBaseCount() > 0;
}

void KvoSession::TellNothingSaved() const
{
    if (failedLoads_.empty()) {
        return;
    }
    std::string named;
    for (const FailedLoad& failed : failedLoads_) {
        named += (named.empty() ? "\"" : ", \"") + LogShownBytes(failed.path) + "\"";
    }
    const char* loads = failedLoads_.size() == 1 ? "the load of " : "the loads of ";
    NanoLogger::Instance().LogWarning("Warning: Nothing saved: " + std::string(loads) + named + " failed");
}

void KvoSession::RecordArchiveEntries(const std::string& path, const std::vector<std::string>* exclusions)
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

// With load false the path is only registered, whatever its ending, and the library reads no
// document from it. With load true the order is registration, read, then bookkeeping; number and
// count serve the progress line alone.
LoadOutcome KvoSession::LoadFile(const std::string& path, size_t number, size_t count, bool load,
                                 const std::vector<std::string>* exclusions)
{
    const FileLoader* loader = FindLoader(path);
    if (!load) {
        if (!IsNewFile(path)) {
            return {};
        }
        if (configuration_ != nullptr) {
            configuration_->AddFile(path, false);
        }
        loadedFiles_.push_back({path, false});
        if (loader != nullptr && loader->archive) {
            RecordArchiveEntries(path, exclusions);
        }
        return {true, FileView::None};
    }

    NanoLogger& logger = NanoLogger::Instance();
    if (root_ == nullptr) {
        logger.LogError("ERROR: DiagnoseLib.dll is required!");
        return {};
    }
    // Registration comes before the read so that a duplicate is turned away before the library is
    // touched; reading a file twice would add its content to the same library objects again.
    if (!RegisterLoadedFile(path)) {
        logger.LogWarning("Warning: file already added.");
        return {};
    }

    if (documentRoot_ == nullptr) {
        documentRoot_ = std::make_unique<XmlDocumentRoot>();
    }
    // The text is copied, not kept as a pointer, because the log changes during the load and the
    // comparison afterwards needs its earlier state.
    const std::string logBefore = diagnoseLib_ != nullptr ? diagnoseLib_->GetLog() : "";
    Stopwatch stopwatch;
    LoadOutcome outcome;
    // An empty path or an unknown ending reads nothing and leaves the outcome as it starts out.
    // The code below relies on a default LoadOutcome being not loaded: the success branch uses
    // loader without a check.
    if (!path.empty()) {
        logger.LogInfo("Loading file " + std::to_string(number) + " of " + std::to_string(count) + ": " + LogShownBytes(path));
        if (beforeRead_) {
            beforeRead_();
        }
        if (loader != nullptr) {
            outcome = loader->load(*this, path, exclusions);
        }
        stopwatch.Stop();
        logger.LogInfo("File processing time: " + stopwatch.GetElapsedText());
    }

    if (!outcome.loaded) {
        logger.LogError("ERROR: Not possible to load file: " + LogShownBytes(path));
        PassOnLibraryLines(logBefore, path);
        // Not left registered: a second try after mending the file works, and
        // the recent files only list what loaded.
        ForgetFailedFile(path);
        // A file of unknown ending has no kind to note, so it is logged but not listed. For the
        // others partRead is kept, because ExportAll words its warning by it.
        if (loader != nullptr) {
            NoteLoad(path, loader->kind, false, outcome.partRead);
        }
        return outcome;
    }
    NoteLoad(path, loader->kind, true);
    PassOnLibraryLines(logBefore, path);
    RecordDocument(path, loader->kind, exclusions);
    if (configuration_ != nullptr) {
        configuration_->AddFile(path, true);
        if (loader->archive) {
            RecordArchiveEntries(path, exclusions);
        }
        configuration_->AddRecentFile(path);
    }
    return outcome;
}

void KvoSession::PassOnLibraryLines(const std::string& before, const std::string& path)
{
    if (diagnoseLib_ == nullptr) {
        return;
    }
    // The library says each line once: what its log gained is this load's.
    std::vector<std::string> order;
    std::unordered_set<std::string> listed;
    for (std::string& line : AddedLogLines(before, diagnoseLib_->GetLog())) {
        // Lines that are neither errors nor warnings are dropped, and a repeated line is kept
        // once, at its first place. The set stores a copy of the line before the line is moved
        // into the ordered list, so the two steps must not be swapped.
        if (LevelOfLibraryLine(line) != LibraryLineLevel::Other && listed.insert(line).second) {
            order.push_back(std::move(line));
        }
    }

    const std::string mark = " (in " + GetTextAfterLastSlash(path) + ")";
    NanoLogger& logger = NanoLogger::Instance();
    size_t passed = 0;
    size_t withheld = 0;
    for (const std::string& line : order) {
        // Errors and warnings share one limit and are taken in the library's order, so a late
        // error can be withheld after many warnings. Three distinct lines beyond the limit give
        // one closing warning that counts 3.
        if (passed == MaxLibraryLinesPerLoad) {
            ++withheld;
        } else if (LevelOfLibraryLine(line) == LibraryLineLevel::Error) {
            ++passed;
            logger.LogError(line + mark);
        } else {
            ++passed;
            logger.LogWarning(line + mark);
        }
    }
    if (withheld != 0) {
        logger.LogWarning("Warning: " + std::to_string(withheld) + " more warning and error lines of the library");
    }
}

void KvoSession::RecordDocument(const std::string& path, FileKind kind, const std::vector<std::string>* exclusions)
{
    XmlDocumentRoot::Kind documentKind = XmlDocumentRoot::Kind::Arxml;
    switch (kind) {
    case FileKind::Arxml:
        documentKind = XmlDocumentRoot::Kind::Arxml;
        break;
    case FileKind::Odx:
        documentKind = XmlDocumentRoot::Kind::Odx;
        break;
    case FileKind::Pdx:
        documentKind = XmlDocumentRoot::Kind::Pdx;
        break;
    case FileKind::Candela:
        documentKind = XmlDocumentRoot::Kind::Candela;
        break;
    // Workspaces, DBC and LDF files have no document kind, so nothing is recorded for them and no
    // document root is made on their account.
    default:
        return;
    }
    if (documentRoot_ == nullptr) {
        documentRoot_ = std::make_unique<XmlDocumentRoot>();
    }
    documentRoot_->RecordFile(path, documentKind, exclusions != nullptr ? *exclusions : std::vector<std::string>());
}

void KvoSession::Clear()
{
    documentRoot_.reset();
    ClearSourceFiles();
    // The library stays bound; its root is emptied and then asked for its objects again, in that
    // order, so that the session works with those made last. The callback and the read runner are
    // kept, while the lists below start empty.
    if (root_ != nullptr) {
        root_->Clear();
        AskRootForObjects();
    }
    loadedFiles_.clear();
    failedLoads_.clear();
    workspacePath_.clear();
    if (configuration_ != nullptr) {
        configuration_->ClearFiles();
    }
}

// ---- Export -------------------------------------------------------------------------------------

bool KvoSession::ExportAll(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    bool result = false;
    std::vector<std::string> reason;
    std::vector<std::string> told;
    if (root_ != nullptr) {
        // The library hands the reason of a failed save to the diagnostic
        // library's log, after what that log already holds; what a save that
        // succeeded tells of the networks (what their stored form made up or
        // left out, the networks it could not hold) goes to the network log.
        const std::string before = diagnoseLib_ != nullptr ? diagnoseLib_->GetLog() : "";
        // Only the length is kept, and the earlier text is cut from the later log. With 100 bytes
        // before and 130 after, the last 30 are split into lines. This holds as long as the log
        // grows at its end; a log that became shorter yields no lines.
        const size_t networkLogged = netConfig_ != nullptr ? std::strlen(netConfig_->GetLog()) : 0;
        result = root_->SaveWorkspace(path.c_str());
        if (!result && diagnoseLib_ != nullptr) {
            reason = AddedLogLines(before, diagnoseLib_->GetLog());
        }
        if (result && netConfig_ != nullptr) {
            const std::string_view log = netConfig_->GetLog();
            told = AddedLogLines(log.substr(0, networkLogged), log);
        }
    }
    workspacePath_ = path;
    NanoLogger& logger = NanoLogger::Instance();
    if (result) {
        logger.LogInfo("Exported All to " + LogShownBytes(path));
        for (const std::string& line : told) {
            if (LevelOfLibraryLine(line) == LibraryLineLevel::Error) {
                logger.LogError(line);
            } else {
                logger.LogWarning(line);
            }
        }
        // The library names the failed DBC and LDF loads it keeps, and the
        // parts of a failed workspace it left out (what it read whole of one
        // is saved); the program names the others. Of an archive, the ECUs
        // of the entries taken are whole documents' and are saved.
        for (const FailedLoad& failed : failedLoads_) {
            // A failed ODX file is not among these and gets the plain warning below, as does a
            // workspace of which nothing was read. An archive with partRead gets the longer text,
            // since some of its ECUs are in the saved file.
            const bool namedByLibrary = failed.kind == FileKind::Dbc || failed.kind == FileKind::Ldf ||
                                        (failed.kind == FileKind::Workspace && failed.partRead);
            if (namedByLibrary) {
                continue;
            }
            const std::string shown = LogShownBytes(failed.path);
            logger.LogWarning(failed.kind == FileKind::Pdx && failed.partRead
                                  ? "Warning: The entries of \"" + shown +
                                        "\" whose load failed were not saved in the workspace file; the ECUs of its "
                                        "other entries were."
                                  : "Warning: \"" + shown + "\" was not saved in the workspace file: its load failed.");
        }
    } else {
        // Without a bound library there is no reason to list, and this line stands alone.
        logger.LogError("Export failed");
        for (const std::string& line : reason) {
            logger.LogError(line);
        }
    }
    return result;
}

// Saves one network through the runner if one is given, else directly. The runner is the caller's
// own and not the session's read runner, but the same rule holds: it must finish the save before
// it returns, because saved and reason are locals written through references.
bool KvoSession::SaveNetwork(INetDataBase& dataBase, const std::string& path, const ReadRunner& runner)
{
    bool saved = false;
    std::vector<std::string> reason;
    const auto save = [&]() {
        // The file object the save writes through keeps its reason in its
        // log; asked for first, it is the one the save uses.
        const INetFile* file = nullptr;
        // For a protocol other than CAN or LIN, file stays null: the save is still tried, but its
        // outcome is told without any reason lines.
        switch (dataBase.GetProtocol()) {
        case NetProtocol::Can: file = dataBase.GetDbcFile(); break;
        case NetProtocol::Lin: file = dataBase.GetLdfFile(); break;
        default: break;
        }
        // The log is copied before the save, so that messages left from earlier work on the same
        // file object are not reported as this save's.
        const std::string before = file != nullptr ? file->GetLog() : "";
        saved = dataBase.Save(path.c_str());
        if (file != nullptr) {
            reason = AddedLogLines(before, file->GetLog());
        }
    };
    if (runner) {
        runner(save);
    } else {
        save();
    }
    NanoLogger& logger = NanoLogger::Instance();
    // The lines gained during the save serve both outcomes: after a failure they are its reason
    // and go out as errors, after a success as warnings.
    if (!saved) {
        logger.LogError("Export failed: " + LogShownBytes(path));
        for (const std::string& line : reason) {
            logger.LogError(line);
        }
    } else {
        // What the written file changed to be valid in its format (names a
        // DBC file could not hold as they were).
        for (const std::string& line : reason) {
            logger.LogWarning(line);
        }
    }
    return saved;
}
