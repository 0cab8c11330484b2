// The data-type model of the global configuration: the kinds and their two
// views, Clear, C++ type codes, vector type names, look-up through the
// scopes, and what the configuration and its services own.
#include "quarvel/IArrayDataType.h"
#include "quarvel/IEnumDataType.h"
#include "quarvel/IGlobalConfigDataType.h"
#include "quarvel/IStringDataType.h"
#include "quarvel/IStructureDataType.h"
#include "quarvel/ITrivialDataType.h"
#include "quarvel/ITzoService.h"
#include "quarvel/IVectorDataType.h"

#include "someip/CArrayDataType.h"
#include "someip/CEnumDataType.h"
#include "someip/CGlobalConfigDataType.h"
#include "someip/CStringDataType.h"
#include "someip/CStructureDataType.h"
#include "someip/CTrivialDataType.h"
#include "someip/CTzoConfig.h"
#include "someip/CTzoService.h"
#include "someip/CVectorDataType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The scope appears twice on purpose: as parent in the constructor, which look-up follows upwards,
// and as owner in AddDataType, which puts the type on the list that look-up searches. If the two
// differed, the type could be found from one scope while itself searching another. The scope takes
// over the new object, so callers get a borrowed pointer and must not delete it.
CTrivialDataType* Trivial(CGlobalConfigDataType& scope, const std::string& name, const std::string& baseType,
                          const char* native = "std::uint8_t")
{
    auto* type = new CTrivialDataType(&scope);
    type->SetName(name);
    type->SetBaseTypeName(baseType);
    type->SetNativeDeclaration(native);
    scope.AddDataType(type);
    return type;
}

// FindDataTypeInScope starts at the parent of the given type, not at the type itself. The root
// therefore finds nothing although it holds UInt8, while byte finds itself through the list of its
// parent.
TEST(DataTypeModel, LookUpWithEmptyKeyOrWithoutParentGivesNull)
{
    CGlobalConfigDataType root(nullptr);
    CTrivialDataType* byte = Trivial(root, "UInt8", "uint8");
    EXPECT_EQ(FindDataTypeInScope(byte, ""), nullptr);
    EXPECT_EQ(FindDataTypeInScope(&root, "UInt8"), nullptr);
    // The cast gives the null pointer a type, which a bare nullptr would leave open.
    EXPECT_EQ(FindDataTypeInScope(static_cast<const IDataType*>(nullptr), "UInt8"), nullptr);
    EXPECT_EQ(FindDataTypeInScope(byte, "UInt8"), byte->AsDataType());
}

// Both scopes hold a type named UInt8, but with different base types: uint8 in the root and octet
// in the service scope. The key used therefore shows which scope answered.
TEST(DataTypeModel, TrivialTypeIsFoundByNameThenByBaseTypeNameUpTheScopes)
{
    CGlobalConfigDataType root(nullptr);
    CTrivialDataType* araByte = Trivial(root, "UInt8", "uint8");
    auto* service = new CGlobalConfigDataType(&root);
    root.AddDataType(service);
    CTrivialDataType* serviceByte = Trivial(*service, "UInt8", "octet");
    auto* structure = new CStructureDataType(service);
    service->AddDataType(structure);

    // The nearer scope wins: the search stops at the service scope and the root's UInt8 stays
    // hidden.
    EXPECT_EQ(FindDataTypeInScope(structure, "UInt8"), serviceByte->AsDataType());
    EXPECT_EQ(FindDataTypeInScope(structure, "octet"), serviceByte->AsDataType());
    // Not in the service scope: the root scope's type by its base-type name.
    EXPECT_EQ(FindDataTypeInScope(structure, "uint8"), araByte->AsDataType());
    // A key has to match as a whole. "uint" is the start of uint8 and "UInt8x" begins with UInt8,
    // and neither is accepted.
    EXPECT_EQ(FindDataTypeInScope(structure, "uint"), nullptr);
    EXPECT_EQ(FindDataTypeInScope(structure, "UInt8x"), nullptr);
    EXPECT_EQ(FindDataTypeInScope(structure, "Missing"), nullptr);
}

TEST(DataTypeModel, TypeInsideAStructureSeesTheStructuresMemberTypesFirst)
{
    CGlobalConfigDataType root(nullptr);
    CTrivialDataType* outer = Trivial(root, "Level", "uint8");
    auto* structure = new CStructureDataType(&root);
    root.AddDataType(structure);
    // This type lives on the stack with the structure as its parent, so the structure may list it
    // but must not delete it. Locals are destroyed in reverse order, so inner is already gone when
    // root releases the structure; releasing it must not touch its member types.
    CTrivialDataType inner(structure);
    inner.SetName("Level");
    structure->AddMemberType(inner.AsDataType());
    CTrivialDataType probe(structure);
    // Two types are called Level. The structure's own list is searched before the scope around it,
    // so the inner one is found.
    EXPECT_EQ(FindDataTypeInScope(&probe, "Level"), inner.AsDataType());
    // inner has no base-type name, so the key uint8 does not match in the structure and the search
    // goes on to the root.
    EXPECT_EQ(FindDataTypeInScope(&probe, "uint8"), outer->AsDataType());
}

