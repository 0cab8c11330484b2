/*
 * Keeps a node's published frames, subscribed frames and subscribed signals as plain pointers in
 * the order added. Reads by position give null past the end; searches by name walk the list and
 * return the first match. Only subscribed frames are kept unique by name, through an index that
 * has to change together with its list.
 */
#include "ldf/LdfNode.h"

#include "ldf/LdfListLookup.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"

void LdfNode::Clear()
{
    name_.clear();
    diagnosticAddress_ = 0xFFFFFFFF;
    masterFlag_ = 1;
    publishedFrames_.clear();
    subscribedFrames_.clear();
    // The index holds pointers of its own: left filled, it would report dropped frames as listed
    // and keep new ones of those names out.
    subscribedFramesByName_.Clear();
    subscribedSignals_.clear();
}

ILdfUnconditionalFrame* LdfNode::GetPublishedFrame(size_t index) const
{
    return ldf::ItemAt(publishedFrames_, index);
}

ILdfUnconditionalFrame* LdfNode::FindPublishedFrameByName(const char* name) const
{
    return ldf::FindByName(publishedFrames_, name);
}

ILdfUnconditionalFrame* LdfNode::GetSubscribedFrame(size_t index) const
{
    return ldf::ItemAt(subscribedFrames_, index);
}

ILdfUnconditionalFrame* LdfNode::FindSubscribedFrameByName(const char* name) const
{
    return ldf::FindByName(subscribedFrames_, name);
}

ILdfStandardSignal* LdfNode::GetSubscribedSignal(size_t index) const
{
    return ldf::ItemAt(subscribedSignals_, index);
}

ILdfStandardSignal* LdfNode::FindSubscribedSignalByName(const char* name) const
{
    return ldf::FindByName(subscribedSignals_, name);
}

void LdfNode::AddPublishedFrame(LdfUnconditionalFrame* frame)
{
    if (frame != nullptr) {
        publishedFrames_.push_back(frame);
    }
}

void LdfNode::AddSubscribedFrame(LdfUnconditionalFrame* frame)
{
    // The readers add a frame once for each of its signals that the node
    // receives: the frame added last needs no look-up.
    if (frame == nullptr || (!subscribedFrames_.empty() && subscribedFrames_.back() == frame)) {
        return;
    }
    // Find needs the list as well: it walks it for an empty name and rebuilds the index from it
    // after meeting a renamed frame.
    if (subscribedFramesByName_.Find(frame->GetNameText(), subscribedFrames_) == nullptr) {
        subscribedFrames_.push_back(frame);
        subscribedFramesByName_.Add(frame);
    }
}

void LdfNode::AddSubscribedSignal(LdfStandardSignal* signal)
{
    if (signal != nullptr) {
        subscribedSignals_.push_back(signal);
    }
}
