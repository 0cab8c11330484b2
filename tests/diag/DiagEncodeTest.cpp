// Encoding a message into bytes, against written cases and a slow reference.
#include "DiagTestModel.h"

#include "diag/CUDSFunction.h"
#include "diag/DiagLimits.h"
#include "quarvel/DiagTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

using diagtest::EncodedHex;
using diagtest::FieldSpec;
using diagtest::MakeFunction;
using diagtest::MakeParam;

// Byte order codes as the fields carry them: high-low puts the most significant byte first, so
// 0x1234 in 16 bits is 12 34, and low-high puts the least significant first, 34 12. Bits inside a
// byte are counted from the least significant in both orders.
constexpr uint32_t kHighLow = 1;
constexpr uint32_t kLowHigh = 2;

struct EncodeCase {
    const char* name;
    // A field is written as name, length in bits, byte position, bit position in that byte, byte
    // order and value text.
    std::vector<FieldSpec> fields;
    // The length in bytes that Encode must return; the bytes below are the same message as hex
    // text, separated by single spaces.
    size_t length;
    const char* bytes;
};

TEST(DiagEncode, Messages)
{
    // A field's value is shifted up by its bit position and laid over as many bytes as that takes.
    // 0xF at bit 6 is 0x3C0, so high-low gives 03 C0 and low-high C0 03. A byte position counts
    // only while its bits are still free: after 7 and 1 bits have filled byte 0, a field that
    // names byte 0 again lands in byte 1, giving D5 AB.
    const EncodeCase cases[] = {
        {"8, 16, 8 bits high-low", {{"A", 8, 0, 0, kHighLow, "0x22"}, {"B", 16, 1, 0, kHighLow, "0x1234"},
            {"C", 8, 3, 0, kHighLow, "7"}}, 4, "22 12 34 07"},
        {"8, 16, 8 bits low-high", {{"A", 8, 0, 0, kLowHigh, "0x22"}, {"B", 16, 1, 0, kLowHigh, "0x1234"},
            {"C", 8, 3, 0, kLowHigh, "7"}}, 4, "22 34 12 07"},
        {"7 + 1 bits share a byte", {{"A", 7, 0, 0, kHighLow, "0x55"}, {"B", 1, 0, 7, kHighLow, "1"},
            {"C", 8, 0, 0, kHighLow, "0xAB"}}, 2, "D5 AB"},
        {"4 + 4 bits share a byte", {{"A", 4, 0, 0, kHighLow, "0xA"}, {"B", 4, 0, 4, kHighLow, "0xB"},
            {"C", 8, 0, 0, kHighLow, "0xCD"}}, 2, "BA CD"},
        {"a field that does not reach bit 7 leaves the byte open",
            {{"A", 3, 0, 0, kHighLow, "5"}, {"B", 3, 0, 3, kHighLow, "2"}, {"C", 2, 0, 6, kHighLow, "3"}}, 1,
            "D5"},
        {"40 bits high-low", {{"A", 40, 0, 0, kHighLow, "0x12345678"}}, 5, "00 12 34 56 78"},
        {"40 bits low-high", {{"A", 40, 0, 0, kLowHigh, "0x12345678"}}, 5, "78 56 34 12 00"},
        {"64 bits high-low", {{"A", 64, 0, 0, kHighLow, "-1"}}, 8, "FF FF FF FF FF FF FF FF"},
        {"64 bits of a hex literal", {{"A", 64, 0, 0, kHighLow, "0x1122334455667788"}}, 8, "11 22 33 44 55 66 77 88"},
        {"80 bits of a hex literal, low-high", {{"A", 80, 0, 0, kLowHigh, "0x0102030405060708090A"}}, 10,
            "0A 09 08 07 06 05 04 03 02 01"},
        {"80 bits of a shorter hex literal", {{"A", 80, 0, 0, kHighLow, "0x010203040506070809"}}, 10,
            "00 01 02 03 04 05 06 07 08 09"},
        {"64 bits low-high", {{"A", 64, 0, 0, kLowHigh, "0xFEDCBA98"}}, 8, "98 BA DC FE 00 00 00 00"},
        {"72 bits of a hex literal at bit 4, high-low", {{"A", 72, 0, 4, kHighLow, "0x010203040506070809"}}, 10,
            "00 10 20 30 40 50 60 70 80 90"},
        {"72 bits of a hex literal at bit 4, low-high", {{"A", 72, 0, 4, kLowHigh, "0x010203040506070809"}}, 10,
            "90 80 70 60 50 40 30 20 10 00"},
        {"12 bits high-low are right-aligned in their two bytes",
            {{"A", 8, 0, 0, kHighLow, "0x22"}, {"B", 12, 1, 0, kHighLow, "0xABC"}}, 3, "22 0A BC"},
        {"12 bits low-high", {{"A", 8, 0, 0, kLowHigh, "0x22"}, {"B", 12, 1, 0, kLowHigh, "0xABC"}}, 3,
            "22 BC 0A"},
        {"12 bits low-high then 4 in the rest of the last byte",
            {{"A", 12, 0, 0, kLowHigh, "0xABC"}, {"B", 4, 1, 4, kLowHigh, "0xD"}}, 2, "BC DA"},
        {"a 4-bit field shares the first byte of a 12-bit high-low field",
            {{"A", 12, 0, 0, kHighLow, "0xABC"}, {"B", 4, 0, 4, kHighLow, "0xD"}}, 2, "DA BC"},
        {"12 bits high-low at bit 4 end in the upper half of their last byte",
            {{"A", 12, 0, 4, kHighLow, "0xABC"}, {"B", 4, 1, 0, kHighLow, "0x5"}}, 2, "AB C5"},
        {"20 bits high-low at byte 2", {{"A", 8, 0, 0, kHighLow, "1"}, {"B", 20, 2, 0, kHighLow, "0xABCDE"}}, 5,
            "01 00 0A BC DE"},
        {"a field across a byte border keeps all its bits (high-low)", {{"A", 4, 0, 6, kHighLow, "0xF"}}, 2,
            "03 C0"},
        {"a field across a byte border keeps all its bits (low-high)", {{"A", 4, 0, 6, kLowHigh, "0xF"}}, 2,
            "C0 03"},
        {"8 bits at bit 4 take two bytes", {{"A", 8, 0, 0, kHighLow, "0x22"}, {"B", 8, 1, 4, kHighLow, "0xAB"}}, 3,
            "22 0A B0"},
        {"a value wider than its field is masked", {{"A", 4, 0, 0, kHighLow, "0xFF"}, {"B", 4, 0, 4, kHighLow, "0"}},
            1, "0F"},
        {"-1 with 8 bits", {{"A", 8, 0, 0, kHighLow, "-1"}}, 1, "FF"},
        {"an empty field only takes its room", {{"A", 8, 0, 0, kHighLow, "1"}, {"B", 16, 1, 0, kHighLow, ""},
            {"C", 8, 3, 0, kHighLow, "2"}}, 4, "01 00 00 02"},
        {"an empty 12-bit field keeps its room",
            {{"A", 12, 0, 0, kHighLow, ""}, {"B", 4, 0, 4, kHighLow, "0xD"}, {"C", 8, 2, 0, kHighLow, "0xEE"}}, 3,
            "D0 00 EE"},
        {"an empty 12-bit low-high field moves on like a written one",
            {{"A", 12, 0, 0, kLowHigh, ""}, {"B", 4, 1, 4, kLowHigh, "0xD"}, {"C", 8, 2, 0, kLowHigh, "0xEE"}}, 3,
            "00 D0 EE"},
        {"a gap before a byte position", {{"A", 8, 0, 0, kHighLow, "1"}, {"B", 8, 2, 0, kHighLow, "2"}}, 3,
            "01 00 02"},
        {"each field at its byte position", {{"sid", 8, 0, 0, kHighLow, "0x22"}, {"B", 8, 3, 0, kHighLow, "0x56"}},
            4, "22 00 00 56"},
        {"a field behind the index whose bits are taken follows the one before",
            {{"A", 16, 0, 0, kHighLow, "0x1234"}, {"B", 8, 1, 0, kHighLow, "0x56"}}, 3, "12 34 56"},
        {"the next byte after a partial one", {{"A", 4, 0, 0, kHighLow, "0xF"}, {"B", 8, 1, 0, kHighLow, "0x11"}},
            2, "0F 11"},
        {"a value table gives the value of an empty text",
            {{"A", 8, 0, 0, kHighLow, "0x22"}}, 1, "22"},
        {"no parameters", {}, 0, ""},
        {"zero-length parameters", {{"A", 0, 0, 0, kHighLow, "5"}}, 0, ""},
    };
    for (const EncodeCase& c : cases) {
        CUDSFunction function(nullptr);
        for (const FieldSpec& spec : c.fields) {
            function.AddParam(MakeParam(spec));
        }
        // Without a buffer Encode only measures. The length is checked apart from the bytes so
        // that a row whose message is right but whose measured length is not still fails under its
        // own name.
        EXPECT_EQ(function.Encode(nullptr, 0), c.length) << c.name;
        EXPECT_EQ(EncodedHex(function), c.bytes) << c.name;
    }
}

