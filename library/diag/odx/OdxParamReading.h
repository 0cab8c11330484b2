// What the readers of ODX parameters (OdxParamReader.cpp) and of their
// fields of items (OdxFieldReader.cpp) share.
#pragma once

#include "diag/DiagLimits.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CParam;
class NanoXML;
struct OdxReadContext;

namespace odx_param {

// One element of a field whose length comes from its minimum and maximum.
inline constexpr uint32_t kFieldElementBits = 8;
// Longest bit length the reader takes from a file.
inline constexpr uint32_t kMaxBitLength = static_cast<uint32_t>(diag_limits::MaxMessageBits);

// An unsigned count of the element within 0..cap; autoBase picks the base
// from the prefix. Beyond, one note naming the element and the parameter.
uint32_t ReadUnsignedSize(OdxReadContext& context, const NanoXML& element, uint32_t cap, bool autoBase,
                          std::string_view paramName);

// A new parameter below param with its owner; null once the budget is spent.
std::unique_ptr<CParam> NewNested(CParam& param, OdxReadContext& context, const char* name);

// The linear scaling of dop, a "DATA-OBJECT-PROP", as the coding of param, a
// LENGTH-KEY or the count of a field's items, whose number (a length, a
// number of items) is its physical value. A method that is not coded here
// gets a note that subject ("LENGTH-KEY \"len\"") sends number ("the bit
// length") itself. Nothing for a null dop.
void ReadCountScaling(CParam& param, const NanoXML* dop, const std::string& subject, const std::string& number,
                      OdxReadContext& context);

} // namespace odx_param
