/*
 * Holds the model of one DBC database: the lists that own its nodes, value tables, messages,
 * environment variables, attributes and definitions, and the lookups over them. An object is made
 * first, in the case of messages, signals and attributes through the block store shared by the
 * whole file, and then handed to an Add method, which takes ownership and returns a plain pointer;
 * signals are listed by plain pointer only. The lookups walk these lists and report a miss as null
 * or -1. Teardown has a fixed order, kept in Clear: the objects go before the store whose memory
 * they may lie in.
 */
#include "dbc/NetConfigDbcFile.h"

#include <algorithm>
#include <new>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcBitTiming.h"
#include "dbc/DbcDump.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcModelLookup.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcNumbers.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcValueTable.h"

namespace {

// A default-made object in the store, marked as stored; on the heap when the store has no room.
template <class T>
dbc::Owned<T> NewStored(BlockStore& store)
{
    // The store hands out raw memory only, so the object is built in it by placement new. A null
    // place is no error: the caller gets a heap object of the same owning type.
    void* place = store.Allocate(sizeof(T), alignof(T));
    if (!place) {
        return dbc::Owned<T>(new T());
    }
    T* object = new (place) T();
    // This mark is what sets the object apart from one made by the heap branch, which stays
    // unmarked; it must be set before the owner takes over.
    object->SetStored();
    return dbc::Owned<T>(object);
}

// Empties a container and gives its storage back.
template <class Container>
void ReleaseStorage(Container& container)
{
    // The empty temporary takes over the old storage and frees it at the end of the statement;
    // clear() alone would keep a vector's capacity.
    Container().swap(container);
}

// Position of an interface pointer in one of the file's lists, found by identity: an equal but
// separate object gives -1.
template <class Concrete, class List, class Interface>
int32_t IndexOf(const List& list, Interface* item)
{
    // The cast yields null for a null item as well as for another implementation of the interface,
    // so both end in -1.
    const Concrete* concrete = dynamic_cast<const Concrete*>(item);
    if (!concrete) {
        return -1;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (dbc::Raw(list[i]) == concrete) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

} // namespace

NetConfigDbcFile::NetConfigDbcFile() = default;

NetConfigDbcFile::~NetConfigDbcFile()
{
    // Destroying the members by default would follow their declaration order; Clear keeps the
    // order the objects depend on.
    Clear();
}

// Returns the object to its unloaded state, ready for another load. The text of the last Dump is
// left alone, so that pointer outlives a Clear, though not a ReleaseModel.
void NetConfigDbcFile::Clear()
{
    log_.clear();
    networkName_.clear();
    status_ = DbcLoadStatus::NotLoaded;
    dbcVersion_.clear();
    newSymbols_.clear();
    saveNotes_.clear();
    bitTiming_.reset();
    // Nodes first: their relation values leave the lists of their targets.
    dbc::DestroyInOrder(nodes_);
    dbc::DestroyInOrder(valueTables_);
    dbc::DestroyInOrder(messages_);
    dbc::DestroyInOrder(environmentVariables_);
    // Attribute values before the definitions they point to.
    dbc::DestroyInOrder(attributes_);
    dbc::DestroyInOrder(attributeDefinitions_);
    // These are plain pointers, so clearing the list destroys no signal; it only drops entries
    // that must not be followed any more.
    signals_.clear();
    comment_.clear();
    // True is the resting value; that nothing is loaded shows in status_ alone.
    lastLoadResult_ = true;
    path_.clear();
    keptStatements_.clear();
    // Every stored object is gone with the lists above.
    store_.Release();
}

// Drops the model and its memory but keeps the log, network name, path, status and last load
// result. Clear resets all five, so they are taken out before it and put back at the end.
void NetConfigDbcFile::ReleaseModel()
{
    std::string log = std::move(log_);
    std::string networkName = std::move(networkName_);
    std::wstring path = std::move(path_);
    const DbcLoadStatus status = status_;
    const bool lastLoadResult = lastLoadResult_;
    Clear();
    // Clear leaves the lists their room for the next load; this object has none.
    ReleaseStorage(newSymbols_);
    ReleaseStorage(saveNotes_);
    ReleaseStorage(nodes_);
    ReleaseStorage(valueTables_);
    ReleaseStorage(messages_);
    ReleaseStorage(environmentVariables_);
    ReleaseStorage(attributeDefinitions_);
    ReleaseStorage(attributes_);
    ReleaseStorage(signals_);
    ReleaseStorage(keptStatements_);
    ReleaseStorage(comment_);
    ReleaseStorage(dbcVersion_);
    ReleaseStorage(dumpText_);
    log_ = std::move(log);
    // The log may have grown with room to spare, and moving it back keeps that room, so it is
    // asked to shrink.
    log_.shrink_to_fit();
    networkName_ = std::move(networkName);
    path_ = std::move(path);
    status_ = status;
    lastLoadResult_ = lastLoadResult;
}

const char* NetConfigDbcFile::Dump()
{
    // The text is kept in a member so that the returned pointer stays good after the call, until
    // the next Dump or ReleaseModel.
    dumpText_ = DumpDbcFile(*this);
    return dumpText_.c_str();
}

void NetConfigDbcFile::SetPath(const wchar_t* path)
{
    path_ = path ? path : L"";
}

int32_t NetConfigDbcFile::GetBaudrate() const
{
    const DbcAttribute* baudrate = dbc::FindByName(attributes_, std::string_view("Baudrate"));
    if (!baudrate) {
        // -1 tells the caller that the file has no such attribute.
        return -1;
    }
    return dbc::ParseSigned32(baudrate->GetValueText());
}

const char* NetConfigDbcFile::GetNewSymbol(size_t index) const
{
    return index < newSymbols_.size() ? newSymbols_[index].c_str() : nullptr;
}

IDbcBitTiming* NetConfigDbcFile::GetBitTiming() const
{
    return bitTiming_.get();
}

IDbcNode* NetConfigDbcFile::GetNode(size_t index) const
{
    return dbc::ItemAt(nodes_, index);
}

IDbcNode* NetConfigDbcFile::FindNodeByName(const char* name) const
{
    return dbc::FindByName(nodes_, name);
}

int32_t NetConfigDbcFile::GetNodeIndex(IDbcNode* node) const
{
    return IndexOf<DbcNode>(nodes_, node);
}

IDbcValueTable* NetConfigDbcFile::GetValueTable(size_t index) const
{
    return dbc::ItemAt(valueTables_, index);
}

IDbcValueTable* NetConfigDbcFile::FindValueTableByName(const char* name) const
{
    return dbc::FindByName(valueTables_, name);
}

int32_t NetConfigDbcFile::GetValueTableIndex(IDbcValueTable* table) const
{
    return IndexOf<DbcValueTable>(valueTables_, table);
}

IDbcMessage* NetConfigDbcFile::GetMessage(size_t index) const
{
    return dbc::ItemAt(messages_, index);
}

IDbcMessage* NetConfigDbcFile::GetFirstMessage() const
{
    // front() on an empty vector is undefined, hence the test.
    return messages_.empty() ? nullptr : messages_.front().get();
}

IDbcMessage* NetConfigDbcFile::GetLastMessage() const
{
    return messages_.empty() ? nullptr : messages_.back().get();
}

IDbcMessage* NetConfigDbcFile::FindMessageById(uint32_t id) const
{
    return LookupMessage(id);
}

IDbcMessage* NetConfigDbcFile::FindMessageByName(const char* name) const
{
    return dbc::FindByName(messages_, name);
}

int32_t NetConfigDbcFile::GetMessageIndex(IDbcMessage* message) const
{
    return IndexOf<DbcMessage>(messages_, message);
}

IDbcEnvironmentVariable* NetConfigDbcFile::GetEnvironmentVariable(size_t index) const
{
    return dbc::ItemAt(environmentVariables_, index);
}

IDbcEnvironmentVariable* NetConfigDbcFile::FindEnvironmentVariableByName(const char* name) const
{
    return dbc::FindByName(environmentVariables_, name);
}

int32_t NetConfigDbcFile::GetEnvironmentVariableIndex(IDbcEnvironmentVariable* variable) const
{
    return IndexOf<DbcEnvironmentVariable>(environmentVariables_, variable);
}

IDbcAttributeDefinition* NetConfigDbcFile::GetAttributeDefinition(size_t index) const
{
    return dbc::ItemAt(attributeDefinitions_, index);
}

IDbcAttributeDefinition* NetConfigDbcFile::FindAttributeDefinitionByName(const char* name) const
{
    return dbc::FindByName(attributeDefinitions_, name);
}

IDbcAttribute* NetConfigDbcFile::GetAttribute(size_t index) const
{
    return dbc::ItemAt(attributes_, index);
}

IDbcAttribute* NetConfigDbcFile::FindAttributeByName(const char* name) const
{
    return dbc::FindByName(attributes_, name);
}

IDbcSignal* NetConfigDbcFile::GetSignal(size_t index) const
{
    return dbc::ItemAt(signals_, index);
}

IDbcSignal* NetConfigDbcFile::FindSignal(uint32_t messageId, const char* signalName) const
{
    // A null name is stopped here because a string_view cannot be built from a null pointer.
    return signalName ? FindMessageSignal(messageId, signalName) : nullptr;
}

int32_t NetConfigDbcFile::GetSignalIndex(IDbcSignal* signal) const
{
    return IndexOf<DbcSignal>(signals_, signal);
}

size_t NetConfigDbcFile::GetSignalGroupsCount() const
{
    // Groups are held by their messages, so the total is summed anew on each call.
    size_t count = 0;
    for (const dbc::Owned<DbcMessage>& message : messages_) {
        count += message->GetSignalGroupsCount();
    }
    return count;
}

DbcNode* NetConfigDbcFile::AddNode(dbc::Owned<DbcNode> node)
{
    if (!node) {
        return nullptr;
    }
    // The back link is set before the move, after which the parameter no longer holds the node.
    node->SetFile(this);
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

DbcValueTable* NetConfigDbcFile::AddValueTable(dbc::Owned<DbcValueTable> table)
{
    if (!table) {
        return nullptr;
    }
    valueTables_.push_back(std::move(table));
    return valueTables_.back().get();
}

DbcMessage* NetConfigDbcFile::AddMessage(dbc::Owned<DbcMessage> message)
{
    if (!message) {
        return nullptr;
    }
    message->SetFile(this);
    messages_.push_back(std::move(message));
    return messages_.back().get();
}

DbcEnvironmentVariable* NetConfigDbcFile::AddEnvironmentVariable(dbc::Owned<DbcEnvironmentVariable> variable)
{
    if (!variable) {
        return nullptr;
    }
    environmentVariables_.push_back(std::move(variable));
    return environmentVariables_.back().get();
}

DbcAttributeDefinition* NetConfigDbcFile::AddAttributeDefinition(dbc::Owned<DbcAttributeDefinition> definition)
{
    if (!definition) {
        return nullptr;
    }
    attributeDefinitions_.push_back(std::move(definition));
    return attributeDefinitions_.back().get();
}

DbcAttribute* NetConfigDbcFile::AddAttribute(dbc::Owned<DbcAttribute> attribute)
{
    if (!attribute) {
        return nullptr;
    }
    attributes_.push_back(std::move(attribute));
    return attributes_.back().get();
}

dbc::Owned<DbcMessage> NetConfigDbcFile::NewMessage()
{
    // The new message is in no list until AddMessage takes it. As it may lie in store_, it must be
    // destroyed before Clear releases the store.
    return NewStored<DbcMessage>(store_);
}

dbc::Owned<DbcSignal> NetConfigDbcFile::NewSignal()
{
    return NewStored<DbcSignal>(store_);
}

dbc::Owned<DbcAttribute> NetConfigDbcFile::NewAttribute()
{
    return NewStored<DbcAttribute>(store_);
}

void NetConfigDbcFile::AddSignal(DbcSignal* signal)
{
    if (signal) {
        // Adds to the file-wide index only, without taking ownership; the order of calls decides
        // the index that GetSignal uses.
        signals_.push_back(signal);
    }
}

void NetConfigDbcFile::SetBitTiming(std::unique_ptr<DbcBitTiming> bitTiming)
{
    bitTiming_ = std::move(bitTiming);
}

std::function<void(DbcAttribute*)> NetConfigDbcFile::MakeRelationAttributeHandler()
{
    // The handler captures this file by pointer, so it must not be called once the file is
    // destroyed.
    return [this](DbcAttribute* attribute) { UnlinkRelationAttribute(attribute); };
}

void NetConfigDbcFile::UnlinkRelationAttribute(DbcAttribute* attribute)
{
    // The value knows its target, so renamed messages and signals, changed
    // identifiers and duplicate identifiers do not matter.
    if (attribute && attribute->IsRelationValue()) {
        attribute->UnlinkTarget();
    }
}

void NetConfigDbcFile::UpdateNetworkName()
{
    // The attribute wins over the path, even when its value is empty.
    if (const DbcAttribute* name = dbc::FindByName(attributes_, std::string_view("DBName"))) {
        networkName_ = std::string(name->GetValueText());
        return;
    }
    // Without the attribute the name is the file name less its last extension:
    // "nets.old/body.v2.dbc" is cut to "body.v2.dbc", then to "body.v2". The directory goes first,
    // so a dot in it is never taken for an extension.
    const size_t slash = path_.find_last_of(L"/\\");
    std::wstring fileName = slash == std::wstring::npos ? path_ : path_.substr(slash + 1);
    const size_t dot = fileName.rfind(L'.');
    if (dot != std::wstring::npos) {
        fileName.resize(dot);
    }
    networkName_.clear();
    networkName_.reserve(fileName.size());
    for (wchar_t unit : fileName) {
        // One byte is kept per unit, the low one: U+00E4 becomes 0xE4, while U+0141 becomes 0x41.
        networkName_.push_back(static_cast<char>(static_cast<unsigned char>(unit & 0xFF)));
    }
}

DbcNode* NetConfigDbcFile::LookupNode(std::string_view name) const
{
    return dbc::FindByName(nodes_, name);
}

DbcAttributeDefinition* NetConfigDbcFile::LookupAttributeDefinition(std::string_view name) const
{
    return dbc::FindByName(attributeDefinitions_, name);
}

DbcEnvironmentVariable* NetConfigDbcFile::LookupEnvironmentVariable(std::string_view name) const
{
    return dbc::FindByName(environmentVariables_, name);
}

DbcMessage* NetConfigDbcFile::LookupMessage(uint32_t id) const
{
    // A linear search in list order, so of several messages with the same identifier the first
    // added is returned.
    for (const dbc::Owned<DbcMessage>& message : messages_) {
        if (message->GetId() == id) {
            return message.get();
        }
    }
    return nullptr;
}

DbcSignal* NetConfigDbcFile::FindMessageSignal(uint32_t messageId, std::string_view signalName) const
{
    const DbcMessage* message = LookupMessage(messageId);
    // Only the message that LookupMessage picks is searched, so a signal of a later message with
    // the same identifier is not found.
    return message ? dbc::FindByName(message->GetSignalList(), signalName) : nullptr;
}
