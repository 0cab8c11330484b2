// The readers of the global data-type configuration: ara basic, string and
// vector types, tzo standard arrays, service scopes read in two passes with
// structures, vectors, enumerations and arrays, and every message.
#include "EthernetFixtures.h"

#include "quarvel/IArrayDataType.h"
#include "quarvel/IEnumDataType.h"
#include "quarvel/IGlobalConfigDataType.h"
#include "quarvel/IStringDataType.h"
#include "quarvel/IStructureDataType.h"
#include "quarvel/ITrivialDataType.h"
#include "quarvel/ITzoConfig.h"
#include "quarvel/ITzoService.h"
#include "quarvel/IVectorDataType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using someiptest::Autosar4;
using someiptest::LoadTexts;
using someiptest::Named;
using someiptest::Package;
using someiptest::PackageTree;
using someiptest::Ref;
using someiptest::Text;

namespace {

// Properties of a type sit three elements deep in the document. The helpers below pass their
// references through here, so that the nesting is written once.
std::string Props(const std::string& content)
{
    return "<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" + content +
           "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>";
}

std::string TypeRef(const std::string& path)
{
    return Ref("IMPLEMENTATION-DATA-TYPE-REF", "IMPLEMENTATION-DATA-TYPE", path);
}

// CATEGORY decides which kind of type the reader makes, or that it makes none. The rest of the
// content depends on that category and is left to the caller.
std::string Type(const std::string& name, const std::string& category, const std::string& content = "")
{
    return Named("IMPLEMENTATION-DATA-TYPE", name, Text("CATEGORY", category) + content);
}

std::string BaseType(const std::string& name, const std::string& children)
{
    return Named("SW-BASE-TYPE", name, children);
}

// The name given must be one of those in BaseTypes(): "uint8" becomes the reference
// /BaseTypes/uint8.
std::string Value(const std::string& name, const std::string& baseType)
{
    return Type(name, "VALUE", Props(Ref("BASE-TYPE-REF", "SW-BASE-TYPE", "/BaseTypes/" + baseType)));
}

// The extra text goes before the properties; the arrays use it for their ARRAY-SIZE.
std::string Element(const std::string& name, const std::string& typePath, const std::string& extra = "")
{
    return Named("IMPLEMENTATION-DATA-TYPE-ELEMENT", name, extra + Props(TypeRef(typePath)));
}

std::string SubElements(const std::vector<std::string>& elements)
{
    std::string text = "<SUB-ELEMENTS>";
    for (const std::string& element : elements) {
        text += element;
    }
    return text + "</SUB-ELEMENTS>";
}

// A vector names its element type through a single sub-element, whose own name plays no part in
// the checks.
std::string Vector(const std::string& name, const std::string& elementPath)
{
    return Type(name, "VECTOR", SubElements({Element("element", elementPath)}));
}

std::string Scale(const std::string& children)
{
    return "<COMPU-SCALE>" + children + "</COMPU-SCALE>";
}

// An enumeration is a TYPE_REFERENCE whose properties point to a base type and to the computation
// method that holds its values. An empty method leaves that reference out, which is how BadEnum
// comes to have no enumerators.
std::string Enumeration(const std::string& name, const std::string& method, const std::string& basePath)
{
    std::string content = TypeRef(basePath);
    if (!method.empty()) {
        content += Ref("COMPU-METHOD-REF", "COMPU-METHOD", "/Methods/" + method);
    }
    return Type(name, "TYPE_REFERENCE", Props(content));
}

// This must match the package nesting built in Document(), because references are absolute paths:
// ModeType becomes /tzo/services/Radio/datatypes/ModeType.
const std::string kRadioTypes = "/tzo/services/Radio/datatypes/";

// One base type is ordinary and the others each bring an edge case: char has a size above 255 and
// a native declaration that gets a message, blob has a size that is no number and an unknown byte
// order, and bare has no properties at all.
std::string BaseTypes()
{
    return Package(
        "BaseTypes",
        BaseType("uint8", Text("BASE-TYPE-SIZE", "8") + Text("BYTE-ORDER", "MOST-SIGNIFICANT-BYTE-FIRST") +
                              Text("NATIVE-DECLARATION", "std::uint8_t")) +
            BaseType("char", Text("BASE-TYPE-SIZE", "264") + Text("BYTE-ORDER", "LEAST-SIGNIFICANT-BYTE-FIRST") +
                                 Text("NATIVE-DECLARATION", "char")) +
            BaseType("blob", Text("BASE-TYPE-SIZE", "lots") + Text("BYTE-ORDER", "OPAQUE") +
                                 Text("NATIVE-DECLARATION", "std::uint16_t")) +
            BaseType("bare", ""));
}

// The order matters, because a type here can use just those before it. UInt8 comes before Bytes
// and Char before Text, while Later follows Early on purpose so that its reference fails. Record
// has a category that is not supported in this package and makes no type.
std::string AraTypes()
{
    return Package("ara", Value("UInt8", "uint8") + Value("Char", "char") + Value("Opaque", "blob") +
                              Value("Bare", "bare") +
                              Type("String", "STRING",
                                   Props(Ref("BASE-TYPE-REF", "SW-BASE-TYPE", "/BaseTypes/uint8"))) +
                              Type("Text", "STRING", Props(Ref("BASE-TYPE-REF", "SW-BASE-TYPE", "/BaseTypes/char"))) +
                              Vector("Bytes", "/ara/UInt8") + Vector("Early", "/ara/Later") +
                              Value("Later", "uint8") + Type("Record", "STRUCTURE"));
}

// The scales cover the ways to a value. With both limits the upper one counts, so THREE is 3 and
// not 1; without an upper limit the lower one counts, so ONE is 1. HUGE has an upper limit beyond
// 32 bits and gives 0, without falling back to its lower limit of 2.
std::string Methods()
{
    return Package(
        "Methods",
        Named("COMPU-METHOD", "CM_Mode",
              "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>" +
                  Scale(Text("LOWER-LIMIT", "1") + Text("UPPER-LIMIT", "3") +
                        "<COMPU-CONST>" + Text("VT", "THREE") + "</COMPU-CONST>") +
                  Scale(Text("LOWER-LIMIT", "1") + "<COMPU-CONST>" + Text("VT", "ONE") + "</COMPU-CONST>") +
                  Scale(Text("LOWER-LIMIT", "7")) +
                  Scale(Text("LOWER-LIMIT", "abc") + "<COMPU-CONST>" + Text("VT", "BAD") + "</COMPU-CONST>") +
                  Scale(Text("LOWER-LIMIT", "2") + Text("UPPER-LIMIT", "99999999999") + "<COMPU-CONST>" +
                        Text("VT", "HUGE") + "</COMPU-CONST>") +
                  Scale(Text("LOWER-LIMIT", "-1") + "<COMPU-CONST>" + Text("VT", "NEG") + "</COMPU-CONST>") +
                  "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>"));
}

// Arr4 is complete, while ArrBad fails twice, with a size that is no number and an element type
// that does not exist. Plain shows that VALUE, accepted in the ara package, is refused here.
std::string StdTypes()
{
    return Type("Arr4", "ARRAY", SubElements({Element("e", "/ara/UInt8", Text("ARRAY-SIZE", "4"))})) +
           Type("ArrBad", "ARRAY", SubElements({Element("e", "/ara/Missing", Text("ARRAY-SIZE", "x4"))})) +
           Type("Plain", "VALUE");
}

// StatusList stands before the structure it refers to, which can be resolved only once the types
// of the package have been made. BadEnum rests on Blob, whose category makes no type, so its base
// is never found.
std::string RadioTypes()
{
    return Vector("StatusList", kRadioTypes + "DT_status_struct") +
           Enumeration("ModeType", "CM_Mode", "/ara/UInt8") +
           Enumeration("BadEnum", "", kRadioTypes + "Blob") +
           Type("DT_status_struct", "STRUCTURE",
                SubElements({Element("volume", "/ara/UInt8"), Element("mode", kRadioTypes + "ModeType"),
                             "<IMPLEMENTATION-DATA-TYPE-ELEMENT>" + Props(TypeRef("/ara/Opaque")) +
                                 "</IMPLEMENTATION-DATA-TYPE-ELEMENT>",
                             Element("lost", "/ara/Missing"), Element("record", "/ara/Record"),
                             Element("octet", "/ara/UInt8")})) +
           Type("Blob", "DATA_REFERENCE") +
           Type("ModeArray", "ARRAY", SubElements({Element("e", kRadioTypes + "ModeType", Text("ARRAY-SIZE", "2"))}));
}

std::string Document()
{
    // PackageTree takes these texts by address, so they need named variables that outlive the
    // calls.
    const std::string none;
    const std::string radioTypes = RadioTypes();
    const std::string navTypes = Type("DT_pos_struct", "STRUCTURE", SubElements({Element("x", "/ara/UInt8")}));
    const std::string stdTypes = StdTypes();
    const std::string radio = PackageTree("Radio", &none, {PackageTree("datatypes", &radioTypes)});
    const std::string nav = PackageTree("Nav", &none, {PackageTree("datatypes", &navTypes)});
    return Autosar4(BaseTypes() + AraTypes() + Methods() +
                    PackageTree("tzo", nullptr,
                                {PackageTree("stdtypes", &stdTypes), PackageTree("services", nullptr, {radio, nav})}));
}

// The database owns the configuration and the root; the two pointers are borrowed and stop being
// valid when the database is cleared. The folder is declared first and so is destroyed last, after
// the database that loaded from it.
struct Loaded {
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ITzoConfig* configuration = nullptr;
    IGlobalConfigDataType* root = nullptr;

