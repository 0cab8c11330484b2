// A small generic network model for the tests of the network tree and its
// tables: a container of databases with ECUs, messages, signals, properties,
// attributes and value tables, each object owned by its database, and LDF
// nodes and diagnostic frames for the diagnostic-frame views.
#pragma once

#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfDiagnosticSignal.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfSlaveNode.h"
#include "quarvel/INetAttribute.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetFrameDiagnostic.h"
#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"
#include "quarvel/INetVTabValue.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One name and value pair, used alike for properties and for attributes. The pair keeps its own
// copies of both strings, so a pointer from GetName or GetValue holds as long as the object lives.
// Clear does nothing, so the texts survive it.
class FakeNetAttribute : public INetAttribute {
public:
    FakeNetAttribute(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    void Clear() override {}
    const char* GetName() const override { return name_.c_str(); }
    const char* GetValue() const override { return value_.c_str(); }

private:
    std::string name_;
    std::string value_;
};

// Properties and attributes of one object.
class FakeNetAttributes {
public:
    // Repeated names are not looked for: a second entry of the same name is appended, counted and
    // reachable by index, while Named keeps returning the first one.
    void AddProperty(const std::string& name, const std::string& value)
    {
        properties_.push_back(std::make_unique<FakeNetAttribute>(name, value));
    }
    void AddAttribute(const std::string& name, const std::string& value)
    {
        attributes_.push_back(std::make_unique<FakeNetAttribute>(name, value));
    }

protected:
    // Returns null from the end of the list on. With two entries, index 1 gives the second and
    // index 2 gives null. The list keeps ownership of what it hands out.
    static INetAttribute* At(const std::vector<std::unique_ptr<FakeNetAttribute>>& list, size_t index)
    {
        return index < list.size() ? list[index].get() : nullptr;
    }
    // Walks the list in order and returns the first entry whose name matches exactly, case
    // included. The name must not be null, because strcmp reads it without a check.
    static INetAttribute* Named(const std::vector<std::unique_ptr<FakeNetAttribute>>& list, const char* name)
    {
        for (const auto& entry : list) {
            if (std::strcmp(entry->GetName(), name) == 0) {
                return entry.get();
            }
        }
        return nullptr;
    }
    // Holding the entries by unique_ptr keeps each at its address when the vector grows, so a
    // pointer given to a view stays valid while further entries are added.
    std::vector<std::unique_ptr<FakeNetAttribute>> properties_;
    std::vector<std::unique_ptr<FakeNetAttribute>> attributes_;
};

// The overrides are spelled out inside each class that uses the macro, because a function
// inherited from FakeNetAttributes would not override a virtual of the unrelated interface base. A
// class using it must therefore derive from FakeNetAttributes and from an interface that declares
// these six functions. The macro is undefined again at the end of the header.
#define FAKE_NET_ATTRIBUTE_LISTS                                                                                    \
    size_t GetPropertyCount() const override { return properties_.size(); }                                        \
    INetAttribute* FindPropertyByName(const char* name) const override { return Named(properties_, name); }        \
    INetAttribute* GetProperty(size_t index) const override { return At(properties_, index); }                     \
    size_t GetAttributeCount() const override { return attributes_.size(); }                                       \
    INetAttribute* FindAttributeByName(const char* name) const override { return Named(attributes_, name); }       \
    INetAttribute* GetAttribute(size_t index) const override { return At(attributes_, index); }

// Counterpart of FakeNetAttributes::At for lists of plain pointers. The result has the list's
// element type, which is why the lists below hold interface pointers: the getters can return the
// result as it is.
template <typename Object>
Object* FakeAt(const std::vector<Object*>& list, size_t index)
{
    return index < list.size() ? list[index] : nullptr;
}

// First exact match in list order, or null. GetName is called on the entries without a null check,
// so neither the list's pointers nor the name may be null.
template <typename Object>
Object* FakeNamed(const std::vector<Object*>& list, const char* name)
{
    for (Object* entry : list) {
        if (std::strcmp(entry->GetName(), name) == 0) {
            return entry;
        }
    }
    return nullptr;
}

// One entry of a value table. The range is stored as given, without a check that the start lies
// before the end. Minimum and maximum do not follow it: an entry for 1 to 3 answers 1 and 3 as its
// range but 0 and 0 as its limits.
class FakeNetVTabValue : public INetVTabValue {
public:
    FakeNetVTabValue(uint64_t start, uint64_t end, std::string text) : start_(start), end_(end), text_(std::move(text))
    {
    }
    void Clear() override {}
    uint64_t GetRangeStart() const override { return start_; }
    uint64_t GetRangeEnd() const override { return end_; }
    double GetMinimum() const override { return 0; }
    double GetMaximum() const override { return 0; }
    const char* GetText() const override { return text_.c_str(); }

private:
    uint64_t start_;
    uint64_t end_;
    std::string text_;
};

// Signal and message refer to each other, so the signal class has to be written against a message
// type that is only declared at this point.
class FakeNetMessage;

// A signal with a settable name, position, size, byte order, value table and receivers; its other
// answers are constants. Its message link is filled in by FakeNetMessage::AddSignal and its
// receivers normally by FakeNetEcu::AddRxSignal, so both ends of a link agree when those methods
// are used.
class FakeNetSignal : public INetSignal, public FakeNetAttributes {
public:
    FakeNetSignal(std::string name, uint16_t startBit) : name_(std::move(name)), startBit_(startBit) {}
    void Clear() override {}
    const char* GetName() const override { return name_.c_str(); }
    uint16_t GetStartBit() const override { return startBit_; }
    uint16_t GetBitSize() const override { return bitSize; }
    int64_t GetMinimumInteger() const override { return 0; }
    int64_t GetMaximumInteger() const override { return 0; }
    double GetMinimum() const override { return 0; }
    double GetMaximum() const override { return 0; }
    const char* GetUnit() const override { return ""; }
    // Factor 1 and offset 0 make the scaling an identity, so a raw value and its physical value
    // are the same number.
    double GetFactor() const override { return 1; }
    double GetOffset() const override { return 0; }
    const char* GetExtraText() const override { return ""; }
    size_t GetVTabValueCount() const override { return values_.size(); }
    // Follows the same rule as the other indexed getters: null from the end of the table on.
    INetVTabValue* GetVTabValue(size_t index) const override
    {
        return index < values_.size() ? values_[index].get() : nullptr;
    }
    NetValueType GetValueType() const override { return NetValueType::Other; }
    NetByteOrder GetByteOrder() const override { return byteOrder; }
    const char* GetValueTypeName() const override { return ""; }
    const char* GetByteOrderName() const override { return ""; }
    NetSignType GetSignType() const override { return NetSignType::Undefined; }
    const char* GetSignTypeName() const override { return ""; }
    INetMessage* GetMessage() const override;
    // Ignores the payload and answers 0, so tests of decoded values get nothing from this model.
    uint64_t ExtractRawValue(const uint8_t*, size_t) const override { return 0; }
    FAKE_NET_ATTRIBUTE_LISTS
    size_t GetReceiverCount() const override { return receivers_.size(); }
    INetEcu* FindReceiverByName(const char* name) const override { return FakeNamed(receivers_, name); }
    INetEcu* GetReceiver(size_t index) const override { return FakeAt(receivers_, index); }
    const char* GetDescription() const override { return ""; }

