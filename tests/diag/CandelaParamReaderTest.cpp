// The CANdela reader's components and data types: one component element read
// into one param inside the reading context of a small document.
#include "diag/CParam.h"
#include "diag/CUDSFunction.h"
#include "diag/CandelaReadContext.h"
#include "quarvel/DiagTypes.h"

#include "CandelaFixture.h"
#include "DiagTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

using diagtest::CandelaSections;

// What one read leaves behind. The order of the members matters: they are destroyed in reverse, so
// the param goes before the document it refers to. Keep root ahead of param when adding fields.
struct ReadResult {
    std::unique_ptr<NanoXML> root; // the document the param's locations point into
    std::unique_ptr<CParam> param;
    std::string log;
};

// Reads the one component of the text inside a document with those sections;
// instance, when given, is the inner text of the "DIAGINST" of the service
// being read (a child "TEST" there holds the component instead).
ReadResult ReadComponent(CandelaSections sections, const std::string& component, const std::string& instance = "",
                         CandelaReadLimits limits = CandelaReadLimits())
{
    // An empty instance text means that the component is read outside a service. Both ways wrap it
    // in a TEST element, which gives the test a name to search for wherever the holder ends up.
    const bool inInstance = !instance.empty();
    const std::string holder = "<TEST>" + component + "</TEST>";
    if (inInstance) {
        // The instance text continues the start tag, so it begins with attributes and must contain
        // the closing bracket itself, as in "tmplref='ftm'" followed by the bracket and the child
        // elements. Without that bracket the document does not parse.
        sections.ecu += "<VAR><DIAGINST id='inst' " + instance + holder + "</DIAGINST></VAR>";
    } else {
        // Here TEST becomes a child of ECUDOC, which is why the expected locations begin with
        // "/CANDELA/ECUDOC/TEST/".
        sections.trailer += holder;
    }
    ReadResult result;
    result.root = diagtest::ParseCandela(diagtest::CandelaDocument(sections));
    const NanoXML* test = diagtest::FindElement(result.root.get(), "TEST");
    EXPECT_NE(test, nullptr);
    // The fatal assertions of GoogleTest need a function that returns nothing, so a missing TEST
    // element is reported by EXPECT and then left by hand, with a null param. Callers therefore
    // check the param before using it.
    if (test == nullptr) {
        return result;
    }
    // The state stands outside the inner block because its log is read after the context scope has
    // ended.
    CandelaBuildState state(limits);
    {
        // The component is the only element handed to the reader. Data types, templates and the
        // status mask are found through this context, so the scope must be open during the read.
        CandelaContextScope scope(result.root.get(), &state);
        if (inInstance) {
            // The parent of TEST is the DIAGINST element. Components that take their data from the
            // service instance, such as a fault-memory multiplexer, depend on this field.
            scope.Context().DiagInst = test->GetParent();
        }
        // Only the first child of TEST is read, so a test text has to hold its component there.
        // The two null arguments leave the param without an owner.
        result.param = CParam::ReadCandelaComponent(nullptr, nullptr, test->GetChild(0));
    }
    result.log = state.Log();
    return result;
}

// Shorthand for the frequent case in which data types are the only section needed and the
// component stands outside a service.
ReadResult ReadComponent(const std::string& dataTypes, const std::string& component)
{
    CandelaSections sections;
    sections.dataTypes = dataTypes;
    return ReadComponent(sections, component);
}

// One row of the table: the input texts first, then the expected fields of the param. The name
// also becomes part of the test name, where anything but letters and digits turns into an
// underscore, so two names may not differ in punctuation alone.
struct ComponentCase {
    const char* name;
    const char* dataTypes;
    const char* component;
    bool valid;
    // Bits of a single element. For an array the sizes below multiply it: 8 bits with a minimum of
    // 17 take 17 bytes.
    uint32_t bitLength;
    const char* value;
    uint32_t arrayMin;
    uint32_t arrayMax;
    size_t children;
    const char* dataType; // the type text
    const char* log;
};

// A complete unsigned 8-bit type with high-low byte order, for rows where the reference itself
// matters and not the type's content.
const char* const kUint8 = "<IDENT id='u8'><CVALUETYPE bl='8' bo='21' enc='uns' sig='0' df='hex' qty='atom'/></IDENT>";