// Enumerators are kept by name, so an index follows byte order and not the order of insertion:
// AUTO, then OFF, then ON, because F sorts before N. An index is thus not stable while enumerators
// are still being added.
TEST(DataTypeModel, EnumeratorsInByteOrderAndAbsentSymbol)
{
    CEnumDataType enumeration(nullptr);
    enumeration.SetEnumerator("ON", 1);
    enumeration.SetEnumerator("AUTO", 2);
    enumeration.SetEnumerator("OFF", 0);
    // Setting a known name again replaces its value: ON goes from 1 to 5 and the count stays at 3.
    enumeration.SetEnumerator("ON", 5);
    ASSERT_EQ(enumeration.GetEnumeratorCount(), 3u);
    EXPECT_STREQ(enumeration.GetEnumeratorName(0), "AUTO");
    EXPECT_STREQ(enumeration.GetEnumeratorName(1), "OFF");
    EXPECT_STREQ(enumeration.GetEnumeratorName(2), "ON");
    EXPECT_EQ(enumeration.GetEnumeratorName(3), nullptr);
    EXPECT_EQ(enumeration.GetEnumeratorValue("ON"), 5u);
    // An absent symbol gives 0xFFFFFFFF and not an error. An enumerator stored with that same
    // value looks identical here, so a caller who must tell them apart has to go through the
    // names.
    EXPECT_EQ(enumeration.GetEnumeratorValue("STANDBY"), 0xFFFFFFFFu);
    EXPECT_EQ(enumeration.GetEnumeratorValue(nullptr), 0xFFFFFFFFu);
    EXPECT_STREQ(enumeration.GetText(), "");
}

// A structure keeps two separate records: a list of member types in the order added, and a map
// from member name to type. AddMember fills the map and AddMemberType the list, so a full member
// needs both calls.
TEST(DataTypeModel, StructureMembersListedAndMapped)
{
    CGlobalConfigDataType root(nullptr);
    CTrivialDataType* byte = Trivial(root, "UInt8", "uint8");
    CStructureDataType structure(&root);
    structure.AddMember("volume", byte->AsDataType());
    structure.AddMemberType(byte->AsDataType());
    // A member without a name goes into the list but not into the map. Of the four AddMember calls
    // two count: this one has no name and "none" has no type.
    structure.AddMember("", byte->AsDataType());
    structure.AddMemberType(byte->AsDataType());
    structure.AddMember("balance", byte->AsDataType());
    structure.AddMember("none", nullptr);
    // The same type was added twice and is listed twice; the list does not drop duplicates, since
    // several members may share a type.
    EXPECT_EQ(structure.GetMemberTypeCount(), 2u);
    EXPECT_EQ(structure.GetMemberType(2), nullptr);
    ASSERT_EQ(structure.GetMemberCount(), 2u);
    // Names come out sorted, so balance is first although it was added last. An index into the
    // names must not be used as an index into the member types.
    EXPECT_STREQ(structure.GetMemberName(0), "balance");
    EXPECT_STREQ(structure.GetMemberName(1), "volume");
    EXPECT_EQ(structure.GetMemberName(2), nullptr);
    EXPECT_EQ(structure.FindMemberByName("volume"), byte->AsDataType());
    EXPECT_EQ(structure.FindMemberByName("none"), nullptr);
    // This key is the name of the type itself, unlike the member name "volume" above.
    EXPECT_EQ(structure.FindMemberTypeByName("UInt8"), byte->AsDataType());
}

struct CodeCase {
    const char* name;
    uint32_t code;
};

class CppTypeCode : public testing::TestWithParam<CodeCase> {};

// The method of the type and the free function CppTypeCodes must agree, and the declaration must
// come back unchanged even where it has no code of its own.
TEST_P(CppTypeCode, OfNativeDeclaration)
{
    CTrivialDataType type(nullptr);
    type.SetNativeDeclaration(GetParam().name);
    EXPECT_EQ(type.GetCppTypeCode(), GetParam().code);
    EXPECT_STREQ(type.GetNativeDeclaration(), GetParam().name);
    EXPECT_EQ(CppTypeCodes(GetParam().name), GetParam().code);
}

