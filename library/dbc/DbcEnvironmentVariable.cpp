/*
 * Keeps the codes of an environment variable in step with their texts and manages its access nodes
 * and attributes. SetType and SetAccessType derive the texts from a code, while
 * SetAccessTypeKeyword goes the other way and finds the code from the text. The destructor runs
 * Clear, so that listed values forget this object before it is gone.
 */
#include "dbc/DbcEnvironmentVariable.h"

#include "dbc/DbcAttribute.h"
#include "dbc/DbcModelLookup.h"
#include "dbc/DbcWords.h"

DbcEnvironmentVariable::~DbcEnvironmentVariable()
{
    Clear();
}

void DbcEnvironmentVariable::Clear()
{
    name_.clear();
    typeName_.clear();
    unit_.clear();
    accessTypeName_.clear();
    accessTypeKeyword_.clear();
    type_ = -1;
    accessType_ = -1;
    maximum_ = 0.0;
    minimum_ = 0.0;
    initialValue_ = 0.0;
    id_ = 0;
    dataSize_ = 0;
    isDataVariable_ = false;
    accessNodes_.clear();
    valueDescriptions_.Clear();
    attributes_.Clear(this);
}

const char* DbcEnvironmentVariable::GetAccessNode(size_t index) const
{
    // The pointer leads into the stored string, so it must not be used after the access nodes are
    // changed or cleared.
    return index < accessNodes_.size() ? accessNodes_[index].c_str() : nullptr;
}

IDbcAttribute* DbcEnvironmentVariable::GetAttribute(size_t index) const
{
    return dbc::ItemAt(attributes_, index);
}

IDbcAttribute* DbcEnvironmentVariable::FindAttributeByName(const char* name) const
{
    return dbc::FindByName(attributes_, name);
}

void DbcEnvironmentVariable::SetType(int32_t code)
{
    type_ = code;
    typeName_ = dbc::EnvVarTypeWord(code);
}

void DbcEnvironmentVariable::SetAccessType(int32_t code)
{
    accessType_ = code;
    accessTypeName_ = dbc::EnvVarAccessTypeWord(code);
    accessTypeKeyword_ = dbc::EnvVarAccessKeyword(code);
}

void DbcEnvironmentVariable::SetAccessTypeKeyword(std::string keyword)
{
    // Starts from -1, so a keyword that matches none of the codes 0 to 3 leaves the code unknown,
    // while its text is still kept below.
    accessType_ = -1;
    for (int32_t code = 0; code <= 3; ++code) {
        if (keyword == dbc::EnvVarAccessKeyword(code)) {
            accessType_ = code;
        }
    }
    accessTypeName_ = dbc::EnvVarAccessTypeWord(accessType_);
    accessTypeKeyword_ = std::move(keyword);
}

void DbcEnvironmentVariable::AddAccessNode(const char* name)
{
    if (name) {
        accessNodes_.emplace_back(name);
    }
}

DbcAttribute* DbcEnvironmentVariable::AddAttribute(dbc::Owned<DbcAttribute> attribute)
{
    return attributes_.AddOwned(std::move(attribute));
}