// arraySizeMin repeats the whole element, with the byte order applied inside each one. A takes
// bytes 0 to 2, B takes two bytes twice from byte 3, and C stands at byte 7, so the byte positions
// given here already count the repeats: 3 + 4 + 1 = 8 bytes.
TEST(DiagEncode, ArraysRepeatTheirValue)
{
    CUDSFunction function(nullptr);
    function.AddParam(MakeParam({"A", 8, 0, 0, kHighLow, "0x11"}))->arraySizeMin = 3;
    function.AddParam(MakeParam({"B", 16, 3, 0, kLowHigh, "0x2233"}))->arraySizeMin = 2;
    // A count of 0 still writes the value once; it doesn't make the parameter vanish.
    function.AddParam(MakeParam({"C", 8, 7, 0, kHighLow, "0x44"}))->arraySizeMin = 0;
    EXPECT_EQ(function.Encode(nullptr, 0), 8u);
    EXPECT_EQ(EncodedHex(function), "11 11 11 33 22 33 22 44");
}

// Positions of children count from the start of their structure. Record begins at byte 1, so its
// child C at byte 1 lands in message bytes 2 and 3. A and B share one byte as 0x1 | 0x2 << 4 = 21,
// and the two empty 4-bit elements of D keep byte 4 at 00, which leaves byte 5 for Tail.
TEST(DiagEncode, StructuresWriteTheirChildren)
{
    CUDSFunction function(nullptr);
    function.AddParam(MakeParam({"SID", 8, 0, 0, kHighLow, "0x2E"}));
    CParam* record = function.AddParam(MakeParam({"Record", 32, 1, 0, kHighLow, ""}));
    record->AddChild(MakeParam({"A", 4, 0, 0, kHighLow, "1"}));
    record->AddChild(MakeParam({"B", 4, 0, 4, kHighLow, "2"}));
    record->AddChild(MakeParam({"C", 16, 1, 0, kLowHigh, "0xBEEF"}));
    record->AddChild(MakeParam({"D", 4, 3, 0, kHighLow, ""}))->arraySizeMin = 2;
    // Tail is first a plain value and gets its child only after the first check; the pointer stays
    // usable because the function keeps the parameter it was given.
    CParam* tail = function.AddParam(MakeParam({"Tail", 8, 5, 0, kHighLow, "0x99"}));
    EXPECT_EQ(function.Encode(nullptr, 0), 6u);
    EXPECT_EQ(EncodedHex(function), "2E 21 EF BE 00 99");

    // One child: the structure shows the child's text and writes it with its
    // own length.
    tail->AddChild(MakeParam({"Only", 8, 0, 0, kHighLow, "0x42"}));
    EXPECT_EQ(EncodedHex(function), "2E 21 EF BE 00 42");
}

