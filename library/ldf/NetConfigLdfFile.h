// One LIN description file held in memory: the header values, every frame,
// signal, node, composite configuration, schedule table, signal group,
// encoding type and representation read from it, the path it came from, the
// status of the last read and the reader's log. The file owns every object
// of its owned lists; the views (all signals, all frames, the slaves) and the
// objects' pointers to one another never own.
#pragma once

#include "quarvel/INetConfigLdfFile.h"
#include "util/FailedWorkspaces.h"

#include "ldf/LdfNameIndex.h"
#include "ldf/LdfPendingReference.h"
#include "ldf/LdfReadStatus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LdfConfiguration;
class LdfDiagnosticFrame;
class LdfDiagnosticSignal;
class LdfEventTriggeredFrame;
class LdfFrame;
class LdfLineReader;
class LdfMasterNode;
class LdfNode;
class LdfScheduleTable;
class LdfSignal;
class LdfSignalEncodingType;
class LdfSignalGroup;
class LdfSignalRepresentation;
class LdfSlaveNode;
class LdfSporadicFrame;
class LdfStandardSignal;
class LdfUnconditionalFrame;
class NanoXML;

class NetConfigLdfFile final : public INetConfigLdfFile, public WorkspaceWriteGuard {
public:
    NetConfigLdfFile();
    NetConfigLdfFile(const NetConfigLdfFile&) = delete;
    NetConfigLdfFile& operator=(const NetConfigLdfFile&) = delete;
    // Clear, then the lists themselves.
    ~NetConfigLdfFile() override;

    // ---- INetFile ----
    // Deletes every owned object, empties the views, texts, path and flags,
    // error code 255, loaded flag 1. Keeps the log and dump texts and the
    // pending dynamic frame ids; empties the pending references, whose
    // targets it deletes.
    void Clear() override;
    const char* GetLog() const override { return log_.c_str(); }
    const char* Dump() override;
    // The LDF reader. Starts with Clear and an empty log; never throws.
    bool Load(const wchar_t* path) override;
    bool Load(const char* path) override;
    bool Save() override;
    bool SaveAs(const wchar_t* path) override;
    bool SaveAs(const char* path) override;
    const wchar_t* GetPath() const override { return path_.c_str(); }
    void SetPath(const wchar_t* path) override;
    const char* GetVersion() const override { return "1.44"; }
    NetFileType GetType() const override { return NetFileType::Ldf; }

    // ---- INetConfigLdfFile ----
    const char* GetNetworkName() const override { return networkName_.c_str(); }
    size_t GetCommentsCount() const override { return comments_.size(); }
    const char* GetComment(size_t index) const override;
    const char* GetProtocolVersion() const override { return protocolVersion_.c_str(); }
    const char* GetLanguageVersion() const override { return languageVersion_.c_str(); }
    const char* GetFileRevision() const override { return fileRevision_.c_str(); }
    double GetSpeed() const override { return speed_; }
    const char* GetChannelName() const override { return channelName_.c_str(); }

    size_t GetSignalsCount() const override { return signals_.size(); }
    size_t GetMappedSignalsCount() const override;
    size_t GetUnmappedSignalsCount() const override;
    ILdfSignal* GetSignal(size_t index) const override;
    ILdfSignal* FindSignalByName(const char* name) const override;
    int32_t GetSignalIndex(ILdfSignal* signal) const override;

    size_t GetMappedStandardSignalsCount() const override;
    size_t GetUnmappedStandardSignalsCount() const override;
    size_t GetStandardSignalsCount() const override { return standardSignals_.size(); }
    ILdfStandardSignal* GetStandardSignal(size_t index) const override;
    ILdfStandardSignal* FindStandardSignalByName(const char* name) const override;
    int32_t GetStandardSignalIndex(ILdfStandardSignal* signal) const override;

    size_t GetFramesCount() const override { return frames_.size(); }
    ILdfFrame* GetFrame(size_t index) const override;
    ILdfFrame* FindFrameByName(const char* name) const override;
    int32_t GetFrameIndex(ILdfFrame* frame) const override;

