/*
 * Resets the entry and hands out its frame as an interface, null while unset.
 */
#include "ldf/ConfigurableFrame.h"

#include "ldf/LdfFrame.h"

void ConfigurableFrame::Clear()
{
    frame_ = nullptr;
    hasMessageId_ = 0;
    messageId_ = 0;
}

ILdfFrame* ConfigurableFrame::GetFrame() const
{
    return frame_ != nullptr ? frame_->AsInterface() : nullptr;
}
