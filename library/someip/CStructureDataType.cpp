/*
 * Keeps two separate collections of member types: a list in the order of adding, and a map by
 * member name. Each is filled by its own method, so an index into one says nothing about the
 * other.
 */
#include "someip/CStructureDataType.h"

#include "someip/SomeIpModelLookup.h"

#include <iterator>

void CStructureDataType::Clear()
{
    CDataType::Clear();
    memberTypes_.clear();
    members_.clear();
}

IDataType* CStructureDataType::GetMemberType(size_t index) const
{
    return someip::ItemAt(memberTypes_, index);
}

IDataType* CStructureDataType::FindMemberTypeByName(const char* name) const
{
    return someip::FindByName(memberTypes_, name);
}

const char* CStructureDataType::GetMemberName(size_t index) const
{
    if (index >= members_.size()) {
        return nullptr;
    }
    // The map is sorted by name, so after adding "speed" and then "angle", index 0 is "angle". A
    // later addition can shift the indexes.
    return std::next(members_.begin(), static_cast<std::ptrdiff_t>(index))->first.c_str();
}

IDataType* CStructureDataType::FindMemberByName(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    // The lookup builds a std::string from the name, which must not be null.
    auto found = members_.find(name);
    return found != members_.end() ? found->second : nullptr;
}

void CStructureDataType::AddMember(const std::string& name, IDataType* type)
{
    if (!name.empty() && type != nullptr) {
        members_[name] = type;
    }
}

void CStructureDataType::AddMemberType(IDataType* type)
{
    if (type != nullptr) {
        memberTypes_.push_back(type);
    }
}
