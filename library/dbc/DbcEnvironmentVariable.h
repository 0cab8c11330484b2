// An environment variable of a DBC file (EV_, ENVVAR_DATA_). Its own BA_ EV_
// values are owned; BU_EV_REL_ values of nodes are only listed.
#pragma once

#include <string>
#include <vector>

#include "dbc/DbcValueDescriptions.h"
#include "dbc/DbcAttributeList.h"
#include "quarvel/IDbcEnvironmentVariable.h"

class DbcAttribute;

class DbcEnvironmentVariable : public IDbcEnvironmentVariable {
public:
    DbcEnvironmentVariable() = default;
    DbcEnvironmentVariable(const DbcEnvironmentVariable&) = delete;
    DbcEnvironmentVariable& operator=(const DbcEnvironmentVariable&) = delete;
    ~DbcEnvironmentVariable() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    DbcEnvVarType GetType() const override { return static_cast<DbcEnvVarType>(type_); }
    const char* GetTypeName() const override { return typeName_.c_str(); }
    double GetMinimum() const override { return minimum_; }
    double GetMaximum() const override { return maximum_; }
    const char* GetUnit() const override { return unit_.c_str(); }
    double GetInitialValue() const override { return initialValue_; }
    uint32_t GetId() const override { return id_; }
    DbcEnvVarAccessType GetAccessType() const override { return static_cast<DbcEnvVarAccessType>(accessType_); }
    const char* GetAccessTypeName() const override { return accessTypeName_.c_str(); }
    const char* GetAccessTypeKeyword() const override { return accessTypeKeyword_.c_str(); }
    size_t GetAccessNodesCount() const override { return accessNodes_.size(); }
    const char* GetAccessNode(size_t index) const override;
    bool IsDataVariable() const override { return isDataVariable_; }
    uint32_t GetDataSize() const override { return dataSize_; }

    bool IsValueDescriptionsEmpty() const override { return valueDescriptions_.IsEmpty(); }
    size_t GetValueDescriptionsCount() const override { return valueDescriptions_.GetCount(); }
    uint32_t GetValueDescriptionValue(size_t index) const override { return valueDescriptions_.GetValue32(index); }
    const char* GetValueDescription(size_t index) const override { return valueDescriptions_.GetText(index); }
    const char* FindValueDescription(uint32_t value) const override { return valueDescriptions_.FindText32(value); }

    const char* GetComment() const override { return comment_.c_str(); }

    size_t GetAttributesCount() const override { return attributes_.size(); }
    IDbcAttribute* GetAttribute(size_t index) const override;
    IDbcAttribute* FindAttributeByName(const char* name) const override;

    bool TryGetValueDescriptionValue(size_t index, int64_t* value) const override
    {
        return valueDescriptions_.TryGetValue(index, value);
    }
    const char* FindValueDescription64(int64_t value) const override { return valueDescriptions_.FindText64(value); }

    const std::string& GetNameText() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Code and word together; "undefined" for codes outside 0..2.
    void SetType(int32_t code);
    // Keeps a word that names no code (workspace files) beside code -1.
    void SetTypeName(std::string word) { typeName_ = std::move(word); }
    void SetMinimum(double value) { minimum_ = value; }
    void SetMaximum(double value) { maximum_ = value; }
    void SetUnit(std::string unit) { unit_ = std::move(unit); }
    void SetInitialValue(double value) { initialValue_ = value; }
    void SetId(uint32_t id) { id_ = id; }
    // Code, word and keyword together ("undefined" and no keyword outside 0..3).
    void SetAccessType(int32_t code);
    // The keyword as written; the code and word follow from it.
    void SetAccessTypeKeyword(std::string keyword);
    void SetAccessTypeName(std::string word) { accessTypeName_ = std::move(word); }
    // Appends a copy; null is ignored.
    void AddAccessNode(const char* name);
    void AddAccessNode(std::string name) { accessNodes_.push_back(std::move(name)); }
    const std::vector<std::string>& GetAccessNodeList() const { return accessNodes_; }
    void SetIsDataVariable() { isDataVariable_ = true; }
    void SetDataSize(uint32_t size) { dataSize_ = size; }
    const std::string& GetCommentText() const { return comment_; }
    void SetComment(std::string comment) { comment_ = std::move(comment); }

    // Inserts the entry or replaces the text of an existing value.
    void SetValueDescription(int64_t value, std::string_view text) { valueDescriptions_.Set(value, text); }
    DbcValueDescriptions& GetValueDescriptions() { return valueDescriptions_; }
    const DbcValueDescriptions& GetValueDescriptions() const { return valueDescriptions_; }

    // Appends an own value and returns it; null is ignored.
    DbcAttribute* AddAttribute(dbc::Owned<DbcAttribute> attribute);
    // Lists a relation value that a node owns; null is ignored.
    void ListAttribute(DbcAttribute* attribute) { attributes_.AddListed(attribute); }
    // Removes every occurrence; true when the list became shorter. Nothing is destroyed.
    bool RemoveAttribute(const DbcAttribute* attribute) { return attributes_.Remove(attribute); }
    // Own and listed values in the order they were added.
    const DbcAttributeList& GetAttributeList() const { return attributes_; }

private:
    std::string name_;
    int32_t type_ = -1;
    std::string typeName_ = "undefinedType";
    double maximum_ = 0.0;
    double minimum_ = 0.0;
    std::string unit_;
    double initialValue_ = 0.0;
    uint32_t id_ = 0;
    int32_t accessType_ = -1;
    std::string accessTypeName_ = "undefined";
    std::string accessTypeKeyword_;
    std::vector<std::string> accessNodes_;
    bool isDataVariable_ = false;
    uint32_t dataSize_ = 0;
    DbcValueDescriptions valueDescriptions_;
    std::string comment_;
    DbcAttributeList attributes_;
};