    size_t GetUnconditionalFramesCount() const override { return unconditionalFrames_.size(); }
    ILdfUnconditionalFrame* GetUnconditionalFrame(size_t index) const override;
    ILdfUnconditionalFrame* FindUnconditionalFrameByName(const char* name) const override;
    ILdfUnconditionalFrame* FindUnconditionalFrameById(uint8_t id) const override;
    int32_t GetUnconditionalFrameIndex(ILdfUnconditionalFrame* frame) const override;

    size_t GetSporadicFramesCount() const override { return sporadicFrames_.size(); }
    ILdfSporadicFrame* GetSporadicFrame(size_t index) const override;
    ILdfSporadicFrame* FindSporadicFrameByName(const char* name) const override;
    int32_t GetSporadicFrameIndex(ILdfSporadicFrame* frame) const override;

    size_t GetEventTriggeredFramesCount() const override { return eventTriggeredFrames_.size(); }
    ILdfEventTriggeredFrame* GetEventTriggeredFrame(size_t index) const override;
    ILdfEventTriggeredFrame* FindEventTriggeredFrameByName(const char* name) const override;
    ILdfEventTriggeredFrame* FindEventTriggeredFrameById(uint8_t id) const override;
    int32_t GetEventTriggeredFrameIndex(ILdfEventTriggeredFrame* frame) const override;

    size_t GetDiagnosticFramesCount() const override { return diagnosticFrames_.size(); }
    ILdfDiagnosticFrame* GetDiagnosticFrame(size_t index) const override;
    ILdfDiagnosticFrame* FindDiagnosticFrameByName(const char* name) const override;
    ILdfDiagnosticFrame* FindDiagnosticFrameById(uint8_t id) const override;
    int32_t GetDiagnosticFrameIndex(ILdfDiagnosticFrame* frame) const override;

    size_t GetMappedDiagnosticSignalsCount() const override;
    size_t GetUnmappedDiagnosticSignalsCount() const override;
    size_t GetDiagnosticSignalsCount() const override { return diagnosticSignals_.size(); }
    ILdfDiagnosticSignal* GetDiagnosticSignal(size_t index) const override;
    ILdfDiagnosticSignal* FindDiagnosticSignalByName(const char* name) const override;
    int32_t GetDiagnosticSignalIndex(ILdfDiagnosticSignal* signal) const override;

    size_t GetNodesCount() const override { return nodes_.size(); }
    ILdfNode* GetNode(size_t index) const override;
    ILdfNode* FindNodeByName(const char* name) const override;
    ILdfNode* GetFirstNode() const override;
    ILdfNode* GetLastNode() const override;
    int32_t GetNodeIndex(ILdfNode* node) const override;
    ILdfMasterNode* GetMasterNode() const override;
    int32_t GetMasterNodeIndex() const override;

    size_t GetSlaveNodesCount() const override { return slaveNodes_.size(); }
    ILdfSlaveNode* GetSlaveNode(size_t index) const override;
    ILdfSlaveNode* FindSlaveNodeByName(const char* name) const override;
    ILdfSlaveNode* FindSlaveNodeByNad(uint8_t nad) const override;
    int32_t GetSlaveNodeIndex(ILdfSlaveNode* node) const override;

    size_t GetConfigurationsCount() const override { return configurations_.size(); }
    ILdfConfiguration* GetConfiguration(size_t index) const override;
    ILdfConfiguration* FindConfigurationByName(const char* name) const override;
    int32_t GetConfigurationIndex(ILdfConfiguration* configuration) const override;

    size_t GetScheduleTablesCount() const override { return scheduleTables_.size(); }
    ILdfScheduleTable* GetScheduleTable(size_t index) const override;
    ILdfScheduleTable* FindScheduleTableByName(const char* name) const override;
    int32_t GetScheduleTableIndex(ILdfScheduleTable* table) const override;
    size_t GetScheduleTableTasksCount() const override;

    size_t GetSignalGroupsCount() const override { return signalGroups_.size(); }
    ILdfSignalGroup* GetSignalGroup(size_t index) const override;
    ILdfSignalGroup* FindSignalGroupByName(const char* name) const override;
    int32_t GetSignalGroupIndex(ILdfSignalGroup* group) const override;

    size_t GetSignalEncodingTypesCount() const override { return signalEncodingTypes_.size(); }
    ILdfSignalEncodingType* GetSignalEncodingType(size_t index) const override;
    ILdfSignalEncodingType* FindSignalEncodingTypeByName(const char* name) const override;
    int32_t GetSignalEncodingTypeIndex(ILdfSignalEncodingType* type) const override;

