// One network (bus) of the generic model with its ECUs, messages, signals,
// properties and attributes. It can give itself in DBC or LDF form.
#pragma once

#include "quarvel/NetTypes.h"

#include <cstddef>
#include <cstdint>

class INetAttribute;
class INetConfigDbcFile;
class INetConfigLdfFile;
class INetEcu;
class INetMessage;
class INetSignal;

class INetDataBase {
public:
    virtual ~INetDataBase() = default;

    // Name empty, protocol 0, flag 0; destroys every element and forgets the
    // DBC and LDF forms.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    virtual NetProtocol GetProtocol() const = 0;
    virtual bool IsFromArxml() const = 0;
    virtual bool IsNotFromArxml() const = 0;
    // Writes the network as DBC (CAN) or LDF (LIN) text; false for other
    // protocols and when the writer fails.
    virtual bool Save(const char* path) = 0;
    // The LDF form: the file the network came from, or a conversion made once
    // and kept with the database; null for protocols other than LIN.
    virtual INetConfigLdfFile* GetLdfFile() = 0;
    // The DBC form, as GetLdfFile for CAN.
    virtual INetConfigDbcFile* GetDbcFile() = 0;

    virtual size_t GetEcuCount() const = 0;
    virtual INetEcu* GetEcu(size_t index) const = 0;
    virtual INetEcu* FindEcuByName(const char* name) const = 0;

    virtual size_t GetMessageCount() const = 0;
    virtual INetMessage* FindMessageByName(const char* name) const = 0;
    // First message whose GetId equals id; null when none.
    virtual INetMessage* FindMessageById(uint64_t id) const = 0;
    virtual INetMessage* GetMessage(size_t index) const = 0;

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
