// A signal representation of the Signal_representation section.
#pragma once

#include "quarvel/ILdfSignalRepresentation.h"

class LdfSignalRepresentation final : public ILdfSignalRepresentation {
public:
    void Clear() override {}
};
