// The service structure readers: which service packages are collected,
// structure names, members by category (value, type reference, vector,
// array, nested structure), enumeration values, array links, and nested
// structures that are unsupported, too deep or contain themselves.
#include "EthernetFixtures.h"

#include "quarvel/IEcu.h"
#include "quarvel/ISomeIpServiceCfg.h"
#include "quarvel/IStructDatatype.h"
#include "quarvel/ITzoService.h"
#include "quarvel/IValue.h"
#include "quarvel/IVariable.h"
#include "someip/ServiceStructureReader.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using someiptest::Autosar4;
using someiptest::EcuPackages;
using someiptest::LoadTexts;
using someiptest::Named;
using someiptest::Package;
using someiptest::PackageTree;
using someiptest::Ref;
using someiptest::Text;

namespace {

// Builds small ARXML documents from text, loads them through the database and checks the
// structures that the service Radio then offers. The helpers nest into each other: members go into
// types, types into the datatypes package of Radio, and that into a whole document, which Loaded
// writes to a temporary folder and reads. The tests then follow the structures from the service
// down through nested members, and several compare the whole log, so the order of types and
// members in the text matters. The last tests call the package collector directly, without a
// database.
const std::string kTypes = "/tzo/services/Radio/datatypes/";

// What the data-type reader logs for the common types, before the structures' lines.
const std::string kDataTypeReaderLog = "Unsupported implementation data type category: VALUE\r\n"
                                       "Unsupported implementation data type category: VALUE\r\n"
                                       "Unsupported implementation data type category: DATA_REFERENCE\r\n"
                                       "Base of enum: ModeType was not found.\r\n"
                                       "Doesn't exist sub element for vector PlainList.\r\n"
                                       "Sub element of array was not found UInt8.\r\n";

// Puts the content inside the three property elements that wrap a type's references. A member
// passes one type reference; ModeType passes a type reference and a compu method reference side by
// side.
std::string Props(const std::string& content)
{
    return "<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" + content +
           "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>";
}

// The path is written as it is given and need not lead to a type, which the tests use for
// references such as /pkg/types/UInt16.
std::string TypeRef(const std::string& path)
{
    return Ref("IMPLEMENTATION-DATA-TYPE-REF", "IMPLEMENTATION-DATA-TYPE", path);
}

// The category comes before the other content. Without content the type has just a name and a
// category, which is enough for UInt8 or Ptr.
std::string Type(const std::string& name, const std::string& category, const std::string& content = "")
{
    return Named("IMPLEMENTATION-DATA-TYPE", name, Text("CATEGORY", category) + content);
}

// A member that refers to the type at that path.
std::string Member(const std::string& name, const std::string& typePath)
{
    // The member's own category is the same in all cases. Whether it ends up as a value, vector,
    // array or nested structure depends on the type at the path.
    return Named("IMPLEMENTATION-DATA-TYPE-ELEMENT", name,
                 "<CATEGORY>TYPE_REFERENCE</CATEGORY>" + Props(TypeRef(typePath)));
}

// An empty list still gives the SUB-ELEMENTS element, so a structure without members can be
// written too.
std::string Members(const std::vector<std::string>& members)
{
    std::string text = "<SUB-ELEMENTS>";
    for (const std::string& member : members) {
        text += member;
    }
    return text + "</SUB-ELEMENTS>";
}

std::string Structure(const std::string& name, const std::vector<std::string>& members)
{
    return Type(name, "STRUCTURE", Members(members));
}

// The limits stay text all the way: Scale("1", "1", "ON") comes back from Symbols as ON=1..1.
std::string Scale(const std::string& lower, const std::string& upper, const std::string& symbol)
{
    return "<COMPU-SCALE>" + Text("LOWER-LIMIT", lower) + Text("UPPER-LIMIT", upper) + "<COMPU-CONST>" +
           Text("VT", symbol) + "</COMPU-CONST></COMPU-SCALE>";
}

// The types every structure test shares: base types, an enumeration type
// with three symbols, vectors of it and of an unknown type, arrays.
std::string CommonTypes()
{
    // The constant kDataTypeReaderLog belongs to this list: the two VALUE types, UInt8 and SInt32,
    // account for its first two lines and Ptr for the third. A type added, removed or moved here
    // can change the log that the tests compare in full. MyStatusType and Mystatustype differ in
    // their capitals on purpose, and in a size that is a number or is not.
    return Type("UInt8", "VALUE") + Type("SInt32", "VALUE") +
           Named("COMPU-METHOD", "CM_Mode",
                 "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" + Scale("0", "0", "OFF") + Scale("1", "1", "ON") +
                     Scale("2", "2", "AUTO") + "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>") +
           Type("ModeType", "TYPE_REFERENCE",
                Props(TypeRef("/AUTOSAR/UInt8") + Ref("COMPU-METHOD-REF", "COMPU-METHOD", kTypes + "CM_Mode"))) +
           Type("ModeList", "VECTOR", Members({Member("element", kTypes + "ModeType")})) +
           Type("PlainList", "VECTOR", Members({Member("element", "/pkg/types/Unknown8")})) +
           Type("MyStatusType", "ARRAY", "<ARRAY-SIZE>4</ARRAY-SIZE>" + Members({Member("e", kTypes + "UInt8")})) +
           Type("Mystatustype", "ARRAY", "<ARRAY-SIZE>many</ARRAY-SIZE>") + Type("Ptr", "DATA_REFERENCE");
}

// The types as the "datatypes" package of the service Radio; other packages
// (such as "ara") before the package "tzo".
std::string StructureDocument(const std::string& types, bool withEcu = true, const std::string& otherPackages = "")
{
    // A pointer, not null, is passed for the elements of Radio. The collector tests below show the
    // difference: a package given a pointer is collected itself, one given null is searched for
    // sub-packages.
    const std::string none;
    const std::string radio = PackageTree("Radio", &none, {PackageTree("datatypes", &types)});
    return Autosar4((withEcu ? EcuPackages() : std::string()) + otherPackages +
                    PackageTree("tzo", nullptr, {PackageTree("services", nullptr, {radio})}));
}

// The folder is declared first, so it is destroyed last, after the database that read its file.
// The service pointer leads into the database and is valid as long as this object lives.
struct Loaded {
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ISomeIpServiceCfg* radio = nullptr;