    size_t GetSignalRepresentationsCount() const override { return signalRepresentations_.size(); }
    ILdfSignalRepresentation* GetSignalRepresentation(size_t index) const override;

    uint8_t GetErrorCode() const override { return static_cast<uint8_t>(errorCode_); }

    // Each edit looks its standard signal or unconditional frame up by name,
    // stores the new value and saves the file to its own path; when the save
    // fails, the old value is put back and the result is false. A file whose
    // last read failed is never edited (see RefusesWriting).
    bool RenameSignal(const char* oldName, const char* newName) override;
    bool SetSignalSize(const char* name, uint8_t size) override;
    bool SetSignalInitialValues(const char* name, const uint16_t* values, size_t count) override;
    bool SetSignalInitialValue(const char* name, uint16_t value, size_t index) override;
    bool SetSignalOffset(const char* name, uint16_t offset) override;
    bool RenameFrame(const char* oldName, const char* newName) override;
    bool SetFrameSize(const char* name, uint8_t size) override;
    bool SetFrameId(const char* name, uint8_t id) override;

    // ---- Reading LDF text held in memory (tests, fuzzing) ----
    // Load on the text instead of a file: no path, no timing line.
    bool LoadText(std::string_view text);

    // ---- Filling the model (readers, workspace reader, converters) ----
    // Each adder takes ownership, ignores null, appends at the end and
    // returns the object; its name (and frame id) must be set before it is
    // added. A kind's adder fills only that kind's list: a frame also goes to
    // the all-frames view through AddFrame, a signal to the all-signals view
    // through AddSignal, at once, so that the views keep the reading order.
    LdfStandardSignal* AddStandardSignal(std::unique_ptr<LdfStandardSignal> signal);
    LdfDiagnosticSignal* AddDiagnosticSignal(std::unique_ptr<LdfDiagnosticSignal> signal);
    // Appends to the all-signals view only.
    void AddSignal(LdfSignal* signal);
    // Appends to the all-frames view only.
    void AddFrame(LdfFrame* frame);
    LdfUnconditionalFrame* AddUnconditionalFrame(std::unique_ptr<LdfUnconditionalFrame> frame);
    LdfSporadicFrame* AddSporadicFrame(std::unique_ptr<LdfSporadicFrame> frame);
    LdfEventTriggeredFrame* AddEventTriggeredFrame(std::unique_ptr<LdfEventTriggeredFrame> frame);
    LdfDiagnosticFrame* AddDiagnosticFrame(std::unique_ptr<LdfDiagnosticFrame> frame);
    // Appends to the node list; a master node becomes the master node (a
    // later one replaces an earlier one, both stay listed), a slave node
    // joins the slave view.
    LdfNode* AddNode(std::unique_ptr<LdfNode> node);
    LdfConfiguration* AddConfiguration(std::unique_ptr<LdfConfiguration> configuration);
    LdfScheduleTable* AddScheduleTable(std::unique_ptr<LdfScheduleTable> table);
    // Moves a listed table to the end of the table list; others are ignored.
    void MoveScheduleTableToEnd(LdfScheduleTable* table);
    LdfSignalGroup* AddSignalGroup(std::unique_ptr<LdfSignalGroup> group);
    LdfSignalEncodingType* AddSignalEncodingType(std::unique_ptr<LdfSignalEncodingType> type);
    LdfSignalRepresentation* AddSignalRepresentation(std::unique_ptr<LdfSignalRepresentation> representation);

