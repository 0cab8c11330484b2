#include "dbc/DbcAttribute.h"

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
    const std::string value(GetValueText());
    SetNameAndValue(name, value);
}

std::string_view DbcAttribute::GetValueText() const
{
    return std::string_view(text_.data() + nameLength_ + 1, text_.size() - nameLength_ - 2);
}

void DbcAttribute::SetValue(std::string_view value)
{
    text_.resize(nameLength_ + 1);
    text_.append(value);
    text_.push_back('\0');
}

void DbcAttribute::SetNameAndValue(std::string_view name, std::string_view value)
{
    std::string text;
    text.reserve(name.size() + value.size() + 2);
    text.append(name);
    text.push_back('\0');
    text.append(value);
    text.push_back('\0');
    text_.swap(text);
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
        target_ = nullptr;
        target->RemoveAttribute(value_);
    }
}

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
