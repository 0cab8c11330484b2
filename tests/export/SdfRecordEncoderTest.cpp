// The record encoder, the output buffer and the CRC of .sdf files, byte by byte.
#include "SdfCrc32.h"
#include "SdfOutputBuffer.h"
#include "SdfRecordEncoder.h"

#include "SdfTestReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Takes int so that hex literals and characters such as 'd' can stand in one list; the cast keeps
// the low eight bits.
Bytes Of(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int v : values) {
        bytes.push_back(static_cast<uint8_t>(v));
    }
    return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The terminating zero is not included, because the records give a text's length in front of it
// instead.
Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The alignment makes area.bytes a multiple of 8, so Initialise has nothing to skip and the sizes
// expected in the tests are exact.
struct Area {
    alignas(8) uint8_t bytes[4096];
};

// The record's bytes after the record name "r" (0x80 0x91 'r'), without the end byte.
Bytes ItemBytes(const SdfRecordEncoder* encoder)
{
    // The fixed offset of 3 holds only while the record name is a single character.
    const uint8_t* data = encoder->GetData();
    return Bytes(data + 3, data + encoder->GetLength() - (encoder->IsComplete() ? 1 : 0));
}

// The name becomes the suffix of the generated test, so it must be unique and consist of letters
// and digits.
struct ItemCase {
    const char* name;
    SdfItem item;
    Bytes expected;
};

// These two must stay above ItemCases, which calls c_str() on them while it is initialised;
// objects in one source file are initialised in the order of their definitions. 300 characters
// exceed what a one-byte length can state.
const std::string Text300(300, 'x');
const std::string Name40 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";

class SdfItemBytes : public ::testing::TestWithParam<ItemCase> {};

TEST_P(SdfItemBytes, AsTheFormatWritesThem)
{
    const ItemCase& c = GetParam();
    Area area;
    SdfRecordEncoder* encoder = SdfRecordEncoder::Initialise(area.bytes, sizeof area.bytes);
    ASSERT_NE(encoder, nullptr);
    // The record name gets a call of its own, so the item under test starts at a known offset.
    // Continue leaves the record open for the next call.
    ASSERT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::RecordName("r"), SdfItem::Continue()}), 0);
    ASSERT_EQ(SdfRecordEncoder::Encode(encoder, {c.item, SdfItem::Continue()}), 0) << c.name;
    EXPECT_EQ(ItemBytes(encoder), c.expected) << c.name;
}