    // Entries stay in the order of the calls. Overlapping or repeated ranges are all kept.
    void AddValue(uint64_t start, uint64_t end, const std::string& text)
    {
        values_.push_back(std::make_unique<FakeNetVTabValue>(start, end, text));
    }
    // Links one side only; the ECU does not learn of the signal. The pointer must not be null,
    // since FindReceiverByName calls GetName on it.
    void AddReceiver(INetEcu* ecu) { receivers_.push_back(ecu); }
    // Null until a message takes the signal in, so GetMessage answers null for a signal built on
    // its own.
    FakeNetMessage* message = nullptr; // not owned
    uint16_t bitSize = 8;
    NetByteOrder byteOrder = NetByteOrder::Default;

private:
    std::string name_;
    uint16_t startBit_;
    std::vector<std::unique_ptr<FakeNetVTabValue>> values_;
    // The ECUs have to live as long as the signal is asked for its receivers. When one database
    // made both, that holds for the database's lifetime.
    std::vector<INetEcu*> receivers_; // not owned
};

// A message that lists signals owned elsewhere. Sender and receivers are fixed to none: adding the
// message to an ECU's lists does not show up here, and a test that needs the relation has to ask
// the ECU.
class FakeNetMessage : public INetMessage, public FakeNetAttributes {
public:
    explicit FakeNetMessage(std::string name) : name_(std::move(name)) {}
    void Clear() override {}
    const char* GetName() const override { return name_.c_str(); }
    // The same id for each message, so messages are told apart by name or index, not by id.
    uint64_t GetId() const override { return 0; }
    uint64_t GetSize() const override { return size; }
    // Tests the pointer alone. Without a length nothing can be said about the number of bytes
    // behind it.
    bool CheckPayload(const uint8_t* data) const override { return data != nullptr; }
    bool DecodePayload(const uint8_t*, size_t) override { return false; }
    INetEcu* GetSender() const override { return nullptr; }
    size_t GetReceiverCount() const override { return 0; }
    INetEcu* FindReceiverByName(const char*) const override { return nullptr; }
    INetEcu* GetReceiver(size_t) const override { return nullptr; }
    size_t GetSignalCount() const override { return signals_.size(); }
    INetSignal* FindSignalByName(const char* name) const override { return FakeNamed(signals_, name); }
    INetSignal* GetSignal(size_t index) const override { return FakeAt(signals_, index); }
    FAKE_NET_ATTRIBUTE_LISTS

