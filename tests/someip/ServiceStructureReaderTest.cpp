// The service structure readers: which service packages are collected,
// structure names, members by category (value, type reference, vector,
// array, nested structure), enumeration values, array links, and nested
// structures that are unsupported, too deep or contain themselves.
#include "EthernetFixtures.h"

#include "quarvel/IEcu.h"
#include "quarvel/ISomeIpServiceCfg.h"
#include "quarvel/IStructDatatype.h"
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
using someiptest::PackageTree;
using someiptest::Ref;
using someiptest::Text;

namespace {

const std::string kTypes = "/tzo/services/Radio/datatypes/";

// What the data-type reader logs for the common types, before the structures' lines.
const std::string kDataTypeReaderLog = "Unsupported implementation data type category: VALUE\r\n"
                                       "Unsupported implementation data type category: VALUE\r\n"
                                       "Unsupported implementation data type category: DATA_REFERENCE\r\n"
                                       "Base of enum: ModeType was not found.\r\n"
                                       "Doesn't exist sub element for vector PlainList.\r\n"
                                       "Sub element of array was not found UInt8.\r\n";

std::string Props(const std::string& content)
{
    return "<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" + content +
           "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>";
}

std::string TypeRef(const std::string& path)
{
    return Ref("IMPLEMENTATION-DATA-TYPE-REF", "IMPLEMENTATION-DATA-TYPE", path);
}

std::string Type(const std::string& name, const std::string& category, const std::string& content = "")
{
    return Named("IMPLEMENTATION-DATA-TYPE", name, Text("CATEGORY", category) + content);
}

// A member that refers to the type at that path.
std::string Member(const std::string& name, const std::string& typePath)
{
    return Named("IMPLEMENTATION-DATA-TYPE-ELEMENT", name,
                 "<CATEGORY>TYPE_REFERENCE</CATEGORY>" + Props(TypeRef(typePath)));
}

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

std::string Scale(const std::string& lower, const std::string& upper, const std::string& symbol)
{
    return "<COMPU-SCALE>" + Text("LOWER-LIMIT", lower) + Text("UPPER-LIMIT", upper) + "<COMPU-CONST>" +
           Text("VT", symbol) + "</COMPU-CONST></COMPU-SCALE>";
}

// The types every structure test shares: base types, an enumeration type
// with three symbols, vectors of it and of an unknown type, arrays.
std::string CommonTypes()
{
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

std::string StructureDocument(const std::string& types, bool withEcu = true)
{
    const std::string none;
    const std::string radio = PackageTree("Radio", &none, {PackageTree("datatypes", &types)});
    return Autosar4((withEcu ? EcuPackages() : std::string()) +
                    PackageTree("tzo", nullptr, {PackageTree("services", nullptr, {radio})}));
}

struct Loaded {
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ISomeIpServiceCfg* radio = nullptr;

    explicit Loaded(const std::string& text)
    {
        EXPECT_TRUE(LoadTexts(database, folder, {text}));
        radio = database.GetEcuCount() > 0 ? database.GetEcu(0)->FindServiceByName("Radio") : nullptr;
    }
};

const IVariable* MemberOf(const IStructDatatype* structure, const char* name)
{
    return structure != nullptr ? structure->FindMemberByName(name) : nullptr;
}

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
    Loaded loaded(StructureDocument(
        CommonTypes() + Structure("DT_position_struct", {Member("latitude", kTypes + "SInt32"),
                                                         Member("speed", "/pkg/types/UInt16"),
                                                         Member("topRef", kTypes + "Ptr")})));
    ASSERT_NE(loaded.radio, nullptr);
    ASSERT_EQ(loaded.radio->GetStructCount(), 1u);
    const IStructDatatype* position = loaded.radio->GetStruct(0);
    EXPECT_STREQ(position->GetName(), "position");
    EXPECT_EQ(loaded.radio->FindStructByName("position"), position);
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
    Loaded loaded(StructureDocument(Structure(GetParam().shortName, {})));
    ASSERT_NE(loaded.radio, nullptr);
    ASSERT_EQ(loaded.radio->GetStructCount(), 1u);
    EXPECT_STREQ(loaded.radio->GetStruct(0)->GetName(), GetParam().name);
}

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
    return {Member("ModeConfigurationList", kTypes + "ModeList"), Member("modes", kTypes + "ModeList"),
            Member("plain", kTypes + "PlainList"), Member("mode", kTypes + "ModeType")};
}

