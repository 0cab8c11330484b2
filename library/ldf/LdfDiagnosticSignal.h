// A signal of the Diagnostic_signals section, or one of the default
// master-request and slave-response bytes.
#pragma once

#include "ldf/LdfSignal.h"

class LdfDiagnosticFrame;

class LdfDiagnosticSignal final : public CLdfSignalImpl<ILdfDiagnosticSignal> {
public:
    LdfDiagnosticSignal() = default;
    explicit LdfDiagnosticSignal(std::string name) : CLdfSignalImpl(std::move(name)) {}

    // As LdfSignal::Clear, then no frame.
    void Clear() override
    {
        CLdfSignalImpl::Clear();
        frame_ = nullptr;
    }

    // The diagnostic frame that carries the signal; null when none does.
    LdfDiagnosticFrame* GetFrame() const { return frame_; }
    void SetFrame(LdfDiagnosticFrame* frame) { frame_ = frame; }

private:
    LdfDiagnosticFrame* frame_ = nullptr; // not owned
};
