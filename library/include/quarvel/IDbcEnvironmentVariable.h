// An environment variable of a DBC file (EV_, ENVVAR_DATA_).
#pragma once

#include <cstddef>
#include <cstdint>

#include "quarvel/DbcTypes.h"

class IDbcAttribute;

class IDbcEnvironmentVariable {
public:
    virtual ~IDbcEnvironmentVariable() = default;

    // Empties every field but the comment; destroys the variable's own attributes.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual DbcEnvVarType GetType() const = 0;
    virtual const char* GetTypeName() const = 0;
    virtual double GetMinimum() const = 0;
    virtual double GetMaximum() const = 0;
    virtual const char* GetUnit() const = 0;
    virtual double GetInitialValue() const = 0;
    virtual uint32_t GetId() const = 0;
    virtual DbcEnvVarAccessType GetAccessType() const = 0;
    virtual const char* GetAccessTypeName() const = 0;
    // The access keyword as written (DUMMY_NODE_VECTOR0 ... 3).
    virtual const char* GetAccessTypeKeyword() const = 0;
    // Access node names as written; null when out of range.
    virtual size_t GetAccessNodesCount() const = 0;
    virtual const char* GetAccessNode(size_t index) const = 0;
    // Set by ENVVAR_DATA_, with the byte count.
    virtual bool IsDataVariable() const = 0;
    virtual uint32_t GetDataSize() const = 0;

    // Value descriptions in ascending value order; see IDbcValueTable.
    virtual bool IsValueDescriptionsEmpty() const = 0;
    virtual size_t GetValueDescriptionsCount() const = 0;
    virtual uint32_t GetValueDescriptionValue(size_t index) const = 0;
    virtual const char* GetValueDescription(size_t index) const = 0;
    virtual const char* FindValueDescription(uint32_t value) const = 0;

    virtual const char* GetComment() const = 0;

    // BA_ EV_ values (owned) and BU_EV_REL_ values of nodes (listed only).
    virtual size_t GetAttributesCount() const = 0;
    virtual IDbcAttribute* GetAttribute(size_t index) const = 0;
    virtual IDbcAttribute* FindAttributeByName(const char* name) const = 0;

    // The index-th value in full; false (value untouched) when out of range.
    virtual bool TryGetValueDescriptionValue(size_t index, int64_t* value) const = 0;
    // Text stored for exactly that 64-bit value; null when none.
    virtual const char* FindValueDescription64(int64_t value) const = 0;
};
