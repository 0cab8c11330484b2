// One network of the generic model.
#pragma once

#include "quarvel/INetDataBase.h"

#include "netmodel/NetAttribute.h"
#include "netmodel/NetEcu.h"
#include "netmodel/NetMessage.h"
#include "netmodel/NetSignal.h"

#include <memory>
#include <string>
#include <vector>

class INetFile;
struct NetFileFormats;

class NetDataBase final : public NetAttributeOwner<INetDataBase> {
public:
    // formats (not owned, may be null) supplies the DBC and LDF conversions.
    explicit NetDataBase(const NetFileFormats* formats = nullptr);
    ~NetDataBase() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    NetProtocol GetProtocol() const override { return protocol_; }
    bool IsFromArxml() const override { return fromArxml_ != 0; }
    bool IsNotFromArxml() const override { return fromArxml_ == 0; }
    bool Save(const char* path) override;
    INetConfigLdfFile* GetLdfFile() override;
    INetConfigDbcFile* GetDbcFile() override;

    size_t GetEcuCount() const override { return ecus_.size(); }
    INetEcu* GetEcu(size_t index) const override;
    INetEcu* FindEcuByName(const char* name) const override;

    size_t GetMessageCount() const override { return messages_.size(); }
    INetMessage* FindMessageByName(const char* name) const override;
    INetMessage* FindMessageById(uint64_t id) const override;
    INetMessage* GetMessage(size_t index) const override;

    size_t GetSignalCount() const override { return signals_.size(); }
    INetSignal* FindSignalByName(const char* name) const override;
    INetSignal* GetSignal(size_t index) const override;

    // Operations of the conversions.
    void SetName(std::string name) { name_ = std::move(name); }
    void SetProtocol(NetProtocol protocol) { protocol_ = protocol; }
    void SetFromArxml() { fromArxml_ = 1; }
    // Each appends an element the database then owns and returns it; null is ignored.
    NetEcu* AddEcu(std::unique_ptr<NetEcu> ecu);
    NetMessage* AddMessage(std::unique_ptr<NetMessage> message);
    NetSignal* AddSignal(std::unique_ptr<NetSignal> signal);
    NetEcu* FindNetEcuByName(const char* name) const;
    NetMessage* FindNetMessageByName(const char* name) const;
    const std::vector<std::unique_ptr<NetEcu>>& GetEcus() const { return ecus_; }
    const std::vector<std::unique_ptr<NetMessage>>& GetMessages() const { return messages_; }
    const std::vector<std::unique_ptr<NetSignal>>& GetSignals() const { return signals_; }
    // The file the database was converted from (not owned: it belongs to the
    // network configuration and outlives the database).
    void SetDbcFile(INetConfigDbcFile* file);
    void SetLdfFile(INetConfigLdfFile* file);
    // The file form of the network's protocol: GetDbcFile for CAN,
    // GetLdfFile for LIN; null for any other protocol.
    INetFile* GetProtocolFile();

private:
    std::unique_ptr<INetFile> Convert(NetFileType type);
    // file, or, when it is null and the network has that protocol, a form
    // converted from the network, then kept in form (owned) and file.
    template <typename File>
    File* KeptForm(File*& file, std::unique_ptr<INetFile>& form, NetProtocol protocol, NetFileType type);

    std::string name_;
    NetProtocol protocol_ = NetProtocol::None;
    uint8_t fromArxml_ = 0;
    std::vector<std::unique_ptr<NetEcu>> ecus_;
    std::vector<std::unique_ptr<NetMessage>> messages_;
    std::vector<std::unique_ptr<NetSignal>> signals_;
    INetConfigDbcFile* dbcFile_ = nullptr; // not owned unless it is dbcForm_
    INetConfigLdfFile* ldfFile_ = nullptr; // not owned unless it is ldfForm_
    std::unique_ptr<INetFile> dbcForm_;    // owned: made by GetDbcFile
    std::unique_ptr<INetFile> ldfForm_;    // owned: made by GetLdfFile
    const NetFileFormats* formats_;        // not owned
};
