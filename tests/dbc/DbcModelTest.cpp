// The DBC model: defaults, look-ups, codes with their words, value
// descriptions, attribute fallbacks and the ownership of relation values.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "dbc/DbcAttribute.h"
#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcAttributeList.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcValueTable.h"
#include "dbc/NetConfigDbcFile.h"

namespace {

// The file takes ownership; the returned pointer is for linking attributes to the definition and
// for setting a default later. The object type codes run from 1 for BU_ to 7 for BU_EV_REL_, and
// value type 0 is INT.
DbcAttributeDefinition* AddDefinition(NetConfigDbcFile& file, const char* name, int32_t objectType)
{
    auto definition = std::make_unique<DbcAttributeDefinition>();
    definition->SetName(name);
    definition->SetObjectType(objectType);
    definition->SetValueType(0);
    return file.AddAttributeDefinition(std::move(definition));
}

// Builds an attribute that is not yet in a list. The definition is only linked, and may be left
// out for tests that need nothing but a name and a value.
std::unique_ptr<DbcAttribute> MakeAttribute(const char* name, const char* value,
                                            DbcAttributeDefinition* definition = nullptr)
{
    auto attribute = std::make_unique<DbcAttribute>();
    attribute->SetName(name);
    attribute->SetValue(value);
    attribute->SetDefinition(definition);
    return attribute;
}

// Adds without looking for duplicates, which lets tests put two messages with one identifier into
// a file.
DbcMessage* AddMessage(NetConfigDbcFile& file, uint32_t id, const char* name)
{
    auto message = std::make_unique<DbcMessage>();
    message->SetId(id);
    message->SetName(name);
    return file.AddMessage(std::move(message));
}

// Puts a signal in both places a loaded file has it: the message owns it, and the file lists the
// same object.
DbcSignal* AddSignal(NetConfigDbcFile& file, DbcMessage* message, const char* name)
{
    auto owned = std::make_unique<DbcSignal>();
    owned->SetName(name);
    owned->SetMessage(message);
    // The message link is set before this line because the unique_ptr is empty after the move;
    // from here on the signal is reached through the returned pointer.
    DbcSignal* signal = message->AddSignal(std::move(owned));
    file.AddSignal(signal);
    return signal;
}

DbcNode* AddNode(NetConfigDbcFile& file, const char* name)
{
    // The node gets a handler made by the file, which it calls for its attributes when it is
    // cleared. This is how relation values leave the lists of their targets.
    auto node = std::make_unique<DbcNode>(file.MakeRelationAttributeHandler());
    node->SetName(name);
    return file.AddNode(std::move(node));
}

TEST(DbcFileTest, FreshFileHasItsDefaults)
{
    NetConfigDbcFile file;
    EXPECT_EQ(file.GetStatus(), DbcLoadStatus::NotLoaded);
    // Without a Baudrate attribute the rate is -1, and such a file still counts as low speed.
    EXPECT_EQ(file.GetBaudrate(), -1);
    EXPECT_TRUE(file.IsLowSpeed());
    EXPECT_FALSE(file.IsHighSpeed());
    EXPECT_STREQ(file.GetVersion(), "1.57");
    EXPECT_EQ(file.GetType(), NetFileType::Dbc);
    EXPECT_EQ(static_cast<int>(file.GetType()), 1);
    EXPECT_EQ(file.GetFirstMessage(), nullptr);
    EXPECT_EQ(file.GetLastMessage(), nullptr);
    EXPECT_EQ(file.GetBitTiming(), nullptr);
    // An index past the end of a list gives null, even when the list is empty.
    EXPECT_EQ(file.GetNewSymbol(0), nullptr);
    EXPECT_EQ(file.GetNode(0), nullptr);
    EXPECT_EQ(file.GetSignal(0), nullptr);
    EXPECT_STREQ(file.GetPath(), L"");
    EXPECT_TRUE(file.GetLastLoadResult());
}

TEST(DbcFileTest, BaudrateFromTheNetworkAttribute)
{
    struct Case {
        const char* value;
        int32_t baudrate;
        bool highSpeed;
    };
    // The limit lies between 125000, still low speed, and 125001. Hexadecimal is read with its
    // prefix (0x7A120 is 500000), a leading zero does not mean octal, and a text that is no number
    // gives 0, not the -1 of a missing attribute.
    const Case cases[] = {
        {"500000", 500000, true}, {"0x7A120", 500000, true}, {"125000", 125000, false},
        {"125001", 125001, true}, {"abc", 0, false},         {"0500000", 500000, true},
    };
    for (const Case& c : cases) {
        // Each case needs a new file; otherwise the Baudrate attribute of the case before would
        // still be there.
        NetConfigDbcFile file;
        file.AddAttribute(MakeAttribute("Baudrate", c.value));
        EXPECT_EQ(file.GetBaudrate(), c.baudrate) << c.value;
        EXPECT_EQ(file.IsHighSpeed(), c.highSpeed) << c.value;
        EXPECT_EQ(file.IsLowSpeed(), !c.highSpeed) << c.value;
    }
}

TEST(DbcFileTest, LookUpsTakeTheFirstWholeMatch)
{
    NetConfigDbcFile file;
    DbcMessage* first = AddMessage(file, 100, "First");
    // Both messages have identifier 100 and both hold a signal named Speed, so the look-ups below
    // show that the first in file order wins.
    DbcMessage* second = AddMessage(file, 100, "Second");
    AddSignal(file, first, "Speed");
    DbcSignal* other = AddSignal(file, second, "Speed");
    DbcNode* node = AddNode(file, "Engine");

    EXPECT_EQ(file.FindMessageById(100), first);
    EXPECT_EQ(file.FindSignal(100, "Speed"), first->GetSignal(0));
    // Names must match whole and in case, so a prefix finds nothing; a null name finds nothing
    // either.
    EXPECT_EQ(file.FindSignal(100, "Spee"), nullptr);
    EXPECT_EQ(file.FindSignal(101, "Speed"), nullptr);
    EXPECT_EQ(file.FindSignal(100, nullptr), nullptr);
    // The index looks for the object and not for its name: this is the second Speed in the file's
    // list, so the answer is 1.
    EXPECT_EQ(file.GetSignalIndex(other), 1);
    EXPECT_EQ(file.FindNodeByName("Engine"), node);
    EXPECT_EQ(file.FindNodeByName("Eng"), nullptr);
    EXPECT_EQ(file.FindNodeByName("engine"), nullptr);
    EXPECT_EQ(file.FindNodeByName(nullptr), nullptr);
    EXPECT_EQ(file.GetNodeIndex(node), 0);
    EXPECT_EQ(file.GetMessageIndex(second), 1);

    NetConfigDbcFile otherFile;
    // The foreign node has the same name as one in the first file but is another object, so its
    // index there is -1.
    DbcNode* foreign = AddNode(otherFile, "Engine");
    EXPECT_EQ(file.GetNodeIndex(foreign), -1);
    EXPECT_EQ(file.GetNodeIndex(nullptr), -1);
}

// Clear takes the path and the load status back to their defaults along with the contents, so a
// cleared file does not still claim to be loaded.
TEST(DbcFileTest, ClearEmptiesPathAndStatus)
{
    NetConfigDbcFile file;
    file.SetPath(L"/tmp/x.dbc");
    file.SetStatus(DbcLoadStatus::Loaded);
    AddMessage(file, 1, "M");
    file.Clear();
    EXPECT_STREQ(file.GetPath(), L"");
    EXPECT_EQ(file.GetStatus(), DbcLoadStatus::NotLoaded);
    EXPECT_EQ(file.GetMessagesCount(), 0u);
}

TEST(DbcMessageTest, ExtendedIdentifierKeepsBit31)
{
    DbcMessage message;
    // Bit 31 marks an extended identifier. GetId keeps it, while GetCanId gives the bare 0x123.
    message.SetId(0x80000123u);
    EXPECT_TRUE(message.IsExtendedId());
    EXPECT_FALSE(message.IsStandardId());
    EXPECT_EQ(message.GetCanId(), 0x123u);
    EXPECT_EQ(message.GetId(), 0x80000123u);
    message.SetId(0x123);
    EXPECT_TRUE(message.IsStandardId());
    EXPECT_EQ(DbcMessage::GetCanIdOf(0x80000123u), 0x123u);
    EXPECT_TRUE(DbcMessage::IsExtended(0x80000000u));
}

// The message's own attribute comes first, then the default of the file's definition. With neither
// the result is -1, which differs from the 0 given for an attribute that is not a number.
TEST(DbcMessageTest, CycleTimeFromAttributeThenDefinitionDefault)
{
    struct Case {
        const char* name;
        const char* value;          // null: no attribute on the message
        const char* defaultValue;   // null: no default
        int32_t cycleTime;
    };
    // "0144" tells decimal from octal reading: octal would give 100, decimal gives 144.
    const Case cases[] = {
        {"present", "100", nullptr, 100},  {"hex", "0x64", nullptr, 100},
        {"not a number", "abc", nullptr, 0}, {"absent", nullptr, nullptr, -1},
        {"absent with default", nullptr, "50", 50}, {"present beats default", "20", "50", 20},
        {"leading zero is decimal", "0144", nullptr, 144},
    };
    for (const Case& c : cases) {
        NetConfigDbcFile file;
        DbcAttributeDefinition* definition = AddDefinition(file, "GenMsgCycleTime", 2);
        if (c.defaultValue) {
            definition->SetDefaultValue(c.defaultValue);
        }
        DbcMessage* message = AddMessage(file, 1, "M");
        if (c.value) {
            message->AddAttribute(MakeAttribute("GenMsgCycleTime", c.value, definition));
        }
        EXPECT_EQ(message->GetCycleTime(), c.cycleTime) << c.name;
        // The delay time stays -1 in each case, since the file has no attribute or definition for
        // it; the cycle time must not leak into it.
        EXPECT_EQ(message->GetDelayTime(), -1) << c.name;
    }
}

TEST(DbcSignalTest, StartValueFromAttributeThenDefinitionDefault)
{
    NetConfigDbcFile file;
    DbcMessage* message = AddMessage(file, 1, "M");
    DbcSignal* signal = AddSignal(file, message, "S");
    // Unlike the cycle time, a missing start value is 0 and not -1. A definition without a default
    // changes nothing; then its default of 7 counts, and at last the signal's own -3 beats that.
    EXPECT_EQ(signal->GetStartValue(), 0);
    DbcAttributeDefinition* definition = AddDefinition(file, "GenSigStartValue", 3);
    EXPECT_EQ(signal->GetStartValue(), 0);
    definition->SetDefaultValue("7");
    EXPECT_EQ(signal->GetStartValue(), 7);
    signal->AddAttribute(MakeAttribute("GenSigStartValue", "-3", definition));
    EXPECT_EQ(signal->GetStartValue(), -3);
}

// Type 1 is a switch and type 2 a multiplexed signal. Only the multiplexed one gets a switch from
// the look-up: of the two in the message the earlier one, although a plain signal stands before
// it.
TEST(DbcSignalTest, MultiplexerSwitchIsTheFirstSwitchOfTheMessage)
{
    NetConfigDbcFile file;
    DbcMessage* message = AddMessage(file, 1, "M");
    DbcSignal* plain = AddSignal(file, message, "Plain");
    DbcSignal* firstSwitch = AddSignal(file, message, "Switch1");
    firstSwitch->SetMultiplexType(1);
    DbcSignal* secondSwitch = AddSignal(file, message, "Switch2");
    secondSwitch->SetMultiplexType(1);
    DbcSignal* muxed = AddSignal(file, message, "Muxed");
    muxed->SetMultiplexType(2);
    muxed->SetMultiplexValue(5);

    EXPECT_EQ(muxed->GetMultiplexerSwitch(), firstSwitch);
    EXPECT_EQ(firstSwitch->GetMultiplexerSwitch(), nullptr);
    EXPECT_EQ(plain->GetMultiplexerSwitch(), nullptr);
    EXPECT_STREQ(muxed->GetMultiplexTypeName(), "multiplexedSignal");
    EXPECT_STREQ(firstSwitch->GetMultiplexTypeName(), "multiplexerSwitch");

    // A signal without a message has no list to search, so the answer is null even for the
    // multiplexed type.
    DbcSignal orphan;
    orphan.SetMultiplexType(2);
    EXPECT_EQ(orphan.GetMultiplexerSwitch(), nullptr);
}

TEST(DbcSignalTest, CodesAreStoredWithTheirWords)
{
    DbcSignal signal;
    // A new signal has undefined byte order and value type words, but its value type character is
    // already '+' and its factor 1, so an unscaled value is the default.
    EXPECT_STREQ(signal.GetByteOrderName(), "undefined");
    EXPECT_STREQ(signal.GetValueTypeName(), "undefinedType");
    EXPECT_EQ(signal.GetValueTypeChar(), '+');
    EXPECT_STREQ(signal.GetExtendedValueTypeName(), "undefined");
    EXPECT_DOUBLE_EQ(signal.GetFactor(), 1.0);

    struct Case {
        char byteOrder;
        DbcByteOrder code;
        const char* word;
    };
    // An unknown character is stored as it came while the code becomes Undefined. The word is then
    // empty, unlike the "undefined" of a new signal.
    for (const Case& c : {Case{'0', DbcByteOrder::BigEndian, "bigEndian"},
                          Case{'1', DbcByteOrder::LittleEndian, "littleEndian"},
                          Case{'x', DbcByteOrder::Undefined, ""}}) {
        signal.SetByteOrderChar(c.byteOrder);
        EXPECT_EQ(signal.GetByteOrder(), c.code) << c.byteOrder;
        EXPECT_STREQ(signal.GetByteOrderName(), c.word) << c.byteOrder;
        EXPECT_EQ(signal.GetByteOrderChar(), c.byteOrder);
    }
    signal.SetValueTypeChar('-');
    EXPECT_EQ(signal.GetValueType(), DbcValueType::Signed);
    EXPECT_STREQ(signal.GetValueTypeName(), "signedType");
    signal.SetValueTypeChar('?');
    EXPECT_EQ(signal.GetValueType(), DbcValueType::Undefined);
    EXPECT_STREQ(signal.GetValueTypeName(), "undefinedType");

    // The other direction: a known word also sets the character, and an unknown word is kept
    // beside the undefined code.
    signal.SetByteOrderName("littleEndian");
    EXPECT_EQ(signal.GetByteOrderChar(), '1');
    signal.SetByteOrderName("sideways");
    EXPECT_EQ(signal.GetByteOrder(), DbcByteOrder::Undefined);
    EXPECT_STREQ(signal.GetByteOrderName(), "sideways");

    signal.SetExtendedValueType(2);
    EXPECT_STREQ(signal.GetExtendedValueTypeName(), "IEEEdouble64bit");
    // A code outside the known range falls back to "undefined" rather than keeping the word of the
    // code set before.
    signal.SetExtendedValueType(7);
    EXPECT_STREQ(signal.GetExtendedValueTypeName(), "undefined");
}

TEST(DbcSignalTest, NumberTextsAreKeptApart)
{
    DbcSignal signal;
    EXPECT_STREQ(signal.GetFactorText(), "");
    signal.SetNumberTexts("0.1", "-40", "-40", "6513.5");
    EXPECT_STREQ(signal.GetFactorText(), "0.1");
    EXPECT_STREQ(signal.GetOffsetText(), "-40");
    EXPECT_STREQ(signal.GetMinimumText(), "-40");
    EXPECT_STREQ(signal.GetMaximumText(), "6513.5");
    // The text passed in belongs to the signal itself, so the setter must have it copied before it
    // changes the storage. The checks after it make sure that the new offset is right and that
    // maximum and factor are untouched.
    signal.SetNumberText(DbcSignal::Offset, signal.GetMaximumText());
    EXPECT_STREQ(signal.GetOffsetText(), "6513.5");
    EXPECT_STREQ(signal.GetMaximumText(), "6513.5");
    EXPECT_STREQ(signal.GetFactorText(), "0.1");
}

// Speedo is added before Speed, so the sort has to move them: a name that is the beginning of
// another comes first.
TEST(DbcMessageTest, SortSignalsByNamePutsAPrefixFirst)
{
    NetConfigDbcFile file;
    DbcMessage* message = AddMessage(file, 1, "M");
    AddSignal(file, message, "Speedo");
    AddSignal(file, message, "Speed");
    AddSignal(file, message, "Alpha");
    message->SortSignalsByName();
    EXPECT_STREQ(message->GetSignal(0)->GetName(), "Alpha");
    EXPECT_STREQ(message->GetSignal(1)->GetName(), "Speed");
    EXPECT_STREQ(message->GetSignal(2)->GetName(), "Speedo");
    // The count itself is the first index past the end, so it gives null.
    EXPECT_EQ(message->GetTransmitter(message->GetTransmittersCount()), nullptr);
}

// A node can receive several signals of one message, so adding the message again must not list it
// twice. Null is ignored, which leaves two entries from four calls.
TEST(DbcNodeTest, ReceivedMessagesAreListedOnce)
{
    DbcNode node;
    DbcMessage first;
    DbcMessage second;
    node.AddRxMessage(&first);
    node.AddRxMessage(&second);
    node.AddRxMessage(&first);
    node.AddRxMessage(nullptr);
    EXPECT_EQ(node.GetRxMessagesCount(), 2u);
}

// Entries are sorted by value, whatever the order they are set in. Setting value 1 again replaces
// its text, so four calls leave three entries.
TEST(DbcValueDescriptionsTest, ValueTableIsOrderedByValue)
{
    DbcValueTable table;
    table.SetValueDescription(3, "Three");
    table.SetValueDescription(1, "One");
    table.SetValueDescription(2, "Two");
    table.SetValueDescription(1, "Uno");
    ASSERT_EQ(table.GetValueDescriptionsCount(), 3u);
    EXPECT_EQ(table.GetValueDescriptionValue(0), 1u);
    EXPECT_EQ(table.GetValueDescriptionValue(1), 2u);
    EXPECT_EQ(table.GetValueDescriptionValue(2), 3u);
    EXPECT_STREQ(table.GetValueDescription(0), "Uno");
    // Past the end the 32-bit getter returns 0xFFFFFFFF, whereas the Try form returns false and
    // leaves the caller's variable as it was.
    EXPECT_EQ(table.GetValueDescriptionValue(3), 0xFFFFFFFFu);
    EXPECT_EQ(table.GetValueDescription(3), nullptr);
    int64_t value = 42;
    EXPECT_FALSE(table.TryGetValueDescriptionValue(3, &value));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(table.FindValueDescription(4), nullptr);
}

TEST(DbcValueDescriptionsTest, SixtyFourBitValuesAndMinusOneAreToldApart)
{
    DbcSignal signal;
    signal.SetValueDescription(-1, "Invalid");
    signal.SetValueDescription(0x123456789ABCll, "Wide");
    signal.SetValueDescription(0, "Zero");
    ASSERT_EQ(signal.GetValueDescriptionsCount(), 3u);
    // In 32 bits the value -1 looks just like the answer for an index past the end. The 64-bit
    // getter tells them apart through its return value, so code that walks the entries should use
    // that one.
    EXPECT_EQ(signal.GetValueDescriptionValue(0), 0xFFFFFFFFu);
    int64_t value = 0;
    ASSERT_TRUE(signal.TryGetValueDescriptionValue(0, &value));
    EXPECT_EQ(value, -1);
    // The order is signed: -1, 0, then the wide value, which is therefore at index 2 with its
    // upper bits intact.
    ASSERT_TRUE(signal.TryGetValueDescriptionValue(2, &value));
    EXPECT_EQ(value, 0x123456789ABCll);
    // The 32-bit look-up takes 0xFFFFFFFF as -1, in line with what the 32-bit getter returns for
    // that entry.
    EXPECT_STREQ(signal.FindValueDescription(0xFFFFFFFFu), "Invalid");
    EXPECT_STREQ(signal.FindValueDescription64(-1), "Invalid");
    EXPECT_STREQ(signal.FindValueDescription64(0x123456789ABCll), "Wide");
    EXPECT_EQ(signal.FindValueDescription64(1), nullptr);

    DbcValueDescriptions descriptions;
    // Assign sorts its input too, and of two entries with one value the later wins: three pairs
    // become 1 with "b" and 5 with "c".
    descriptions.Assign({{5, "a"}, {1, "b"}, {5, "c"}});
    ASSERT_EQ(descriptions.GetCount(), 2u);
    EXPECT_STREQ(descriptions.FindText64(5), "c");
}

TEST(DbcValueDescriptionsTest, AnEntryMayTakeItsTextFromTheTableItself)
{
    // The fifth entry makes the table move its entries to a larger block; the
    // text read from the old block must be copied before that block goes.
    DbcValueDescriptions descriptions;
    for (int64_t value = 0; value < 4; ++value) {
        descriptions.Set(value, "text of value " + std::to_string(value));
    }
    // The view points into the table that is about to grow. The check of entry 0 afterwards makes
    // sure that its text was copied and not moved away.
    descriptions.Set(4, descriptions.GetTextView(0));
    ASSERT_EQ(descriptions.GetCount(), 5u);
    EXPECT_STREQ(descriptions.FindText64(4), "text of value 0");
    EXPECT_STREQ(descriptions.FindText64(0), "text of value 0");
}

TEST(DbcAttributeTest, KeywordTablesBothWays)
{
    struct Case {
        const char* keyword;
        int32_t code;
    };
    // Keywords must match exactly: lower case or a missing last underscore gives 0. That is also
    // the code of the empty keyword, which stands for the network, so 0 alone does not show that a
    // keyword was unknown.
    const Case fromKeyword[] = {
        {"BU_", 1}, {"BO_", 2}, {"SG_", 3}, {"EV_", 4}, {"BU_BO_REL_", 5}, {"BU_SG_REL_", 6},
        {"BU_EV_REL_", 7}, {"BU_SG_REL", 0}, {"", 0}, {"bu_", 0}, {"XYZ", 0},
    };
    for (const Case& c : fromKeyword) {
        EXPECT_EQ(DbcAttributeDefinition::ObjectTypeFromKeyword(c.keyword), c.code) << c.keyword;
    }
    // Codes on both sides of the valid range, 8 and -1, give an empty keyword, the same as code 0.
    const Case toKeyword[] = {
        {"", 0}, {"BU_", 1}, {"BO_", 2}, {"SG_", 3}, {"EV_", 4}, {"BU_BO_REL_", 5}, {"BU_SG_REL_", 6},
        {"BU_EV_REL_", 7}, {"", 8}, {"", -1},
    };
    for (const Case& c : toKeyword) {
        EXPECT_STREQ(DbcAttributeDefinition::ObjectTypeToKeyword(c.code), c.keyword) << c.code;
    }
    // Value types have a word of their own for codes out of range, so unlike object types they
    // don't fall back to an empty text.
    const Case valueTypes[] = {
        {"INT", 0}, {"HEX", 1}, {"FLOAT", 2}, {"STRING", 3}, {"ENUM", 4}, {"UNDEFINED", 5}, {"UNDEFINED", -1},
    };
    for (const Case& c : valueTypes) {
        EXPECT_STREQ(DbcAttributeDefinition::ValueTypeToKeyword(c.code), c.keyword) << c.code;
    }
}

TEST(DbcAttributeTest, DefinitionWordsFollowTheirCodes)
{
    DbcAttributeDefinition definition;
    EXPECT_STREQ(definition.GetObjectTypeName(), "undefined");
    EXPECT_STREQ(definition.GetValueTypeName(), "undefined");
    const char* const objectWords[] = {"network", "node", "message", "signal", "environmentVariable",
                                       "nodeTxMessage", "nodeRxSignal", "nodeEnvironmentVariable"};
    // Setting a code sets its word as well. The codes from 5 on are the relation kinds, which tie
    // a node to a message, signal or environment variable.
    for (int32_t code = 0; code < 8; ++code) {
        definition.SetObjectType(code);
        EXPECT_STREQ(definition.GetObjectTypeName(), objectWords[code]) << code;
        EXPECT_EQ(definition.IsRelation(), code >= 5) << code;
    }
    definition.SetObjectType(9);
    EXPECT_STREQ(definition.GetObjectTypeName(), "undefined");
    const char* const valueWords[] = {"integer", "hex", "floating_point", "string", "enumeration"};
    for (int32_t code = 0; code < 5; ++code) {
        definition.SetValueType(code);
        EXPECT_STREQ(definition.GetValueTypeName(), valueWords[code]) << code;
    }
    EXPECT_FALSE(definition.HasDefaultValue());
    // An empty text is a valid default, so its presence is tracked apart from the text. Clear
    // takes it away again and sets the object type back to -1.
    definition.SetDefaultValue("");
    EXPECT_TRUE(definition.HasDefaultValue());
    definition.Clear();
    EXPECT_FALSE(definition.HasDefaultValue());
    EXPECT_EQ(definition.GetObjectType(), -1);
}

// The object type comes from the definition, so an attribute without one reports -1 and is no
// relation.
TEST(DbcAttributeTest, ValueWithoutDefinition)
{
    DbcAttribute attribute;
    EXPECT_EQ(attribute.GetDefinition(), nullptr);
    EXPECT_FALSE(attribute.IsRelation());
    EXPECT_EQ(attribute.GetObjectType(), -1);
}

TEST(DbcEnvironmentVariableTest, RangeAndAccessType)
{
    DbcEnvironmentVariable variable;
    EXPECT_STREQ(variable.GetTypeName(), "undefinedType");
    EXPECT_STREQ(variable.GetAccessTypeName(), "undefined");
    variable.SetMinimum(-5);
    variable.SetMaximum(100);
    EXPECT_DOUBLE_EQ(variable.GetMinimum(), -5);
    EXPECT_DOUBLE_EQ(variable.GetMaximum(), 100);
    variable.SetAccessTypeKeyword("DUMMY_NODE_VECTOR3");
    EXPECT_EQ(variable.GetAccessType(), DbcEnvVarAccessType::ReadWrite);
    EXPECT_STREQ(variable.GetAccessTypeName(), "readWrite");
    // A keyword that is not recognised gives an undefined access type, but the keyword itself is
    // kept so that it can be written back unchanged.
    variable.SetAccessTypeKeyword("DUMMY_NODE_VECTOR8001");
    EXPECT_EQ(variable.GetAccessType(), DbcEnvVarAccessType::Undefined);
    EXPECT_STREQ(variable.GetAccessTypeKeyword(), "DUMMY_NODE_VECTOR8001");
    // The cast picks the overload that takes a name. A null name adds no entry.
    variable.AddAccessNode(static_cast<const char*>(nullptr));
    EXPECT_EQ(variable.GetAccessNodesCount(), 0u);
    EXPECT_EQ(variable.GetAccessNode(0), nullptr);
    variable.SetComment("kept");
    // Clear leaves the comment in place, so code that reuses a variable has to reset the comment
    // itself.
    variable.Clear();
    EXPECT_STREQ(variable.GetComment(), "kept");
}

// ---- Relation values: one owner, a link to the target ---------------------------

struct RelationFixture {
    // Held by pointer so that a test can destroy the file at a chosen moment. The raw pointers
    // below refer to objects the file owns, directly or through the message, and must not be used
    // after that.
    std::unique_ptr<NetConfigDbcFile> file = std::make_unique<NetConfigDbcFile>();
    DbcNode* node = nullptr;
    DbcMessage* message = nullptr;
    DbcSignal* signal = nullptr;
    DbcEnvironmentVariable* variable = nullptr;