// The position of the matching entry in the key's list picks the case at the same position. Key 5
// lies in the second entry's range 2 to 9, so the second case is written and the message grows
// from 2 to 3 bytes. Key 0 matches nothing, and with no third case to fall back on the first one
// is used.
TEST(DiagEncode, KeysSelectTheCases)
{
    auto build = [](const char* keyValue) {
        auto function = std::make_unique<CUDSFunction>(nullptr);
        CParam* key = function->AddParam(MakeParam({"Key", 8, 0, 0, kHighLow, keyValue}));
        key->isKey = true;
        // The two numbers are the first and last value of the entry's range, both included: 1, 1
        // holds just the value 1.
        key->AddVTabValue(std::make_unique<CVTabValue>("one", 1, 1));
        key->AddVTabValue(std::make_unique<CVTabValue>("two", 2, 9));
        // The parameter's own 8 bits and empty text don't reach the message once it is
        // conditional; length and value come from the selected case. That is why its reported
        // length has to become 16 for key 5.
        CParam* mux = function->AddParam(MakeParam({"Mux", 8, 1, 0, kHighLow, ""}));
        mux->isConditional = true;
        mux->AddCase(MakeParam({"Case1", 8, 1, 0, kHighLow, "0xAA"}));
        mux->AddCase(MakeParam({"Case2", 16, 1, 0, kHighLow, "0xBBCC"}));
        return function;
    };
    const struct {
        const char* keyValue;
        size_t length;
        const char* bytes;
        uint32_t muxLength;
    } cases[] = {
        {"1", 2, "01 AA", 8},
        {"5", 3, "05 BB CC", 16},
        {"0", 2, "00 AA", 8},
        {"", 2, "01 AA", 8}, // the empty key text reads as the first entry's start
    };
    for (const auto& c : cases) {
        auto function = build(c.keyValue);
        EXPECT_EQ(function->Encode(nullptr, 0), c.length) << c.keyValue;
        EXPECT_EQ(EncodedHex(*function), c.bytes) << c.keyValue;
        EXPECT_EQ(function->GetParam(1)->GetBitLength(), c.muxLength) << c.keyValue << ": the selected case's length";
    }
}

// Inside a structure a conditional member is written as the case that its
// sibling key selects; a value that no entry holds selects the case after
// the last entry's (a multiplexer's default case); without a key, the first.
TEST(DiagEncode, MembersAreWrittenAsTheCaseTheirKeySelects)
{
    auto build = [](const char* keyValue, bool withKey) {
        auto function = std::make_unique<CUDSFunction>(nullptr);
        CParam* record = function->AddParam(MakeParam({"Record", 16, 0, 0, kHighLow, ""}));
        if (withKey) {
            CParam* key = record->AddChild(MakeParam({"Key", 8, 0, 0, kHighLow, keyValue}));
            key->isKey = true;
            key->AddVTabValue(std::make_unique<CVTabValue>("one", 1, 1));
            key->AddVTabValue(std::make_unique<CVTabValue>("two", 2, 9));
        }
        // Without the key the member moves to byte 0, so that the message starts with it.
        CParam* data = record->AddChild(MakeParam({"Data", 8, withKey ? 1 : 0, 0, kHighLow, ""}));
        data->isConditional = true;
        data->AddCase(MakeParam({"A", 8, 0, 0, kHighLow, "0xAA"}));
        data->AddCase(MakeParam({"B", 8, 0, 0, kHighLow, "0xBB"}));
        data->AddCase(MakeParam({"Default", 8, 0, 0, kHighLow, "0xDD"}));
        return function;
    };
    EXPECT_EQ(EncodedHex(*build("1", true)), "01 AA");
    EXPECT_EQ(EncodedHex(*build("5", true)), "05 BB");
    // The key has two entries, at positions 0 and 1, so a value outside them selects position 2,
    // the third case.
    EXPECT_EQ(EncodedHex(*build("0", true)), "00 DD");
    // The case fills one byte, and the second comes from the 16 bits the structure itself
    // declares: its room is kept even where no member writes.
    EXPECT_EQ(EncodedHex(*build("", false)), "AA 00");
}