// Codes 0 to 10 each stand for one spelling, compared exactly. Code 11 is std::string and also the
// answer for whatever matches nothing: "uint8_t" lacks the std:: prefix, "Bool" differs in case,
// and the last text is empty.
INSTANTIATE_TEST_SUITE_P(Table, CppTypeCode,
                         testing::Values(CodeCase{"std::uint8_t", 0}, CodeCase{"std::uint16_t", 1},
                                         CodeCase{"std::uint32_t", 2}, CodeCase{"std::uint64_t", 3},
                                         CodeCase{"std::int8_t", 4}, CodeCase{"std::int16_t", 5},
                                         CodeCase{"std::int32_t", 6}, CodeCase{"std::int64_t", 7},
                                         CodeCase{"float", 8}, CodeCase{"double", 9}, CodeCase{"bool", 10},
                                         CodeCase{"std::string", 11}, CodeCase{"uint8_t", 11},
                                         CodeCase{"Bool", 11}, CodeCase{"", 11}),
                         [](const testing::TestParamInfo<CodeCase>& caseInfo) {
                             // The index serves as test name because the declarations hold colons,
                             // and one is empty, which GoogleTest does not accept in a name.
                             return "Case" + std::to_string(caseInfo.index);
                         });

TEST(DataTypeModel, TrivialTypeStartsUnsetAndClearResetsIt)
{
    CTrivialDataType type(nullptr);
    EXPECT_EQ(type.GetCppTypeCode(), 11u);
    // Unset cannot be 0 here, because 0 is a real byte order: the reader stores it for most
    // significant byte first.
    EXPECT_EQ(type.GetByteOrder(), 0xFFFFFFFFu);
    // The fields checked after Clear first get values other than their defaults, otherwise a Clear
    // that did nothing would pass.
    type.SetNativeDeclaration("bool");
    type.SetByteOrder(1);
    type.SetBitSize(8);
    type.SetBaseTypeName("boolean");
    type.Clear();
    EXPECT_EQ(type.GetCppTypeCode(), 11u);
    EXPECT_EQ(type.GetByteOrder(), 0xFFFFFFFFu);
    EXPECT_EQ(type.GetBitSize(), 0u);
    EXPECT_STREQ(type.GetBaseTypeName(), "");
    EXPECT_STREQ(type.GetNativeDeclaration(), "");
}

TEST(DataTypeModel, VectorTypeNameFollowsTheElementKind)
{
    CGlobalConfigDataType root(nullptr);
    CTrivialDataType* byte = Trivial(root, "UInt8", "uint8");
    CVectorDataType bytes(&root);
    // Without an element the text is the bare opening, with no closing bracket, so it is not yet a
    // usable C++ type.
    EXPECT_STREQ(bytes.GetCppTypeName(), "std::vector<");
    bytes.SetElementType(byte->AsDataType());
    EXPECT_STREQ(bytes.GetCppTypeName(), "std::vector<std::uint8_t>");
    EXPECT_EQ(bytes.GetElementType(), byte->AsDataType());

    CStringDataType text(&root);
    CVectorDataType texts(&root);
    texts.SetElementType(text.AsDataType());
    // The element's kind decides the text between the brackets: the native declaration for a
    // trivial type, std::string for a string and the type's own name for a structure.
    EXPECT_STREQ(texts.GetCppTypeName(), "std::vector<std::string>");

    CStructureDataType structure(&root);
    structure.SetName("DT_position");
    CVectorDataType positions(&root);
    positions.SetElementType(structure.AsDataType());
    EXPECT_STREQ(positions.GetCppTypeName(), "std::vector<DT_position>");
    positions.Clear();
    // Clear drops the element but leaves the text. The name is therefore stored and not worked out
    // from the current element, and a cleared vector can still show its former type.
    EXPECT_STREQ(positions.GetCppTypeName(), "std::vector<DT_position>");
    EXPECT_EQ(positions.GetElementType(), nullptr);
}

// Kind needs a constructor that takes the parent scope. The object goes to root, which releases it
// at the end, so the function never deletes it.
template <class Kind>
void ExpectClearedAndBothViews(DataTypeCategory category, const char* label)
{
    // The checks below sit on the same lines for seven kinds; the label tells which one failed.
    SCOPED_TRACE(label);
    CGlobalConfigDataType root(nullptr);
    auto* type = new Kind(&root);
    root.AddDataType(type);
    type->SetName("T");
    IDataType* common = type->AsDataType();
    EXPECT_EQ(common->GetCategory(), category);
    EXPECT_EQ(common->GetParent(), root.AsDataType());
    // Each view reaches the other by a run-time conversion.
    auto* own = dynamic_cast<Kind*>(common);
    // The lines below use own, so a failure has to stop here. It leaves this function alone, and
    // the caller goes on with the next kind.
    ASSERT_EQ(own, type);
    auto* crossed = dynamic_cast<IDataType*>(static_cast<CDataType*>(own));
    EXPECT_EQ(crossed, common);
    EXPECT_STREQ(own->GetName(), "T");
    EXPECT_EQ(own->GetCategory(), category);
    // Clear is called through one view and checked through both, since they share one state. It
    // also cuts the link to the parent, although root still holds the object in its list.
    common->Clear();
    EXPECT_EQ(common->GetCategory(), DataTypeCategory::None);
    EXPECT_EQ(common->GetParent(), nullptr);
    EXPECT_STREQ(common->GetName(), "");
    EXPECT_EQ(own->GetCategory(), DataTypeCategory::None);
}

