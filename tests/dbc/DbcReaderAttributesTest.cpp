// The DBC reader: attribute definitions, defaults, values and relation values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbcTestUtil.h"
#include "dbc/DbcAttribute.h"
#include "dbc/DbcAttributeDefinition.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"

namespace {

using dbctest::Loaded;

// Each table row is loaded as a whole one-statement file, so the expected definition is at index
// 0. The rows also fix the numeric codes. Object type is 0 with no keyword, 1 for BU_, 2 for BO_,
// 3 for SG_ and 4 for EV_. Value type runs from 0 to 4 for INT, HEX, FLOAT, STRING and ENUM.
TEST(DbcReaderAttributeDefinitionTest, EveryValueType)
{
    struct Case {
        const char* statement;
        const char* name;
        int32_t objectType;
        int32_t valueType;
        const char* valueWord;
        std::vector<std::string> values;
    };
    // Values are expected as text exactly as written, so 0xFF and 1e3 are not converted to
    // numbers. Enum labels lose their outer quotes and backslash escapes, and a comma inside
    // quotes does not split a label: "a, b" stays one value. In the last row the name itself
    // starts with INT, and of the three numbers 0 10 20 only the first two are kept.
    const Case cases[] = {
        {"BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;", "GenMsgCycleTime", 2, 0, "integer", {"0", "65535"}},
        {"BA_DEF_ BU_ \"Address\" HEX 0 0xFF;", "Address", 1, 1, "hex", {"0", "0xFF"}},
        {"BA_DEF_ SG_ \"Timeout\" FLOAT -1.5 1e3;", "Timeout", 3, 2, "floating_point", {"-1.5", "1e3"}},
        {"BA_DEF_ \"DBName\" STRING;", "DBName", 0, 3, "string", {}},
        {"BA_DEF_ SG_ \"Text\" STRING ;", "Text", 3, 3, "string", {}},
        {"BA_DEF_ BU_ \"Kind\" ENUM \"A\",\"B\", \"C\";", "Kind", 1, 4, "enumeration", {"A", "B", "C"}},
        {"BA_DEF_ BO_ \"Empty\" ENUM;", "Empty", 2, 4, "enumeration", {}},
        {"BA_DEF_ EV_ \"Q\" ENUM \"a, b\",\"say \\\"x\\\"\";", "Q", 4, 4, "enumeration", {"a, b", "say \"x\""}},
        {"BA_DEF_ \"INTish\" INT 0 10 20;", "INTish", 0, 0, "integer", {"0", "10"}},
    };
    for (const Case& c : cases) {
        Loaded loaded(std::string(c.statement) + "\n");
        ASSERT_TRUE(loaded.result) << c.statement;
        EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded) << c.statement;
        // A fatal check, because index 0 is dereferenced on the next lines. An ASSERT failure
        // leaves the whole test, so the remaining rows are not run.
        ASSERT_EQ(loaded->GetAttributeDefinitionsCount(), 1u) << c.statement;
        const IDbcAttributeDefinition* d = loaded->GetAttributeDefinition(0);
        EXPECT_STREQ(d->GetName(), c.name) << c.statement;
        EXPECT_EQ(d->GetObjectType(), c.objectType) << c.statement;
        EXPECT_EQ(d->GetValueType(), c.valueType) << c.statement;
        EXPECT_STREQ(d->GetValueTypeName(), c.valueWord) << c.statement;
        // The sizes must match before the loop, which indexes the definition by the length of the
        // expected list.
        ASSERT_EQ(d->GetDefinitionValuesCount(), c.values.size()) << c.statement;
        for (size_t i = 0; i < c.values.size(); ++i) {
            // Comparing with a std::string compares the text; with two char pointers EXPECT_EQ
            // would compare addresses.
            EXPECT_EQ(d->GetDefinitionValue(i), c.values[i]) << c.statement;
        }
    }
}

