// An unconditional frame of the Frames section.
#pragma once

#include "ldf/LdfFrame.h"

#include <cstdint>

class LdfUnconditionalFrame final : public CLdfFrameImpl<ILdfUnconditionalFrame> {
public:
    LdfUnconditionalFrame() = default;
    explicit LdfUnconditionalFrame(std::string name) : CLdfFrameImpl(std::move(name)) {}

    // As LdfFrame::Clear, then id 0, not dynamic.
    void Clear() override
    {
        CLdfFrameImpl::Clear();
        id_ = 0;
        dynamic_ = 0;
    }

    uint8_t GetId() const { return id_; }
    void SetId(uint8_t id) { id_ = id; }
    // True when the id is listed in the dynamic_frames section.
    bool IsDynamic() const { return dynamic_ != 0; }
    void SetDynamic() { dynamic_ = 1; }

private:
    uint8_t id_ = 0;
    uint8_t dynamic_ = 0;
};
