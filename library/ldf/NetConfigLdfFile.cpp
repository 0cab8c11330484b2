/*
 * Keeps the model of one LDF file in memory: owning lists for the objects of each kind, non-owning
 * views across kinds, and name or id indexes beside them. Fillers hand objects in through the Add
 * methods and find them again with the Lookup methods, which return implementation classes; users
 * of the interface go through the Get and Find methods, which read the same lists and indexes but
 * return interface pointers. An object reaches the all-signals or all-frames view only by a
 * separate AddSignal or AddFrame call. Clear empties views before owners and rebuilds the indexes
 * last, and the other ways of emptying the model go through it.
 */
#include "ldf/NetConfigLdfFile.h"

#include "ldf/LdfConfiguration.h"
#include "ldf/LdfDiagnosticFrame.h"
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfListLookup.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfScheduleTable.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSignalGroup.h"
#include "ldf/LdfSignalRepresentation.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfSporadicFrame.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/LdfWorkspace.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <algorithm>

namespace {

// Appends the owned object to the list and its index; null is ignored.
template <class T, class Index>
T* Append(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> object, Index& index)
{
    // Leaving here keeps null out of the owning lists, so the loops in this code can dereference
    // each entry without a check.
    if (object == nullptr) {
        return nullptr;
    }
    list.push_back(std::move(object));
    // The unique_ptr parameter is empty after the move, so the index takes its pointer from the
    // list's last slot. That raw pointer outlives a regrowth of the vector, which moves the
    // unique_ptrs but not the objects they own.
    index.Add(list.back().get());
    return list.back().get();
}

// Shared by the Find methods of the interface, whose names are C strings that may be null; null
// ends here and never reaches the index. The return type comes from an unevaluated expression, so
// list[0] is harmless on an empty list. The index is taken as non-const because a look-up may
// rebuild it, which const methods can allow only since the index fields are mutable.
template <class List, class Index>
auto FindIndexed(Index& index, const char* name, const List& list) -> decltype(ldf::Get(list[0]))
{
    return name != nullptr ? index.Find(name, list) : nullptr;
}

// Position of an object given by one of its interfaces, as the implementation
// class Concrete; -1 for null, a stranger or an object of another kind.
template <class Concrete, class List, class Interface>
int32_t IndexOf(const List& list, Interface* object)
{
    return ldf::PositionOf(list, dynamic_cast<const Concrete*>(object));
}

// Compares "has a frame" with the wanted answer, so one function serves both counts and the two
// add up to the list's size. With 5 signals of which 3 have a frame, true gives 3 and false gives
// 2. Nothing is cached: each call walks the list, so a signal that gains its frame after being
// added is counted correctly.
template <class List>
size_t CountMapped(const List& list, bool mapped)
{
    return static_cast<size_t>(std::count_if(list.begin(), list.end(),
        [mapped](const auto& signal) { return (signal->GetFrame() != nullptr) == mapped; }));
}

// Empties a container and gives its storage back.
template <class Container>
void ReleaseStorage(Container& container)
{
    // clear() would keep the capacity. Swapping with an empty temporary hands the old buffer, with
    // its elements, to the temporary, which frees both at the end of this statement.
    Container().swap(container);
}

// The all-signals view holds LdfSignal pointers, and AsInterface turns one into the ILdfSignal
// that callers see. The null check lets a bad index or an unknown name pass through as null.
template <class Signal>
ILdfSignal* SignalInterface(Signal* signal)
{
    return signal != nullptr ? signal->AsInterface() : nullptr;
}

} // namespace

NetConfigLdfFile::NetConfigLdfFile() = default;

NetConfigLdfFile::~NetConfigLdfFile()
{
    // A virtual call in a destructor runs the version of the class being destroyed; the class is
    // final, so that is the Clear below.
    Clear();
}