    void AddSignal(FakeNetSignal* signal)
    {
        // Sets the back link that GetMessage returns. Adding one signal to a second message moves
        // this link to the second, while the first message still lists the signal.
        signal->message = this;
        signals_.push_back(signal);
    }
    uint64_t size = 8;

private:
    std::string name_;
    std::vector<INetSignal*> signals_; // not owned
};

// Defined after FakeNetMessage because turning the pointer into an INetMessage pointer needs the
// complete class. It is inline so that several sources can include the header without defining the
// function twice.
inline INetMessage* FakeNetSignal::GetMessage() const
{
    return message;
}

// An ECU with its sent and received messages and its received signals, all owned elsewhere. The
// master and slave flags are independent, so an ECU can be neither, which is what
// FakeNetDataBase::AddEcu makes by default.
class FakeNetEcu : public INetEcu, public FakeNetAttributes {
public:
    FakeNetEcu(std::string name, bool master, bool slave) : name_(std::move(name)), master_(master), slave_(slave) {}
    void Clear() override {}
    const char* GetName() const override { return name_.c_str(); }
    size_t GetTxMessageCount() const override { return tx_.size(); }
    INetMessage* FindTxMessageByName(const char* name) const override { return FakeNamed(tx_, name); }
    // Lookup by id finds nothing even when messages are listed; lookup by name does search the
    // list.
    INetMessage* FindTxMessageById(uint64_t) const override { return nullptr; }
    INetMessage* GetTxMessage(size_t index) const override { return FakeAt(tx_, index); }
    size_t GetRxMessageCount() const override { return rx_.size(); }
    INetMessage* FindRxMessageByName(const char* name) const override { return FakeNamed(rx_, name); }
    INetMessage* FindRxMessageById(uint64_t) const override { return nullptr; }
    INetMessage* GetRxMessage(size_t index) const override { return FakeAt(rx_, index); }
    size_t GetRxSignalCount() const override { return rxSignals_.size(); }
    INetSignal* FindRxSignalByName(const char* name) const override { return FakeNamed(rxSignals_, name); }
    INetSignal* GetRxSignal(size_t index) const override { return FakeAt(rxSignals_, index); }
    FAKE_NET_ATTRIBUTE_LISTS
    bool IsSlave() const override { return slave_; }
    bool IsMaster() const override { return master_; }

