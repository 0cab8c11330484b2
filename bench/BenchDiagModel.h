// What the diagnostic benchmarks share: parameters of a hand-made model.
#pragma once

#include "diag/CParam.h"

#include <memory>
#include <string>

namespace bench {

// A parameter of bits bits at byte byte with the value text value.
inline std::unique_ptr<CParam> MakeParam(const std::string& name, uint32_t bits, int32_t byte,
                                         const std::string& value)
{
    auto param = std::make_unique<CParam>(nullptr, nullptr, name);
    param->bitLength = bits;
    param->bytePosition = byte;
    param->valueStr = value;
    return param;
}

} // namespace bench