// Resets the object so that a following read starts from the defaults given in the class. A new
// data member normally needs a line here too, or its value from one read would show up after the
// next.
void NetConfigLdfFile::Clear()
{
    // Views first, so that none of them ever points at a deleted object.
    signals_.clear();
    frames_.clear();
    slaveNodes_.clear();
    // Points into nodes_, so it has to be dropped before that list deletes its objects.
    masterNode_ = nullptr;
    // The pending references wait in objects deleted below.
    pendingConfigurableFrames_.clear();
    pendingResponseErrorSignals_.clear();
    pendingFaultStateSignals_.clear();
    standardSignals_.clear();
    unconditionalFrames_.clear();
    sporadicFrames_.clear();
    eventTriggeredFrames_.clear();
    diagnosticFrames_.clear();
    diagnosticSignals_.clear();
    nodes_.clear();
    configurations_.clear();
    scheduleTables_.clear();
    signalGroups_.clear();
    signalEncodingTypes_.clear();
    signalRepresentations_.clear();
    networkName_.clear();
    comments_.clear();
    saveNotes_.clear();
    protocolVersion_.clear();
    languageVersion_.clear();
    fileRevision_.clear();
    speed_ = 0.0;
    channelName_.clear();
    errorCode_ = LdfReadError::NotSet;
    path_.clear();
    // An emptied object counts as loaded, which is also its state before a first read; this lifts
    // the refusal to write that a failed read leaves behind.
    loaded_ = 1;
    diagnosticAddressesSeen_ = 0;
    diagnosticSignalsSeen_ = 0;
    signalsWorkingFlag_ = 0;
    framesWorkingFlag_ = 0;
    bigEndianSignals_ = 0;
    section_ = LdfSection::None;
    // Has to come after the lists are emptied: rebuilt from empty lists, the indexes no longer
    // hold the objects just deleted.
    RebuildIndexes();
}

// Saves what tells of the last read in locals, lets Clear reset the object, frees the buffers and
// then puts the saved values back. Afterwards the getters for counts answer 0, while path, network
// name, log, error code and loaded flag read as before.
void NetConfigLdfFile::ReleaseModel()
{
    std::string log = std::move(log_);
    std::string networkName = std::move(networkName_);
    std::wstring path = std::move(path_);
    // Clear would set these two to NotSet and 1, and a failed read would then look like an object
    // that was never read.
    const LdfReadError errorCode = errorCode_;
    const uint8_t loaded = loaded_;
    Clear();
    // Clear leaves the lists their room for the next read; this object has none.
    ReleaseStorage(comments_);
    ReleaseStorage(signals_);
    ReleaseStorage(standardSignals_);
    ReleaseStorage(frames_);
    ReleaseStorage(unconditionalFrames_);
    ReleaseStorage(sporadicFrames_);
    ReleaseStorage(eventTriggeredFrames_);
    ReleaseStorage(diagnosticFrames_);
    ReleaseStorage(diagnosticSignals_);
    ReleaseStorage(nodes_);
    ReleaseStorage(slaveNodes_);
    ReleaseStorage(configurations_);
    ReleaseStorage(scheduleTables_);
    ReleaseStorage(signalGroups_);
    ReleaseStorage(signalEncodingTypes_);
    ReleaseStorage(signalRepresentations_);
    ReleaseStorage(pendingConfigurableFrames_);
    ReleaseStorage(pendingResponseErrorSignals_);
    ReleaseStorage(pendingFaultStateSignals_);
    // Clear leaves the pending dynamic frame ids and the dump text alone, so these two calls drop
    // contents as well as capacity.
    ReleaseStorage(pendingDynamicFrames_);
    ReleaseStorage(dumpText_);
    log_ = std::move(log);
    // The log may have grown with spare room while lines were appended; this asks the string to
    // give that room back.
    log_.shrink_to_fit();
    networkName_ = std::move(networkName);
    path_ = std::move(path);
    errorCode_ = errorCode;
    loaded_ = loaded;
}

bool NetConfigLdfFile::Load(const char* path)
{
    // Null becomes an empty path. The converted string is a temporary that lives until the end of
    // the full expression, so its c_str() stays valid throughout the wide Load.
    return Load(ToWideString(path != nullptr ? path : "").c_str());
}

void NetConfigLdfFile::SetPath(const wchar_t* path)
{
    path_ = path != nullptr ? path : L"";
}

