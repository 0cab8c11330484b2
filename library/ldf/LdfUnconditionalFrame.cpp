/*
 * Keeps a frame's signals and their offsets in two parallel lists: both AddSignal overloads append
 * to each and Clear empties both, so one index serves the two. An entry carries either an offset
 * given by the frame or a marker that sends the reader to the signal's own offset.
 */
#include "ldf/LdfUnconditionalFrame.h"

#include "ldf/LdfListLookup.h"
#include "ldf/LdfNode.h"
#include "ldf/LdfStandardSignal.h"

void LdfUnconditionalFrame::Clear()
{
    CLdfFrameImpl::Clear();
    id_ = 0;
    publisher_ = nullptr;
    size_ = 0;
    dynamic_ = 0;
    signals_.clear();
    offsets_.clear();
}

ILdfNode* LdfUnconditionalFrame::GetPublisher() const
{
    return publisher_ != nullptr ? publisher_->AsInterface() : nullptr;
}

ILdfStandardSignal* LdfUnconditionalFrame::GetSignal(size_t index) const
{
    return ldf::ItemAt(signals_, index);
}

ILdfStandardSignal* LdfUnconditionalFrame::GetFirstSignal() const
{
    return signals_.empty() ? nullptr : signals_.front();
}

ILdfStandardSignal* LdfUnconditionalFrame::GetLastSignal() const
{
    return signals_.empty() ? nullptr : signals_.back();
}

ILdfStandardSignal* LdfUnconditionalFrame::FindSignalByName(const char* name) const
{
    return ldf::FindByName(signals_, name);
}

void LdfUnconditionalFrame::AddSignal(LdfStandardSignal* signal)
{
    if (signal != nullptr) {
        signals_.push_back(signal);
        // The marker is stored rather than a copy, so a later change of the signal's own offset
        // still shows here.
        offsets_.push_back(kSignalsOwnOffset);
    }
}

void LdfUnconditionalFrame::AddSignal(LdfStandardSignal* signal, uint16_t offset)
{
    if (signal != nullptr) {
        signals_.push_back(signal);
        offsets_.push_back(offset);
    }
}

uint16_t LdfUnconditionalFrame::GetSignalOffset(size_t index) const
{
    if (index >= signals_.size()) {
        return 0;
    }
    return offsets_[index] != kSignalsOwnOffset ? static_cast<uint16_t>(offsets_[index]) : signals_[index]->GetOffset();
}

uint16_t LdfUnconditionalFrame::GetOffsetOf(const LdfStandardSignal* signal) const
{
    // A signal listed twice answers with the offset of its first entry.
    for (size_t i = 0; i < signals_.size(); ++i) {
        if (signals_[i] == signal) {
            return GetSignalOffset(i);
        }
    }
    // A signal that is not in the frame answers with its own offset.
    return signal != nullptr ? signal->GetOffset() : 0;
}

void LdfUnconditionalFrame::SetSignalOffset(const LdfStandardSignal* signal, uint16_t offset)
{
    // There is no early exit, so a signal listed twice gets the offset at both entries.
    for (size_t i = 0; i < signals_.size(); ++i) {
        if (signals_[i] == signal) {
            offsets_[i] = offset;
        }
    }
}
