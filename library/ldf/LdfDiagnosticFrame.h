// A diagnostic frame (MasterReq or SlaveResp) of the Diagnostic_frames section.
#pragma once

#include "ldf/LdfFrame.h"

#include <cstdint>

class LdfDiagnosticFrame final : public CLdfFrameImpl<ILdfDiagnosticFrame> {
public:
    LdfDiagnosticFrame() = default;
    explicit LdfDiagnosticFrame(std::string name) : CLdfFrameImpl(std::move(name)) {}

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