const char* NetConfigLdfFile::GetComment(size_t index) const
{
    // The pointer goes into the stored string, so callers should not keep it across Clear or
    // AddComment, which may regrow the vector and move its strings.
    return index < comments_.size() ? comments_[index].c_str() : nullptr;
}

// ---- Signals ----

size_t NetConfigLdfFile::GetMappedSignalsCount() const
{
    // Adds up the two owning lists rather than walking the all-signals view. A signal that was
    // added to its own list but not yet passed to AddSignal is therefore counted here, though not
    // by GetSignalsCount.
    return GetMappedDiagnosticSignalsCount() + GetMappedStandardSignalsCount();
}

size_t NetConfigLdfFile::GetUnmappedSignalsCount() const
{
    return GetUnmappedDiagnosticSignalsCount() + GetUnmappedStandardSignalsCount();
}

ILdfSignal* NetConfigLdfFile::GetSignal(size_t index) const
{
    return SignalInterface(ldf::ItemAt(signals_, index));
}

ILdfSignal* NetConfigLdfFile::FindSignalByName(const char* name) const
{
    return SignalInterface(FindIndexed(signalsByName_, name, signals_));
}

int32_t NetConfigLdfFile::GetSignalIndex(ILdfSignal* signal) const
{
    // The position is the one in the all-signals view, not in the list of the signal's own kind.
    // With the view holding standard A, diagnostic D, standard B, signal B has index 2 here and
    // index 1 from GetStandardSignalIndex.
    return IndexOf<LdfSignal>(signals_, signal);
}

size_t NetConfigLdfFile::GetMappedStandardSignalsCount() const
{
    return CountMapped(standardSignals_, true);
}

size_t NetConfigLdfFile::GetUnmappedStandardSignalsCount() const
{
    return CountMapped(standardSignals_, false);
}

ILdfStandardSignal* NetConfigLdfFile::GetStandardSignal(size_t index) const
{
    return ldf::ItemAt(standardSignals_, index);
}

ILdfStandardSignal* NetConfigLdfFile::FindStandardSignalByName(const char* name) const
{
    return FindIndexed(standardSignalsByName_, name, standardSignals_);
}

int32_t NetConfigLdfFile::GetStandardSignalIndex(ILdfStandardSignal* signal) const
{
    return IndexOf<LdfStandardSignal>(standardSignals_, signal);
}

size_t NetConfigLdfFile::GetMappedDiagnosticSignalsCount() const
{
    return CountMapped(diagnosticSignals_, true);
}

size_t NetConfigLdfFile::GetUnmappedDiagnosticSignalsCount() const
{
    return CountMapped(diagnosticSignals_, false);
}

ILdfDiagnosticSignal* NetConfigLdfFile::GetDiagnosticSignal(size_t index) const
{
    return ldf::ItemAt(diagnosticSignals_, index);
}

ILdfDiagnosticSignal* NetConfigLdfFile::FindDiagnosticSignalByName(const char* name) const
{
    return FindIndexed(diagnosticSignalsByName_, name, diagnosticSignals_);
}

int32_t NetConfigLdfFile::GetDiagnosticSignalIndex(ILdfDiagnosticSignal* signal) const
{
    return IndexOf<LdfDiagnosticSignal>(diagnosticSignals_, signal);
}

// ---- Frames ----

ILdfFrame* NetConfigLdfFile::GetFrame(size_t index) const
{
    LdfFrame* frame = ldf::ItemAt(frames_, index);
    // Both a position past the end and an empty slot would give null here, so the pointer is
    // checked before AsInterface is called on it.
    return frame != nullptr ? frame->AsInterface() : nullptr;
}

ILdfFrame* NetConfigLdfFile::FindFrameByName(const char* name) const
{
    LdfFrame* frame = FindIndexed(framesByName_, name, frames_);
    return frame != nullptr ? frame->AsInterface() : nullptr;
}

int32_t NetConfigLdfFile::GetFrameIndex(ILdfFrame* frame) const
{
    return IndexOf<LdfFrame>(frames_, frame);
}

