// A member of a service structure: its type, its symbolic values and its
// nested structure (owned), and the member an array refers to (not owned).
#pragma once

#include "quarvel/SomeIpTypes.h"

#include <cstddef>
#include <cstdint>

class IStructDatatype;
class IValue;

class IVariable {
public:
    virtual ~IVariable() = default;

    // Name, unresolved name and enumeration name emptied, code Unresolved,
    // array flag 0, size 1, values and nested structure deleted, no linked
    // member; the type text stays.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual bool HasStruct() const = 0;
    virtual IStructDatatype* GetStruct() const = 0;
    // 1 for a member written as an array.
    virtual uint8_t IsArray() const = 0;
    // 0 when the input gave no size.
    virtual uint64_t GetArraySize() const = 0;
    virtual size_t GetValueCount() const = 0;
    virtual IValue* GetValue(size_t index) const = 0;
    virtual IValue* FindValueBySymbol(const char* symbol) const = 0;
    virtual VariableTypeCode GetTypeCode() const = 0;
    // The generator's type name, stored when the type was set.
    virtual const char* GetTypeText() const = 0;
    virtual const char* GetEnumName() const = 0;
    virtual bool HasLinkedMember() const = 0;
    virtual IVariable* GetLinkedMember() const = 0;
};