    // Look-ups for the fillers: the first object of the list whose name is
    // name, as the implementation object; null when none.
    LdfStandardSignal* LookupStandardSignal(std::string_view name) const;
    LdfDiagnosticSignal* LookupDiagnosticSignal(std::string_view name) const;
    LdfSignal* LookupSignal(std::string_view name) const;
    LdfFrame* LookupFrame(std::string_view name) const;
    LdfUnconditionalFrame* LookupUnconditionalFrame(std::string_view name) const;
    LdfUnconditionalFrame* LookupUnconditionalFrame(uint8_t id) const;
    LdfSporadicFrame* LookupSporadicFrame(std::string_view name) const;
    LdfEventTriggeredFrame* LookupEventTriggeredFrame(std::string_view name) const;
    LdfDiagnosticFrame* LookupDiagnosticFrame(std::string_view name) const;
    LdfSignalEncodingType* LookupSignalEncodingType(std::string_view name) const;
    LdfNode* LookupNode(std::string_view name) const;
    LdfSlaveNode* LookupSlaveNode(std::string_view name) const;
    LdfConfiguration* LookupConfiguration(std::string_view name) const;
    LdfScheduleTable* LookupScheduleTable(std::string_view name) const;
    LdfSignalGroup* LookupSignalGroup(std::string_view name) const;
    // After names or ids were changed through the file.
    void RebuildIndexes();

    // Pending references: each moves the reference to the end of its list and
    // leaves the argument empty.
    void AddPendingConfigurableFrame(LdfPendingFrame&& reference);
    void AddPendingResponseErrorSignal(LdfPendingSignal&& reference);
    void AddPendingFaultStateSignal(LdfPendingSignal&& reference);
    void AddPendingDynamicFrame(uint8_t id) { pendingDynamicFrames_.push_back(id); }
    const std::vector<LdfPendingFrame>& GetPendingConfigurableFrames() const { return pendingConfigurableFrames_; }
    const std::vector<LdfPendingSignal>& GetPendingResponseErrorSignals() const
    {
        return pendingResponseErrorSignals_;
    }
    const std::vector<LdfPendingSignal>& GetPendingFaultStateSignals() const { return pendingFaultStateSignals_; }
    const std::vector<uint8_t>& GetPendingDynamicFrames() const { return pendingDynamicFrames_; }

    // ---- Passes after reading ----
    // Each pending configurable frame gets the frame of its name (any kind;
    // none when the name names no frame); the list is emptied.
    void ResolveConfigurableFrames();
    // Each pending slave gets the standard signal of its name as its
    // response-error signal (unchanged when the name names none); the list is
    // emptied.
    void ResolveResponseErrorSignals();
    // The standard signal of each pending name joins its slave's fault-state
    // signals (a name that names none is dropped); the list is emptied.
    void ResolveFaultStateSignals();
    // The first unconditional frame of each pending dynamic id is marked
    // dynamic; the list is emptied.
    void MarkDynamicFrames();
    // Network name from the path: the text after its last "/", without its
    // last four characters, one byte per character, up to a zero byte.
    void SetNetworkNameFromPath();

    // ---- Lists and header for the readers, writer and converters ----
    // The all-signals view, both kinds in reading order.
    const std::vector<LdfSignal*>& GetSignalList() const { return signals_; }
    const std::vector<std::unique_ptr<LdfUnconditionalFrame>>& GetUnconditionalFrameList() const
    {
        return unconditionalFrames_;
    }
    const std::vector<std::unique_ptr<LdfNode>>& GetNodeList() const { return nodes_; }
    const std::vector<LdfSlaveNode*>& GetSlaveNodeList() const { return slaveNodes_; }
    LdfMasterNode* GetMasterNodeObject() const { return masterNode_; }
    const std::vector<std::string>& GetCommentList() const { return comments_; }
    const std::string& GetProtocolVersionText() const { return protocolVersion_; }

