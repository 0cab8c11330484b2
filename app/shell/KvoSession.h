// The program's work with the library, apart from any window: the binding of
// libQuarvel.so with its root object and the five objects asked from it, the
// list of loaded files, the table of loaders by file-name ending and the
// workspace export. The main window and the command-line converter both work
// through one session; it uses no widget and no Qt object, so a conversion
// costs start-up, load and save and nothing else.
#pragma once

#include "LibraryBinding.h"
#include "XmlDocumentRoot.h"

#include "quarvel/NetTypes.h"
#include "util/FileIdentity.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ConfigurationFile;
class IDiagnoseLib;
class INetConfig;
class INetConfigArxmlFile;
class INetConfigDbcFile;
class INetConfigLdfFile;
class INetDataBase;
class IQuarvel;
class KvoSession;

// The kinds of file that the file road reads.
enum class FileKind {
    Unknown,
    Pdx,       // "pdx"
    Candela,   // "cdd"
    Odx,       // an extension that begins with "odx" (odx, odx-d, odx-c ...)
    Workspace, // "xzel"
    Ldf,       // "ldf"
    Dbc,       // "dbc"
    Arxml,     // an extension that begins with "arxml"
};

// PDX, CANdela and ODX files go to the diagnostic library.
bool IsDiagnosticFile(FileKind kind);

// The lines a library log gained: the text after what it held before (all of
// it when it no longer begins with that), line by line without line ends,
// empty lines left out.
std::vector<std::string> AddedLogLines(std::string_view before, std::string_view after);

// What a line of a library log reports.
enum class LibraryLineLevel { Other, Warning, Error };

// By the line's head (the text before the first ": ", or the whole line): an
// error when it holds "error" in any case ("ERROR: ...", "CANDELA ERROR: ...",
// "NanoXML::Parse error: ..."), a warning when it holds "warning" in any case
// or begins with "Unresolved"; anything else (times, counts, files read) is
// no report of its own.
LibraryLineLevel LevelOfLibraryLine(std::string_view line);

// One file that passed the file road.
struct LoadedFile {
    std::string path;    // UTF-8 bytes as the library takes them
    bool loaded = false; // false for a file that is only registered
};

// The view that a load asks the window to show.
enum class FileView { None, Diagnostics, Network };

// What one load gave.
struct LoadOutcome {
    bool loaded = false;
    FileView view = FileView::None;
    // Of a load that failed: it left networks or ECUs all the same (the
    // elements of a workspace read whole, the entries of an archive taken),
    // which a save writes.
    bool partRead = false;
};

// One row of the loader table: the files whose extension (the text after the
// last ".", lower-cased) is ending, or begins with ending when endingIsPrefix.
struct FileLoader {
    const char* ending;
    bool endingIsPrefix;
    FileKind kind;
    bool archive; // its entries are listed in the configuration beneath it
    // Reads the file into the session's library objects and logs the outcome
    // where the kind of file has lines of its own.
    LoadOutcome (*load)(KvoSession& session, const std::string& path, const std::vector<std::string>* exclusions);
    // The network container's reader of the kind; null for files that are no
    // network description.
    NetLoadResult (*readNetwork)(INetConfig& config, const char* path);
};

class KvoSession {
    friend class KvoTestAccess; // the widget tests put a model of their own in place

public:
    // Works on configuration (not owned, may be null) for the file list and
    // the recent files; nothing is bound yet.
    explicit KvoSession(ConfigurationFile* configuration);
    ~KvoSession();
    KvoSession(const KvoSession&) = delete;
    KvoSession& operator=(const KvoSession&) = delete;

    // The folder the library is bound from; empty means the program's folder.
    static void SetLibraryFolder(const std::string& folder);

    // ---- Library binding ------------------------------------------------------

    // Loads libQuarvel.so, creates the root object and asks it for the five
    // objects; false (and nothing bound) on failure.
    bool Bind();