    explicit Loaded(const std::string& text)
    {
        // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor.
        // A failed load is therefore recorded here, and the tests check the pointers themselves
        // before using them.
        EXPECT_TRUE(LoadTexts(database, folder, {text}));
        configuration = database.GetTzoConfig();
        root = configuration != nullptr ? configuration->GetGlobalDataType() : nullptr;
    }

    // The result is null if there is no root, if the name is unknown, and also if the type is of
    // another kind, so a test that gets a pointer has checked the kind as well.
    template <class Kind>
    Kind* Root(const char* name) const
    {
        return root != nullptr ? dynamic_cast<Kind*>(root->FindDataTypeByName(name)) : nullptr;
    }
};

// The log is compared byte for byte, so the spelling, the line ends and the full stop that some
// messages lack are part of the expectation. The order shows the two passes over a service: Blob
// is reported before BadEnum, though declared after it, because categories are checked in the
// first pass and references in the second.
const char* const kLog = "Unsupported native declaration char.\r\n"
                         "Sub element of vector was not found Later.\r\n"
                         "Unsupported ara implementation data type category: STRUCTURE.\r\n"
                         "Doesn't exist sub element for array ArrBad.\r\n"
                         "Unsupported tzo implementation data type category: VALUE.\r\n"
                         "Unsupported implementation data type category: DATA_REFERENCE\r\n"
                         "Enumarators of enum: BadEnum not extracted.\r\n"
                         "Base of enum: BadEnum was not found.\r\n"
                         "Implementation data type inside struct: DT_status_struct not found.\r\n"
                         "Data type: Record, category: STRUCTURE belong to structure: DT_status_struct not found\r\n";

TEST(DataTypeReader, EveryMessageInReadingOrder)
{
    Loaded loaded(Document());
    EXPECT_STREQ(loaded.database.GetLog(), kLog);
}

TEST(DataTypeReader, AraTypesInPackageOrderWithoutUnsupportedCategories)
{
    Loaded loaded(Document());
    ASSERT_NE(loaded.root, nullptr);
    EXPECT_STREQ(loaded.root->GetName(), "Global data type configuration");
    EXPECT_EQ(loaded.root->GetParent(), nullptr);
    // The names are joined into one text, so that a single comparison covers the order, the number
    // of types and the absence of Record.
    std::string names;
    for (size_t i = 0; i < loaded.root->GetDataTypeCount(); ++i) {
        names += std::string(i == 0 ? "" : " ") + loaded.root->GetDataType(i)->GetName();
    }
    // The ara types come first, then the standard arrays, then one scope for each service package.
    // Early and ArrBad are listed too: a type whose reference fails is still made.
    EXPECT_EQ(names, "UInt8 Char Opaque Bare String Text Bytes Early Later Arr4 ArrBad "
                     "Global data type configuration for Radio service Global data type configuration for Nav service");
    EXPECT_EQ(loaded.root->FindDataTypeByName("Record"), nullptr);
}

// One row per ara type of category VALUE, with what must be read from its base type. The size is 8
// bits wide, which is why 264 is expected as 264 - 256 = 8.
struct ValueCase {
    const char* name;
    const char* baseType;
    uint8_t bitSize;
    uint32_t byteOrder;
    const char* native;
    uint32_t code;
};

class AraValue : public testing::TestWithParam<ValueCase> {};

TEST_P(AraValue, ReadsItsBaseType)
{
    Loaded loaded(Document());
    const auto* type = loaded.Root<ITrivialDataType>(GetParam().name);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetCategory(), DataTypeCategory::Trivial);
    EXPECT_STREQ(type->GetBaseTypeName(), GetParam().baseType);
    EXPECT_EQ(type->GetBitSize(), GetParam().bitSize);
    EXPECT_EQ(type->GetByteOrder(), GetParam().byteOrder);
    // The text is kept even when it is not supported: Char keeps "char" and gets code 11, besides
    // its message in the log.
    EXPECT_STREQ(type->GetNativeDeclaration(), GetParam().native);
    EXPECT_EQ(type->GetCppTypeCode(), GetParam().code);
}

