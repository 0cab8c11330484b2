// A message of a DBC file (BO_) with its signals, signal groups, attributes
// and transmitters.
#pragma once

#include <cstddef>
#include <cstdint>

class IDbcAttribute;
class IDbcNode;
class IDbcSignal;
class IDbcSignalGroup;

class IDbcMessage {
public:
    virtual ~IDbcMessage() = default;

    // Back to the state of a new message; destroys signals, groups and own attributes.
    virtual void Clear() = 0;
    // Identifier as written in BO_; bit 31 marks an extended identifier.
    virtual uint32_t GetId() const = 0;
    // The identifier without bit 31.
    virtual uint32_t GetCanId() const = 0;
    virtual bool IsExtendedId() const = 0;
    virtual bool IsStandardId() const = 0;
    virtual const char* GetName() const = 0;
    // Payload length in bytes.
    virtual uint8_t GetSize() const = 0;
    // "GenMsgCycleTime" of the message, else the definition's default, else -1.
    virtual int32_t GetCycleTime() const = 0;
    // "GenMsgDelayTime" of the message, else the definition's default, else -1.
    virtual int32_t GetDelayTime() const = 0;
    // Sending node; null for Vector__XXX or an undeclared node.
    virtual IDbcNode* GetSender() const = 0;
    virtual const char* GetComment() const = 0;

    virtual size_t GetSignalsCount() const = 0;
    virtual IDbcSignal* GetSignal(size_t index) const = 0;
    virtual IDbcSignal* FindSignalByName(const char* name) const = 0;
    virtual void SortSignalsByStartBit() = 0;
    // Bytes compared over the shorter length, then the shorter name first.
    virtual void SortSignalsByName() = 0;

    // BA_ BO_ values (owned) and BU_BO_REL_ values of nodes (listed only).
    virtual size_t GetAttributesCount() const = 0;
    virtual IDbcAttribute* GetAttribute(size_t index) const = 0;
    virtual IDbcAttribute* FindAttributeByName(const char* name) const = 0;

    // The BO_ sender first, then the further nodes of BO_TX_BU_.
    virtual size_t GetTransmittersCount() const = 0;
    virtual IDbcNode* GetTransmitter(size_t index) const = 0;
    virtual void ClearTransmitters() = 0;

    virtual size_t GetSignalGroupsCount() const = 0;
    virtual IDbcSignalGroup* GetSignalGroup(size_t index) const = 0;
    virtual IDbcSignalGroup* FindSignalGroupByName(const char* name) const = 0;
};
