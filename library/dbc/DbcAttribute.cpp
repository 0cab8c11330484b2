/*
 * Packs the name and text of an attribute value into one buffer and ties relation values to the
 * object that lists them. Every setter of name or value ends in SetNameAndValue, which rewrites
 * the buffer and the name length together, since the value's position is derived from that length.
 * Link and Unlink change the value's pointer and the target's list as a pair.
 */
#include "dbc/DbcAttribute.h"

#include <cstring>

#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcSignal.h"

DbcAttribute::~DbcAttribute() = default;

void DbcAttribute::Clear()
{
    SetNameAndValue({}, {});
    definition_ = nullptr;
}

void DbcAttribute::SetName(std::string_view name)
{
    SetNameAndValue(name, GetValueText());
}

std::string_view DbcAttribute::GetValueText() const
{
    // Without this check the length below would wrap round, being 0 - 0 - 2 in unsigned
    // arithmetic.
    if (text_.empty()) {
        return {};
    }
    // Name "Abc" with value "12" takes 7 bytes: the value starts at 4 and is 7 - 3 - 2 = 2 long.
    return std::string_view(text_.data() + nameLength_ + 1, text_.size() - nameLength_ - 2);
}

void DbcAttribute::SetValue(std::string_view value)
{
    SetNameAndValue(GetNameText(), value);
}

void DbcAttribute::SetNameAndValue(std::string_view name, std::string_view value)
{
    // Either text may lie in the old buffer: the packed text is built aside.
    text_.Rebuild(name.size() + value.size() + 2, [&](char* out) {
        // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
        if (!name.empty()) {
            std::memcpy(out, name.data(), name.size());
        }
        out[name.size()] = '\0';
        if (!value.empty()) {
            std::memcpy(out + name.size() + 1, value.data(), value.size());
        }
        out[name.size() + 1 + value.size()] = '\0';
    });
    nameLength_ = static_cast<uint32_t>(name.size());
}

IDbcAttributeDefinition* DbcAttribute::GetDefinition() const
{
    return definition_;
}

bool DbcAttribute::IsRelation() const
{
    return definition_ && definition_->IsRelation();
}

int32_t DbcAttribute::GetObjectType() const
{
    return definition_ ? definition_->GetObjectType() : -1;
}

// ---- Relation values ---------------------------------------------------------

template <class Target>
void DbcRelationTarget<Target>::Link(Target* target)
{
    // Unlinking first also keeps a value linked twice to the same target from being listed twice;
    // a null target just ends the link.
    Unlink();
    if (target) {
        target_ = target;
        target->ListAttribute(value_);
    }
}

template <class Target>
void DbcRelationTarget<Target>::Unlink()
{
    if (target_) {
        Target* target = target_;
        // Forgotten before the target is called, so a call back into this link finds nothing left
        // to remove.
        target_ = nullptr;
        target->RemoveAttribute(value_);
    }
}

// The bodies of Link and Unlink are visible only here, so a new kind of target needs its own line.
template class DbcRelationTarget<DbcMessage>;
template class DbcRelationTarget<DbcSignal>;
template class DbcRelationTarget<DbcEnvironmentVariable>;

void DbcNodeTxMsgRelAttribute::Clear()
{
    DbcAttribute::Clear();
    nodeName_.clear();
    messageId_ = 0;
}

void DbcNodeRxSigRelAttribute::Clear()
{
    DbcAttribute::Clear();
    nodeName_.clear();
    messageId_ = 0;
    signalName_.clear();
}

void DbcNodeEnvVarRelAttribute::Clear()
{
    DbcAttribute::Clear();
    nodeName_.clear();
    environmentVariableName_.clear();
}

// Only plain values are stored, so the bytes are those of a DbcAttribute.
void dbc::DestroyObject(DbcAttribute* attribute)
{
    DestroyStoredOrDelete(attribute);
}
