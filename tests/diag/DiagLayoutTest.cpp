// Sorting by position, the bit layout and the placement of CANdela parameters.
#include "DiagTestModel.h"

#include "diag/CUDSFunction.h"
#include "diag/DiagLimits.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using diagtest::FieldSpec;
using diagtest::MakeFunction;
using diagtest::MakeParam;

// Byte order code 1. The start bit lies in the last byte the field takes, so a 16-bit field placed
// at bit 0 reports 8.
constexpr uint32_t kHighLow = 1;
// Byte order code 2. The start bit is the first bit of the field, so a child at byte 1, bit 2
// reports 8 + 2 = 10.
constexpr uint32_t kLowHigh = 2;

struct TopLevelCase {
    const char* name;
    // A spec reads name, length in bits, byte position, bit position, byte order code: {"C", 4, 9,
    // 3, ...} is 4 bits declared at byte 9, bit 3.
    std::vector<FieldSpec> fields;
    std::vector<std::pair<const char*, uint64_t>> startBits; // in sorted order
};

// At top level the declared position decides only the order. ComputeLayout then packs the
// parameters without gaps, each from the bit where the one before it ended.
TEST(DiagLayout, TopLevelParameters)
{
    // In the first case bytes 2, 5 and 9 sort to B, A, C, and the lengths 8, 8, 4 give 0, 8, 16;
    // the gaps and bit 3 of C do not count. A high-low field adds 8 for each byte after its first:
    // 12 bits from bit 8 take two bytes, so B reports 16. A zero-length field takes no room, so
    // the next one reports the same bit 8.
    const TopLevelCase cases[] = {
        {"low-high: start bits whatever the declared positions",
            {{"A", 8, 5, 0, kLowHigh, ""}, {"B", 8, 2, 0, kLowHigh, ""}, {"C", 4, 9, 3, kLowHigh, ""}},
            {{"B", 0}, {"A", 8}, {"C", 16}}},
        {"high-low 16 bits", {{"A", 16, 0, 0, kHighLow, ""}}, {{"A", 8}}},
        {"high-low after a byte", {{"A", 8, 0, 0, kHighLow, ""}, {"B", 12, 1, 0, kHighLow, ""}},
            {{"A", 0}, {"B", 16}}},
        {"high-low of 4 bits", {{"A", 4, 0, 0, kHighLow, ""}, {"B", 4, 0, 4, kHighLow, ""}},
            {{"A", 0}, {"B", 4}}},
        {"byte order codes other than 2 are high-low", {{"A", 16, 0, 0, 0, ""}, {"B", 16, 2, 0, 7, ""}},
            {{"A", 8}, {"B", 24}}},
        {"zero length at the next free bit", {{"A", 8, 0, 0, kLowHigh, ""}, {"B", 0, 1, 0, kLowHigh, ""},
            {"C", 8, 1, 0, kLowHigh, ""}},
            {{"A", 0}, {"B", 8}, {"C", 8}}},
        {"equal positions keep their file order",
            {{"Z", 8, 0, 0, kLowHigh, ""}, {"Y", 8, 0, 0, kLowHigh, ""}, {"X", 8, 0, 0, kLowHigh, ""}},
            {{"Z", 0}, {"Y", 8}, {"X", 16}}},
        {"negative positions first", {{"A", 8, 0, 0, kLowHigh, ""}, {"B", 8, -1, 0, kLowHigh, ""}},
            {{"B", 0}, {"A", 8}}},
    };
    for (const TopLevelCase& c : cases) {
        CUDSFunction function(nullptr);
        // Adding in the order of the specs matters for equal positions: Z, Y, X must come out as
        // they went in.
        for (const FieldSpec& spec : c.fields) {
            function.AddParam(MakeParam(spec));
        }
        // Sorts the list as well as placing it, so an index taken before this call may name
        // another parameter after it.
        function.ComputeLayout();
        ASSERT_EQ(function.GetParamCount(), c.startBits.size()) << c.name;
        for (size_t i = 0; i < c.startBits.size(); ++i) {
            EXPECT_STREQ(function.GetParam(i)->GetName(), c.startBits[i].first) << c.name << " #" << i;
            EXPECT_EQ(function.GetParam(i)->GetStartBit(), c.startBits[i].second) << c.name << " #" << i;
        }
    }
}

struct ChildCase {
    const char* name;
    std::vector<FieldSpec> children;
    std::vector<uint64_t> startBits; // in sorted order; 999 before the layout
};

