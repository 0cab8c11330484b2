// One message (frame or PDU) of a generic network. Signals, sender and
// receivers are objects of the same network database.
#pragma once

#include <cstddef>
#include <cstdint>

class INetAttribute;
class INetEcu;
class INetSignal;

class INetMessage {
public:
    virtual ~INetMessage() = default;

    // Empties every text and list, unlinks the sender; numbers 0.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    // Identifier; a CAN identifier keeps its extended flag in bit 31.
    virtual uint64_t GetId() const = 0;
    // Payload length in bytes.
    virtual uint64_t GetSize() const = 0;
    // True when data is not null.
    virtual bool CheckPayload(const uint8_t* data) const = 0;
    // Decodes every signal's value words from a payload of size bytes; false
    // for null data or when a signal does not fit the payload.
    virtual bool DecodePayload(const uint8_t* data, size_t size) = 0;
    // Sending ECU; null until linked.
    virtual INetEcu* GetSender() const = 0;

    virtual size_t GetReceiverCount() const = 0;
    virtual INetEcu* FindReceiverByName(const char* name) const = 0;
    virtual INetEcu* GetReceiver(size_t index) const = 0;

    virtual size_t GetSignalCount() const = 0;
    virtual INetSignal* FindSignalByName(const char* name) const = 0;
    virtual INetSignal* GetSignal(size_t index) const = 0;

    virtual size_t GetPropertyCount() const = 0;
    virtual INetAttribute* FindPropertyByName(const char* name) const = 0;
    virtual INetAttribute* GetProperty(size_t index) const = 0;

    virtual size_t GetAttributeCount() const = 0;
    virtual INetAttribute* FindAttributeByName(const char* name) const = 0;
    virtual INetAttribute* GetAttribute(size_t index) const = 0;
};