TEST(DbcReaderAttributeDefinitionTest, UnknownTypeIsKeptAsWritten)
{
    // An unknown value type costs only a log entry: the load still succeeds with status Loaded,
    // and a later BA_ statement can use the definition.
    Loaded loaded("BA_DEF_ BO_ \"Receivable\" BOOL False True;\nBU_: A\nBO_ 1 M: 8 A\nBA_ \"Receivable\" BO_ 1 True;\n");
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded);
    EXPECT_NE(loaded.Log().find("Not supported DBC attribute value type, check this line: Line(1) BA_DEF_ BO_ "
                                "\"Receivable\" BOOL False True;.\n"),
              std::string::npos);
    // The keyword is read through the concrete class. static_cast makes no runtime check, so this
    // relies on the reader storing DbcAttributeDefinition objects.
    const auto* d = static_cast<DbcAttributeDefinition*>(loaded->GetAttributeDefinition(0));
    // -1 marks a type outside the codes 0 to 4; the original word survives in the keyword, and the
    // words after it become the definition values.
    EXPECT_EQ(d->GetValueType(), -1);
    EXPECT_EQ(d->GetValueTypeKeyword(), "BOOL");
    ASSERT_EQ(d->GetDefinitionValuesCount(), 2u);
    EXPECT_STREQ(d->GetDefinitionValue(1), "True");
    EXPECT_STREQ(loaded->GetMessage(0)->FindAttributeByName("Receivable")->GetValue(), "True");
}

TEST(DbcReaderAttributeDefinitionTest, Malformed)
{
    struct Case {
        const char* statement;
        DbcLoadStatus status;
        const char* prefix;
    };
    // Relation definitions are held to a stricter count than plain ones: three numbers after INT
    // fail here, while the plain INTish row in EveryValueType accepts them. An ENUM without labels
    // fails when no object keyword is given, yet passes after BO_.
    const Case cases[] = {
        {"BA_DEF_ BO_ \"X\" INT 0;", DbcLoadStatus::BadAttributeDefinition, "Check Dbc Attribute Definition. Line(1) "},
        {"BA_DEF_ BO_ \"X\";", DbcLoadStatus::BadAttributeDefinition, "Check Dbc Attribute Definition. Line(1) "},
        {"BA_DEF_ \"X\" ENUM;", DbcLoadStatus::BadAttributeDefinition, "Check Dbc Attribute Definition. Line(1) "},
        {"BA_DEF_REL_ BU_SG_REL_ \"X\" INT 0 1 2;", DbcLoadStatus::BadRelationAttributeDefinition,
         "Check Dbc Attribute Definition Rel. Line(1) "},
        {"BA_DEF_REL_ BU_XX_REL_ \"X\" INT 0 1;", DbcLoadStatus::BadRelationAttributeDefinition,
         "Check Dbc Attribute Definition Rel. Line(1) "},
        {"BA_DEF_REL_ BU_BO_REL_ \"X\" STRING 1;", DbcLoadStatus::BadRelationAttributeDefinition,
         "Check Dbc Attribute Definition Rel. Line(1) "},
    };
    for (const Case& c : cases) {
        Loaded loaded(std::string(c.statement) + "\n");
        EXPECT_FALSE(loaded.result) << c.statement;
        EXPECT_EQ(loaded.Status(), c.status) << c.statement;
        // The whole log is compared, so a second message would fail the test too. The reader
        // echoes the statement with its semicolon and then adds a full stop, giving an ending such
        // as "INT 0;." and a newline.
        EXPECT_EQ(loaded.Log(), std::string(c.prefix) + c.statement + ".\n");
        EXPECT_EQ(loaded->GetAttributeDefinitionsCount(), 0u) << c.statement;
    }
    // A definition with nothing after its name and no semicolon is passed over without an error.
    // The node count shows that the following BU_ line is still read as its own statement.
    Loaded shortStatement("BA_DEF_ \"X\"\nBU_: A\n");
    EXPECT_TRUE(shortStatement.result);
    EXPECT_EQ(shortStatement.Status(), DbcLoadStatus::Loaded);
    EXPECT_EQ(shortStatement->GetNodesCount(), 1u);
}

TEST(DbcReaderAttributeDefinitionTest, Relations)
{
    // Relation definitions go into the same list as plain ones, in file order, which is why they
    // are fetched by index 0 to 2.
    Loaded loaded("BA_DEF_REL_ BU_SG_REL_ \"Rx\" INT 0 10;\nBA_DEF_REL_ BU_BO_REL_ \"Tx\" ENUM \"a\",\"b\";\n"
                  "BA_DEF_REL_ BU_EV_REL_ \"Ev\" STRING;\n");
    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded->GetAttributeDefinitionsCount(), 3u);
    EXPECT_EQ(loaded->GetAttributeDefinition(0)->GetObjectType(), 6);
    EXPECT_STREQ(loaded->GetAttributeDefinition(0)->GetObjectTypeName(), "nodeRxSignal");
    EXPECT_TRUE(loaded->GetAttributeDefinition(0)->IsRelation());
    EXPECT_EQ(loaded->GetAttributeDefinition(1)->GetDefinitionValuesCount(), 2u);
    EXPECT_EQ(loaded->GetAttributeDefinition(2)->GetObjectType(), 7);
}

