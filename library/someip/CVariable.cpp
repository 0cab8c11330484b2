/*
 * Turns a member's base type name into a type code and then into the text used by the generator,
 * and keeps the member's symbolic values and nested structure. An unknown name is stored in the
 * member itself, where the text step picks it up.
 */
#include "someip/CVariable.h"

#include "quarvel/IStructDatatype.h"

#include "someip/SomeIpModelLookup.h"

namespace {

struct BaseTypeName {
    std::string_view name;
    VariableTypeCode code;
};

// Signed types have two spellings, such as "SInt16" and "Int16", which give one code. Matching is
// exact: "uint8" is not found.
constexpr BaseTypeName kBaseTypeNames[] = {
    {"Boolean", VariableTypeCode::Boolean}, {"UInt8", VariableTypeCode::UInt8},
    {"UInt16", VariableTypeCode::UInt16},   {"UInt32", VariableTypeCode::UInt32},
    {"UInt64", VariableTypeCode::UInt64},   {"SInt8", VariableTypeCode::Int8},
    {"Int8", VariableTypeCode::Int8},       {"SInt16", VariableTypeCode::Int16},
    {"Int16", VariableTypeCode::Int16},     {"SInt32", VariableTypeCode::Int32},
    {"Int32", VariableTypeCode::Int32},     {"SInt64", VariableTypeCode::Int64},
    {"Int64", VariableTypeCode::Int64},     {"Float", VariableTypeCode::Float32},
    {"Double", VariableTypeCode::Float64},  {"String", VariableTypeCode::String},
    {"DT_uuid", VariableTypeCode::Uuid},
};

// Generator type names of the codes 0 to 13, in code order.
constexpr const char* kGeneratorTypeNames[] = {
    "boolean", "uint8", "uint16", "uint32", "uint64",  "int8", "int16",
    "int32",   "int64", "float32", "float64", "String", "uuid", "struct",
};

} // namespace

VariableTypeCode BaseTypeCodeFromName(std::string_view baseTypeName, CVariable& member)
{
    for (const BaseTypeName& entry : kBaseTypeNames) {
        if (entry.name == baseTypeName) {
            return entry.code;
        }
    }
    // The caller's member is changed only on a failed lookup, so GeneratorTypeName can still show
    // the name.
    member.SetUnresolvedTypeName(std::string(baseTypeName));
    return VariableTypeCode::Unresolved;
}

std::string GeneratorTypeName(VariableTypeCode code, const CVariable& member)
{
    const auto index = static_cast<uint32_t>(code);
    // The table has 14 names, so a code of 14 or more takes the fallback below. An unknown "Foo"
    // becomes "Foo" followed by the marker comment.
    if (index < sizeof kGeneratorTypeNames / sizeof kGeneratorTypeNames[0]) {
        return kGeneratorTypeNames[index];
    }
    return member.GetUnresolvedTypeName() + " /* TODO unresolved */ ";
}

CVariable::CVariable() = default;

CVariable::~CVariable() = default;

void CVariable::Clear()
{
    name_.clear();
    unresolvedTypeName_.clear();
    typeCode_ = VariableTypeCode::Unresolved;
    values_.clear();
    struct_.reset();
    array_ = 0;
    arraySize_ = 1;
    enumName_.clear();
    linkedMember_ = nullptr;
}

IValue* CVariable::GetValue(size_t index) const
{
    return someip::ItemAt(values_, index);
}

IValue* CVariable::FindValueBySymbol(const char* symbol) const
{
    if (symbol == nullptr) {
        return nullptr;
    }
    for (const auto& value : values_) {
        if (someip::TextIs(value->GetSymbol(), symbol)) {
            return value.get();
        }
    }
    return nullptr;
}

void CVariable::SetBaseType(std::string_view baseTypeName)
{
    // The code must be resolved first, as this also stores the unresolved name that the next line
    // may read. "Float" gives Float32 and then "float32".
    typeCode_ = BaseTypeCodeFromName(baseTypeName, *this);
    typeText_ = GeneratorTypeName(typeCode_, *this);
}

void CVariable::SetStructType()
{
    typeCode_ = VariableTypeCode::Struct;
    typeText_ = "struct";
}

void CVariable::SetStruct(IStructDatatype* structure)
{
    // Null leaves the present structure in place; only Clear removes it without a successor.
    if (structure != nullptr) {
        struct_.reset(structure);
    }
}

void CVariable::AddItem(CValue* value)
{
    someip::AppendOwned(values_, value);
}
