// A signal of the Diagnostic_signals section of an LDF file, or one of the
// default master-request and slave-response bytes.
#pragma once

#include "quarvel/ILdfSignal.h"

#include <cstddef>

class ILdfDiagnosticFrame;

class ILdfDiagnosticSignal : public ILdfSignal {
public:
    ~ILdfDiagnosticSignal() override = default;

    // Length in bits.
    virtual uint8_t GetSize() const = 0;
    virtual size_t GetInitialValuesCount() const = 0;
    // 0 for an index at or beyond the count.
    virtual uint16_t GetInitialValue(size_t index) const = 0;
    virtual void ClearInitialValues() = 0;
    // Bit position in the diagnostic frame.
    virtual uint16_t GetOffset() const = 0;
    // Null for a signal in no diagnostic frame.
    virtual ILdfDiagnosticFrame* GetFrame() const = 0;
};
