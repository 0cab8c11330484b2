// A node of a DBC file (BU_). It owns its attributes, the relation values
// that name it included; messages and signals are only referred to.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbc/DbcModelLookup.h"
#include "quarvel/IDbcNode.h"

class DbcAttribute;
class DbcMessage;
class DbcSignal;
class NetConfigDbcFile;

class DbcNode : public IDbcNode {
public:
    // Called with each attribute before the node destroys its attributes.
    using RelationAttributeHandler = std::function<void(DbcAttribute*)>;

    explicit DbcNode(RelationAttributeHandler handler = {});
    DbcNode(const DbcNode&) = delete;
    DbcNode& operator=(const DbcNode&) = delete;
    ~DbcNode() override;

    // Also takes the node out of every message and signal of its file that
    // names it as sender, transmitter or receiver.
    void Clear() override;
    // True for a node in the state Clear leaves.
    bool IsAsCleared() const
    {
        return name_.empty() && comment_.empty() && attributes_.empty() && txMessages_.empty() &&
               rxMessages_.empty() && rxSignals_.empty();
    }
    const char* GetName() const override { return name_.c_str(); }
    const char* GetComment() const override { return comment_.c_str(); }

    size_t GetAttributesCount() const override { return attributes_.size(); }
    IDbcAttribute* GetAttribute(size_t index) const override;
    IDbcAttribute* FindAttributeByName(const char* name) const override;

    size_t GetTxMessagesCount() const override { return txMessages_.size(); }
    IDbcMessage* GetTxMessage(size_t index) const override;
    IDbcMessage* FindTxMessageByName(const char* name) const override;

    size_t GetRxMessagesCount() const override { return rxMessages_.size(); }
    IDbcMessage* GetRxMessage(size_t index) const override;
    IDbcMessage* FindRxMessageByName(const char* name) const override;

    size_t GetRxSignalsCount() const override { return rxSignals_.size(); }
    IDbcSignal* GetRxSignal(size_t index) const override;
    IDbcSignal* FindRxSignalByName(const char* name) const override;

    const std::string& GetNameText() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& GetCommentText() const { return comment_; }
    void SetComment(std::string comment) { comment_ = std::move(comment); }
    // The file whose messages and signals name the node; not owned.
    NetConfigDbcFile* GetFile() const { return file_; }
    void SetFile(NetConfigDbcFile* file) { file_ = file; }

    // Appends a value the node then owns and returns it; null is ignored.
    DbcAttribute* AddAttribute(dbc::Owned<DbcAttribute> attribute);
    // Each appends a non-null pointer; null is ignored.
    void AddTxMessage(DbcMessage* message);
    void AddRxSignal(DbcSignal* signal);
    // Appends the message unless it is listed already.
    void AddRxMessage(DbcMessage* message);
    // Appends the message unless it is the last one listed: enough for a reader
    // that adds the signals of one message together, and free of a list scan.
    void AddRxMessageOfCurrent(DbcMessage* message);
    // Each takes every listing out of the matching list; nothing is destroyed.
    void RemoveTxMessage(const DbcMessage* message);
    void RemoveRxMessage(const DbcMessage* message);
    // Takes the signal out of the received signals; when it was listed, also
    // its message (null for none) out of the received messages unless another
    // of the message's signals names this node as receiver.
    void ForgetRxSignal(const DbcSignal* signal, const DbcMessage* message);
    // Takes out every received signal for which gone is true.
    template <class Gone>
    void RemoveRxSignalsIf(Gone gone)
    {
        size_t kept = 0;
        for (DbcSignal* signal : rxSignals_) {
            if (!gone(signal)) {
                rxSignals_[kept++] = signal;
            }
        }
        rxSignals_.resize(kept);
    }

    dbc::PointerList<DbcAttribute> GetAttributeList() const { return dbc::PointerList<DbcAttribute>(attributes_); }
    const std::vector<DbcMessage*>& GetTxMessageList() const { return txMessages_; }
    const std::vector<DbcMessage*>& GetRxMessageList() const { return rxMessages_; }
    const std::vector<DbcSignal*>& GetRxSignalList() const { return rxSignals_; }

private:
    // Clear without the file: the node's own content only.
    void Empty();

    RelationAttributeHandler relationAttributeHandler_;
    std::string name_;
    std::string comment_;
    std::vector<dbc::Owned<DbcAttribute>> attributes_;
    std::vector<DbcMessage*> txMessages_;   // not owned
    std::vector<DbcMessage*> rxMessages_;   // not owned, no duplicates
    std::vector<DbcSignal*> rxSignals_;     // not owned
    NetConfigDbcFile* file_ = nullptr;      // not owned
};
