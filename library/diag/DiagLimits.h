// Bounds that keep sizes read from description files from exhausting memory
// or time in the diagnostic model. The readers clamp what they read to them;
// the layout and the encoders never go beyond them whatever the model holds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace diag_limits {

// Longest message that IUDSFunction::Encode reports and writes, in bytes.
inline constexpr size_t MaxEncodedMessageBytes = size_t(1) << 20;

// The same in bits: the end of the bit layout of one message.
inline constexpr uint64_t MaxMessageBits = uint64_t(MaxEncodedMessageBytes) * 8;

// Largest array size that multiplies a length or repeats a field.
inline constexpr uint32_t MaxArraySize = 65535;

// Deepest nesting of child and case parameters that the layout, the sort, the
// value texts and the encoders walk; the readers nest far less.
inline constexpr uint32_t MaxParamNesting = 128;

// Field writes (values and skipped fields) of one Encode call; a message of
// MaxEncodedMessageBytes has at most this many fields of one bit.
inline constexpr uint64_t MaxEncodeSteps = MaxMessageBits;

// Largest ODX entry of a PDX archive that is extracted, in bytes.
inline constexpr uint64_t MaxPdxEntryBytes = uint64_t(256) << 20;

// Largest sum of the XML that the loads of one diagnostic library take in
// (ODX and CANdela files, the ODX entries of PDX archives, the files of a
// folder) until it is cleared, in bytes. The parsed documents take two to
// five times their XML, so the documents of all loads stay within about 2 GB.
inline constexpr uint64_t MaxLoadXmlBytes = uint64_t(384) << 20;

// Deepest folder nesting that a recursive folder scan descends into.
inline constexpr uint32_t MaxFolderScanDepth = 64;

// A bound that grows with the documents read: base, and perElement for each
// of elements; saturates at 2^64 - 1.
constexpr uint64_t GrowingBound(uint64_t base, uint64_t perElement, uint64_t elements)
{
    constexpr uint64_t kMax = ~uint64_t(0);
    const uint64_t forElements = perElement != 0 && elements > kMax / perElement ? kMax : elements * perElement;
    return forElements > kMax - base ? kMax : base + forElements;
}

// An array size as it multiplies: at least 1, at most MaxArraySize.
constexpr uint64_t ArrayFactor(uint32_t arraySize)
{
    return arraySize < 1 ? 1 : arraySize > MaxArraySize ? MaxArraySize : arraySize;
}

} // namespace diag_limits
