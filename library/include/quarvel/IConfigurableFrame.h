// One entry of a slave node's configurable_frames list.
#pragma once

#include <cstdint>

class ILdfFrame;

class IConfigurableFrame {
public:
    virtual ~IConfigurableFrame() = default;

    virtual void Clear() = 0;
    // The frame named by the entry; null when the name named no frame.
    virtual ILdfFrame* GetFrame() const = 0;
    virtual bool HasMessageId() const = 0;
    virtual uint16_t GetMessageId() const = 0;
};
