// An event-triggered frame: its associated frames, sent by whichever slave has news.
#pragma once

#include "quarvel/ILdfFrame.h"

#include <cstddef>

class ILdfScheduleTable;
class ILdfUnconditionalFrame;

class ILdfEventTriggeredFrame : public ILdfFrame {
public:
    ~ILdfEventTriggeredFrame() override = default;

    // The table that resolves collisions; null when none is named.
    virtual ILdfScheduleTable* GetCollisionResolvingScheduleTable() const = 0;
    virtual uint8_t GetId() const = 0;
    // The associated frames in file order.
    virtual size_t GetFramesCount() const = 0;
    virtual ILdfUnconditionalFrame* GetFrame(size_t index) const = 0;
    virtual ILdfUnconditionalFrame* FindFrameByName(const char* name) const = 0;
    // Over the ids of the associated frames.
    virtual ILdfUnconditionalFrame* FindFrameById(uint8_t id) const = 0;
};
