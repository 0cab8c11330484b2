// A signal of the Signals section.
#pragma once

#include "ldf/LdfSignal.h"

class LdfUnconditionalFrame;

class LdfStandardSignal final : public CLdfSignalImpl<ILdfStandardSignal> {
public:
    LdfStandardSignal() = default;
    explicit LdfStandardSignal(std::string name) : CLdfSignalImpl(std::move(name)) {}

    // As LdfSignal::Clear, then no frame.
    void Clear() override
    {
        CLdfSignalImpl::Clear();
        frame_ = nullptr;
    }

    // The frame that carries the signal; null for a signal in no frame.
    LdfUnconditionalFrame* GetFrame() const { return frame_; }
    void SetFrame(LdfUnconditionalFrame* frame) { frame_ = frame; }

private:
    LdfUnconditionalFrame* frame_ = nullptr; // not owned
};