// The type text follows from the other columns. The bit length is rounded up to a whole type, so 4
// bits give UINT8 and 12 bits UINT16; the cap of 8388608 bits gives a bare UINT and 0 bits an
// empty text. A largest array size above 1 is added in brackets, as in UINT8[10]. Array sizes
// count only for a type marked as a field. A range of 0 to 255 or 0 to 65535 is read as a single
// element, and a null-terminated text gets one more, so 2 to 10 becomes 3 to 11.
const ComponentCase kComponentCases[] = {
    {"constant", "", "<CONSTCOMP id='c' must='1' bl='8' v='34'/>", true, 8, "34", 1, 1, 0, "UINT8", ""},
    {"gap", "", "<GAPDATAOBJ id='g' bl='4' v='3'/>", true, 4, "", 1, 1, 0, "UINT8", ""},
    {"proxy takes its least length", "", "<SIMPLEPROXYCOMP id='p' minbl='16' maxbl='32' v='7'/>", true, 16, "7", 1,
     1, 0, "UINT16", ""},
    {"field of equal sizes counts elements",
     "<IDENT id='f'><CVALUETYPE bl='8' qty='field' minsz='17' maxsz='17'/></IDENT>",
     "<DATAOBJ id='d' dtref='f'/>", true, 8, "", 17, 17, 0, "UINT8[17]", ""},
    {"field of 0 to 255 is one element",
     "<IDENT id='f'><CVALUETYPE bl='8' qty='field' minsz='0' maxsz='255'/></IDENT>", "<DATAOBJ id='d' dtref='f'/>",
     true, 8, "", 1, 1, 0, "UINT8", ""},
    {"field of 0 to 65535 is one element",
     "<IDENT id='f'><CVALUETYPE bl='8' qty='field' minsz='0' maxsz='65535'/></IDENT>",
     "<DATAOBJ id='d' dtref='f'/>", true, 8, "", 1, 1, 0, "UINT8", ""},
    {"variable field", "<IDENT id='f'><CVALUETYPE bl='8' qty='field' minsz='1' maxsz='10'/></IDENT>",
     "<DATAOBJ id='d' dtref='f'/>", true, 8, "", 1, 10, 0, "UINT8[10]", ""},
    {"atom ignores sizes", "<IDENT id='f'><CVALUETYPE bl='16' qty='atom' minsz='4' maxsz='4'/></IDENT>",
     "<DATAOBJ id='d' dtref='f'/>", true, 16, "", 1, 1, 0, "UINT16", ""},
    {"null-terminated ASCII adds the terminator",
     "<IDENT id='f'><QUAL>ASCII_nullterm</QUAL><CVALUETYPE bl='8' qty='field' minsz='2' maxsz='10'/></IDENT>",
     "<DATAOBJ id='d' dtref='f'/>", true, 8, "", 3, 11, 0, "UINT8[11]", ""},
    {"other kind without dtref is dropped", "", "<DATAOBJ id='d'/>", false, 0, "", 1, 1, 0, "",
     "CANDELA Warning: component not read: \"DATAOBJ\" at /CANDELA/ECUDOC/TEST/DATAOBJ; others of this kind are "
     "not named\r\n"},
    {"dtref that names nothing is kept", kUint8, "<DATAOBJ id='d' dtref='none'/>", true, 0, "", 1, 1, 0, "", ""},
    {"group of DTCs without dtref is dropped", "", "<GROUPOFDTCPROXYCOMP id='g' minbl='16'/>", false, 0, "", 1, 1, 0,
     "",
     "CANDELA Warning: component not read: \"GROUPOFDTCPROXYCOMP\" at /CANDELA/ECUDOC/TEST/GROUPOFDTCPROXYCOMP; "
     "others of this kind are not named\r\n"},
    {"group of DTCs with dtref", kUint8, "<GROUPOFDTCPROXYCOMP id='g' minbl='16' dtref='u8'/>", true, 8, "", 1, 1, 0,
     "UINT8", ""},
    {"static without dtref", "", "<STATICCOMP id='s' bl='8' v='5'/>", true, 8, "5", 1, 1, 0, "UINT8", ""},
    {"static with dtref takes the type", kUint8, "<STATICCOMP id='s' bl='16' v='5' dtref='u8'/>", true, 8, "", 1, 1,
     0, "UINT8", ""},
    {"default value", kUint8, "<DATAOBJ id='d' def='9' dtref='u8'/>", true, 8, "9", 1, 1, 0, "UINT8", ""},
    {"structure element", "",
     "<STRUCT id='s'><NAME><TUV>S</TUV></NAME><CONSTCOMP id='a' bl='8' v='1'/><QUAL>Q</QUAL>"
     "<CONSTCOMP id='b' bl='4' v='2'/></STRUCT>",
     true, 12, "", 1, 1, 2, "UINT16", ""},
    {"structure data type", "<STRUCTDT id='s'><CONSTCOMP id='a' bl='8'/><DATAOBJ id='b' dtref='u8'/></STRUCTDT>"
                            "<IDENT id='u8'><CVALUETYPE bl='8'/></IDENT>",
     "<DATAOBJ id='d' dtref='s'/>", true, 16, "", 1, 1, 2, "UINT16", ""},
    // The value of an iteration is its number of items, which starts at its minimum.
    {"end-of-stream iteration", "",
     "<EOSITERCOMP id='e' minNumOfItems='2'><CONSTCOMP id='c' bl='8' v='1'/></EOSITERCOMP>", true, 8, "2", 2, 65535,
     1, "UINT8[65535]", ""},
    {"iteration counted by another field", "",
     "<NUMITERCOMP id='n' selref='x'><CONSTCOMP id='a' bl='8'/><CONSTCOMP id='b' bl='4'/></NUMITERCOMP>", true, 12,
     "1", 1, 65535, 2, "UINT16[65535]", ""},
    {"proxy of domain data", "", "<DOMAINDATAPROXYCOMP id='p' dest='srn' minbl='8' v='3'/>", true, 8, "3", 1, 1, 0,
     "UINT8", ""},
    {"descriptions are passed over without a word", "",
     "<STRUCT id='s'><NAME/><QUAL>q</QUAL><DESC/><CVALUETYPE bl='8'/><CONSTCOMP id='a' bl='8'/></STRUCT>", true, 8,
     "", 1, 1, 1, "UINT8", ""},
    {"components not read are named once per kind", "",
     "<STRUCT id='s'><SPECDATAOBJ id='x'/><SPECDATAOBJ id='y'/><NEWCOMP/><CONSTCOMP id='a' bl='8'/></STRUCT>", true,
     8, "", 1, 1, 1, "UINT8",
     "CANDELA Warning: component not read: \"SPECDATAOBJ\" at /CANDELA/ECUDOC/TEST/STRUCT[id='s']/SPECDATAOBJ[0]; "
     "others of this kind are not named\r\n"
     "CANDELA Warning: component not read: \"NEWCOMP\" at /CANDELA/ECUDOC/TEST/STRUCT[id='s']/NEWCOMP; others of "
     "this kind are not named\r\n"},
    {"layouts of a multiplexed data type are named",
     "<MUXDT id='m'><CVALUETYPE bl='8'/><STRUCTURE/><CASE s='1' e='1'><STRUCTURE/></CASE></MUXDT>",
     "<DATAOBJ id='d' dtref='m'/>", true, 8, "", 1, 1, 0, "UINT8",
     "CANDELA Warning: component not read: \"STRUCTURE\" at /CANDELA/ECUDOC/DATATYPES/MUXDT[id='m']/STRUCTURE; "
     "others of this kind are not named\r\n"},
    {"content of a content component", "",
     "<CONTENTCOMP id='c'><SIMPLECOMPCONT><CONSTCOMP id='a' bl='8'/><CONSTCOMP id='b' bl='8'/></SIMPLECOMPCONT>"
     "<CONSTCOMP id='z' bl='8'/></CONTENTCOMP>",
     true, 16, "", 1, 1, 2, "UINT16", ""},
    {"multiplexer without fault-memory instance takes its least length", "",
     "<MUXCOMP id='m' dest='envData' minbl='8'><STRUCTURE><CONSTCOMP id='a' bl='8'/></STRUCTURE></MUXCOMP>", true,
     8, "", 1, 1, 0, "UINT8", ""},
    {"status component without mask", "", "<STATUSDTCPROXYCOMP id='s' dest='dtcStatus' minbl='8' v='3'/>", true, 8,
     "3", 1, 1, 0, "UINT8", ""},
    {"bit length beyond the cap", "", "<CONSTCOMP id='c' bl='99999999999'/>", true, 8388608, "", 1, 1, 0, "UINT",
     "CANDELA Warning: \"bl\" 99999999999 of component \"c\" is beyond 8388608 and taken as 8388608\r\n"},
    {"negative bit length", "", "<CONSTCOMP id='c' bl='-8'/>", true, 0, "", 1, 1, 0, "",
     "CANDELA Warning: \"bl\" -8 of component \"c\" is negative and taken as 0\r\n"},
    {"array size beyond the cap",
     "<IDENT id='f'><CVALUETYPE bl='8' qty='field' minsz='70000' maxsz='4294967296'/></IDENT>",
     "<DATAOBJ id='d' dtref='f'/>", true, 8, "", 65535, 65535, 0, "UINT8[65535]",
     "CANDELA Warning: \"minsz\" 70000 of data type \"f\" is beyond 65535 and taken as 65535\r\n"
     "CANDELA Warning: \"maxsz\" 4294967296 of data type \"f\" is beyond 65535 and taken as 65535\r\n"},
    {"self-referencing data type ends",
     "<STRUCTDT id='s'><DATAOBJ id='x' dtref='s'/><CONSTCOMP id='k' bl='8' v='1'/></STRUCTDT>",
     "<DATAOBJ id='top' dtref='s'/>", true, 8, "", 1, 1, 2, "UINT8",
     "CANDELA Warning: data type \"s\" contains itself; the inner one has no children\r\n"},
    {"data types referring to each other end",
     "<STRUCTDT id='a'><DATAOBJ id='x' dtref='b'/></STRUCTDT><STRUCTDT id='b'><DATAOBJ id='y' dtref='a'/>"
     "<CONSTCOMP id='k' bl='8'/></STRUCTDT>",
     "<DATAOBJ id='top' dtref='a'/>", true, 8, "", 1, 1, 1, "UINT8",
     "CANDELA Warning: data type \"a\" contains itself; the inner one has no children\r\n"},
};

// The suite keeps no state of its own. Each row is read in a fresh document with a fresh state, so
// a warning shown in one row cannot suppress the same warning in another.
class CandelaComponentTest : public testing::TestWithParam<ComponentCase> {};

TEST_P(CandelaComponentTest, ReadsTheComponent)
{
    const ComponentCase& test = GetParam();
    const ReadResult read = ReadComponent(test.dataTypes, test.component);
    // A component that is dropped still gives a param, marked as not valid. Null is kept for a
    // null element, as the test at the end of this group shows.
    ASSERT_NE(read.param, nullptr);
    const CParam& param = *read.param;
    EXPECT_EQ(param.isValid, test.valid);
    // The log is compared before the early return, because for a dropped component it is the main
    // result: the fields after it are not checked in that case.
    EXPECT_EQ(read.log, test.log);
    if (!test.valid) {
        return;
    }
    EXPECT_EQ(param.bitLength, test.bitLength);
    EXPECT_EQ(param.valueStr, test.value);
    EXPECT_EQ(param.arraySizeMin, test.arrayMin);
    EXPECT_EQ(param.arraySizeMax, test.arrayMax);
    EXPECT_EQ(param.GetChildren().size(), test.children);
    EXPECT_EQ(param.dataType, test.dataType);
    // Every child has to point back to this very param and has to be valid, so components that
    // were not read may not leave an invalid child behind. In the row with two SPECDATAOBJ and one
    // NEWCOMP, only the CONSTCOMP remains.
    for (const auto& child : param.GetChildren()) {
        EXPECT_EQ(child->GetParentParam(), &param);
        EXPECT_TRUE(child->isValid);
    }
}

INSTANTIATE_TEST_SUITE_P(Components, CandelaComponentTest, testing::ValuesIn(kComponentCases),
                         diagtest::CandelaCaseName<ComponentCase>);

// Values of the component win over those of its data type. Among several name texts the German one
// is taken, although the English one stands first here, and must='0' makes the param optional.
TEST(CandelaComponent, CommonFields)
{
    const ReadResult read = ReadComponent(
        "<TEXTTBL id='t'><NAME><TUV>Typname</TUV></NAME><QUAL>TypQual</QUAL><CVALUETYPE bl='8'/></TEXTTBL>",
        "<DATAOBJ id='d' must='0' dtref='t'><NAME><TUV xml:lang='en-US'>Speed</TUV>"
        "<TUV xml:lang='de-DE'>Geschwindigkeit</TUV></NAME><QUAL>SPEED</QUAL></DATAOBJ>");
    ASSERT_NE(read.param, nullptr);
    const CParam& param = *read.param;
    EXPECT_EQ(param.name, "Geschwindigkeit");
    EXPECT_EQ(param.qualifier, "SPEED");
    EXPECT_EQ(param.type, "DATAOBJ");
    EXPECT_TRUE(param.isOptional);
    EXPECT_EQ(param.dtrefId, "t");
    // The location ends in the bare element name. The id "d" of the component itself does not show
    // up; it would do so only in the path of an element below it.
    EXPECT_EQ(param.xmlLocation, "/CANDELA/ECUDOC/TEST/DATAOBJ");
    EXPECT_EQ(param.bytePosition, 0);
    EXPECT_EQ(param.bitPosition, 0);

    // Name and qualifier of the data type fill what the component leaves empty.
    const ReadResult unnamed = ReadComponent(
        "<TEXTTBL id='t'><NAME><TUV>Typname</TUV></NAME><QUAL>TypQual</QUAL><CVALUETYPE bl='8'/></TEXTTBL>",
        "<DATAOBJ id='d' must='1' dtref='t'/>");
    // The type's name text has no language attribute and is taken all the same, because it is the
    // only one there.
    EXPECT_EQ(unnamed.param->name, "Typname");
    EXPECT_EQ(unnamed.param->qualifier, "TypQual");
    EXPECT_FALSE(unnamed.param->isOptional);
}

