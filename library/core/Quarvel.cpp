#include "core/Quarvel.h"

#include "arxml/NetConfigArxmlFile.h"
#include "core/NetFileFormatTable.h"
#include "core/OwnedList.h"
#include "core/WorkspaceDiagFeed.h"
#include "core/WorkspacePieces.h"
#include "dbc/NetConfigDbcFile.h"
#include "diag/CDiagnoseLib.h"
#include "util/LoadBudget.h"
#include "ldf/NetConfigLdfFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetConfigWorkspaceStream.h"
#include "someip/CArxmlDatabase.h"
#include "util/CallWithoutThrow.h"
#include "util/FailedWorkspaces.h"
#include "util/LogExcerpt.h"
#include "util/Platform.h"
#include "util/TextUtil.h"
#include "xml/NanoXmlStreamWriter.h"

#include <algorithm>
#include <memory>

namespace {

// Hands each element the parser completes below a network file element (a
// child of a "NetConfig" element of the document's first "Quarvel" element,
// the one the load reads) to the network configuration's stream.
class WorkspaceParseFeed {
public:
    WorkspaceParseFeed(const NanoXML& document, NetConfigWorkspaceStream& stream)
        : document_(document), stream_(stream)
    {
    }

    void Take(NanoXML& element)
    {
        NanoXML* parent = element.GetParent();
        if (parent == file_) {
            stream_.Take(*file_, element, 1);
            return;
        }
        NanoXML* grandparent = parent != nullptr ? parent->GetParent() : nullptr;
        if (grandparent == nullptr) {
            return;
        }
        if (grandparent == file_) {
            stream_.Take(*file_, element, 2);
            return;
        }
        if (file_ != nullptr && grandparent->GetParent() == file_) {
            // Below the entries of the file element's lists nothing is read
            // while the file is parsed: the entry's later children and their
            // subtrees are parsed without being handed out.
            parent->SetElementCallback(nullptr);
            return;
        }
        // The first completed child of a file element: the parent stands
        // three levels below the document.
        const NanoXML* quarvel = grandparent->GetParent();
        if (quarvel == nullptr || quarvel->GetParent() != &document_ || grandparent->GetName() != "NetConfig" ||
            document_.FindChild(std::string_view("Quarvel")) != quarvel) {
            return;
        }
        file_ = parent;
        stream_.Take(*file_, element, 1);
    }

private:
    const NanoXML& document_;
    NetConfigWorkspaceStream& stream_;
    NanoXML* file_ = nullptr; // not owned; the file element whose children come in
};

// The network file element (a child of a "NetConfig" element of the
// document's first "Quarvel" element) whose end tag a parse stopping early did
// not read; null when there is none. The open elements are nested, so at most
// one file element is cut.
const NanoXML* CutNetworkElement(const NanoXML& document, const NanoXmlParseResult& parse)
{
    const std::vector<const NanoXML*>& unclosed = parse.unclosed;
    auto isUnclosed = [&unclosed](const NanoXML* element) {
        return std::find(unclosed.begin(), unclosed.end(), element) != unclosed.end();
    };
    const NanoXML* quarvel = document.FindChild(std::string_view("Quarvel"));
    if (quarvel == nullptr || !isUnclosed(quarvel)) {
        return nullptr;
    }
    for (const NanoXML* config : quarvel->GetChildren()) {
        if (config->GetName() != "NetConfig" || !isUnclosed(config)) {
            continue;
        }
        for (const NanoXML* file : config->GetChildren()) {
            if (!file->GetName().empty() && isUnclosed(file)) {
                return file;
            }
        }
    }
    return nullptr;
}

// The "DiagnoseLib" element of the document's first "Quarvel" element whose
// end tag a parse stopping early did not read; null when there is none.
const NanoXML* CutDiagnosticPart(const NanoXML& document, const NanoXmlParseResult& parse)
{
    const std::vector<const NanoXML*>& unclosed = parse.unclosed;
    const NanoXML* quarvel = document.FindChild(std::string_view("Quarvel"));
    if (quarvel == nullptr || std::find(unclosed.begin(), unclosed.end(), quarvel) == unclosed.end()) {
        return nullptr;
    }
    for (const NanoXML* piece : quarvel->GetChildren()) {
        if (piece->GetName() == "DiagnoseLib" && std::find(unclosed.begin(), unclosed.end(), piece) != unclosed.end()) {
            return piece;
        }
    }
    return nullptr;
}

} // namespace

