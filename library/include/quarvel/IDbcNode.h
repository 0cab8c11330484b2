// A node (ECU) of a DBC file (BU_).
#pragma once

#include <cstddef>

class IDbcAttribute;
class IDbcMessage;
class IDbcSignal;

class IDbcNode {
public:
    virtual ~IDbcNode() = default;

    // Empties name, comment and lists; destroys the node's attributes.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual const char* GetComment() const = 0;

    // BA_ BU_ values and the relation values that name this node.
    virtual size_t GetAttributesCount() const = 0;
    virtual IDbcAttribute* GetAttribute(size_t index) const = 0;
    virtual IDbcAttribute* FindAttributeByName(const char* name) const = 0;

    // Messages this node sends.
    virtual size_t GetTxMessagesCount() const = 0;
    virtual IDbcMessage* GetTxMessage(size_t index) const = 0;
    virtual IDbcMessage* FindTxMessageByName(const char* name) const = 0;

    // Messages that carry a signal this node receives, each once.
    virtual size_t GetRxMessagesCount() const = 0;
    virtual IDbcMessage* GetRxMessage(size_t index) const = 0;
    virtual IDbcMessage* FindRxMessageByName(const char* name) const = 0;

    // Signals that name this node as receiver.
    virtual size_t GetRxSignalsCount() const = 0;
    virtual IDbcSignal* GetRxSignal(size_t index) const = 0;
    virtual IDbcSignal* FindRxSignalByName(const char* name) const = 0;
};