ILdfUnconditionalFrame* NetConfigLdfFile::GetUnconditionalFrame(size_t index) const
{
    return ldf::ItemAt(unconditionalFrames_, index);
}

ILdfUnconditionalFrame* NetConfigLdfFile::FindUnconditionalFrameByName(const char* name) const
{
    return FindIndexed(unconditionalFramesByName_, name, unconditionalFrames_);
}

ILdfUnconditionalFrame* NetConfigLdfFile::FindUnconditionalFrameById(uint8_t id) const
{
    // Shares the id look-up with the fillers; the implementation pointer converts to its interface
    // on return.
    return LookupUnconditionalFrame(id);
}

int32_t NetConfigLdfFile::GetUnconditionalFrameIndex(ILdfUnconditionalFrame* frame) const
{
    return IndexOf<LdfUnconditionalFrame>(unconditionalFrames_, frame);
}

ILdfSporadicFrame* NetConfigLdfFile::GetSporadicFrame(size_t index) const
{
    return ldf::ItemAt(sporadicFrames_, index);
}

ILdfSporadicFrame* NetConfigLdfFile::FindSporadicFrameByName(const char* name) const
{
    return FindIndexed(sporadicFramesByName_, name, sporadicFrames_);
}

int32_t NetConfigLdfFile::GetSporadicFrameIndex(ILdfSporadicFrame* frame) const
{
    return IndexOf<LdfSporadicFrame>(sporadicFrames_, frame);
}

ILdfEventTriggeredFrame* NetConfigLdfFile::GetEventTriggeredFrame(size_t index) const
{
    return ldf::ItemAt(eventTriggeredFrames_, index);
}

ILdfEventTriggeredFrame* NetConfigLdfFile::FindEventTriggeredFrameByName(const char* name) const
{
    return FindIndexed(eventTriggeredFramesByName_, name, eventTriggeredFrames_);
}

ILdfEventTriggeredFrame* NetConfigLdfFile::FindEventTriggeredFrameById(uint8_t id) const
{
    return eventTriggeredFramesById_.Find(id, eventTriggeredFrames_);
}

int32_t NetConfigLdfFile::GetEventTriggeredFrameIndex(ILdfEventTriggeredFrame* frame) const
{
    return IndexOf<LdfEventTriggeredFrame>(eventTriggeredFrames_, frame);
}

ILdfDiagnosticFrame* NetConfigLdfFile::GetDiagnosticFrame(size_t index) const
{
    return ldf::ItemAt(diagnosticFrames_, index);
}

ILdfDiagnosticFrame* NetConfigLdfFile::FindDiagnosticFrameByName(const char* name) const
{
    return FindIndexed(diagnosticFramesByName_, name, diagnosticFrames_);
}

ILdfDiagnosticFrame* NetConfigLdfFile::FindDiagnosticFrameById(uint8_t id) const
{
    return diagnosticFramesById_.Find(id, diagnosticFrames_);
}

int32_t NetConfigLdfFile::GetDiagnosticFrameIndex(ILdfDiagnosticFrame* frame) const
{
    return IndexOf<LdfDiagnosticFrame>(diagnosticFrames_, frame);
}

// ---- Nodes ----

ILdfNode* NetConfigLdfFile::GetNode(size_t index) const
{
    LdfNode* node = ldf::ItemAt(nodes_, index);
    return node != nullptr ? node->AsInterface() : nullptr;
}

ILdfNode* NetConfigLdfFile::FindNodeByName(const char* name) const
{
    LdfNode* node = FindIndexed(nodesByName_, name, nodes_);
    return node != nullptr ? node->AsInterface() : nullptr;
}

ILdfNode* NetConfigLdfFile::GetFirstNode() const
{
    // front() on an empty vector is undefined, hence the test; the same holds for back() in
    // GetLastNode.
    return nodes_.empty() ? nullptr : nodes_.front()->AsInterface();
}

ILdfNode* NetConfigLdfFile::GetLastNode() const
{
    return nodes_.empty() ? nullptr : nodes_.back()->AsInterface();
}

int32_t NetConfigLdfFile::GetNodeIndex(ILdfNode* node) const
{
    return IndexOf<LdfNode>(nodes_, node);
}

