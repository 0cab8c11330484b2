/*
 * Maps C++ type names to codes and resolves a type name as seen from inside another type. The
 * resolver climbs the parent links, asking each structure or global scope on the way, and the
 * nearest match wins. Clearing a type cuts its parent link, so a search started from it then finds
 * nothing.
 */
#include "someip/CDataType.h"

#include "quarvel/IGlobalConfigDataType.h"
#include "quarvel/IStructureDataType.h"
#include "quarvel/ITrivialDataType.h"

#include <array>
#include <string>

void CDataType::Clear()
{
    category_ = DataTypeCategory::None;
    parent_ = nullptr;
    name_.clear();
}

uint32_t CppTypeCodes(std::string_view name)
{
    // A name's position is its code, so the order must stay: "double" gives 9, while "uint8_t"
    // without its prefix gives 11, the unknown code.
    static constexpr std::array<std::string_view, kCppTypeCodeUnknown> kNames = {
        "std::uint8_t", "std::uint16_t", "std::uint32_t", "std::uint64_t", "std::int8_t", "std::int16_t",
        "std::int32_t", "std::int64_t",  "float",         "double",        "bool"};
    for (uint32_t code = 0; code < kNames.size(); ++code) {
        if (kNames[code] == name) {
            return code;
        }
    }
    return kCppTypeCodeUnknown;
}

IDataType* FindDataTypeInScope(const IDataType* from, std::string_view key)
{
    if (key.empty()) {
        return nullptr;
    }
    // The finders take a C string, and a view need not end in a null character.
    const std::string wanted(key);
    // Parents are fixed at construction, so the chain ends at the root scope.
    for (const IDataType* current = from; current != nullptr;) {
        // The search starts at the parent, so the type itself is not tested, only what encloses
        // it.
        IDataType* parent = current->GetParent();
        if (parent == nullptr) {
            return nullptr;
        }
        if (parent->GetCategory() == DataTypeCategory::Structure) {
            if (auto* structure = dynamic_cast<IStructureDataType*>(parent)) {
                if (IDataType* found = structure->FindMemberTypeByName(wanted.c_str())) {
                    return found;
                }
            }
        } else if (parent->GetCategory() == DataTypeCategory::GlobalConfig) {
            if (auto* scope = dynamic_cast<IGlobalConfigDataType*>(parent)) {
                if (IDataType* found = scope->FindDataTypeByName(wanted.c_str())) {
                    return found;
                }
                // Runs only after the search by declared name fails, so within one scope a
                // declared name beats a base-type name; among equal base-type names the first
                // listed wins.
                for (size_t i = 0; i < scope->GetDataTypeCount(); ++i) {
                    IDataType* type = scope->GetDataType(i);
                    auto* trivial = dynamic_cast<ITrivialDataType*>(type);
                    if (trivial != nullptr && type->GetCategory() == DataTypeCategory::Trivial &&
                        wanted == trivial->GetBaseTypeName()) {
                        return type;
                    }
                }
            }
        }
        current = parent;
    }
    return nullptr;
}
