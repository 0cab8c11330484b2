// A diagnostic frame (master request or slave response).
#pragma once

#include "quarvel/ILdfFrame.h"

class ILdfDiagnosticFrame : public ILdfFrame {
public:
    ~ILdfDiagnosticFrame() override = default;
};