// One case rule for the conditional parameters of a message and of a
// structure: for each key with entries, in order, its first entry that holds
// its value, a later key's overriding an earlier one's; a value that no
// entry holds selects the case after the first key's last entry's (a
// default case) when there is one, else the first case. The case the
// parameter reports is the one written, at either depth.
TEST(DiagEncode, OneCaseRuleAtTheTopAndInsideAStructure)
{
    // In the rows with two keys, 5 matches entry 1 of the first key. A second key of 20 matches
    // its own entry 0 and wins, giving case 0; a second key of 25 matches nothing and leaves case
    // 1. With 0 and 25 neither matches, and the first key's two entries make case 2 the default.
    const struct {
        const char* name;
        const char* first;  // value of the key with entries 1 and 2..9
        const char* second; // value of a second key with entries 20 and 30, or null
        bool withDefault;
        size_t selected;
        const char* caseByte;
    } cases[] = {
        {"the first entry", "1", nullptr, false, 0, "AA"},
        {"a value inside a range", "5", nullptr, false, 1, "BB"},
        {"a value of no entry: the first case", "0", nullptr, false, 0, "AA"},
        {"a value of no entry: the default case", "0", nullptr, true, 2, "DD"},
        {"an entry beside a default case", "5", nullptr, true, 1, "BB"},
        {"a later key's entry overrides", "5", "20", false, 0, "AA"},
        {"a later key of no entry leaves the earlier one's", "5", "25", true, 1, "BB"},
        {"no key's entry: the default case after the first key's entries", "0", "25", true, 2, "DD"},
    };
    for (const auto& c : cases) {
        // Builds the same keys and conditional parameter wherever add puts them, so the top-level
        // and the nested check can differ only in depth. The keys are added before the parameter
        // they steer, and the parameter is returned so that its selection can be asked for.
        const auto addKeys = [&c](const std::function<CParam*(std::unique_ptr<CParam>)>& add) {
            CParam* key = add(MakeParam({"Key", 8, 0, 0, kHighLow, c.first}));
            key->isKey = true;
            key->AddVTabValue(std::make_unique<CVTabValue>("one", 1, 1));
            key->AddVTabValue(std::make_unique<CVTabValue>("two", 2, 9));
            if (c.second != nullptr) {
                CParam* other = add(MakeParam({"Other", 8, 1, 0, kHighLow, c.second}));
                other->isKey = true;
                other->AddVTabValue(std::make_unique<CVTabValue>("a", 20, 20));
                other->AddVTabValue(std::make_unique<CVTabValue>("b", 30, 30));
            }
            // The keys take one byte each, so the data stands at byte 1 or, behind two keys, at
            // byte 2.
            const int32_t at = c.second != nullptr ? 2 : 1;
            CParam* data = add(MakeParam({"Data", 8, at, 0, kHighLow, ""}));
            data->isConditional = true;
            data->AddCase(MakeParam({"A", 8, at, 0, kHighLow, "0xAA"}));
            data->AddCase(MakeParam({"B", 8, at, 0, kHighLow, "0xBB"}));
            if (c.withDefault) {
                data->AddCase(MakeParam({"Default", 8, at, 0, kHighLow, "0xDD"}));
            }
            return data;
        };
        // Encodes a key text alone to get its expected hex, since the table gives keys in decimal:
        // 5 and 20 become "05 14" once joined, and the case byte follows after another space.
        const auto byteOf = [](const char* value) {
            CUDSFunction key(nullptr);
            key.AddParam(MakeParam({"Key", 8, 0, 0, kHighLow, value}));
            return EncodedHex(key);
        };
        const std::string keyBytes = byteOf(c.first) + (c.second != nullptr ? " " + byteOf(c.second) : "");

        CUDSFunction top(nullptr);
        const CParam* topData =
            addKeys([&top](std::unique_ptr<CParam> param) { return top.AddParam(std::move(param)); });
        EXPECT_EQ(topData->SelectedCaseIndex(), c.selected) << c.name << ", top level";
        EXPECT_EQ(EncodedHex(top), keyBytes + " " + c.caseByte) << c.name << ", top level";

        CUDSFunction nested(nullptr);
        // The structure declares a length of 0, yet its members are expected in full: here the
        // length of the message comes from the children, not from the structure's own bits.
        CParam* record = nested.AddParam(MakeParam({"Record", 0, 0, 0, kHighLow, ""}));
        const CParam* nestedData =
            addKeys([record](std::unique_ptr<CParam> param) { return record->AddChild(std::move(param)); });
        EXPECT_EQ(nestedData->SelectedCaseIndex(), c.selected) << c.name << ", in a structure";
        EXPECT_EQ(EncodedHex(nested), keyBytes + " " + c.caseByte) << c.name << ", in a structure";
    }
}

// A case from a table row has no byte position of its own: it follows the
// parameter before, even where an earlier byte has room for it.
TEST(DiagEncode, ASelectedCaseFollowsTheParameterBefore)
{
    // The key sits in bits 4 to 7 of byte 0 and leaves bits 0 to 3 free. The row names byte 0, bit
    // 0, and would fit there, making a single byte 1A; the expected 10 0A shows that it goes
    // behind the key instead.
    CUDSFunction function(nullptr);
    CParam* key = function.AddParam(MakeParam({"Key", 4, 0, 4, kHighLow, "1"}));
    key->isKey = true;
    key->AddVTabValue(std::make_unique<CVTabValue>("one", 1, 1));
    CParam* table = function.AddParam(MakeParam({"Table", 4, 1, 0, kHighLow, ""}));
    table->isConditional = true;
    table->AddCase(MakeParam({"Row", 4, 0, 0, kHighLow, "0xA"}));
    EXPECT_EQ(function.Encode(nullptr, 0), 2u);
    EXPECT_EQ(EncodedHex(function), "10 0A");
}

