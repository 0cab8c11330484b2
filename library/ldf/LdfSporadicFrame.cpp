/*
 * Keeps an ordered list of borrowed unconditional frames and answers look-ups by index, name or id
 * through the shared list helpers; a frame must therefore outlive its entry here.
 */
#include "ldf/LdfSporadicFrame.h"

#include "ldf/LdfListLookup.h"
#include "ldf/LdfUnconditionalFrame.h"

void LdfSporadicFrame::Clear()
{
    CLdfFrameImpl::Clear();
    frames_.clear();
}

ILdfUnconditionalFrame* LdfSporadicFrame::GetFrame(size_t index) const
{
    return ldf::ItemAt(frames_, index);
}

ILdfUnconditionalFrame* LdfSporadicFrame::FindFrameByName(const char* name) const
{
    return ldf::FindByName(frames_, name);
}

ILdfUnconditionalFrame* LdfSporadicFrame::FindFrameById(uint8_t id) const
{
    return ldf::FindById(frames_, id);
}

void LdfSporadicFrame::AddFrame(LdfUnconditionalFrame* frame)
{
    if (frame != nullptr) {
        frames_.push_back(frame);
    }
}