    // Recorded on the ECU's side alone, as with AddRx: the message's own sender and receiver
    // getters stay empty.
    void AddTx(INetMessage* message) { tx_.push_back(message); }
    void AddRx(INetMessage* message) { rx_.push_back(message); }
    // Lists the signal as received by this ECU, on both sides.
    void AddRxSignal(FakeNetSignal* signal)
    {
        rxSignals_.push_back(signal);
        // The signal keeps this ECU's address, so the ECU must not be copied or moved afterwards.
        // Those made by a database stay in place behind their unique_ptr.
        signal->AddReceiver(this);
    }

private:
    std::string name_;
    bool master_;
    bool slave_;
    std::vector<INetMessage*> tx_;        // not owned
    std::vector<INetMessage*> rx_;        // not owned
    std::vector<INetSignal*> rxSignals_;  // not owned
};

// Owner of the ECUs, messages and signals that its Add methods create. These objects refer to one
// another by plain pointers, so the whole network is valid exactly as long as the database. Tests
// build it through the Add methods and then steer its answers through the public fields.
class FakeNetDataBase : public INetDataBase, public FakeNetAttributes {
public:
    FakeNetDataBase(std::string name, NetProtocol protocol) : name_(std::move(name)), protocol_(protocol) {}
    // Leaves the objects in place; they go when the database itself is destroyed, as
    // FakeNetConfig::Clear does.
    void Clear() override {}
    const char* GetName() const override { return name_.c_str(); }
    NetProtocol GetProtocol() const override { return protocol_; }
    bool IsFromArxml() const override { return fromArxml; }
    bool IsNotFromArxml() const override { return !fromArxml; }
    // Writes no file. It notes the path and answers saveResult, which is false by default, so a
    // test of a successful save has to set it first.
    bool Save(const char* path) override
    {
        // Building a std::string from a null pointer is undefined, so a null path is noted as an
        // empty one.
        savedPaths.push_back(path != nullptr ? path : "");
        return saveResult;
    }
    INetConfigLdfFile* GetLdfFile() override { return nullptr; }
    INetConfigDbcFile* GetDbcFile() override { return nullptr; }
    size_t GetEcuCount() const override { return ecus_.size(); }
    INetEcu* GetEcu(size_t index) const override { return index < ecus_.size() ? ecus_[index].get() : nullptr; }
    // The lookups by name and id on the database find nothing, even for objects it holds; they are
    // reached by index.
    INetEcu* FindEcuByName(const char*) const override { return nullptr; }
    size_t GetMessageCount() const override { return messages_.size(); }
    INetMessage* FindMessageByName(const char*) const override { return nullptr; }
    INetMessage* FindMessageById(uint64_t) const override { return nullptr; }
    INetMessage* GetMessage(size_t index) const override
    {
        return index < messages_.size() ? messages_[index].get() : nullptr;
    }
    size_t GetSignalCount() const override { return signals_.size(); }
    INetSignal* FindSignalByName(const char*) const override { return nullptr; }
    INetSignal* GetSignal(size_t index) const override
    {
        return index < signals_.size() ? signals_[index].get() : nullptr;
    }
    FAKE_NET_ATTRIBUTE_LISTS

    FakeNetEcu* AddEcu(const std::string& name, bool master = false, bool slave = false)
    {
        ecus_.push_back(std::make_unique<FakeNetEcu>(name, master, slave));
        // The database keeps ownership. The pointer stays valid when more ECUs are added, because
        // the vector moves the unique_ptr and not the ECU.
        return ecus_.back().get();
    }
    FakeNetMessage* AddMessage(const std::string& name)
    {
        messages_.push_back(std::make_unique<FakeNetMessage>(name));
        return messages_.back().get();
    }
    // Creates the signal here and lists it in the message, which must not be null. The message
    // should come from the same database: it keeps a plain pointer that would dangle if this
    // database went first.
    FakeNetSignal* AddSignal(FakeNetMessage* message, const std::string& name, uint16_t startBit)
    {
        signals_.push_back(std::make_unique<FakeNetSignal>(name, startBit));
        message->AddSignal(signals_.back().get());
        return signals_.back().get();
    }

