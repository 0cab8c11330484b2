// A sporadic frame: one of its associated frames, sent when a signal changed.
#pragma once

#include "quarvel/ILdfFrame.h"

class ILdfSporadicFrame : public ILdfFrame {
public:
    ~ILdfSporadicFrame() override = default;
};
