/*
 * Resets a diagnostic signal and returns its frame, whose conversion to the interface needs the
 * full class included here.
 */
#include "ldf/LdfDiagnosticSignal.h"

#include "ldf/LdfDiagnosticFrame.h"

void LdfDiagnosticSignal::Clear()
{
    CLdfSignalImpl::Clear();
    size_ = 0;
    initialValues_.clear();
    offset_ = 0;
    frame_ = nullptr;
}

ILdfDiagnosticFrame* LdfDiagnosticSignal::GetFrame() const
{
    return frame_;
}
