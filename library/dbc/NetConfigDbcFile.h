// One DBC database in memory. It owns the whole model (nodes, value tables,
// messages with their signals and groups, environment variables, attribute
// definitions and network attributes) and reads it from DBC text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbc/DbcKeptStatement.h"
#include "dbc/DbcModelLookup.h"
#include "quarvel/INetConfigDbcFile.h"
#include "util/FailedWorkspaces.h"
#include "util/BlockStore.h"

class DbcAttribute;
class DbcAttributeDefinition;
class DbcBitTiming;
class DbcEnvironmentVariable;
class DbcMessage;
class DbcNode;
class DbcSignal;
class DbcValueTable;

class NetConfigDbcFile : public INetConfigDbcFile, public WorkspaceWriteGuard {
public:
    NetConfigDbcFile();
    NetConfigDbcFile(const NetConfigDbcFile&) = delete;
    NetConfigDbcFile& operator=(const NetConfigDbcFile&) = delete;
    ~NetConfigDbcFile() override;

    // ---- INetFile ----
    void Clear() override;
    const char* GetLog() const override { return log_.c_str(); }
    const char* Dump() override;
    bool Load(const wchar_t* path) override;
    bool Load(const char* path) override;
    bool Save() override;
    bool SaveAs(const wchar_t* path) override;
    bool SaveAs(const char* path) override;
    const wchar_t* GetPath() const override { return path_.c_str(); }
    void SetPath(const wchar_t* path) override;
    const char* GetVersion() const override { return "1.57"; }
    NetFileType GetType() const override { return NetFileType::Dbc; }

    // ---- INetConfigDbcFile ----
    const char* GetNetworkName() const override { return networkName_.c_str(); }
    int32_t GetBaudrate() const override;
    bool IsLowSpeed() const override { return GetBaudrate() < 125001; }
    bool IsHighSpeed() const override { return GetBaudrate() > 125000; }
    DbcLoadStatus GetStatus() const override { return status_; }
    const char* GetDbcVersion() const override { return dbcVersion_.c_str(); }
    size_t GetNewSymbolsCount() const override { return newSymbols_.size(); }
    const char* GetNewSymbol(size_t index) const override;
    IDbcBitTiming* GetBitTiming() const override;

    size_t GetNodesCount() const override { return nodes_.size(); }
    IDbcNode* GetNode(size_t index) const override;
    IDbcNode* FindNodeByName(const char* name) const override;
    int32_t GetNodeIndex(IDbcNode* node) const override;

    size_t GetValueTablesCount() const override { return valueTables_.size(); }
    IDbcValueTable* GetValueTable(size_t index) const override;
    IDbcValueTable* FindValueTableByName(const char* name) const override;
    int32_t GetValueTableIndex(IDbcValueTable* table) const override;

    size_t GetMessagesCount() const override { return messages_.size(); }
    IDbcMessage* GetMessage(size_t index) const override;
    IDbcMessage* GetFirstMessage() const override;
    IDbcMessage* GetLastMessage() const override;
    IDbcMessage* FindMessageById(uint32_t id) const override;
    IDbcMessage* FindMessageByName(const char* name) const override;
    int32_t GetMessageIndex(IDbcMessage* message) const override;

    size_t GetEnvironmentVariablesCount() const override { return environmentVariables_.size(); }
    IDbcEnvironmentVariable* GetEnvironmentVariable(size_t index) const override;
    IDbcEnvironmentVariable* FindEnvironmentVariableByName(const char* name) const override;
    int32_t GetEnvironmentVariableIndex(IDbcEnvironmentVariable* variable) const override;

    size_t GetAttributeDefinitionsCount() const override { return attributeDefinitions_.size(); }
    IDbcAttributeDefinition* GetAttributeDefinition(size_t index) const override;
    IDbcAttributeDefinition* FindAttributeDefinitionByName(const char* name) const override;