    RelationFixture()
    {
        // Codes 5, 6 and 7 are the three relation kinds, for a node's messages, signals and
        // environment variables.
        DbcAttributeDefinition* txDefinition = AddDefinition(*file, "TxRel", 5);
        DbcAttributeDefinition* rxDefinition = AddDefinition(*file, "RxRel", 6);
        DbcAttributeDefinition* evDefinition = AddDefinition(*file, "EvRel", 7);
        node = AddNode(*file, "Node");
        message = AddMessage(*file, 100, "M");
        signal = AddSignal(*file, message, "S");
        auto ownedVariable = std::make_unique<DbcEnvironmentVariable>();
        ownedVariable->SetName("V");
        variable = file->AddEnvironmentVariable(std::move(ownedVariable));
        // Message and signal also get an attribute of their own, at index 0, so the tests can see
        // that unlinking takes the relation value and leaves this one. The variable has none, so
        // its count must fall to zero.
        message->AddAttribute(MakeAttribute("Own", "1"));
        signal->AddAttribute(MakeAttribute("Own", "1"));

        auto tx = std::make_unique<DbcNodeTxMsgRelAttribute>();
        tx->SetDefinition(txDefinition);
        tx->SetMessageId(100);
        // Linking lists the value in its target, while the node takes ownership with AddAttribute.
        // One object is then reachable from both ends but has one owner.
        tx->LinkTarget(message);
        node->AddAttribute(std::move(tx));
        auto rx = std::make_unique<DbcNodeRxSigRelAttribute>();
        rx->SetDefinition(rxDefinition);
        rx->SetMessageId(100);
        rx->SetSignalName("S");
        rx->LinkTarget(signal);
        node->AddAttribute(std::move(rx));
        auto ev = std::make_unique<DbcNodeEnvVarRelAttribute>();
        ev->SetDefinition(evDefinition);
        ev->LinkTarget(variable);
        node->AddAttribute(std::move(ev));
    }
};

TEST(DbcRelationAttributeTest, ValuesLeaveTheirTargetsWithTheirNode)
{
    RelationFixture f;
    EXPECT_EQ(f.message->GetAttributesCount(), 2u);
    EXPECT_EQ(f.signal->GetAttributesCount(), 2u);
    EXPECT_EQ(f.variable->GetAttributesCount(), 1u);
    EXPECT_TRUE(f.signal->GetAttribute(1)->IsRelation());
    // Clearing the node destroys the values it owns, so they must leave the lists of their targets
    // as well or pointers to destroyed objects would stay there. The counts go from 2, 2 and 1 to
    // 1, 1 and 0.
    f.node->Clear();
    EXPECT_EQ(f.message->GetAttributesCount(), 1u);
    EXPECT_EQ(f.signal->GetAttributesCount(), 1u);
    EXPECT_EQ(f.variable->GetAttributesCount(), 0u);
    EXPECT_EQ(f.node->GetAttributesCount(), 0u);
}

TEST(DbcRelationAttributeTest, ReachedThroughTheirInterfaces)
{
    RelationFixture f;
    IDbcAttribute* listed = f.signal->GetAttribute(1);
    // The target's list hands out the general interface, and the cast finds the specific one. It
    // gives null for another relation kind and for the plain attribute at index 0, so callers can
    // use it to tell them apart.
    auto* rx = dynamic_cast<IDbcNodeRxSigRelAttribute*>(listed);
    ASSERT_NE(rx, nullptr);
    EXPECT_EQ(rx->GetMessageId(), 100u);
    EXPECT_STREQ(rx->GetSignalName(), "S");
    EXPECT_EQ(rx->GetObjectType(), 6);
    EXPECT_TRUE(rx->IsRelation());
    EXPECT_EQ(dynamic_cast<IDbcNodeTxMsgRelAttribute*>(listed), nullptr);
    EXPECT_EQ(dynamic_cast<IDbcNodeRxSigRelAttribute*>(f.signal->GetAttribute(0)), nullptr);
}

TEST(DbcRelationAttributeTest, UnlinkingSurvivesRenamesAndNewIdentifiers)
{
    RelationFixture f;
    // Identifier and name no longer match what the relation values stored, so a search by them
    // would miss the targets, or hit the second message that now has identifier 100. Only the link
    // to the object itself still leads to the right place.
    f.message->SetId(200);
    f.signal->SetName("Renamed");
    // A second message with the old identifier must not be touched.
    DbcMessage* impostor = AddMessage(*f.file, 100, "Impostor");
    impostor->AddAttribute(MakeAttribute("Own", "2"));
    f.node->Clear();
    EXPECT_EQ(f.message->GetAttributesCount(), 1u);
    EXPECT_EQ(f.signal->GetAttributesCount(), 1u);
    EXPECT_EQ(impostor->GetAttributesCount(), 1u);
}

TEST(DbcRelationAttributeTest, ValueListedTwiceLeavesBothPlaces)
{
    RelationFixture f;
    DbcAttribute* relation = f.message->GetAttributeList()[1];
    // Lists the value a second time, so the message has its own attribute and two entries for one
    // relation value. Unlinking must remove both: stopping at the first match would leave 2
    // instead of 1.
    f.message->ListAttribute(relation);
    EXPECT_EQ(f.message->GetAttributesCount(), 3u);
    f.file->UnlinkRelationAttribute(relation);
    EXPECT_EQ(f.message->GetAttributesCount(), 1u);
}

TEST(DbcRelationAttributeTest, AnyOrderOfDestructionIsClean)
{
    // Each order runs under the sanitizers in the sanitizer build.
    {
        RelationFixture f;
        // The file goes first and takes nodes and targets with it, so links between them have to
        // be undone whichever is destroyed first.
        f.file.reset();
    }
    {
        RelationFixture f;
        f.message->Clear();
        // The message owned this signal, so the fixture's pointer is dropped once the message has
        // been cleared.
        f.signal = nullptr;
        f.variable->Clear();
        f.node->Clear();
        f.file.reset();
    }
    {
        RelationFixture f;
        f.node->Clear();
        f.message->Clear();
        f.file.reset();
    }
    {
        // Standalone objects, target destroyed before its node.
        auto node = std::make_unique<DbcNode>();
        auto message = std::make_unique<DbcMessage>();
        // The cast down is valid because the object handed over was created with exactly this
        // type.
        auto* tx = static_cast<DbcNodeTxMsgRelAttribute*>(
            node->AddAttribute(std::make_unique<DbcNodeTxMsgRelAttribute>()));
        tx->LinkTarget(message.get());
        EXPECT_EQ(message->GetAttributesCount(), 1u);
        // Without a file there is no handler to help, so the target itself has to clear the link
        // in the value; the node can then be destroyed without reaching for a message that is
        // gone.
        message.reset();
        EXPECT_EQ(tx->GetTargetMessage(), nullptr);
        node.reset();
    }
    {
        // Node destroyed before its target.
        auto node = std::make_unique<DbcNode>();
        auto signal = std::make_unique<DbcSignal>();
        auto* rx = static_cast<DbcNodeRxSigRelAttribute*>(
            node->AddAttribute(std::make_unique<DbcNodeRxSigRelAttribute>()));
        rx->LinkTarget(signal.get());
        // The opposite order: the value is destroyed with its node and must take itself off the
        // signal's list.
        node.reset();
        EXPECT_EQ(signal->GetAttributesCount(), 0u);
    }
}

TEST(DbcAttributeListTest, OwnAndListedValuesKeepTheOrderTheyCameIn)
{
    DbcAttributeList list;
    // The test keeps ownership of the listed values and the list only points to them, while the
    // values passed to AddOwned belong to the list.
    const auto listedFirst = MakeAttribute("R1", "1");
    const auto listedLast = MakeAttribute("R2", "2");
    list.AddListed(listedFirst.get());
    list.AddOwned(MakeAttribute("A", "1"));
    list.AddListed(listedLast.get());
    list.AddOwned(MakeAttribute("B", "2"));
    // Null is ignored in both forms, which is why the size below is 4 and not 6.
    list.AddOwned(nullptr);
    list.AddListed(nullptr);
    // Reads the list anew at each call, so the same check serves before and after a removal.
    auto names = [&list] {
        std::string text;
        for (const DbcAttribute* attribute : list) {
            text += attribute->GetName();
            text += ' ';
        }
        return text;
    };
    EXPECT_EQ(names(), "R1 A R2 B ");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_STREQ(list[2]->GetName(), "R2");
    EXPECT_STREQ(list[3]->GetName(), "B");
    // Only listed values leave; an own value stays where it is.
    EXPECT_TRUE(list.Remove(listedFirst.get()));
    // R1 has just left, so index 0 is now the own value A, which Remove refuses by returning
    // false.
    EXPECT_FALSE(list.Remove(list[0]));
    EXPECT_EQ(names(), "A R2 B ");
    list.Clear(&list);
    EXPECT_TRUE(list.empty());
    // Clearing the list must not destroy a listed value: R2 still belongs to the test and can be
    // read.
    EXPECT_STREQ(listedLast->GetName(), "R2");
}

// The first Clear calls the handler for the one attribute. After that the node no longer calls it,
// so attributes added to a cleared node are dropped without a report and the count stays 1.
TEST(DbcNodeTest, ClearedTwiceCallsNoHandler)
{
    int calls = 0;
    DbcNode node([&calls](DbcAttribute*) { ++calls; });
    node.AddAttribute(MakeAttribute("A", "1"));
    node.Clear();
    EXPECT_EQ(calls, 1);
    node.AddAttribute(MakeAttribute("B", "1"));
    node.Clear();
    EXPECT_EQ(calls, 1);
}

// ---- Raw value extraction against a bit-by-bit reference ---------------------------

uint64_t ReferenceExtract(const std::vector<uint8_t>& data, uint16_t startBit, uint16_t bitSize, bool motorola)
{
    // Motorola: walk a list of bit positions from the most significant bit.
    std::vector<size_t> positions;
    size_t position = startBit;
    for (uint16_t i = 0; i < bitSize; ++i) {
        positions.push_back(position);
        if (motorola) {
            // Bits are numbered from the least significant bit of each byte. Below bit 0 of a byte
            // the Motorola order goes on at bit 7 of the next, 15 positions further: from start
            // bit 3, five bits are 3, 2, 1, 0, 15.
            position = position % 8 == 0 ? position + 15 : position - 1;
        } else {
            ++position;
        }
    }
    uint64_t value = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        // One bit outside the data makes the whole value 0; no partial value is returned.
        if (positions[i] >= data.size() * 8) {
            return 0;
        }
        const uint64_t bit = (data[positions[i] / 8] >> (positions[i] % 8)) & 1u;
        if (motorola) {
            // Motorola positions start at the most significant bit, so the first goes to the top:
            // with five bits, i = 0 is shifted by 4 and i = 4 by 0. In the other order the first
            // position is the lowest bit.
            value |= bit << (bitSize - 1 - i);
        } else {
            value |= bit << i;
        }
    }
    return value;
}

