// Attribute values (BA_) and the node relation values (BA_REL_).
//
// A relation value is owned by exactly one node (or, without a node, by the
// file's network attributes) and is listed once more by its target message,
// signal or environment variable. The value keeps a pointer to that target:
// destroying the value removes it from the target's list, and a target that
// goes first lets go of the value, so any order of destruction is clean.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "quarvel/IDbcAttribute.h"

class DbcAttributeDefinition;
class DbcEnvironmentVariable;
class DbcMessage;
class DbcSignal;

class DbcAttribute : public IDbcAttribute {
public:
    DbcAttribute() = default;
    DbcAttribute(const DbcAttribute&) = delete;
    DbcAttribute& operator=(const DbcAttribute&) = delete;
    ~DbcAttribute() override;

    void Clear() override;
    const char* GetName() const override { return text_.c_str(); }
    IDbcAttributeDefinition* GetDefinition() const override;
    bool IsRelation() const override;
    int32_t GetObjectType() const override;
    const char* GetValue() const override { return text_.c_str() + nameLength_ + 1; }

    std::string_view GetNameText() const { return std::string_view(text_.data(), nameLength_); }
    void SetName(std::string_view name);
    DbcAttributeDefinition* GetDefinitionObject() const { return definition_; }
    void SetDefinition(DbcAttributeDefinition* definition) { definition_ = definition; }
    std::string_view GetValueText() const;
    void SetValue(std::string_view value);
    // Name and value together, as the readers set them.
    void SetNameAndValue(std::string_view name, std::string_view value);

    // True for the objects of the three relation classes, whatever their
    // definition says; such a value is never owned by the list of its target.
    bool IsRelationValue() const { return isRelationValue_; }
    // Removes the value from its target's attribute list and forgets the target.
    virtual void UnlinkTarget() {}
    // Called by a target that is being cleared: forgets it if it is the target.
    virtual void ForgetTarget(const void* target) { (void)target; }

protected:
    explicit DbcAttribute(bool isRelationValue) : isRelationValue_(isRelationValue) {}

private:
    // Name and value share one buffer, each followed by a zero byte: large
    // databases hold hundreds of thousands of values.
    std::string text_ = std::string(2, '\0');
    DbcAttributeDefinition* definition_ = nullptr; // not owned
    uint32_t nameLength_ = 0;
    bool isRelationValue_ = false;
};

// Joins a relation interface to the attribute value: the operations that I
// inherits from IDbcAttribute forward to the DbcAttribute part.
template <class I, class = void>
class CDbcRelAttributeImpl : public DbcAttribute, public I {
public:
    CDbcRelAttributeImpl() : DbcAttribute(true) {}
    ~CDbcRelAttributeImpl() override = default;

    void Clear() override { DbcAttribute::Clear(); }
    const char* GetName() const override { return DbcAttribute::GetName(); }
    IDbcAttributeDefinition* GetDefinition() const override { return DbcAttribute::GetDefinition(); }
    bool IsRelation() const override { return DbcAttribute::IsRelation(); }
    int32_t GetObjectType() const override { return DbcAttribute::GetObjectType(); }
    const char* GetValue() const override { return DbcAttribute::GetValue(); }
};

// BU_BO_REL_: a node and a message it sends.
class DbcNodeTxMsgRelAttribute : public CDbcRelAttributeImpl<IDbcNodeTxMsgRelAttribute> {
public:
    DbcNodeTxMsgRelAttribute() = default;
    ~DbcNodeTxMsgRelAttribute() override;

    void Clear() override;
    const char* GetNodeName() const override { return nodeName_.c_str(); }
    uint32_t GetMessageId() const override { return messageId_; }

    void SetNodeName(std::string name) { nodeName_ = std::move(name); }
    void SetMessageId(uint32_t id) { messageId_ = id; }
    DbcMessage* GetTargetMessage() const { return target_; }
    // Lists the value in the message's attributes (after unlinking an earlier target).
    void LinkTarget(DbcMessage* message);
    void UnlinkTarget() override;
    void ForgetTarget(const void* target) override;

private:
    std::string nodeName_;
    uint32_t messageId_ = 0;
    DbcMessage* target_ = nullptr; // not owned
};

// BU_SG_REL_: a node and a signal it receives.
class DbcNodeRxSigRelAttribute : public CDbcRelAttributeImpl<IDbcNodeRxSigRelAttribute> {
public:
    DbcNodeRxSigRelAttribute() = default;
    ~DbcNodeRxSigRelAttribute() override;

    void Clear() override;
    const char* GetNodeName() const override { return nodeName_.c_str(); }
    uint32_t GetMessageId() const override { return messageId_; }
    const char* GetSignalName() const override { return signalName_.c_str(); }

    void SetNodeName(std::string name) { nodeName_ = std::move(name); }
    void SetMessageId(uint32_t id) { messageId_ = id; }
    void SetSignalName(std::string name) { signalName_ = std::move(name); }
    DbcSignal* GetTargetSignal() const { return target_; }
    void LinkTarget(DbcSignal* signal);
    void UnlinkTarget() override;
    void ForgetTarget(const void* target) override;

private:
    std::string nodeName_;
    uint32_t messageId_ = 0;
    std::string signalName_;
    DbcSignal* target_ = nullptr; // not owned
};

// BU_EV_REL_: a node and an environment variable.
class DbcNodeEnvVarRelAttribute : public CDbcRelAttributeImpl<IDbcNodeEnvVarRelAttribute> {
public:
    DbcNodeEnvVarRelAttribute() = default;
    ~DbcNodeEnvVarRelAttribute() override;

    void Clear() override;
    const char* GetNodeName() const override { return nodeName_.c_str(); }
    const char* GetEnvironmentVariableName() const override { return environmentVariableName_.c_str(); }

    void SetNodeName(std::string name) { nodeName_ = std::move(name); }
    void SetEnvironmentVariableName(std::string name) { environmentVariableName_ = std::move(name); }
    DbcEnvironmentVariable* GetTargetEnvironmentVariable() const { return target_; }
    void LinkTarget(DbcEnvironmentVariable* variable);
    void UnlinkTarget() override;
    void ForgetTarget(const void* target) override;

private:
    std::string nodeName_;
    std::string environmentVariableName_;
    DbcEnvironmentVariable* target_ = nullptr; // not owned
};

// Destroys what an attribute list owns and lets go of what it only lists:
// relation values stay with their owner and forget this target.
template <class List>
void DestroyOwnedAttributes(List& attributes, const void* target)
{
    for (DbcAttribute* attribute : attributes) {
        if (!attribute) {
            continue;
        }
        if (attribute->IsRelationValue()) {
            attribute->ForgetTarget(target);
        } else {
            delete attribute;
        }
    }
    attributes.clear();
}