    // Result of the last read; true before any read.
    bool IsLoaded() const { return loaded_ != 0; }
    // Deletes every object read and gives back every buffer (lists, views,
    // indexes, pending references, the dump text), keeping only what tells
    // of the last read: log, error code, loaded flag, path and network name.
    // A network configuration keeps a failed load's object for these alone.
    void ReleaseModel();
    // True, with a line in the log naming the failed read, when the last
    // read failed: the model then holds only what came before the stop, or
    // nothing once ReleaseModel ran, and writing it would cut the file.
    // Every write of the content asks it first (Save, both SaveAs, the
    // saves of the edit operations); a read that succeeds, or Clear, lifts
    // it. target is the path named in the line.
    bool RefusesWriting(const wchar_t* target);
    // Makes the last read a failed one, with line (without its line end; empty
    // for none) in the log: a workspace element that was not read whole
    // leaves the object as a read that failed does.
    void FailLoad(std::string_view line);
    void SetSpeed(double speed) { speed_ = speed; }
    void SetNetworkName(std::string name) { networkName_ = std::move(name); }
    void AddComment(std::string comment) { comments_.push_back(std::move(comment)); }
    void SetProtocolVersion(std::string version) { protocolVersion_ = std::move(version); }
    void SetLanguageVersion(std::string version) { languageVersion_ = std::move(version); }
    void SetFileRevision(std::string revision) { fileRevision_ = std::move(revision); }
    void SetChannelName(std::string name) { channelName_ = std::move(name); }
    // A line (without its line end) that every successful save appends to
    // the log, and every workspace file that stores the file to its own log:
    // what a conversion from another form made up or left out so that the
    // file is valid LDF. Kept with the file, so that each save of it tells,
    // however long ago the conversion ran.
    // A line about a name the conversion made up names its object, a signal
    // or a frame by that name, and is told only while the file holds an
    // object of that kind and name.
    enum class NoteSubject : uint8_t { None, Signal, Frame };
    struct SaveNote {
        std::string text;
        NoteSubject subject = NoteSubject::None;
        std::string written; // the name made up; empty without an object
    };
    void AddSaveNote(std::string line) { saveNotes_.push_back(SaveNote{std::move(line), NoteSubject::None, {}}); }
    void AddSaveNote(SaveNote note) { saveNotes_.push_back(std::move(note)); }
    // Every note, also those whose object no longer holds its name (the
    // workspace writer leaves those out).
    const std::vector<SaveNote>& GetSaveNotes() const { return saveNotes_; }
    // True while the note is to be told: it names no object, or an object
    // of its kind holds the name.
    bool IsCurrent(const SaveNote& note) const;
    // The lines to tell, control bytes shown by their codes.
    std::vector<std::string> CurrentSaveNotes() const;
    // Forgets the notes whose object no longer holds its name: an edit that
    // renamed it has made the note untrue for good.
    void ForgetStaleSaveNotes();

    // ---- State of a read, kept by the reader ----
    void AppendLog(std::string_view text) { log_.append(text); }
    LdfSection GetSection() const { return section_; }
    void SetSection(LdfSection section) { section_ = section; }
    LdfReadError GetReadError() const { return errorCode_; }
    void SetReadError(LdfReadError error) { errorCode_ = error; }
    bool HasDiagnosticAddresses() const { return diagnosticAddressesSeen_ != 0; }
    void SetDiagnosticAddressesSeen() { diagnosticAddressesSeen_ = 1; }
    bool HasDiagnosticSignals() const { return diagnosticSignalsSeen_ != 0; }
    void SetDiagnosticSignalsSeen() { diagnosticSignalsSeen_ = 1; }
    bool GetSignalsWorkingFlag() const { return signalsWorkingFlag_ != 0; }
    void SetSignalsWorkingFlag(bool on) { signalsWorkingFlag_ = on ? 1 : 0; }
    bool GetFramesWorkingFlag() const { return framesWorkingFlag_ != 0; }
    void SetFramesWorkingFlag(bool on) { framesWorkingFlag_ = on ? 1 : 0; }
    // True when the file holds LIN_sig_byte_order_big_endian.
    bool HasBigEndianSignals() const { return bigEndianSignals_ != 0; }
    void SetBigEndianSignals() { bigEndianSignals_ = 1; }

    // A new workspace element "LDF" holding the whole file object, owned by
    // the caller (see LdfWorkspace).
    std::unique_ptr<NanoXML> WriteXml() const;
    // Fills a freshly made file object from an "LDF" workspace element (see
    // LdfWorkspace::ReadXml): false, with lines in the log, when a part could
    // not be read, and for a null file; a null element or one of another
    // name reads nothing and gives true.
    static bool ReadXml(NetConfigLdfFile* file, const NanoXML* element);

private:
    // The work of SaveAs, which runs it so that no exception leaves the interface.
    bool WriteFile(const wchar_t* path);
    // The frame of a read shared by Load and LoadText: Clear, an empty log,
    // then the read; anything thrown ends the read with a log line and false.
    template <class Read>
    bool RunRead(Read read);
    // The statement loop over the opened lines and the passes after it.
    bool ReadLines(LdfLineReader& lines, bool opened);
    // Where a read stopped that left no line of its own: the section's keyword, else the error code.
    std::string StopReason() const;