// BASE-TYPE-SIZE 264 keeps its low 8 bits; a size that is no number gives 0.
INSTANTIATE_TEST_SUITE_P(Table, AraValue,
                         testing::Values(ValueCase{"UInt8", "uint8", 8, 0, "std::uint8_t", 0},
                                         ValueCase{"Char", "char", 8, 1, "char", 11},
                                         ValueCase{"Opaque", "blob", 0, 0xFFFFFFFFu, "std::uint16_t", 1},
                                         ValueCase{"Bare", "bare", 0, 0xFFFFFFFFu, "", 11}),
                         [](const testing::TestParamInfo<ValueCase>& caseInfo) {
                             // The type name can be the test name here because it is plain letters
                             // and digits and differs in each row.
                             return std::string(caseInfo.param.name);
                         });

TEST(DataTypeReader, StringFindsItsCharacterTypeByBaseTypeName)
{
    Loaded loaded(Document());
    const auto* text = loaded.Root<IStringDataType>("String");
    ASSERT_NE(text, nullptr);
    // The key is uint8, which no type has as its name. UInt8 is found by its base-type name; Later
    // has the same base type but has not been read at that point.
    EXPECT_EQ(text->GetCharacterType(), loaded.Root<ITrivialDataType>("UInt8"));
    EXPECT_STREQ(text->GetCppTypeName(), "std::string");
    // The key char is the base type of Char, read before it.
    EXPECT_EQ(loaded.Root<IStringDataType>("Text")->GetCharacterType(), loaded.Root<ITrivialDataType>("Char"));
}