// Members of a union are alternatives for the same bits. They are therefore kept as cases and not
// as children, each starts at byte 0 and bit 0, and their lengths are not added up: two members of
// 16 bits leave the union at 16.
TEST(CandelaComponent, UnionMembersAreCasesAtItsPosition)
{
    const ReadResult read = ReadComponent(
        "<IDENT id='u8'><CVALUETYPE bl='8'/></IDENT><IDENT id='u16'><CVALUETYPE bl='16' bo='12'/></IDENT>",
        "<UNION id='u'><NAME><TUV>Codierung</TUV></NAME><QUAL>Coding</QUAL><DATAOBJ id='raw' dtref='u16'/>"
        "<STRUCT id='s'><QUAL>Bits</QUAL><DATAOBJ id='a' dtref='u8'/><DATAOBJ id='b' dtref='u8'/></STRUCT>"
        "<NAME/></UNION>");
    ASSERT_NE(read.param, nullptr);
    const CParam& param = *read.param;
    EXPECT_TRUE(param.isValid);
    EXPECT_EQ(read.log, "");
    EXPECT_EQ(param.type, "UNION");
    EXPECT_EQ(param.name, "Codierung");
    EXPECT_EQ(param.qualifier, "Coding");
    EXPECT_TRUE(param.isConditional);
    EXPECT_FALSE(param.isKey);
    EXPECT_TRUE(param.GetChildren().empty());
    // The union takes the length of its first member.
    EXPECT_EQ(param.bitLength, 16u);
    EXPECT_EQ(param.dataType, "UINT16");
    ASSERT_EQ(param.GetCases().size(), 2u);
    EXPECT_EQ(param.GetCaseCount(), 2u);
    for (const auto& member : param.GetCases()) {
        // Cases point to the union as their parent just as children do, even though GetChildren()
        // stays empty.
        EXPECT_EQ(member->GetParentParam(), &param);
        EXPECT_EQ(member->bytePosition, 0);
        EXPECT_EQ(member->bitPosition, 0);
    }
    const CParam& raw = *param.GetCases()[0];
    EXPECT_EQ(raw.type, "DATAOBJ");
    // The byte order text "12" is stored as 2, so the member keeps the coding of its own type.
    EXPECT_EQ(raw.byteOrder, 2u);
    const CParam& bits = *param.GetCases()[1];
    EXPECT_EQ(bits.qualifier, "Bits");
    EXPECT_EQ(bits.bitLength, 16u);
    ASSERT_EQ(bits.GetChildren().size(), 2u);
    // Inside the structure the usual placing applies: the first member fills byte 0, so the second
    // starts at byte 1 of the structure.
    EXPECT_EQ(bits.GetChildren()[1]->bytePosition, 1);

    // Members that are not read are named like any component; an empty union takes no bits.
    const ReadResult odd = ReadComponent("", "<UNION id='u'><SPECDATAOBJ/></UNION>");
    // A union without a single readable member stays valid, with no case and a length of 0.
    EXPECT_TRUE(odd.param->isValid);
    EXPECT_TRUE(odd.param->GetCases().empty());
    EXPECT_EQ(odd.param->bitLength, 0u);
    EXPECT_EQ(odd.log, "CANDELA Warning: component not read: \"SPECDATAOBJ\" at /CANDELA/ECUDOC/TEST/UNION[id='u']/"
                       "SPECDATAOBJ; others of this kind are not named\r\n");
}

// A DIDDATAREF is resolved by the id of the DID, not by its number, and the members of the DID's
// STRUCTURE become the children. Two members of 8 bits give 16 bits, the second at byte 1.
TEST(CandelaComponent, IdentifierDataOfADidDataRef)
{
    CandelaSections sections;
    sections.dataTypes = "<IDENT id='u8'><CVALUETYPE bl='8'/></IDENT>";
    // The DID "other" stands first and has no structure, so a search that took the first DID
    // instead of the one with the right id would find no data. The DID "loop" refers to itself and
    // is used at the end of the test.
    sections.trailer =
        "<DIDS><DID id='other' n='1'/><DID id='d' n='768'>" + diagtest::CandelaName("Kennung 0x300") +
        "<QUAL>DID_0x0300</QUAL><STRUCTURE><DATAOBJ dtref='u8'><QUAL>IO_State</QUAL></DATAOBJ>"
        "<DATAOBJ dtref='u8'><QUAL>Pin_ID</QUAL></DATAOBJ></STRUCTURE></DID>"
        "<DID id='loop' n='2'><STRUCTURE><DIDDATAREF didRef='loop'/><DATAOBJ dtref='u8'/></STRUCTURE></DID></DIDS>";
    const ReadResult read = ReadComponent(sections, "<DIDDATAREF didRef='d'><QUAL>States</QUAL></DIDDATAREF>");
    ASSERT_NE(read.param, nullptr);
    const CParam& param = *read.param;
    EXPECT_TRUE(param.isValid);
    EXPECT_EQ(read.log, "");
    EXPECT_EQ(param.type, "DIDDATAREF");
    EXPECT_EQ(param.dtrefId, "d");
    // The reference has a qualifier of its own but no name, so the name is filled in from the DID
    // while "States" stays.
    EXPECT_EQ(param.name, "Kennung 0x300");
    EXPECT_EQ(param.qualifier, "States");
    EXPECT_EQ(param.bitLength, 16u);
    ASSERT_EQ(param.GetChildren().size(), 2u);
    EXPECT_EQ(param.GetChildren()[0]->qualifier, "IO_State");
    EXPECT_EQ(param.GetChildren()[1]->qualifier, "Pin_ID");
    EXPECT_EQ(param.GetChildren()[1]->bytePosition, 1);
    EXPECT_EQ(param.GetChildren()[0]->GetParentParam(), &param);

    // An identifier that is not declared gives a param without data, with a warning.
    const ReadResult missing = ReadComponent(sections, "<DIDDATAREF id='r' didRef='none'/>");
    // The param stays valid although its DID is unknown. The warning names the component by its id
    // "r".
    EXPECT_TRUE(missing.param->isValid);
    EXPECT_TRUE(missing.param->GetChildren().empty());
    EXPECT_EQ(missing.log, "CANDELA Warning: data identifier \"none\" of component \"r\" is not declared; its data is "
                           "not read\r\n");

    // An identifier whose data refers to itself ends at the inner reference.
    const ReadResult loop = ReadComponent(sections, "<DIDDATAREF didRef='loop'/>");
    // The outer reference still gets both members. The inner reference to "loop" is one of them,
    // but stays without children, and the DATAOBJ after it is read as usual.
    ASSERT_EQ(loop.param->GetChildren().size(), 2u);
    EXPECT_TRUE(loop.param->GetChildren()[0]->GetChildren().empty());
    EXPECT_EQ(loop.log, "CANDELA Warning: data identifier \"loop\" contains itself; the inner one has no children\r\n");
}

// Each TEXTMAP with a text gives one entry for its range of values, such as 1 to 9 for "an". The
// third one has no TEXT, so only two entries arise from three elements.
TEST(CandelaComponent, ValueTableFromTextMaps)
{
    const ReadResult read = ReadComponent(
        "<TEXTTBL id='t'><CVALUETYPE bl='8'/><TEXTMAP s='0' e='0'><TEXT><TUV>aus</TUV></TEXT></TEXTMAP>"
        "<TEXTMAP s='1' e='9'><TEXT><TUV xml:lang='en'>on</TUV><TUV xml:lang='de'>an</TUV></TEXT></TEXTMAP>"
        "<TEXTMAP s='10' e='11'/></TEXTTBL>",
        "<DATAOBJ id='d' dtref='t'/>");
    const auto& entries = read.param->GetVTab();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->text, "aus");
    EXPECT_EQ(entries[0]->rangeStart, 0u);
    EXPECT_EQ(entries[0]->rangeEnd, 0u);
    // The language code "de" counts as German like "de-DE" does, and it wins over the English text
    // before it.
    EXPECT_EQ(entries[1]->text, "an");
    EXPECT_EQ(entries[1]->rangeStart, 1u);
    EXPECT_EQ(entries[1]->rangeEnd, 9u);
    // The index 1 counts the TEXTMAP elements from 0 and does not include the CVALUETYPE in front
    // of them.
    EXPECT_EQ(entries[1]->xmlLocation, "/CANDELA/ECUDOC/DATATYPES/TEXTTBL[id='t']/TEXTMAP[1]");
}

