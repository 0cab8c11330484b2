/*
 * Holds one message, which owns its signals, signal groups and attribute values but refers to
 * nodes and its file by plain pointers. Lookups by index or name go through the shared dbc helpers
 * and give null when nothing matches. Clear has the file drop outside references and then runs
 * Empty, while the destructor runs Empty alone. Undeclared transmitter names hold positions within
 * transmitters_, so removals have to deal with both lists.
 */
#include "dbc/DbcMessage.h"

#include <algorithm>
#include <cstring>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcModelLookup.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcNumbers.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcSignalGroup.h"
#include "dbc/NetConfigDbcFile.h"

DbcMessage::DbcMessage() = default;

DbcMessage::~DbcMessage()
{
    // A message is destroyed with its file's whole model: no list outlives it.
    Empty();
}

void DbcMessage::Clear()
{
    // The file is told while the signals still exist, since nodes may list them; after Empty those
    // listings would dangle.
    if (file_) {
        file_->ForgetMessage(*this);
    }
    Empty();
}

// Leaves file_ and stored_ alone: a cleared message can still look up its file's attribute
// defaults, and DestroyObject still knows how to dispose of it.
void DbcMessage::Empty()
{
    id_ = 0;
    name_.clear();
    size_ = 0;
    sender_ = nullptr;
    undeclaredSender_.clear();
    comment_.clear();
    dbc::DestroyInOrder(signals_);
    attributes_.Clear(this);
    transmitters_.clear();
    undeclaredTransmitters_.Clear();
    dbc::DestroyInOrder(signalGroups_);
}

bool DbcMessage::IsAsCleared() const
{
    return id_ == 0 && name_.empty() && size_ == 0 && sender_ == nullptr && undeclaredSender_.empty() &&
           comment_.empty() && signals_.empty() && attributes_.empty() && transmitters_.empty() &&
           undeclaredTransmitters_.List().empty() && signalGroups_.empty();
}

int32_t DbcMessage::GetNumericAttribute(const DbcAttributeList& attributes, const NetConfigDbcFile* file,
                                        const char* name, int32_t fallback)
{
    // A value in the list wins over the definition's default. With no such value and a default of
    // 0, GetCycleTime returns 0; its fallback of -1 is used only when there is no default either.
    if (const DbcAttribute* attribute = dbc::FindByName(attributes, name)) {
        return dbc::ParseSigned32(attribute->GetValueText());
    }
    if (file) {
        const DbcAttributeDefinition* definition = file->LookupAttributeDefinition(name);
        if (definition && definition->HasDefaultValue()) {
            return dbc::ParseSigned32(definition->GetDefaultValue());
        }
    }
    return fallback;
}

int32_t DbcMessage::GetCycleTime() const
{
    return GetNumericAttribute(attributes_, file_, "GenMsgCycleTime", -1);
}

int32_t DbcMessage::GetDelayTime() const
{
    return GetNumericAttribute(attributes_, file_, "GenMsgDelayTime", -1);
}

IDbcNode* DbcMessage::GetSender() const
{
    return sender_;
}

IDbcSignal* DbcMessage::GetSignal(size_t index) const
{
    return dbc::ItemAt(signals_, index);
}

IDbcSignal* DbcMessage::FindSignalByName(const char* name) const
{
    return dbc::FindByName(signals_, name);
}

// Sorting moves the owning pointers, so signals keep their addresses while their indexes change.
// Signals with equal start bits may end up in either order, as std::sort is not stable.
void DbcMessage::SortSignalsByStartBit()
{
    std::sort(signals_.begin(), signals_.end(),
              [](const dbc::Owned<DbcSignal>& a, const dbc::Owned<DbcSignal>& b) {
                  return a->GetStartBit() < b->GetStartBit();
              });
}

void DbcMessage::SortSignalsByName()
{
    std::sort(signals_.begin(), signals_.end(), [](const dbc::Owned<DbcSignal>& a, const dbc::Owned<DbcSignal>& b) {
        const std::string& left = a->GetNameText();
        const std::string& right = b->GetNameText();
        const size_t common = std::min(left.size(), right.size());
        // Bytes compare as unsigned values, whatever the locale. When one name begins the other,
        // the shorter goes first: "Abc" and "Abcd" agree in 3 bytes, and 3 < 4 decides.
        const int order = std::memcmp(left.data(), right.data(), common);
        return order != 0 ? order < 0 : left.size() < right.size();
    });
}

IDbcAttribute* DbcMessage::GetAttribute(size_t index) const
{
    return dbc::ItemAt(attributes_, index);
}

IDbcAttribute* DbcMessage::FindAttributeByName(const char* name) const
{
    return dbc::FindByName(attributes_, name);
}

IDbcNode* DbcMessage::GetTransmitter(size_t index) const
{
    return dbc::ItemAt(transmitters_, index);
}

IDbcSignalGroup* DbcMessage::GetSignalGroup(size_t index) const
{
    return dbc::ItemAt(signalGroups_, index);
}

IDbcSignalGroup* DbcMessage::FindSignalGroupByName(const char* name) const
{
    return dbc::FindByName(signalGroups_, name);
}

DbcSignal* DbcMessage::AddSignal(dbc::Owned<DbcSignal> signal)
{
    if (!signal) {
        return nullptr;
    }
    signals_.push_back(std::move(signal));
    return signals_.back().get();
}

DbcSignalGroup* DbcMessage::AddSignalGroup(dbc::Owned<DbcSignalGroup> group)
{
    if (!group) {
        return nullptr;
    }
    signalGroups_.push_back(std::move(group));
    return signalGroups_.back().get();
}

void DbcMessage::AddTransmitter(DbcNode* node)
{
    if (node) {
        transmitters_.push_back(node);
    }
}

void DbcMessage::RemoveTransmitter(const DbcNode* node)
{
    // An undeclared name placed before index 1 must move to index 0 when the transmitter at 0
    // goes, so erasing from transmitters_ directly would misplace it.
    undeclaredTransmitters_.RemoveDeclared(transmitters_, node);
}

void DbcMessage::ClearTransmitters()
{
    transmitters_.clear();
    undeclaredTransmitters_.Clear();
}

DbcAttribute* DbcMessage::AddAttribute(dbc::Owned<DbcAttribute> attribute)
{
    return attributes_.AddOwned(std::move(attribute));
}

// Defined here because reading the stored flag and running the destructor both need the complete
// DbcMessage type.
void dbc::DestroyObject(DbcMessage* message)
{
    DestroyStoredOrDelete(message);
}
