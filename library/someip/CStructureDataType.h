// A structure type of the global data-type configuration ("STRUCTURE"):
// the types of its members (not owned), listed and by member name.
#pragma once

#include "quarvel/IStructureDataType.h"

#include "someip/CDataType.h"

#include <map>
#include <string>
#include <vector>

class CStructureDataType final : public CDataTypeImpl<IStructureDataType> {
public:
    explicit CStructureDataType(CDataType* parent) : CDataTypeImpl(DataTypeCategory::Structure, parent) {}

    void Clear() override;
    size_t GetMemberTypeCount() const override { return memberTypes_.size(); }
    IDataType* GetMemberType(size_t index) const override;
    IDataType* FindMemberTypeByName(const char* name) const override;
    size_t GetMemberCount() const override { return members_.size(); }
    const char* GetMemberName(size_t index) const override;
    IDataType* FindMemberByName(const char* name) const override;

    // Enters a named member of a non-null type, replacing an entry of that name.
    void AddMember(const std::string& name, IDataType* type);
    // Appends a non-null type to the member-type list.
    void AddMemberType(IDataType* type);

private:
    std::vector<IDataType*> memberTypes_;       // not owned
    std::map<std::string, IDataType*> members_; // not owned
};
