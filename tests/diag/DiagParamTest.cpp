// Parameters, value texts, value tables and data types.
#include "DiagTestModel.h"

#include "diag/CParam.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"
#include "xml/NanoXML.h"
#include "quarvel/DiagTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>

namespace {

using diagtest::MakeParam;

// Builds a parameter with neither function nor parent, on the heap because AddParam, AddChild and
// AddCase take ownership through a unique_ptr. Those calls then put it in place: afterwards it
// reports the parent it was added to and the function at the top of its tree.
std::unique_ptr<CParam> NewParam(const char* name = "P")
{
    return std::make_unique<CParam>(nullptr, nullptr, name);
}

TEST(DiagParam, Defaults)
{
    // The first null is the owning function and the second the parent parameter. A parameter built
    // this way belongs to nothing, so both getters must cope with null.
    CParam param(nullptr, nullptr, "P");
    EXPECT_STREQ(param.GetName(), "P");
    EXPECT_EQ(param.GetParent(), nullptr);
    EXPECT_EQ(param.GetBitLength(), 0u);
    EXPECT_EQ(param.GetBytePosition(), 0u);
    EXPECT_EQ(param.GetBitPosition(), 0u);
    EXPECT_EQ(param.GetStartBit(), 0u);
    EXPECT_EQ(param.GetBitMask(), 0u);
    // An array size of 1 to 1 means a single item. IsVariableLength gives false for it, and
    // CompleteDataType adds no "[n]" to the type name.
    EXPECT_EQ(param.GetArraySizeMin(), 1u);
    EXPECT_EQ(param.GetArraySizeMax(), 1u);
    EXPECT_TRUE(param.IsVisible());
    EXPECT_FALSE(param.isSigned);
    EXPECT_FALSE(param.IsKey());
    EXPECT_FALSE(param.IsConditional());
    EXPECT_TRUE(param.isValid);
    EXPECT_FALSE(param.IsOptional());
    EXPECT_EQ(param.GetCoding().factor, 1.0);
    EXPECT_EQ(param.GetCoding().divisor, 1.0);
    // The default offset is 1, not 0, but GetLinearScaling hands it out only once linearConversion
    // is set. Code that switches the conversion on and wants no offset must therefore write 0
    // itself, as the item count tests below do.
    EXPECT_EQ(param.GetCoding().offset, 1.0) << "offset 1.0 as constructed";
    EXPECT_EQ(param.GetCoding().linearConversion, 0u);
    EXPECT_EQ(param.GetDataTypeCode(), 0u);
    EXPECT_EQ(param.GetByteOrder(), 1u);
    EXPECT_EQ(param.GetDisplayFormat(), 0u);
    for (const char* text : {param.GetSemantic(), param.GetBaseDataType(), param.GetDataType(), param.GetType(),
             param.GetUnit(), param.GetDefaultValueStr(), param.GetQualifier(), param.GetXmlLocation()}) {
        EXPECT_STREQ(text, "");
    }
    EXPECT_STREQ(param.GetValueStr(), "");
    EXPECT_EQ(param.GetCaseCount(), 0u);
    // The lists are empty here, so index 0 is already out of range: the getters answer with null
    // instead of reading past the end.
    EXPECT_EQ(param.GetChild(0), nullptr);
    EXPECT_EQ(param.GetVTabValue(0), nullptr);
    EXPECT_EQ(param.GetCase(0), nullptr);
}

// The six flags are bits of one byte: each is set and cleared on its own.
TEST(DiagParam, FlagsAreIndependent)
{
    // A bit-field has no address and no pointer to member can name it. Each flag is therefore
    // reached through two lambdas without captures, which convert to plain function pointers.
    struct Flag {
        const char* name;
        void (*set)(CParam&, bool);
        bool (*get)(const CParam&);
    };
    const Flag flags[] = {
        {"isVisible", [](CParam& p, bool on) { p.isVisible = on; }, [](const CParam& p) { return bool(p.isVisible); }},
        {"isSigned", [](CParam& p, bool on) { p.isSigned = on; }, [](const CParam& p) { return bool(p.isSigned); }},
        {"isKey", [](CParam& p, bool on) { p.isKey = on; }, [](const CParam& p) { return bool(p.isKey); }},
        {"isConditional", [](CParam& p, bool on) { p.isConditional = on; },
         [](const CParam& p) { return bool(p.isConditional); }},
        {"isValid", [](CParam& p, bool on) { p.isValid = on; }, [](const CParam& p) { return bool(p.isValid); }},
        {"isOptional", [](CParam& p, bool on) { p.isOptional = on; },
         [](const CParam& p) { return bool(p.isOptional); }},
    };
    for (const Flag& flag : flags) {
        // Runs each flag against both backgrounds: switched on among cleared flags, and cleared
        // among set ones. A setter that spills into a neighbouring bit can go unseen against one
        // background but shows against the other.
        for (const bool others : {false, true}) {
            CParam param(nullptr, nullptr, "P");
            for (const Flag& other : flags) {
                other.set(param, others);
            }
            // The loop above gave this flag the same value as the others, so this write always
            // changes it and the check below cannot pass on a leftover value.
            flag.set(param, !others);
            for (const Flag& other : flags) {
                // The table entry's address tells the flag under test from the rest: that one must
                // read !others, the remaining five must still read others.
                EXPECT_EQ(other.get(param), &other == &flag ? !others : others)
                    << flag.name << " set to " << !others << ", " << other.name << " read";
            }
        }
    }
}

// Names up to 15 bytes are kept in place, longer ones outside: both read,
// change and copy alike.
TEST(DiagParam, NamesOfAnyLength)
{
    // Lengths 15 and 16 lie on the two sides of the in-place limit, 0 is the empty name, and 300
    // is far beyond the limit.
    for (const std::string& text : {std::string(), std::string(15, 'a'), std::string(16, 'b'), std::string(300, 'c')}) {
        CParam param(nullptr, nullptr, text);
        EXPECT_EQ(param.GetName(), text) << text.size();
        EXPECT_EQ(CParam::Copy(param)->name, text) << text.size();
        std::unique_ptr<NanoXML> written = param.WriteXml();
        // The reader starts with a different name, so a name that ReadXml failed to take over
        // would show. With the empty text this also checks that an empty name replaces an old one
        // instead of being passed over.
        CParam read(nullptr, nullptr, "old name");
        ASSERT_TRUE(read.ReadXml(written.get()));
        EXPECT_EQ(read.name, text) << text.size();
        // One more character takes the 15-byte name to 16, so this case moves an existing name
        // from in-place storage to outside storage.
        param.SetName((text + "+").c_str());
        EXPECT_EQ(param.GetName(), text + "+") << text.size();
        // Null is accepted and means the empty name, here also after a long name that was held
        // outside.
        param.SetName(nullptr);
        EXPECT_STREQ(param.GetName(), "") << text.size();
    }
}

// A top-level parameter keeps its function; one below it (however it got
// there) has the function of its top-level parameter.
TEST(DiagParam, NestedParametersHaveTheOwnerOfTheirTopLevelOne)
{
    CUDSFunction function(nullptr);
    CUDSFunction other(nullptr);
    // NewParam gives no function, so the owner seen in the next check was set by AddParam.
    CParam* top = function.AddParam(NewParam("Top"));
    EXPECT_EQ(top->GetOwner(), &function);
    EXPECT_EQ(top->GetParent(), nullptr);

    CParam* child = top->AddChild(std::make_unique<CParam>(&function, top, "Child"));
    CParam* grandchild = child->AddChild(NewParam("Grandchild"));
    // The case is built with another function as its owner, yet it must report the function of Top
    // once it is added. For a nested parameter the owner comes from the top of its tree and not
    // from what its constructor was given.
    CParam* selected = grandchild->AddCase(std::make_unique<CParam>(&other, nullptr, "Case"));
    for (const CParam* nested : {child, grandchild, selected}) {
        EXPECT_EQ(nested->GetOwner(), &function) << nested->name;
    }
    EXPECT_EQ(child->GetParent(), top);
    EXPECT_EQ(grandchild->GetParentParam(), child);
    EXPECT_EQ(selected->GetParentParam(), grandchild);

    // With no parent above it, a parameter reports the function it was given itself, and SetOwner
    // changes or clears that without adding the parameter to the function.
    CParam loose(&other, nullptr, "Loose");
    EXPECT_EQ(loose.GetOwner(), &other);
    loose.SetOwner(&function);
    EXPECT_EQ(loose.GetOwner(), &function);
    loose.SetOwner(nullptr);
    EXPECT_EQ(loose.GetOwner(), nullptr);
    EXPECT_EQ(loose.GetParent(), nullptr);
}

// One row of ValueOfAText: the text to read, the bit length that masks the result and the number
// expected, always within 32 bits.
struct ValueCase {
    const char* text;
    uint32_t bitLength;
    uint32_t value;
};

TEST(DiagParam, ValueOfAText)
{
    // A text is read whole or gives 0: a hex prefix must be "0x" in lower case with digits after
    // it, integer suffixes such as UL are allowed, spaces are not. The number is then cut to the
    // mask of its bits: "0x1F" in 4 bits is 31 & 15 = 15, and "-1" in 8 bits is 255. The mask has
    // at most 32 bits, so 4294967297, which is 2^32 + 1, gives 1. 2^64 - 1 still gives its low
    // bits, while 2^64 gives 0.
    const ValueCase cases[] = {
        {"0x1F", 8, 31},
        {"31", 8, 31},
        {"31UL", 8, 31},
        {"31ull", 8, 31},
        {"1F", 8, 0},
        {"", 8, 0},
        {"0x1F", 4, 15},
        {"-1", 8, 255},
        {"-1", 32, 0xFFFFFFFF},
        {"-1", 40, 0xFFFFFFFF},
        {"-", 8, 0},
        {"0x", 8, 0},
        {"0X1F", 8, 0},
        {"18446744073709551615", 32, 0xFFFFFFFF},
        {"18446744073709551616", 32, 0},
        {"0x10000000000000000", 32, 0},
        {"0xFFFFFFFFFFFFFFFF", 16, 0xFFFF},
        {" 31", 8, 0},
        {"31 ", 8, 0},
        {"4294967296", 32, 0},
        {"4294967297", 32, 1},
        {"0x1F", 0, 0},
    };
    for (const ValueCase& c : cases) {
        CParam param(nullptr, nullptr, "P");
        param.bitLength = c.bitLength;
        // The same text goes into the value and the default, since both must be read by the same
        // rules and cut by the same mask.
        param.valueStr = c.text;
        param.defaultValueStr = c.text;
        EXPECT_EQ(param.GetValue(0), c.value) << '"' << c.text << "\" with " << c.bitLength << " bits";
        EXPECT_EQ(param.GetDefaultValue(), c.value) << '"' << c.text << "\" as default";
    }
}

TEST(DiagParam, BitMask)
{
    // Up to 32 bits the mask is 2^n - 1, such as 15 for 4 bits; longer lengths keep the full
    // 32-bit mask. Lengths 32 and 33 are the edge, because shifting a 32-bit one by 32 or more is
    // undefined in C++ and the formula cannot be used there as it stands.
    const struct {
        uint32_t bitLength;
        uint32_t mask;
    } cases[] = {{0, 0}, {1, 1}, {4, 15}, {31, 0x7FFFFFFF}, {32, 0xFFFFFFFF}, {33, 0xFFFFFFFF}, {64, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        CParam param(nullptr, nullptr, "P");
        param.bitLength = c.bitLength;
        EXPECT_EQ(param.GetBitMask(), c.mask) << c.bitLength << " bits";
    }

    CParam param(nullptr, nullptr, "P");
    // Unlike the direct writes to bitLength above, this goes through the setter. From here on a
    // mask of 15 is stored, and a later change of the length does not renew it.
    param.SetBitLength(4);
    EXPECT_EQ(param.GetBitMask(), 15u);
    param.SetBitLength(8);
    EXPECT_EQ(param.GetBitMask(), 15u) << "a stored mask stays";
    // A stored mask of 0 means that none is stored. The next read computes 255 from the 8 bits, so
    // a mask that blanks out every bit cannot be set this way.
    param.SetBitMask(0);
    EXPECT_EQ(param.GetBitMask(), 255u) << "no stored mask: computed anew";
    // A stored mask replaces the one of the bit length and is applied in place: 0xFF & 0xF0 is
    // 0xF0, not shifted down to 0x0F.
    param.SetBitMask(0xF0);
    param.valueStr = "0xFF";
    EXPECT_EQ(param.GetValue(0), 0xF0u);
}

TEST(DiagParam, ValueTextRefresh)
{
    // One child: the child's text, even after the parameter's own was set.
    CParam structure(nullptr, nullptr, "S");
    structure.bitLength = 8;
    CParam* child = structure.AddChild(MakeParam({"C", 8, 0, 0, 1, "0x12"}));
    EXPECT_EQ(child->GetParentParam(), &structure);
    // With exactly one child the parameter acts as a wrapper. The text set here is replaced by the
    // child's "0x12" when it is next read, and GetValue follows the same text: 0x12, not 7.
    structure.SetValueStr("7");
    EXPECT_STREQ(structure.GetValueStr(), "0x12");
    EXPECT_EQ(structure.GetValue(0), 0x12u);
    // This pointer is used again after another GetValueStr call. Callers may hold such a pointer
    // across reads, so a refresh that changes nothing must not free or move the text.
    const char* shown = structure.GetValueStr();
    EXPECT_STREQ(structure.GetValueStr(), "0x12");
    EXPECT_STREQ(shown, "0x12") << "a refresh to the same text leaves the text where it was shown";

    // Two children: the parameter's own text.
    structure.AddChild(MakeParam({"D", 8, 1, 0, 1, "3"}));
    structure.SetValueStr("7");
    EXPECT_STREQ(structure.GetValueStr(), "7");

    // An empty text with a value table: the first entry's start.
    CParam keyed(nullptr, nullptr, "K");
    // The refresh writes the entry's start unmasked, as decimal text: 0x1F becomes "31". Only
    // GetValue applies the 4-bit mask, giving 31 & 15 = 15, so text and value differ on purpose
    // here.
    keyed.bitLength = 4;
    keyed.AddVTabValue(std::make_unique<CVTabValue>("a", 0x1F, 0x20));
    keyed.AddVTabValue(std::make_unique<CVTabValue>("b", 3, 3));
    EXPECT_STREQ(keyed.GetValueStr(), "31");
    EXPECT_EQ(keyed.GetValue(0), 15u) << "masked";
    // The first entry's start only fills an empty text. Once a text is set it stays, whether or
    // not it belongs to the first entry.
    keyed.SetValueStr("3");
    EXPECT_STREQ(keyed.GetValueStr(), "3");
    EXPECT_STREQ(keyed.GetDefaultValueStr(), "") << "the default text is not refreshed";
}

TEST(DiagParam, FindVTabTextTakesTheLastMatch)
{
    CParam param(nullptr, nullptr, "P");
    // The two ranges overlap at 5: both "low" (0 to 9) and "five" match, and the entry added later
    // wins. The order of the entries is therefore part of their meaning, and a lookup that stopped
    // at the first match would answer "low".
    param.AddVTabValue(std::make_unique<CVTabValue>("low", 0, 9));
    param.AddVTabValue(std::make_unique<CVTabValue>("five", 5, 5));
    EXPECT_EQ(param.AddVTabValue(nullptr), nullptr);
    const struct {
        uint32_t value;
        const char* text;
    } cases[] = {{5, "five"}, {0, "low"}, {9, "low"}, {10, nullptr}, {0xFFFFFFFF, nullptr}};
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails unless FindVTabText
        // writes the flag both when it finds an entry and when it finds none.
        bool found = !c.text;
        const char* text = param.FindVTabText(c.value, &found);
        EXPECT_EQ(found, c.text != nullptr) << c.value;
        if (c.text != nullptr) {
            EXPECT_STREQ(text, c.text) << c.value;
        } else {
            EXPECT_EQ(text, nullptr) << c.value;
        }
    }
    // The found flag is optional: with null the text alone gives the answer, and null as the text
    // means no entry.
    EXPECT_STREQ(param.FindVTabText(5, nullptr), "five");
}

// A signed parameter's value and entry limits are numbers of its bits: a
// limit within them their two's complement, one beyond them (a negative
// limit read as 32 bits) a 32-bit one.
TEST(DiagParam, SignedEntriesHoldSignedNumbers)
{
    // In 8 bits 0xFE is 254 - 256 = -2. 0xFFFFFFFE does not fit 8 bits, so it is read as a 32-bit
    // number and is -2 as well, while 0x100 is 256. With 0 bits the limit is unsigned and stays as
    // it is. The number is 64 bits wide because the results run from -32768 to 4294967295, more
    // than a 32-bit type can hold.
    const struct {
        uint32_t limit;
        uint32_t bits;
        int64_t number;
    } limits[] = {
        {0xFE, 8, -2}, {0x7F, 8, 127}, {0x80, 8, -128}, {0xFFFFFFFE, 8, -2}, {0x100, 8, 256},
        {0x8000, 16, -32768}, {0xFFFFFFFF, 32, -1}, {0x7FFFFFFF, 32, 2147483647}, {0xFE, 0, 254},
        {0xFFFFFFFF, 0, 4294967295},
    };
    for (const auto& c : limits) {
        EXPECT_EQ(CVTabValue::LimitNumber(c.limit, c.bits), c.number) << c.limit << " in " << c.bits << " bits";
    }

    CParam key(nullptr, nullptr, "Key");
    key.isKey = true;
    key.bitLength = 8;
    // The type is a 32-bit one but the parameter has 8 bits. SignedValueBits takes the parameter's
    // own length, so 0xFE is read as -2 and not as 254.
    key.dataTypeCode = static_cast<uint32_t>(ParamDataType::Int32);
    // As signed numbers this entry runs from -2 to 3, although its start is the larger bit
    // pattern. The next one is -3 given in 32 bits and matches the 8-bit value 0xFD. The third
    // runs from 1 down to 0 and holds nothing, so value 1 still finds "span" although "none" comes
    // later.
    key.AddVTabValue(std::make_unique<CVTabValue>("span", 0xFE, 0x03));
    key.AddVTabValue(std::make_unique<CVTabValue>("minus", 0xFFFFFFFD, 0xFFFFFFFD));
    key.AddVTabValue(std::make_unique<CVTabValue>("none", 1, 0));
    EXPECT_EQ(key.SignedValueBits(), 8u);
    const struct {
        uint32_t value;
        const char* text;
    } values[] = {{0xFE, "span"}, {0xFF, "span"}, {0, "span"}, {3, "span"}, {4, nullptr}, {0xFD, "minus"},
                  {1, "span"}};
    for (const auto& c : values) {
        const char* text = key.FindVTabText(c.value, nullptr);
        EXPECT_STREQ(text != nullptr ? text : "(none)", c.text != nullptr ? c.text : "(none)") << c.value;
    }
    // A key has no case parameters to select. SelectCase writes the start of the chosen entry into
    // the key's own text, as a signed decimal here, and returns the key itself.
    EXPECT_EQ(key.SelectCase(0), &key);
    EXPECT_STREQ(key.GetValueStr(), "-2");
    EXPECT_EQ(key.SelectCase(1), &key);
    EXPECT_STREQ(key.GetValueStr(), "-3");
    EXPECT_EQ(key.SelectCase(2), &key);
    EXPECT_STREQ(key.GetValueStr(), "-3") << "an entry of no value sets nothing";

    // The same limits of an unsigned key are unsigned numbers.
    key.dataTypeCode = static_cast<uint32_t>(ParamDataType::Uint32);
    EXPECT_EQ(key.SignedValueBits(), 0u);
    EXPECT_EQ(key.FindVTabText(0xFF, nullptr), nullptr);
    EXPECT_EQ(key.SelectCase(0), &key);
    EXPECT_STREQ(key.GetValueStr(), "-3") << "0xFE to 0x03 holds no unsigned value";
    // The flag alone is enough: the key counts as signed although its type code still says Uint32.
    key.isSigned = true;
    EXPECT_EQ(key.SignedValueBits(), 8u) << "signed by its flag";
}

// Only a field whose value is its number of items, and the count of such
// items that the message holds, report the most items the field sends: 65535,
// and at most the field's maximum where its file gives one. Every other
// parameter's value is one of its bits.
TEST(DiagParam, MaxItemCount)
{
    // hasMaximum is needed because arraySizeMax is 1 even when no maximum was given: the first
    // rows have 1 there and still allow 65535. A given maximum counts even when it is 0, and one
    // of 70000 is cut to 65535. For the other kinds 0 means that the value is no number of items.
    const struct {
        ParamFieldKind kind;
        bool hasMaximum;
        uint32_t maximum;
        uint32_t most;
    } cases[] = {
        {ParamFieldKind::SetCountItems, false, 1, 65535}, {ParamFieldKind::EndMarked, false, 1, 65535},
        {ParamFieldKind::ItemCount, false, 1, 65535},     {ParamFieldKind::SetCountItems, true, 2, 2},
        {ParamFieldKind::SetCountItems, true, 0, 0},      {ParamFieldKind::SetCountItems, true, 70000, 65535},
        {ParamFieldKind::Items, false, 1, 0},             {ParamFieldKind::EndOfPdu, false, 1, 0},
        {ParamFieldKind::Fixed, false, 1, 0},             {ParamFieldKind::Fixed, true, 2, 0},
    };
    for (const auto& c : cases) {
        CParam param(nullptr, nullptr, "F");
        param.bitLength = 8;
        param.fieldKind = c.kind;
        param.hasItemMaximum = c.hasMaximum;
        param.arraySizeMax = c.maximum;
        EXPECT_EQ(param.GetMaxItemCount(), c.most) << static_cast<int>(c.kind) << " " << c.maximum;
    }

    // The count of counted items and a CANdela list's count component take
    // their field's, which is at most what the count's bits code; a
    // component that names a list of another message, or none, counts
    // nothing.
    CUDSFunction message(nullptr);
    // A field of this kind holds its count as the first child and the item as the second. Only the
    // count takes the field's bound; the item next to it reports 0.
    CParam* field = message.AddParam(std::make_unique<CParam>(nullptr, nullptr, "field"));
    field->fieldKind = ParamFieldKind::ItemCount;
    CParam* count = field->AddChild(std::make_unique<CParam>(nullptr, nullptr, "NumberOfItems"));
    count->bitLength = 16;
    field->AddChild(std::make_unique<CParam>(nullptr, nullptr, "Item"));
    EXPECT_EQ(count->GetMaxItemCount(), 65535u);
    EXPECT_EQ(field->GetChildren()[1]->GetMaxItemCount(), 0u) << "the item";
    // This count stands beside its list in the message and not inside it, so the two find each
    // other by the same countId. Until a list with "c" is added the count has nothing to count and
    // reports 0.
    CParam* counter = message.AddParam(std::make_unique<CParam>(nullptr, nullptr, "n"));
    counter->bitLength = 8;
    counter->Coding().countId = "c";
    EXPECT_EQ(counter->GetMaxItemCount(), 0u) << "no list names it";
    CParam* list = message.AddParam(std::make_unique<CParam>(nullptr, nullptr, "list"));
    list->fieldKind = ParamFieldKind::SetCountItems;
    // Eight bits could count to 255, so the 7 comes from the list's own maximum, and list and
    // count must agree on it.
    list->hasItemMaximum = true;
    list->arraySizeMax = 7;
    list->Coding().countId = "c";
    EXPECT_EQ(counter->GetMaxItemCount(), 7u);
    EXPECT_EQ(list->GetMaxItemCount(), 7u);
}

// A count's bits bound the items of its field: the most items whose coded
// number they hold, through the count's scaling.
TEST(DiagParam, MaxItemCountOfTheCountsBits)
{
    // An item count n is coded as (n - offset) * divisor and must fit the count's bits. With 8
    // bits and divisor 2, 127 is coded 254 and fits. With offset 1, 256 items are coded 255. With
    // 16 bits and offset -10, 65525 items are coded 65535. A signed 8-bit count ends at 127, and
    // 65535 stays the cap for a 32-bit one. A field maximum applies where it is smaller.
    const struct {
        const char* name;
        uint32_t bits;
        bool isSigned;
        double offset;    // physical = coded / divisor + offset, where either is not the default
        double divisor;
        uint32_t maximum; // the field's maximum, where not 0
        uint32_t most;
    } cases[] = {
        {"4 bits", 4, false, 0, 1, 0, 15},
        {"8 bits", 8, false, 0, 1, 0, 255},
        {"16 bits", 16, false, 0, 1, 0, 65535},
        {"32 bits", 32, false, 0, 1, 0, 65535},
        {"8 bits, physical = coded + 1", 8, false, 1, 1, 0, 256},
        // 128 would be coded 256, past the bits.
        {"8 bits, physical = coded / 2", 8, false, 0, 2, 0, 127},
        {"8 bits, physical = coded / 2, a maximum of 9", 8, false, 0, 2, 9, 9},
        // No number of items up to 65535 is coded in 16 bits.
        {"16 bits, offset 10^19", 16, false, 1e19, 1, 0, 0},
        {"16 bits, offset -10", 16, false, -10, 1, 0, 65525},
        {"8 bits, signed", 8, true, 0, 1, 0, 127},
        {"8 bits, a maximum of 9", 8, false, 0, 1, 9, 9},
        {"no bits", 0, false, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        CUDSFunction message(nullptr);
        CParam* field = message.AddParam(std::make_unique<CParam>(nullptr, nullptr, "field"));
        field->fieldKind = ParamFieldKind::ItemCount;
        // A maximum of 0 in the table means that none is given. The flag stays off then, and the 0
        // written to arraySizeMax has no say.
        field->hasItemMaximum = c.maximum != 0;
        field->arraySizeMax = c.maximum;
        CParam* count = field->AddChild(std::make_unique<CParam>(nullptr, nullptr, "NumberOfItems"));
        count->bitLength = c.bits;
        count->isSigned = c.isSigned;
        // Without scaling the coding is left alone, so linearConversion stays 0 and the default
        // offset of 1 does not apply. When either value differs, all four are written, since the
        // rows with offset 0 must overwrite that default.
        if (c.offset != 0 || c.divisor != 1) {
            ParamCoding& coding = count->Coding();
            coding.linearConversion = 1;
            coding.factor = 1;
            coding.divisor = c.divisor;
            coding.offset = c.offset;
        }
        field->AddChild(std::make_unique<CParam>(nullptr, nullptr, "Item"));
        // Asked before LinkItemCounts, so the field has to find its count by itself here. Field
        // and count must give the same bound, whichever is asked.
        EXPECT_EQ(field->GetMaxItemCount(), c.most) << c.name;
        EXPECT_EQ(count->GetMaxItemCount(), c.most) << c.name;
        // Linked, as a message read is, the bound stays.
        message.LinkItemCounts();
        EXPECT_EQ(field->GetMaxItemCount(), c.most) << c.name << ", linked";
        EXPECT_EQ(count->GetMaxItemCount(), c.most) << c.name << ", linked";
        // More than the bound sends the bound, with its count saying so.
        field->SetValueStr("200");
        // ItemsToSend gives the items that really go out together with the coded count for them.
        // For 8 bits and divisor 2, 200 is cut to 127 and coded as 254, and CountOfCoded turns 254
        // back into 127. If the two were limited separately, the message would announce a
        // different number than it carries.
        const CParam::SentItems sent = field->ItemsToSend();
        EXPECT_EQ(sent.items, std::min<uint64_t>(200, c.most)) << c.name;
        // With no bits, or with no item count that can be coded, there is no coded number to turn
        // back, so only the 0 items are checked.
        if (c.bits > 0 && c.most > 0) {
            EXPECT_EQ(count->CountOfCoded(sent.coded), sent.items) << c.name;
        }
    }

    // An edit of a linked count's bits gives it the bound of its new bits.
    CUDSFunction message(nullptr);
    CParam* field = message.AddParam(std::make_unique<CParam>(nullptr, nullptr, "field"));
    field->fieldKind = ParamFieldKind::ItemCount;
    CParam* count = field->AddChild(std::make_unique<CParam>(nullptr, nullptr, "NumberOfItems"));
    count->bitLength = 8;
    ParamCoding& coding = count->Coding();
    coding.linearConversion = 1;
    coding.factor = 1;
    coding.divisor = 2;
    // The default offset is 1, so it has to be cleared for the count to be a plain half of the
    // coded number.
    coding.offset = 0;
    field->AddChild(std::make_unique<CParam>(nullptr, nullptr, "Item"));
    message.LinkItemCounts();
    EXPECT_EQ(field->GetMaxItemCount(), 127u);
    // Linking must not freeze the bound. In 4 bits, 7 items are coded 14 and fit, while 8 would be
    // coded 16, so the bound drops from 127 to 7 without another LinkItemCounts call.
    count->SetBitLength(4);
    EXPECT_EQ(field->GetMaxItemCount(), 7u);
}

TEST(DiagParam, CountLinksFollowTheOrderOfTheParameters)
{
    // Two lists name the count "c": it counts the first in the message's
    // order, which sorting by position changes.
    CUDSFunction message(nullptr);
    message.AddParam(MakeParam({"SID", 8, 0, 0, 1, "0x22"}));
    CParam* count = message.AddParam(MakeParam({"n", 8, 1, 0, 1, "1"}));
    count->Coding().countId = "c";
    // Added before "earlier" although it lies behind it, at byte 3 against byte 2. The order of
    // adding and the order of the bytes thus name different lists as the first.
    CParam* later = message.AddParam(MakeParam({"later", 8, 3, 0, 1, ""}));
    CParam* earlier = message.AddParam(MakeParam({"earlier", 8, 2, 0, 1, ""}));
    for (CParam* list : {later, earlier}) {
        list->fieldKind = ParamFieldKind::SetCountItems;
        list->Coding().countId = "c";
    }
    // Checks the link from both ends: the count names the field, and the field names the count.
    // The other list must end up without a count even though it has the same countId, and neither
    // the field nor the first parameter may pass for a counter.
    const auto expectCounts = [&](const CParam* field, const CParam* other, const char* when) {
        EXPECT_TRUE(count->IsItemCounter()) << when;
        EXPECT_EQ(count->CountedField(), field) << when;
        EXPECT_EQ(field->ItemCountParam(), count) << when;
        EXPECT_EQ(other->ItemCountParam(), nullptr) << when;
        EXPECT_FALSE(field->IsItemCounter()) << when;
        EXPECT_FALSE(message.GetParams()[0]->IsItemCounter()) << when;
    };
    // No link has been made yet, so the answers come from a search through the message. That
    // search has to pick the same list as the link made next.
    expectCounts(later, earlier, "searched before any link");
    message.LinkItemCounts();
    expectCounts(later, earlier, "linked in the order read");
    // LinkItemCounts is not called again after this. Sorting has to renew the links itself, or the
    // count would still name "later".
    message.SortParamsByPosition();
    expectCounts(earlier, later, "linked again when sorted");

    const std::unique_ptr<CUDSFunction> copy = CUDSFunction::Copy(nullptr, message);
    const CParam::ParamList& copied = copy->GetParams();
    // Stops the test here on a wrong size, because the next lines index the list. After the sort
    // the order is SID, n, earlier, later.
    ASSERT_EQ(copied.size(), 4u);
    // The count link is a pointer between parameters. Taken over as it is, it would lead from the
    // copy into the source message, so it has to be made anew within the copy.
    EXPECT_EQ(copied[1]->CountedField(), copied[2].get()) << "a copy links its own parameters";
    EXPECT_EQ(copied[2]->ItemCountParam(), copied[1].get());
    unsigned char original[8] = {};
    unsigned char copyBytes[8] = {};
    ASSERT_EQ(message.Encode(original, sizeof original), 4u);
    ASSERT_EQ(copy->Encode(copyBytes, sizeof copyBytes), 4u);
    // The strings are built from a byte range and not from a C string, so zero bytes are compared
    // as well.
    EXPECT_EQ(std::string(original, original + 4), std::string(copyBytes, copyBytes + 4));
}

TEST(DiagParam, SelectCase)
{
    CParam key(nullptr, nullptr, "Key");
    key.isKey = true;
    // For a key the entries of the value table count as its cases. Selecting the second writes the
    // start of its range, 0x20, as "32".
    key.AddVTabValue(std::make_unique<CVTabValue>("a", 0x10, 0x10));
    key.AddVTabValue(std::make_unique<CVTabValue>("b", 0x20, 0x2F));
    EXPECT_EQ(key.GetCaseCount(), 2u);
    EXPECT_EQ(key.SelectCase(1), &key);
    EXPECT_STREQ(key.GetValueStr(), "32");
    EXPECT_EQ(key.SelectCase(2), &key);
    EXPECT_STREQ(key.GetValueStr(), "32") << "out of range changes nothing";

    // A conditional parameter has real case parameters. SelectCase returns the chosen one and
    // gives its length to the parameter, so the 8 bits set here become 24 and then 16.
    CParam mux(nullptr, nullptr, "Mux");
    mux.isConditional = true;
    mux.bitLength = 8;
    CParam* first = mux.AddCase(MakeParam({"A", 16, 0, 0, 1, ""}));
    CParam* second = mux.AddCase(MakeParam({"B", 24, 0, 0, 1, ""}));
    EXPECT_EQ(mux.AddCase(nullptr), nullptr);
    EXPECT_EQ(first->GetParentParam(), &mux);
    EXPECT_EQ(mux.GetCaseCount(), 2u);
    EXPECT_EQ(mux.SelectCase(1), second);
    EXPECT_EQ(mux.GetBitLength(), 24u);
    EXPECT_EQ(mux.SelectCase(0), first);
    EXPECT_EQ(mux.GetBitLength(), 16u);
    // An index out of range returns the parameter itself, not null, and leaves the length of the
    // last choice. A caller that needs to know whether a case was chosen must compare the result
    // with the parameter.
    EXPECT_EQ(mux.SelectCase(5), &mux);
    EXPECT_EQ(mux.GetBitLength(), 16u);

    EXPECT_TRUE(mux.RemoveCase(first));
    // The case has left the list by now, so the same pointer gives false and removes nothing. The
    // remaining case has moved up to index 0.
    EXPECT_FALSE(mux.RemoveCase(first));
    EXPECT_EQ(mux.GetCase(0), second);

    // Being neither key nor conditional, this one has nothing to select: it returns itself, and
    // its case count is 0.
    CParam plain(nullptr, nullptr, "Plain");
    EXPECT_EQ(plain.SelectCase(0), &plain);
    EXPECT_EQ(plain.GetCaseCount(), 0u);
}

TEST(DiagParam, ParseParamDataType)
{
    // Names are matched without regard to case, as "a_uint8" and "Utf" show. "asc" and "ascii" are
    // known but "ascx" is not, so a matching beginning is not enough. A bare "uint" is a byte
    // field and not an integer. The signed flag is also set for text and float types. An unknown
    // name gives None and leaves the length at 0.
    const struct {
        const char* text;
        ParamDataType code;
        uint32_t defaultBits;
        bool isSigned;
    } cases[] = {
        {"A_UINT32", ParamDataType::Uint32, 32, false},
        {"A_INT16", ParamDataType::Int16, 16, true},
        {"uint", ParamDataType::ByteField, 8, false},
        {"asc", ParamDataType::Ascii, 8, true},
        {"A_FLOAT64", ParamDataType::Float64, 64, true},
        {"A_UNICODE2STRING", ParamDataType::None, 0, false},
        {"STRUCT", ParamDataType::Struct, 0, false},
        {"a_uint8", ParamDataType::Uint8, 8, false},
        {"A_INT8", ParamDataType::Int8, 8, true},
        {"A_UINT16", ParamDataType::Uint16, 16, false},
        {"A_INT32", ParamDataType::Int32, 32, true},
        {"A_UINT64", ParamDataType::Uint64, 64, false},
        {"A_INT64", ParamDataType::Int64, 64, true},
        {"A_ASCIISTRING", ParamDataType::Ascii, 8, true},
        {"ascii", ParamDataType::Ascii, 8, true},
        {"ascx", ParamDataType::None, 0, false},
        {"A_BYTEFIELD", ParamDataType::ByteField, 8, false},
        {"A_UTF8STRING", ParamDataType::Utf8String, 8, true},
        {"Utf", ParamDataType::Utf8String, 8, true},
        {"A_UTF16STRING", ParamDataType::Utf16String, 16, true},
        {"A_FLOAT32", ParamDataType::Float32, 32, true},
        {"float", ParamDataType::Float32, 32, true},
        {"double", ParamDataType::Float64, 64, true},
        {"", ParamDataType::None, 0, false},
    };
    for (const auto& c : cases) {
        CParam param(nullptr, nullptr, "P");
        EXPECT_EQ(ParseParamDataType(param, c.text), static_cast<uint32_t>(c.code)) << c.text;
        EXPECT_EQ(param.bitLength, c.defaultBits) << c.text;
        EXPECT_EQ(param.isSigned, c.isSigned) << c.text;

        // The second parameter already has a length, as one has when its size was read before its
        // type. The type code is still returned, but the 12 bits and the signed flag must not be
        // replaced by the type's defaults.
        CParam sized(nullptr, nullptr, "P");
        sized.bitLength = 12;
        EXPECT_EQ(ParseParamDataType(sized, c.text), static_cast<uint32_t>(c.code)) << c.text;
        EXPECT_EQ(sized.bitLength, 12u) << c.text << ": a length already set stays";
        EXPECT_FALSE(sized.isSigned) << c.text << ": and so does the signed flag";
    }
}

TEST(DiagParam, CompleteDataType)
{
    // The base type is the smallest of 8, 16, 32 or 64 bits that holds the length: 12 bits give
    // UINT16, 33 signed bits give INT64. Longer ones get the plain "UINT". An array of more than
    // one item adds its size, as in "UINT16[4]". A base type already present is kept and only
    // supplies the code. A length of 0, or one that is negative as a signed number, leaves
    // everything empty.
    const struct {
        const char* name;
        uint32_t bitLength;
        bool isSigned;
        uint32_t arraySizeMax;
        const char* baseDataType; // before
        const char* expectedBase;
        uint32_t code;
        const char* dataType;
    } cases[] = {
        {"unsigned 12 bits", 12, false, 1, "", "UINT16", 3, "UINT16"},
        {"array of 4", 12, false, 4, "", "UINT16", 3, "UINT16[4]"},
        {"signed 8", 8, true, 1, "", "INT8", 2, "INT8"},
        {"unsigned 1", 1, false, 1, "", "UINT8", 1, "UINT8"},
        {"signed 33", 33, true, 1, "", "INT64", 8, "INT64"},
        {"longer than 64", 65, false, 1, "", "UINT", 16, "UINT"},
        {"base type kept", 8, false, 2, "A_ASCIISTRING", "A_ASCIISTRING", 11, "A_ASCIISTRING[2]"},
        {"no length", 0, false, 4, "", "", 0, ""},
        {"negative as signed", 0x80000000u, false, 1, "", "", 0, ""},
    };
    for (const auto& c : cases) {
        CParam param(nullptr, nullptr, "P");
        param.bitLength = c.bitLength;
        param.isSigned = c.isSigned;
        param.arraySizeMax = c.arraySizeMax;
        param.baseDataType = c.baseDataType;
        param.CompleteDataType();
        EXPECT_EQ(param.baseDataType, c.expectedBase) << c.name;
        EXPECT_EQ(param.dataTypeCode, c.code) << c.name;
        EXPECT_EQ(param.dataType, c.dataType) << c.name;
    }

    // A code already set stays; the length comes from the children.
    CParam structure(nullptr, nullptr, "S");
    // This code does not fit the UINT16 text expected below, so the check shows that the code is
    // kept while the texts are still filled in.
    structure.dataTypeCode = 14;
    structure.AddChild(MakeParam({"A", 8, 0, 0, 1, ""}));
    // B has no length of its own, so the sum goes one level deeper: 8 bits of A and 4 + 4 from C
    // and D make 16.
    CParam* inner = structure.AddChild(MakeParam({"B", 0, 1, 0, 1, ""}));
    inner->AddChild(MakeParam({"C", 4, 0, 0, 1, ""}));
    inner->AddChild(MakeParam({"D", 4, 0, 4, 1, ""}));
    EXPECT_EQ(structure.ComputeBitLength(), 16u);
    EXPECT_EQ(structure.bitLength, 0u) << "ComputeBitLength stores nothing";
    structure.CompleteDataType();
    EXPECT_EQ(structure.bitLength, 16u);
    EXPECT_EQ(structure.dataTypeCode, 14u);
    EXPECT_EQ(structure.dataType, "UINT16");
}

TEST(DiagParam, SumChildBitLengths)
{
    CParam structure(nullptr, nullptr, "S");
    // A leftover length, which the sum has to replace and not add to.
    structure.bitLength = 99;
    // Each child counts its bits times its smallest array size. A gives 8 * 3 = 24. B has a
    // smallest size of 0 but still counts once and gives 4. C has a largest size of 0, so its
    // smallest size of 5 is ignored and it gives 2. The sum is 30 bits, which need a UINT32.
    structure.AddChild(MakeParam({"A", 8, 0, 0, 1, ""}))->arraySizeMin = 3;
    structure.AddChild(MakeParam({"B", 4, 0, 0, 1, ""}))->arraySizeMin = 0;
    CParam* noMax = structure.AddChild(MakeParam({"C", 2, 0, 0, 1, ""}));
    noMax->arraySizeMin = 5;
    noMax->arraySizeMax = 0;
    structure.SumChildBitLengths();
    EXPECT_EQ(structure.bitLength, 8u * 3 + 4 + 2);
    EXPECT_EQ(structure.baseDataType, "UINT32");

    // Sizes from a file: 64-bit arithmetic, array sizes capped, length saturated.
    CParam huge(nullptr, nullptr, "H");
    // In 32-bit arithmetic this product would wrap around to 1 and pass for a tiny parameter. The
    // length has to stop at the largest 32-bit number.
    huge.AddChild(MakeParam({"A", 0xFFFFFFFF, 0, 0, 1, ""}))->arraySizeMin = 0xFFFFFFFF;
    huge.SumChildBitLengths();
    EXPECT_EQ(huge.bitLength, std::numeric_limits<uint32_t>::max());
}

TEST(DiagParam, ScalingLimitsAndSizes)
{
    CParam param(nullptr, nullptr, "P");
    // The three sevens match no default, so a write by GetLinearScaling without the flag would be
    // seen.
    double factor = 7;
    double divisor = 7;
    double offset = 7;
    EXPECT_EQ(param.GetLinearScaling(&factor, &divisor, &offset), 0u);
    EXPECT_EQ(factor, 7.0) << "nothing written without the flag";
    param.Coding().linearConversion = 1;
    param.Coding().factor = 2;
    param.Coding().divisor = 4;
    param.Coding().offset = -1;
    EXPECT_EQ(param.GetLinearScaling(&factor, &divisor, &offset), 1u);
    EXPECT_EQ(factor, 2.0);
    EXPECT_EQ(divisor, 4.0);
    EXPECT_EQ(offset, -1.0);
    // Each output is optional. With three null pointers the call only tells whether a linear
    // conversion is set.
    EXPECT_EQ(param.GetLinearScaling(nullptr, nullptr, nullptr), 1u);

    uint32_t lower = 99;
    uint32_t upper = 99;
    // Only the upper limit is set, and the lower one is still 0. A 0 there counts as not given:
    // GetRangeLimits returns false and leaves both outputs alone. A range from 0 to 10 is
    // therefore not reported.
    param.Coding().upperLimit = 10;
    EXPECT_FALSE(param.GetRangeLimits(&lower, &upper));
    EXPECT_EQ(lower, 99u);
    EXPECT_EQ(upper, 99u);
    param.Coding().lowerLimit = 1;
    EXPECT_TRUE(param.GetRangeLimits(&lower, &upper));
    EXPECT_EQ(lower, 1u);
    EXPECT_EQ(upper, 10u);

    EXPECT_FALSE(param.IsVariableLength()) << "(1, 1)";
    // The length varies because the smallest and the largest array size now differ, 1 against 8.
    param.arraySizeMax = 8;
    EXPECT_TRUE(param.IsVariableLength()) << "(1, 8)";
}

// The lists and the coding a parameter makes in any order keep each other:
// making the one keeps what the other holds, a copy has both, removing
// entries keeps the coding, and a DiagnoseLib read replaces each by what
// the element has.
TEST(DiagParam, ListsAndCodingKeepEachOther)
{
    // One row of the table: each letter in steps is carried out in turn, so a string fixes both
    // what is made and in which order.
    struct Case {
        const char* name;
        const char* steps; // c: a coding write, k: a child, a: a case, v: a value-table entry
    };
    const Case cases[] = {
        {"neither", ""},
        {"coding only", "c"},
        {"lists only", "kav"},
        {"coding, then lists", "ckav"},
        {"lists, then coding", "kavc"},
        {"an entry, the coding, a child", "vck"},
        {"coding twice around a case", "cac"},
    };
    for (const Case& c : cases) {
        const std::string steps = c.steps;
        const auto has = [&steps](char step) { return steps.find(step) != std::string::npos; };
        CParam param(nullptr, nullptr, "P");
        for (char step : steps) {
            switch (step) {
            case 'c':
                param.Coding().linearConversion = 1;
                param.Coding().factor = 2;
                // Adds to the limit instead of setting it, so a second coding step has to find
                // what the first one left. For "cac" the limit must be 10; had the case between
                // them dropped the coding, it would be 5.
                param.Coding().upperLimit += 5;
                break;
            case 'k':
                param.AddChild(NewParam("K"));
                break;
            case 'a':
                param.AddCase(NewParam("A"));
                break;
            default:
                param.AddVTabValue(std::make_unique<CVTabValue>("v", 1, 2));
                break;
            }
        }
        // Five for every coding step in the row: 5 for "ckav", 10 for "cac", 0 without any.
        const uint32_t limit = static_cast<uint32_t>(5 * std::count(steps.begin(), steps.end(), 'c'));
        // Compares a parameter with the parts it should have. A missing coding must read as the
        // defaults, and each member's parent must be the parameter passed in, which catches a copy
        // whose members still point to the source.
        const auto expectParts = [&](const CParam& p, bool coding, bool lists, const std::string& what) {
            EXPECT_EQ(p.GetCoding().linearConversion, coding ? 1u : 0u) << c.name << ", " << what;
            EXPECT_EQ(p.GetCoding().factor, coding ? 2.0 : 1.0) << c.name << ", " << what;
            EXPECT_EQ(p.GetCoding().upperLimit, coding ? limit : 0u) << c.name << ", " << what;
            // No step writes the offset, so the default of 1 has to appear with a coding as well
            // as without.
            EXPECT_EQ(p.GetCoding().offset, 1.0) << c.name << ", " << what;
            EXPECT_EQ(p.GetChildCount(), lists && has('k') ? 1u : 0u) << c.name << ", " << what;
            EXPECT_EQ(p.GetCases().size(), lists && has('a') ? 1u : 0u) << c.name << ", " << what;
            EXPECT_EQ(p.GetVTabValueCount(), lists && has('v') ? 1u : 0u) << c.name << ", " << what;
            for (const auto& member : p.GetChildren()) {
                EXPECT_EQ(member->GetParentParam(), &p) << c.name << ", " << what;
            }
            for (const auto& member : p.GetCases()) {
                EXPECT_EQ(member->GetParentParam(), &p) << c.name << ", " << what;
            }
        };
        expectParts(param, has('c'), true, "as made");
        const std::unique_ptr<CParam> copy = CParam::Copy(param);
        expectParts(*copy, has('c'), true, "copy");

        // Written and read back into a parameter that had both.
        const std::unique_ptr<NanoXML> written = param.WriteXml();
        auto read = NewParam("R");
        // The reader starts with a coding and a child that the element does not describe. If
        // ReadXml merged instead of replacing, the factor would stay 9 or the old child would be
        // counted too.
        read->Coding().factor = 9;
        read->AddChild(NewParam("Old"));
        ASSERT_TRUE(read->ReadXml(written.get())) << c.name;
        expectParts(*read, has('c'), true, "read back");

        if (has('a')) {
            EXPECT_TRUE(param.RemoveCase(param.GetCase(0))) << c.name;
        }
        if (has('v')) {
            // The entry is removed through the pointer the list holds, since RemoveVTabValue looks
            // for that very object and not for an equal one.
            EXPECT_TRUE(param.RemoveVTabValue(param.GetVTab().front().get())) << c.name;
        }
        // The copy is no case of this parameter, so nothing may be removed, also when the
        // parameter has no cases at all.
        EXPECT_FALSE(param.RemoveCase(copy.get())) << c.name;
        EXPECT_EQ(param.GetCoding().factor, has('c') ? 2.0 : 1.0) << c.name << ", after removals";
        EXPECT_EQ(param.GetCases().size(), 0u) << c.name;
        EXPECT_EQ(param.GetVTabValueCount(), 0u) << c.name;

        // A read of an element with neither drops both; with only the
        // coding, the lists go and the coding stays.
        NanoXML plain;
        plain.name = "Param";
        ASSERT_TRUE(copy->ReadXml(&plain)) << c.name;
        expectParts(*copy, false, false, "read plain");
        // Strips the member elements and leaves the element itself. The coding must survive the
        // read that follows, so it cannot be stored in a child element.
        written->DeleteChildren();
        ASSERT_TRUE(read->ReadXml(written.get())) << c.name;
        expectParts(*read, has('c'), false, "read without members");
    }
}

TEST(DiagParam, ResolveProxy)
{
    CParam param(nullptr, nullptr, "P");
    // The word "proxy" may stand anywhere in the type and in any case: "ShProxy", "PROXYCOMP" and
    // "proxy" all count. The base type set on the next line has to give way to "PROXY".
    param.type = "ShProxy";
    param.baseDataType = "UINT8";
    CParam* child = param.AddChild(NewParam("C"));
    child->type = "PROXYCOMP";
    CParam* plain = param.AddChild(NewParam("D"));
    plain->type = "CONSTCOMP";
    plain->baseDataType = "UINT8";
    // Cases are visited as well as children, so one call on the top parameter covers both lists.
    CParam* selected = param.AddCase(NewParam("K"));
    selected->type = "proxy";
    param.ResolveProxy();
    for (const CParam* proxy : std::vector<const CParam*>{&param, child, selected}) {
        EXPECT_EQ(proxy->baseDataType, "PROXY") << proxy->name;
        EXPECT_EQ(proxy->dataTypeCode, 15u) << proxy->name;
    }
    // A parameter whose type does not name a proxy keeps its base type, and no type code is set
    // for it.
    EXPECT_EQ(plain->baseDataType, "UINT8");
    EXPECT_EQ(plain->dataTypeCode, 0u);
}

TEST(DiagParam, CopyIsDeep)
{
    // Kept on the heap so that it can be destroyed before the copy is looked at.
    auto source = NewParam("Src");
    source->semantic = "SEM";
    source->dataType = "UINT8[2]";
    source->baseDataType = "UINT8";
    source->type = "T";
    source->valueStr = "5";
    source->defaultValueStr = "6";
    source->dtrefId = "DT";
    source->qualifier = "Q";
    source->xmlLocation = "X";
    source->unit = "km";
    // The numbers and flags from here on differ from those checked in Defaults, so a field that
    // Copy left out would show up with its default.
    source->bitLength = 8;
    source->bitPosition = 3;
    source->bytePosition = 4;
    // Agrees with the position above: byte 4 and bit 3 make 4 * 8 + 3 = 35.
    source->startBit = 35;
    source->bitMask = 0x7F;
    source->arraySizeMin = 2;
    source->arraySizeMax = 3;
    source->isVisible = false;
    source->isSigned = true;
    source->isKey = true;
    source->isConditional = true;
    source->isValid = false;
    source->isOptional = true;
    source->Coding().factor = 2;
    source->Coding().divisor = 3;
    source->Coding().offset = 4;
    source->Coding().linearConversion = 1;
    source->Coding().lowerLimit = 5;
    source->Coding().upperLimit = 6;
    source->dataTypeCode = 1;
    source->byteOrder = 2;
    source->displayFormat = 2;
    CParam* child = source->AddChild(NewParam("Child"));
    child->AddChild(NewParam("Grandchild"));
    source->AddCase(NewParam("Case"));
    CVTabValue* entry = source->AddVTabValue(std::make_unique<CVTabValue>("t", 1, 2));
    entry->xmlLocation = "L";

    std::unique_ptr<CParam> copy = CParam::Copy(*source);
    // Destroys the source with its children, case and table entry. Anything the copy merely shared
    // with it would now be gone, so the checks below hold only if the copy owns its parts.
    source.reset();
    // The copy belongs to no parent and no function; whoever asked for it has to add it where it
    // is needed.
    EXPECT_EQ(copy->GetParentParam(), nullptr);
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_EQ(copy->name, "Src");
    EXPECT_EQ(copy->semantic, "SEM");
    EXPECT_EQ(copy->dataType, "UINT8[2]");
    EXPECT_EQ(copy->baseDataType, "UINT8");
    EXPECT_EQ(copy->type, "T");
    EXPECT_EQ(copy->valueStr, "5");
    EXPECT_EQ(copy->defaultValueStr, "6");
    EXPECT_EQ(copy->dtrefId, "DT");
    EXPECT_EQ(copy->qualifier, "Q");
    EXPECT_EQ(copy->xmlLocation, "X");
    EXPECT_EQ(copy->unit, "km");
    EXPECT_EQ(copy->bitLength, 8u);
    EXPECT_EQ(copy->bitPosition, 3);
    EXPECT_EQ(copy->bytePosition, 4);
    EXPECT_EQ(copy->startBit, 35u);
    EXPECT_EQ(copy->bitMask, 0x7Fu);
    EXPECT_EQ(copy->arraySizeMin, 2u);
    EXPECT_EQ(copy->arraySizeMax, 3u);
    EXPECT_FALSE(copy->isVisible);
    EXPECT_TRUE(copy->isSigned);
    EXPECT_TRUE(copy->isKey);
    EXPECT_TRUE(copy->isConditional);
    EXPECT_FALSE(copy->isValid);
    EXPECT_TRUE(copy->isOptional);
    EXPECT_EQ(copy->GetCoding().factor, 2.0);
    EXPECT_EQ(copy->GetCoding().divisor, 3.0);
    EXPECT_EQ(copy->GetCoding().offset, 4.0);
    EXPECT_EQ(copy->GetCoding().linearConversion, 1u);
    EXPECT_EQ(copy->GetCoding().lowerLimit, 5u);
    EXPECT_EQ(copy->GetCoding().upperLimit, 6u);
    EXPECT_EQ(copy->dataTypeCode, 1u);
    EXPECT_EQ(copy->byteOrder, 2u);
    EXPECT_EQ(copy->displayFormat, 2u);
    ASSERT_EQ(copy->GetChildCount(), 1u);
    const CParam* copiedChild = copy->GetChildren().front().get();
    EXPECT_EQ(copiedChild->name, "Child");
    // Parent pointers must lead to the copied parameters on every level, as those of the source
    // have just been destroyed.
    EXPECT_EQ(copiedChild->GetParentParam(), copy.get());
    ASSERT_EQ(copiedChild->GetChildCount(), 1u);
    EXPECT_EQ(copiedChild->GetChildren().front()->GetParentParam(), copiedChild);
    ASSERT_EQ(copy->GetCases().size(), 1u);
    EXPECT_EQ(copy->GetCase(0)->GetParentParam(), copy.get());
    ASSERT_EQ(copy->GetVTabValueCount(), 1u);
    EXPECT_STREQ(copy->GetVTabValue(0)->GetText(), "t");
    EXPECT_EQ(copy->GetVTabValue(0)->GetRangeStart(), 1u);
    EXPECT_EQ(copy->GetVTabValue(0)->GetRangeEnd(), 2u);
    EXPECT_STREQ(copy->GetVTabValue(0)->GetXmlLocation(), "L");
}

TEST(DiagParam, FunctionCopyNamesItsOwner)
{
    // The source function has no service at all, so the owner found in the copy can only come from
    // the argument of Copy.
    CUDSService owner("S");
    auto source = std::make_unique<CUDSFunction>(nullptr);
    source->type = "T";
    source->name = "N";
    source->description = "D";
    source->odxId = "I";
    source->qualifier = "Q";
    source->xmlLocation = "X";
    source->AddParam(MakeParam({"A", 8, 0, 0, 1, "1"}));
    source->AddParam(MakeParam({"B", 8, 1, 0, 1, "2"}));
    std::unique_ptr<CUDSFunction> copy = CUDSFunction::Copy(&owner, *source);
    source.reset();
    EXPECT_EQ(copy->GetOwner(), &owner);
    EXPECT_STREQ(copy->GetType(), "T");
    EXPECT_STREQ(copy->GetName(), "N");
    EXPECT_STREQ(copy->GetDescription(), "D");
    EXPECT_EQ(copy->odxId, "I");
    EXPECT_STREQ(copy->GetQualifier(), "Q");
    EXPECT_STREQ(copy->GetXmlLocation(), "X");
    ASSERT_EQ(copy->GetParamCount(), 2u);
    EXPECT_STREQ(copy->GetParam(1)->GetName(), "B");
    // The parameters were made for the source function, which is gone by now. In the copy they
    // must name the copy as their function.
    EXPECT_EQ(copy->GetParams().front()->GetOwner(), copy.get());
}

TEST(DiagParam, FindVTabRangeByText)
{
    CUDSService service("S");
    // The service has two requests that both know "VIN", with different ranges, and the order in
    // which they are added decides which range is found.
    CUDSFunction* first = service.AddRequest(std::make_unique<CUDSFunction>(nullptr));
    first->AddParam(MakeParam({"SID", 8, 0, 0, 1, "0x22"}));
    CParam* identifier = first->AddParam(MakeParam({"DID", 16, 1, 0, 1, ""}));
    identifier->AddVTabValue(std::make_unique<CVTabValue>("VIN", 0xF190, 0xF190));
    CUDSFunction* second = service.AddRequest(std::make_unique<CUDSFunction>(nullptr));
    second->AddParam(MakeParam({"X", 8, 0, 0, 1, ""}))
        ->AddVTabValue(std::make_unique<CVTabValue>("VIN", 1, 2));
    second->AddParam(MakeParam({"Y", 8, 0, 0, 1, ""}))
        ->AddVTabValue(std::make_unique<CVTabValue>("Serial", 3, 4));
    // The response has no parameters of its own. What it finds below comes from the requests of
    // the service it belongs to.
    CUDSFunction* response = service.AddPositiveResponse(std::make_unique<CUDSFunction>(nullptr));

    uint32_t start = 0;
    uint32_t end = 0;
    EXPECT_TRUE(response->FindVTabRangeByText("VIN", start, end));
    EXPECT_EQ(start, 0xF190u) << "the first request wins";
    EXPECT_EQ(end, 0xF190u);
    // "Serial" is in the second parameter of the second request, so the search must go on past the
    // first request and past a parameter without a match.
    EXPECT_TRUE(response->FindVTabRangeByText("Serial", start, end));
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 4u);
    // Texts are compared with regard to case, so "vin" is not found, and a failed search leaves
    // the outputs as they were.
    start = end = 77;
    EXPECT_FALSE(response->FindVTabRangeByText("vin", start, end));
    EXPECT_EQ(start, 77u);

    // Without a service there are no requests to look in: the answer is false, not an error.
    CUDSFunction orphan(nullptr);
    EXPECT_FALSE(orphan.FindVTabRangeByText("VIN", start, end));
}

TEST(DiagParam, SparseTextReadsLikeAString)
{
    DiagSparseText text;
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(text.size(), 0u);
    // An empty text still gives a valid pointer to an empty C string, so callers need no check for
    // null.
    EXPECT_STREQ(text.c_str(), "");
    text = "unit";
    EXPECT_EQ(text, "unit");
    EXPECT_EQ(text.size(), 4u);
    const char* shown = text.c_str();
    text = std::string("km/h");
    EXPECT_EQ(shown, text.c_str()) << "a text of the same length is written in place";
    EXPECT_STREQ(shown, "km/h");
    // The new text is part of the block that is about to be replaced. It has to be copied before
    // that block is freed or written over.
    text = text.view().substr(1);
    EXPECT_EQ(text, "m/h") << "a part of the text itself";
    // Assigns the text its own content. Source and target are the same bytes here, and the text
    // must come out unchanged.
    text = text.view();
    EXPECT_EQ(text, "m/h");

    DiagSparseText copy = text;
    EXPECT_EQ(copy, text);
    // "m/h" is not one of the known names, so each object has a block of its own and changing one
    // cannot reach the other.
    EXPECT_NE(copy.c_str(), text.c_str());
    DiagSparseText moved = std::move(copy);
    EXPECT_EQ(moved, "m/h");
    // Assigns to an object that was moved from: it must still be able to take a new text.
    copy = moved;
    EXPECT_EQ(copy.str(), "m/h");
    std::ostringstream out;
    out << moved;
    EXPECT_EQ(out.str(), "m/h");

    // The length is given because a C string would end at the zero byte. All three bytes must be
    // kept, so the size cannot be found by looking for the terminator.
    const std::string withZero("a\0b", 3);
    text = withZero;
    EXPECT_EQ(text.size(), 3u);
    EXPECT_EQ(text.str(), withZero);
    text = "";
    EXPECT_TRUE(text.empty());
    text = "x";
    // A null pointer clears the text instead of being read. It is assigned over "x" so that the
    // clearing shows.
    text = static_cast<const char*>(nullptr);
    EXPECT_TRUE(text.empty());
}

TEST(DiagParam, SparseTextKeepsTheUsualNamesWithoutStorage)
{
    DiagSparseText type;
    type = "A_UINT32";
    EXPECT_TRUE(type.IsKnown());
    EXPECT_EQ(type, "A_UINT32");
    EXPECT_EQ(type.size(), 8u);
    EXPECT_STREQ(type.c_str(), "A_UINT32");
    DiagSparseText other;
    other = std::string("A_UINT32");
    // Compares addresses and not contents: for a known name every object points to the same
    // constant, however the name arrived, here as a std::string.
    EXPECT_EQ(other.c_str(), type.c_str()) << "equal names share the one constant copy";
    DiagSparseText copy = type;
    EXPECT_EQ(copy.c_str(), type.c_str());
    EXPECT_TRUE(copy.IsKnown());

    // Decimal texts of 0 to 255 are in the set.
    for (const char* text : {"0", "7", "10", "99", "100", "255", "SERVICE-ID", "STANDARD-LENGTH-TYPE"}) {
        other = text;
        EXPECT_TRUE(other.IsKnown()) << text;
        EXPECT_EQ(other, text) << text;
        // The size must end exactly at the terminator, since callers may use the text either by
        // its length or as a C string.
        EXPECT_EQ(other.c_str()[other.size()], '\0') << text;
    }
    // Near misses and longer texts take a block of their own.
    for (const char* text : {"A_UINT3", "A_UINT32 ", "a_uint32", "B_UINT32", "UINT8[4]", "LEADING-LENGTH-INFO-TYPES",
                             "256", "007", "00", "-1", "1a", "0x1", "1000"}) {
        other = text;
        // A known text must match in every character. "007" and "00" have the value of a known
        // number, but sharing its text would lose the leading zeros; "256" lies just past the set.
        EXPECT_FALSE(other.IsKnown()) << text;
        EXPECT_EQ(other, text) << text;
    }
    // A known name replacing a text of the same length, and the other way round.
    other = "B_UINT32";
    const char* shown = other.c_str();
    // Equal length normally means writing in place, but a known name has to switch to the shared
    // constant instead, so the address must change.
    other = "A_UINT32";
    EXPECT_TRUE(other.IsKnown());
    EXPECT_NE(other.c_str(), shown);
    // The way back is the risky one: the text now points to the shared constant, and writing these
    // eight characters in place would change "A_UINT32" for every object that uses it.
    other = "B_UINT32";
    EXPECT_FALSE(other.IsKnown());
    EXPECT_EQ(other, "B_UINT32");
    EXPECT_EQ(type, "A_UINT32") << "the constant copy is never written";
    // A part of a known name, and a known name made from a part of a text.
    type = type.view().substr(2);
    EXPECT_TRUE(type.IsKnown());
    EXPECT_EQ(type, "UINT32");
    // Shortened from a known name to one that is not in the set, so the text has to leave the
    // constant and get a block of its own.
    type = type.view().substr(0, 5);
    EXPECT_FALSE(type.IsKnown());
    EXPECT_EQ(type, "UINT3");
    other = "xSERVICE-ID";
    // The known name lies inside this object's own block. It must be looked up before the block is
    // freed, or the comparison would read released memory.
    other = other.view().substr(1);
    EXPECT_TRUE(other.IsKnown());
    EXPECT_EQ(other, "SERVICE-ID");
    DiagSparseText moved = std::move(other);
    EXPECT_EQ(moved, "SERVICE-ID");
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_STREQ(moved.c_str(), "");
}

TEST(DiagParam, ValueTableEdits)
{
    CParam param(nullptr, nullptr, "P");
    // AddVTabValue keeps ownership and returns a plain pointer, through which the entry is edited
    // in place. The edits below are then read back through the parameter.
    CVTabValue* a = param.AddVTabValue(std::make_unique<CVTabValue>());
    EXPECT_STREQ(a->GetText(), "");
    EXPECT_EQ(a->GetRangeStart(), 0u);
    EXPECT_EQ(a->GetRangeEnd(), 0u);
    a->SetText("x");
    a->SetRange(4, 9);
    EXPECT_STREQ(param.GetVTabValue(0)->GetText(), "x");
    EXPECT_EQ(param.GetVTabValue(0)->GetRangeEnd(), 9u);
    // For an entry's text, too, null means empty.
    a->SetText(nullptr);
    EXPECT_STREQ(a->GetText(), "");
    EXPECT_TRUE(param.RemoveVTabValue(a));
    // The entry is no longer in the table, so a second removal reports false and the count stays
    // at 0.
    EXPECT_FALSE(param.RemoveVTabValue(a));
    EXPECT_EQ(param.GetVTabValueCount(), 0u);
    param.SetName("Q");
    EXPECT_STREQ(param.GetName(), "Q");
    // With no child and no table entry left, GetValueStr has nothing to fill the empty text from,
    // so it stays empty.
    param.SetValueStr(nullptr);
    EXPECT_STREQ(param.GetValueStr(), "");
}

} // namespace
