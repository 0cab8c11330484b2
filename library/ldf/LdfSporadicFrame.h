// A sporadic frame of the Sporadic_frames section: the unconditional frames
// it stands for, which it does not own.
#pragma once

#include "ldf/LdfFrame.h"

#include <vector>

class LdfUnconditionalFrame;

class LdfSporadicFrame final : public CLdfFrameImpl<ILdfSporadicFrame> {
public:
    LdfSporadicFrame() = default;
    explicit LdfSporadicFrame(std::string name) : CLdfFrameImpl(std::move(name)) {}

    // As LdfFrame::Clear, then no frames.
    void Clear() override;
    size_t GetFramesCount() const override { return frames_.size(); }
    ILdfUnconditionalFrame* GetFrame(size_t index) const override;
    ILdfUnconditionalFrame* FindFrameByName(const char* name) const override;
    ILdfUnconditionalFrame* FindFrameById(uint8_t id) const override;

    // Appends the frame; null is ignored.
    void AddFrame(LdfUnconditionalFrame* frame);
    const std::vector<LdfUnconditionalFrame*>& GetFrameList() const { return frames_; }

private:
    std::vector<LdfUnconditionalFrame*> frames_; // not owned, file order
};
