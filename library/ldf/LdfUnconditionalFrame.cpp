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
    }
}
