// The service structure model: base-type codes and generator type names,
// construction and Clear values of members, and the look-ups of structures.
#include "quarvel/ISomeIpServiceCfg.h"
#include "quarvel/IValue.h"
#include "someip/CSomeIpServiceCfg.h"
#include "someip/CStructDatatype.h"
#include "someip/CVariable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Checks the objects of the service structure model on their own, with no document read. A table
// feeds base-type names to a new member and compares the type code and the generator text; the
// other tests build members, values and structures by hand and go through their look-ups and
// Clear. Members, values and nested structures are made with new, handed over and not deleted
// here, while the service and the linked member are locals passed by address, which the model must
// not delete.
struct BaseTypeCase {
    const char* name;
    uint32_t code;
    const char* typeText;
};

class BaseTypeNames : public testing::TestWithParam<BaseTypeCase> {};

TEST_P(BaseTypeNames, GiveCodeAndGeneratorName)
{
    const BaseTypeCase& c = GetParam();
    CVariable member;
    member.SetBaseType(c.name);
    EXPECT_EQ(static_cast<uint32_t>(member.GetTypeCode()), c.code) << c.name;
    EXPECT_STREQ(member.GetTypeText(), c.typeText) << c.name;
}

// The match is exact: SInt16 and Int16 both give code 6, but sint16 gives 14, as does UInt8 with a
// space at its end. An unknown name is kept in the text, in front of the marker. Cases are named
// by index because a test name may not contain a space; a row put in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Table, BaseTypeNames,
    testing::Values(BaseTypeCase{"Boolean", 0, "boolean"}, BaseTypeCase{"UInt8", 1, "uint8"},
                    BaseTypeCase{"UInt16", 2, "uint16"}, BaseTypeCase{"UInt32", 3, "uint32"},
                    BaseTypeCase{"UInt64", 4, "uint64"}, BaseTypeCase{"SInt8", 5, "int8"},
                    BaseTypeCase{"Int8", 5, "int8"}, BaseTypeCase{"SInt16", 6, "int16"},
                    BaseTypeCase{"Int16", 6, "int16"}, BaseTypeCase{"SInt32", 7, "int32"},
                    BaseTypeCase{"Int32", 7, "int32"}, BaseTypeCase{"SInt64", 8, "int64"},
                    BaseTypeCase{"Int64", 8, "int64"}, BaseTypeCase{"Float", 9, "float32"},
                    BaseTypeCase{"Double", 10, "float64"}, BaseTypeCase{"String", 11, "String"},
                    BaseTypeCase{"DT_uuid", 12, "uuid"},
                    BaseTypeCase{"sint16", 14, "sint16 /* TODO unresolved */ "},
                    BaseTypeCase{"", 14, " /* TODO unresolved */ "},
                    BaseTypeCase{"UInt8 ", 14, "UInt8  /* TODO unresolved */ "}),
    [](const testing::TestParamInfo<BaseTypeCase>& caseInfo) { return "Case" + std::to_string(caseInfo.index); });

TEST(ServiceStructureModel, NewMemberHasUnresolvedCodeAndArraySizeOne)
{
    CVariable member;
    EXPECT_EQ(member.GetTypeCode(), VariableTypeCode::Unresolved);
    EXPECT_STREQ(member.GetTypeText(), "");
    EXPECT_EQ(member.GetArraySize(), 1u);
    EXPECT_EQ(member.IsArray(), 0);
    EXPECT_FALSE(member.HasStruct());
    EXPECT_FALSE(member.HasLinkedMember());
    EXPECT_EQ(member.GetValue(0), nullptr);
    // Never given a base type: the generator name is the bare marker.
    EXPECT_EQ(GeneratorTypeName(member.GetTypeCode(), member), " /* TODO unresolved */ ");
    // A code outside the enumeration ends in the same marker instead of failing.
    EXPECT_EQ(GeneratorTypeName(static_cast<VariableTypeCode>(99), member), " /* TODO unresolved */ ");
}

TEST(ServiceStructureModel, StructTypeAndNestedStructure)
{
    CVariable member;
    // Null is accepted and leaves the member without a structure.
    member.SetStruct(nullptr);
    EXPECT_FALSE(member.HasStruct());
    member.SetStruct(new CStructDatatype());
    member.SetStructType();
    EXPECT_TRUE(member.HasStruct());
    EXPECT_EQ(member.GetTypeCode(), VariableTypeCode::Struct);
    EXPECT_STREQ(member.GetTypeText(), "struct");
}