TEST(DataTypeReader, AraVectorSeesOnlyTheTypesBeforeIt)
{
    Loaded loaded(Document());
    const auto* bytes = loaded.Root<IVectorDataType>("Bytes");
    ASSERT_NE(bytes, nullptr);
    EXPECT_STREQ(bytes->GetCppTypeName(), "std::vector<std::uint8_t>");
    const auto* early = loaded.Root<IVectorDataType>("Early");
    ASSERT_NE(early, nullptr);
    // The reference points to Later, which exists but comes after the vector. The ara types are
    // read in one pass and not revisited, so the element stays null and the type name stays open.
    EXPECT_EQ(early->GetElementType(), nullptr);
    EXPECT_STREQ(early->GetCppTypeName(), "std::vector<");
}

TEST(DataTypeReader, StandardArraysWithSizeAndElementType)
{
    Loaded loaded(Document());
    const auto* four = loaded.Root<IArrayDataType>("Arr4");
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->GetSize(), 4u);
    // The element comes back as the common view and is converted before the comparison, so both
    // sides point to the same interface of one object.
    EXPECT_EQ(dynamic_cast<ITrivialDataType*>(four->GetElementType()), loaded.Root<ITrivialDataType>("UInt8"));
    const auto* bad = loaded.Root<IArrayDataType>("ArrBad");
    ASSERT_NE(bad, nullptr);
    // An array that cannot be resolved stays in the list with size 0 and no element, so code that
    // walks the types has to expect both.
    EXPECT_EQ(bad->GetSize(), 0u);
    EXPECT_EQ(bad->GetElementType(), nullptr);
}

