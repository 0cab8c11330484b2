// An unconditional frame: the frame a publisher sends in its schedule slot.
#pragma once

#include "quarvel/ILdfFrame.h"

#include <cstddef>

class ILdfNode;
class ILdfStandardSignal;

class ILdfUnconditionalFrame : public ILdfFrame {
public:
    ~ILdfUnconditionalFrame() override = default;

    virtual uint8_t GetId() const = 0;
    // Null when no node publishes the frame.
    virtual ILdfNode* GetPublisher() const = 0;
    // Length in bytes.
    virtual uint8_t GetSize() const = 0;
    // True when the id is listed in the dynamic_frames section.
    virtual bool IsDynamic() const = 0;
    virtual size_t GetSignalsCount() const = 0;
    virtual ILdfStandardSignal* GetSignal(size_t index) const = 0;
    // First and last signal in file order; null without signals.
    virtual ILdfStandardSignal* GetFirstSignal() const = 0;
    virtual ILdfStandardSignal* GetLastSignal() const = 0;
    virtual ILdfStandardSignal* FindSignalByName(const char* name) const = 0;
};
