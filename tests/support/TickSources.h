// Tick sources for tests of what logs times: one that always reads the same,
// so that every time in a log is "0ms", and one that moves on by a step at
// each reading, from a start of choice (near the top, to let the counter
// wrap). Each stands for the scope of the object.
#pragma once

#include "util/Platform.h"

#include <cstdint>

namespace testsupport {

class FrozenTicks {
public:
    FrozenTicks() { platform::SetTickSource([] { return 5000u; }); }
    ~FrozenTicks() { platform::SetTickSource(nullptr); }
    FrozenTicks(const FrozenTicks&) = delete;
    FrozenTicks& operator=(const FrozenTicks&) = delete;
};

class SteppingTicks {
public:
    explicit SteppingTicks(uint32_t step, uint32_t start = 0) : now_(start)
    {
        platform::SetTickSource([this, step] { return now_ += step; });
    }
    ~SteppingTicks() { platform::SetTickSource(nullptr); }
    SteppingTicks(const SteppingTicks&) = delete;
    SteppingTicks& operator=(const SteppingTicks&) = delete;

private:
    uint32_t now_;
};

} // namespace testsupport