// Each row gives the content of one IDENT. The order "21" is stored as 1 and "12" as 2; an unknown
// order warns and falls back to 1. In the rows of 16 bits the sign alone changes the type code
// from 3 to 4. The display format of the physical value replaces the coded one only when there is
// a unit: without it "hex" is ignored and the format stays 1, with "km/h" it becomes 2.
TEST(CandelaDataType, CodedAndPhysicalValuesAndConversion)
{
    const struct {
        const char* name;
        const char* dataType;
        uint32_t byteOrder;
        uint32_t dataTypeCode;
        uint32_t displayFormat;
        bool isSigned;
        const char* unit;
        const char* log;
    } cases[] = {
        {"high-low", "<CVALUETYPE bl='16' bo='21' sig='1'/>", 1, 4, 0, true, "", ""},
        {"low-high", "<CVALUETYPE bl='16' bo='12' sig='0'/>", 2, 3, 0, false, "", ""},
        {"unknown byte order", "<CVALUETYPE bl='16' bo='4321'/>", 1, 3, 0, false, "",
         "CANDELA Warning: unknown byte order \"4321\" in data type \"t\"\r\n"},
        {"ASCII", "<CVALUETYPE bl='8' enc='asc' df='text'/>", 1, 11, 3, false, "", ""},
        {"UTF-8", "<CVALUETYPE bl='8' enc='utf' df='txt'/>", 1, 12, 3, false, "", ""},
        {"float display", "<CVALUETYPE bl='32' df='flt'/>", 1, 5, 4, false, "", ""},
        {"hex without unit keeps the coded format", "<CVALUETYPE bl='8' df='dec'/><PVALUETYPE df='hex'/>", 1, 1, 1,
         false, "", ""},
        {"unit brings the physical format",
         "<CVALUETYPE bl='8' df='dec'/><PVALUETYPE df='hex'><UNIT>km/h</UNIT></PVALUETYPE>", 1, 1, 2, false, "km/h",
         ""},
    };
    // A new document and state for each row keep the logs apart, since they share the type id "t"
    // and the same line is logged once per document. The row's name is printed with each failure.
    for (const auto& test : cases) {
        const ReadResult read =
            ReadComponent(std::string("<IDENT id='t'>") + test.dataType + "</IDENT>", "<DATAOBJ id='d' dtref='t'/>");
        ASSERT_NE(read.param, nullptr) << test.name;
        EXPECT_EQ(read.param->byteOrder, test.byteOrder) << test.name;
        EXPECT_EQ(read.param->dataTypeCode, test.dataTypeCode) << test.name;
        EXPECT_EQ(read.param->displayFormat, test.displayFormat) << test.name;
        EXPECT_EQ(read.param->isSigned, test.isSigned) << test.name;
        EXPECT_EQ(read.param->unit, test.unit) << test.name;
        EXPECT_EQ(read.log, test.log) << test.name;
    }
}

// The mask has to be a decimal number from its first to its last character. "12x" is refused as a
// whole and not read as 12, and 99999999999 is refused because it is above 4294967295, the highest
// 32-bit value. After a refusal the mask is 0xFF, which covers the 8 bits of the type.
TEST(CandelaDataType, BitMaskIsReadStrictly)
{
    const struct {
        const char* mask;
        uint32_t expected;
        const char* log;
    } cases[] = {
        {"15", 15, ""},
        {"4294967295", 0xFFFFFFFF, ""},
        {"12x", 0xFF,
         "CANDELA Warning: bit mask \"12x\" in data type \"t\" is no unsigned 32-bit decimal number; the mask stays\r\n"},
        {"99999999999", 0xFF,
         "CANDELA Warning: bit mask \"99999999999\" in data type \"t\" is no unsigned 32-bit decimal number; the mask "
         "stays\r\n"},
    };
    for (const auto& test : cases) {
        const ReadResult read = ReadComponent(
            std::string("<IDENT id='t' bm='") + test.mask + "'><CVALUETYPE bl='8'/></IDENT>", "<DATAOBJ dtref='t'/>");
        EXPECT_EQ(read.param->GetBitMask(), test.expected) << test.mask;
        EXPECT_EQ(read.log, test.log) << test.mask;
    }
}

// Factor, divisor and offset come from the attributes f, div and o. The limits s and e may be
// written in different bases: "0x10" gives 16 and "200" gives 200.
TEST(CandelaDataType, LinearConversionAndLimits)
{
    const ReadResult read = ReadComponent(
        "<LINCOMP id='t'><CVALUETYPE bl='16'/><COMP f='0.5' div='2' o='-40' s='0x10' e='200'/></LINCOMP>",
        "<DATAOBJ dtref='t'/>");
    double factor = 0;
    double divisor = 0;
    double offset = 0;
    // The return value is the conversion flag, which is 1 because scaling attributes are present.
    // The three numbers are written through the pointers.
    EXPECT_EQ(read.param->GetLinearScaling(&factor, &divisor, &offset), 1u);
    EXPECT_DOUBLE_EQ(factor, 0.5);
    EXPECT_DOUBLE_EQ(divisor, 2.0);
    EXPECT_DOUBLE_EQ(offset, -40.0);
    uint32_t lower = 0;
    uint32_t upper = 0;
    EXPECT_TRUE(read.param->GetRangeLimits(&lower, &upper));
    EXPECT_EQ(lower, 16u);
    EXPECT_EQ(upper, 200u);

    // Without scaling attributes the flag stays 0 and the defaults stay.
    const ReadResult plain =
        ReadComponent("<LINCOMP id='t'><CVALUETYPE bl='16'/><COMP/></LINCOMP>", "<DATAOBJ dtref='t'/>");
    // An empty COMP element does not count as a conversion. The offset then keeps its default of
    // 1.0, so code has to look at the flag before it applies the numbers.
    EXPECT_EQ(plain.param->GetCoding().linearConversion, 0u);
    EXPECT_DOUBLE_EQ(plain.param->GetCoding().offset, 1.0);
}

// A fixed field of 17 elements of 8 bits is a single param that takes 17 bytes. After the service
// id it starts at byte 1, and the message is 1 + 17 = 18 bytes long.
TEST(CandelaComponent, FieldEncodesItsElements)
{
    const ReadResult read = ReadComponent(
        "<IDENT id='f'><CVALUETYPE bl='8' qty='field' minsz='17' maxsz='17'/></IDENT>", "<DATAOBJ id='d' dtref='f'/>");
    CUDSFunction function(nullptr);
    function.AddParam(std::make_unique<CParam>(nullptr, nullptr, "sid"))->bitLength = 8;
    // A copy is added because the result of the read is used a second time below, for a function
    // that holds nothing but the field.
    CParam* field = function.AddParam(CParam::Copy(*read.param));
    field->PlaceAfter(function.GetParams()[0].get(), true);
    EXPECT_EQ(field->bytePosition, 1);
    // With a null buffer of size 0 nothing can be written, but the full length is still returned.
    // The test relies on this to measure the message.
    EXPECT_EQ(function.Encode(nullptr, 0), 18u);
    CUDSFunction alone(nullptr);
    alone.AddParam(CParam::Copy(*read.param));
    EXPECT_EQ(alone.Encode(nullptr, 0), 17u);
}

// The bytes of a function as upper-case hex pairs joined by blanks.
std::string EncodedBytes(CUDSFunction& function)
{
    // The returned length may be larger than the buffer, as the calls with a size of 0 show. The
    // loop below therefore stops at the length or at the end of the 64 bytes, whichever comes
    // first.
    unsigned char bytes[64] = {};
    const size_t length = function.Encode(bytes, sizeof bytes);
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < length && i < sizeof bytes; ++i) {
        // The upper four bits select the first digit and the lower four the second, so 0x2C
        // becomes "2C".
        text += std::string(i == 0 ? "" : " ") + digits[bytes[i] >> 4] + digits[bytes[i] & 15];
    }
    return text;
}

// A structure data type with a size (a field whose minimum and maximum size
// agree) is that many bytes, and its members fill it once; one of a varying
// size is as long as its members.
struct SizedStructureCase {
    // One structure type, read by itself and with a byte behind it. That byte shows where the
    // structure ends: in the row of four bytes it stands at index 4, after two bytes that no
    // member fills.
    const char* name;
    const char* coded; // the structure's CVALUETYPE
    uint32_t bitLength;
    const char* bytes; // the structure, then a byte 0x22 after it
};