// Unlike a top-level parameter, a child stays where it is declared. One that cannot be placed
// there is refused and keeps the start bit it had.
TEST(DiagLayout, ChildrenAtTheirDeclaredPositions)
{
    // A high-low child starts at 8 * byte + bit, plus 8 for each byte after the first that its
    // length needs, and its further bits run towards byte 0. 12 bits at byte 0, bit 4 start at 12,
    // take bits 12 to 15 and then the whole of byte 0. 16 bits from the same place would have four
    // bits left and no byte before byte 0, so they are refused.
    const ChildCase cases[] = {
        {"high-low 16 bits at byte 0", {{"A", 16, 0, 0, kHighLow, ""}}, {8}},
        {"low-high at byte 1 bit 2", {{"A", 16, 1, 2, kLowHigh, ""}}, {10}},
        {"high-low 12 bits at byte 0 bit 4", {{"A", 12, 0, 4, kHighLow, ""}}, {12}},
        {"high-low 24 bits at byte 0", {{"A", 24, 0, 0, kHighLow, ""}}, {16}},
        {"high-low within one byte", {{"A", 3, 2, 1, kHighLow, ""}}, {17}},
        {"overlap keeps the old start bit", {{"A", 8, 0, 0, kLowHigh, ""}, {"B", 8, 0, 4, kLowHigh, ""}},
            {0, 999}},
        {"high-low after a taken byte", {{"A", 8, 0, 0, kLowHigh, ""}, {"B", 16, 1, 0, kHighLow, ""}}, {0, 16}},
        {"high-low on a taken bit", {{"A", 8, 0, 0, kLowHigh, ""}, {"B", 16, 0, 0, kHighLow, ""}}, {0, 999}},
        {"high-low leaving byte 0 is refused", {{"A", 16, 0, 4, kHighLow, ""}}, {999}},
        {"high-low into byte 0", {{"A", 9, 0, 0, kHighLow, ""}}, {8}},
        {"negative position is refused", {{"A", 8, -1, 0, kLowHigh, ""}}, {999}},
        {"zero length is refused", {{"A", 0, 1, 0, kLowHigh, ""}}, {999}},
        {"past the last bit of a message", {{"A", 16, std::numeric_limits<int32_t>::max(), 0, kLowHigh, ""},
            {"B", 0xFFFFFFFF, 0, 0, kLowHigh, ""}}, {999, 999}},
        {"children under MuxSwitchKey report its start bit",
            {{"MuxSwitchKey", 8, 2, 0, kLowHigh, ""}, {"Cases", 8, 3, 0, kLowHigh, ""}, {"Other", 8, 2, 0,
                kLowHigh, ""}},
            {16, 16, 16}},
    };
    // On an overlap the child that sorts first keeps the bits: A holds 0 to 7, B wants 4 to 11 and
    // is refused.
    for (const ChildCase& c : cases) {
        CUDSFunction function(nullptr);
        CParam* parent = function.AddParam(MakeParam({"P", 64, 0, 0, kLowHigh, ""}));
        for (const FieldSpec& spec : c.children) {
            // 999 is no position used here, so finding it after the layout proves that nothing was
            // written.
            parent->AddChild(MakeParam(spec))->startBit = 999;
        }
        function.ComputeLayout();
        ASSERT_EQ(parent->GetChildCount(), c.startBits.size()) << c.name;
        for (size_t i = 0; i < c.startBits.size(); ++i) {
            // The getter matters for the MuxSwitchKey case: it returns the key's 2 * 8 = 16 for
            // the siblings too, although Cases is declared at byte 3, which alone would give 24.
            EXPECT_EQ(parent->GetChild(i)->GetStartBit(), c.startBits[i]) << c.name << " #" << i;
        }
    }
}

