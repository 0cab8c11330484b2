// The generic network container behind INetConfig.
#pragma once

#include "quarvel/INetConfig.h"

#include "netmodel/NetDataBase.h"
#include "netmodel/NetFileFormats.h"
#include "util/FailedWorkspaces.h"
#include "util/FileIdentity.h"
#include "util/LoadBudget.h"
#include "xml/NanoXML.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NanoXmlStreamWriter;
class NetConfigWorkspaceStream;

class NetConfig final : public INetConfig {
public:
    // The standard limit of the load budget: the files of the formats whose
    // loads it bounds (DBC, LDF) that all loads together may hold, in bytes.
    // Their file objects and networks take 5 to 20 times the file, so those
    // of all loads stay within about 2.5 GB.
    static constexpr uint64_t MaxLoadBytes = uint64_t(128) << 20;

    // formats (not owned, may be null) names the file objects and conversions
    // of every format; it must outlive the configuration.
    explicit NetConfig(const NetFileFormats* formats);
    ~NetConfig() override;

    NetConfig(const NetConfig&) = delete;
    NetConfig& operator=(const NetConfig&) = delete;

    void Clear() override;
    const char* GetLog() const override { return log_.c_str(); }
    // Appends lines of the root's workspace load or save to the log.
    void AppendLog(std::string_view lines);

    NetLoadResult LoadLdf(const wchar_t* path) override;
    NetLoadResult LoadLdf(const char* path) override;
    NetLoadResult LoadDbc(const wchar_t* path) override;
    NetLoadResult LoadDbc(const char* path) override;
    NetLoadResult LoadArxml(const wchar_t* path) override;
    NetLoadResult LoadArxml(const char* path) override;
    NetLoadResult LoadOtherFormat(const wchar_t* path) override;
    NetLoadResult LoadOtherFormat(const char* path) override;

    INetFile* GetFile(size_t index) const override;
    size_t GetDbcFileCount() const override;
    INetConfigDbcFile* GetDbcFile() const override;
    INetConfigDbcFile* GetCurrentDbcFile() const override { return nullptr; }
    size_t GetLdfFileCount() const override;
    INetConfigLdfFile* GetLdfFile() const override;
    INetConfigLdfFile* GetCurrentLdfFile() const override { return nullptr; }

    bool SaveDataBaseAsLdf(const char* path, size_t index) override;
    bool SaveDataBaseAsDbc(const char* path, size_t index) override;
    const char* DumpLastDataBase() override;

    size_t GetDataBaseCount() const override { return databases_.size(); }
    INetDataBase* GetDataBase(size_t index) const override;
    INetDataBase* GetFirstDataBase() const override;
    INetDataBase* GetLastDataBase() const override;
    INetDataBase* FindDataBaseByName(const char* name) const override;

    INetFrameDiagnostic* CreateFrameDiagnostic() override;
    const char* GetVersion() const override { return "1.66"; }
    const char* GetText() override;

    // Operations of the conversions and the workspace file.

    // A new, empty database that converts itself with this configuration's formats.
    std::unique_ptr<NetDataBase> NewDataBase() const;
    // Appends a database the configuration then owns and returns it; null is ignored.
    NetDataBase* AddDataBase(std::unique_ptr<NetDataBase> database);
    NetDataBase* GetNetDataBase(size_t index) const;
    // The conversions copy the last-load result of their file into this flag;
    // the save operations refuse while it is false.
    void SetSaveAllowed(bool allowed) { saveAllowed_ = allowed ? 1 : 0; }
    bool IsSaveAllowed() const { return saveAllowed_ != 0; }
    // Appends a file object to the kept files; loaded tells whether its
    // content was read successfully. Returns the file; null is ignored.
    INetFile* KeepFile(std::unique_ptr<INetFile> file, bool loaded);
    // The "NetConfig" element that the root object hangs under its own.
    NanoXML& GetElement() { return element_; }

    // Operations of the workspace file.

    // A new "NetConfig" element, owned by the caller, holding per network, in
    // database order, the workspace element of the format that stands for its
    // protocol ("DBC" for CAN, "LDF" for LIN); a file behind several networks
    // is stored once. Each network that cannot be stored leaves a warning line
    // in lines when given (the caller hands them on), else in the log.
    std::unique_ptr<NanoXML> WriteXml(std::string* lines = nullptr);
    // The same element as the next child of the writer's open element, each
    // network's element written as it is made.
    void WriteXml(NanoXmlStreamWriter& writer, std::string* lines = nullptr);
    // Once the workspace file that holds the element WriteXml wrote last is
    // written whole: appends to the log (and to lines, when given) the lines
    // each save of its stored files tells (NetFileFormat::saveNotes), as a
    // save of such a file on its own tells them.
    void TellSaveNotes(std::string* lines = nullptr);
    // True when the element WriteXml writes would be read back whole by
    // ReadXml; else false with an error line in lines when given, else in
    // the log, for each network that would not.
    bool CheckWorkspaceReadBack(std::string* lines = nullptr);
    // Restores the networks of a workspace "NetConfig" element: its children
    // of each format in the order of the format table ("LDF", then "DBC"),
    // each moved under this configuration's own element, read into a new file
    // object and converted.
    // False, with a log line for each piece that could not be read, when
    // anything was left out; what could be read stays. With a stream, the
    // file objects it read while the file was parsed are taken from it.
    bool ReadXml(NanoXML* element, NetConfigWorkspaceStream* stream = nullptr);
    const NetFileFormats* GetFormats() const { return formats_; }

