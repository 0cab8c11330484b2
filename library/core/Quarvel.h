// The root object behind IQuarvel: owner of every top-level object of the
// library, and of the root element "Quarvel" under which the network
// configurations and diagnostic libraries hang their own elements.
#pragma once

#include "quarvel/IQuarvel.h"

#include "util/BuildInfo.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CArxmlDatabase;
class CDiagnoseLib;
class LoadBudget;
class NetConfig;
class NetConfigArxmlFile;
class NetConfigDbcFile;
class NetConfigLdfFile;
class NetConfigWorkspaceStream;
class WorkspaceDiagFeed;

class FailedWorkspaces;

class Quarvel final : public IQuarvel {
public:
    Quarvel();
    ~Quarvel() override;

    Quarvel(const Quarvel&) = delete;
    Quarvel& operator=(const Quarvel&) = delete;

    void Clear() override;
    bool LoadWorkspace(const char* path) override;
    bool SaveWorkspace(const char* path) override;

    INetConfig* CreateNetConfig() override;
    INetConfigDbcFile* CreateNetConfigDbcFile() override;
    INetConfigLdfFile* CreateNetConfigLdfFile() override;
    INetConfigArxmlFile* CreateNetConfigArxmlFile() override;
    IDiagnoseLib* CreateDiagnoseLib() override;
    IArxmlDatabase* CreateArxmlDatabase() override;

    bool DeleteNetConfig(INetConfig* object) override;
    bool DeleteNetConfigDbcFile(INetConfigDbcFile* object) override;
    bool DeleteNetConfigLdfFile(INetConfigLdfFile* object) override;
    bool DeleteNetConfigArxmlFile(INetConfigArxmlFile* object) override;
    bool DeleteDiagnoseLib(IDiagnoseLib* object) override;
    bool DeleteArxmlDatabase(IArxmlDatabase* object) override;

    const char* GetVersion() const override { return "1.00.41.05"; }
    const char* GetBuildDate() const override { return QuarvelBuildDate; }

    // The root element "Quarvel".
    const NanoXML& GetElement() const { return element_; }
    // The lines of the last LoadWorkspace or SaveWorkspace: each piece that
    // was left out, each network that could not be saved.
    const char* GetLog() const { return log_.c_str(); }

    // The objects of the root, for the pieces of the workspace file.
    const std::vector<std::unique_ptr<NetConfig>>& GetNetConfigs() const { return netConfigs_; }
    const std::vector<std::unique_ptr<CDiagnoseLib>>& GetDiagnoseLibs() const { return diagnoseLibs_; }
    // What the network configuration read of the workspace file while it was
    // parsed; null outside LoadWorkspace.
    NetConfigWorkspaceStream* GetWorkspaceStream() const { return workspaceStream_; }
    // What the diagnostic parts of the workspace file took of the load budget
    // while it was parsed; null outside LoadWorkspace.
    WorkspaceDiagFeed* GetWorkspaceDiagFeed() const { return workspaceDiagFeed_; }
    // True for the "DiagnoseLib" element of the workspace file being read
    // whose end tag the load did not read (at most one: the open elements
    // are nested); what it holds is only a part.
    bool IsCutDiagnosticPart(const NanoXML& piece) const { return &piece == cutDiagnosticPart_; }
    // The one load budget of all diagnostic libraries of the root (tests
    // lower its limit).
    LoadBudget& GetDiagLoadBudget() const { return *diagLoadBudget_; }
    // The one load budget of all network configurations of the root (tests
    // lower its limit).
    LoadBudget& GetNetLoadBudget() const { return *netLoadBudget_; }

private:
    // The work of LoadWorkspace and SaveWorkspace, which run it so that no
    // exception leaves the interface; ReportFailure logs what ended one.
    bool ReadWorkspace(const char* path);
    bool WriteWorkspace(const char* path);
    void ReportFailure(const char* doing, const char* path, const char* reason);
    // Ends a failed load: the desktop program reports the diagnostic
    // library's log then, so the newest library gets this log's lines.
    // Returns false.
    bool FailWithLog();
    // Ends a failed save: TellEveryLog. Returns false.
    bool FailSave();
    // Appends this log's lines (a save's refusal, what it left out) to the
    // log of every network configuration and diagnostic library: a host
    // reads them in whichever it holds.
    void TellEveryLog();
    void ResetElement();
    // Reads one child of the workspace's "Quarvel" element; false when it was left out.
    bool ReadWorkspacePiece(NanoXML* piece, const std::string& path);
    // Keeps the path of a workspace file whose load failed, until a load of
    // it succeeds or the root is cleared; forgets it after a load that succeeded.
    void NoteWorkspaceLoad(const char* path, bool loaded);
    // True when path names a file that exists and is one whose load failed:
    // the root holds at most a part of it, and a save would put that part in
    // the whole file's place.
    bool IsFailedWorkspace(const char* path) const;

    std::vector<std::unique_ptr<NetConfig>> netConfigs_;
    std::vector<std::unique_ptr<NetConfigDbcFile>> dbcFiles_;
    std::vector<std::unique_ptr<NetConfigLdfFile>> ldfFiles_;
    std::vector<std::unique_ptr<NetConfigArxmlFile>> arxmlFiles_;
    std::vector<std::unique_ptr<CDiagnoseLib>> diagnoseLibs_;
    std::vector<std::unique_ptr<CArxmlDatabase>> arxmlDatabases_;
    NanoXML element_;
    std::string log_;
    std::shared_ptr<FailedWorkspaces> failedWorkspaces_; // never null; shared with every object that writes files
    std::shared_ptr<LoadBudget> diagLoadBudget_; // never null
    std::shared_ptr<LoadBudget> netLoadBudget_;  // never null
    NetConfigWorkspaceStream* workspaceStream_ = nullptr; // not owned; set while a workspace file is read
    WorkspaceDiagFeed* workspaceDiagFeed_ = nullptr;      // not owned; set while a workspace file is read
    const NanoXML* cutDiagnosticPart_ = nullptr;          // not owned; set while a workspace file is read
};
