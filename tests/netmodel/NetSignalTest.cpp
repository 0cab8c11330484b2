/*
 * Checks how NetSignal reads a bit field out of a payload, what a new signal holds, the names of
 * its codes, its limits from a value table, and how Decode splits bits over words. MakeSignal sets
 * up a signal from order, start and size, and ExtractRawValue is compared with fixed numbers and
 * with two slow bit walks. SignExtend then reads the raw bits as two's complement. The table of
 * cases checks the walks themselves, and the sweep over start bits and sizes relies on them.
 * Layouts that do not fit must give zero.
 */
#include "netmodel/NetSignal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Bit by bit, straight from the DBC rules; false when a bit lies outside.
bool ReferenceIntel(const std::vector<uint8_t>& data, uint32_t start, uint32_t size, uint64_t& value)
{
    value = 0;
    for (uint32_t i = 0; i < size; ++i) {
        const uint32_t bit = start + i;
        // Bits gathered before the end stay in value, so a caller may use it only when the result
        // is true.
        if (bit / 8 >= data.size()) {
            return false;
        }
        const uint64_t b = (data[bit / 8] >> (bit % 8)) & 1u;
        // Bit i of the field lands at bit i of the value, so the start bit is the least
        // significant one. The shift is defined only for sizes up to 64.
        value |= b << i;
    }
    return true;
}

// The start bit is the most significant bit; the walk goes down inside a byte
// and from bit 0 on to bit 7 of the next byte.
bool ReferenceMotorola(const std::vector<uint8_t>& data, uint32_t start, uint32_t size, uint64_t& value)
{
    value = 0;
    uint32_t bit = start;
    for (uint32_t i = 0; i < size; ++i) {
        if (bit / 8 >= data.size()) {
            return false;
        }
        value = (value << 1) | ((data[bit / 8] >> (bit % 8)) & 1u);
        // Bit 0 of byte n has number 8n, and 8n + 15 is bit 7 of byte n + 1. Start 3 with 12 bits
        // in 0A BC takes bits 3 to 0 (0xA), jumps to 15 and goes down to 8 (0xBC), giving 0xABC.
        bit = bit % 8 == 0 ? bit + 15 : bit - 1;
    }
    return true;
}

// Adds no value words, so a test of Decode has to add them itself.
std::unique_ptr<NetSignal> MakeSignal(NetByteOrder order, uint16_t start, uint16_t size)
{
    auto signal = std::make_unique<NetSignal>();
    signal->SetByteOrder(static_cast<uint32_t>(order));
    signal->SetStartBit(start);
    signal->SetBitSize(size);
    return signal;
}

// Expects a size of at least 1 and no bits set in raw above that size.
int64_t SignExtend(uint64_t raw, uint32_t size)
{
    // At 64 bits the sign already sits in the top bit, and a larger size would shift beyond the
    // width of the type.
    if (size >= 64) {
        return static_cast<int64_t>(raw);
    }
    const uint64_t sign = uint64_t{1} << (size - 1);
    // Flipping the sign bit and subtracting it again carries it into the upper bits. For 8 bits
    // and 0xDA, the flip gives 0x5A = 90, and 90 - 128 = -38.
    return static_cast<int64_t>((raw ^ sign) - sign);
}

struct ExtractCase {
    const char* name;
    NetByteOrder order;
    // Numbered as byte * 8 + bit, with bit 0 the lowest of its byte: the field's lowest bit for
    // Intel, its highest for Motorola.
    uint16_t start;
    uint16_t size;
    std::vector<uint8_t> data;
    uint64_t expected;
    // The same bits as expected, read as two's complement of the given size.
    int64_t expectedSigned;
};