void ExpectEnumerationMembers(const IStructDatatype* structure, const std::string& where)
{
    SCOPED_TRACE(where);
    ASSERT_NE(structure, nullptr);
    const IVariable* list = MemberOf(structure, "ModeConfigurationList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->IsArray(), 1);
    EXPECT_EQ(list->GetArraySize(), 3u);
    EXPECT_STREQ(list->GetEnumName(), "Mode");
    EXPECT_EQ(Symbols(list), "OFF=0..0 ON=1..1 AUTO=2..2");
    EXPECT_EQ(list->GetTypeCode(), VariableTypeCode::UInt8);
    EXPECT_STREQ(MemberOf(structure, "modes")->GetEnumName(), "modes");
    const IVariable* plain = MemberOf(structure, "plain");
    EXPECT_EQ(plain->IsArray(), 1);
    EXPECT_EQ(plain->GetArraySize(), 0u);
    EXPECT_EQ(plain->GetValueCount(), 0u);
    EXPECT_STREQ(plain->GetTypeText(), "Unknown8 /* TODO unresolved */ ");
    const IVariable* mode = MemberOf(structure, "mode");
    EXPECT_EQ(mode->IsArray(), 0);
    EXPECT_EQ(mode->GetArraySize(), 1u);
    EXPECT_STREQ(mode->GetEnumName(), "");
    EXPECT_EQ(mode->GetValueCount(), 3u);
    EXPECT_EQ(mode->FindValueBySymbol("AUTO"), mode->GetValue(2));
    EXPECT_EQ(structure->GetEnumMemberCount(), 3u);
}

TEST(ServiceStructureReader, VectorAndTypeReferenceMembersAtEveryDepth)
{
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
    ASSERT_TRUE(innerMember->HasStruct());
    EXPECT_EQ(innerMember->GetTypeCode(), VariableTypeCode::Struct);
    EXPECT_STREQ(innerMember->GetTypeText(), "struct");
    EXPECT_STREQ(innerMember->GetStruct()->GetName(), "inner");
    EXPECT_EQ(innerMember->GetStruct()->GetServiceCount(), 0u);
    ExpectEnumerationMembers(innerMember->GetStruct(), "nested once");
    ExpectEnumerationMembers(MemberOf(innerMember->GetStruct(), "deeper")->GetStruct(), "nested twice");
}

TEST(ServiceStructureReader, ArrayMembersLinkTheMemberTheirTypeNames)
{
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
    EXPECT_EQ(array->IsArray(), 0);
    ASSERT_TRUE(array->HasLinkedMember());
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
    EXPECT_STREQ(loaded.database.GetLog(),
                 ("Unsupported implementation data type category: DATA_REFERENCE\r\n" + kDataTypeReaderLog +
                  "Data type: UInt8, category: VALUE belong to structure: DT_status_struct not found\r\n"
                  "Data type: UInt8, category: VALUE belong to structure: DT_holder_struct not found\r\n"
                  "Data type: Ptr, category: DATA_REFERENCE belong to structure: DT_holder_struct not found\r\n")
                     .c_str());
}

TEST(ServiceStructureReader, StructuresThatContainThemselvesStop)
{
    Loaded loaded(StructureDocument(Structure("DT_loop_struct", {Member("self", kTypes + "DT_loop_struct")}) +
                                    Structure("DT_a_struct", {Member("b", kTypes + "DT_b_struct")}) +
                                    Structure("DT_b_struct", {Member("a", kTypes + "DT_a_struct")})));
    ASSERT_NE(loaded.radio, nullptr);
    EXPECT_STREQ(loaded.database.GetLog(), "Nested structure not read, too deep or recursive: self\r\n"
                                           "Nested structure not read, too deep or recursive: a\r\n"
                                           "Nested structure not read, too deep or recursive: b\r\n");
    const IVariable* self = MemberOf(loaded.radio->FindStructByName("loop"), "self");
    ASSERT_NE(self, nullptr);
    EXPECT_FALSE(self->HasStruct());
    EXPECT_EQ(self->GetTypeCode(), VariableTypeCode::Unresolved);
    const IVariable* b = MemberOf(loaded.radio->FindStructByName("a"), "b");
    ASSERT_TRUE(b->HasStruct());
    EXPECT_FALSE(MemberOf(b->GetStruct(), "a")->HasStruct());
}

TEST(ServiceStructureReader, NestingStopsAfter32Structures)
{
    std::string types;
    for (int i = 0; i < 40; ++i) {
        types += Structure("S" + std::to_string(i),
                           {Member("m" + std::to_string(i + 1), kTypes + "S" + std::to_string(i + 1))});
    }
    Loaded loaded(StructureDocument(types));
    ASSERT_NE(loaded.radio, nullptr);
    int depth = 0;
    const IStructDatatype* structure = loaded.radio->FindStructByName("S0");
    while (structure != nullptr && structure->GetMemberCount() == 1 && structure->GetMember(0)->HasStruct()) {
        structure = structure->GetMember(0)->GetStruct();
        ++depth;
    }
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(std::string(loaded.database.GetLog()).find("Nested structure not read, too deep or recursive: m33\r\n"),
              0u);
}

TEST(ServiceStructureReader, WithoutEcuNothingIsRead)
{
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
    ASSERT_NE(loaded.database.GetEcu(0)->FindServiceByName("Nav"), nullptr);
    EXPECT_EQ(loaded.database.GetEcu(0)->FindServiceByName("Nav")->GetStructCount(), 0u);
}

// ---- Collected packages ----------------------------------------------------------------

std::string CollectedNames(const std::string& package)
{
    ArxmlRefs refs;
    auto document = arxmltest::ParseIndexed(package, refs);
    std::vector<const NanoXML*> packages;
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
    EXPECT_EQ(CollectedNames(PackageTree("Radio", &none, {PackageTree("datatypes", &none), PackageTree("If", &none)})),
              "Radio");
}

TEST(CollectElementPackages, TheWalkEndsAtTheFirstSubPackageWithElements)
{
    const std::string none;
    EXPECT_EQ(CollectedNames(PackageTree("Nav", nullptr, {PackageTree("datatypes", &none), PackageTree("If", &none)})),
              "");
    EXPECT_EQ(CollectedNames(PackageTree("Nav", nullptr,
                                         {PackageTree("Group", nullptr, {PackageTree("A", &none)}),
                                          PackageTree("B", &none), PackageTree("C", &none)})),
              "A B");
    EXPECT_EQ(CollectedNames(PackageTree("Nav", nullptr)), "");
}

TEST(CollectElementPackages, NullElementCollectsNothing)
{
    std::vector<const NanoXML*> packages;
    CollectElementPackages(nullptr, packages);
    EXPECT_TRUE(packages.empty());
}

} // namespace