// Multi-byte numbers have the high byte first. A field name is headed by 0xC0 plus its length, so
// "speed" gives 0xC5, and a flag is such a name with no value after it. Some kinds choose the
// width by value: Int takes two bytes for 19200 and four for 100000, while Int64 goes from one
// byte for 0 to eight for 0x100000000. Int32 stays at four even for 1, and Low16 and U8 cut off
// the high bits.
const ItemCase ItemCases[] = {
    {"SpeedT19200", SdfItem::Field(SdfKind::Int, "speed", 19200), Concat({Of({0xC5}), Text("speed"), Of({0x82, 0x4B, 0x00})})},
    {"SpeedT100000", SdfItem::Field(SdfKind::Int, "speed", 100000),
     Concat({Of({0xC5}), Text("speed"), Of({0x84, 0x00, 0x01, 0x86, 0xA0})})},
    {"TFiveIsTwoBytes", SdfItem::Bare(SdfKind::Int, 5), Of({0x82, 0x00, 0x05})},
    {"TMinusOne", SdfItem::Bare(SdfKind::Int, -1), Of({0x82, 0xFF, 0xFF})},
    {"InitvalZero", SdfItem::Field(SdfKind::Int64, "initval", 0), Concat({Of({0xC7}), Text("initval"), Of({0x81, 0x00})})},
    {"InitvalMinusOne", SdfItem::Field(SdfKind::Int64, "initval", -1),
     Concat({Of({0xC7}), Text("initval"), Of({0x82, 0xFF, 0xFF})})},
    {"Initval200", SdfItem::Field(SdfKind::Int64, "initval", 200),
     Concat({Of({0xC7}), Text("initval"), Of({0x82, 0x00, 0xC8})})},
    {"Int64Wide", SdfItem::Bare(SdfKind::Int64, 0x100000000LL), Of({0x8D, 0, 0, 0, 1, 0, 0, 0, 0})},
    {"Int64Four", SdfItem::Bare(SdfKind::Int64, -40000), Of({0x84, 0xFF, 0xFF, 0x63, 0xC0})},
    {"EmptyText", SdfItem::BareText(""), Of({0x88, 0x00})},
    {"NullText", SdfItem::BareText(nullptr), Of({0x88, 0x00})},
    {"Text300", SdfItem::BareText(Text300.c_str()), Concat({Of({0x89, 0x01, 0x2C}), Text(Text300)})},
    {"RLow16", SdfItem::Bare(SdfKind::Low16, 0x12345), Of({0x82, 0x23, 0x45})},
    {"Q", SdfItem::Bare(SdfKind::U8, 0x1FF), Of({0x81, 0xFF})},
    {"S", SdfItem::Bare(SdfKind::U16, 0xABCD), Of({0x83, 0xAB, 0xCD})},
    {"USmall", SdfItem::Bare(SdfKind::UInt, 65535), Of({0x83, 0xFF, 0xFF})},
    {"ULarge", SdfItem::Bare(SdfKind::UInt, 65536), Of({0x85, 0x00, 0x01, 0x00, 0x00})},
    {"VAlwaysFour", SdfItem::Bare(SdfKind::Int32, 1), Of({0x84, 0, 0, 0, 1})},
    {"UInt64Byte", SdfItem::Bare(SdfKind::UInt64, 255), Of({0x81, 0xFF})},
    {"UInt64Eight", SdfItem::Bare(SdfKind::UInt64, -1), Of({0x8E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
    {"Double", SdfItem::DoubleField("d", 1.0), Of({0xC1, 'd', 0x86, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0})},
    {"Block", SdfItem::BlockField("b", "\x01\x02", 2), Of({0xC1, 'b', 0x8A, 0x02, 0x01, 0x02})},
    {"Flag", SdfItem::Flag("master"), Concat({Of({0xC6}), Text("master")})},
    {"NameCutTo32", SdfItem::Field(SdfKind::U8, Name40.c_str(), 1),
     Concat({Of({0xE0}), Text(Name40.substr(0, 32)), Of({0x81, 0x01})})},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SdfItemBytes, ::testing::ValuesIn(ItemCases),
                         [](const ::testing::TestParamInfo<ItemCase>& param) { return std::string(param.param.name); });

// The 18 bytes are the start byte 0x80, the name head 0x90 plus 15, the 15 characters of the name
// and the end byte 0x8F. They come from two calls, which continue the same record.
TEST(SdfRecordEncoder, SectionEndIsEighteenBytes)
{
    Area area;
    SdfRecordEncoder* encoder = SdfRecordEncoder::Initialise(area.bytes, 1024);
    ASSERT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::RecordName("sdf_section_end"), SdfItem::Continue()}), 0);
    ASSERT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::EndRecord()}), 0);
    const Bytes expected = Concat({Of({0x80, 0x9F}), Text("sdf_section_end"), Of({0x8F})});
    EXPECT_EQ(Bytes(encoder->GetData(), encoder->GetData() + encoder->GetLength()), expected);
    EXPECT_EQ(encoder->GetLength(), 18u);
}

// A positive result is the position, counted from 1, of the part that could not be encoded.
TEST(SdfRecordEncoder, TextOverTheLimitFailsAtItsPosition)
{
    Area area;
    SdfRecordEncoder* encoder = SdfRecordEncoder::Initialise(area.bytes, sizeof area.bytes);
    const std::string tooLong(16385, 'a');
    const std::string longest(16384, 'a');
    // record name 1, field name 2, its value 3
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::RecordName("r"), SdfItem::TextField("t", tooLong.c_str()),
                                                 SdfItem::Continue()}),
              3);
    // The record name "r" came before the failing text in the same call and is taken back with it;
    // only the start byte from Initialise remains.
    EXPECT_EQ(encoder->GetLength(), 1u) << "nothing of the failed call counts";
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::BareText(longest.c_str()), SdfItem::Continue()}), 1)
        << "16384 bytes fit no area of this size";
}