// In "intel across bytes" the upper half of AB gives the low digit A and the lower half of CD the
// high digit D, hence 0xDA. The cases over nine bytes need 4 bits of the first byte, 56 of the
// next seven and 4 of the last.
const ExtractCase kCases[] = {
    {"intel within byte", NetByteOrder::LittleEndian, 2, 3, {0x1C}, 0x7, -1},
    {"intel across bytes", NetByteOrder::LittleEndian, 4, 8, {0xAB, 0xCD}, 0xDA, -38},
    {"intel one bit", NetByteOrder::LittleEndian, 15, 1, {0x00, 0x80}, 1, -1},
    {"intel 16 bits", NetByteOrder::LittleEndian, 0, 16, {0x34, 0x12}, 0x1234, 0x1234},
    {"intel 12 bits negative", NetByteOrder::LittleEndian, 4, 12, {0x0F, 0xFF}, 0xFF0, -16},
    {"intel 64 bits", NetByteOrder::LittleEndian, 0, 64,
     {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}, 0x1122334455667788, 0x1122334455667788},
    {"intel 64 bits over nine bytes", NetByteOrder::LittleEndian, 4, 64,
     {0x80, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x0F}, 0xF112233445566778,
     static_cast<int64_t>(0xF112233445566778)},
    {"motorola within byte", NetByteOrder::BigEndian, 5, 3, {0x38}, 0x7, -1},
    {"motorola 16 bits", NetByteOrder::BigEndian, 7, 16, {0x12, 0x34}, 0x1234, 0x1234},
    {"motorola across bytes", NetByteOrder::BigEndian, 3, 12, {0x0A, 0xBC}, 0xABC, -1348},
    {"motorola one bit", NetByteOrder::BigEndian, 0, 1, {0x01}, 1, -1},
    {"motorola ends inside byte", NetByteOrder::BigEndian, 1, 6, {0x03, 0xF0}, 0x3F, -1},
    {"motorola 64 bits", NetByteOrder::BigEndian, 7, 64,
     {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}, 0x1122334455667788, 0x1122334455667788},
    {"motorola 64 bits over nine bytes", NetByteOrder::BigEndian, 3, 64,
     {0x0F, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x80}, 0xF112233445566778,
     static_cast<int64_t>(0xF112233445566778)},
};

TEST(NetSignalExtract, TableOfCases)
{
    for (const ExtractCase& c : kCases) {
        const auto signal = MakeSignal(c.order, c.start, c.size);
        const uint64_t raw = signal->ExtractRawValue(c.data.data(), c.data.size());
        EXPECT_EQ(raw, c.expected) << c.name;
        EXPECT_EQ(SignExtend(raw, c.size), c.expectedSigned) << c.name;
        uint64_t reference = 0;
        const bool fits = c.order == NetByteOrder::LittleEndian
                              ? ReferenceIntel(c.data, c.start, c.size, reference)
                              : ReferenceMotorola(c.data, c.start, c.size, reference);
        // Without this a mistyped case could compare against a half-filled reference.
        EXPECT_TRUE(fits) << c.name;
        EXPECT_EQ(raw, reference) << c.name;
    }
}

// Covers 4 * 2 * 72 * 64 = 36864 layouts, both those that fit and those that run past the end.
TEST(NetSignalExtract, EveryStartBitAndSizeMatchesReference)
{
    std::mt19937_64 random(20220601);
    // Nine bytes leave room for 64 bits that start inside a byte: Intel start 7 ends at bit 70,
    // and the last bit is 71.
    std::vector<uint8_t> data(9);
    for (int round = 0; round < 4; ++round) {
        for (uint8_t& byte : data) {
            byte = static_cast<uint8_t>(random());
        }
        for (NetByteOrder order : {NetByteOrder::LittleEndian, NetByteOrder::BigEndian}) {
            for (uint16_t start = 0; start < 72; ++start) {
                for (uint16_t size = 1; size <= 64; ++size) {
                    const auto signal = MakeSignal(order, start, size);
                    uint64_t reference = 0;
                    const bool fits = order == NetByteOrder::LittleEndian
                                          ? ReferenceIntel(data, start, size, reference)
                                          : ReferenceMotorola(data, start, size, reference);
                    const uint64_t raw = signal->ExtractRawValue(data.data(), data.size());
                    // A walk that ran off the end leaves partial bits in reference, so zero is
                    // expected instead. The assertion ends the test at the first mismatch rather
                    // than reporting thousands.
                    ASSERT_EQ(raw, fits ? reference : 0)
                        << "order " << static_cast<int>(order) << " start " << start << " size " << size;
                }
            }
        }
    }
}