TEST(ServiceStructureModel, ClearKeepsTypeTextOnly)
{
    // Declared before the member that links to it, so it is destroyed after that member.
    CVariable other;
    CVariable member;
    member.SetName("mode");
    member.SetBaseType("Mode_t");
    member.SetArray(1);
    member.SetArraySize(7);
    member.SetEnumName("Mode");
    member.SetLinkedMember(&other);
    member.SetStruct(new CStructDatatype());
    member.AddItem(new CValue());
    member.Clear();
    EXPECT_STREQ(member.GetName(), "");
    EXPECT_EQ(member.GetUnresolvedTypeName(), "");
    EXPECT_EQ(member.GetTypeCode(), VariableTypeCode::Unresolved);
    // Mode_t is no known base type, so its text carries the marker, and that text outlives Clear
    // although the type code is back at Unresolved.
    EXPECT_STREQ(member.GetTypeText(), "Mode_t /* TODO unresolved */ ");
    EXPECT_EQ(member.IsArray(), 0);
    EXPECT_EQ(member.GetArraySize(), 1u);
    EXPECT_STREQ(member.GetEnumName(), "");
    EXPECT_FALSE(member.HasLinkedMember());
    EXPECT_FALSE(member.HasStruct());
    EXPECT_EQ(member.GetValueCount(), 0u);
}

TEST(ServiceStructureModel, ValuesAndTheirLookUp)
{
    CVariable member;
    // The null is dropped: the count below is 2, for OFF and ON.
    member.AddItem(nullptr);
    for (const char* symbol : {"OFF", "ON"}) {
        auto* value = new CValue();
        value->SetLowerLimit("0");
        value->SetUpperLimit("1");
        value->SetSymbol(symbol);
        member.AddItem(value);
    }
    ASSERT_EQ(member.GetValueCount(), 2u);
    // Two values have the indexes 0 and 1; an index equal to the count gives null.
    EXPECT_EQ(member.GetValue(2), nullptr);
    EXPECT_EQ(member.FindValueBySymbol("ON"), member.GetValue(1));
    // Symbols are compared with their case, and a null symbol finds nothing.
    EXPECT_EQ(member.FindValueBySymbol("on"), nullptr);
    EXPECT_EQ(member.FindValueBySymbol(nullptr), nullptr);
    IValue* value = member.GetValue(0);
    value->Clear();
    EXPECT_STREQ(value->GetLowerLimit(), "");
    EXPECT_STREQ(value->GetUpperLimit(), "");
    EXPECT_STREQ(value->GetSymbol(), "");
}

TEST(ServiceStructureModel, StructureCountsAndLookUps)
{
    CSomeIpServiceCfg service("Radio");
    CStructDatatype structure;
    EXPECT_EQ(structure.GetInstanceCount(), 1u);
    EXPECT_EQ(structure.GetEnumMemberCount(), 0u);
    structure.SetName("status");
    structure.AddService(&service);
    structure.AddService(nullptr);
    structure.AddMember(nullptr);
    auto* plain = new CVariable();
    plain->SetName("volume");
    structure.AddMember(plain);
    // A member counts as an enumeration member once it has a value: volume has none, while mode
    // gets one below and raises the count from 0 to 1.
    EXPECT_EQ(structure.GetEnumMemberCount(), 0u);
    auto* enumerated = new CVariable();
    enumerated->SetName("mode");
    enumerated->AddItem(new CValue());
    structure.AddMember(enumerated);
    EXPECT_EQ(structure.GetMemberCount(), 2u);
    EXPECT_EQ(structure.GetEnumMemberCount(), 1u);
    EXPECT_EQ(structure.FindMemberByName("mode"), enumerated);
    EXPECT_EQ(structure.FindMemberByName("Mode"), nullptr);
    EXPECT_EQ(structure.GetMember(2), nullptr);
    EXPECT_EQ(structure.GetServiceCount(), 1u);
    EXPECT_EQ(structure.FindServiceByName("Radio"), &service);
    // The null service was not stored, so index 1 is already past the end.
    EXPECT_EQ(structure.GetService(1), nullptr);
    structure.Clear();
    EXPECT_STREQ(structure.GetName(), "");
    EXPECT_EQ(structure.GetMemberCount(), 0u);
    EXPECT_EQ(structure.GetServiceCount(), 0u);
    // Clear does not bring the instance count to 0; 1 is also the count of a new structure.
    EXPECT_EQ(structure.GetInstanceCount(), 1u);
}

} // namespace