// Failures that belong to one part return its position, and those of the call as a whole return
// -1. A bad block value gives 2 because its field name holds position 1.
TEST(SdfRecordEncoder, FailuresAndTheirResults)
{
    Area area;
    SdfRecordEncoder* encoder = SdfRecordEncoder::Initialise(area.bytes, sizeof area.bytes);
    EXPECT_EQ(SdfRecordEncoder::Encode(nullptr, {SdfItem::Continue()}), -1) << "no encoder";
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::Flag(""), SdfItem::Continue()}), 1) << "empty name";
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::Bare(SdfKind::Int, 1), SdfItem::Flag("a\"b"),
                                                 SdfItem::Continue()}),
              2)
        << "a quote in a name";
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::Flag("a\x7F"), SdfItem::Continue()}), 1);
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::Bare('Y', 1), SdfItem::Continue()}), 1) << "no kind Y";
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::BlockField("b", nullptr, 2), SdfItem::Continue()}), 2);
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::BlockField("b", "x", -1), SdfItem::Continue()}), 2);
    // The value itself would fit, but a list must finish with Continue or EndRecord to be
    // accepted.
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::Bare(SdfKind::Int, 1)}), -1) << "no closing code";
    // None of the failed calls left bytes behind, so each check above began from the same state.
    EXPECT_EQ(encoder->GetLength(), 1u);
}

// The closing code counts towards the 256. The 255 values take only two bytes each, 510 in all, so
// the item count decides here and not the room in the area.
TEST(SdfRecordEncoder, AtMost256ItemsPerCall)
{
    Area area;
    SdfRecordEncoder* encoder = SdfRecordEncoder::Initialise(area.bytes, sizeof area.bytes);
    std::vector<SdfItem> items(255, SdfItem::Bare(SdfKind::U8, 1));
    items.push_back(SdfItem::Continue());
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, items.data(), items.size()), 0) << "256 items";
    items.back() = SdfItem::Bare(SdfKind::U8, 1);
    items.push_back(SdfItem::Continue());
    const size_t before = encoder->GetLength();
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, items.data(), items.size()), -1) << "257 items";
    EXPECT_EQ(encoder->GetLength(), before);
    // A named value counts two.
    std::vector<SdfItem> named(128, SdfItem::Field(SdfKind::U8, "n", 1));
    // The vector has just 129 elements, but they count as 128 times 2 plus 1, which is 257.
    named.push_back(SdfItem::Continue());
    EXPECT_EQ(SdfRecordEncoder::Encode(encoder, named.data(), named.size()), -1);
}

TEST(SdfRecordEncoder, AreaSizeAndAlignment)
{
    Area area;
    EXPECT_EQ(SdfRecordEncoder::Initialise(area.bytes, 49), nullptr);
    EXPECT_EQ(SdfRecordEncoder::Initialise(nullptr, 1024), nullptr);
    // 50 bytes are the least that is accepted: 48 are not available to the record, which leaves
    // room for the start byte and the end byte.
    SdfRecordEncoder* smallest = SdfRecordEncoder::Initialise(area.bytes, 50);
    ASSERT_NE(smallest, nullptr);
    EXPECT_EQ(smallest->GetLength(), 1u);
    EXPECT_EQ(smallest->GetData()[0], 0x80);
    // Two bytes of record: the start byte and one more; the end byte needs its room.
    EXPECT_EQ(SdfRecordEncoder::Encode(smallest, {SdfItem::Bare(SdfKind::U8, 1), SdfItem::Continue()}), 1);
    // The failed call before used up no room, so the empty record can still be closed.
    EXPECT_EQ(SdfRecordEncoder::Encode(smallest, {SdfItem::EndRecord()}), 0);

    // The encoder object lies inside the caller's area, at the next address divisible by 8. From
    // offset 3 that is offset 8, and the 5 bytes skipped are lost to the area: 54 leaves 49, one
    // too few, and 55 leaves the required 50.
    SdfRecordEncoder* shifted = SdfRecordEncoder::Initialise(area.bytes + 3, 1024);
    ASSERT_NE(shifted, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(shifted) % 8, 0u);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(shifted), area.bytes + 8);
    EXPECT_EQ(shifted->GetData(), area.bytes + 8 + SdfRecordEncoder::BookkeepingSize);
    EXPECT_EQ(SdfRecordEncoder::Initialise(area.bytes + 3, 54), nullptr) << "49 bytes after the advance";
    EXPECT_NE(SdfRecordEncoder::Initialise(area.bytes + 3, 55), nullptr);
}

