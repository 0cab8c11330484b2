// A signal of the Signals section of an LDF file.
#pragma once

#include "quarvel/ILdfSignal.h"

class ILdfStandardSignal : public ILdfSignal {
public:
    ~ILdfStandardSignal() override = default;
};