TEST(DiagLayout, NestedLevelsAndCases)
{
    // A conditional parameter lays out its cases' children and its children's
    // children; a plain one its own children; each deeper level the same.
    CUDSFunction function(nullptr);
    CParam* mux = function.AddParam(MakeParam({"Mux", 8, 0, 0, kLowHigh, ""}));
    // This flag is what keeps MuxChild from being placed; the children of Plain, which lacks it,
    // are.
    mux->isConditional = true;
    CParam* selected = mux->AddCase(MakeParam({"Case", 16, 0, 0, kLowHigh, ""}));
    CParam* inCase = selected->AddChild(MakeParam({"InCase", 8, 1, 0, kLowHigh, ""}));
    CParam* muxChild = mux->AddChild(MakeParam({"MuxChild", 8, 0, 0, kLowHigh, ""}));
    CParam* muxGrandchild = muxChild->AddChild(MakeParam({"MuxGrandchild", 4, 0, 4, kLowHigh, ""}));
    // The position declared for MuxChild would give 0, so the marker tells a skipped child from a
    // placed one.
    muxChild->startBit = 999;

    CParam* plain = function.AddParam(MakeParam({"Plain", 32, 1, 0, kLowHigh, ""}));
    CParam* level1 = plain->AddChild(MakeParam({"L1", 16, 2, 0, kHighLow, ""}));
    CParam* level2 = level1->AddChild(MakeParam({"L2", 8, 1, 0, kLowHigh, ""}));
    CParam* level1Case = level1->AddCase(MakeParam({"L1Case", 8, 0, 0, kLowHigh, ""}));
    CParam* inLevel1Case = level1Case->AddChild(MakeParam({"InL1Case", 8, 3, 0, kLowHigh, ""}));

    function.ComputeLayout();
    EXPECT_EQ(mux->startBit, 0u);
    EXPECT_EQ(plain->startBit, 8u);
    EXPECT_EQ(inCase->startBit, 8u);
    EXPECT_EQ(muxChild->startBit, 999u) << "the conditional parameter's own children are not laid out";
    // Its parent was skipped, yet the walk still goes below it: byte 0, bit 4 gives 4.
    EXPECT_EQ(muxGrandchild->startBit, 4u);
    // Counted from the start of Plain, not of the message: 2 * 8, plus 8 for the second high-low
    // byte. Adding Plain's own 8 would give 32.
    EXPECT_EQ(level1->startBit, 24u);
    EXPECT_EQ(level2->startBit, 8u);
    // L1 is not conditional, but the children of its case are placed all the same, at 3 * 8.
    EXPECT_EQ(inLevel1Case->startBit, 24u);
}

TEST(DiagLayout, SortingIsStableAtEveryDepth)
{
    CUDSFunction function(nullptr);
    CParam* b = function.AddParam(MakeParam({"B", 8, 1, 0, kLowHigh, ""}));
    CParam* a = function.AddParam(MakeParam({"A", 8, 0, 0, kLowHigh, ""}));
    b->AddChild(MakeParam({"b2", 8, 1, 0, kLowHigh, ""}));
    b->AddChild(MakeParam({"b1", 8, 0, 7, kLowHigh, ""}));
    // Same position as b1 and added later, so it must stay behind it.
    b->AddChild(MakeParam({"b1same", 8, 0, 7, kLowHigh, ""}));
    a->AddCase(MakeParam({"a2", 8, 0, 2, kLowHigh, ""}));
    CParam* a1 = a->AddCase(MakeParam({"a1", 8, 0, 1, kLowHigh, ""}));
    a1->AddChild(MakeParam({"deep2", 8, 5, 0, kLowHigh, ""}));
    a1->AddChild(MakeParam({"deep1", 8, 4, 0, kLowHigh, ""}));
    function.SortParamsByPosition();
    auto names = [](const CParam::ParamList& list) {
        std::string text;
        for (const auto& param : list) {
            text += param->name + " ";
        }
        return text;
    };
    // The pointers a and b are still used after the sort, so sorting has to move the list entries
    // and leave the parameters at their addresses.
    EXPECT_EQ(names(function.GetParams()), "A B ");
    EXPECT_EQ(names(b->GetChildren()), "b1 b1same b2 ");
    EXPECT_EQ(names(a->GetCases()), "a1 a2 ");
    EXPECT_EQ(names(a1->GetChildren()), "deep1 deep2 ");
}

TEST(DiagLayout, SetByteOrderReachesTopLevelOnly)
{
    CUDSFunction function(nullptr);
    CParam* top = function.AddParam(MakeParam({"Top", 16, 0, 0, kHighLow, ""}));
    CParam* child = top->AddChild(MakeParam({"Child", 16, 0, 0, kHighLow, ""}));
    // Lays out again by itself, as no ComputeLayout call follows. Top goes from high-low to
    // low-high and its start bit becomes 0, while Child keeps its own order and so its 8.
    function.SetByteOrder(kLowHigh);
    EXPECT_EQ(top->byteOrder, kLowHigh);
    EXPECT_EQ(top->startBit, 0u);
    EXPECT_EQ(child->byteOrder, kHighLow);
    EXPECT_EQ(child->startBit, 8u);
    function.SetByteOrder(kHighLow);
    EXPECT_EQ(top->startBit, 8u);
}