ILdfMasterNode* NetConfigLdfFile::GetMasterNode() const
{
    return masterNode_;
}

// Walks the nodes and returns the first one that answers IsMaster, going by the flag alone,
// whereas GetMasterNode returns the pointer AddNode stored. The index counts in the list of all
// nodes, so with slaves at 0 and 1 and the master at 2 the result is 2.
int32_t NetConfigLdfFile::GetMasterNodeIndex() const
{
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i]->IsMaster()) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

ILdfSlaveNode* NetConfigLdfFile::GetSlaveNode(size_t index) const
{
    return ldf::ItemAt(slaveNodes_, index);
}

ILdfSlaveNode* NetConfigLdfFile::FindSlaveNodeByName(const char* name) const
{
    return FindIndexed(slaveNodesByName_, name, slaveNodes_);
}

ILdfSlaveNode* NetConfigLdfFile::FindSlaveNodeByNad(uint8_t nad) const
{
    // The NAD is set after the node is added (Node_attributes), and a cluster
    // has at most a few dozen slaves: a walk, no index.
    for (LdfSlaveNode* slave : slaveNodes_) {
        // When several slaves share a NAD, the one added first is returned, because the view keeps
        // the order of adding.
        if (slave->GetConfiguredNad() == nad) {
            return slave;
        }
    }
    return nullptr;
}

int32_t NetConfigLdfFile::GetSlaveNodeIndex(ILdfSlaveNode* node) const
{
    return IndexOf<LdfSlaveNode>(slaveNodes_, node);
}

// ---- Configurations, schedule tables, groups, encodings, representations ----

ILdfConfiguration* NetConfigLdfFile::GetConfiguration(size_t index) const
{
    return ldf::ItemAt(configurations_, index);
}

ILdfConfiguration* NetConfigLdfFile::FindConfigurationByName(const char* name) const
{
    return FindIndexed(configurationsByName_, name, configurations_);
}

int32_t NetConfigLdfFile::GetConfigurationIndex(ILdfConfiguration* configuration) const
{
    return IndexOf<LdfConfiguration>(configurations_, configuration);
}

ILdfScheduleTable* NetConfigLdfFile::GetScheduleTable(size_t index) const
{
    return ldf::ItemAt(scheduleTables_, index);
}

ILdfScheduleTable* NetConfigLdfFile::FindScheduleTableByName(const char* name) const
{
    return FindIndexed(scheduleTablesByName_, name, scheduleTables_);
}

int32_t NetConfigLdfFile::GetScheduleTableIndex(ILdfScheduleTable* table) const
{
    return IndexOf<LdfScheduleTable>(scheduleTables_, table);
}

// Sums over the tables on each call, so tasks added to a table after it was listed are included.
// Tables with 3, 0 and 4 tasks give 7; no tables give 0.
size_t NetConfigLdfFile::GetScheduleTableTasksCount() const
{
    size_t count = 0;
    for (const auto& table : scheduleTables_) {
        count += table->GetTasksCount();
    }
    return count;
}

ILdfSignalGroup* NetConfigLdfFile::GetSignalGroup(size_t index) const
{
    return ldf::ItemAt(signalGroups_, index);
}

ILdfSignalGroup* NetConfigLdfFile::FindSignalGroupByName(const char* name) const
{
    return FindIndexed(signalGroupsByName_, name, signalGroups_);
}

int32_t NetConfigLdfFile::GetSignalGroupIndex(ILdfSignalGroup* group) const
{
    return IndexOf<LdfSignalGroup>(signalGroups_, group);
}

ILdfSignalEncodingType* NetConfigLdfFile::GetSignalEncodingType(size_t index) const
{
    return ldf::ItemAt(signalEncodingTypes_, index);
}

ILdfSignalEncodingType* NetConfigLdfFile::FindSignalEncodingTypeByName(const char* name) const
{
    return FindIndexed(signalEncodingTypesByName_, name, signalEncodingTypes_);
}

