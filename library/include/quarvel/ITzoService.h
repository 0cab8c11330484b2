// A service of the global data-type configuration: its scope and the structures declared there.
#pragma once

#include <cstddef>

class IGlobalConfigDataType;
class IStructureDataType;

class ITzoService {
public:
    virtual ~ITzoService() = default;

    // Empties the name and the structure list and forgets the scope; destroys nothing.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual size_t GetDataTypeCount() const = 0;
    virtual IStructureDataType* GetDataType(size_t index) const = 0;
    virtual IStructureDataType* FindDataTypeByName(const char* name) const = 0;
    // The service's scope; null when none.
    virtual IGlobalConfigDataType* GetGlobalDataType() const = 0;
};