    // Bind, then the start-up lines: the program title, the loaded line and
    // the versions of the root and its objects; on failure the one error line.
    bool BindAndReport();

    // Destroys the root object, forgets the five objects and unloads the
    // library. Whatever points into the library must be released first.
    void Unbind();

    bool IsBound() const { return root_ != nullptr; }
    IQuarvel* GetRoot() const { return root_; }
    INetConfig* GetNetConfig() const { return netConfig_; }
    INetConfigDbcFile* GetDbcFile() const { return dbcFile_; }
    INetConfigLdfFile* GetLdfFile() const { return ldfFile_; }
    INetConfigArxmlFile* GetArxmlFile() const { return arxmlFile_; }
    IDiagnoseLib* GetDiagnoseLib() const { return diagnoseLib_; }
    ConfigurationFile* GetConfiguration() const { return configuration_; }

    // ---- Loader table -------------------------------------------------------------

    // The most warning and error lines of the library one load passes on:
    // a large description with many unresolved references would otherwise
    // bury the log window.
    static constexpr size_t MaxLibraryLinesPerLoad = 500;

    // Every kind of file the program reads, one row each.
    static const std::vector<FileLoader>& Loaders();

    // The row that reads the file at path (by its extension, compared
    // without case); null when no row does.
    static const FileLoader* FindLoader(const std::string& path);

    // The kind of the file at path; FileKind::Unknown when no row reads it.
    static FileKind KindOf(const std::string& path);

    // ---- File road ------------------------------------------------------------------

    // Loads one file through its row (number and count only name it in the
    // log) and records it in the configuration, or with load false only
    // registers it. Not loaded when the library is not bound, the file is
    // listed already, no row reads it or the library refused it; a file that
    // failed is not left registered. After the load, whether it succeeded or
    // not, the warning and error lines it added to the diagnostic library's
    // log are passed on, each text once and marked with the file's name (the
    // library says each line once: what its log gained is this load's).
    LoadOutcome LoadFile(const std::string& path, size_t number, size_t count, bool load,
                         const std::vector<std::string>* exclusions);

    // Called after a load has logged which file it reads and before the
    // library reads it (the window repaints there); empty: nothing.
    void SetBeforeReadCallback(std::function<void()> callback);

    // Runs one library read; returns once it is done.
    using ReadRunner = std::function<void(const std::function<void()>& read)>;
    // Every read of a file by the library goes through runner (the window
    // runs it on a thread of its own and keeps painting meanwhile); empty:
    // the read runs at once on the caller's thread.
    void SetReadRunner(ReadRunner runner);
    // The library call of a loader, through the runner; the loader logs
    // afterwards, on the caller's thread.
    void RunRead(const std::function<void()>& read);

    // Reads one network description into the container by the reader of the
    // row whose ending is the path's extension (the text after the last "."
    // of the whole path, lower-cased; the whole path without one), through
    // the read runner, and logs the outcome: "Succesufuly opened " with the
    // time and the container's log text as a warning, or the error line with
    // the code and the log text as an error. NotSupported, without a read,
    // for any other extension or without a container. The file is not listed
    // as loaded and not recorded in the configuration.
    NetLoadResult ImportNetworkFile(const std::string& path);

    // Lists the path as loaded; false for a path that is loaded already (an
    // entry only registered is replaced).
    bool RegisterLoadedFile(const std::string& path);

    // True when the path is not in the loaded-files list.
    bool IsNewFile(const std::string& path) const;

    const std::vector<LoadedFile>& GetLoadedFiles() const { return loadedFiles_; }

    // True when loads failed and none succeeded since the last Clear, and
    // nothing was made or added since: what is open is at most a part of
    // those files, and a Save writes nothing.
    bool OnlyFailedLoadsOpen() const;
    // For a Save with nothing to save: when failed loads are open, logs that
    // nothing was saved, naming them ("Warning: Nothing saved: the load of
    // "a.dbc" failed"); with nothing open, nothing.
    void TellNothingSaved() const;