TEST(DbcReaderAttributeDefaultTest, Defaults)
{
    Loaded loaded("BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\nBA_DEF_ \"Text\" STRING;\n"
                  "BA_DEF_REL_ BU_SG_REL_ \"Rx\" INT 0 10;\n"
                  "BA_DEF_DEF_ \"GenMsgCycleTime\" 100;\nBA_DEF_DEF_ \"GenMsgCycleTime\" 200;\n"
                  "BA_DEF_DEF_ \"Text\" \"two words\";\nBA_DEF_DEF_REL_ \"Rx\" 3;\nBA_DEF_DEF_ \"Nope\" 1;\n");
    // An unresolved name is reported through the status and the log but does not fail the load, so
    // the result stays true and the other defaults are still applied.
    EXPECT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::UnresolvedReference);
    EXPECT_EQ(loaded.Log(), "Missing attribute definition: Nope. Line(8) BA_DEF_DEF_ \"Nope\" 1;.\n");
    EXPECT_STREQ(loaded->GetAttributeDefinition(0)->GetDefaultValue(), "200");
    EXPECT_STREQ(loaded->GetAttributeDefinition(1)->GetDefaultValue(), "two words");
    EXPECT_STREQ(loaded->GetAttributeDefinition(2)->GetDefaultValue(), "3");

    // Without quotes the default is two separate words, which counts as malformed and fails the
    // load; the quoted form above is a single value.
    Loaded twoWords("BA_DEF_ \"Text\" STRING;\nBA_DEF_DEF_ \"Text\" two words;\n");
    EXPECT_FALSE(twoWords.result);
    EXPECT_EQ(twoWords.Status(), DbcLoadStatus::BadAttributeDefault);
    EXPECT_EQ(twoWords.Log(), "Check Dbc Attribute Default Value. Line(2) BA_DEF_DEF_ \"Text\" two words;.\n");

    Loaded relation("BA_DEF_DEF_REL_ \"Rx\";\n");
    EXPECT_EQ(relation.Status(), DbcLoadStatus::BadRelationAttributeDefault);
    EXPECT_EQ(relation.Log(), "Check Dbc Attribute Default Value Rel. Line(1) BA_DEF_DEF_REL_ \"Rx\";.\n");
}

const char* const kAttributeBase =
    "BU_: A\nBO_ 100 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|1] \"\" A\n"
    "EV_ V: 0 [0|1] \"\" 0 1 DUMMY_NODE_VECTOR0 A;\n"
    "BA_DEF_ \"N\" STRING;\nBA_DEF_ BU_ \"U\" INT 0 9;\nBA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 9;\n"
    "BA_DEF_ SG_ \"GenSigStartValue\" INT 0 9;\nBA_DEF_ EV_ \"E\" STRING;\n"
    "BA_DEF_REL_ BU_SG_REL_ \"Rx\" INT 0 9;\nBA_DEF_REL_ BU_BO_REL_ \"Tx\" INT 0 9;\n"
    "BA_DEF_REL_ BU_EV_REL_ \"Ev\" INT 0 9;\n"
    "BA_DEF_DEF_ \"GenMsgCycleTime\" 7;\n";

TEST(DbcReaderAttributeValueTest, EveryObjectKind)
{
    // The message is declared as 100 and addressed as 0x64, so ids must match by value, not by
    // spelling. The semicolon inside the quoted value must not end the statement.
    Loaded loaded(std::string(kAttributeBase) + "BA_ \"N\" \"net; value\";\n"
                                                "BA_ \"U\" BU_ A 3;\n"
                                                "BA_ \"GenMsgCycleTime\" BO_ 0x64 50;\n"
                                                "BA_ \"GenSigStartValue\" SG_ 100 S 2;\n"
                                                "BA_ \"E\" EV_ V \"say \\\"x\\\"\";\n"
                                                "BA_ \"U\" BU_ A 3;\n");
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded);
    // Only the attribute without an object keyword is in the top-level list; the others are
    // attached to the object they name.
    ASSERT_EQ(loaded->GetAttributesCount(), 1u);
    EXPECT_STREQ(loaded->GetAttribute(0)->GetValue(), "net; value");
    // The same BA_ line appears twice for node A, and both copies are kept: values are not merged
    // by name.
    EXPECT_EQ(loaded->GetNode(0)->GetAttributesCount(), 2u);
    EXPECT_STREQ(loaded->GetNode(0)->GetAttribute(0)->GetValue(), "3");
    // Pointer equality: the value refers to the very definition object in the list, not to a copy.
    EXPECT_EQ(loaded->GetNode(0)->GetAttribute(0)->GetDefinition(), loaded->GetAttributeDefinition(1));
    // The explicit 50 takes precedence over the default of 7 set in the shared prefix.
    EXPECT_EQ(loaded->GetMessage(0)->GetCycleTime(), 50);
    EXPECT_EQ(loaded->GetSignal(0)->GetStartValue(), 2);
    EXPECT_STREQ(loaded->GetEnvironmentVariable(0)->GetAttribute(0)->GetValue(), "say \"x\"");
}