int32_t NetConfigLdfFile::GetSignalEncodingTypeIndex(ILdfSignalEncodingType* type) const
{
    return IndexOf<LdfSignalEncodingType>(signalEncodingTypes_, type);
}

ILdfSignalRepresentation* NetConfigLdfFile::GetSignalRepresentation(size_t index) const
{
    return ldf::ItemAt(signalRepresentations_, index);
}

// ---- Filling ----

LdfStandardSignal* NetConfigLdfFile::AddStandardSignal(std::unique_ptr<LdfStandardSignal> signal)
{
    return Append(standardSignals_, std::move(signal), standardSignalsByName_);
}

LdfDiagnosticSignal* NetConfigLdfFile::AddDiagnosticSignal(std::unique_ptr<LdfDiagnosticSignal> signal)
{
    return Append(diagnosticSignals_, std::move(signal), diagnosticSignalsByName_);
}

// Stores a plain pointer without taking ownership, so the signal must already sit in one of the
// owning lists, normally as the pointer returned by AddStandardSignal or AddDiagnosticSignal.
// There is no check for duplicates: adding a signal twice lists it twice.
void NetConfigLdfFile::AddSignal(LdfSignal* signal)
{
    if (signal != nullptr) {
        signals_.push_back(signal);
        signalsByName_.Add(signal);
    }
}

void NetConfigLdfFile::AddFrame(LdfFrame* frame)
{
    if (frame != nullptr) {
        frames_.push_back(frame);
        framesByName_.Add(frame);
    }
}

LdfUnconditionalFrame* NetConfigLdfFile::AddUnconditionalFrame(std::unique_ptr<LdfUnconditionalFrame> frame)
{
    LdfUnconditionalFrame* added = Append(unconditionalFrames_, std::move(frame), unconditionalFramesByName_);
    // Unconditional, event-triggered and diagnostic frames can be found by id as well as by name,
    // so their adders feed a second index with the same pointer.
    unconditionalFramesById_.Add(added);
    return added;
}

LdfSporadicFrame* NetConfigLdfFile::AddSporadicFrame(std::unique_ptr<LdfSporadicFrame> frame)
{
    // Sporadic frames have only a name index, so Append does the whole job.
    return Append(sporadicFrames_, std::move(frame), sporadicFramesByName_);
}

LdfEventTriggeredFrame* NetConfigLdfFile::AddEventTriggeredFrame(std::unique_ptr<LdfEventTriggeredFrame> frame)
{
    LdfEventTriggeredFrame* added = Append(eventTriggeredFrames_, std::move(frame), eventTriggeredFramesByName_);
    eventTriggeredFramesById_.Add(added);
    return added;
}

LdfDiagnosticFrame* NetConfigLdfFile::AddDiagnosticFrame(std::unique_ptr<LdfDiagnosticFrame> frame)
{
    LdfDiagnosticFrame* added = Append(diagnosticFrames_, std::move(frame), diagnosticFramesByName_);
    diagnosticFramesById_.Add(added);
    return added;
}

// Puts the node into the owning list first and then records it by role. Each role needs both the
// flag and the matching class, so a node whose flag and class disagree stays in nodes_ but gets no
// role here. The flags are read at this moment; changing them later does not move the node between
// roles.
LdfNode* NetConfigLdfFile::AddNode(std::unique_ptr<LdfNode> node)
{
    LdfNode* added = Append(nodes_, std::move(node), nodesByName_);
    if (added == nullptr) {
        return nullptr;
    }
    // The master flag alone does not make a master node: a cleared slave
    // answers IsMaster too, and only a master node object can be the master.
    if (added->IsMaster()) {
        if (auto* master = dynamic_cast<LdfMasterNode*>(added)) {
            masterNode_ = master;
        }
    }
    if (added->IsSlave()) {
        if (auto* slave = dynamic_cast<LdfSlaveNode*>(added)) {
            // slaveNodes_ receives slaves in the same order as nodes_, but with its own numbering:
            // in master, slave X, slave Y, node Y is 2 among all nodes and 1 among the slaves.
            slaveNodes_.push_back(slave);
            slaveNodesByName_.Add(slave);
        }
    }
    return added;
}