    // Empties the library (and asks the root for the five objects again), the
    // loaded-files list, the failed network loads, the workspace path and the
    // configuration's file list.
    void Clear();

    // ---- Export -----------------------------------------------------------------------

    // Saves everything as one workspace file and remembers the path (also on
    // failure); logs "Exported All to " and the path, followed by the lines
    // the library tells of the networks it stored (what their stored form
    // made up or left out) and could not store, or "Export failed" followed
    // by the library's reason, line by line. False for an empty path.
    bool ExportAll(const std::string& path);

    // Writes one network as DBC (CAN) or LDF (LIN) over path (UTF-8 bytes)
    // through runner (empty: at once). A failed write logs "Export failed: "
    // and the path, then the reason the network's file object logged, line by
    // line. False when nothing was written.
    static bool SaveNetwork(INetDataBase& dataBase, const std::string& path, const ReadRunner& runner);

    // The workspace file last written or tried; empty after Clear.
    const std::string& GetWorkspacePath() const { return workspacePath_; }

    // ---- Document root ---------------------------------------------------------------

    // The program's own document of the loaded description files (ARXML,
    // ODX, PDX, CANdela), with its ARXML reference index; made empty by the
    // first load, deleted by Clear; null before.
    XmlDocumentRoot* GetDocumentRoot() const { return documentRoot_.get(); }

private:
    // True when the library holds what no load brought: an ECU made by
    // AddEcu (Create ECU), or networks where no failed load can have made
    // one (an import that loaded).
    bool HoldsWhatNoLoadBrought() const;
    // Logs the warning and error lines that the diagnostic library's log
    // gained since it held before, each text once with " (in " and the
    // name of the file at path and ")" after it: at most
    // MaxLibraryLinesPerLoad of them, then one warning with the count of the
    // rest ("Warning: 12 more warning and error lines of the library").
    void PassOnLibraryLines(const std::string& before, const std::string& path);
    // Takes a file that failed to load out of the loaded-files list.
    void ForgetFailedFile(const std::string& path);
    // Lists a file whose load failed among the failed loads (partRead: it
    // brought networks or ECUs all the same), or takes a file that loaded
    // out of them.
    void NoteLoad(const std::string& path, FileKind kind, bool loaded, bool partRead = false);
    // Records the archive's entries in the configuration (excluded ones not in use).
    void RecordArchiveEntries(const std::string& path, const std::vector<std::string>* exclusions);
    // Records a file that loaded in the document root (made when missing),
    // when it is a description file the root holds.
    void RecordDocument(const std::string& path, FileKind kind, const std::vector<std::string>* exclusions);
    // Asks the root for the network container, the three file objects and
    // the diagnostic library, in this order.
    void AskRootForObjects();

    ConfigurationFile* configuration_ = nullptr; // not owned
    LibraryBinding binding_;
    IQuarvel* root_ = nullptr;                 // not owned; destroyed through the binding
    INetConfig* netConfig_ = nullptr;          // not owned
    INetConfigDbcFile* dbcFile_ = nullptr;     // not owned
    INetConfigLdfFile* ldfFile_ = nullptr;     // not owned
    INetConfigArxmlFile* arxmlFile_ = nullptr; // not owned
    IDiagnoseLib* diagnoseLib_ = nullptr;      // not owned
    std::vector<LoadedFile> loadedFiles_;
    // The files of every kind whose load failed since the last Clear and
    // that no later load of the same file read, each once, in the order of
    // their first failure. No save holds them whole: the library keeps the
    // file objects of failed DBC and LDF loads but makes no network of them.
    struct FailedLoad {
        std::string path;
        FileKind kind;
        FileIdentity file; // taken when the load failed
        bool partRead;     // it brought networks or ECUs all the same
    };
    std::vector<FailedLoad> failedLoads_;
    std::string workspacePath_;
    std::function<void()> beforeRead_;
    ReadRunner readRunner_;
    std::unique_ptr<XmlDocumentRoot> documentRoot_;
};
