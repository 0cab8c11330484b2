// The bit layout of a message: parameters sorted by position, start bits of
// the top-level parameters from the first free bits, start bits of children
// at their declared positions.
#include "diag/CUDSFunction.h"

#include "diag/DiagLimits.h"
#include "quarvel/DiagTypes.h"
#include "util/ByteOrderManager.h"

#include <algorithm>

namespace {

int64_t Position(const CParam& param)
{
    return int64_t(param.bytePosition) * 8 + param.bitPosition;
}

bool IsLowHigh(const CParam& param)
{
    return param.byteOrder == static_cast<uint32_t>(ParamByteOrder::LowHigh);
}

// Whether the order changed.
bool SortByPosition(CParam::ParamList& params)
{
    const auto before = [](const std::unique_ptr<CParam>& a, const std::unique_ptr<CParam>& b) {
        return Position(*a) < Position(*b);
    };
    // Files list most parameters in order already; the stable sort would
    // take a buffer for nothing.
    if (std::is_sorted(params.begin(), params.end(), before)) {
        return false;
    }
    std::stable_sort(params.begin(), params.end(), before);
    return true;
}

// Sorts the lists of every parameter below, each list by itself: first those
// of each parameter of the list, then those one level further down. Whether
// an order changed.
bool SortBelow(const CParam::ParamList& params, uint32_t depth)
{
    if (depth >= diag_limits::MaxParamNesting) {
        return false;
    }
    bool changed = false;
    for (const auto& param : params) {
        // Only a parameter with lists is given them to sort.
        if (!param->HasLists()) {
            continue;
        }
        // A multiplexer's key goes first, also where it lies after the
        // start of the cases.
        if (!param->GetChildren().empty() && !param->IsMuxHolder()) {
            changed = SortByPosition(param->Children()) || changed;
        }
        if (!param->GetCases().empty()) {
            changed = SortByPosition(param->Cases()) || changed;
        }
    }
    for (const auto& param : params) {
        if (param->HasLists()) {
            changed = SortBelow(param->GetChildren(), depth + 1) || changed;
            changed = SortBelow(param->GetCases(), depth + 1) || changed;
        }
    }
    return changed;
}

// The start bit of a run of count bits placed from bit first upward: its
// first bit (low-high), or its lowest bit inside its last byte (high-low).
uint64_t StartBitOfRun(uint64_t first, uint64_t count, bool lowHigh)
{
    if (lowHigh || count == 0) {
        return first;
    }
    return std::max(first, (first + count - 1) & ~uint64_t(7));
}

// The position of a high-low child moved on to the lowest bit of the
// field's last byte: by the bits that do not fit into the free bits from its
// byte's first bit on.
int64_t HighLowPosition(const ByteOrderManager& occupancy, const CParam& child, int64_t position)
{
    if (child.bytePosition < 0) {
        return position;
    }
    const uint64_t byteStart = uint64_t(child.bytePosition) * 8;
    uint64_t freeBits = 0;
    while (freeBits < 8 && byteStart + freeBits < diag_limits::MaxMessageBits &&
           !occupancy.IsOccupied(static_cast<uint32_t>(byteStart + freeBits))) {
        ++freeBits;
    }
    const int64_t rest = int64_t(child.bitLength) - int64_t(freeBits);
    if (freeBits > 0 && rest > 0) {
        position += ((rest - 1) & ~int64_t(7)) + 8;
    }
    return position;
}

// Records the child's run at its position; false, with nothing recorded,
// when a bit is taken, the run would leave byte 0, or it reaches past the
// last bit a message may have.
bool OccupyChild(ByteOrderManager& occupancy, const CParam& child, int64_t position)
{
    const uint64_t count = child.bitLength;
    if (position < 0 || count == 0 || uint64_t(position) + count > diag_limits::MaxMessageBits) {
        return false;
    }
    return occupancy.Occupy(static_cast<uint32_t>(count), IsLowHigh(child), static_cast<uint32_t>(position));
}

void LayOutChildren(CParam& param, uint32_t depth)
{
    if (depth >= diag_limits::MaxParamNesting || !param.HasLists()) {
        return;
    }
    const CParam::ParamList& children = param.GetChildren();
    if (!children.empty()) {
        ByteOrderManager occupancy;
        for (const auto& child : children) {
            int64_t position = Position(*child);
            if (!IsLowHigh(*child)) {
                position = HighLowPosition(occupancy, *child, position);
            }
            if (OccupyChild(occupancy, *child, position)) {
                child->startBit = uint64_t(position);
            }
        }
        if (children.size() >= 2 && children.front()->name == "MuxSwitchKey") {
            for (size_t i = 1; i < children.size(); ++i) {
                children[i]->startBit = children.front()->startBit;
            }
        }
    }
    // Each level is laid out once: a level's start bits depend on that level
    // alone, so laying it out again from its parent's run changes nothing.
    for (const auto& child : children) {
        for (const auto& selected : child->GetCases()) {
            LayOutChildren(*selected, depth + 1);
        }
        LayOutChildren(*child, depth + 1);
    }
}

} // namespace

void ComputeChildLayout(CParam& param)
{
    LayOutChildren(param, 0);
}

void CUDSFunction::SortParamsByPosition()
{
    const bool moved = SortByPosition(params_);
    // The links follow the order: they are worked out again where it
    // changed, or where a parameter was never linked.
    if (SortBelow(params_, 0) || moved || !CParam::AreItemCountsLinked(params_)) {
        LinkItemCounts();
    }
}

void CUDSFunction::ComputeLayout()
{
    SortParamsByPosition();
    // Each parameter takes the first free bits of an occupancy that starts
    // empty. Such runs never leave a gap, so the first free bits are always
    // those right after the run before: the start bits follow one another.
    // An array takes the bits of all its elements.
    uint64_t nextBit = 0;
    for (const auto& param : params_) {
        const uint64_t count = param->bitLength;
        param->startBit = StartBitOfRun(nextBit, count, IsLowHigh(*param));
        nextBit += count * diag_limits::ArrayFactor(param->arraySizeMin);
    }
    for (const auto& param : params_) {
        if (param->isConditional) {
            for (const auto& selected : param->GetCases()) {
                LayOutChildren(*selected, 0);
            }
            for (const auto& child : param->GetChildren()) {
                LayOutChildren(*child, 0);
            }
        } else {
            LayOutChildren(*param, 0);
        }
    }
}

void CUDSFunction::SetByteOrder(uint32_t code)
{
    for (const auto& param : params_) {
        param->byteOrder = code;
    }
    ComputeLayout();
}
