// One ECU (node) of a generic network. The message and signal sets are ordered
// by name (bytes compared unsigned, a prefix first) and hold one object per
// name; the objects belong to the network database.
#pragma once

#include <cstddef>
#include <cstdint>

class INetAttribute;
class INetMessage;
class INetSignal;

class INetEcu {
public:
    virtual ~INetEcu() = default;

    // Empties the name, the sets and both attribute lists; flags 0.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;

    virtual size_t GetTxMessageCount() const = 0;
    // First sent message of exactly that name; null when none.
    virtual INetMessage* FindTxMessageByName(const char* name) const = 0;
    // First sent message, in name order, with that identifier; null when none.
    virtual INetMessage* FindTxMessageById(uint64_t id) const = 0;
    // Sent message at index in name order; null when out of range.
    virtual INetMessage* GetTxMessage(size_t index) const = 0;

    virtual size_t GetRxMessageCount() const = 0;
    virtual INetMessage* FindRxMessageByName(const char* name) const = 0;
    virtual INetMessage* FindRxMessageById(uint64_t id) const = 0;
    virtual INetMessage* GetRxMessage(size_t index) const = 0;

    virtual size_t GetRxSignalCount() const = 0;
    virtual INetSignal* FindRxSignalByName(const char* name) const = 0;
    virtual INetSignal* GetRxSignal(size_t index) const = 0;

    virtual size_t GetPropertyCount() const = 0;
    virtual INetAttribute* FindPropertyByName(const char* name) const = 0;
    virtual INetAttribute* GetProperty(size_t index) const = 0;

    virtual size_t GetAttributeCount() const = 0;
    virtual INetAttribute* FindAttributeByName(const char* name) const = 0;
    virtual INetAttribute* GetAttribute(size_t index) const = 0;

    // LIN slave flag.
    virtual bool IsSlave() const = 0;
    // LIN (or ARXML) master flag.
    virtual bool IsMaster() const = 0;
};