    LdfSection section_ = LdfSection::None;
    std::string log_;
    std::string dumpText_;
    std::string networkName_;
    std::vector<std::string> comments_;
    std::string protocolVersion_;
    std::string languageVersion_;
    std::string fileRevision_;
    double speed_ = 0.0; // kbit/s
    std::string channelName_;
    std::vector<LdfSignal*> signals_; // view of both signal kinds
    std::vector<std::unique_ptr<LdfStandardSignal>> standardSignals_;
    std::vector<LdfFrame*> frames_; // view of the four frame kinds
    std::vector<std::unique_ptr<LdfUnconditionalFrame>> unconditionalFrames_;
    std::vector<std::unique_ptr<LdfSporadicFrame>> sporadicFrames_;
    std::vector<std::unique_ptr<LdfEventTriggeredFrame>> eventTriggeredFrames_;
    std::vector<std::unique_ptr<LdfDiagnosticFrame>> diagnosticFrames_;
    std::vector<std::unique_ptr<LdfDiagnosticSignal>> diagnosticSignals_;
    std::vector<std::unique_ptr<LdfNode>> nodes_;
    std::vector<LdfSlaveNode*> slaveNodes_; // view
    LdfMasterNode* masterNode_ = nullptr;   // one of nodes_
    std::vector<std::unique_ptr<LdfConfiguration>> configurations_;
    std::vector<std::unique_ptr<LdfScheduleTable>> scheduleTables_;
    std::vector<std::unique_ptr<LdfSignalGroup>> signalGroups_;
    std::vector<std::unique_ptr<LdfSignalEncodingType>> signalEncodingTypes_;
    std::vector<std::unique_ptr<LdfSignalRepresentation>> signalRepresentations_;
    LdfReadError errorCode_ = LdfReadError::NotSet;
    std::wstring path_;
    uint8_t loaded_ = 1;
    uint8_t diagnosticAddressesSeen_ = 0;
    uint8_t diagnosticSignalsSeen_ = 0;
    uint8_t signalsWorkingFlag_ = 0; // the last Signals entry had an array initial value
    uint8_t framesWorkingFlag_ = 0;  // the Frames reader met a duplicate identifier
    uint8_t bigEndianSignals_ = 0;
    std::vector<LdfPendingFrame> pendingConfigurableFrames_;
    std::vector<LdfPendingSignal> pendingResponseErrorSignals_;
    std::vector<LdfPendingSignal> pendingFaultStateSignals_;
    std::vector<uint8_t> pendingDynamicFrames_;
    std::vector<SaveNote> saveNotes_;

    // Indexes beside the lists (see LdfNameIndex.h); a look-up may rebuild one.
    mutable ldf::NameIndex<LdfSignal> signalsByName_;
    mutable ldf::NameIndex<LdfStandardSignal> standardSignalsByName_;
    mutable ldf::NameIndex<LdfDiagnosticSignal> diagnosticSignalsByName_;
    mutable ldf::NameIndex<LdfFrame> framesByName_;
    mutable ldf::NameIndex<LdfUnconditionalFrame> unconditionalFramesByName_;
    mutable ldf::IdIndex<LdfUnconditionalFrame> unconditionalFramesById_;
    mutable ldf::NameIndex<LdfSporadicFrame> sporadicFramesByName_;
    mutable ldf::NameIndex<LdfEventTriggeredFrame> eventTriggeredFramesByName_;
    mutable ldf::IdIndex<LdfEventTriggeredFrame> eventTriggeredFramesById_;
    mutable ldf::NameIndex<LdfDiagnosticFrame> diagnosticFramesByName_;
    mutable ldf::IdIndex<LdfDiagnosticFrame> diagnosticFramesById_;
    mutable ldf::NameIndex<LdfNode> nodesByName_;
    mutable ldf::NameIndex<LdfSlaveNode> slaveNodesByName_;
    mutable ldf::NameIndex<LdfConfiguration> configurationsByName_;
    mutable ldf::NameIndex<LdfScheduleTable> scheduleTablesByName_;
    mutable ldf::NameIndex<LdfSignalGroup> signalGroupsByName_;
    mutable ldf::NameIndex<LdfSignalEncodingType> signalEncodingTypesByName_;
};
