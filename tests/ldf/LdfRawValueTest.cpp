// The raw value of a standard signal in frame data: little endian counts bits
// from the least significant bit of byte 0 upwards, big endian takes the
// offset as the most significant bit (the Motorola rule). Checked by cases
// and against a slow reference that numbers the bits differently.
#include "ldf/LdfStandardSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::unique_ptr<LdfStandardSignal> MakeSignal(LdfByteOrder order, uint16_t offset, uint8_t size)
{
    auto signal = std::make_unique<LdfStandardSignal>("S");
    signal->SetByteOrder(order);
    signal->SetOffset(offset);
    signal->SetSize(size);
    return signal;
}

// The value read from a heap copy of exactly count bytes, so that
// AddressSanitizer reports any read beyond them.
uint64_t RawValue(const LdfStandardSignal& signal, const Bytes& data, size_t count)
{
    std::unique_ptr<uint8_t[]> exact(new uint8_t[std::max<size_t>(count, 1)]);
    std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(count, data.size())), exact.get());
    return signal.GetRawValue(exact.get(), count);
}

// Bit k of the payload, k counted from the least significant bit of byte 0;
// 0 beyond the payload.
unsigned IntelBit(const Bytes& data, uint64_t k)
{
    return k / 8 < data.size() ? (data[k / 8] >> (k % 8)) & 1u : 0u;
}

// Bit k of the payload written as one bit string, most significant bit of
// byte 0 first; 0 beyond the payload.
unsigned StringBit(const Bytes& data, uint64_t k)
{
    return k / 8 < data.size() ? (data[k / 8] >> (7 - k % 8)) & 1u : 0u;
}

// Little endian: bit i of the value is payload bit offset + i.
uint64_t ReferenceIntel(const Bytes& data, unsigned offset, unsigned size)
{
    uint64_t value = 0;
    for (unsigned i = 0; i < size && i < 64; ++i) {
        if (IntelBit(data, offset + i) != 0) {
            value += uint64_t{1} << i;
        }
    }
    return value;
}

// Big endian: in the bit string the start bit sits at 8 * byte + 7 - bit,
// and the signal is the size bits from there on, most significant first.
uint64_t ReferenceMotorola(const Bytes& data, unsigned offset, unsigned size)
{
    const uint64_t first = offset / 8 * 8 + (7 - offset % 8);
    uint64_t value = 0;
    for (unsigned i = 0; i < size && i < 64; ++i) {
        value = value * 2 + StringBit(data, first + i);
    }
    return value;
}

struct RawCase {
    const char* name;
    LdfByteOrder order;
    uint16_t offset;
    uint8_t size;
    Bytes data;
    size_t count;
    uint64_t expected;
};

const LdfByteOrder Intel = LdfByteOrder::LittleEndian;
const LdfByteOrder Motorola = LdfByteOrder::BigEndian;