TEST(DbcReaderAttributeValueTest, StartValuesAndCycleTimesAreNotInvented)
{
    Loaded loaded(kAttributeBase);
    ASSERT_TRUE(loaded.result);
    // A default is looked up when the cycle time is asked for; it does not add an attribute to the
    // message.
    EXPECT_EQ(loaded->GetMessage(0)->GetAttributesCount(), 0u);
    EXPECT_EQ(loaded->GetSignal(0)->GetAttributesCount(), 0u);
    EXPECT_EQ(loaded->GetMessage(0)->GetCycleTime(), 7);  // the definition's default
    EXPECT_EQ(loaded->GetSignal(0)->GetStartValue(), 0);  // no default given
}

TEST(DbcReaderAttributeValueTest, MalformedAndMissing)
{
    struct Case {
        const char* statement;
        DbcLoadStatus status;
        const char* log;
    };
    // The row with "Q" and "Z" has both an unknown attribute and an unknown node, and only the
    // attribute is reported, so the definition is looked up first. Missing message ids are echoed
    // as written, here 0x10.
    const Case cases[] = {
        {"BA_ \"U\";", DbcLoadStatus::BadAttribute, "Check Dbc Attribute. Line(14) BA_ \"U\";.\n"},
        {"BA_ \"U\" BU_ A;", DbcLoadStatus::BadAttribute, "Check Dbc Attribute. Line(14) BA_ \"U\" BU_ A;.\n"},
        {"BA_ \"U\" BU_ A 1 2;", DbcLoadStatus::BadAttribute, "Check Dbc Attribute. Line(14) BA_ \"U\" BU_ A 1 2;.\n"},
        {"BA_ \"GenSigStartValue\" SG_ 100 1;", DbcLoadStatus::BadAttribute,
         "Check Dbc Attribute. Line(14) BA_ \"GenSigStartValue\" SG_ 100 1;.\n"},
        {"BA_ \"Q\" BU_ Z 1;", DbcLoadStatus::UnresolvedReference,
         "Missing attribute definition: Q. Line(14) BA_ \"Q\" BU_ Z 1;.\n"},
        {"BA_ \"U\" BU_ Z 1;", DbcLoadStatus::UnresolvedReference,
         "Missing node definition: Z. Line(14) BA_ \"U\" BU_ Z 1;.\n"},
        {"BA_ \"GenMsgCycleTime\" BO_ 0x10 1;", DbcLoadStatus::UnresolvedReference,
         "Missing message definition: 0x10. Line(14) BA_ \"GenMsgCycleTime\" BO_ 0x10 1;.\n"},
        {"BA_ \"GenSigStartValue\" SG_ 100 T 1;", DbcLoadStatus::UnresolvedReference,
         "Missing signal definition: T. Line(14) BA_ \"GenSigStartValue\" SG_ 100 T 1;.\n"},
        {"BA_ \"E\" EV_ W 1;", DbcLoadStatus::UnresolvedReference,
         "Missing environment variable definition: W. Line(14) BA_ \"E\" EV_ W 1;.\n"},
    };
    for (const Case& c : cases) {
        Loaded loaded(std::string(kAttributeBase) + c.statement + "\n");
        EXPECT_EQ(loaded.Status(), c.status) << c.statement;
        // Malformed statements make the load fail, while unresolved names leave the result true
        // and show only in the status and log.
        EXPECT_EQ(loaded.result, c.status == DbcLoadStatus::UnresolvedReference) << c.statement;
        EXPECT_EQ(loaded.Log(), c.log) << c.statement;
        EXPECT_EQ(loaded->GetNode(0)->GetAttributesCount(), 0u) << c.statement;
        EXPECT_EQ(loaded->GetAttributesCount(), 0u) << c.statement;
    }
}

