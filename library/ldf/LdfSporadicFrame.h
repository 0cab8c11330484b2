// A sporadic frame of the Sporadic_frames section.
#pragma once

#include "ldf/LdfFrame.h"

class LdfSporadicFrame final : public CLdfFrameImpl<ILdfSporadicFrame> {
public:
    LdfSporadicFrame() = default;
    explicit LdfSporadicFrame(std::string name) : CLdfFrameImpl(std::move(name)) {}
};