Quarvel::Quarvel()
    : failedWorkspaces_(std::make_shared<FailedWorkspaces>()), diagLoadBudget_(CDiagnoseLib::NewLoadBudget()),
      netLoadBudget_(NetConfig::NewLoadBudget())
{
    ResetElement();
}

Quarvel::~Quarvel()
{
    if (NanoXML* parent = element_.GetParent()) {
        parent->RemoveChild(&element_);
    }
    Clear();
    arxmlDatabases_.clear();
}

void Quarvel::ResetElement()
{
    element_.Clear();
    element_.name = "Quarvel";
    element_.SetAttribute("Version", GetVersion());
    element_.SetAttribute("BuildDate", GetBuildDate());
}

void Quarvel::Clear()
{
    // Each configuration and diagnostic library takes its element out of the
    // root element as it ends.
    netConfigs_.clear();
    dbcFiles_.clear();
    ldfFiles_.clear();
    arxmlFiles_.clear();
    diagnoseLibs_.clear();
    failedWorkspaces_->Clear();
    while (NanoXML* child = element_.GetChild(0, false)) {
        element_.DeleteChild(child);
    }
    ResetElement();
}

bool Quarvel::ReadWorkspacePiece(NanoXML* piece, const std::string& path)
{
    const NanoXmlString& name = piece->GetName();
    if (name.empty()) {
        return true;
    }
    const WorkspacePiece* kind = FindWorkspacePiece(name);
    if (kind == nullptr) {
        log_ += "ERROR: Workspace file \"" + LogShownBytes(path) + "\": the element \"" + LogQuote(name.view()) +
                "\" is not known; it was left out.\n";
        return false;
    }
    if (!kind->hasOwner(*this)) {
        if (!piece->HasChildElements()) {
            return true;
        }
        log_ += "ERROR: Workspace file \"" + LogShownBytes(path) + "\": there is no " + kind->ownerName +
                " to take its \"" + name + "\" element; it was left out.\n";
        return false;
    }
    return kind->read(*this, *piece, log_);
}

bool Quarvel::LoadWorkspace(const char* path)
{
    return CallWithoutThrow(
        false,
        [&] {
            const bool loaded = ReadWorkspace(path);
            NoteWorkspaceLoad(path, loaded);
            return loaded;
        },
        [this, path](const char* reason) {
            workspaceStream_ = nullptr;
            workspaceDiagFeed_ = nullptr;
            cutDiagnosticPart_ = nullptr;
            ReportFailure("loading", path, reason);
            NoteWorkspaceLoad(path, false);
        });
}

void Quarvel::NoteWorkspaceLoad(const char* path, bool loaded)
{
    if (path != nullptr) {
        failedWorkspaces_->NoteLoad(path, loaded);
    }
}

bool Quarvel::IsFailedWorkspace(const char* path) const
{
    return path != nullptr && failedWorkspaces_->Holds(path);
}

bool Quarvel::SaveWorkspace(const char* path)
{
    return CallWithoutThrow(false, [&] { return WriteWorkspace(path); }, [this, path](const char* reason) {
        FailureLine(log_, "saving", path, "\n")(reason);
        FailSave();
    });
}

void Quarvel::ReportFailure(const char* doing, const char* path, const char* reason)
{
    FailureLine(log_, doing, path, "\n")(reason);
    FailWithLog();
}

bool Quarvel::FailWithLog()
{
    if (!diagnoseLibs_.empty()) {
        diagnoseLibs_.back()->AppendLog(log_);
    }
    return false;
}

bool Quarvel::FailSave()
{
    TellEveryLog();
    return false;
}

void Quarvel::TellEveryLog()
{
    if (log_.empty()) {
        return;
    }
    for (const std::unique_ptr<NetConfig>& config : netConfigs_) {
        config->AppendLog(log_);
    }
    for (const std::unique_ptr<CDiagnoseLib>& library : diagnoseLibs_) {
        library->AppendLog(log_);
    }
}