// The only member is 16 bits long and holds 0xABCD, so it writes AB CD. Only equal minimum and
// maximum sizes set the length: 4 elements of 8 bits give 32 bits, while a range of 1 to 8 leaves
// the 16 bits of the member.
TEST(CandelaComponent, StructureWithASizeIsThatManyBytes)
{
    const SizedStructureCase cases[] = {
        {"two bytes holding one 16-bit member", "<CVALUETYPE bl='8' qty='field' minsz='2' maxsz='2'/>", 16,
         "AB CD 22"},
        {"four bytes holding one 16-bit member", "<CVALUETYPE bl='8' qty='field' minsz='4' maxsz='4'/>", 32,
         "AB CD 00 00 22"},
        {"a varying size: as long as the member", "<CVALUETYPE bl='8' qty='field' minsz='1' maxsz='8'/>", 16,
         "AB CD 22"},
        {"no coded value: as long as the member", "", 16, "AB CD 22"},
    };
    for (const SizedStructureCase& c : cases) {
        const ReadResult read = ReadComponent(std::string("<IDENT id='u16'><CVALUETYPE bl='16'/></IDENT>"
                                                          "<STRUCTDT id='s'>") +
                                                  c.coded + "<DATAOBJ dtref='u16' def='0xABCD'/></STRUCTDT>",
                                              "<DATAOBJ id='d' dtref='s'/>");
        ASSERT_NE(read.param, nullptr) << c.name;
        EXPECT_EQ(read.param->bitLength, c.bitLength) << c.name;
        // The size of a structure goes into its bit length and not into its array size. Otherwise
        // the members would be repeated for each element instead of being written once.
        EXPECT_EQ(read.param->arraySizeMin, 1u) << c.name;
        EXPECT_EQ(read.param->arraySizeMax, 1u) << c.name;
        ASSERT_EQ(read.param->GetChildren().size(), 1u) << c.name;
        CUDSFunction function(nullptr);
        function.AddParam(CParam::Copy(*read.param));
        CParam* after = function.AddParam(std::make_unique<CParam>(nullptr, nullptr, "after"));
        after->bitLength = 8;
        after->valueStr = "0x22";
        // Places the marker behind the whole structure, so its position depends on the structure's
        // length and not on the end of its last member.
        after->PlaceAfter(function.GetParams()[0].get(), true);
        EXPECT_EQ(EncodedBytes(function), c.bytes) << c.name;

        // Inside another structure the member is written and the rest of the size kept.
        CParam outer(nullptr, nullptr, "outer");
        outer.AddChild(CParam::Copy(*read.param));
        outer.AddChild(CParam::Copy(*after));
        unsigned char bytes[16] = {};
        size_t index = 0;
        // The index moves on by what was written. It ends one byte after the structure, at 16 / 8
        // + 1 = 3 or 32 / 8 + 1 = 5, so bytes that no member fills are counted too.
        outer.Encode(bytes, &index, sizeof bytes);
        EXPECT_EQ(index, c.bitLength / 8 + 1) << c.name;
        EXPECT_EQ(bytes[c.bitLength / 8], 0x22) << c.name;
    }
}

// A member after an array starts after the array's last element: members of
// an array of five bytes, five bytes and one byte stand at bytes 0, 5 and
// 10, in either order of the first two, and their start bits follow.
TEST(CandelaComponent, MemberAfterAnArrayFollowsTheWholeArray)
{
    // Both the array and the 40-bit number take five bytes, so the byte positions are the same in
    // either order. Only the start bits tell the two apart.
    const std::string types = "<IDENT id='arr'><CVALUETYPE bl='8' qty='field' minsz='5' maxsz='5'/></IDENT>"
                              "<IDENT id='b40'><CVALUETYPE bl='40'/></IDENT><IDENT id='u8'><CVALUETYPE bl='8'/></IDENT>";
    // A high-low field's start bit is the lowest bit of its last byte.
    const struct {
        const char* members;
        // As the second member, the 40-bit number covers bytes 5 to 9 and its start bit is that of
        // its last byte, 9 * 8 = 72. The array's elements are one byte long, so its first element
        // at byte 5 gives 5 * 8 = 40.
        uint64_t secondStartBit;
    } orders[] = {{"<DATAOBJ dtref='arr'/><DATAOBJ dtref='b40'/><DATAOBJ dtref='u8'/>", 72},
                  {"<DATAOBJ dtref='b40'/><DATAOBJ dtref='arr'/><DATAOBJ dtref='u8'/>", 40}};
    for (const auto& [members, secondStartBit] : orders) {
        const ReadResult read =
            ReadComponent(types + "<STRUCTDT id='s'>" + members + "</STRUCTDT>", "<DATAOBJ id='d' dtref='s'/>");
        ASSERT_NE(read.param, nullptr) << members;
        const auto& children = read.param->GetChildren();
        ASSERT_EQ(children.size(), 3u) << members;
        EXPECT_EQ(children[0]->bytePosition, 0) << members;
        EXPECT_EQ(children[1]->bytePosition, 5) << members;
        EXPECT_EQ(children[2]->bytePosition, 10) << members;
        CUDSFunction function(nullptr);
        CParam* structure = function.AddParam(CParam::Copy(*read.param));
        // Byte positions are already there after the read, but start bits are checked only after
        // this call, which works on the copy inside the function. There is no service id in front,
        // so the structure begins at bit 0.
        function.ComputeLayout();
        EXPECT_EQ(structure->GetChildren()[1]->startBit, secondStartBit) << members;
        EXPECT_EQ(structure->GetChildren()[2]->startBit, 80u) << members;
    }

    // At the top level too: a parameter after an array starts after it.
    CUDSFunction function(nullptr);
    // This param is built by hand and has only its least array size set to 5. The next one starts
    // at byte 5 and bit 5 * 8 = 40, so the minimum size alone is enough to reserve the room.
    CParam* array = function.AddParam(std::make_unique<CParam>(nullptr, nullptr, "array"));
    array->bitLength = 8;
    array->arraySizeMin = 5;
    CParam* next = function.AddParam(std::make_unique<CParam>(nullptr, nullptr, "next"));
    next->bitLength = 8;
    next->PlaceAfter(array, true);
    EXPECT_EQ(next->bytePosition, 5);
    function.ComputeLayout();
    EXPECT_EQ(next->startBit, 40u);
}

// Members follow each other bit by bit, low bit first in each byte. A
// high-low member takes the bits of its low-high twin, its more significant
// bits in the earlier byte, also where it starts inside a byte; one that
// starts on a byte, does not fill whole bytes and shares its last byte with
// no later member is one run right-aligned in its bytes, as odxtools lays the
// same field (cantools gives AB C0 for a lone 12-bit 0xABC). The elements
// of a field follow each other bit by bit. The low-high bytes are those
// that cantools 43 encodes for the same members of a data identifier; its
// high-low members overlap each other wherever one starts inside a byte, so
// it gives no bytes to compare those with.
struct BitStreamCase {
    // The expected bytes for the same members in both byte orders. An empty low-high text leaves
    // that order out for the row.
    const char* name;
    const char* members; // DATAOBJs of the types n4, b8, w12, b72 and f4x3
    const char* highLow;
    const char* lowHigh; // "": the members are not read low-high
};