TEST(NetSignalExtract, RefusedLayoutsGiveZero)
{
    // All bits are set, so a partial read of a refused layout would show as a nonzero value.
    const uint8_t data[] = {0xFF, 0xFF};
    struct Refused {
        const char* name;
        NetByteOrder order;
        uint16_t start;
        uint16_t size;
        // Kept apart from the array so that "empty payload" can pass a valid pointer with length
        // 0.
        size_t length;
    };
    // The payload has bits 0 to 15. Intel start 12 with 8 bits would reach bit 19; Motorola start
    // 15 uses up byte 1 after 8 bits and needs bit 23 for the ninth.
    const Refused cases[] = {
        {"empty payload", NetByteOrder::LittleEndian, 0, 8, 0},
        {"zero bits", NetByteOrder::LittleEndian, 0, 0, 2},
        {"65 bits", NetByteOrder::LittleEndian, 0, 65, 2},
        {"intel past the end", NetByteOrder::LittleEndian, 12, 8, 2},
        {"motorola past the end", NetByteOrder::BigEndian, 15, 10, 2},
        {"motorola start bit outside", NetByteOrder::BigEndian, 23, 1, 2},
        {"default byte order", NetByteOrder::Default, 0, 8, 2},
    };
    for (const Refused& c : cases) {
        const auto signal = MakeSignal(c.order, c.start, c.size);
        EXPECT_EQ(signal->ExtractRawValue(data, c.length), 0u) << c.name;
    }
    // A null pointer gives zero even though the length claims eight bytes.
    EXPECT_EQ(MakeSignal(NetByteOrder::LittleEndian, 0, 8)->ExtractRawValue(nullptr, 8), 0u);
}

TEST(NetSignal, NewSignalHasFactorOneAndEverythingElseZero)
{
    NetSignal signal;
    EXPECT_EQ(signal.GetFactor(), 1.0);
    EXPECT_EQ(signal.GetOffset(), 0.0);
    EXPECT_EQ(signal.GetStartBit(), 0);
    EXPECT_EQ(signal.GetBitSize(), 0);
    EXPECT_EQ(signal.GetMinimumInteger(), 0);
    EXPECT_EQ(signal.GetMaximumInteger(), 0);
    EXPECT_EQ(signal.GetMinimum(), 0.0);
    EXPECT_EQ(signal.GetMaximum(), 0.0);
    EXPECT_EQ(signal.GetValueType(), NetValueType::Other);
    EXPECT_EQ(signal.GetByteOrder(), NetByteOrder::Default);
    EXPECT_EQ(signal.GetMessage(), nullptr);
    signal.SetFactor(3.0);
    // Clear has to bring the factor back to 1, not to zero like the other numbers.
    signal.Clear();
    EXPECT_EQ(signal.GetFactor(), 1.0);
}

TEST(NetSignal, CodeNames)
{
    struct Name {
        uint32_t code;
        const char* valueType;
        const char* byteOrder;
        const char* signType;
    };
    const Name names[] = {
        {0, "other", "Default", "undefinedType"},  {1, "uint8_t", "Big Endian", "unsignedType"},
        {2, "uint16_t", "Little endian", "signedType"}, {3, "uint32_t", "", ""},
        {9, "float32", "", ""}, {10, "float64", "", ""}, {11, "array", "", ""}, {12, "", "", ""},
    };
    // One code goes through all three setters. A code without a name gives an empty string, not
    // null, and the value type still keeps the number, as 12 shows.
    for (const Name& n : names) {
        NetSignal signal;
        signal.SetValueType(n.code);
        signal.SetByteOrder(n.code);
        signal.SetSignType(n.code);
        EXPECT_EQ(static_cast<uint32_t>(signal.GetValueType()), n.code);
        EXPECT_STREQ(signal.GetValueTypeName(), n.valueType) << n.code;
        EXPECT_STREQ(signal.GetByteOrderName(), n.byteOrder) << n.code;
        EXPECT_STREQ(signal.GetSignTypeName(), n.signType) << n.code;
    }
}

