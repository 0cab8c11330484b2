// The memory that objects of the diagnostic model take: the object as its
// storage holds it, its lists, and its texts that do not fit in place, with
// the storage's own rounding and headers. The ODX reader bounds what a build
// makes by these counts, so that a bound is one of memory, whatever shape of
// objects fills it.
#pragma once

#include <cstddef>
#include <cstdint>

class CParam;
class CUDSFunction;
class CUDSService;

namespace diag_model_bytes {

// An object of the XML layer's block storage (DiagBlockStored objects, and
// texts up to nanoxml::kSmallObjectMax): its size rounded up to 8.
constexpr uint64_t InBlocks(size_t bytes)
{
    return (uint64_t(bytes) + 7) & ~uint64_t(7);
}

// A malloc block: the size with its header, rounded up to 16.
constexpr uint64_t Allocated(size_t bytes)
{
    return (uint64_t(bytes) + 8 + 15) & ~uint64_t(15);
}

// A parameter with its texts, lists, children, cases and value table.
uint64_t Of(const CParam& param);
// A request or response with its parameters.
uint64_t Of(const CUDSFunction& function);
// A service with its texts, sessions, requests and responses.
uint64_t Of(const CUDSService& service);

} // namespace diag_model_bytes