TEST(DbcReaderRelationValueTest, ThreeForms)
{
    // The three forms differ in layout: BU_SG_REL_ has an extra SG_ word before the message id,
    // BU_BO_REL_ goes straight from node to id, and BU_EV_REL_ names a variable instead of an id.
    Loaded loaded(std::string(kAttributeBase) + "BA_REL_ \"Rx\" BU_SG_REL_ A SG_ 100 S 4;\n"
                                                "BA_REL_ \"Tx\" BU_BO_REL_ A 100 5;\n"
                                                "BA_REL_ \"Ev\" BU_EV_REL_ A V 6;\n");
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::Loaded);
    const IDbcNode* node = loaded->GetNode(0);
    ASSERT_EQ(node->GetAttributesCount(), 3u);
    const auto* rx = dynamic_cast<const DbcNodeRxSigRelAttribute*>(static_cast<DbcAttribute*>(
        static_cast<const DbcNode*>(node)->GetAttributeList()[0]));
    // dynamic_cast gives null when the first attribute is of another class, so this must be fatal
    // before rx is used.
    ASSERT_NE(rx, nullptr);
    EXPECT_STREQ(rx->GetNodeName(), "A");
    EXPECT_EQ(rx->GetMessageId(), 100u);
    EXPECT_STREQ(rx->GetSignalName(), "S");
    EXPECT_STREQ(rx->GetValue(), "4");
    EXPECT_TRUE(rx->IsRelation());
    // The names in the statement are resolved to the loaded signal object itself, not just stored
    // as text.
    EXPECT_EQ(rx->GetTargetSignal(), loaded->GetSignal(0));
    // Listed by the target too, owned by the node.
    EXPECT_EQ(loaded->GetSignal(0)->GetAttributesCount(), 1u);
    EXPECT_EQ(loaded->GetMessage(0)->GetAttributesCount(), 1u);
    EXPECT_EQ(loaded->GetEnvironmentVariable(0)->GetAttributesCount(), 1u);
    // No assertion follows. The call exercises teardown while the node and the targets list the
    // same attribute objects, where deleting through both lists would free them twice.
    loaded->Clear();
}

TEST(DbcReaderRelationValueTest, MalformedAndMissing)
{
    struct Case {
        const char* statement;
        DbcLoadStatus status;
        const char* log;
    };
    // When both ends of a relation are missing, one message names them together. The id is printed
    // in decimal here, so 0x10 appears as 16, unlike in the plain BA_ messages.
    const Case cases[] = {
        {"BA_REL_ \"Tx\" BU_BO_REL_ Z 0x10 1;", DbcLoadStatus::UnresolvedReference,
         "Missing node: Z and message: 16 definition. Line(14) BA_REL_ \"Tx\" BU_BO_REL_ Z 0x10 1;.\n"},
        {"BA_REL_ \"Rx\" BU_SG_REL_ A SG_ 100 T 1;", DbcLoadStatus::UnresolvedReference,
         "Missing signal: T definition. Line(14) BA_REL_ \"Rx\" BU_SG_REL_ A SG_ 100 T 1;.\n"},
        {"BA_REL_ \"Ev\" BU_EV_REL_ Z V 1;", DbcLoadStatus::UnresolvedReference,
         "Missing node: Z definition. Line(14) BA_REL_ \"Ev\" BU_EV_REL_ Z V 1;.\n"},
        {"BA_REL_ \"Rx\" BU_SG_REL_ A BO_ 100 S 1;", DbcLoadStatus::BadRelationAttribute,
         "Check Dbc Attribute Rel. Line(14) BA_REL_ \"Rx\" BU_SG_REL_ A BO_ 100 S 1;.\n"},
        {"BA_REL_ \"Tx\" BU_BO_REL_ A 100 1 2;", DbcLoadStatus::BadRelationAttribute,
         "Check Dbc Attribute Rel. Line(14) BA_REL_ \"Tx\" BU_BO_REL_ A 100 1 2;.\n"},
        {"BA_REL_ \"Zz\" BU_BO_REL_ A 100 1;", DbcLoadStatus::UnresolvedReference,
         "Missing attribute definition: Zz. Line(14) BA_REL_ \"Zz\" BU_BO_REL_ A 100 1;.\n"},
    };
    for (const Case& c : cases) {
        Loaded loaded(std::string(kAttributeBase) + c.statement + "\n");
        EXPECT_EQ(loaded.Status(), c.status) << c.statement;
        EXPECT_EQ(loaded.Log(), c.log) << c.statement;
        // Holds for the rows where node A exists as well: a relation whose signal is missing must
        // not be left attached to the node alone.
        EXPECT_EQ(loaded->GetNode(0)->GetAttributesCount(), 0u) << c.statement;
    }
}

} // namespace
