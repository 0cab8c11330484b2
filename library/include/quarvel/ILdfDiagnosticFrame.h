// A diagnostic frame (master request or slave response).
#pragma once

#include "quarvel/ILdfFrame.h"

#include <cstddef>

class ILdfDiagnosticSignal;

class ILdfDiagnosticFrame : public ILdfFrame {
public:
    ~ILdfDiagnosticFrame() override = default;

    virtual uint8_t GetId() const = 0;
    virtual size_t GetSignalsCount() const = 0;
    virtual ILdfDiagnosticSignal* GetSignal(size_t index) const = 0;
    virtual ILdfDiagnosticSignal* FindSignalByName(const char* name) const = 0;
    // True when the name is exactly "MasterReq" (case-sensitive).
    virtual bool IsMasterRequest() const = 0;
    // True when the name is exactly "SlaveResp" (case-sensitive).
    virtual bool IsSlaveResponse() const = 0;
};