TEST(DataTypeReader, TwoServicePackagesMakeTwoScopesUnderTheRoot)
{
    Loaded loaded(Document());
    ASSERT_NE(loaded.configuration, nullptr);
    ASSERT_EQ(loaded.configuration->GetServiceCount(), 2u);
    // Services keep the order of their packages, so Radio has index 0.
    const ITzoService* radio = loaded.configuration->GetService(0);
    const ITzoService* nav = loaded.configuration->FindServiceByName("Nav");
    ASSERT_NE(nav, nullptr);
    EXPECT_STREQ(radio->GetName(), "Radio");
    ASSERT_NE(radio->GetGlobalDataType(), nullptr);
    EXPECT_STREQ(radio->GetGlobalDataType()->GetName(), "Global data type configuration for Radio service");
    EXPECT_STREQ(nav->GetGlobalDataType()->GetName(), "Global data type configuration for Nav service");
    // The root as parent is what lets a type in a service scope find ara types such as UInt8.
    EXPECT_EQ(dynamic_cast<IGlobalConfigDataType*>(radio->GetGlobalDataType()->GetParent()), loaded.root);
    EXPECT_EQ(dynamic_cast<IGlobalConfigDataType*>(nav->GetGlobalDataType()->GetParent()), loaded.root);
    // A service lists just its structures. The other types of the package, such as ModeType, are
    // reached through its scope.
    ASSERT_EQ(radio->GetDataTypeCount(), 1u);
    EXPECT_STREQ(radio->GetDataType(0)->GetName(), "DT_status_struct");
    EXPECT_NE(nav->FindDataTypeByName("DT_pos_struct"), nullptr);
    // Unsupported categories make no type.
    EXPECT_EQ(radio->GetGlobalDataType()->GetDataTypeCount(), 5u);
    EXPECT_EQ(radio->GetGlobalDataType()->FindDataTypeByName("Blob"), nullptr);
}

// This is the counterpart of the vector Early: the reference points forward as well, but a service
// scope is read in two passes, so the structure exists by the time the vector is resolved.
TEST(DataTypeReader, ServiceVectorResolvesAStructureDeclaredAfterIt)
{
    Loaded loaded(Document());
    const ITzoService* radio = loaded.configuration->FindServiceByName("Radio");
    ASSERT_NE(radio, nullptr);
    const auto* list = dynamic_cast<IVectorDataType*>(radio->GetGlobalDataType()->FindDataTypeByName("StatusList"));
    ASSERT_NE(list, nullptr);
    // The same object is expected on both sides, not an equal copy: the vector and the service
    // point to one structure owned by the scope.
    EXPECT_EQ(dynamic_cast<IStructureDataType*>(list->GetElementType()), radio->GetDataType(0));
    EXPECT_STREQ(list->GetCppTypeName(), "std::vector<DT_status_struct>");
}

TEST(DataTypeReader, StructureMembersListedAndNamed)
{
    Loaded loaded(Document());
    const IStructureDataType* status = loaded.configuration->FindServiceByName("Radio")->GetDataType(0);
    ASSERT_NE(status, nullptr);
    // volume, mode, the member without SHORT-NAME and octet; lost and record were not found.
    ASSERT_EQ(status->GetMemberTypeCount(), 4u);
    // The list keeps the document order, so index 2 is the member without a name, after volume and
    // mode.
    EXPECT_EQ(dynamic_cast<ITrivialDataType*>(status->GetMemberType(2)), loaded.Root<ITrivialDataType>("Opaque"));
    // That member has no key for the map, which leaves three names, sorted and not in document
    // order.
    ASSERT_EQ(status->GetMemberCount(), 3u);
    EXPECT_STREQ(status->GetMemberName(0), "mode");
    EXPECT_STREQ(status->GetMemberName(1), "octet");
    EXPECT_STREQ(status->GetMemberName(2), "volume");
    EXPECT_EQ(status->GetMemberName(3), nullptr);
    EXPECT_STREQ(status->FindMemberByName("mode")->GetName(), "ModeType");
}