LdfConfiguration* NetConfigLdfFile::AddConfiguration(std::unique_ptr<LdfConfiguration> configuration)
{
    return Append(configurations_, std::move(configuration), configurationsByName_);
}

LdfScheduleTable* NetConfigLdfFile::AddScheduleTable(std::unique_ptr<LdfScheduleTable> table)
{
    return Append(scheduleTables_, std::move(table), scheduleTablesByName_);
}

void NetConfigLdfFile::MoveScheduleTableToEnd(LdfScheduleTable* table)
{
    // Compares by address, so a null table matches nothing, as Append lets no null into the list.
    const auto found = std::find_if(scheduleTables_.begin(), scheduleTables_.end(),
        [table](const std::unique_ptr<LdfScheduleTable>& listed) { return listed.get() == table; });
    // Without this test an unlisted table would make found + 1 step past the end of the vector,
    // which is undefined.
    if (found != scheduleTables_.end()) {
        // Shifts the later tables one place forward and keeps their order: moving B in A, B, C, D
        // gives A, C, D, B. Only the unique_ptrs move, so pointers to the tables stay valid; a
        // table that is already last stays where it is.
        std::rotate(found, found + 1, scheduleTables_.end());
    }
}

LdfSignalGroup* NetConfigLdfFile::AddSignalGroup(std::unique_ptr<LdfSignalGroup> group)
{
    return Append(signalGroups_, std::move(group), signalGroupsByName_);
}

LdfSignalEncodingType* NetConfigLdfFile::AddSignalEncodingType(std::unique_ptr<LdfSignalEncodingType> type)
{
    return Append(signalEncodingTypes_, std::move(type), signalEncodingTypesByName_);
}

// Representations have no name index and so cannot go through Append; the null check and the
// return value follow the same rules as there.
LdfSignalRepresentation* NetConfigLdfFile::AddSignalRepresentation(
    std::unique_ptr<LdfSignalRepresentation> representation)
{
    if (representation == nullptr) {
        return nullptr;
    }
    signalRepresentations_.push_back(std::move(representation));
    return signalRepresentations_.back().get();
}

// ---- Look-ups for the fillers ----

LdfStandardSignal* NetConfigLdfFile::LookupStandardSignal(std::string_view name) const
{
    return standardSignalsByName_.Find(name, standardSignals_);
}

LdfDiagnosticSignal* NetConfigLdfFile::LookupDiagnosticSignal(std::string_view name) const
{
    return diagnosticSignalsByName_.Find(name, diagnosticSignals_);
}

LdfSignal* NetConfigLdfFile::LookupSignal(std::string_view name) const
{
    return signalsByName_.Find(name, signals_);
}

LdfFrame* NetConfigLdfFile::LookupFrame(std::string_view name) const
{
    return framesByName_.Find(name, frames_);
}

LdfUnconditionalFrame* NetConfigLdfFile::LookupUnconditionalFrame(std::string_view name) const
{
    return unconditionalFramesByName_.Find(name, unconditionalFrames_);
}

LdfUnconditionalFrame* NetConfigLdfFile::LookupUnconditionalFrame(uint8_t id) const
{
    return unconditionalFramesById_.Find(id, unconditionalFrames_);
}

LdfSporadicFrame* NetConfigLdfFile::LookupSporadicFrame(std::string_view name) const
{
    return sporadicFramesByName_.Find(name, sporadicFrames_);
}

LdfEventTriggeredFrame* NetConfigLdfFile::LookupEventTriggeredFrame(std::string_view name) const
{
    return eventTriggeredFramesByName_.Find(name, eventTriggeredFrames_);
}

LdfDiagnosticFrame* NetConfigLdfFile::LookupDiagnosticFrame(std::string_view name) const
{
    return diagnosticFramesByName_.Find(name, diagnosticFrames_);
}

LdfSignalEncodingType* NetConfigLdfFile::LookupSignalEncodingType(std::string_view name) const
{
    return signalEncodingTypesByName_.Find(name, signalEncodingTypes_);
}

LdfNode* NetConfigLdfFile::LookupNode(std::string_view name) const
{
    return nodesByName_.Find(name, nodes_);
}