// An example for 0xABC in 12 bits followed by 13 in 4 bits. High-low, the upper eight bits fill
// the first byte with AB, C takes the low half of the second and 13 its high half, giving AB DC.
// Low-high, the lower eight bits come first, giving BC DA. Without a later member in its last
// byte, the high-low field is right-aligned instead and gives 0A BC.
TEST(CandelaComponent, MembersFollowEachOtherBitByBit)
{
    const BitStreamCase cases[] = {
        {"4 bits, then 8 bits from bit 4", "<DATAOBJ dtref='n4' def='10'/><DATAOBJ dtref='b8' def='18'/>", "1A 02",
         "2A 01"},
        {"4, 8 and 4 bits take two bytes",
         "<DATAOBJ dtref='n4' def='10'/><DATAOBJ dtref='b8' def='18'/><DATAOBJ dtref='n4' def='11'/>", "1A B2",
         "2A B1"},
        {"12 bits, then 4 bits", "<DATAOBJ dtref='w12' def='0xABC'/><DATAOBJ dtref='n4' def='13'/>", "AB DC",
         "BC DA"},
        {"4, 72 and 4 bits take ten bytes",
         "<DATAOBJ dtref='n4' def='10'/><DATAOBJ dtref='b72' def='0x010203040506070809'/>"
         "<DATAOBJ dtref='n4' def='11'/>",
         "0A 10 20 30 40 50 60 70 80 B9", "9A 80 70 60 50 40 30 20 10 B0"},
        {"a field of three 4-bit elements, then 8 bits", "<DATAOBJ dtref='f4x3' def='10'/><DATAOBJ dtref='b8' def='34'/>",
         "AA 2A 02", "AA 2A 02"},
        {"12 bits from a byte's start, alone in their bytes: one run, right-aligned", "<DATAOBJ dtref='b8' def='1'/>"
         "<DATAOBJ dtref='w12' def='0xABC'/>", "01 0A BC", "01 BC 0A"},
        {"a lone 12-bit member", "<DATAOBJ dtref='w12' def='0xABC'/>", "0A BC", ""},
        // A structure is its members at the same bits.
        {"a structure of a lone 12-bit member", "<DATAOBJ dtref='tx'/>", "0A BC", "BC 0A"},
        {"12 bits, then 8 bits", "<DATAOBJ dtref='w12' def='0xABC'/><DATAOBJ dtref='b8' def='0x12'/>", "AB 1C 02",
         "BC 2A 01"},
        {"a structure of 12 bits, then 8 bits", "<DATAOBJ dtref='tx'/><DATAOBJ dtref='b8' def='0x12'/>", "AB 1C 02",
         "BC 2A 01"},
        {"4 bits, then 12 bits", "<DATAOBJ dtref='n4' def='5'/><DATAOBJ dtref='w12' def='0xABC'/>", "A5 BC", "C5 AB"},
        {"4 bits, then a structure of 12 bits", "<DATAOBJ dtref='n4' def='5'/><DATAOBJ dtref='tx'/>", "A5 BC",
         "C5 AB"},
        {"12 bits, then 12 bits", "<DATAOBJ dtref='w12' def='0xABC'/><DATAOBJ dtref='w12' def='0x123'/>", "AB 1C 23",
         "BC 3A 12"},
        {"two structures of 12 bits", "<DATAOBJ dtref='tx'/><DATAOBJ dtref='ty'/>", "AB 1C 23", "BC 3A 12"},
        {"4 bits, then a structure of 12 and 4 bits", "<DATAOBJ dtref='n4' def='5'/><DATAOBJ dtref='txn'/>",
         "A5 BC 0D", "C5 AB 0D"},
        {"4 bits, then a structure holding a structure of 12 bits, then 4 bits",
         "<DATAOBJ dtref='n4' def='5'/><DATAOBJ dtref='ttx'/><DATAOBJ dtref='n4' def='13'/>", "A5 BC 0D", "C5 AB 0D"},
    };
    for (const BitStreamCase& c : cases) {
        // Each row runs in both orders. The order is written into every basic type, so all members
        // of a row, also those inside structures, share it.
        for (const char* order : {"21", "12"}) {
            if (std::string(order) == "12" && c.lowHigh[0] == '\0') {
                continue;
            }
            const std::string bo = std::string(" bo='") + order + "'";
            // The types are built anew for each order. Types tx, ty, txn and ttx wrap the 12-bit
            // number in structures, alone, with a 4-bit neighbour, and two levels deep, to show
            // that a structure adds no bits and does not change where its members lie.
            const std::string types = "<IDENT id='n4'><CVALUETYPE bl='4'" + bo + "/></IDENT><IDENT id='b8'><CVALUETYPE "
                                      "bl='8'" + bo + "/></IDENT><IDENT id='w12'><CVALUETYPE bl='12'" + bo +
                                      "/></IDENT><IDENT id='b72'><CVALUETYPE bl='72'" + bo +
                                      "/></IDENT><IDENT id='f4x3'><CVALUETYPE bl='4' qty='field' minsz='3' maxsz='3'" +
                                      bo + "/></IDENT><STRUCTDT id='tx'><DATAOBJ dtref='w12' def='0xABC'/></STRUCTDT>"
                                      "<STRUCTDT id='ty'><DATAOBJ dtref='w12' def='0x123'/></STRUCTDT>"
                                      "<STRUCTDT id='txn'><DATAOBJ dtref='w12' def='0xABC'/><DATAOBJ dtref='n4' "
                                      "def='13'/></STRUCTDT><STRUCTDT id='ttx'><DATAOBJ dtref='tx'/></STRUCTDT>"
                                      "<STRUCTDT id='s'>" + c.members + "</STRUCTDT>";
            const ReadResult read = ReadComponent(types, "<DATAOBJ id='d' dtref='s'/>");
            ASSERT_NE(read.param, nullptr) << c.name;
            CUDSFunction function(nullptr);
            // The structure is the only param of the function. Whether a field may stay one run
            // depends on what follows it, so the runs are settled when the params are complete and
            // before the bytes are encoded.
            function.AddParam(CParam::Copy(*read.param));
            // As the service reader does with the parameters of a message.
            KeepCandelaHighLowRuns(function.GetParams());
            EXPECT_EQ(EncodedBytes(function), std::string(order) == "21" ? c.highLow : c.lowHigh)
                << c.name << ", byte order " << order;

            // The same members at the top level of a request.
            CUDSFunction request(nullptr);
            // Stays null for the first member, which thus has nothing to be placed after. From
            // then on it is the param added last.
            const CParam* previous = nullptr;
            for (const auto& member : read.param->GetChildren()) {
                CParam* added = request.AddParam(CParam::Copy(*member));
                // The copy brings along its position inside the structure. Both parts are cleared
                // so that only PlaceAfter decides where the member stands in the request.
                added->bytePosition = 0;
                added->bitPosition = 0;
                added->PlaceAfter(previous, true);
                previous = added;
            }
            // Has to come after the loop: a 12-bit member looks alone until the one that shares
            // its last byte has been added. The expected bytes are the same as for the structure
            // above.
            KeepCandelaHighLowRuns(request.GetParams());
            EXPECT_EQ(EncodedBytes(request), std::string(order) == "21" ? c.highLow : c.lowHigh)
                << c.name << ", byte order " << order << ", top level";
        }
    }
}

// The children are the three DTCSTATUSBITGROUP elements, one bit each; UNKNOWN is passed over. The
// first is set by conv='req', the second is clear, and the third is set by def='1' although its
// conv is 'optno'. Bits 0 and 2 give 1 + 4 = 5.
TEST(CandelaComponent, StatusBitsGiveTheMask)
{
    CandelaSections sections;
    sections.dataTypes = "<IDENT id='b'><CVALUETYPE bl='1'/></IDENT>";
    sections.withDtcStatusMask = true;
    sections.dtcStatusMask = "<DTCSTATUSBITGROUP conv='req' dtref='b'/><UNKNOWN/><DTCSTATUSBITGROUP conv='optno' "
                             "dtref='b'/><DTCSTATUSBITGROUP def='1' conv='optno' dtref='b'/>";
    const ReadResult read = ReadComponent(sections, "<STATUSDTCPROXYCOMP id='s' dest='dtcStatus' minbl='8'/>");
    ASSERT_EQ(read.param->GetChildren().size(), 3u);
    EXPECT_EQ(read.param->valueStr, "5");
    // The length stays at the 8 bits of the component's "minbl", although the three children fill
    // only three of them.
    EXPECT_EQ(read.param->bitLength, 8u);
    EXPECT_EQ(read.param->GetChildren()[1]->bitPosition, 1);

    // A value of its own stays; a mask without children gives "0".
    EXPECT_EQ(ReadComponent(sections, "<STATUSDTCPROXYCOMP dest='dtcStatus' minbl='8' v='9'/>").param->valueStr, "9");
    // The mask element itself stays in the document, because its flag is still set; only its
    // content is gone. That case gives "0" and differs from a component with another destination,
    // whose value stays empty.
    sections.dtcStatusMask.clear();
    EXPECT_EQ(ReadComponent(sections, "<STATUSDTCPROXYCOMP dest='dtcStatus' minbl='8'/>").param->valueStr, "0");
    // Another destination reads no status bits.
    EXPECT_EQ(ReadComponent(sections, "<STATUSDTCPROXYCOMP dest='other' minbl='8'/>").param->valueStr, "");
}

// A fault-memory document: the template, its proxy and the instance's
// multiplexer content with two cases.
CandelaSections FaultMemorySections()
{
    // The template ties a multiplexer to its content. Proxy "px" names the component "m" through
    // PROXYCOMPREF, and the instance's content names "px" through "shproxyref". The proxy "other"
    // has the same destination but refers to no component, so the right proxy cannot be found by
    // destination alone.
    CandelaSections sections;
    sections.templates = "<DCLTMPL id='ftm' cls='ftm'><SHPROXY id='other' dest='envData'/>"
                         "<SHPROXY id='px' dest='envData'><PROXYCOMPREF idref='m'/></SHPROXY></DCLTMPL>";
    sections.dataTypes = "<IDENT id='u8'><CVALUETYPE bl='8'/></IDENT>";
    return sections;
}

