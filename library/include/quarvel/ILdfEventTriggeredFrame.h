// An event-triggered frame: its associated frames, sent by whichever slave has news.
#pragma once

#include "quarvel/ILdfFrame.h"

class ILdfEventTriggeredFrame : public ILdfFrame {
public:
    ~ILdfEventTriggeredFrame() override = default;
};
