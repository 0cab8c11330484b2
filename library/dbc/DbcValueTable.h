// A named value table of a DBC file (VAL_TABLE_).
#pragma once

#include <string>

#include "dbc/DbcValueDescriptions.h"
#include "quarvel/IDbcValueTable.h"

// Answers the interface's queries by handing them to one DbcValueDescriptions member, and adds
// non-virtual setters and accessors for code that holds the concrete type.
class DbcValueTable : public IDbcValueTable {
public:
    DbcValueTable() = default;
    ~DbcValueTable() override = default;

    void Clear() override;
    // The pointer refers to the table's own string, so it must not be used after SetName, Clear or
    // destruction.
    const char* GetName() const override { return name_.c_str(); }
    bool IsValueDescriptionsEmpty() const override { return valueDescriptions_.IsEmpty(); }
    size_t GetValueDescriptionsCount() const override { return valueDescriptions_.GetCount(); }
    // An index out of range gives 0xFFFFFFFF, which a stored 4294967295 gives too;
    // TryGetValueDescriptionValue tells the two apart.
    uint32_t GetValueDescriptionValue(size_t index) const override { return valueDescriptions_.GetValue32(index); }
    const char* GetValueDescription(size_t index) const override { return valueDescriptions_.GetText(index); }
    const char* FindValueDescription(uint32_t value) const override { return valueDescriptions_.FindText32(value); }
    bool TryGetValueDescriptionValue(size_t index, int64_t* value) const override
    {
        return valueDescriptions_.TryGetValue(index, value);
    }
    const char* FindValueDescription64(int64_t value) const override { return valueDescriptions_.FindText64(value); }

    const std::string& GetNameText() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Inserts the entry or replaces the text of an existing value.
    void SetValueDescription(int64_t value, std::string_view text) { valueDescriptions_.Set(value, text); }
    // Gives direct access for filling the table in bulk with Assign or AssignViews, which this
    // class does not forward.
    DbcValueDescriptions& GetValueDescriptions() { return valueDescriptions_; }
    const DbcValueDescriptions& GetValueDescriptions() const { return valueDescriptions_; }

private:
    std::string name_;
    DbcValueDescriptions valueDescriptions_;
};