    size_t GetAttributesCount() const override { return attributes_.size(); }
    IDbcAttribute* GetAttribute(size_t index) const override;
    IDbcAttribute* FindAttributeByName(const char* name) const override;

    const char* GetComment() const override { return comment_.c_str(); }

    size_t GetSignalsCount() const override { return signals_.size(); }
    IDbcSignal* GetSignal(size_t index) const override;
    IDbcSignal* FindSignal(uint32_t messageId, const char* signalName) const override;
    int32_t GetSignalIndex(IDbcSignal* signal) const override;
    size_t GetSignalGroupsCount() const override;

    bool SetSignalName(uint32_t messageId, const char* signalName, const char* newName) override;
    bool SetSignalMultiplexIndicator(uint32_t messageId, const char* signalName, const char* indicator) override;
    bool SetSignalStartBit(uint32_t messageId, const char* signalName, uint16_t startBit) override;
    bool SetSignalBitSize(uint32_t messageId, const char* signalName, uint16_t bitSize) override;
    bool SetSignalByteOrder(uint32_t messageId, const char* signalName, char byteOrder) override;
    bool SetSignalValueType(uint32_t messageId, const char* signalName, char sign) override;
    bool SetSignalFactor(uint32_t messageId, const char* signalName, double factor, uint8_t precision) override;
    bool SetSignalOffset(uint32_t messageId, const char* signalName, double offset, uint8_t precision) override;
    bool SetSignalMinimum(uint32_t messageId, const char* signalName, double minimum, uint8_t precision) override;
    bool SetSignalMaximum(uint32_t messageId, const char* signalName, double maximum, uint8_t precision) override;
    bool SetSignalUnit(uint32_t messageId, const char* signalName, const char* unit) override;
    bool SetMessageId(uint32_t id, uint32_t newId) override;
    bool SetMessageName(uint32_t id, const char* newName) override;
    bool SetMessageSize(uint32_t id, uint8_t size) override;

    // Reads DBC text held in memory, as Load reads a file (no timing line, no path).
    bool LoadText(std::string_view text);

    // ---- Filling the model (readers, workspace reader, converters) ----

    // Each appends to the matching owned list and returns the object; null is ignored (and given back).
    DbcNode* AddNode(dbc::Owned<DbcNode> node);
    DbcValueTable* AddValueTable(dbc::Owned<DbcValueTable> table);
    // Also tells the message its file, whose definitions give its defaults.
    DbcMessage* AddMessage(dbc::Owned<DbcMessage> message);
    DbcEnvironmentVariable* AddEnvironmentVariable(dbc::Owned<DbcEnvironmentVariable> variable);
    DbcAttributeDefinition* AddAttributeDefinition(dbc::Owned<DbcAttributeDefinition> definition);
    DbcAttribute* AddAttribute(dbc::Owned<DbcAttribute> attribute);
    // A new message, signal or plain attribute value in this file's block store (on
    // the heap when the store has no room), for the readers of large files.
    // It must stay in this file's model: Clear and the destructor give the
    // store back after destroying the model.
    dbc::Owned<DbcMessage> NewMessage();
    dbc::Owned<DbcSignal> NewSignal();
    dbc::Owned<DbcAttribute> NewAttribute();
    // Appends a non-null signal to the file's signal list (not owned: signals belong to messages).
    void AddSignal(DbcSignal* signal);

    void SetComment(std::string comment) { comment_ = std::move(comment); }
    void SetNetworkName(std::string name) { networkName_ = std::move(name); }
    void SetDbcVersion(std::string version) { dbcVersion_ = std::move(version); }
    void AddNewSymbol(std::string symbol) { newSymbols_.push_back(std::move(symbol)); }
    // Replaces the bit timing (null removes it).
    void SetBitTiming(std::unique_ptr<DbcBitTiming> bitTiming);
    void AddKeptStatement(DbcKeptStatement statement) { keptStatements_.push_back(std::move(statement)); }

