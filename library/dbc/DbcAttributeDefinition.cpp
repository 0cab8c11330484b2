/*
 * Holds one attribute definition and translates its numeric codes to and from keywords. The
 * setters store a code together with the words derived from it, so these change only as a group,
 * and Clear returns them all to undefined.
 */
#include "dbc/DbcAttributeDefinition.h"

#include "dbc/DbcWords.h"

namespace {

// The position is the code, so the order matters: IsRelation counts on the three relation keywords
// standing at 5 to 7.
const char* const kObjectKeywords[] = {"", "BU_", "BO_", "SG_", "EV_", "BU_BO_REL_", "BU_SG_REL_", "BU_EV_REL_"};
const char* const kValueTypeKeywords[] = {"INT", "HEX", "FLOAT", "STRING", "ENUM"};

} // namespace

DbcAttributeDefinition::~DbcAttributeDefinition() = default;

void DbcAttributeDefinition::Clear()
{
    name_.clear();
    defaultValue_.clear();
    hasDefaultValue_ = false;
    definitionValues_.clear();
    // Not 0, which ObjectTypeFromKeyword returns for a word it does not know.
    objectType_ = -1;
    objectTypeName_ = "undefined";
    valueType_ = -1;
    valueTypeName_ = "undefined";
    valueTypeKeyword_ = "UNDEFINED";
}

bool DbcAttributeDefinition::IsRelation() const
{
    return objectType_ >= 5 && objectType_ <= 7;
}

const char* DbcAttributeDefinition::GetDefinitionValue(size_t index) const
{
    return index < definitionValues_.size() ? definitionValues_[index].c_str() : nullptr;
}

void DbcAttributeDefinition::SetObjectType(int32_t code)
{
    objectType_ = code;
    objectTypeName_ = dbc::ObjectTypeWord(code);
}

void DbcAttributeDefinition::SetValueType(int32_t code)
{
    valueType_ = code;
    valueTypeName_ = dbc::AttributeValueTypeWord(code);
    valueTypeKeyword_ = ValueTypeToKeyword(code);
}

void DbcAttributeDefinition::SetDefaultValue(std::string value)
{
    defaultValue_ = std::move(value);
    // Tells an empty default value from none at all.
    hasDefaultValue_ = true;
}

int32_t DbcAttributeDefinition::ObjectTypeFromKeyword(std::string_view keyword)
{
    for (int32_t code = 1; code <= 7; ++code) {
        if (keyword == kObjectKeywords[code]) {
            return code;
        }
    }
    return 0;
}

const char* DbcAttributeDefinition::ObjectTypeToKeyword(int32_t code)
{
    return code >= 1 && code <= 7 ? kObjectKeywords[code] : "";
}

const char* DbcAttributeDefinition::ValueTypeToKeyword(int32_t code)
{
    // Value types count from 0, unlike object types: 0 gives "INT", while -1 and 5 give
    // "UNDEFINED".
    return code >= 0 && code <= 4 ? kValueTypeKeywords[code] : "UNDEFINED";
}