// The first case has two members of 8 bits, so the multiplexer gets two children and 16 bits in
// place of its least length of 8. The second case with member "c" is not read.
TEST(CandelaComponent, FaultMemoryMultiplexerTakesTheFirstCase)
{
    // The text starts with attributes because it continues the DIAGINST start tag that
    // ReadComponent opens.
    const std::string instance =
        "tmplref='ftm'><MUXCOMPCONT shproxyref='px'><MUXDT><CASE><STRUCTURE><DATAOBJ id='a' dtref='u8'/>"
        "<DATAOBJ id='b' dtref='u8'/></STRUCTURE></CASE><CASE><STRUCTURE><DATAOBJ id='c' dtref='u8'/></STRUCTURE>"
        "</CASE></MUXDT></MUXCOMPCONT>";
    const std::string mux = "<MUXCOMP id='m' dest='envData' minbl='8'/>";
    const ReadResult read = ReadComponent(FaultMemorySections(), mux, instance);
    ASSERT_EQ(read.param->GetChildren().size(), 2u);
    EXPECT_EQ(read.param->bitLength, 16u);
    EXPECT_EQ(read.param->GetChildren()[1]->bytePosition, 1);

    // Each broken link of the chain leaves the multiplexer without children.
    const struct {
        // Each row breaks one link and leaves the others whole. The first swaps only the template
        // reference, by keeping the instance text from its first closing bracket on. The last
        // shows that an MUXDT without a structure does not make the reader fall back to the
        // container next to it.
        const char* name;
        std::string instance;
        std::string mux;
    } broken[] = {
        {"instance of another template", "tmplref='x'" + instance.substr(instance.find('>')), mux},
        {"other destination", instance, "<MUXCOMP id='m' dest='other' minbl='8'/>"},
        {"multiplexer without id", instance, "<MUXCOMP dest='envData' minbl='8'/>"},
        {"no content for the proxy", "tmplref='ftm'><MUXCOMPCONT shproxyref='zz'/>", mux},
        {"no structure", "tmplref='ftm'><MUXCOMPCONT shproxyref='px'><MUXDT><CASE/></MUXDT></MUXCOMPCONT>", mux},
        {"no structure and a container", "tmplref='ftm'><MUXCOMPCONT shproxyref='px'><MUXDT><CASE/></MUXDT>"
                                         "<SIMPLECOMPCONT><DATAOBJ dtref='u8'/></SIMPLECOMPCONT></MUXCOMPCONT>", mux},
    };
    // A broken chain is not an error: the multiplexer is still read, has no children and keeps the
    // 8 bits of its "minbl".
    for (const auto& test : broken) {
        const ReadResult none = ReadComponent(FaultMemorySections(), test.mux, test.instance);
        EXPECT_TRUE(none.param->GetChildren().empty()) << test.name;
        EXPECT_EQ(none.param->bitLength, 8u) << test.name;
    }
}

// Here the content has no MUXDT but holds its cases directly as containers. The first one supplies
// both children and the 16 bits; the second is left out without a line in the log.
TEST(CandelaComponent, FaultMemoryMultiplexerWithCaseContainersTakesTheFirst)
{
    const std::string instance =
        "tmplref='ftm'><MUXCOMPCONT shproxyref='px'><SIMPLECOMPCONT usage='default'><DATAOBJ id='e' dtref='u8'/>"
        "<DATAOBJ id='f' dtref='u8'/></SIMPLECOMPCONT><SIMPLECOMPCONT><DATAOBJ dtref='u8'/></SIMPLECOMPCONT>"
        "</MUXCOMPCONT>";
    const ReadResult read =
        ReadComponent(FaultMemorySections(), "<MUXCOMP id='m' dest='envData' minbl='8'/>", instance);
    ASSERT_EQ(read.param->GetChildren().size(), 2u);
    EXPECT_EQ(read.param->bitLength, 16u);
    EXPECT_EQ(read.log, "");
}

// The case holds a multiplexer with the same id, which would lead to the same content again
// without end. The inner one is kept as a child but gets no children, and the member after it is
// still read, hence two children.
TEST(CandelaComponent, MultiplexerInsideItsOwnCaseEnds)
{
    const std::string instance = "tmplref='ftm'><MUXCOMPCONT shproxyref='px'><MUXDT><CASE><STRUCTURE>"
                                 "<MUXCOMP id='m' dest='envData' minbl='8'/><DATAOBJ id='b' dtref='u8'/>"
                                 "</STRUCTURE></CASE></MUXDT></MUXCOMPCONT>";
    const ReadResult read = ReadComponent(FaultMemorySections(), "<MUXCOMP id='m' dest='envData'/>", instance);
    ASSERT_EQ(read.param->GetChildren().size(), 2u);
    EXPECT_TRUE(read.param->GetChildren()[0]->GetChildren().empty());
    EXPECT_EQ(read.log, "CANDELA Warning: multiplexer \"m\" contains itself; the inner one has no children\r\n");
}

// A component with destination "dtc" takes its coding and its value table from the instance's
// RECORDDATAOBJ for the fault memory. The first one has another "rtSpec" and is passed over, and
// the right one is found although it lies a level deeper, inside X.
TEST(CandelaComponent, FaultMemoryRecordsOfADtcComponent)
{
    const std::string instance =
        "tmplref='ftm'><RECORDDATAOBJ rtSpec='other'/><X><RECORDDATAOBJ id='r' rtSpec='faultMemory'>"
        "<RECORDDT id='rdt' bm='65535'><CVALUETYPE bl='16' bo='12'/><RECORD id='a' v='0x9001'><TEXT><TUV>eins</TUV>"
        "</TEXT></RECORD><RECORD v='36866'/></RECORDDT></RECORDDATAOBJ></X>";
    const ReadResult read = ReadComponent(FaultMemorySections(), "<SIMPLEPROXYCOMP dest='dtc' minbl='8'/>", instance);
    const CParam& param = *read.param;
    // Length, byte order and mask come from the RECORDDT and replace the least length of 8 given
    // by the component.
    EXPECT_EQ(param.bitLength, 16u);
    EXPECT_EQ(param.byteOrder, 2u);
    EXPECT_EQ(param.GetBitMask(), 65535u);
    ASSERT_EQ(param.GetVTab().size(), 2u);
    EXPECT_EQ(param.GetVTab()[0]->text, "eins");
    // A record stands for a single value, so start and end of its range agree. Values may be
    // hexadecimal or decimal: "0x9001" and "36866", which is 0x9002.
    EXPECT_EQ(param.GetVTab()[0]->rangeStart, 0x9001u);
    EXPECT_EQ(param.GetVTab()[0]->rangeEnd, 0x9001u);
    // A record without a text keeps its entry with an empty text, unlike a TEXTMAP, which gives no
    // entry then.
    EXPECT_EQ(param.GetVTab()[1]->text, "");
    EXPECT_EQ(param.GetVTab()[1]->rangeStart, 36866u);

    // Outside a service there is no instance and so no record.
    const ReadResult alone = ReadComponent(FaultMemorySections(), "<SIMPLEPROXYCOMP dest='dtc' minbl='8'/>");
    // The component itself is still read here and keeps its own 8 bits; only the table is missing.
    EXPECT_TRUE(alone.param->GetVTab().empty());
    EXPECT_EQ(alone.param->bitLength, 8u);
}

// The depth of the deepest child below param, param counting 1.
uint32_t Depth(const CParam& param)
{
    // A param without children gives 0 + 1 = 1. Any other is one more than its deepest child, so a
    // chain of 32 params gives 32.
    uint32_t deepest = 0;
    for (const auto& child : param.GetChildren()) {
        deepest = std::max(deepest, Depth(*child));
    }
    return deepest + 1;
}

// The component "top" is level 1 and refers to s0, its child at level 2 refers to s1, and so on,
// so the param of type s31 is level 32. Its children would be level 33 and are not read, which is
// why the warning names s31. The types form no loop, so this limit is the one that stops the
// reading.
TEST(CandelaComponent, NestingEndsAtTheLimit)
{
    std::string dataTypes;
    for (int i = 0; i < 40; ++i) {
        dataTypes += "<STRUCTDT id='s" + std::to_string(i) + "'><DATAOBJ dtref='s" + std::to_string(i + 1) +
                     "'/><CONSTCOMP bl='1'/></STRUCTDT>";
    }
    const ReadResult read = ReadComponent(dataTypes, "<DATAOBJ id='top' dtref='s0'/>");
    EXPECT_EQ(Depth(*read.param), 32u);
    EXPECT_EQ(read.log,
              "CANDELA Warning: components nested deeper than 32 levels in data type \"s31\"; the deeper ones are not "
              "read\r\n");
}

// Only 24 levels are nested, fewer than the limit of 32, so the object limit has to end this one.
// Its error is the only line in the log, however many branches are cut off.
TEST(CandelaComponent, ObjectLimitEndsAWideExpansion)
{
    // Each level refers twice to the next: 2^24 params without a limit.
    std::string dataTypes;
    for (int i = 0; i < 24; ++i) {
        const std::string next = std::to_string(i + 1);
        dataTypes += "<STRUCTDT id='s" + std::to_string(i) + "'><DATAOBJ dtref='s" + next + "'/><DATAOBJ dtref='s" +
                     next + "'/></STRUCTDT>";
    }
    CandelaSections sections;
    sections.dataTypes = dataTypes;
    CandelaReadLimits limits;
    // With a share of 0 per element the limit is exactly 1000, whatever the number of elements in
    // the document.
    limits.baseObjects = 1000;
    limits.objectsPerElement = 0;
    const ReadResult read = ReadComponent(sections, "<DATAOBJ id='top' dtref='s0'/>", "", limits);
    EXPECT_EQ(read.log, "CANDELA ERROR: the description makes more than 1000 objects; the rest of it is not read\r\n");
    size_t count = 0;
    // Walks the tree with a list of open params instead of recursion. Each param is taken off the
    // end and counted, and then its children are added, so each is counted once and the loop ends
    // when the list is empty.
    std::vector<const CParam*> open = {read.param.get()};
    while (!open.empty()) {
        const CParam* param = open.back();
        open.pop_back();
        ++count;
        for (const auto& child : param->GetChildren()) {
            open.push_back(child.get());
        }
    }
    // The number may be lower than the limit but not higher, since each param needs an object that
    // was granted.
    EXPECT_LE(count, 1000u);
}

