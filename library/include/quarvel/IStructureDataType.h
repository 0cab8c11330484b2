// A structure type: the types of its members, listed and by member name.
#pragma once

#include "quarvel/IDataType.h"

#include <cstddef>

class IStructureDataType : public IDataType {
public:
    // Member types in declaration order; a member whose type was not found is absent.
    virtual size_t GetMemberTypeCount() const = 0;
    virtual IDataType* GetMemberType(size_t index) const = 0;
    // First listed member type whose own name equals name.
    virtual IDataType* FindMemberTypeByName(const char* name) const = 0;
    // Named members, in byte order of their names.
    virtual size_t GetMemberCount() const = 0;
    virtual const char* GetMemberName(size_t index) const = 0;
    virtual IDataType* FindMemberByName(const char* name) const = 0;
};
