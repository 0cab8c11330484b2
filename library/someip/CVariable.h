// A member of a service structure: its name and type, its symbolic values
// and nested structure (owned), its array form and the member of the same
// structure an array refers to (not owned).
#pragma once

#include "quarvel/IVariable.h"

#include "someip/CValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CVariable final : public IVariable {
public:
    CVariable();
    CVariable(const CVariable&) = delete;
    CVariable& operator=(const CVariable&) = delete;
    ~CVariable() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    bool HasStruct() const override { return struct_ != nullptr; }
    IStructDatatype* GetStruct() const override { return struct_.get(); }
    uint8_t IsArray() const override { return array_; }
    uint64_t GetArraySize() const override { return arraySize_; }
    size_t GetValueCount() const override { return values_.size(); }
    IValue* GetValue(size_t index) const override;
    IValue* FindValueBySymbol(const char* symbol) const override;
    VariableTypeCode GetTypeCode() const override { return typeCode_; }
    const char* GetTypeText() const override { return typeText_.c_str(); }
    const char* GetEnumName() const override { return enumName_.c_str(); }
    bool HasLinkedMember() const override { return linkedMember_ != nullptr; }
    IVariable* GetLinkedMember() const override { return linkedMember_; }

    void SetName(std::string name) { name_ = std::move(name); }
    // The code of the base-type name, the name kept as the unresolved type
    // name when the table does not know it, then the type text of the code.
    void SetBaseType(std::string_view baseTypeName);
    // Code Struct, type text "struct".
    void SetStructType();
    // Takes ownership of a non-null structure, deleting the one held before; null is ignored.
    void SetStruct(IStructDatatype* structure);
    void SetArray(uint8_t flag) { array_ = flag; }
    void SetArraySize(uint64_t size) { arraySize_ = size; }
    void SetEnumName(std::string name) { enumName_ = std::move(name); }
    // member is not owned.
    void SetLinkedMember(IVariable* member) { linkedMember_ = member; }
    // Takes ownership of a non-null value and appends it.
    void AddItem(CValue* value);
    const std::string& GetUnresolvedTypeName() const { return unresolvedTypeName_; }
    void SetUnresolvedTypeName(std::string name) { unresolvedTypeName_ = std::move(name); }

private:
    std::string name_;
    std::string unresolvedTypeName_;
    VariableTypeCode typeCode_ = VariableTypeCode::Unresolved;
    std::string typeText_;
    std::vector<std::unique_ptr<CValue>> values_; // owned
    std::unique_ptr<IStructDatatype> struct_;     // owned
    uint8_t array_ = 0;
    uint64_t arraySize_ = 1;
    std::string enumName_;
    IVariable* linkedMember_ = nullptr; // not owned
};

// The code of an ARXML base-type name (exact and case-sensitive); Unresolved
// for any other name, which is then kept as the member's unresolved type name.
VariableTypeCode BaseTypeCodeFromName(std::string_view baseTypeName, CVariable& member);

// The type name the declaration generator writes for the code; for
// Unresolved and any code outside the table, the member's unresolved type
// name followed by " /* TODO unresolved */ ".
std::string GeneratorTypeName(VariableTypeCode code, const CVariable& member);