// The context accepts a null document and a null state. A null element gives a null param, and
// reading a null data type leaves the param as it was, so neither call needs a check in front of
// it.
TEST(CandelaComponent, NullElementGivesNothing)
{
    CandelaContextScope scope(nullptr, nullptr);
    EXPECT_EQ(CParam::ReadCandelaComponent(nullptr, nullptr, nullptr), nullptr);
    CParam param(nullptr, nullptr, "p");
    param.ReadCandelaDataType(nullptr);
    EXPECT_EQ(param.name, "p");
}

// The first element of each kind not read is named once per document, and a
// warning line once per document: a second file with the same faults shows
// its own lines.
TEST(CandelaBuildState, NamesOncePerDocument)
{
    // Built by hand with nothing but a name. It has no parent, so its location in the expected
    // line is just "/SPECDATAOBJ".
    NanoXML element;
    element.name = "SPECDATAOBJ";
    // The braces matter: with parentheses around CandelaReadLimits() this line would declare a
    // function and not a variable.
    CandelaBuildState state{CandelaReadLimits()};
    const std::string named =
        "CANDELA Warning: component not read: \"SPECDATAOBJ\" at /SPECDATAOBJ; others of this kind are not named\r\n";
    const std::string warning = "CANDELA Warning: w\r\n";
    // Clears the memory of kinds already named and of warnings already given. It does not clear
    // the log, so the last comparison finds the lines of both documents one after the other.
    state.StartDocument();
    // The first call writes the line, and the second one for the same kind writes nothing.
    state.NoteNotRead(element);
    state.NoteNotRead(element);
    state.Warn(warning);
    state.Warn(warning);
    EXPECT_EQ(state.Log(), named + warning);
    state.StartDocument();
    state.NoteNotRead(element);
    state.Warn(warning);
    EXPECT_EQ(state.Log(), named + warning + named + warning);
}

} // namespace

namespace {

// A request of a service id 0x22 and the components given, read one by one
// and placed after each other as the reader places them, named "rq".
struct CandelaValueCase {
    // One message and what is set in it. A param is addressed by its name in the settings, with a
    // bar before a child, while the warning lines join the same names by a dot: "s|v" is reported
    // as "s.v".
    const char* name;
    std::vector<std::string> components;
    std::string settings; // "name|child=value", several joined by ";"
    std::string bytes;
    std::string lines;    // the lines of the library's encoding
};

// Four types that differ in how a value is cut: a4 is a text of 32 bits and so of 4 bytes, u8 and
// s8 are 8-bit numbers without and with a sign, and n4 is half a byte.
const char* const kValueTypes =
    "<IDENT id='a4'><CVALUETYPE bl='32' enc='asc'/></IDENT><IDENT id='u8'><CVALUETYPE bl='8'/></IDENT>"
    "<IDENT id='s8'><CVALUETYPE bl='8' sig='1'/></IDENT><IDENT id='n4'><CVALUETYPE bl='4'/></IDENT>";

// Builds one component element with a name, which the settings need to find it. The attributes may
// be empty, and the inner text holds the members of a structure or an iteration.
std::string Component(const std::string& kind, const std::string& name, const std::string& attributes,
                      const std::string& inside = "")
{
    return "<" + kind + " " + attributes + ">" + diagtest::CandelaName(name) + inside + "</" + kind + ">";
}

// Puts the expected warning for a number together, so that a row states only the value, the path
// and the end of the sentence.
std::string ValueLine(const std::string& value, const std::string& path, const std::string& ending)
{
    return "Warning: the value \"" + value + "\" of \"" + path + "\" in message \"rq\" " + ending + "\r\n";
}

// The rule of the encoder holds for CANdela as for ODX: texts keep their
// first bytes, numbers their low bits, a text that is no number goes out as
// 0, each with its line; an iteration sends the number of items set, which
// starts at its minimum (1 when it names none).
TEST(CandelaComponent, ValuesGoOutByTheEncodersRule)
{
    // Shared building blocks of the rows. The item of both iterations has a default of 7, so each
    // item that is sent shows up as a byte 07 and can be counted in the result.
    const std::string text = Component("DATAOBJ", "t", "dtref='a4'");
    const std::string number = Component("DATAOBJ", "v", "dtref='u8'");
    const std::string signedNumber = Component("DATAOBJ", "v", "dtref='s8'");
    const std::string item = Component("DATAOBJ", "a", "dtref='u8' def='7'");
    const std::string endOfStream = Component("EOSITERCOMP", "f", "minNumOfItems='0'", item);
    const std::string counted = Component("NUMITERCOMP", "f", "selref='x'", item);
    const std::string fixedBytes = " bytes, more than its fixed length of 4; only its first 4 are sent\r\n";
    // Some rows traced: 300 is 0x12C, so its low 8 bits are 2C. 31 is 0x1F, so its low 4 bits are
    // F, and above the 1 in the lower half they make F1. A signed 128 goes out as 80 with a
    // warning, because the range ends at 127. With two items, the value 300 goes out twice as 2C
    // but is reported once. The iteration of minimum 0 sends only the service id.
    const CandelaValueCase cases[] = {
        {"a 4-byte text set to 4 bytes", {text}, "t=0x41424344", "22 41 42 43 44", ""},
        {"a 4-byte text set to 5 bytes sends its first 4", {text}, "t=0x4142434445", "22 41 42 43 44",
         "Warning: the value of \"t\" in message \"rq\" takes 5" + fixedBytes},
        {"a 4-byte text set to 40 bytes", {text}, "t=0x" + std::string(80, '5'), "22 55 55 55 55",
         "Warning: the value of \"t\" in message \"rq\" takes 40" + fixedBytes},
        {"an 8-bit number set to 255", {number}, "v=255", "22 FF", ""},
        {"an 8-bit number set to 300", {number}, "v=300", "22 2C",
         ValueLine("300", "v", "does not fit its 8 bits (0 to 255); only its low 8 bits are sent")},
        {"a text that is no number", {number}, "v=abc", "22 00", ValueLine("abc", "v", "is no number; 0 is sent")},
        {"a signed -1 in 8 bits", {signedNumber}, "v=-1", "22 FF", ""},
        {"a signed 128 in 8 bits", {signedNumber}, "v=128", "22 80",
         ValueLine("128", "v", "does not fit its 8 bits (-128 to 127); only its low 8 bits are sent")},
        {"a number at bit 4", {Component("DATAOBJ", "l", "dtref='n4'"), Component("DATAOBJ", "h", "dtref='n4'")},
         "l=1;h=31", "22 F1", ValueLine("31", "h", "does not fit its 4 bits (0 to 15); only its low 4 bits are sent")},
        {"a member of a structure", {Component("STRUCT", "s", "", number)}, "s|v=300", "22 2C",
         ValueLine("300", "s.v", "does not fit its 8 bits (0 to 255); only its low 8 bits are sent")},
        {"an end-of-stream iteration of minimum 0 sends no item", {endOfStream}, "", "22", ""},
        {"two items set", {endOfStream}, "f=2", "22 07 07", ""},
        {"a member of its items: one line", {endOfStream}, "f=2;f|a=300", "22 2C 2C",
         ValueLine("300", "f.a", "does not fit its 8 bits (0 to 255); only its low 8 bits are sent")},
        {"a counted iteration without minimum sends one item", {counted}, "", "22 07", ""},
        {"three items set", {counted}, "f=3", "22 07 07 07", ""},
    };
    for (const CandelaValueCase& c : cases) {
        CUDSFunction function(nullptr);
        // The name is part of each warning line, so it has to match the "rq" that the expected
        // lines contain.
        function.name = "rq";
        // The service id is one byte at the start, which explains the 22 at the front of every
        // expected text. It is also the param that the first component is placed after.
        CParam* previous = function.AddParam(diagtest::MakeParam({"sid", 8, 0, 0, 1, "0x22"}));
        for (const std::string& component : c.components) {
            const ReadResult read = ReadComponent(kValueTypes, component);
            ASSERT_NE(read.param, nullptr) << c.name;
            CParam* param = function.AddParam(CParam::Copy(*read.param));
            // Placing goes from one component to the next, so the two 4-bit numbers share the byte
            // after the service id: the first takes its low half and the second its high half.
            param->PlaceAfter(previous, true);
            previous = param;
        }
        // Settings are applied when all components are in place. An empty text has to succeed as
        // well, since two rows send their defaults unchanged.
        ASSERT_TRUE(diagtest::ApplySettings(function, c.settings)) << c.name;
        // A new library for each row starts with an empty log, so the comparison below sees only
        // the lines of this encoding.
        CDiagnoseLib library;
        EXPECT_EQ(diagtest::EncodedThroughLibrary(library, function), c.bytes) << c.name;
        EXPECT_EQ(library.GetLog(), c.lines) << c.name;
    }
}

} // namespace