bool Quarvel::ReadWorkspace(const char* path)
{
    log_.clear();
    if (path == nullptr) {
        log_ += "ERROR: No workspace file was named.\n";
        return FailWithLog();
    }
    const std::string pathText = path;
    NanoXML document;
    // With a network configuration to take them, the network file elements
    // are read while the file is parsed; the diagnostic parts take their
    // bytes of the load budget as they are parsed. The callback outlives the
    // parse in the elements kept: it reaches the feeds only while the parse
    // runs. When the call ends, the diagnostic feed gives back what no
    // library took over, as the document with those parts goes.
    WorkspaceDiagFeed diagFeed(document, pathText, *diagLoadBudget_);
    std::unique_ptr<NetConfigWorkspaceStream> stream;
    std::unique_ptr<WorkspaceParseFeed> feed;
    if (!netConfigs_.empty()) {
        stream = std::make_unique<NetConfigWorkspaceStream>(netConfigs_.back()->GetFormats());
        feed = std::make_unique<WorkspaceParseFeed>(document, *stream);
    }
    struct Feeds {
        WorkspaceDiagFeed* diag = nullptr;
        WorkspaceParseFeed* network = nullptr;
    };
    auto feeds = std::make_shared<Feeds>(Feeds{&diagFeed, feed.get()});
    document.SetElementCallback([feeds](NanoXML* element) {
        if (element == nullptr || feeds->diag == nullptr || feeds->diag->Take(*element)) {
            return;
        }
        if (feeds->network != nullptr) {
            feeds->network->Take(*element);
        }
    });
    bool result = true;
    NanoXmlParseResult parse;
    const bool loaded = document.LoadFile(path, false, parse);
    *feeds = Feeds();
    workspaceStream_ = stream.get();
    workspaceDiagFeed_ = &diagFeed;
    if (!loaded) {
        // A document the parser refused (a broken end tag, too many elements for its size) says where.
        const std::string reason = parse.Parsed() ? parse.Message() : platform::ReadFailureReason(pathText);
        log_ += CannotReadFileLine("Workspace", pathText, reason, "\n");
        result = false;
    } else {
        if (!parse.Complete()) {
            // What stands before the break is read; the result tells that it
            // is not all, and the network whose element it cut is a failed load.
            if (stream != nullptr) {
                stream->SetCut(CutNetworkElement(document, parse));
            }
            cutDiagnosticPart_ = CutDiagnosticPart(document, parse);
            log_ += "ERROR: Workspace file \"" + LogShownBytes(pathText) +
                    "\" ends before its document element is complete.\n";
            result = false;
        }
        NanoXML* quarvel = document.FindChild("Quarvel", false);
        if (quarvel == nullptr) {
            log_ += "ERROR: Workspace file \"" + LogShownBytes(pathText) +
                    "\" has no \"Quarvel\" element below its document element.\n";
            result = false;
        } else {
            // A copy of the list: the readers take children out of the document.
            const std::vector<NanoXML*> pieces(quarvel->GetChildren().begin(), quarvel->GetChildren().end());
            for (NanoXML* piece : pieces) {
                result = ReadWorkspacePiece(piece, pathText) && result;
            }
        }
    }
    workspaceStream_ = nullptr;
    workspaceDiagFeed_ = nullptr;
    cutDiagnosticPart_ = nullptr;
    return result || FailWithLog();
}

bool Quarvel::WriteWorkspace(const char* path)
{
    log_.clear();
    if (path == nullptr || *path == '\0') {
        log_ += "ERROR: Workspace file not saved: no file was named (the path is " +
                std::string(path == nullptr ? "null" : "empty") + ").\n";
        return FailSave();
    }
    if (IsFailedWorkspace(path)) {
        log_ += FailedWorkspaces::RefusalLine(path) + "\n";
        return FailSave();
    }
    // A file that would not read back is not written at all: the old one stays.
    bool readsBack = true;
    for (const WorkspacePiece& piece : WorkspacePieces()) {
        if (piece.checkReadBack != nullptr) {
            readsBack = piece.checkReadBack(*this, log_) && readsBack;
        }
    }
    if (!readsBack) {
        log_ += "ERROR: Workspace file \"" + LogShownBytes(path) + "\" was not saved: it would not read back.\n";
        return FailSave();
    }
    // Written piece by piece: a large network never stands in memory as one tree.
    NanoXmlStreamWriter writer;
    bool written = writer.Open(path);
    if (written) {
        NanoXML shell;
        shell.name = "XZEL";
        writer.Start(shell);
        shell.name = "Quarvel";
        writer.Start(shell);
        for (const WorkspacePiece& piece : WorkspacePieces()) {
            if (piece.stream != nullptr) {
                piece.stream(*this, writer, log_);
                continue;
            }
            NanoXML holder;
            piece.write(*this, holder, log_);
            for (const NanoXML* element : holder.GetChildren()) {
                writer.Element(*element);
            }
        }
        writer.End();
        writer.End();
        written = writer.Commit();
    } else {
        // Nothing can be written: the pieces still report what they could not store.
        NanoXML holder;
        for (const WorkspacePiece& piece : WorkspacePieces()) {
            piece.write(*this, holder, log_);
        }
    }
    if (!written) {
        log_ += "ERROR: Workspace file \"" + LogShownBytes(path) + "\" could not be written: " + writer.GetReason() +
                ".\n";
        return FailSave();
    }
    // What was left out, in every log; what each object's stored form made
    // up, in the object's own.
    TellEveryLog();
    for (const WorkspacePiece& piece : WorkspacePieces()) {
        if (piece.written != nullptr) {
            piece.written(*this, log_);
        }
    }
    return true;
}