TEST(DiagLayout, HugeLengthsStayWithinTheCap)
{
    CUDSFunction function(nullptr);
    function.AddParam(MakeParam({"A", 8, 0, 0, kLowHigh, ""}));
    // 0x80000000 is 2147483648 bits. Such a length is still added to the running position, so the
    // sums must not wrap.
    function.AddParam(MakeParam({"Huge", 0x80000000u, 1, 0, kLowHigh, ""}));
    function.AddParam(MakeParam({"B", 8, 2, 0, kHighLow, ""}));
    function.AddParam(MakeParam({"C", 16, 3, 0, kHighLow, ""}));
    CParam* parent = function.AddParam(MakeParam({"S", 16, 4, 0, kLowHigh, ""}));
    CParam* hugeChild = parent->AddChild(MakeParam({"HugeChild", 0x80000000u, 0, 0, kLowHigh, ""}));
    hugeChild->startBit = 5;
    function.ComputeLayout();
    EXPECT_EQ(function.GetParam(0)->GetStartBit(), 0u);
    EXPECT_EQ(function.GetParam(1)->GetStartBit(), 8u) << "placed, not recorded";
    EXPECT_EQ(function.GetParam(2)->GetStartBit(), 8u + 0x80000000u);
    // C is placed behind B at 2147483664, and its second high-low byte adds 8 more.
    EXPECT_EQ(function.GetParam(3)->GetStartBit(), 8u + 0x80000000u + 8 + 8);
    EXPECT_EQ(hugeChild->startBit, 5u) << "refused";
}

struct PlaceCase {
    const char* name;
    bool hasPrevious;
    int32_t previousByte;
    int32_t previousBit;
    uint32_t previousLength;
    uint32_t previousArrayMin;
    bool dataTypeMode;
    int32_t byte;
    int32_t bit;
    int32_t expectedByte;
    int32_t expectedBit;
};

// PlaceAfter reads the position, length and minimum array size of the previous parameter and
// rewrites the byte and bit position of its own; -1 stands for a position not given.
TEST(DiagLayout, PlaceAfter)
{
    // The previous size is length times minimum array size: 3 * 8 bits from byte 1 end at byte 4.
    // A given byte stays if it is not before the previous one, and a missing bit becomes previous
    // bit plus size, modulo 8: (4 + 4) % 8 = 0. In the last case 0xFFFFFFFF squared still fits 64
    // bits and leaves 1 modulo 8, while the byte stops at the int32_t maximum.
    const PlaceCase cases[] = {
        {"first: positions not given become 0", false, 0, 0, 0, 1, false, -1, -1, 0, 0},
        {"first: given positions stay", false, 0, 0, 0, 1, false, 2, 3, 2, 3},
        {"after a byte", true, 0, 0, 8, 1, false, -1, -1, 1, 0},
        {"after a byte, data-type mode", true, 0, 0, 8, 1, true, 0, 0, 1, 0},
        {"both 0 without data-type mode", true, 1, 0, 8, 1, false, 0, 0, 2, 0},
        {"behind the previous byte", true, 1, 0, 16, 1, false, -1, -1, 3, 0},
        {"bit reduced modulo 8 with a byte given", true, 2, 4, 4, 1, false, 2, -1, 2, 0},
        {"bit after a partial byte", true, 2, 0, 4, 1, false, 2, -1, 2, 4},
        {"array of the previous", true, 0, 0, 8, 3, true, 0, 0, 3, 0},
        {"array of a previous at a later byte", true, 1, 0, 8, 3, true, 0, 0, 4, 0},
        {"both 0 without data-type mode, after an array", true, 1, 0, 8, 3, false, 0, 0, 4, 0},
        {"in data-type mode the bit carries", true, 2, 3, 4, 1, true, 0, 0, 2, 7},
        {"given positions stay", true, 0, 0, 8, 1, false, 4, 2, 4, 2},
        {"a given byte before the previous one moves", true, 3, 0, 8, 1, false, 1, 2, 4, 0},
        {"huge sizes saturate", true, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, true, 0, 0,
            std::numeric_limits<int32_t>::max(), 1},
    };
    for (const PlaceCase& c : cases) {
        CParam previous(nullptr, nullptr, "Q");
        previous.bytePosition = c.previousByte;
        previous.bitPosition = c.previousBit;
        previous.bitLength = c.previousLength;
        previous.arraySizeMin = c.previousArrayMin;
        CParam param(nullptr, nullptr, "P");
        param.bytePosition = c.byte;
        param.bitPosition = c.bit;
        param.PlaceAfter(c.hasPrevious ? &previous : nullptr, c.dataTypeMode);
        EXPECT_EQ(param.bytePosition, c.expectedByte) << c.name;
        EXPECT_EQ(param.bitPosition, c.expectedBit) << c.name;
    }
}

} // namespace
