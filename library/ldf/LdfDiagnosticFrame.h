// A diagnostic frame (MasterReq or SlaveResp) of the Diagnostic_frames
// section and the diagnostic signals it carries, which it does not own.
#pragma once

#include "ldf/LdfFrame.h"

#include <cstdint>
#include <vector>

class LdfDiagnosticSignal;

class LdfDiagnosticFrame final : public CLdfFrameImpl<ILdfDiagnosticFrame> {
public:
    LdfDiagnosticFrame() = default;
    explicit LdfDiagnosticFrame(std::string name) : CLdfFrameImpl(std::move(name)) {}

    // As LdfFrame::Clear, then id 0, no signals.
    void Clear() override;
    uint8_t GetId() const override { return id_; }
    size_t GetSignalsCount() const override { return signals_.size(); }
    ILdfDiagnosticSignal* GetSignal(size_t index) const override;
    ILdfDiagnosticSignal* FindSignalByName(const char* name) const override;
    bool IsMasterRequest() const override { return GetNameText() == "MasterReq"; }
    bool IsSlaveResponse() const override { return GetNameText() == "SlaveResp"; }

    void SetId(uint8_t id) { id_ = id; }
    // Appends the signal; null is ignored.
    void AddSignal(LdfDiagnosticSignal* signal);
    const std::vector<LdfDiagnosticSignal*>& GetSignalList() const { return signals_; }

private:
    uint8_t id_ = 0;
    std::vector<LdfDiagnosticSignal*> signals_; // not owned, file order
};