TEST(DbcSignalTest, ExtractRawValueMatchesTheBitRules)
{
    // The fixed seed gives the same sequence in each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(12345);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> data(1 + random() % 8);
        for (uint8_t& byte : data) {
            byte = static_cast<uint8_t>(random());
        }
        DbcSignal signal;
        const bool motorola = random() % 2 == 0;
        signal.SetByteOrderChar(motorola ? '0' : '1');
        // Start bits reach 71 although the data has at most 64 bits, and the sizes go up to 64, so
        // many rounds also cover signals that leave the data and must give 0.
        signal.SetStartBit(static_cast<uint16_t>(random() % 72));
        signal.SetBitSize(static_cast<uint16_t>(1 + random() % 64));
        EXPECT_EQ(signal.ExtractRawValue(data.data(), data.size()),
                  ReferenceExtract(data, signal.GetStartBit(), signal.GetBitSize(), motorola))
            << "round " << round;
    }
    DbcSignal signal;
    signal.SetByteOrderChar('1');
    signal.SetBitSize(8);
    const uint8_t byte = 0xAB;
    // A full byte from the default start bit comes back unchanged. With a length of 0 or a null
    // pointer the result is 0, and no data may be read.
    EXPECT_EQ(signal.ExtractRawValue(&byte, 1), 0xABu);
    EXPECT_EQ(signal.ExtractRawValue(&byte, 0), 0u);
    EXPECT_EQ(signal.ExtractRawValue(nullptr, 1), 0u);
}

} // namespace