TEST(DataTypeModel, EveryKindAnswersBothViewsAndClears)
{
    ExpectClearedAndBothViews<CStructureDataType>(DataTypeCategory::Structure, "structure");
    ExpectClearedAndBothViews<CArrayDataType>(DataTypeCategory::Array, "array");
    ExpectClearedAndBothViews<CEnumDataType>(DataTypeCategory::Enum, "enum");
    ExpectClearedAndBothViews<CTrivialDataType>(DataTypeCategory::Trivial, "trivial");
    ExpectClearedAndBothViews<CStringDataType>(DataTypeCategory::String, "string");
    ExpectClearedAndBothViews<CVectorDataType>(DataTypeCategory::Vector, "vector");
    ExpectClearedAndBothViews<CGlobalConfigDataType>(DataTypeCategory::GlobalConfig, "scope");
    // The interface of a kind answers, and other kinds' interfaces do not.
    CTrivialDataType byte(nullptr);
    IDataType* common = byte.AsDataType();
    EXPECT_NE(dynamic_cast<ITrivialDataType*>(common), nullptr);
    EXPECT_EQ(dynamic_cast<IStringDataType*>(common), nullptr);
    EXPECT_EQ(dynamic_cast<IArrayDataType*>(common), nullptr);
}

// The pointers that Trivial and new return are not kept, because they would dangle after Clear.
// The null added in between is ignored, which leaves two types.
TEST(DataTypeModel, ScopeClearDestroysItsTypes)
{
    CGlobalConfigDataType root(nullptr);
    Trivial(root, "UInt8", "uint8");
    root.AddDataType(new CGlobalConfigDataType(&root));
    root.AddDataType(nullptr);
    EXPECT_EQ(root.GetDataTypeCount(), 2u);
    EXPECT_NE(root.FindDataTypeByName("UInt8"), nullptr);
    EXPECT_EQ(root.GetDataType(2), nullptr);
    root.Clear();
    EXPECT_EQ(root.GetDataTypeCount(), 0u);
}

// Ownership runs in one line: the configuration owns the root, the root owns the scope and the
// scope owns the structure. The configuration owns the service too, but the service merely points
// to the scope and the structure.
TEST(DataTypeModel, ConfigurationOwnsItsServicesAndClearLeavesThemWithoutScope)
{
    CTzoConfig configuration;
    EXPECT_EQ(configuration.GetGlobalDataType(), nullptr);
    auto* root = new CGlobalConfigDataType(nullptr);
    configuration.SetGlobalDataType(root);
    auto* scope = new CGlobalConfigDataType(root);
    root->AddDataType(scope);
    auto* structure = new CStructureDataType(scope);
    structure->SetName("DT_status");
    scope->AddDataType(structure);
    auto* service = new CTzoService();
    service->SetName("Radio");
    service->SetGlobalDataType(scope);
    // The structure is now listed twice but still has one owner, the scope. If the service deleted
    // its entries as well, the structure would be destroyed twice.
    service->AddDataType(structure);
    service->AddDataType(nullptr);
    configuration.AddService(service);
    configuration.AddService(nullptr);

    EXPECT_EQ(configuration.GetGlobalDataType(), root);
    ASSERT_EQ(configuration.GetServiceCount(), 1u);
    EXPECT_EQ(configuration.FindServiceByName("Radio"), service);
    EXPECT_EQ(configuration.GetService(1), nullptr);
    EXPECT_EQ(service->GetGlobalDataType(), scope);
    ASSERT_EQ(service->GetDataTypeCount(), 1u);
    EXPECT_EQ(service->FindDataTypeByName("DT_status"), structure);
    EXPECT_EQ(service->GetDataType(1), nullptr);

    // The root scope goes with its types; the service stays and no longer points into them.
    configuration.Clear();
    EXPECT_EQ(configuration.GetGlobalDataType(), nullptr);
    ASSERT_EQ(configuration.GetServiceCount(), 1u);
    EXPECT_STREQ(service->GetName(), "Radio");
    // These links have to be cut when the root goes, as the scope and the structure behind them no
    // longer exist. The service pointer itself stays valid because Clear keeps the services.
    EXPECT_EQ(service->GetGlobalDataType(), nullptr);
    EXPECT_EQ(service->GetDataTypeCount(), 0u);
    service->Clear();
    EXPECT_STREQ(service->GetName(), "");
}

} // namespace
