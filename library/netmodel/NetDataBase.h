// One network of the generic model.
#pragma once

#include "quarvel/INetDataBase.h"

#include "netmodel/NetAttribute.h"
#include "netmodel/NetEcu.h"
#include "netmodel/NetMessage.h"
#include "netmodel/NetScheduleTable.h"
#include "netmodel/NetSignal.h"
#include "netmodel/NetStore.h"
#include "util/FailedWorkspaces.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class INetFile;
class NetFileFormats;
struct NetFileFormat;

class NetDataBase final : public NetAttributeOwner<INetDataBase> {
public:
    // formats (not owned, may be null) supplies the conversions into file forms.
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
    // Appends a new, empty signal made in the database's store and returns it.
    NetSignal* NewSignal();
    NetEcu* FindNetEcuByName(const char* name) const;
    NetMessage* FindNetMessageByName(const char* name) const;
    const std::vector<std::unique_ptr<NetEcu>>& GetEcus() const { return ecus_; }
    const std::vector<std::unique_ptr<NetMessage>>& GetMessages() const { return messages_; }
    // Signals made in the store and signals of the heap, each destroyed as it was made.
    using SignalList = std::vector<std::unique_ptr<NetSignal, NetSignalDelete>>;
    const SignalList& GetSignals() const { return signals_; }
    // The LIN schedule tables the network's source gives, in its order.
    const std::vector<NetScheduleTable>& GetScheduleTables() const { return scheduleTables_; }
    void AddScheduleTable(NetScheduleTable table) { scheduleTables_.push_back(std::move(table)); }
    // The LIN event-triggered frames the network's source gives, in its order.
    const std::vector<NetEventTriggeredFrame>& GetEventTriggeredFrames() const { return eventTriggeredFrames_; }
    void AddEventTriggeredFrame(NetEventTriggeredFrame frame) { eventTriggeredFrames_.push_back(std::move(frame)); }
    // Room for count elements of each kind, ahead of adding them.
    void ReserveEcus(size_t count) { ecus_.reserve(count); }
    void ReserveMessages(size_t count) { messages_.reserve(count); }
    void ReserveSignals(size_t count) { signals_.reserve(count); }
    // Memory for the texts and small blocks of the database's elements, kept
    // until the database is cleared (its elements go first).
    NetStore& Store() { return store_; }
    // The file the database was converted from, kept as its form of that
    // file's type (not owned: it belongs to the network configuration and
    // outlives the database). Null is ignored.
    void SetSourceFile(INetFile* file);
    // The form of the given file type: the source file of that type, else,
    // when the type's format stands for the network's protocol, a form
    // converted from the network on the first ask and kept (owned). Null when
    // there is none.
    INetFile* GetForm(NetFileType type);
    // The format that stands for the network's protocol; null when none does.
    const NetFileFormat* GetProtocolFormat() const;
    // GetForm of the protocol format's type; null when no format stands for the protocol.
    INetFile* GetProtocolFile();
    // The log that Save reports its failures to (not owned: the log of the
    // configuration that holds the database); null: none.
    void SetLog(std::string* log) { log_ = log; }
    // The workspace files whose load failed, which no save of the network
    // nor of its forms replaces; null: none.
    void SetFailedWorkspaces(std::shared_ptr<const FailedWorkspaces> failed);
    // Writes the form with its narrow SaveAs. When that fails, appends to log
    // "ERROR: Network "<name>" could not be saved as <formatName> to
    // "<path>"", then ": " and what the form logged about it, and ".\n".
    // When it succeeds, appends what the form logged while saving (warnings
    // such as names made valid for the format).
    bool SaveForm(INetFile& form, const std::string& formatName, const char* path, std::string& log) const;

private:
    // The work of Save, which runs it so that no exception leaves the interface.
    bool WriteAs(const char* path);
    // Appends the line to the log given with SetLog, when there is one.
    void Report(const std::string& line) const;

    struct FileForm {
        INetFile* file = nullptr;       // not owned unless it is owned
        std::unique_ptr<INetFile> owned; // made from the network
    };

    // A new form of the format converted from the network; null when the
    // format has no conversion or it gives a file of another type.
    std::unique_ptr<INetFile> Convert(const NetFileFormat& format);

    std::string name_;
    NetProtocol protocol_ = NetProtocol::None;
    uint8_t fromArxml_ = 0;
    NetStore store_; // declared ahead of the elements, which may use it
    std::vector<std::unique_ptr<NetEcu>> ecus_;
    std::vector<std::unique_ptr<NetMessage>> messages_;
    SignalList signals_;
    std::vector<NetScheduleTable> scheduleTables_;
    std::vector<NetEventTriggeredFrame> eventTriggeredFrames_;
    std::map<NetFileType, FileForm> forms_;
    const NetFileFormats* formats_; // not owned
    std::string* log_ = nullptr;    // not owned
    std::shared_ptr<const FailedWorkspaces> failedWorkspaces_;
};
