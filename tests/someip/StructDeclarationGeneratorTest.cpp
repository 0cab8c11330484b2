// The C++ declarations generated for a service's structures (exact texts),
// the compatibility defines, the count of notifier fields, and a syntax
// check of generated declarations with the C++ compiler.
#include "SomeIpTestSupport.h"

#include "quarvel/ISomeIpServiceCfg.h"

#include "someip/CFieldAccessor.h"
#include "someip/CFieldDeployment.h"
#include "someip/CSomeIpServiceCfg.h"
#include "someip/CStructDatatype.h"
#include "someip/CValue.h"
#include "someip/CVariable.h"
#include "someip/StructDeclarationGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One symbol of an enumeration with its number as text. A single limit is enough because
// WithValues uses it for both bounds, so an entry stands for one value and not for a range.
struct Symbol {
    const char* symbol;
    const char* limit;
};

// baseType is the name before translation, which the generator turns into the declared type:
// "UInt8" becomes uint8, "SInt32" becomes int32, "Float" becomes float32 and "DT_uuid" becomes
// uuid. The other member helpers build on this one or, like Nested, return the same raw pointer
// type, so calls can be nested inside an initializer list.
CVariable* Plain(const std::string& name, const std::string& baseType)
{
    auto* member = new CVariable();
    member->SetName(name);
    member->SetBaseType(baseType);
    return member;
}

// Adds the values in list order and hands the same member back, so it can wrap Plain or Array in
// place. {"ON", "1"} gets lower and upper limit "1" and appears as ON = 1 in a plain member's
// enumeration.
CVariable* WithValues(CVariable* member, const std::vector<Symbol>& symbols)
{
    for (const Symbol& entry : symbols) {
        auto* value = new CValue();
        value->SetSymbol(entry.symbol);
        value->SetLowerLimit(entry.limit);
        value->SetUpperLimit(entry.limit);
        member->AddItem(value);
    }
    return member;
}

// The size decides the form of the declaration: 0 gives "data[];", while 4 gives "buffer[4] ="
// followed by a block in braces. With enumName "Mode" the element type becomes e_Mode instead of
// the translated base type.
CVariable* Array(const std::string& name, const std::string& baseType, uint64_t size,
                 const std::string& enumName = "")
{
    CVariable* member = Plain(name, baseType);
    member->SetArray(1);
    member->SetArraySize(size);
    member->SetEnumName(enumName);
    return member;
}

CStructDatatype* Structure(const std::string& name, const std::vector<CVariable*>& members)
{
    auto* structure = new CStructDatatype();
    structure->SetName(name);
    for (CVariable* member : members) {
        structure->AddMember(member);
    }
    return structure;
}

// The name is used twice, for the member and for the structure it holds. "pos" therefore produces
// the type pos_s and the member pos of that type.
CVariable* Nested(const std::string& name, const std::vector<CVariable*>& members)
{
    auto* member = new CVariable();
    member->SetName(name);
    member->SetStruct(Structure(name, members));
    member->SetStructType();
    return member;
}

// Returning std::string copies the text while cfg still exists. Passing on the pointer from
// GetStructDeclarations would tie the caller to a configuration that ends with this function.
std::string Declarations(const std::string& service, const std::vector<CStructDatatype*>& structures)
{
    CSomeIpServiceCfg cfg(service);
    for (CStructDatatype* structure : structures) {
        cfg.AddItem(structure);
    }
    return cfg.GetStructDeclarations();
}

// The symbols differ in length so that the padding shows. STANDBY, with 7 letters, sets the
// column, so OFF gets 4 extra blanks and ON gets 5 before the " =".
const std::vector<Symbol> kModes = {{"OFF", "0"}, {"ON", "1"}, {"STANDBY", "2"}};