LdfSlaveNode* NetConfigLdfFile::LookupSlaveNode(std::string_view name) const
{
    return slaveNodesByName_.Find(name, slaveNodes_);
}

LdfConfiguration* NetConfigLdfFile::LookupConfiguration(std::string_view name) const
{
    return configurationsByName_.Find(name, configurations_);
}

LdfScheduleTable* NetConfigLdfFile::LookupScheduleTable(std::string_view name) const
{
    return scheduleTablesByName_.Find(name, scheduleTables_);
}

LdfSignalGroup* NetConfigLdfFile::LookupSignalGroup(std::string_view name) const
{
    return signalGroupsByName_.Find(name, signalGroups_);
}

// Brings each index in line with its list. Renaming an object or changing a frame id does not pass
// through the adders, so whoever does so calls this afterwards. The views have indexes of their
// own, so one renamed signal affects both signalsByName_ and the index of its kind. A newly
// introduced index needs its line here, since Clear relies on this method to empty them.
void NetConfigLdfFile::RebuildIndexes()
{
    signalsByName_.Rebuild(signals_);
    standardSignalsByName_.Rebuild(standardSignals_);
    diagnosticSignalsByName_.Rebuild(diagnosticSignals_);
    framesByName_.Rebuild(frames_);
    unconditionalFramesByName_.Rebuild(unconditionalFrames_);
    unconditionalFramesById_.Rebuild(unconditionalFrames_);
    sporadicFramesByName_.Rebuild(sporadicFrames_);
    eventTriggeredFramesByName_.Rebuild(eventTriggeredFrames_);
    eventTriggeredFramesById_.Rebuild(eventTriggeredFrames_);
    diagnosticFramesByName_.Rebuild(diagnosticFrames_);
    diagnosticFramesById_.Rebuild(diagnosticFrames_);
    nodesByName_.Rebuild(nodes_);
    slaveNodesByName_.Rebuild(slaveNodes_);
    configurationsByName_.Rebuild(configurations_);
    scheduleTablesByName_.Rebuild(scheduleTables_);
    signalGroupsByName_.Rebuild(signalGroups_);
    signalEncodingTypesByName_.Rebuild(signalEncodingTypes_);
}

// ---- Pending references ----

void NetConfigLdfFile::AddPendingConfigurableFrame(LdfPendingFrame&& reference)
{
    pendingConfigurableFrames_.push_back(std::move(reference));
    // A moved-from object is valid but its contents are unspecified. Assigning a fresh one makes
    // it definitely empty, so a reader can fill the same variable again for the next reference
    // without leftovers.
    reference = LdfPendingFrame();
}

// Only queues the reference, because the signal it names may not have been read yet;
// ResolveResponseErrorSignals works the list off after reading. The reference concerns a slave of
// this model, so Clear empties the list before it deletes the nodes.
void NetConfigLdfFile::AddPendingResponseErrorSignal(LdfPendingSignal&& reference)
{
    pendingResponseErrorSignals_.push_back(std::move(reference));
    reference = LdfPendingSignal();
}

void NetConfigLdfFile::AddPendingFaultStateSignal(LdfPendingSignal&& reference)
{
    pendingFaultStateSignals_.push_back(std::move(reference));
    reference = LdfPendingSignal();
}

// ---- Workspace ----

std::unique_ptr<NanoXML> NetConfigLdfFile::WriteXml() const
{
    // The element is built entirely from this object's state, which is left unchanged, and
    // ownership passes to the caller.
    return LdfWorkspace::WriteXml(*this);
}

// Static and given the file as a pointer, so a missing file can be answered with false instead of
// being dereferenced. The file is tested first, so a null file gives false even when the element
// is null too.
bool NetConfigLdfFile::ReadXml(NetConfigLdfFile* file, const NanoXML* element)
{
    if (file == nullptr) {
        return false;
    }
    // The short circuit keeps a null element from being dereferenced: nothing to read counts as
    // success, and the file stays as it was.
    return element == nullptr || LdfWorkspace::ReadXml(*file, *element);
}