// The size given to Encode limits what is written, not what is returned. With a limit of 2 the
// 16-bit field is cut in its middle, 12 written and 34 not, and the result is still the full 4,
// from which a caller can tell that the buffer was too short.
TEST(DiagEncode, TheWriteLimit)
{
    auto function = MakeFunction({FieldSpec{"A", 8, 0, 0, kHighLow, "0x22"}, FieldSpec{"B", 16, 1, 0, kHighLow, "0x1234"},
        FieldSpec{"C", 8, 3, 0, kHighLow, "7"}});
    std::vector<unsigned char> buffer(8, 0xAA);
    EXPECT_EQ(function->Encode(buffer.data(), 2), 4u);
    EXPECT_EQ(buffer, (std::vector<unsigned char>{0x22, 0x12, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));

    std::fill(buffer.begin(), buffer.end(), 0xAA);
    EXPECT_EQ(function->Encode(buffer.data(), buffer.size()), 4u);
    EXPECT_EQ(buffer, (std::vector<unsigned char>{0x22, 0x12, 0x34, 0x07, 0xAA, 0xAA, 0xAA, 0xAA}))
        << "nothing past the message";

    // A message without parameters returns 0 even when there is a buffer to write to.
    CUDSFunction empty(nullptr);
    EXPECT_EQ(empty.Encode(buffer.data(), buffer.size()), 0u);
}

// A single parameter writes at the byte index it is handed and moves that index on; this is how
// parameters follow one another. The test runs the index through missing arguments, the end of the
// buffer and fields that end inside a byte.
TEST(DiagEncode, ParamEncodeOnItsOwn)
{
    CParam param(nullptr, nullptr, "P");
    param.bitLength = 16;
    param.valueStr = "0x1234";
    unsigned char buffer[4] = {0, 0, 0, 0};
    size_t index = 1;
    param.Encode(nullptr, &index, 4);
    param.Encode(buffer, nullptr, 4);
    param.Encode(buffer, &index, 0);
    EXPECT_EQ(index, 1u) << "nothing happens without buffer, index or size";
    param.Encode(buffer, &index, 4);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(buffer[1], 0x12);
    EXPECT_EQ(buffer[2], 0x34);
    // Only one byte is left at index 3, so the first byte of the value, 12, is written and the
    // second is dropped. The index must not run past the size, or a following parameter would
    // start outside the buffer.
    param.Encode(buffer, &index, 4);
    EXPECT_EQ(index, 4u) << "the index stops at the size";
    EXPECT_EQ(buffer[3], 0x12);

    unsigned char wide[8] = {};
    CParam empty(nullptr, nullptr, "E");
    empty.bitLength = 20;
    empty.byteOrder = kLowHigh;
    index = 0;
    // An empty value still moves the index by the field's room. 20 bits low-high from bit 0 are
    // two whole bytes and 4 bits, so the index stops at 2, on the byte that is still open. From
    // bit 4 they end at bit 24, and the index goes three bytes further, to 5.
    empty.Encode(wide, &index, sizeof wide);
    EXPECT_EQ(index, 2u) << "low-high: two whole bytes; the last 4 bits leave the byte open";
    empty.bitPosition = 4;
    empty.Encode(wide, &index, sizeof wide);
    EXPECT_EQ(index, 5u) << "from bit 4 the last 4 bits close the byte";
    EXPECT_EQ(std::count(std::begin(wide), std::end(wide), 0), 8) << "an empty field writes nothing";

    // High-low, the spare bits of a field that is no whole bytes lie in its
    // first byte: its last byte is whole.
    CParam highLow(nullptr, nullptr, "H");
    highLow.bitLength = 20;
    highLow.valueStr = "0xABCDE";
    // The upper half of the first byte is set beforehand and the last byte is a guard. 0xABCDE in
    // three bytes is 0A BC DE, and merging 0A into F0 gives FA, so the field's spare bits have to
    // be left alone rather than cleared.
    unsigned char bytes[4] = {0xF0, 0, 0, 0x77};
    index = 0;
    highLow.Encode(bytes, &index, sizeof bytes);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(bytes[0], 0xFA) << "a shared byte keeps the bits the field does not hold";
    EXPECT_EQ(bytes[1], 0xBC);
    EXPECT_EQ(bytes[2], 0xDE);
    EXPECT_EQ(bytes[3], 0x77);
}

// Lengths, counts and positions come from files and may be absurd. A message that is too long, or
// takes too many steps, is refused as a whole with the result 0, while an excessive array count is
// cut to MaxArraySize and the message is still encoded.
TEST(DiagEncode, SizesFromFilesStayWithinTheCap)
{
    constexpr size_t kCap = diag_limits::MaxEncodedMessageBytes;
    {
        // A message that would pass the cap is not encoded: nothing is written.
        CUDSFunction function(nullptr);
        // 0x80000000 bits are 268435456 bytes. The small field behind it must not be written
        // either: a refused message leaves the whole buffer at AA.
        function.AddParam(MakeParam({"Huge", 0x80000000u, 0, 0, kHighLow, "0x12345678"}));
        function.AddParam(MakeParam({"After", 8, 0, 0, kHighLow, "1"}));
        EXPECT_EQ(function.Encode(nullptr, 0), 0u);
        std::vector<unsigned char> buffer(kCap, 0xAA);
        EXPECT_EQ(function.Encode(buffer.data(), buffer.size()), 0u);
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), std::ptrdiff_t(kCap));
        // Nothing is compared here; the call only has to return with such a length in the model.
        function.ComputeLayout();
    }
    {
        // A field that fills the cap is sent whole; one byte more passes it.
        CUDSFunction function(nullptr);
        // The field is exactly as long as the cap. Its 32-bit value is right-aligned high-low, so
        // 12 34 56 78 fill the last four bytes, from kCap - 4 on, and the bytes before them are
        // zeros.
        CParam* whole = function.AddParam(MakeParam({"Whole", uint32_t(kCap * 8), 0, 0, kHighLow, "0x12345678"}));
        std::vector<unsigned char> buffer(kCap, 0xAA);
        EXPECT_EQ(function.Encode(buffer.data(), buffer.size()), kCap);
        EXPECT_EQ(buffer.front(), 0) << "the most significant bytes of a long field are 0";
        EXPECT_EQ(buffer[kCap - 4], 0x12);
        EXPECT_EQ(buffer.back(), 0x78);
        // One more bit needs one more byte, which is enough for a refusal. The bit is then taken
        // back, so that the next check passes the cap only through the second parameter.
        whole->bitLength += 1;
        EXPECT_EQ(function.Encode(nullptr, 0), 0u);
        whole->bitLength -= 1;
        function.AddParam(MakeParam({"After", 8, 0, 0, kHighLow, "1"}));
        EXPECT_EQ(function.Encode(nullptr, 0), 0u);
    }
    {
        CUDSFunction function(nullptr);
        function.AddParam(MakeParam({"Many", 8, 0, 0, kHighLow, "0x5A"}))->arraySizeMin = 0x80000000u;
        EXPECT_EQ(function.Encode(nullptr, 0), size_t(diag_limits::MaxArraySize));
        std::vector<unsigned char> buffer(diag_limits::MaxArraySize, 0);
        EXPECT_EQ(function.Encode(buffer.data(), buffer.size()), size_t(diag_limits::MaxArraySize));
        // The last byte shows that the repeats really were written up to the cut count and not
        // just counted.
        EXPECT_EQ(buffer.back(), 0x5A);
    }
    {
        // Nested arrays of bits that never close a byte would take more
        // steps than an encoding takes: the message is not encoded, rather
        // than sent at its full length with zeros where the steps ended.
        CUDSFunction function(nullptr);
        // The counts multiply through three levels, and the member of length 0 adds steps without
        // adding a single byte. A check of the length alone would therefore not stop this message.
        CParam* outer = function.AddParam(MakeParam({"Outer", 8, 0, 0, kHighLow, ""}));
        outer->arraySizeMin = 0x80000000u;
        CParam* inner = outer->AddChild(MakeParam({"Inner", 1, 0, 0, kHighLow, ""}));
        inner->arraySizeMin = 0x80000000u;
        CParam* bit = inner->AddChild(MakeParam({"Bit", 1, 0, 0, kHighLow, "1"}));
        bit->arraySizeMin = 0x80000000u;
        inner->AddChild(MakeParam({"Zero", 0, 0, 0, kHighLow, "1"}))->arraySizeMin = 0x80000000u;
        EXPECT_EQ(function.Encode(nullptr, 0), 0u);
        std::vector<unsigned char> buffer(diag_limits::MaxArraySize, 0xAA);
        EXPECT_EQ(function.Encode(buffer.data(), buffer.size()), 0u);
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAA), std::ptrdiff_t(buffer.size()))
            << "nothing written";
    }
    {
        CUDSFunction function(nullptr);
        // The field is only one byte long; it is its position, 2147483647, that carries the
        // message past the cap.
        function.AddParam(MakeParam({"Far", 8, std::numeric_limits<int32_t>::max(), 0, kHighLow, "1"}));
        EXPECT_EQ(function.Encode(nullptr, 0), 0u) << "a field past the cap";
    }
}

