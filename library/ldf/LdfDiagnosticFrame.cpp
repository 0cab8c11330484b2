/*
 * Resets a diagnostic frame and looks up its borrowed signals, a list that AddSignal keeps free of
 * null.
 */
#include "ldf/LdfDiagnosticFrame.h"

#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfListLookup.h"

void LdfDiagnosticFrame::Clear()
{
    CLdfFrameImpl::Clear();
    id_ = 0;
    // The signals are not deleted, and a frame pointer stored in a signal is not reset here.
    signals_.clear();
}

ILdfDiagnosticSignal* LdfDiagnosticFrame::GetSignal(size_t index) const
{
    return ldf::ItemAt(signals_, index);
}

ILdfDiagnosticSignal* LdfDiagnosticFrame::FindSignalByName(const char* name) const
{
    return ldf::FindByName(signals_, name);
}

void LdfDiagnosticFrame::AddSignal(LdfDiagnosticSignal* signal)
{
    if (signal != nullptr) {
        signals_.push_back(signal);
    }
}