TEST(LdfRawValue, Cases)
{
    const RawCase cases[] = {
        {"LE high nibble set, low nibble read", Intel, 0, 4, {0xF0}, 1, 0},
        {"LE low nibble", Intel, 0, 4, {0x0F}, 1, 15},
        {"LE one bit", Intel, 5, 1, {0x20}, 1, 1},
        {"LE bits 6 and 7, then bits 0 and 1 of byte 1", Intel, 6, 4, {0x40, 0x02}, 2, 0b1001},
        {"LE 12 bits across bytes", Intel, 4, 12, {0xA0, 0xBC}, 2, 0xBCA},
        {"LE 64 bits", Intel, 0, 64, {1, 2, 3, 4, 5, 6, 7, 8}, 8, 0x0807060504030201},
        {"LE 72 bits give the first 64", Intel, 0, 72, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, 0x0807060504030201},
        {"LE 64 bits at offset 4", Intel, 4, 64, {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0x0F}, 9,
            0xFFEDCBA987654321},
        {"LE default byte order", LdfByteOrder::None, 0, 4, {0x0F}, 1, 15},
        {"BE high nibble from bit 7", Motorola, 7, 4, {0xF0}, 1, 15},
        {"BE low nibble from bit 3", Motorola, 3, 4, {0xF0}, 1, 0},
        {"BE bits 1 and 0, then bits 7 and 6 of byte 1", Motorola, 1, 4, {0x02, 0x40}, 2, 0b1001},
        {"BE 16 bits", Motorola, 7, 16, {0x12, 0x34}, 2, 0x1234},
        {"BE 12 bits from bit 3", Motorola, 3, 12, {0x0A, 0xBC}, 2, 0xABC},
        {"BE 64 bits", Motorola, 7, 64, {1, 2, 3, 4, 5, 6, 7, 8}, 8, 0x0102030405060708},
        {"BE 72 bits give the first 64", Motorola, 7, 72, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, 0x0102030405060708},
        {"count 0", Intel, 0, 8, {0xFF}, 0, 0},
        {"count 0 big endian", Motorola, 7, 8, {0xFF}, 0, 0},
        {"size 0", Intel, 0, 0, {0xFF}, 1, 0},
        {"LE beyond the count reads as 0", Intel, 8, 16, {0x00, 0xAB, 0xCD}, 2, 0xAB},
        {"BE beyond the count reads as 0", Motorola, 15, 16, {0x00, 0xAB, 0xCD}, 2, 0xAB00},
        {"LE wholly beyond the count", Intel, 64, 8, {1, 2}, 2, 0},
        {"BE wholly beyond the count", Motorola, 0xFFFF, 64, {1, 2}, 2, 0},
    };
    for (const RawCase& c : cases) {
        const auto signal = MakeSignal(c.order, c.offset, c.size);
        EXPECT_EQ(RawValue(*signal, c.data, c.count), c.expected) << c.name;
    }
    EXPECT_EQ(MakeSignal(Intel, 0, 8)->GetRawValue(nullptr, 4), 0u) << "no data";
}

// Every size 1 to 64 at offsets inside one byte and across bytes, both byte
// orders, payloads of 1 to 8 bytes, signals inside and beyond the payload.
TEST(LdfRawValue, AgreesWithTheReference)
{
    std::mt19937 random(20250);
    std::uniform_int_distribution<int> byte(0, 255);
    size_t checked = 0;
    for (const LdfByteOrder order : {Intel, Motorola}) {
        for (unsigned size = 1; size <= 64; ++size) {
            for (int round = 0; round < 24; ++round) {
                const size_t count = 1 + random() % 8;
                Bytes data(count);
                for (uint8_t& b : data) {
                    b = static_cast<uint8_t>(byte(random));
                }
                const unsigned offset = static_cast<unsigned>(random() % (count * 8 + 8));
                const auto signal = MakeSignal(order, static_cast<uint16_t>(offset),
                    static_cast<uint8_t>(size));
                const uint64_t expected = order == Intel ? ReferenceIntel(data, offset, size)
                                                         : ReferenceMotorola(data, offset, size);
                ASSERT_EQ(RawValue(*signal, data, count), expected)
                    << (order == Intel ? "LE" : "BE") << " offset " << offset << " size " << size << " count "
                    << count;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 2u * 64 * 24);
}

// A count shorter than the signal: only the given bytes are read
// (AddressSanitizer reports a read beyond them), the rest counts as 0.
TEST(LdfRawValue, ShortCountReadsNoFurtherByte)
{
    const Bytes data = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    for (const LdfByteOrder order : {Intel, Motorola}) {
        const uint16_t start = order == Intel ? 0 : 7;
        const auto signal = MakeSignal(order, start, 64);
        for (size_t count = 1; count <= data.size(); ++count) {
            const Bytes given(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count));
            const uint64_t expected =
                order == Intel ? ReferenceIntel(given, start, 64) : ReferenceMotorola(given, start, 64);
            EXPECT_EQ(RawValue(*signal, data, count), expected) << count;
        }
    }
}

} // namespace