    // A new load budget of the standard limit, as each configuration has at first.
    static std::shared_ptr<LoadBudget> NewLoadBudget();
    // The load budget that this configuration's loads take from; the root
    // object gives all its configurations one. What the configuration holds
    // moves with it. Clear gives back what its loads took.
    void SetLoadBudget(std::shared_ptr<LoadBudget> budget);
    LoadBudget& GetLoadBudget() const { return *loadBudget_; }
    // The workspace files whose load failed (the root's), which no save of
    // the configuration, its networks or its kept files replaces; null: none.
    void SetFailedWorkspaces(std::shared_ptr<const FailedWorkspaces> failed);

private:
    struct KeptFile {
        std::unique_ptr<INetFile> file;
        bool loaded = false;
        uint64_t budgetBytes = 0; // what its load took of the load budget
        // The file its load read, taken once when it was loaded.
        FileIdentity identity;
    };
    // Takes the identity of the file that the last kept file object was loaded from.
    void NoteIdentity(const INetFile& file);

    // Loads a file of the format of that type and converts it (the load
    // operations of every format); whatever the load throws ends it with
    // Failed and a log line.
    template <typename Path>
    NetLoadResult LoadFile(NetFileType type, const Path* path);
    template <typename Path>
    NetLoadResult LoadAndConvert(NetFileType type, const Path* path);
    // Takes the size of the file at path from the load budget for a load of
    // the format; why not (nothing taken) when it does not fit, "" otherwise.
    template <typename Path>
    std::string TakeLoadBytes(const NetFileFormat& format, const Path* path, uint64_t& taken);
    // What the kept files took of the load budget.
    uint64_t HeldLoadBytes() const;
    NetLoadResult ConvertLoaded(const NetFileFormat& format, INetFile& file);
    size_t CountFiles(NetFileType type) const;
    INetFile* FirstLoadedFile(NetFileType type) const;
    // Writes the database at index in the format of that type; false with a
    // log line when there is none, its protocol is not the format's, saving is
    // not allowed or the writer fails.
    bool SaveDataBaseAs(NetFileType type, const char* path, size_t index);
    bool WriteDataBaseAs(NetFileType type, const char* path, size_t index);
    const NetFileFormat* Format(NetFileType type) const;
    // The name of a file type in messages: its format's name, else its number.
    std::string FormatName(NetFileType type) const;
    // Appends a warning to lines when given, else to the log.
    void Warn(const std::string& warning, std::string* lines);
    // Reads one workspace element of a format; false when it was left out.
    bool ReadFileElement(const NetFileFormat& format, NanoXML* element, NetConfigWorkspaceStream* stream);
    // For each kept file of a failed load, whether a kept file after it is
    // of its type, was loaded successfully and comes from the same file
    // (FileIdentity): one entry per kept file, worked out in one pass.
    std::vector<bool> LoadedAgainLater() const;
    // "neither a CAN nor a LIN": the protocols whose networks a workspace file stores.
    std::string StoredProtocols() const;
    // The network's name quoted for a log line; where other networks of the
    // configuration share it, with its place among them: "\"CAN\" (2 of 2)".
    std::string NetworkNamed(const NetDataBase& database) const;
    // Hands each stored file with its format to store, which returns false
    // when the file cannot be converted; warns for the networks left out.
    void ForEachStoredFile(const std::function<bool(const NetFileFormat&, const INetFile*)>& store,
                           std::string* lines);

    // Declared first so that they are destroyed after the databases, which
    // point at them.
    std::vector<KeptFile> files_;
    std::vector<std::unique_ptr<NetDataBase>> databases_;
    uint8_t saveAllowed_ = 1;
    std::string log_;
    // The save notes of the files the last WriteXml stored, one line each,
    // until TellSaveNotes tells them.
    std::string saveNotes_;
    std::string dumpText_;
    std::string scratch_;
    NanoXML element_;
    const NetFileFormats* formats_; // not owned
    std::shared_ptr<LoadBudget> loadBudget_; // never null
    std::shared_ptr<const FailedWorkspaces> failedWorkspaces_;
};