// ---- Differential check against a bit-by-bit reference ---------------------------------------

// One leaf field as the generator placed it: its absolute byte, the value
// after the mask and where each of its bits lands.
struct PlacedField {
    // Counted from the start of the message, also for a member of a structure, whose parameter
    // holds a position relative to the structure instead.
    uint64_t byte;
    uint32_t bitPosition;
    uint32_t bitLength;
    bool lowHigh;
    uint64_t value;
    uint32_t repeats;
};

// Bit j of the value (0 least significant) is bit s + j of the field's bytes
// read as one number, s being the bit position mod 8: high-low reads them
// most significant byte first, low-high least significant byte first.
void ReferencePlace(const PlacedField& field, std::vector<bool>& bits)
{
    // Works one bit at a time and shares no code with Encode, so an error in the encoder's shifts
    // or masks is not repeated here. Bits of 0 are passed over, since the expected message starts
    // as zeros and no two fields claim the same bit.
    const uint32_t shift = field.bitPosition % 8;
    // The bytes one element touches, rounded up: 12 bits at bit 4 give (4 + 12 + 7) / 8 = 2.
    // Repeated elements stand this far apart.
    const uint64_t bytes = (shift + field.bitLength + 7) / 8;
    for (uint32_t element = 0; element < field.repeats; ++element) {
        const uint64_t first = field.byte + uint64_t(element) * bytes;
        for (uint32_t j = 0; j < field.bitLength; ++j) {
            // The test for 64 has to come first, because shifting a 64-bit value by 64 or more is
            // undefined; bits beyond the value count as 0.
            if (j >= 64 || ((field.value >> j) & 1u) == 0) {
                continue;
            }
            const uint64_t t = shift + j;
            // For bit 11 of the 12-bit value 0xABC at bit 0, t is 11 and t / 8 is 1. Low-high that
            // is the field's second byte; high-low it is 2 - 1 - 1 = 0, the first. Either way it
            // is bit 3 of that byte.
            const uint64_t byte = first + (field.lowHigh ? t / 8 : bytes - 1 - t / 8);
            bits.at(byte * 8 + t % 8) = true;
        }
    }
}

