// The declaration of an attribute: BA_DEF_ or BA_DEF_REL_, with the default
// of BA_DEF_DEF_ or BA_DEF_DEF_REL_.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quarvel/IDbcAttributeDefinition.h"

class DbcAttributeDefinition : public IDbcAttributeDefinition {
public:
    DbcAttributeDefinition() = default;
    ~DbcAttributeDefinition() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    bool IsRelation() const override;
    int32_t GetObjectType() const override { return objectType_; }
    const char* GetObjectTypeName() const override { return objectTypeName_.c_str(); }
    int32_t GetValueType() const override { return valueType_; }
    const char* GetValueTypeName() const override { return valueTypeName_.c_str(); }
    size_t GetDefinitionValuesCount() const override { return definitionValues_.size(); }
    const char* GetDefinitionValue(size_t index) const override;
    const char* GetDefaultValue() const override { return defaultValue_.c_str(); }

    const std::string& GetNameText() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Code and its word together ("undefined" for codes outside 0..7).
    void SetObjectType(int32_t code);
    // Keeps a word that names no code (workspace files) beside code -1.
    void SetObjectTypeName(std::string word) { objectTypeName_ = std::move(word); }
    // Code, word and keyword together ("undefined" and "UNDEFINED" outside 0..4).
    void SetValueType(int32_t code);
    // The value-type keyword as written; a word no code has (such as BOOL) is kept here.
    const std::string& GetValueTypeKeyword() const { return valueTypeKeyword_; }
    void SetValueTypeKeyword(std::string keyword) { valueTypeKeyword_ = std::move(keyword); }
    void SetValueTypeName(std::string word) { valueTypeName_ = std::move(word); }
    void AddDefinitionValue(std::string value) { definitionValues_.push_back(std::move(value)); }
    const std::vector<std::string>& GetDefinitionValueList() const { return definitionValues_; }
    // Sets the default and marks it as given (an empty default is a default too).
    void SetDefaultValue(std::string value);
    bool HasDefaultValue() const { return hasDefaultValue_; }

    // Object type code of an object keyword: "BU_" 1 ... "BU_EV_REL_" 7; any
    // other text (the empty one too) 0, the network.
    static int32_t ObjectTypeFromKeyword(std::string_view keyword);
    // Keyword of codes 1 to 7; an empty text for every other code.
    static const char* ObjectTypeToKeyword(int32_t code);
    // "INT", "HEX", "FLOAT", "STRING", "ENUM"; "UNDEFINED" for other codes.
    static const char* ValueTypeToKeyword(int32_t code);

private:
    std::string name_;
    int32_t objectType_ = -1;
    std::string objectTypeName_ = "undefined";
    int32_t valueType_ = -1;
    std::string valueTypeName_ = "undefined";
    std::string valueTypeKeyword_ = "UNDEFINED";
    std::vector<std::string> definitionValues_;
    std::string defaultValue_;
    bool hasDefaultValue_ = false;
};