    // Drives both ARXML getters, so their answers are opposite at any time.
    bool fromArxml = false;
    bool saveResult = false;
    std::vector<std::string> savedPaths; // every Save, in order

private:
    std::string name_;
    NetProtocol protocol_;
    std::vector<std::unique_ptr<FakeNetEcu>> ecus_;
    std::vector<std::unique_ptr<FakeNetMessage>> messages_;
    std::vector<std::unique_ptr<FakeNetSignal>> signals_;
};

// A collection that keeps the order of its additions.
class FakeFrameDiagnostic : public INetFrameDiagnostic {
public:
    // Forgets the pointers without deleting anything, since nodes and frames belong to whoever
    // added them.
    void Clear() override
    {
        nodes_.clear();
        frames_.clear();
    }
    // Masters and slaves share one list with AddNode. After a master and then a slave, GetNode(0)
    // is the master and GetNode(1) the slave. A null pointer stays null in the conversion to
    // ILdfNode, so the check in AddNode covers it.
    void AddMasterNode(ILdfMasterNode* node) override { AddNode(node); }
    void AddSlaveNode(ILdfSlaveNode* node) override { AddNode(node); }
    void AddFrame(ILdfFrame* frame) override
    {
        // A null frame is dropped and does not raise the count, so a null from GetFrame means that
        // the index is out of range.
        if (frame != nullptr) {
            frames_.push_back(frame);
        }
    }
    // Any node, for the tests that make their own.
    void AddNode(ILdfNode* node)
    {
        if (node != nullptr) {
            nodes_.push_back(node);
        }
    }
    size_t GetNodeCount() const override { return nodes_.size(); }
    ILdfNode* FindNodeByName(const char*) const override { return nullptr; }
    ILdfNode* GetNode(size_t index) const override { return FakeAt(nodes_, index); }
    size_t GetFrameCount() const override { return frames_.size(); }
    ILdfFrame* FindFrameByName(const char*) const override { return nullptr; }
    ILdfFrame* GetFrame(size_t index) const override { return FakeAt(frames_, index); }

private:
    std::vector<ILdfNode*> nodes_;   // not owned
    std::vector<ILdfFrame*> frames_; // not owned
};

// A node that is exactly one of master and slave, chosen at construction. It publishes and
// subscribes to nothing.
class FakeLdfNode : public ILdfNode {
public:
    FakeLdfNode(std::string name, bool master) : name_(std::move(name)), master_(master) {}
    void Clear() override {}
    const char* GetName() const override { return name_.c_str(); }
    uint32_t GetDiagnosticAddress() const override { return 0; }
    bool IsMaster() const override { return master_; }
    bool IsSlave() const override { return !master_; }
    size_t GetPublishedFramesCount() const override { return 0; }
    ILdfUnconditionalFrame* GetPublishedFrame(size_t) const override { return nullptr; }
    ILdfUnconditionalFrame* FindPublishedFrameByName(const char*) const override { return nullptr; }
    size_t GetSubscribedFramesCount() const override { return 0; }
    ILdfUnconditionalFrame* GetSubscribedFrame(size_t) const override { return nullptr; }
    ILdfUnconditionalFrame* FindSubscribedFrameByName(const char*) const override { return nullptr; }
    size_t GetSubscribedSignalsCount() const override { return 0; }
    ILdfStandardSignal* GetSubscribedSignal(size_t) const override { return nullptr; }
    ILdfStandardSignal* FindSubscribedSignalByName(const char*) const override { return nullptr; }

private:
    std::string name_;
    bool master_;
};

// A diagnostic frame without signals. Its role comes from the exact name and not from the id:
// "MasterReq" is a master request whatever id it has, and a name other than the two known ones is
// neither request nor response.
class FakeLdfDiagnosticFrame : public ILdfDiagnosticFrame {
public:
    FakeLdfDiagnosticFrame(std::string name, uint8_t id) : name_(std::move(name)), id_(id) {}
    void Clear() override {}
    const char* GetName() const override { return name_.c_str(); }
    LdfFrameType GetType() const override { return LdfFrameType::Diagnostic; }
    uint8_t GetId() const override { return id_; }
    size_t GetSignalsCount() const override { return 0; }
    ILdfDiagnosticSignal* GetSignal(size_t) const override { return nullptr; }
    ILdfDiagnosticSignal* FindSignalByName(const char*) const override { return nullptr; }
    bool IsMasterRequest() const override { return name_ == "MasterReq"; }
    bool IsSlaveResponse() const override { return name_ == "SlaveResp"; }

private:
    std::string name_;
    uint8_t id_;
};

// A container of fake databases. The LDF file that GetCurrentLdfFile hands
// out and the collections it creates are the test's choice.
class FakeNetConfig : public INetConfig {
public:
    // Destroys the databases with all they own, so pointers from AddDataBase and to their ECUs,
    // messages and signals are dead afterwards. The public fields below keep their values.
    void Clear() override { dataBases_.clear(); }
    const char* GetLog() const override { return ""; }
    // The loaders all answer NotSupported and add nothing; databases come in through AddDataBase.
    NetLoadResult LoadLdf(const wchar_t*) override { return NetLoadResult::NotSupported; }
    NetLoadResult LoadLdf(const char*) override { return NetLoadResult::NotSupported; }
    NetLoadResult LoadDbc(const wchar_t*) override { return NetLoadResult::NotSupported; }
    NetLoadResult LoadDbc(const char*) override { return NetLoadResult::NotSupported; }
    NetLoadResult LoadArxml(const wchar_t*) override { return NetLoadResult::NotSupported; }
    NetLoadResult LoadArxml(const char*) override { return NetLoadResult::NotSupported; }
    NetLoadResult LoadOtherFormat(const wchar_t*) override { return NetLoadResult::NotSupported; }
    NetLoadResult LoadOtherFormat(const char*) override { return NetLoadResult::NotSupported; }
    INetFile* GetFile(size_t) const override { return nullptr; }
    size_t GetDbcFileCount() const override { return 0; }
    INetConfigDbcFile* GetDbcFile() const override { return nullptr; }
    INetConfigDbcFile* GetCurrentDbcFile() const override { return nullptr; }
    size_t GetLdfFileCount() const override { return 0; }
    INetConfigLdfFile* GetLdfFile() const override { return nullptr; }
    // Independent of the file count and of GetLdfFile, which keep answering 0 and null when a
    // current file is set.
    INetConfigLdfFile* GetCurrentLdfFile() const override { return currentLdfFile; }
    bool SaveDataBaseAsLdf(const char*, size_t) override { return false; }
    bool SaveDataBaseAsDbc(const char*, size_t) override { return false; }
    const char* DumpLastDataBase() override { return ""; }
    size_t GetDataBaseCount() const override { return dataBases_.size(); }
    INetDataBase* GetDataBase(size_t index) const override
    {
        return index < dataBases_.size() ? dataBases_[index].get() : nullptr;
    }
    // Null for an empty container, through the range check in GetDataBase.
    INetDataBase* GetFirstDataBase() const override { return GetDataBase(0); }
    INetDataBase* GetLastDataBase() const override
    {
        // Calling back() on an empty vector is undefined, so emptiness is tested first.
        return dataBases_.empty() ? nullptr : dataBases_.back().get();
    }
    INetDataBase* FindDataBaseByName(const char*) const override { return nullptr; }
    INetFrameDiagnostic* CreateFrameDiagnostic() override
    {
        // Counted before the choice below, so the number covers the collections made by the other
        // container as well as the fake ones.
        ++collectionsCreated;
        if (collectionsFrom != nullptr) {
            return collectionsFrom->CreateFrameDiagnostic();
        }
        // No pointer to the collection is kept here, so its lifetime is up to the caller.
        return new FakeFrameDiagnostic();
    }
    const char* GetVersion() const override { return "1.66"; }
    const char* GetText() override { return ""; }

    // The container owns the database; the returned pointer holds until Clear or the container's
    // end.
    FakeNetDataBase* AddDataBase(const std::string& name, NetProtocol protocol)
    {
        dataBases_.push_back(std::make_unique<FakeNetDataBase>(name, protocol));
        return dataBases_.back().get();
    }

    INetConfigLdfFile* currentLdfFile = nullptr; // not owned
    INetConfig* collectionsFrom = nullptr;       // not owned; null: fake collections
    size_t collectionsCreated = 0;

private:
    std::vector<std::unique_ptr<FakeNetDataBase>> dataBases_;
};

#undef FAKE_NET_ATTRIBUTE_LISTS