// Places fields one after another as a description would: a field shorter
// than 8 bits fits into the rest of its byte, a longer one starts on a byte;
// low-high it leaves the rest of its last byte open for the next, high-low
// its spare bits are in its first byte and the next starts after it.
class FieldGenerator {
public:
    // Keeps a reference to the caller's random engine, which has to outlive the generator; draws
    // made here move the caller's sequence on.
    explicit FieldGenerator(std::mt19937& random) : random_(random) {}

    // Both ends can be drawn, and low must not be above high.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // A value text and the value it stands for under the field's mask.
    std::pair<std::string, uint64_t> MakeValue(uint32_t bitLength)
    {
        // A field beyond 32 bits takes its whole value text.
        const uint64_t mask = bitLength >= 64 ? ~uint64_t(0) : (uint64_t(1) << bitLength) - 1;
        const uint64_t raw = (uint64_t(random_()) << 32) | random_();
        static const char digits[] = "0123456789ABCDEF";
        // The last two of the six draws both take the default, a decimal number of up to 64 bits.
        // In shorter fields it is mostly too wide, which exercises the mask. An empty text stands
        // for 0, because the room of an empty field is sent as zeros.
        switch (Pick(0, 5)) {
        case 0:
            return {"", 0};
        case 1:
            return {"0", 0};
        case 2: {
            std::string hex;
            // Builds the digits from the least significant upwards, each put in front of the last.
            // Zero yields no digit at all, hence the "0" supplied below.
            for (uint64_t v = raw & 0xFFFFFFFF; v != 0; v >>= 4) {
                hex.insert(hex.begin(), digits[v & 15]);
            }
            return {"0x" + (hex.empty() ? std::string("0") : hex), raw & 0xFFFFFFFF & mask};
        }
        case 3:
            // The expected value is the two's complement cut to the field: -1 in 12 bits is 0xFFF.
            return {"-" + std::to_string(raw & 0xFFFF), (uint64_t(0) - (raw & 0xFFFF)) & mask};
        default:
            return {std::to_string(raw), raw & mask};
        }
    }

    uint32_t MakeLength()
    {
        // Four equally likely groups: parts of a byte, whole bytes up to 32 bits, lengths around
        // the 32-bit border, and long fields up to 64 bits.
        switch (Pick(0, 3)) {
        case 0:
            return uint32_t(Pick(1, 7));
        case 1:
            return 8 * uint32_t(Pick(1, 4));
        case 2:
            return uint32_t(Pick(9, 40));
        default:
            return uint32_t(Pick(41, 64));
        }
    }

    std::mt19937& random_;
};

// The place where the next field goes. The bit stays between 0 and 7; a field that ends on a byte
// border moves on to the next byte with bit 0.
struct Cursor {
    uint64_t byte = 0;
    uint32_t bit = 0;

    uint64_t Bits() const { return byte * 8 + bit; }
    void NextByte()
    {
        if (bit != 0) {
            ++byte;
            bit = 0;
        }
    }
};

// Adds one leaf at the cursor. top: the field may start a byte further on
// and names its byte; inside a structure a byte is filled up instead.
CParam* AddLeaf(FieldGenerator& generator, Cursor& cursor, uint64_t base, bool top,
    std::vector<PlacedField>& placed, const std::function<CParam*(std::unique_ptr<CParam>)>& add)
{
    uint32_t length = generator.MakeLength();
    // Holds when the field would cross out of the open byte. With bit 5 as the next free one, a
    // length of 4 doesn't fit: at the top the field moves to the next byte, and in a structure it
    // shrinks to the remaining 3 bits.
    if (cursor.bit != 0 && (length >= 8 || cursor.bit + length > 8)) {
        if (top) {
            cursor.NextByte();
        } else {
            length = 8 - cursor.bit; // fills the open byte
        }
    }
    if (top && cursor.bit == 0 && generator.Pick(0, 9) == 0) {
        cursor.byte += uint64_t(generator.Pick(1, 2));
    }
    // Drawn only now that the length is final, since the value is masked to it.
    auto [text, value] = generator.MakeValue(length);
    const bool lowHigh = generator.Pick(0, 1) == 1;
    auto param = MakeParam({"F", length, int32_t(cursor.byte), int32_t(cursor.bit), lowHigh ? kLowHigh : kHighLow,
        text.c_str()});
    uint32_t repeats = 1;
    // Only whole-byte fields are repeated. By now they start at bit 0, so the elements lie back to
    // back and the cursor can move by length times repeats.
    if (length % 8 == 0 && generator.Pick(0, 4) == 0) {
        repeats = uint32_t(generator.Pick(2, 3));
        param->arraySizeMin = repeats;
    }
    // The reference gets the position with the structure's start added, while the parameter above
    // keeps the relative one.
    placed.push_back({base + cursor.byte, uint32_t(cursor.bit), length, lowHigh, value, repeats});
    if (length < 8) {
        cursor.bit += length;
        if (cursor.bit == 8) {
            ++cursor.byte;
            cursor.bit = 0;
        }
    } else if (!lowHigh && length % 8 != 0) {
        // 12 bits high-low use up two bytes, the spare bits being in the first. No repeats are
        // needed in the sum, as a length that is no whole bytes is never repeated.
        cursor.byte += length / 8 + 1;
        cursor.bit = 0;
    } else {
        // 12 bits low-high move on by one byte and leave bit 4 as the next free one; 16 bits
        // repeated three times move on by 6 bytes.
        cursor.byte += uint64_t(length / 8) * repeats;
        cursor.bit = length % 8;
    }
    return add(std::move(param));
}

