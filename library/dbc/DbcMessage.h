// A message of a DBC file (BO_). It owns its signals, its signal groups and
// its own BA_ BO_ values; BU_BO_REL_ values of nodes are only listed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dbc/DbcAttributeList.h"
#include "dbc/DbcModelLookup.h"
#include "dbc/DbcUndeclaredNodes.h"
#include "quarvel/IDbcMessage.h"

class DbcAttribute;
class DbcSignal;
class DbcSignalGroup;
class NetConfigDbcFile;

class DbcMessage : public IDbcMessage {
public:
    DbcMessage();
    DbcMessage(const DbcMessage&) = delete;
    DbcMessage& operator=(const DbcMessage&) = delete;
    ~DbcMessage() override;

    // Also takes the message, and the signals it destroys, out of every list
    // of its file and of the file's nodes.
    void Clear() override;
    // True for a message in the state Clear leaves.
    bool IsAsCleared() const;
    uint32_t GetId() const override { return id_; }
    uint32_t GetCanId() const override { return GetCanIdOf(id_); }
    bool IsExtendedId() const override { return IsExtended(id_); }
    bool IsStandardId() const override { return !IsExtended(id_); }
    const char* GetName() const override { return name_.c_str(); }
    uint8_t GetSize() const override { return size_; }
    int32_t GetCycleTime() const override;
    int32_t GetDelayTime() const override;
    IDbcNode* GetSender() const override;
    const char* GetComment() const override { return comment_.c_str(); }

    size_t GetSignalsCount() const override { return signals_.size(); }
    IDbcSignal* GetSignal(size_t index) const override;
    IDbcSignal* FindSignalByName(const char* name) const override;
    void SortSignalsByStartBit() override;
    void SortSignalsByName() override;

    size_t GetAttributesCount() const override { return attributes_.size(); }
    IDbcAttribute* GetAttribute(size_t index) const override;
    IDbcAttribute* FindAttributeByName(const char* name) const override;

    size_t GetTransmittersCount() const override { return transmitters_.size(); }
    IDbcNode* GetTransmitter(size_t index) const override;
    // Also forgets the transmitters that BU_ does not declare.
    void ClearTransmitters() override;

    size_t GetSignalGroupsCount() const override { return signalGroups_.size(); }
    IDbcSignalGroup* GetSignalGroup(size_t index) const override;
    IDbcSignalGroup* FindSignalGroupByName(const char* name) const override;

    // ---- Setters of the readers, the workspace reader and the converters ----

    // The identifier as written, with the extended flag in bit 31.
    void SetId(uint32_t id) { id_ = id; }
    const std::string& GetNameText() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    void SetSize(uint8_t size) { size_ = size; }
    DbcNode* GetSenderNode() const { return sender_; }
    void SetSender(DbcNode* sender) { sender_ = sender; }
    // The sender as BO_ names it when BU_ does not declare it: no node, but
    // written back in place of the sender; empty otherwise.
    const std::string& GetUndeclaredSender() const { return undeclaredSender_; }
    void SetUndeclaredSender(std::string name) { undeclaredSender_ = std::move(name); }
    const std::string& GetCommentText() const { return comment_; }
    void SetComment(std::string comment) { comment_ = std::move(comment); }
    // The file whose definitions give the attribute defaults; not owned.
    NetConfigDbcFile* GetFile() const { return file_; }
    void SetFile(NetConfigDbcFile* file) { file_ = file; }

    // Each appends an object the message then owns and returns it; null is ignored.
    DbcSignal* AddSignal(dbc::Owned<DbcSignal> signal);
    DbcSignalGroup* AddSignalGroup(dbc::Owned<DbcSignalGroup> group);
    DbcAttribute* AddAttribute(dbc::Owned<DbcAttribute> attribute);
    // Room for count signals and count more own values, ahead of adding them.
    void ReserveSignals(size_t count) { signals_.reserve(count); }
    void ReserveAttributes(size_t count) { attributes_.ReserveOwned(count); }
    // True for a message that stands in its file's block store (its file's
    // NewMessage made it); Clear keeps this.
    bool IsStored() const { return stored_; }
    void SetStored() { stored_ = true; }
    // Lists a relation value that a node owns; null is ignored.
    void ListAttribute(DbcAttribute* attribute) { attributes_.AddListed(attribute); }
    // Appends a non-null node; null is ignored.
    void AddTransmitter(DbcNode* node);
    // A transmitter that BO_TX_BU_ names but BU_ does not declare: no node,
    // but kept by name and written back before the declared transmitter at
    // index `before` (after the last one when `before` is past the end).
    using UndeclaredTransmitter = dbc::UndeclaredNode;
    // Appends such a name behind the transmitters given so far.
    void AddUndeclaredTransmitter(std::string name)
    {
        undeclaredTransmitters_.Add(transmitters_.size(), std::move(name));
    }
    const std::vector<UndeclaredTransmitter>& GetUndeclaredTransmitterList() const
    {
        return undeclaredTransmitters_.List();
    }
    // Calls visit(name, declared) for every transmitter in written order: the
    // declared ones with the undeclared names at their places. An undeclared
    // sender is no transmitter of this list.
    template <class Visit>
    void ForEachTransmitterName(Visit visit) const
    {
        undeclaredTransmitters_.ForEachName(transmitters_, visit);
    }
    // Removes every occurrence; true when the list became shorter. Nothing is destroyed.
    bool RemoveAttribute(const DbcAttribute* attribute) { return attributes_.Remove(attribute); }
    // Takes every listing of the node out of the transmitters (the undeclared
    // names keep their places); nothing is destroyed.
    void RemoveTransmitter(const DbcNode* node);

    dbc::PointerList<DbcSignal> GetSignalList() const { return dbc::PointerList<DbcSignal>(signals_); }
    // Own and listed values in the order they were added.
    const DbcAttributeList& GetAttributeList() const { return attributes_; }
    const std::vector<DbcNode*>& GetTransmitterList() const { return transmitters_; }
    dbc::PointerList<DbcSignalGroup> GetSignalGroupList() const { return dbc::PointerList<DbcSignalGroup>(signalGroups_); }

    // The identifier without its extended flag, and the flag itself.
    static uint32_t GetCanIdOf(uint32_t id) { return id & 0x7FFFFFFFu; }
    static bool IsExtended(uint32_t id) { return (id & 0x80000000u) != 0; }

    // The value of the named attribute in the list as a 32-bit number; without
    // it the default of the file's definition of that name; else fallback.
    static int32_t GetNumericAttribute(const DbcAttributeList& attributes, const NetConfigDbcFile* file,
                                       const char* name, int32_t fallback);

private:
    // Clear without the file: the message's own content only.
    void Empty();

    uint32_t id_ = 0;
    std::string name_;
    uint8_t size_ = 0;
    bool stored_ = false;
    DbcNode* sender_ = nullptr; // not owned
    std::string comment_;
    std::vector<dbc::Owned<DbcSignal>> signals_;
    DbcAttributeList attributes_;
    std::vector<DbcNode*> transmitters_; // not owned
    std::vector<dbc::Owned<DbcSignalGroup>> signalGroups_;
    NetConfigDbcFile* file_ = nullptr;           // not owned
    std::string undeclaredSender_;
    dbc::UndeclaredNodes undeclaredTransmitters_;
};
