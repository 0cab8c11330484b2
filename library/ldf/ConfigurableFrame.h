// One entry of a slave node's configurable_frames list: the frame, resolved
// by name after reading, and the message id given for it.
#pragma once

#include "quarvel/IConfigurableFrame.h"

class LdfFrame;

class ConfigurableFrame final : public IConfigurableFrame {
public:
    ConfigurableFrame() = default;

    // No frame, no message id.
    void Clear() override;
    ILdfFrame* GetFrame() const override;
    bool HasMessageId() const override { return hasMessageId_ != 0; }
    uint16_t GetMessageId() const override { return messageId_; }

    LdfFrame* GetFrameObject() const { return frame_; }
    void SetFrame(LdfFrame* frame) { frame_ = frame; }
    void SetHasMessageId() { hasMessageId_ = 1; }
    void SetMessageId(uint16_t id) { messageId_ = id; }

private:
    LdfFrame* frame_ = nullptr; // not owned
    uint8_t hasMessageId_ = 0;
    uint16_t messageId_ = 0;
};