INetConfig* Quarvel::CreateNetConfig()
{
    return CallWithoutThrow<INetConfig*>(
        nullptr,
        [&]() -> INetConfig* {
            NetConfig* config = AppendNew(netConfigs_, &StandardNetFileFormats());
            config->SetLoadBudget(netLoadBudget_);
            config->SetFailedWorkspaces(failedWorkspaces_);
            element_.AddChild(&config->GetElement());
            return config;
        },
        FailureLine(log_, "creating a network configuration", kNoPath, "\n"));
}

INetConfigDbcFile* Quarvel::CreateNetConfigDbcFile()
{
    return CallWithoutThrow<INetConfigDbcFile*>(
        nullptr,
        [&]() -> INetConfigDbcFile* {
            NetConfigDbcFile* file = AppendNew(dbcFiles_);
            file->SetFailedWorkspaces(failedWorkspaces_);
            return file;
        },
        FailureLine(log_, "creating a DBC file object", kNoPath, "\n"));
}

INetConfigLdfFile* Quarvel::CreateNetConfigLdfFile()
{
    return CallWithoutThrow<INetConfigLdfFile*>(
        nullptr,
        [&]() -> INetConfigLdfFile* {
            NetConfigLdfFile* file = AppendNew(ldfFiles_);
            file->SetFailedWorkspaces(failedWorkspaces_);
            return file;
        },
        FailureLine(log_, "creating an LDF file object", kNoPath, "\n"));
}

INetConfigArxmlFile* Quarvel::CreateNetConfigArxmlFile()
{
    return CallWithoutThrow<INetConfigArxmlFile*>(
        nullptr,
        [&]() -> INetConfigArxmlFile* {
            return AppendNew(arxmlFiles_);
        },
        FailureLine(log_, "creating an ARXML file object", kNoPath, "\n"));
}

IDiagnoseLib* Quarvel::CreateDiagnoseLib()
{
    return CallWithoutThrow<IDiagnoseLib*>(
        nullptr,
        [&]() -> IDiagnoseLib* {
            CDiagnoseLib* library = AppendNew(diagnoseLibs_);
            library->SetLoadBudget(diagLoadBudget_);
            library->SetFailedWorkspaces(failedWorkspaces_);
            element_.AddChild(&library->GetSourceElement());
            return library;
        },
        FailureLine(log_, "creating a diagnostic library", kNoPath, "\n"));
}

IArxmlDatabase* Quarvel::CreateArxmlDatabase()
{
    return CallWithoutThrow<IArxmlDatabase*>(
        nullptr,
        [&]() -> IArxmlDatabase* {
            return AppendNew(arxmlDatabases_);
        },
        FailureLine(log_, "creating a SOME/IP database", kNoPath, "\n"));
}

bool Quarvel::DeleteNetConfig(INetConfig* object)
{
    return DeleteFromList(netConfigs_, object);
}

bool Quarvel::DeleteNetConfigDbcFile(INetConfigDbcFile* object)
{
    return DeleteFromList(dbcFiles_, object);
}

bool Quarvel::DeleteNetConfigLdfFile(INetConfigLdfFile* object)
{
    return DeleteFromList(ldfFiles_, object);
}

bool Quarvel::DeleteNetConfigArxmlFile(INetConfigArxmlFile* object)
{
    return DeleteFromList(arxmlFiles_, object);
}

bool Quarvel::DeleteDiagnoseLib(IDiagnoseLib* object)
{
    return DeleteFromList(diagnoseLibs_, object);
}

bool Quarvel::DeleteArxmlDatabase(IArxmlDatabase* object)
{
    return DeleteFromList(arxmlDatabases_, object);
}
