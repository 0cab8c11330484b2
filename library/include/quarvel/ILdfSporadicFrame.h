// A sporadic frame: one of its associated frames, sent when a signal changed.
#pragma once

#include "quarvel/ILdfFrame.h"

#include <cstddef>

class ILdfUnconditionalFrame;

class ILdfSporadicFrame : public ILdfFrame {
public:
    ~ILdfSporadicFrame() override = default;

    // The associated frames in file order.
    virtual size_t GetFramesCount() const = 0;
    virtual ILdfUnconditionalFrame* GetFrame(size_t index) const = 0;
    virtual ILdfUnconditionalFrame* FindFrameByName(const char* name) const = 0;
    virtual ILdfUnconditionalFrame* FindFrameById(uint8_t id) const = 0;
};
