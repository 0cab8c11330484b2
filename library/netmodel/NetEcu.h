// One ECU of a generic network.
#pragma once

#include "quarvel/INetEcu.h"

#include "netmodel/NetAttribute.h"
#include "netmodel/NetText.h"

#include <string_view>
#include <vector>

class NetMessage;
class NetSignal;

class NetEcu final : public NetAttributeOwner<INetEcu> {
public:
    NetEcu() = default;
    explicit NetEcu(std::string_view name) : name_(name) {}
    ~NetEcu() override = default;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }

    size_t GetTxMessageCount() const override { return txMessages_.size(); }
    INetMessage* FindTxMessageByName(const char* name) const override;
    INetMessage* FindTxMessageById(uint64_t id) const override;
    INetMessage* GetTxMessage(size_t index) const override;

    size_t GetRxMessageCount() const override { return rxMessages_.size(); }
    INetMessage* FindRxMessageByName(const char* name) const override;
    INetMessage* FindRxMessageById(uint64_t id) const override;
    INetMessage* GetRxMessage(size_t index) const override;

    size_t GetRxSignalCount() const override { return rxSignals_.size(); }
    INetSignal* FindRxSignalByName(const char* name) const override;
    INetSignal* GetRxSignal(size_t index) const override;

    bool IsSlave() const override { return slave_ != 0; }
    bool IsMaster() const override { return master_ != 0; }

    void SetName(std::string_view name) { name_.Assign(name); }
    // Each inserts into its name-ordered set, after the elements of the same
    // name, unless that object is there already; null is ignored. Objects of
    // one name (signals of one name in two messages) are all kept.
    void AddTxMessage(NetMessage* message);
    void AddRxMessage(NetMessage* message);
    void AddRxSignal(NetSignal* signal);
    // As the single adds for each element in turn, in one sort: the
    // converters of large networks add thousands at a time.
    void AddTxMessages(std::vector<NetMessage*> messages);
    void AddRxMessages(std::vector<NetMessage*> messages);
    void AddRxSignals(std::vector<NetSignal*> signals);
    // As the three above for elements already ordered by name, each object
    // once, merged without a sort.
    void AddTxMessagesInOrder(std::vector<NetMessage*> messages);
    void AddRxMessagesInOrder(std::vector<NetMessage*> messages);
    void AddRxSignalsInOrder(std::vector<NetSignal*> signals);
    const std::vector<NetMessage*>& GetTxMessages() const { return txMessages_; }
    const std::vector<NetMessage*>& GetRxMessages() const { return rxMessages_; }
    const std::vector<NetSignal*>& GetRxSignals() const { return rxSignals_; }
    void SetMaster(bool master) { master_ = master ? 1 : 0; }
    void SetSlave(bool slave) { slave_ = slave ? 1 : 0; }

private:
    NetText name_;
    // Sorted by name, those of one name in the order added; not owned.
    std::vector<NetMessage*> txMessages_;
    std::vector<NetMessage*> rxMessages_;
    std::vector<NetSignal*> rxSignals_;
    uint8_t master_ = 0;
    uint8_t slave_ = 0;
};