// Puts the main member forms into one structure, to show how they follow each other: a plain
// member, an enumeration, an array of size 0 and a nested structure. The blank line before the
// closing brace belongs to the nested structure, which ends with one.
TEST(StructDeclarationGenerator, WorkedExampleOfTheRadioStatus)
{
    const std::string text =
        Declarations("Radio", {Structure("status", {Plain("volume", "UInt8"),
                                                    WithValues(Plain("mode", "UInt8"), kModes),
                                                    Array("data", "UInt8", 0),
                                                    Nested("pos", {Plain("x", "Float")})})});
    EXPECT_EQ(text, "struct Service_Radio_Status\n"
                    "{\n"
                    "    uint8 volume;\n"
                    "    enum class e_mode : uint8\n"
                    "    {\n"
                    "        OFF     = 0,\n"
                    "        ON      = 1,\n"
                    "        STANDBY = 2\n"
                    "    } mode;\n"
                    "    uint8 data[];\n"
                    "    struct pos_s\n"
                    "    {\n"
                    "        float32 x;\n"
                    "    } pos;\n"
                    "\n"
                    "};\n"
                    "\n");
    // Declarations end their lines with LF alone, unlike the compatibility defines, which use CR
    // LF.
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// EXPECT_STREQ tells a null pointer from an empty text, so this also requires a real, empty string
// when there is nothing to declare.
TEST(StructDeclarationGenerator, ServiceWithoutStructuresGivesEmptyText)
{
    CSomeIpServiceCfg cfg("Radio");
    EXPECT_STREQ(cfg.GetStructDeclarations(), "");
}

struct NameCase {
    const char* structure;
    const char* header;
};

class StructureHeader : public testing::TestWithParam<NameCase> {};

// The structures have no members, so the text is just the header line and an empty pair of braces.
// "position" and "Position" give the same header, while a digit, an underscore or a byte beyond
// ASCII stays as it is. The literal "\xE4x" is two characters, because x is not a hexadecimal
// digit and ends the escape.
TEST_P(StructureHeader, UpperCasesOnlyAnAsciiLowerCaseFirstLetter)
{
    EXPECT_EQ(Declarations("Nav", {Structure(GetParam().structure, {})}),
              std::string(GetParam().header) + "\n{\n};\n\n");
}

INSTANTIATE_TEST_SUITE_P(Table, StructureHeader,
                         testing::Values(NameCase{"position", "struct Service_Nav_Position"},
                                         NameCase{"Position", "struct Service_Nav_Position"},
                                         NameCase{"2d", "struct Service_Nav_2d"},
                                         NameCase{"_x", "struct Service_Nav__x"},
                                         NameCase{"\xE4x", "struct Service_Nav_\xE4x"},
                                         NameCase{"", "struct Service_Nav_"}),
                         [](const testing::TestParamInfo<NameCase>& caseInfo) {
                             // The index serves as the test name because googletest does not
                             // accept names with characters such as the byte \xE4. "position" runs
                             // as Case0.
                             return "Case" + std::to_string(caseInfo.index);
                         });

// make is a function pointer, so the member is built when its test runs and not when the table is
// registered. lines holds the member's own text, already indented by one level. label becomes the
// test name and must be unique and made of letters and digits.
struct MemberCase {
    const char* label;
    CVariable* (*make)();
    const char* lines;
};

class MemberDeclaration : public testing::TestWithParam<MemberCase> {};

// Wraps the member in structure "t" of service "S", so the expected text needs just the fixed
// frame around the lines of the case.
TEST_P(MemberDeclaration, IsWrittenExactly)
{
    EXPECT_EQ(Declarations("S", {Structure("t", {GetParam().make()})}),
              std::string("struct Service_S_T\n{\n") + GetParam().lines + "};\n\n");
}

// Arrays list their symbols without numbers, as e_Mode::OFF with an enumeration name and as a bare
// A without one. An unknown base type such as Blob16 keeps its name and gets a marker comment. The
// lambdas capture nothing, which lets them convert to the function pointer in MemberCase; kModes
// can be used because it has namespace scope.
INSTANTIATE_TEST_SUITE_P(
    Table, MemberDeclaration,
    testing::Values(
        MemberCase{"SizedArrayWithoutValues", [] { return Array("buffer", "UInt16", 4); },
                   "    uint16 buffer[4] =\n    {\n    };\n"},
        MemberCase{"ArrayOfSizeZero", [] { return Array("raw", "SInt8", 0); }, "    int8 raw[];\n"},
        MemberCase{"ArrayWithEnumerationName",
                   [] { return WithValues(Array("ModeConfigurationList", "UInt8", 3, "Mode"), kModes); },
                   "    e_Mode ModeConfigurationList[3] =\n    {\n        e_Mode::OFF,\n        e_Mode::ON,\n"
                   "        e_Mode::STANDBY\n    };\n"},
        MemberCase{"ArrayWithValuesWithoutEnumerationName",
                   [] { return WithValues(Array("list", "UInt8", 2), {{"A", "0"}, {"B", "1"}}); },
                   "    uint8 list[2] =\n    {\n        A,\n        B\n    };\n"},
        MemberCase{"UnresolvedMember", [] { return Plain("blob", "Blob16"); },
                   "    Blob16 /* TODO unresolved */  blob;\n"},
        MemberCase{"SignedPlainMember", [] { return Plain("offset", "SInt32"); }, "    int32 offset;\n"},
        MemberCase{"OneValueEnumeration", [] { return WithValues(Plain("on", "Boolean"), {{"YES", "1"}}); },
                   "    enum class e_on : boolean\n    {\n        YES = 1\n    } on;\n"},
        MemberCase{"EnumerationInsideNestedStructure",
                   [] {
                       // The padding follows the longest symbol here too: LO is filled up to the 7
                       // letters of HIGHEST.
                       return Nested("inner", {WithValues(Plain("level", "UInt8"), {{"LO", "0"}, {"HIGHEST", "7"}}),
                                               Plain("name", "String")});
                   },
                   "    struct inner_s\n    {\n        enum class e_level : uint8\n        {\n"
                   "        LO      = 0,\n        HIGHEST = 7\n        } level;\n        String name;\n"
                   "    } inner;\n\n"},
        MemberCase{"TwoLevelsOfNesting", [] { return Nested("a", {Nested("b", {Plain("id", "DT_uuid")})}); },
                   "    struct a_s\n    {\n        struct b_s\n        {\n            uuid id;\n        } b;\n\n"
                   "    } a;\n\n"}),
    [](const testing::TestParamInfo<MemberCase>& caseInfo) { return std::string(caseInfo.param.label); });

TEST(StructDeclarationGenerator, StructuresFollowInListOrderAndEachCallReplacesTheText)
{
    CSomeIpServiceCfg cfg("Radio");
    cfg.AddItem(Structure("a", {}));
    cfg.AddItem(Structure("b", {Plain("on", "Boolean")}));
    const std::string expected =
        "struct Service_Radio_A\n{\n};\n\nstruct Service_Radio_B\n{\n    boolean on;\n};\n\n";
    EXPECT_EQ(cfg.GetStructDeclarations(), expected);
    // A call that appended to the stored text would return both structures twice here.
    EXPECT_EQ(cfg.GetStructDeclarations(), expected);
}

// The guards let a definition made earlier by the including code win. uuid is an alias and not a
// macro, because replacing the word with char[17] in "uuid id;" would not give a valid
// declaration. The text relies on <stdint.h> and <string> being included before these types are
// used.
const char* const kCompatibilityDefines =
    "\r\n"
    "//----------------------- compatibility defines -----------------------\r\n"
    "#ifndef uint8\r\n#define uint8 uint8_t\r\n#endif\r\n"
    "#ifndef uint16\r\n#define uint16 uint16_t\r\n#endif\r\n"
    "#ifndef uint32\r\n#define uint32 uint32_t\r\n#endif\r\n"
    "#ifndef uint64\r\n#define uint64 uint64_t\r\n#endif\r\n"
    "#ifndef sint8\r\n#define sint8 int8_t\r\n#endif\r\n"
    "#ifndef sint16\r\n#define sint16 int16_t\r\n#endif\r\n"
    "#ifndef sint32\r\n#define sint32 int32_t\r\n#endif\r\n"
    "#ifndef sint64\r\n#define sint64 int64_t\r\n#endif\r\n"
    "#ifndef float32\r\n#define float32 float\r\n#endif\r\n"
    "#ifndef float64\r\n#define float64 double\r\n#endif\r\n"
    "#ifndef boolean\r\n#define boolean bool\r\n#endif\r\n"
    "#ifndef String\r\n#define String std::string\r\n#endif\r\n"
    "#ifndef uuid\r\nusing uuid = char[17];\r\n#endif\r\n"
    "\r\n";

TEST(StructDeclarationGenerator, CompatibilityDefinesExactlyWithCrLf)
{
    CSomeIpServiceCfg cfg("Radio");
    const char* first = cfg.GetCompatibilityDefines();
    // first is compared before the next call, since rebuilding the stored text may invalidate the
    // older pointer.
    EXPECT_STREQ(first, kCompatibilityDefines);
    // Each call rebuilds the stored text; the result stays the same.
    EXPECT_STREQ(cfg.GetCompatibilityDefines(), kCompatibilityDefines);
    // The free function must give the same text as the configuration's method.
    EXPECT_EQ(MakeCompatibilityDefines(), kCompatibilityDefines);
}

TEST(StructDeclarationGenerator, IndentIsFourBlanksPerLevel)
{
    EXPECT_EQ(MakeIndent(0), "");
    EXPECT_EQ(MakeIndent(1), "    ");
    EXPECT_EQ(MakeIndent(3), "            ");
}

// A deployment with a getter alone does not count, and one with both a notifier and a setter
// counts once, so three deployments give 2.
TEST(StructDeclarationGenerator, NotifierFieldCountCountsDeploymentsWithANotifier)
{
    CSomeIpServiceCfg cfg("Radio");
    EXPECT_EQ(cfg.GetNotifierFieldCount(), 0u);
    auto* withNotifier = new CFieldDeployment();
    withNotifier->SetNotifier(new CFieldNotifier());
    auto* withGetter = new CFieldDeployment();
    withGetter->SetGetter(new CFieldGet());
    auto* withBoth = new CFieldDeployment();
    withBoth->SetNotifier(new CFieldNotifier());
    withBoth->SetSetter(new CFieldSet());
    cfg.AddFieldDeployment(withNotifier);
    cfg.AddFieldDeployment(withGetter);
    cfg.AddFieldDeployment(withBoth);
    EXPECT_EQ(cfg.GetNotifierFieldCount(), 2u);
}

// Members without signed types or zero-size arrays: what the compatibility
// defines make compilable.
std::string CompilableDeclarations()
{
    // The array has a size but no values, because listed symbols would name nothing declared in
    // this text; empty braces are a valid initializer for it. The nested structure holds an
    // enumeration and a further structure, so the compiler also sees types declared inside types.
    return Declarations(
        "Radio",
        {Structure("status",
                   {Plain("volume", "UInt8"), Plain("count", "UInt16"), Plain("id", "UInt32"),
                    Plain("stamp", "UInt64"), Plain("gain", "Float"), Plain("ratio", "Double"),
                    Plain("muted", "Boolean"), Plain("title", "String"), Plain("serial", "DT_uuid"),
                    WithValues(Plain("mode", "UInt8"), kModes), Array("buffer", "UInt16", 4),
                    Nested("pos", {Plain("x", "Float"), WithValues(Plain("fix", "UInt8"), {{"NONE", "0"}}),
                                   Nested("inner", {Plain("z", "Double")})})}),
         Structure("Info", {Plain("text", "String")})});
}

TEST(StructDeclarationGenerator, GeneratedDeclarationsPassTheCompilersSyntaxCheck)
{
    // This configuration has no structures and just supplies the defines. The declarations come
    // from a separate one inside CompilableDeclarations.
    CSomeIpServiceCfg cfg("Radio");
    const std::string declarations = CompilableDeclarations();
    bool available = false;
    const std::string errors = someiptest::SyntaxCheckErrors(cfg.GetCompatibilityDefines(), declarations, available);
    // Without a compiler the error text is empty as well, so the test has to skip here or it would
    // pass with nothing checked.
    if (!available) {
        GTEST_SKIP() << "no g++ was found at configure time";
    }
    // The declarations are added to the failure message because the header the compiler complains
    // about lies in a temporary folder.
    EXPECT_EQ(errors, "") << declarations;
}

} // namespace
