// The LDF nodes: the base class LdfNode that stores what master and slave
// nodes share, and the class template that joins it with the interface of
// one node kind. A node refers to its frames and signals without owning them.
#pragma once

#include "ldf/LdfNameIndex.h"
#include "quarvel/ILdfMasterNode.h"
#include "quarvel/ILdfSlaveNode.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class LdfStandardSignal;
class LdfUnconditionalFrame;

class LdfNode : public ILdfNode {
public:
    LdfNode() = default;
    explicit LdfNode(std::string name) : name_(std::move(name)) {}
    LdfNode(const LdfNode&) = delete;
    LdfNode& operator=(const LdfNode&) = delete;
    ~LdfNode() override = default;

    // Name emptied, lists emptied, no diagnostic address, master flag 1.
    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    uint32_t GetDiagnosticAddress() const override { return diagnosticAddress_; }
    bool IsMaster() const override { return masterFlag_ != 0; }
    bool IsSlave() const override { return masterFlag_ == 0; }

    size_t GetPublishedFramesCount() const override { return publishedFrames_.size(); }
    ILdfUnconditionalFrame* GetPublishedFrame(size_t index) const override;
    ILdfUnconditionalFrame* FindPublishedFrameByName(const char* name) const override;

    size_t GetSubscribedFramesCount() const override { return subscribedFrames_.size(); }
    ILdfUnconditionalFrame* GetSubscribedFrame(size_t index) const override;
    ILdfUnconditionalFrame* FindSubscribedFrameByName(const char* name) const override;

    size_t GetSubscribedSignalsCount() const override { return subscribedSignals_.size(); }
    ILdfStandardSignal* GetSubscribedSignal(size_t index) const override;
    ILdfStandardSignal* FindSubscribedSignalByName(const char* name) const override;

    // The node as the file hands it out: the ILdfNode part of its kind's
    // interface, so that one node always gives one pointer.
    virtual ILdfNode* AsInterface() { return this; }

    const std::string& GetNameText() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    void SetDiagnosticAddress(uint32_t address) { diagnosticAddress_ = address; }

    // Each ignores null. A subscribed frame is not added when a frame of its
    // name is listed already.
    void AddPublishedFrame(LdfUnconditionalFrame* frame);
    void AddSubscribedFrame(LdfUnconditionalFrame* frame);
    void AddSubscribedSignal(LdfStandardSignal* signal);

protected:
    void SetMasterFlag(uint8_t flag) { masterFlag_ = flag; }

private:
    std::string name_;
    uint32_t diagnosticAddress_ = 0xFFFFFFFF; // none
    uint8_t masterFlag_ = 1;
    std::vector<LdfUnconditionalFrame*> publishedFrames_;  // not owned
    std::vector<LdfUnconditionalFrame*> subscribedFrames_; // not owned
    // Beside subscribedFrames_, so that a node of thousands of frames adds one without a walk.
    ldf::NameIndex<LdfUnconditionalFrame> subscribedFramesByName_;
    std::vector<LdfStandardSignal*> subscribedSignals_;    // not owned
};

// LdfNode joined with the interface I of one node kind (ILdfMasterNode or
// ILdfSlaveNode): the ILdfNode part of I is answered by LdfNode, and the
// constructor sets the master flag of the kind.
template <class I>
class CLdfNodeImpl : public LdfNode, public I {
public:
    CLdfNodeImpl() { SetMasterFlag(kMasterFlag); }
    explicit CLdfNodeImpl(std::string name) : LdfNode(std::move(name)) { SetMasterFlag(kMasterFlag); }

    void Clear() override { LdfNode::Clear(); }
    const char* GetName() const override { return LdfNode::GetName(); }
    uint32_t GetDiagnosticAddress() const override { return LdfNode::GetDiagnosticAddress(); }
    bool IsMaster() const override { return LdfNode::IsMaster(); }
    bool IsSlave() const override { return LdfNode::IsSlave(); }
    size_t GetPublishedFramesCount() const override { return LdfNode::GetPublishedFramesCount(); }
    ILdfUnconditionalFrame* GetPublishedFrame(size_t index) const override
    {
        return LdfNode::GetPublishedFrame(index);
    }
    ILdfUnconditionalFrame* FindPublishedFrameByName(const char* name) const override
    {
        return LdfNode::FindPublishedFrameByName(name);
    }
    size_t GetSubscribedFramesCount() const override { return LdfNode::GetSubscribedFramesCount(); }
    ILdfUnconditionalFrame* GetSubscribedFrame(size_t index) const override
    {
        return LdfNode::GetSubscribedFrame(index);
    }
    ILdfUnconditionalFrame* FindSubscribedFrameByName(const char* name) const override
    {
        return LdfNode::FindSubscribedFrameByName(name);
    }
    size_t GetSubscribedSignalsCount() const override { return LdfNode::GetSubscribedSignalsCount(); }
    ILdfStandardSignal* GetSubscribedSignal(size_t index) const override
    {
        return LdfNode::GetSubscribedSignal(index);
    }
    ILdfStandardSignal* FindSubscribedSignalByName(const char* name) const override
    {
        return LdfNode::FindSubscribedSignalByName(name);
    }

    ILdfNode* AsInterface() override { return static_cast<I*>(this); }

private:
    static constexpr uint8_t kMasterFlag = std::is_same_v<I, ILdfMasterNode> ? 1 : 0;
};