TEST(DiagEncode, DifferentialAgainstBitByBitReference)
{
    // A fixed seed, so that a round named in a failure can be run again. The engine's numbers are
    // set by the C++ standard but those of uniform_int_distribution are not, so another standard
    // library may generate other messages.
    std::mt19937 random(20240531);
    FieldGenerator generator(random);
    for (int round = 0; round < 400; ++round) {
        CUDSFunction function(nullptr);
        std::vector<PlacedField> placed;
        Cursor cursor;
        const int count = generator.Pick(1, 8);
        for (int i = 0; i < count; ++i) {
            if (generator.Pick(0, 5) != 0) {
                AddLeaf(generator, cursor, 0, true, placed,
                    [&](std::unique_ptr<CParam> p) { return function.AddParam(std::move(p)); });
                continue;
            }
            // A structure of 2 to 4 leaves starting on a byte.
            cursor.NextByte();
            const uint64_t start = cursor.byte;
            auto structure = MakeParam({"S", 0, int32_t(start), 0, kHighLow, ""});
            CParam* holder = structure.get();
            // Members are placed by a cursor of their own that starts at 0, which makes their
            // positions relative to the structure; start is passed along as the base for the
            // reference.
            Cursor inner;
            const int members = generator.Pick(2, 4);
            for (int m = 0; m < members; ++m) {
                AddLeaf(generator, inner, start, false, placed,
                    [&](std::unique_ptr<CParam> p) { return holder->AddChild(std::move(p)); });
            }
            // The structure's length is known only once its members are placed. The holder pointer
            // stays valid when the structure is moved into the function, as only the ownership
            // changes hands.
            holder->bitLength = uint32_t(inner.Bits());
            function.AddParam(std::move(structure));
            // The cursor goes on inside the structure's last byte if that is still open, so the
            // next field at the top may share a byte with the structure's last member.
            cursor.byte = start + inner.byte;
            cursor.bit = inner.bit;
        }

        const size_t expectedLength = size_t((cursor.Bits() + 7) / 8);
        std::vector<bool> bits(expectedLength * 8 + 64, false);
        for (const PlacedField& field : placed) {
            ReferencePlace(field, bits);
        }
        std::vector<unsigned char> expected(expectedLength, 0);
        for (size_t i = 0; i < expectedLength * 8; ++i) {
            if (bits[i]) {
                // Bit i % 8 counts from the least significant, the same numbering in which the
                // reference set the bits.
                expected[i / 8] = static_cast<unsigned char>(expected[i / 8] | (1u << (i % 8)));
            }
        }

        ASSERT_EQ(function.Encode(nullptr, 0), expectedLength) << "round " << round;
        // Filled with AA rather than 0, so that gaps and empty fields pass only if Encode itself
        // sets them to zero; the four extra bytes catch writing past the end.
        std::vector<unsigned char> buffer(expectedLength + 4, 0xAA);
        ASSERT_EQ(function.Encode(buffer.data(), buffer.size()), expectedLength) << "round " << round;
        std::vector<unsigned char> written(buffer.begin(), buffer.begin() + expectedLength);
        ASSERT_EQ(written, expected) << "round " << round;
        for (size_t i = expectedLength; i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], 0xAA) << "round " << round << ": byte " << i << " past the message";
        }

        // A shorter buffer receives the same first bytes and nothing more.
        const size_t limit = size_t(generator.Pick(1, int(expectedLength)));
        std::vector<unsigned char> shorter(expectedLength, 0xAA);
        ASSERT_EQ(function.Encode(shorter.data(), limit), expectedLength) << "round " << round;
        for (size_t i = 0; i < expectedLength; ++i) {
            ASSERT_EQ(shorter[i], i < limit ? expected[i] : 0xAA) << "round " << round << " limit " << limit;
        }
    }
}

} // namespace

// A floating-point parameter holds its value as a decimal number (typed in
// the window or read from a file) or as the hex literal of its bits; either
// way the message carries the IEEE 754 bits.
TEST(DiagEncode, FloatingPointValuesAreSentAsTheirBits)
{
    // The type decides how the same text is read: "1.5" becomes 3F C0 00 00 as a 32-bit float but
    // zeros as an integer, and "2" becomes 40 00 00 00 rather than 00 00 00 02. A hex literal is
    // taken as the finished bits, and text that is no number is sent as zeros.
    struct FloatCase {
        const char* name;
        ParamDataType type;
        uint32_t bits;
        const char* value;
        const char* bytes;
    } const cases[] = {
        {"float32 decimal", ParamDataType::Float32, 32, "1.5", "3F C0 00 00"},
        {"float32 negative", ParamDataType::Float32, 32, "-2.25", "C0 10 00 00"},
        {"float32 whole number", ParamDataType::Float32, 32, "2", "40 00 00 00"},
        {"float32 bits as hex", ParamDataType::Float32, 32, "0x3FC00000", "3F C0 00 00"},
        {"float64 decimal", ParamDataType::Float64, 64, "1.5", "3F F8 00 00 00 00 00 00"},
        {"float64 exponent", ParamDataType::Float64, 64, "-1e-3", "BF 50 62 4D D2 F1 A9 FC"},
        {"not a number", ParamDataType::Float32, 32, "abc", "00 00 00 00"},
        {"integer type keeps its rule", ParamDataType::Uint32, 32, "1.5", "00 00 00 00"},
    };
    for (const FloatCase& c : cases) {
        CUDSFunction function(nullptr);
        CParam* param = function.AddParam(MakeParam({"F", c.bits, 0, 0, kHighLow, c.value}));
        // Set after the parameter is added, as the field description used here has no place for a
        // type.
        param->dataTypeCode = static_cast<uint32_t>(c.type);
        EXPECT_EQ(EncodedHex(function), c.bytes) << c.name;
    }
}
