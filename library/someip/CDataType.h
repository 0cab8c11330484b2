// The common part of every data type of the global data-type configuration
// (category, declaring scope, name), the template that joins it to a kind's
// interface, the C++ type codes and the look-up of a type by name through
// the enclosing scopes.
#pragma once

#include "quarvel/IDataType.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class CDataType : public IDataType {
public:
    CDataType(DataTypeCategory category, IDataType* parent) : category_(category), parent_(parent) {}
    CDataType(const CDataType&) = delete;
    CDataType& operator=(const CDataType&) = delete;

    void Clear() override;
    DataTypeCategory GetCategory() const override { return category_; }
    IDataType* GetParent() const override { return parent_; }
    const char* GetName() const override { return name_.c_str(); }

    void SetName(std::string name) { name_ = std::move(name); }
    // The IDataType of the common part, the view the scopes list.
    IDataType* AsDataType() { return this; }

private:
    DataTypeCategory category_;
    IDataType* parent_; // not owned
    std::string name_;
};

// A kind of data type: the common part first, then the kind's interface,
// whose IDataType operations act on the common part.
template <class Interface>
class CDataTypeImpl : public CDataType, public Interface {
public:
    void Clear() override { CDataType::Clear(); }
    DataTypeCategory GetCategory() const override { return CDataType::GetCategory(); }
    IDataType* GetParent() const override { return CDataType::GetParent(); }
    const char* GetName() const override { return CDataType::GetName(); }

protected:
    CDataTypeImpl(DataTypeCategory category, IDataType* parent) : CDataType(category, parent) {}
};

// Codes of the C++ type names "std::uint8_t" 0 to "bool" 10 (exact text).
constexpr uint32_t kCppTypeCodeUnknown = 11;
// The code of a C++ type name; kCppTypeCodeUnknown for a name not in the table.
uint32_t CppTypeCodes(std::string_view name);

// The type that a reference named key designates when written inside the
// type from: the members of an enclosing structure, then the types of an
// enclosing scope and its Trivial types by base-type name, outwards to the
// root scope. Null for a null from, an empty key, or no match.
IDataType* FindDataTypeInScope(const IDataType* from, std::string_view key);

// The same from a type of the library's own classes.
inline IDataType* FindDataTypeInScope(const CDataType* from, std::string_view key)
{
    return FindDataTypeInScope(static_cast<const IDataType*>(from), key);
}
