// The declaration of a DBC attribute (BA_DEF_ or BA_DEF_REL_) with its default.
#pragma once

#include <cstddef>
#include <cstdint>

class IDbcAttributeDefinition {
public:
    virtual ~IDbcAttributeDefinition() = default;

    // Empties name, values and default; both codes -1 with the word "undefined".
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    // True for the node relations (object types 5, 6 and 7).
    virtual bool IsRelation() const = 0;
    // A DbcAttributeObjectType code.
    virtual int32_t GetObjectType() const = 0;
    virtual const char* GetObjectTypeName() const = 0;
    // A DbcAttributeValueType code.
    virtual int32_t GetValueType() const = 0;
    virtual const char* GetValueTypeName() const = 0;
    // INT, HEX, FLOAT: minimum and maximum as written; ENUM: the enumerators.
    virtual size_t GetDefinitionValuesCount() const = 0;
    // Null when the index is out of range.
    virtual const char* GetDefinitionValue(size_t index) const = 0;
    // Empty when the file gives no default.
    virtual const char* GetDefaultValue() const = 0;
};