TEST(NetSignal, LimitsFromValueTable)
{
    NetSignal signal;
    // With no entries in the table the limits stay at zero.
    signal.SetMinimumIntegerFromValueTable();
    signal.SetMaximumFromValueTable();
    EXPECT_EQ(signal.GetMinimumInteger(), 0);
    EXPECT_EQ(signal.GetMaximum(), 0.0);
    // The extremes are spread over the entries: the lowest start 1 is in the second, while the
    // lowest real limit -1.0 is in the third. Taking the first entry, or one entry for all limits,
    // would fail.
    const struct {
        uint64_t first;
        uint64_t last;
        double lower;
        double upper;
    } entries[] = {{4, 6, 4.5, 6.5}, {1, 2, 1.5, 2.5}, {8, 9, -1.0, 9.5}};
    for (const auto& e : entries) {
        auto value = std::make_unique<NetVTabValue>();
        value->SetRangeStart(e.first);
        value->SetRangeEnd(e.last);
        value->SetMinimum(e.lower);
        value->SetMaximum(e.upper);
        signal.AddVTabValue(std::move(value));
    }
    // A null entry is not added: the count below stays 3 and the limits skip it.
    signal.AddVTabValue(nullptr);
    signal.SetMinimumIntegerFromValueTable();
    signal.SetMaximumIntegerFromValueTable();
    signal.SetMinimumFromValueTable();
    signal.SetMaximumFromValueTable();
    EXPECT_EQ(signal.GetVTabValueCount(), 3u);
    EXPECT_EQ(signal.GetMinimumInteger(), 1);
    EXPECT_EQ(signal.GetMaximumInteger(), 9);
    EXPECT_EQ(signal.GetMinimum(), -1.0);
    EXPECT_EQ(signal.GetMaximum(), 9.5);
    // An index equal to the count gives null.
    EXPECT_EQ(signal.GetVTabValue(3), nullptr);
}

TEST(NetSignalDecode, SplitsBitsOverWords)
{
    struct DecodeCase {
        const char* name;
        NetByteOrder order;
        uint16_t start;
        uint16_t size;
        size_t words;
        std::vector<uint8_t> data;
        bool result;
        std::vector<uint16_t> expected;
    };
    // The bits are shared out evenly: 16 bits over two words make 8 each, so 34 12 becomes 0x34
    // and 0x12. In the refused cases a word would get 32 bits, more than it holds, or 2 / 4 = 0
    // bits. Big endian start 0 with 8 bits fits one byte here, though the Motorola walk would
    // leave it after the first bit.
    const DecodeCase cases[] = {
        {"little endian two words", NetByteOrder::LittleEndian, 8, 16, 2, {0x00, 0x34, 0x12}, true, {0x34, 0x12}},
        {"big endian reverses each word", NetByteOrder::BigEndian, 0, 8, 1, {0x01}, true, {0x80}},
        {"start inside a byte", NetByteOrder::LittleEndian, 4, 8, 1, {0xAB, 0xCD}, true, {0xDA}},
        {"payload too short", NetByteOrder::LittleEndian, 8, 16, 1, {0x00, 0x01}, false, {0}},
        {"words wider than 16 bits", NetByteOrder::LittleEndian, 0, 32, 1, {1, 2, 3, 4}, false, {0}},
        {"more words than bits", NetByteOrder::LittleEndian, 0, 2, 4, {0xFF}, false, {0, 0, 0, 0}},
    };
    for (const DecodeCase& c : cases) {
        const auto signal = MakeSignal(c.order, c.start, c.size);
        // The number of words must be set before Decode, since it determines the bits per word.
        for (size_t i = 0; i < c.words; ++i) {
            signal->AddValueWord(0);
        }
        EXPECT_EQ(signal->Decode(c.data.data(), c.data.size()), c.result) << c.name;
        // Refused cases expect the zeros added above, so a failed Decode must leave the words as
        // they were.
        EXPECT_EQ(signal->GetValueWords(), c.expected) << c.name;
    }
}

TEST(NetSignalDecode, WithoutWordsNothingChanges)
{
    const auto signal = MakeSignal(NetByteOrder::LittleEndian, 0, 8);
    const uint8_t data[] = {0xFF};
    EXPECT_TRUE(signal->Decode(data, 1));
    EXPECT_TRUE(signal->GetValueWords().empty());
    // Null data is refused even when there is no word to fill.
    EXPECT_FALSE(signal->Decode(nullptr, 1));
}

} // namespace
