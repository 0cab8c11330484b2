/*
 * Resets a slave node and answers look-ups over its two lists, the fault-state signals and the
 * configurable frames. Look-ups by index and by signal name go through the shared list helpers,
 * while the message id look-ups walk the configurable frames themselves and take the first entry
 * that matches and has a message id. The Add methods drop null, so neither list gains a null
 * entry.
 */
#include "ldf/LdfSlaveNode.h"

#include "ldf/LdfFrame.h"
#include "ldf/LdfListLookup.h"
#include "ldf/LdfStandardSignal.h"

#include <string_view>

namespace {

// Returned when no entry matches; an entry whose own message id is 0xFFFF gives the same answer.
constexpr uint16_t kNoMessageId = 0xFFFF;

} // namespace

void LdfSlaveNode::Clear()
{
    CLdfNodeImpl::Clear();
    linProtocol_.clear();
    configuredNad_ = 0;
    hasInitialNad_ = 0;
    initialNad_ = 0;
    productId_.reset();
    responseErrorSignal_ = nullptr;
    hasFaultStateSignals_ = 0;
    faultStateSignals_.clear();
    p2MinGiven_ = 0;
    // The non-zero defaults here repeat the member initialisers in the header, so both places must
    // change together.
    p2Min_ = 50.0;
    hasStMin_ = 0;
    stMin_ = 0.0;
    hasNAsTimeout_ = 0;
    nAsTimeout_ = 1000.0;
    hasNCrTimeout_ = 0;
    nCrTimeout_ = 1000.0;
    hasResponseTolerance_ = 0;
    responseTolerance_ = 0;
    hasWakeupTime_ = 0;
    wakeupTime_ = 0.0;
    hasPowerOnTime_ = 0;
    powerOnTime_ = 0.0;
    configurableFrames_.clear();
    hasAttributes_ = 0;
}

ILdfStandardSignal* LdfSlaveNode::GetResponseErrorSignal() const
{
    return responseErrorSignal_;
}

ILdfStandardSignal* LdfSlaveNode::GetFaultStateSignal(size_t index) const
{
    return ldf::ItemAt(faultStateSignals_, index);
}

ILdfStandardSignal* LdfSlaveNode::FindFaultStateSignalByName(const char* name) const
{
    return hasFaultStateSignals_ != 0 ? ldf::FindByName(faultStateSignals_, name) : nullptr;
}

IConfigurableFrame* LdfSlaveNode::GetConfigurableFrame(size_t index) const
{
    return ldf::ItemAt(configurableFrames_, index);
}

uint16_t LdfSlaveNode::GetMessageIdOfFrame(const ILdfFrame* frame) const
{
    // Either ILdfFrame part of a frame names it.
    const LdfFrame* wanted = dynamic_cast<const LdfFrame*>(frame);
    for (const auto& entry : configurableFrames_) {
        if (entry->HasMessageId() && entry->GetFrameObject() == wanted) {
            return entry->GetMessageId();
        }
    }
    return kNoMessageId;
}

uint16_t LdfSlaveNode::GetMessageIdOfFrameName(const char* name) const
{
    if (name == nullptr) {
        return kNoMessageId;
    }
    // Built after the null check, because making a string_view from a null pointer is undefined;
    // it lets the comparison below go by text.
    const std::string_view wanted(name);
    for (const auto& entry : configurableFrames_) {
        const LdfFrame* frame = entry->GetFrameObject();
        if (frame != nullptr && entry->HasMessageId() && wanted == frame->GetName()) {
            return entry->GetMessageId();
        }
    }
    return kNoMessageId;
}

void LdfSlaveNode::AddFaultStateSignal(LdfStandardSignal* signal)
{
    if (signal != nullptr) {
        faultStateSignals_.push_back(signal);
    }
}

ConfigurableFrame* LdfSlaveNode::AddConfigurableFrame(std::unique_ptr<ConfigurableFrame> entry)
{
    if (entry == nullptr) {
        return nullptr;
    }
    configurableFrames_.push_back(std::move(entry));
    // The pointer stays valid while the vector grows, because only the owning unique_ptr moves.
    return configurableFrames_.back().get();
}
