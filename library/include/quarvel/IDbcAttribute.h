// Attribute values of a DBC file (BA_) and the node relation values (BA_REL_).
#pragma once

#include <cstdint>

class IDbcAttributeDefinition;

class IDbcAttribute {
public:
    virtual ~IDbcAttribute() = default;

    // Empties name and value and drops the definition link.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    // The definition of that name; null when the file has none.
    virtual IDbcAttributeDefinition* GetDefinition() const = 0;
    // True when the definition is a relation definition (object type 5, 6 or 7).
    virtual bool IsRelation() const = 0;
    // The definition's object type; -1 without a definition.
    virtual int32_t GetObjectType() const = 0;
    // The value as text, without its quotes.
    virtual const char* GetValue() const = 0;
};

// A value of a relation between a node and a message it sends (BU_BO_REL_).
class IDbcNodeTxMsgRelAttribute : public IDbcAttribute {
public:
    ~IDbcNodeTxMsgRelAttribute() override = default;

    virtual const char* GetNodeName() const = 0;
    // Identifier as written in BO_ (bit 31 = extended).
    virtual uint32_t GetMessageId() const = 0;
};

// A value of a relation between a node and a signal it receives (BU_SG_REL_).
class IDbcNodeRxSigRelAttribute : public IDbcAttribute {
public:
    ~IDbcNodeRxSigRelAttribute() override = default;

    virtual const char* GetNodeName() const = 0;
    virtual uint32_t GetMessageId() const = 0;
    virtual const char* GetSignalName() const = 0;
};

// A value of a relation between a node and an environment variable (BU_EV_REL_).
class IDbcNodeEnvVarRelAttribute : public IDbcAttribute {
public:
    ~IDbcNodeEnvVarRelAttribute() override = default;

    virtual const char* GetNodeName() const = 0;
    virtual const char* GetEnvironmentVariableName() const = 0;
};
