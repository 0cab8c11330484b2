// An unconditional frame: the frame a publisher sends in its schedule slot.
#pragma once

#include "quarvel/ILdfFrame.h"

class ILdfUnconditionalFrame : public ILdfFrame {
public:
    ~ILdfUnconditionalFrame() override = default;
};
