// An event-triggered frame of the Event_triggered_frames section.
#pragma once

#include "ldf/LdfFrame.h"

#include <cstdint>

class LdfEventTriggeredFrame final : public CLdfFrameImpl<ILdfEventTriggeredFrame> {
public:
    LdfEventTriggeredFrame() = default;
    explicit LdfEventTriggeredFrame(std::string name) : CLdfFrameImpl(std::move(name)) {}

    // As LdfFrame::Clear, then id 0.
    void Clear() override
    {
        CLdfFrameImpl::Clear();
        id_ = 0;
    }

    uint8_t GetId() const { return id_; }
    void SetId(uint8_t id) { id_ = id; }

private:
    uint8_t id_ = 0;
};