    explicit Loaded(const std::string& text)
    {
        // A fatal assertion cannot be used in a constructor, so a failed load is recorded and the
        // code goes on. With no ECU or no such service the pointer stays null, and tests that go
        // through it assert on it first.
        EXPECT_TRUE(LoadTexts(database, folder, {text}));
        radio = database.GetEcuCount() > 0 ? database.GetEcu(0)->FindServiceByName("Radio") : nullptr;
    }
};

// Passes a null structure on as a null member, so that look-ups can be chained before the result
// is checked.
const IVariable* MemberOf(const IStructDatatype* structure, const char* name)
{
    return structure != nullptr ? structure->FindMemberByName(name) : nullptr;
}

// Joins the values in their stored order with one space between them, so one comparison covers the
// symbols, both limits and the order.
std::string Symbols(const IVariable* member)
{
    std::string symbols;
    for (size_t i = 0; member != nullptr && i < member->GetValueCount(); ++i) {
        const IValue* value = member->GetValue(i);
        symbols += (i == 0 ? "" : " ") + std::string(value->GetSymbol()) + "=" + value->GetLowerLimit() + ".." +
                   value->GetUpperLimit();
    }
    return symbols;
}

TEST(ServiceStructureReader, StructureNamesAndMemberTypes)
{
    // The three members take three ways to a type: latitude refers to a type in the same package,
    // speed to one that the document lacks, and topRef to one whose category is not supported.
    Loaded loaded(StructureDocument(
        CommonTypes() + Structure("DT_position_struct", {Member("latitude", kTypes + "SInt32"),
                                                         Member("speed", "/pkg/types/UInt16"),
                                                         Member("topRef", kTypes + "Ptr")})));
    ASSERT_NE(loaded.radio, nullptr);
    ASSERT_EQ(loaded.radio->GetStructCount(), 1u);
    const IStructDatatype* position = loaded.radio->GetStruct(0);
    EXPECT_STREQ(position->GetName(), "position");
    EXPECT_EQ(loaded.radio->FindStructByName("position"), position);
    // The structure also knows the service that it was read for, and the link leads to the same
    // object, not to a copy.
    EXPECT_EQ(position->FindServiceByName("Radio"), loaded.radio);
    ASSERT_EQ(position->GetMemberCount(), 3u);
    EXPECT_EQ(MemberOf(position, "latitude")->GetTypeCode(), VariableTypeCode::Int32);
    EXPECT_STREQ(MemberOf(position, "latitude")->GetTypeText(), "int32");
    // The referenced type is not in the document: the reference's last segment names it.
    EXPECT_EQ(MemberOf(position, "speed")->GetTypeCode(), VariableTypeCode::UInt16);
    // An unsupported category at top level gives no type and no message.
    EXPECT_EQ(MemberOf(position, "topRef")->GetTypeCode(), VariableTypeCode::Unresolved);
    // The structure reader logs nothing; the rest is the data-type reader's, which reads the same package.
    EXPECT_STREQ(loaded.database.GetLog(), (kDataTypeReaderLog + "Data type: SInt32, category: VALUE belong to "
                                            "structure: DT_position_struct not found\r\n"
                                            "Implementation data type inside struct: DT_position_struct not found.\r\n"
                                            "Data type: Ptr, category: DATA_REFERENCE belong to structure: "
                                            "DT_position_struct not found\r\n").c_str());
}

struct NameCase {
    const char* shortName;
    const char* name;
};

class StructureNames : public testing::TestWithParam<NameCase> {};

TEST_P(StructureNames, LoseEveryDtThenEveryStructSuffix)
{
    // A structure without members is still kept and named.
    Loaded loaded(StructureDocument(Structure(GetParam().shortName, {})));
    ASSERT_NE(loaded.radio, nullptr);
    ASSERT_EQ(loaded.radio->GetStructCount(), 1u);
    EXPECT_STREQ(loaded.radio->GetStruct(0)->GetName(), GetParam().name);
}

// The last row fixes the order of the two steps. D_structT_x holds no DT_ at first; taking out
// _struct leaves DT_x, and the prefix is not looked for again. The other order would give x. The
// third row shows that repeated parts all go: DT_a_DT_b_struct_struct becomes a_b.
INSTANTIATE_TEST_SUITE_P(Table, StructureNames,
                         testing::Values(NameCase{"DT_position_struct", "position"}, NameCase{"status", "status"},
                                         NameCase{"DT_a_DT_b_struct_struct", "a_b"},
                                         NameCase{"D_structT_x", "DT_x"}),
                         [](const testing::TestParamInfo<NameCase>& caseInfo) {
                             return "Case" + std::to_string(caseInfo.index);
                         });

// The same members at top level and inside a nested structure.
std::vector<std::string> EnumerationMembers()
{
    // The first two members share the type ModeList and differ in name alone, so a difference in
    // their enumeration names can come just from the member name.
    return {Member("ModeConfigurationList", kTypes + "ModeList"), Member("modes", kTypes + "ModeList"),
            Member("plain", kTypes + "PlainList"), Member("mode", kTypes + "ModeType")};
}

// The fatal assertions leave this helper but not the test that called it, so the caller carries on
// with the next depth.
void ExpectEnumerationMembers(const IStructDatatype* structure, const std::string& where)
{
    // The same checks run for three depths; the trace tells which one failed.
    SCOPED_TRACE(where);
    ASSERT_NE(structure, nullptr);
    const IVariable* list = MemberOf(structure, "ModeConfigurationList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->IsArray(), 1);
    // A vector of an enumeration takes its size from the number of symbols, here OFF, ON and AUTO,
    // and not from the document.
    EXPECT_EQ(list->GetArraySize(), 3u);
    // The enumeration name comes from the member name: ModeConfigurationList loses its ending and
    // gives Mode, while modes below has no such ending and stays as it is.
    EXPECT_STREQ(list->GetEnumName(), "Mode");
    EXPECT_EQ(Symbols(list), "OFF=0..0 ON=1..1 AUTO=2..2");
    // The type is found in two steps, from the vector to its element type ModeType and from there
    // to the reference that ends in UInt8.
    EXPECT_EQ(list->GetTypeCode(), VariableTypeCode::UInt8);
    EXPECT_STREQ(MemberOf(structure, "modes")->GetEnumName(), "modes");
    const IVariable* plain = MemberOf(structure, "plain");
    EXPECT_EQ(plain->IsArray(), 1);
    // Size 0 together with the array flag means a vector whose length is not known; without
    // symbols there is nothing to count.
    EXPECT_EQ(plain->GetArraySize(), 0u);
    EXPECT_EQ(plain->GetValueCount(), 0u);
    EXPECT_STREQ(plain->GetTypeText(), "Unknown8 /* TODO unresolved */ ");
    const IVariable* mode = MemberOf(structure, "mode");
    // A single enumeration has the three values but is no array, so it keeps the size 1 of a new
    // member.
    EXPECT_EQ(mode->IsArray(), 0);
    EXPECT_EQ(mode->GetArraySize(), 1u);
    EXPECT_STREQ(mode->GetEnumName(), "");
    EXPECT_EQ(mode->GetValueCount(), 3u);
    EXPECT_EQ(mode->FindValueBySymbol("AUTO"), mode->GetValue(2));
    // ModeConfigurationList, modes and mode have values; plain has none. The further member inner
    // or deeper, where there is one, does not add to the count.
    EXPECT_EQ(structure->GetEnumMemberCount(), 3u);
}

TEST(ServiceStructureReader, VectorAndTypeReferenceMembersAtEveryDepth)
{
    // The same four members are placed in the outer structure, in the one nested in it and in the
    // one nested in that, so that reading at top level and reading inside a member must give the
    // same result.
    std::vector<std::string> outer = EnumerationMembers();
    outer.push_back(Member("inner", kTypes + "DT_inner_struct"));
    std::vector<std::string> inner = EnumerationMembers();
    inner.push_back(Member("deeper", kTypes + "DT_deepest_struct"));
    Loaded loaded(StructureDocument(CommonTypes() + Structure("DT_outer_struct", outer) +
                                    Structure("DT_inner_struct", inner) +
                                    Structure("DT_deepest_struct", EnumerationMembers())));
    ASSERT_NE(loaded.radio, nullptr);
    const IStructDatatype* top = loaded.radio->FindStructByName("outer");
    ExpectEnumerationMembers(top, "top level");
    const IVariable* innerMember = MemberOf(top, "inner");
    ASSERT_NE(innerMember, nullptr);
    // Fatal, because the lines below go through the nested structure without asking again.
    ASSERT_TRUE(innerMember->HasStruct());
    EXPECT_EQ(innerMember->GetTypeCode(), VariableTypeCode::Struct);
    EXPECT_STREQ(innerMember->GetTypeText(), "struct");
    EXPECT_STREQ(innerMember->GetStruct()->GetName(), "inner");
    // Just a structure listed by the service itself links back to it; a copy nested in a member
    // has no service.
    EXPECT_EQ(innerMember->GetStruct()->GetServiceCount(), 0u);
    ExpectEnumerationMembers(innerMember->GetStruct(), "nested once");
    ExpectEnumerationMembers(MemberOf(innerMember->GetStruct(), "deeper")->GetStruct(), "nested twice");
}

TEST(ServiceStructureReader, ArrayMembersLinkTheMemberTheirTypeNames)
{
    // DT_holder_struct is both a structure of its own and the type of the member inner, and its
    // array is checked in the nested copy.
    Loaded loaded(StructureDocument(
        CommonTypes() + Structure("DT_status_struct", {Member("statusType", kTypes + "UInt8"),
                                                       Member("statusArray", kTypes + "MyStatusType"),
                                                       Member("other", kTypes + "Mystatustype"),
                                                       Member("inner", kTypes + "DT_holder_struct")}) +
        Structure("DT_holder_struct", {Member("statusType", kTypes + "UInt8"),
                                       Member("nestedArray", kTypes + "MyStatusType"),
                                       Member("ref", kTypes + "Ptr")})));
    ASSERT_NE(loaded.radio, nullptr);
    const IStructDatatype* status = loaded.radio->FindStructByName("status");
    ASSERT_NE(status, nullptr);
    const IVariable* array = MemberOf(status, "statusArray");
    EXPECT_EQ(array->GetArraySize(), 4u);
    // A type of the category ARRAY sets the size but not the flag; the flag is set for vectors.
    EXPECT_EQ(array->IsArray(), 0);
    ASSERT_TRUE(array->HasLinkedMember());
    // The type name MyStatusType leads to the member statusType of the same structure. The
    // pointers are compared, so the link must reach the member itself and not a copy with its
    // name.
    EXPECT_EQ(array->GetLinkedMember(), MemberOf(status, "statusType"));
    // One upper-case letter names no member; a size that is no number leaves 1.
    const IVariable* other = MemberOf(status, "other");
    EXPECT_FALSE(other->HasLinkedMember());
    EXPECT_EQ(other->GetArraySize(), 1u);
    // Inside a nested structure an array is not read; an unsupported category is logged.
    const IStructDatatype* holder = MemberOf(status, "inner")->GetStruct();
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(MemberOf(holder, "nestedArray")->HasLinkedMember());
    EXPECT_EQ(MemberOf(holder, "nestedArray")->GetArraySize(), 1u);
    // The first line comes from the structure reader, for Ptr inside the nested holder structure,
    // and stands before all lines of the data-type reader. The same type within the constant is a
    // second message, from the other reader.
    EXPECT_STREQ(loaded.database.GetLog(),
                 ("Unsupported implementation data type category: DATA_REFERENCE\r\n" + kDataTypeReaderLog +
                  "Data type: UInt8, category: VALUE belong to structure: DT_status_struct not found\r\n"
                  "Data type: UInt8, category: VALUE belong to structure: DT_holder_struct not found\r\n"
                  "Data type: Ptr, category: DATA_REFERENCE belong to structure: DT_holder_struct not found\r\n")
                     .c_str());
}

TEST(ServiceStructureReader, StructuresThatContainThemselvesStop)
{
    // Two kinds of loop: a structure that holds itself, and two that hold each other. Without a
    // stop, reading either would not end.
    Loaded loaded(StructureDocument(Structure("DT_loop_struct", {Member("self", kTypes + "DT_loop_struct")}) +
                                    Structure("DT_a_struct", {Member("b", kTypes + "DT_b_struct")}) +
                                    Structure("DT_b_struct", {Member("a", kTypes + "DT_a_struct")})));
    ASSERT_NE(loaded.radio, nullptr);
    // Each message names the member at which reading stopped. Structure a reads b, whose member a
    // would lead back; structure b does the same the other way round, so a is reported before b.
    EXPECT_STREQ(loaded.database.GetLog(), "Nested structure not read, too deep or recursive: self\r\n"
                                           "Nested structure not read, too deep or recursive: a\r\n"
                                           "Nested structure not read, too deep or recursive: b\r\n");
    const IVariable* self = MemberOf(loaded.radio->FindStructByName("loop"), "self");
    ASSERT_NE(self, nullptr);
    // The member that closes the loop is kept, but it gets neither a structure nor a type.
    EXPECT_FALSE(self->HasStruct());
    EXPECT_EQ(self->GetTypeCode(), VariableTypeCode::Unresolved);
    const IVariable* b = MemberOf(loaded.radio->FindStructByName("a"), "b");
    // One step into the loop is still read, since b is not yet open when a refers to it. The stop
    // comes at the member a inside that copy.
    ASSERT_TRUE(b->HasStruct());
    EXPECT_FALSE(MemberOf(b->GetStruct(), "a")->HasStruct());
}

TEST(ServiceStructureReader, NestingStopsAfter32Structures)
{
    std::string types;
    // A chain without a loop: S0 holds m1 of type S1, S1 holds m2 of type S2, and so on up to S39.
    // With 40 structures it is longer than the limit, so depth alone must end the reading.
    for (int i = 0; i < 40; ++i) {
        types += Structure("S" + std::to_string(i),
                           {Member("m" + std::to_string(i + 1), kTypes + "S" + std::to_string(i + 1))});
    }
    Loaded loaded(StructureDocument(types));
    ASSERT_NE(loaded.radio, nullptr);
    int depth = 0;
    const IStructDatatype* structure = loaded.radio->FindStructByName("S0");
    // Walks down while there is exactly one member and it has a structure. The walk ends in S32,
    // whose member m33 was left without one, so 32 nested structures are counted below S0.
    while (structure != nullptr && structure->GetMemberCount() == 1 && structure->GetMember(0)->HasStruct()) {
        structure = structure->GetMember(0)->GetStruct();
        ++depth;
    }
    EXPECT_EQ(depth, 32);
    // Position 0 shows that this is the first message of the log, so S0 was read before the
    // shorter chains that start at S1 and later.
    EXPECT_EQ(std::string(loaded.database.GetLog()).find("Nested structure not read, too deep or recursive: m33\r\n"),
              0u);
}

// Vectors of a VALUE type, of an ara STRING type, of a TYPE_REFERENCE
// without symbols, of a type outside the document and of an enumeration;
// string members at top level and nested.
std::string VectorAndStringTypes()
{
    // The tag structure is used by the member tag and also stands on its own, so it is declared
    // twice below, once nested and once by itself. The lists structure gathers the forms that are
    // compared as text but kept away from the compiler.
    return CommonTypes() + Type("Bytes", "VECTOR", Members({Member("element", kTypes + "UInt8")})) +
           Type("Names", "VECTOR", Members({Member("element", "/ara/Text")})) +
           Type("IdType", "TYPE_REFERENCE", Props(TypeRef("/AUTOSAR/UInt16"))) +
           Type("Ids", "VECTOR", Members({Member("element", kTypes + "IdType")})) +
           Structure("DT_media_struct", {Member("volume", kTypes + "UInt8"), Member("title", "/ara/Text"),
                                         Member("tag", kTypes + "DT_tag_struct"), Member("data", kTypes + "Bytes")}) +
           Structure("DT_tag_struct", {Member("label", "/ara/Text")}) +
           Structure("DT_lists_struct", {Member("names", kTypes + "Names"), Member("ids", kTypes + "Ids"),
                                         Member("plain", kTypes + "PlainList"), Member("modes", kTypes + "ModeList")});
}

TEST(ServiceStructureReader, VectorAndStringMembersAreDeclaredWithTheirElementTypes)
{
    // The string type lies in a package of its own, outside the datatypes of the service, and is
    // found through its full path.
    const std::string ara = Package("ara", Type("Text", "STRING"));
    Loaded loaded(StructureDocument(VectorAndStringTypes(), true, ara));
    ASSERT_NE(loaded.radio, nullptr);
    const IStructDatatype* media = loaded.radio->FindStructByName("media");
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(MemberOf(media, "title")->GetTypeCode(), VariableTypeCode::String);
    const IVariable* data = MemberOf(media, "data");
    EXPECT_EQ(data->IsArray(), 1);
    EXPECT_EQ(data->GetArraySize(), 0u);
    EXPECT_EQ(data->GetTypeCode(), VariableTypeCode::UInt8);
    EXPECT_STREQ(data->GetTypeText(), "uint8");
    EXPECT_EQ(loaded.radio->GetStructCount(), 3u);
    // The member tag of type tag becomes struct tag_s, and a structure read for Radio gets the
    // prefix Service_Radio_ and a capital first letter. Vectors of unknown length end in open
    // brackets. For plain, the space that ends the marker and the one before the name make two.
    // The member modes is written with the enumeration e_modes, its size 3 and its three symbols
    // as initial values.
    EXPECT_EQ(std::string(loaded.radio->GetStructDeclarations()),
              "struct Service_Radio_Media\n"
              "{\n"
              "    uint8 volume;\n"
              "    String title;\n"
              "    struct tag_s\n"
              "    {\n"
              "        String label;\n"
              "    } tag;\n"
              "\n"
              "    uint8 data[];\n"
              "};\n"
              "\n"
              "struct Service_Radio_Tag\n"
              "{\n"
              "    String label;\n"
              "};\n"
              "\n"
              "struct Service_Radio_Lists\n"
              "{\n"
              "    String names[];\n"
              "    uint16 ids[];\n"
              "    Unknown8 /* TODO unresolved */  plain[];\n"
              "    e_modes modes[3] =\n"
              "    {\n"
              "        e_modes::OFF,\n"
              "        e_modes::ON,\n"
              "        e_modes::AUTO\n"
              "    };\n"
              "};\n"
              "\n");
    // Strings and one open array at the end compile; several open arrays
    // (or one before other members) and initialised arrays of undeclared
    // enumerations are forms the compiler refuses.
    std::string compilable = loaded.radio->GetStructDeclarations();
    // Cuts the text at the start of the third structure, so the media and tag structures go to the
    // compiler and the lists structure does not.
    compilable.resize(compilable.find("struct Service_Radio_Lists"));
    bool available = false;
    const std::string errors =
        someiptest::SyntaxCheckErrors(loaded.radio->GetCompatibilityDefines(), compilable, available);
    // The skip ends the test here, but the comparisons above have already run and their failures
    // still count.
    if (!available) {
        GTEST_SKIP() << "no g++ was found at configure time";
    }
    EXPECT_EQ(errors, "") << compilable;
}

// Six structure types, each with two members of the next; the last one's
// members are enumerations with three values each.
std::string DoublingStructures()
{
    // Each level doubles the number of members read from S0: 2, 4, 8, 16, 32 and 64, which makes
    // 126 from only six short types.
    std::string types = CommonTypes();
    const int levels = 6;
    for (int i = 0; i < levels; ++i) {
        const std::string next = kTypes + (i + 1 < levels ? "S" + std::to_string(i + 1) : std::string("ModeType"));
        types += Structure("S" + std::to_string(i), {Member("a", next), Member("b", next)});
    }
    return types;
}

// Members and values of a structure and of every structure nested in it.
size_t CountObjects(const IStructDatatype* structure)
{
    size_t count = 0;
    for (size_t i = 0; structure != nullptr && i < structure->GetMemberCount(); ++i) {
        const IVariable* member = structure->GetMember(i);
        count += 1 + member->GetValueCount() + (member->HasStruct() ? CountObjects(member->GetStruct()) : 0);
    }
    return count;
}

TEST(ServiceStructureReader, CopiesOfNestedStructuresStopAtTheBoundWithOneLine)
{
    testsupport::TemporaryFolder folder;
    // The file is written once and loaded three times, so different results can come just from the
    // limits.
    const std::string path = folder.Write("doubling.arxml", StructureDocument(DoublingStructures()));
    const char* paths[] = {path.c_str()};

    CArxmlDatabase whole;
    ASSERT_TRUE(whole.Load(paths, 1));
    ISomeIpServiceCfg* radio = whole.GetEcu(0)->FindServiceByName("Radio");
    ASSERT_NE(radio, nullptr);
    ASSERT_EQ(radio->GetStructCount(), 6u);
    // 126 members, the 64 innermost with 3 values each.
    EXPECT_EQ(CountObjects(radio->FindStructByName("S0")), 126u + 64u * 3u);
    EXPECT_EQ(std::string(whole.GetLog()).find("Service structures make more than"), std::string::npos);

    CArxmlDatabase bounded;
    // The limits are set before Load, as the structures are read during it. Here 50 objects are
    // allowed, with nothing added for the size of the document.
    bounded.SetStructureObjectLimits(StructureObjectLimits{50, 0});
    ASSERT_TRUE(bounded.Load(paths, 1));
    radio = bounded.GetEcu(0)->FindServiceByName("Radio");
    ASSERT_NE(radio, nullptr);
    // Reading stops in the first structure, at a value of a member six levels deep.
    ASSERT_EQ(radio->GetStructCount(), 1u);
    // The count is filled exactly. The path a.a and everything under its first member take 41
    // objects; b, a and a below it make 44, the first enumeration with its 3 values 48, and the
    // second with one value 50. Its next value would be the 51st, hence the path a.a.b.a.a.b in
    // the message.
    EXPECT_EQ(CountObjects(radio->GetStruct(0)), 50u);
    const std::string line = "Service structures make more than 50 members and values; reading stopped in "
                             "structure S0 of service Radio at member a.a.b.a.a.b\r\n";
    const std::string log = bounded.GetLog();
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // The first place of the full line is also the last place of its opening words, so the message
    // was written once, although five more structures were still to be read.
    EXPECT_EQ(log.find(line), log.rfind("Service structures make more than"));
    // What was read answers as usual.
    EXPECT_EQ(std::string(radio->GetStructDeclarations()).rfind("struct Service_Radio_S0\n{\n    struct a_s\n", 0), 0u);
    // Reading ended inside the first member, so the second member of S0 is not there.
    ASSERT_EQ(radio->GetStruct(0)->GetMemberCount(), 1u);
    const IStructDatatype* aa = radio->GetStruct(0)->GetMember(0)->GetStruct()->GetMember(0)->GetStruct();
    ASSERT_NE(aa, nullptr);
    // The type at this place is S2, yet the name is a: a nested structure is named after the
    // member that holds it.
    EXPECT_STREQ(aa->GetName(), "a");
    EXPECT_EQ(aa->GetMemberCount(), 2u);
    // The bound is for the structure reader alone; the data-type reader still delivers all six
    // structures.
    EXPECT_EQ(bounded.GetTzoConfig()->FindServiceByName("Radio")->GetDataTypeCount(), 6u);

    // The bound grows with the elements of the service packages.
    CArxmlDatabase perElement;
    // With a base of 0 the whole allowance comes from the 8 objects for each element. S0 alone
    // needs 318, so at least 40 elements must be counted for it to be read in full.
    perElement.SetStructureObjectLimits(StructureObjectLimits{0, 8});
    ASSERT_TRUE(perElement.Load(paths, 1));
    EXPECT_EQ(std::string(perElement.GetLog()).find("Service structures make more than"), std::string::npos);
}

TEST(ServiceStructureReader, WithoutEcuNothingIsRead)
{
    // The structure is in the document, but the services belong to an ECU and there is none, so
    // the service pointer of Loaded stays null here and is not used.
    Loaded loaded(StructureDocument(Structure("DT_position_struct", {}), false));
    EXPECT_EQ(loaded.database.GetEcuCount(), 0u);
    EXPECT_STREQ(loaded.database.GetLog(), "");
}

TEST(ServiceStructureReader, AServicePackageWithoutDatatypesStillMakesItsService)
{
    const std::string none;
    const std::string text = Autosar4(
        EcuPackages() + PackageTree("tzo", nullptr, {PackageTree("services", nullptr, {PackageTree("Nav", &none)})}));
    Loaded loaded(text);
    // The service comes from the package itself; the missing datatypes leave it with 0 structures.
    ASSERT_NE(loaded.database.GetEcu(0)->FindServiceByName("Nav"), nullptr);
    EXPECT_EQ(loaded.database.GetEcu(0)->FindServiceByName("Nav")->GetStructCount(), 0u);
}

// ---- Collected packages ----------------------------------------------------------------

std::string CollectedNames(const std::string& package)
{
    ArxmlRefs refs;
    auto document = arxmltest::ParseIndexed(package, refs);
    std::vector<const NanoXML*> packages;
    // The collected pointers lead into the parsed document, which must stay alive until the names
    // have been taken from it.
    CollectElementPackages(document.get(), packages);
    std::string names;
    for (const NanoXML* collected : packages) {
        names += (names.empty() ? "" : " ") + std::string(collected->FindChild(std::string_view("SHORT-NAME"))->GetText());
    }
    return names;
}

TEST(CollectElementPackages, APackageWithElementsIsTheOnlyOneCollected)
{
    const std::string none;
    // Radio has elements itself, so its sub-packages are not looked at, although they have
    // elements too.
    EXPECT_EQ(CollectedNames(PackageTree("Radio", &none, {PackageTree("datatypes", &none), PackageTree("If", &none)})),
              "Radio");
}

TEST(CollectElementPackages, TheWalkEndsAtTheFirstSubPackageWithElements)
{
    const std::string none;
    EXPECT_EQ(CollectedNames(PackageTree("Nav", nullptr, {PackageTree("datatypes", &none), PackageTree("If", &none)})),
              "");
    // Group has no elements, so the walk goes into it and finds A. B is the first direct
    // sub-package with elements; it is collected and ends the walk, so C is left out.
    EXPECT_EQ(CollectedNames(PackageTree("Nav", nullptr,
                                         {PackageTree("Group", nullptr, {PackageTree("A", &none)}),
                                          PackageTree("B", &none), PackageTree("C", &none)})),
              "A B");
    EXPECT_EQ(CollectedNames(PackageTree("Nav", nullptr)), "");
}

TEST(CollectElementPackages, NullElementCollectsNothing)
{
    std::vector<const NanoXML*> packages;
    // A null package is accepted and adds nothing to the list.
    CollectElementPackages(nullptr, packages);
    EXPECT_TRUE(packages.empty());
}

} // namespace