    // What the Clear of a message, a signal or a node of this file calls
    // before the object empties itself: the object leaves every list of the
    // file and of its objects that holds it or what its Clear destroys, and
    // the kept statements about it go (those naming a message identifier or
    // a signal that another message or signal still has stay).
    void ForgetMessage(const DbcMessage& message);
    void ForgetSignal(const DbcSignal& signal);
    void ForgetNode(const DbcNode& node);

    // A node handler that unlinks relation values through this file.
    std::function<void(DbcAttribute*)> MakeRelationAttributeHandler();
    // Takes a relation value out of its target's attribute list; other attributes are left alone.
    void UnlinkRelationAttribute(DbcAttribute* attribute);
    // Network name from the network attribute "DBName", else from the file name of the path.
    void UpdateNetworkName();

    // Look-ups for names given as views (first exact match, linear).
    DbcNode* LookupNode(std::string_view name) const;
    DbcAttributeDefinition* LookupAttributeDefinition(std::string_view name) const;
    DbcEnvironmentVariable* LookupEnvironmentVariable(std::string_view name) const;
    DbcMessage* LookupMessage(uint32_t id) const;
    DbcSignal* FindMessageSignal(uint32_t messageId, std::string_view signalName) const;

    // ---- Lists for the writer, the converters and the workspace writer ----
    const std::vector<std::string>& GetNewSymbolList() const { return newSymbols_; }
    DbcBitTiming* GetBitTimingObject() const { return bitTiming_.get(); }
    dbc::PointerList<DbcNode> GetNodeList() const { return dbc::PointerList<DbcNode>(nodes_); }
    dbc::PointerList<DbcValueTable> GetValueTableList() const { return dbc::PointerList<DbcValueTable>(valueTables_); }
    dbc::PointerList<DbcMessage> GetMessageList() const { return dbc::PointerList<DbcMessage>(messages_); }
    dbc::PointerList<DbcEnvironmentVariable> GetEnvironmentVariableList() const
    {
        return dbc::PointerList<DbcEnvironmentVariable>(environmentVariables_);
    }
    dbc::PointerList<DbcAttributeDefinition> GetAttributeDefinitionList() const
    {
        return dbc::PointerList<DbcAttributeDefinition>(attributeDefinitions_);
    }
    dbc::PointerList<DbcAttribute> GetNetworkAttributeList() const { return dbc::PointerList<DbcAttribute>(attributes_); }
    const std::vector<DbcSignal*>& GetSignalList() const { return signals_; }
    const std::vector<DbcKeptStatement>& GetKeptStatements() const { return keptStatements_; }
    const std::string& GetCommentText() const { return comment_; }
    const std::string& GetDbcVersionText() const { return dbcVersion_; }
    // Result of the last Load: false after an open failure or a stopping error.
    bool GetLastLoadResult() const { return lastLoadResult_; }
    // Destroys the model and gives back every buffer, keeping only what
    // tells of the last load: log, status, last-load result, path and
    // network name. A network configuration keeps a failed load's object
    // for these alone.
    void ReleaseModel();
    // True, with a line in the log naming the failed load, when the last
    // load stopped early: the model then holds only the part of the file
    // before the stop, or nothing once ReleaseModel ran, and writing it
    // would cut the file. Every write of the content asks it first (Save,
    // both SaveAs, the saves of the edit operations); a load that succeeds,
    // or Clear, lifts it. target is the path named in the line.
    bool RefusesWriting(const wchar_t* target);
    // True when the last load stopped early (what RefusesWriting refuses
    // for), without a line.
    bool LoadStoppedEarly() const
    {
        return !lastLoadResult_ ||
               static_cast<uint32_t>(status_) >= static_cast<uint32_t>(DbcLoadStatus::UnsupportedKeyword);
    }
    // Makes the last load a failed one, with line (without its line end; empty
    // for none) in the log: a workspace element that was not read whole
    // leaves the object as a load that stopped early does.
    void FailLoad(std::string_view line);

