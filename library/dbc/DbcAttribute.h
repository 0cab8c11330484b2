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

#include "dbc/DbcPackedText.h"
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
    const char* GetName() const override { return text_.data(); }
    IDbcAttributeDefinition* GetDefinition() const override;
    bool IsRelation() const override;
    int32_t GetObjectType() const override;
    const char* GetValue() const override { return text_.empty() ? "" : text_.data() + nameLength_ + 1; }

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
    // True for a plain value that stands in its file's block store (its
    // file's NewAttribute made it); Clear keeps this.
    bool IsStored() const { return stored_; }
    void SetStored() { stored_ = true; }
    // Removes the value from its target's attribute list and forgets the target.
    virtual void UnlinkTarget() {}
    // Called by a target that is being cleared: forgets it if it is the target.
    virtual void ForgetTarget(const void* target) { (void)target; }

protected:
    explicit DbcAttribute(bool isRelationValue) : isRelationValue_(isRelationValue) {}

private:
    // Name and value share one buffer, each followed by a zero byte, inside
    // the object when short: large databases hold hundreds of thousands of
    // values. Empty until a name or value is set.
    DbcPackedText<36> text_;
    DbcAttributeDefinition* definition_ = nullptr; // not owned
    uint32_t nameLength_ = 0;
    bool isRelationValue_ = false;
    bool stored_ = false;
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

// The target of a relation value: the message, signal or environment
// variable that lists the value among its attributes without owning it.
// The value leaves that list when it is destroyed.
template <class Target>
class DbcRelationTarget {
public:
    explicit DbcRelationTarget(DbcAttribute* value) : value_(value) {}
    DbcRelationTarget(const DbcRelationTarget&) = delete;
    DbcRelationTarget& operator=(const DbcRelationTarget&) = delete;
    ~DbcRelationTarget() { Unlink(); }

    Target* Get() const { return target_; }
    // Lists the value in the target's attributes (after unlinking an earlier target).
    void Link(Target* target);
    // Removes the value from the target's attributes and forgets the target.
    void Unlink();
    // Forgets the target without touching it (a target that is being cleared).
    void Forget(const void* target)
    {
        if (target_ == target) {
            target_ = nullptr;
        }
    }

private:
    DbcAttribute* value_;       // not owned: the value this link belongs to
    Target* target_ = nullptr;  // not owned
};

// BU_BO_REL_: a node and a message it sends.
class DbcNodeTxMsgRelAttribute : public CDbcRelAttributeImpl<IDbcNodeTxMsgRelAttribute> {
public:

    void Clear() override;
    const char* GetNodeName() const override { return nodeName_.c_str(); }
    uint32_t GetMessageId() const override { return messageId_; }

    void SetNodeName(std::string name) { nodeName_ = std::move(name); }
    void SetMessageId(uint32_t id) { messageId_ = id; }
    DbcMessage* GetTargetMessage() const { return target_.Get(); }
    void LinkTarget(DbcMessage* message) { target_.Link(message); }
    void UnlinkTarget() override { target_.Unlink(); }
    void ForgetTarget(const void* target) override { target_.Forget(target); }

private:
    std::string nodeName_;
    uint32_t messageId_ = 0;
    DbcRelationTarget<DbcMessage> target_{this};
};

// BU_SG_REL_: a node and a signal it receives.
class DbcNodeRxSigRelAttribute : public CDbcRelAttributeImpl<IDbcNodeRxSigRelAttribute> {
public:

    void Clear() override;
    const char* GetNodeName() const override { return nodeName_.c_str(); }
    uint32_t GetMessageId() const override { return messageId_; }
    const char* GetSignalName() const override { return signalName_.c_str(); }

    void SetNodeName(std::string name) { nodeName_ = std::move(name); }
    void SetMessageId(uint32_t id) { messageId_ = id; }
    void SetSignalName(std::string name) { signalName_ = std::move(name); }
    DbcSignal* GetTargetSignal() const { return target_.Get(); }
    void LinkTarget(DbcSignal* signal) { target_.Link(signal); }
    void UnlinkTarget() override { target_.Unlink(); }
    void ForgetTarget(const void* target) override { target_.Forget(target); }

private:
    std::string nodeName_;
    uint32_t messageId_ = 0;
    std::string signalName_;
    DbcRelationTarget<DbcSignal> target_{this};
};

// BU_EV_REL_: a node and an environment variable.
class DbcNodeEnvVarRelAttribute : public CDbcRelAttributeImpl<IDbcNodeEnvVarRelAttribute> {
public:

    void Clear() override;
    const char* GetNodeName() const override { return nodeName_.c_str(); }
    const char* GetEnvironmentVariableName() const override { return environmentVariableName_.c_str(); }

    void SetNodeName(std::string name) { nodeName_ = std::move(name); }
    void SetEnvironmentVariableName(std::string name) { environmentVariableName_ = std::move(name); }
    DbcEnvironmentVariable* GetTargetEnvironmentVariable() const { return target_.Get(); }
    void LinkTarget(DbcEnvironmentVariable* variable) { target_.Link(variable); }
    void UnlinkTarget() override { target_.Unlink(); }
    void ForgetTarget(const void* target) override { target_.Forget(target); }

private:
    std::string nodeName_;
    std::string environmentVariableName_;
    DbcRelationTarget<DbcEnvironmentVariable> target_{this};
};