TEST(SdfRecordEncoder, RecordGetsTheAreaLess48Bytes)
{
    // start byte, name "r" (2), field "x" (2), block head (3), the block, end byte: 9 + n bytes.
    struct Case {
        int64_t block;
        int result;
    };
    // Of 1024 bytes the record gets 976. A block of 967 fills them exactly with the end byte. With
    // 968 the block still fits but the end byte does not, which is a failure of the whole call,
    // -1. With 969 the block itself is one byte too long and fails at position 2, after its field
    // name.
    const Case cases[] = {{967, 0}, {968, -1}, {969, 2}};
    const std::string block(969, 'b');
    for (const Case& c : cases) {
        Area area;
        SdfRecordEncoder* encoder = SdfRecordEncoder::Initialise(area.bytes, 1024);
        ASSERT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::RecordName("r"), SdfItem::Continue()}), 0);
        EXPECT_EQ(SdfRecordEncoder::Encode(encoder, {SdfItem::BlockField("x", block.data(), c.block),
                                                     SdfItem::EndRecord()}),
                  c.result)
            << "block of " << c.block;
        // After a failure the 3 bytes of the first call remain: the start byte, the name head and
        // 'r'.
        EXPECT_EQ(encoder->GetLength(), c.result == 0 ? 976u : 3u) << "block of " << c.block;
    }
}

// The CRC-32 known from ZIP gives 0 for empty input and 0xCBF43926 for these nine digits, so it
// cannot replace this one.
TEST(SdfCrc32, CheckValues)
{
    SdfCrc32 crc;
    EXPECT_EQ(crc.Compute(nullptr, 0), 0xFFFFFFFFu);
    const char* check = "123456789";
    EXPECT_EQ(crc.Compute(reinterpret_cast<const uint8_t*>(check), 9), 0x765E7680u);
}

TEST(SdfCrc32, AgreesWithTheBitwiseReference)
{
    SdfCrc32 crc;
    // The fixed seed gives the same inputs on every run, so a failing round can be repeated.
    // Lengths run from 0 to 299, so empty input may occur.
    std::mt19937 random(20261214);
    for (int round = 0; round < 200; ++round) {
        Bytes bytes(random() % 300);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(random());
        }
        EXPECT_EQ(crc.Compute(bytes.data(), bytes.size()), sdftest::ReferenceCrc(bytes.data(), bytes.size()))
            << "round " << round;
    }
}

TEST(SdfOutputBuffer, AppendsAndReleases)
{
    SdfOutputBuffer buffer;
    // A nonzero start value shows that GetData sets the length even when it returns null.
    size_t length = 7;
    EXPECT_EQ(buffer.GetData(&length), nullptr);
    EXPECT_EQ(length, 0u);
    const uint8_t a[] = {1, 2, 3};
    const uint8_t b[] = {4};
    buffer.Append(a, sizeof a);
    buffer.Append(b, sizeof b);
    // A null source adds nothing, whatever length is given with it, so the total stays at 4.
    buffer.Append(nullptr, 5);
    const uint8_t* data = buffer.GetData(&length);
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(Bytes(data, data + length), Of({1, 2, 3, 4}));
    // Release returns the buffer to the state of a new one, with null data and length 0.
    buffer.Release();
    EXPECT_EQ(buffer.GetData(&length), nullptr);
    EXPECT_EQ(length, 0u);
}

} // namespace