    // ---- Load state, set by the reader ----
    void AppendLog(std::string_view text) { log_.append(text); }
    // A note that every successful save appends to the log as a warning
    // line naming the file written ("Warning: <path>: <note>"): what a
    // conversion from another format changed so that the file is valid DBC.
    // A note about a name it made up names its object by what the model
    // finds it by, and is told only while the model holds an object of that
    // name there: a message by its identifier and its place in the file's
    // list of messages (which only grows until Clear, so that messages of
    // one identifier stay apart), a signal by its message and its name, a
    // node by its name.
    enum class NoteSubject : uint8_t { None, Message, Signal, Node };
    struct SaveNote {
        std::string text;
        NoteSubject subject = NoteSubject::None;
        uint32_t messageId = 0;   // a message's or a signal's note: the message's identifier
        size_t messageIndex = 0;  // and its place among the file's messages
        std::string written;      // the name made up; empty without an object
    };
    void AddSaveNote(std::string note)
    {
        saveNotes_.push_back(SaveNote{std::move(note), NoteSubject::None, 0, 0, {}});
    }
    void AddSaveNote(SaveNote note) { saveNotes_.push_back(std::move(note)); }
    // Every note, also those whose object no longer holds its name (the
    // workspace writer leaves those out).
    const std::vector<SaveNote>& GetSaveNotes() const { return saveNotes_; }
    // The message a message's or a signal's note names: the message at its
    // place while it has the note's identifier; null otherwise.
    const DbcMessage* NoteMessage(const SaveNote& note) const;
    // True while the note is to be told: it names no object, or its object
    // still holds the name it was written with.
    bool IsCurrent(const SaveNote& note) const;
    // The notes to tell, each as a log shows it: a signal's note names its
    // message as it is now, and control bytes are shown by their codes.
    std::vector<std::string> CurrentSaveNotes() const;
    // Forgets the notes whose object no longer holds its name: an edit that
    // renamed it has made the note untrue for good.
    void ForgetStaleSaveNotes();
    // The notes of the message at messageIndex follow it to identifier newId.
    void MoveSaveNotes(size_t messageIndex, uint32_t oldId, uint32_t newId);
    void SetStatus(DbcLoadStatus status) { status_ = status; }

private:
    // The work of Load and SaveAs, which run it so that no exception leaves the interface.
    bool ReadFile(const wchar_t* path);
    bool WriteFile(const wchar_t* path);
    // The end of every load: status 1 when nothing set another, the result
    // kept, the network name set.
    bool FinishLoad(bool result);

    // First, so that it goes last: the model's stored objects stand in it.
    BlockStore store_;
    std::string log_;
    std::string dumpText_;
    std::string networkName_;
    DbcLoadStatus status_ = DbcLoadStatus::NotLoaded;
    std::string dbcVersion_;
    std::vector<std::string> newSymbols_;
    std::vector<SaveNote> saveNotes_;
    std::unique_ptr<DbcBitTiming> bitTiming_;
    std::vector<dbc::Owned<DbcNode>> nodes_;
    std::vector<dbc::Owned<DbcValueTable>> valueTables_;
    std::vector<dbc::Owned<DbcMessage>> messages_;
    std::vector<dbc::Owned<DbcEnvironmentVariable>> environmentVariables_;
    std::vector<dbc::Owned<DbcAttributeDefinition>> attributeDefinitions_;
    // Network values; relation values without a node among them.
    std::vector<dbc::Owned<DbcAttribute>> attributes_;
    std::string comment_;
    std::wstring path_;
    bool lastLoadResult_ = true;
    std::vector<DbcSignal*> signals_; // not owned: the signals belong to their messages
    std::vector<DbcKeptStatement> keptStatements_;
};
