// A network of the generic model that only hands out the DBC or LDF file
// object it was given: what the .sdf writer asks of a database.
#pragma once

#include "quarvel/INetDataBase.h"

// Holds a protocol and two file pointers and answers the calls of INetDataBase from them or with
// fixed values. The element counts are 0 and the matching lookups give null, so code that walks
// ECUs, messages or signals through the model finds an empty network. The contents have to be read
// from the DBC or LDF object itself. Save reports failure, and Clear leaves the members as they
// are.
class SdfTestDataBase final : public INetDataBase {
public:
    // Both pointers may be null, which stands for a network without a file; the file objects must
    // outlive this one.
    SdfTestDataBase(NetProtocol protocol, INetConfigDbcFile* dbc, INetConfigLdfFile* ldf)
        : protocol_(protocol), dbc_(dbc), ldf_(ldf)
    {
    }

    void Clear() override {}
    const char* GetName() const override { return "test"; }
    NetProtocol GetProtocol() const override { return protocol_; }
    bool IsFromArxml() const override { return false; }
    // Fixed opposite of IsFromArxml, so the two answers agree.
    bool IsNotFromArxml() const override { return true; }
    bool Save(const char*) override { return false; }
    INetConfigLdfFile* GetLdfFile() override { return ldf_; }
    INetConfigDbcFile* GetDbcFile() override { return dbc_; }
    size_t GetEcuCount() const override { return 0; }
    INetEcu* GetEcu(size_t) const override { return nullptr; }
    INetEcu* FindEcuByName(const char*) const override { return nullptr; }
    size_t GetMessageCount() const override { return 0; }
    INetMessage* FindMessageByName(const char*) const override { return nullptr; }
    INetMessage* FindMessageById(uint64_t) const override { return nullptr; }
    INetMessage* GetMessage(size_t) const override { return nullptr; }
    size_t GetSignalCount() const override { return 0; }
    INetSignal* FindSignalByName(const char*) const override { return nullptr; }
    INetSignal* GetSignal(size_t) const override { return nullptr; }
    size_t GetPropertyCount() const override { return 0; }
    INetAttribute* FindPropertyByName(const char*) const override { return nullptr; }
    INetAttribute* GetProperty(size_t) const override { return nullptr; }
    size_t GetAttributeCount() const override { return 0; }
    INetAttribute* FindAttributeByName(const char*) const override { return nullptr; }
    INetAttribute* GetAttribute(size_t) const override { return nullptr; }

private:
    NetProtocol protocol_;
    INetConfigDbcFile* dbc_; // not owned
    INetConfigLdfFile* ldf_; // not owned
};