TEST(DataTypeReader, EnumerationValuesFromTheComputationScales)
{
    Loaded loaded(Document());
    const IGlobalConfigDataType* scope = loaded.configuration->FindServiceByName("Radio")->GetGlobalDataType();
    const auto* mode = dynamic_cast<IEnumDataType*>(scope->FindDataTypeByName("ModeType"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetBaseType(), loaded.Root<ITrivialDataType>("UInt8"));
    // The scale without VT adds nothing; texts that are no number or out of range give 0.
    ASSERT_EQ(mode->GetEnumeratorCount(), 5u);
    EXPECT_EQ(mode->GetEnumeratorValue("THREE"), 3u);
    EXPECT_EQ(mode->GetEnumeratorValue("ONE"), 1u);
    EXPECT_EQ(mode->GetEnumeratorValue("BAD"), 0u);
    EXPECT_EQ(mode->GetEnumeratorValue("HUGE"), 0u);
    // -1 is read as a number and wraps to the largest 32-bit value, whereas a text that is no
    // number gives 0.
    EXPECT_EQ(mode->GetEnumeratorValue("NEG"), 0xFFFFFFFFu);
    const auto* bad = dynamic_cast<IEnumDataType*>(scope->FindDataTypeByName("BadEnum"));
    ASSERT_NE(bad, nullptr);
    // Without a method there are no enumerators and without a known base the pointer is null, but
    // the type itself remains in the scope.
    EXPECT_EQ(bad->GetEnumeratorCount(), 0u);
    EXPECT_EQ(bad->GetBaseType(), nullptr);
    const auto* array = dynamic_cast<IArrayDataType*>(scope->FindDataTypeByName("ModeArray"));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->GetSize(), 2u);
    // The element is the enumeration of the same scope, so an array can refer to a type of its own
    // service as well as to an ara type.
    EXPECT_EQ(dynamic_cast<IEnumDataType*>(array->GetElementType()), mode);
}

TEST(DataTypeReader, SecondLoadReadsTheDocumentAgainAndClearReleasesEverything)
{
    Loaded loaded(Document());
    testsupport::TemporaryFolder other;
    EXPECT_TRUE(LoadTexts(loaded.database, other, {Document()}, "again"));
    // The same configuration, read again from both files merged as one load of both would.
    ASSERT_EQ(loaded.database.GetTzoConfig(), loaded.configuration);
    // A second database goes through the same two loads and serves as the measure for the first.
    Loaded both(Document());
    EXPECT_TRUE(LoadTexts(both.database, other, {Document()}, "again"));
    ASSERT_NE(both.configuration, nullptr);
    EXPECT_EQ(loaded.configuration->GetServiceCount(), both.configuration->GetServiceCount());
    // Two and not four: both documents hold the same package paths, so merging them adds no
    // further service.
    EXPECT_EQ(loaded.configuration->GetServiceCount(), 2u);
    loaded.database.Clear();
    // After Clear the pointers kept in loaded refer to destroyed objects, so the check asks the
    // database again.
    EXPECT_EQ(loaded.database.GetTzoConfig(), nullptr);
}

TEST(DataTypeReader, DocumentWithoutPackagesGivesAnEmptyConfiguration)
{
    Loaded loaded(Autosar4(""));
    ASSERT_NE(loaded.configuration, nullptr);
    ASSERT_NE(loaded.root, nullptr);
    // The root exists even for an empty document but has no name yet, so a non-null root does not
    // mean that types were read.
    EXPECT_STREQ(loaded.root->GetName(), "");
    EXPECT_EQ(loaded.root->GetDataTypeCount(), 0u);
    EXPECT_EQ(loaded.configuration->GetServiceCount(), 0u);
    EXPECT_STREQ(loaded.database.GetLog(), "");
}

} // namespace
