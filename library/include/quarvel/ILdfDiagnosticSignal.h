// A signal of the Diagnostic_signals section of an LDF file, or one of the
// default master-request and slave-response bytes.
#pragma once

#include "quarvel/ILdfSignal.h"

class ILdfDiagnosticSignal : public ILdfSignal {
public:
    ~ILdfDiagnosticSignal() override = default;
};
