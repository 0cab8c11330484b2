// The CANdela reader's variants, classes, services, requests and responses,
// read from small documents.
#include "diag/CECU.h"
#include "diag/CandelaReadContext.h"
#include "util/TextUtil.h"

#include "CandelaFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

using diagtest::CandelaName;
using diagtest::CandelaSections;

// A protocol service "ps" with a request and a positive response, one "psneg"
// with all three parts, their templates "tm" and "tmneg", and the proxy "shp"
// that fills the request's data proxy "dp".
CandelaSections ServiceSections(const std::string& variants)
{
    CandelaSections sections;
    // u8 takes one byte and arr exactly three, as its minimum and maximum size are both 3.
    // Together they give the four bytes that the test of the filled data proxy counts on.
    sections.dataTypes = "<IDENT id='u8'><CVALUETYPE bl='8'/></IDENT>"
                         "<IDENT id='arr'><CVALUETYPE bl='8' qty='field' minsz='3' maxsz='3'/></IDENT>";
    // The constants are decimal: 34 is 0x22 and 98 is 0x62. The proxies dp and np differ in
    // dest='data', and g has no dtref, so one request holds components that are read and one that
    // is reported instead. psneg has no QUAL, which leaves a service built on it without that
    // fallback for its qualifier.
    sections.protocolServices =
        "<PROTOCOLSERVICE id='ps'><QUAL>PS_QUAL</QUAL>"
        "<REQ id='rq'><QUAL>RQ_QUAL</QUAL><CONSTCOMP id='sid' bl='8' v='34'/><STATICCOMP id='st' bl='8'/>"
        "<CONTENTCOMP id='cc'/><SIMPLEPROXYCOMP id='dp' dest='data' minbl='8'/><SIMPLEPROXYCOMP id='np' minbl='8'/>"
        "<GROUPOFDTCPROXYCOMP id='g' minbl='16'/></REQ>"
        "<POS id='pr'><QUAL>PR_QUAL</QUAL><CONSTCOMP id='psid' bl='8' v='98'/>"
        "<SIMPLEPROXYCOMP id='dp2' dest='data' minbl='8'/></POS></PROTOCOLSERVICE>"
        "<PROTOCOLSERVICE id='psneg'><REQ><CONSTCOMP bl='8' v='16'/></REQ><POS/><NEG><CONSTCOMP bl='8' v='127'/>"
        "</NEG></PROTOCOLSERVICE>";
    // A service's tmplref leads to a DCLSRVTMPL, whose own tmplref leads to the protocol service;
    // tmnone names one that does not exist and tmempty names none. In shp an empty idref stands
    // before dp, so dp is filled only if the reader goes on past the empty one.
    sections.templates = "<DCLTMPL id='dt'><DCLSRVTMPL id='tm' tmplref='ps'/><DCLSRVTMPL id='tmneg' tmplref='psneg'/>"
                         "<DCLSRVTMPL id='tmnone' tmplref='nothing'/><DCLSRVTMPL id='tmempty'/>"
                         "<SHPROXY id='shp'><PROXYCOMPREF idref=''/><PROXYCOMPREF idref='dp'/></SHPROXY>"
                         "<SHPROXY id='shpos'><PROXYCOMPREF idref='dp2'/></SHPROXY></DCLTMPL>";
    // The caller's VAR elements become the content of the ECU section unchanged, so each test
    // writes just its variants and shares the sections above.
    sections.ecu = variants;
    return sections;
}

// An instance with that name holding one service of template tm.
std::string Instance(const std::string& id, const std::string& name, const std::string& service = "")
{
    // The service id is the instance id behind an s, i1 giving si1, so instances in one document
    // keep distinct ids. The service argument lands inside the SERVICE element, where it can add a
    // name or qualifiers.
    return "<DIAGINST id='" + id + "'>" + CandelaName(name) + "<SERVICE id='s" + id + "' tmplref='tm'>" + service +
           "</SERVICE></DIAGINST>";
}

// Keeps the parsed document together with the ECU read from it. Members are destroyed in reverse
// order, so ecu goes first and the document outlives it; keep root declared before ecu.
struct VariantRead {
    std::unique_ptr<NanoXML> root;
    std::unique_ptr<CECU> ecu;
};

// Reads the variant at index of the document's ECU.
VariantRead ReadVariant(const std::string& document, size_t index = 0)
{
    VariantRead read;
    read.root = diagtest::ParseCandela(document);
    const NanoXML* ecuElement = diagtest::FindElement(read.root.get(), "ECU");
    std::vector<const NanoXML*> variants;
    // Only direct children of the ECU named VAR count, in document order, so index 1 is the second
    // variant whatever other elements stand between them.
    for (const NanoXML* child : ecuElement->GetChildren()) {
        if (child->GetName() == "VAR") {
            variants.push_back(child);
        }
    }
    // An ASSERT macro cannot be used in a function that returns a value, so a wrong index is
    // recorded as a failure here and the next line passes null instead of reading past the vector.
    EXPECT_LT(index, variants.size());
    read.ecu = CECU::ReadCandelaEcuDoc(ecuElement, index < variants.size() ? variants[index] : nullptr);
    // Checked for every variant read through this helper: the reader must have emptied its current
    // context by the time it returns.
    EXPECT_EQ(CandelaReadContext::Current().Ecu, nullptr);
    return read;
}

VariantRead ReadVariant(const CandelaSections& sections, size_t index = 0)
{
    // Builds the whole document around the sections and hands it to the overload that takes text.
    return ReadVariant(diagtest::CandelaDocument(sections), index);
}

std::vector<std::string> ClassNames(const CECU& ecu)
{
    std::vector<std::string> names;
    // The list is taken in the order in which the reader appended the classes, which is what the
    // tests on class order compare.
    for (const auto& functionalClass : ecu.GetClassesAsRead()) {
        names.push_back(functionalClass->name);
    }
    return names;
}

const CUDSService& FirstService(const CECU& ecu)
{
    // at() throws on an empty list, which GoogleTest reports as a failure of the test. The
    // reference points into the ECU, so the caller has to keep its VariantRead alive while using
    // the service.
    return *ecu.GetClassesAsRead().at(0)->GetServices().at(0);
}

std::string EncodedRequest(const CUDSService& service)
{
    // The buffer starts as zeros and its 64 bytes leave ample room, as the longest request
    // expected in these tests has seven bytes.
    unsigned char bytes[64] = {};
    const size_t length = service.GetRequests().at(0)->Encode(bytes, sizeof bytes);
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        // ByteToHex supplies the blank after each byte, so the result ends with one too; the
        // expected texts such as "22 02 " need that trailing blank.
        text += ByteToHex(bytes[i]);
    }
    return text;
}

TEST(CandelaVariant, FieldsOfTheEcu)
{
    // The var texts are opening tags only; the loop appends name, qualifier and the closing tag. A
    // missing base attribute has to give the same result as base='0'.
    const struct {
        const char* var;
        bool base;
    } cases[] = {{"<VAR id='v' base='1'>", true}, {"<VAR id='v' base='0'>", false}, {"<VAR id='v'>", false}};
    for (const auto& test : cases) {
        const VariantRead read = ReadVariant(ServiceSections(std::string(test.var) + CandelaName("Grundumfang") +
                                                             "<QUAL>COMMON</QUAL></VAR>"));
        const CECU& ecu = *read.ecu;
        EXPECT_EQ(ecu.isBaseVariant, test.base) << test.var;
        // The name comes from the fixture's document and is expected in a single-byte encoding,
        // with E4 for the umlaut. The escape ends before the t because t is not a hexadecimal
        // digit.
        EXPECT_EQ(ecu.shortName, "Steuerger\xE4t");
        EXPECT_EQ(ecu.longName, "");
        EXPECT_EQ(ecu.variantName, "Grundumfang");
        EXPECT_EQ(ecu.qualifier, "COMMON");
        // The last step of a location leaves out the element's id: the variant has id='v', yet its
        // own path ends in a plain VAR. As a step in the middle of a path it appears as
        // VAR[id='v'].
        EXPECT_EQ(ecu.xmlLocation, "/CANDELA/ECUDOC/ECU[id='ecu']/VAR");
        EXPECT_TRUE(ecu.GetClassesAsRead().empty());
        EXPECT_TRUE(ecu.GetDTCs().empty());
    }
}

TEST(CandelaVariant, InstanceClassesComeBeforeDiagnosticClasses)
{
    // The DIAGCLASS stands first in the document but is expected last in the list. It holds its
    // own instance i3 and a reference to i1, which also stands directly in the variant and is
    // therefore read twice. The instance without a name must give no class.
    const VariantRead read = ReadVariant(ServiceSections(
        "<VAR id='v'><DIAGCLASS id='c'>" + CandelaName("Klasse") + "<QUAL>CLS</QUAL>" + Instance("i3", "Drei") +
        "<DIAGINSTREF idref='i1'/></DIAGCLASS>" + Instance("i1", "Eins") + "<DIAGINST id='nameless'><SERVICE/>"
        "</DIAGINST>" + Instance("i2", "Zwei") + "</VAR>"));
    const CECU& ecu = *read.ecu;
    EXPECT_EQ(ClassNames(ecu), (std::vector<std::string>{"Eins", "Zwei", "Klasse"}));
    const CFunctionalClass& first = *ecu.GetClassesAsRead()[0];
    // A class made from an instance carries the instance's name as its odxId, not the id i1. A
    // class made from a DIAGCLASS leaves odxId empty and takes its qualifier from QUAL.
    EXPECT_EQ(first.odxId, "Eins");
    EXPECT_EQ(first.qualifier, "");
    // The variant has three DIAGINST children, so the last step carries a position counted from
    // zero. Where an element is the only one of its name, as the DIAGCLASS below, the position is
    // left out.
    EXPECT_EQ(first.xmlLocation, "/CANDELA/ECUDOC/ECU[id='ecu']/VAR[id='v']/DIAGINST[0]");
    ASSERT_EQ(first.GetServices().size(), 1u);
    const CFunctionalClass& diagClass = *ecu.GetClassesAsRead()[2];
    EXPECT_EQ(diagClass.odxId, "");
    EXPECT_EQ(diagClass.qualifier, "CLS");
    EXPECT_EQ(diagClass.xmlLocation, "/CANDELA/ECUDOC/ECU[id='ecu']/VAR[id='v']/DIAGCLASS");
    // Fatal on a wrong size, because the lines after it index both services. Own and referenced
    // instances follow each other in document order, Drei before Eins.
    ASSERT_EQ(diagClass.GetServices().size(), 2u);
    EXPECT_EQ(diagClass.GetServices()[0]->name, "Drei");
    EXPECT_EQ(diagClass.GetServices()[1]->name, "Eins");
}

TEST(CandelaVariant, InstanceReferencesReachOtherVariants)
{
    // The instance sits inside a DIAGCLASS of the first variant while the second one is read, so
    // the search has to cover the whole ECU and go below the direct children. A reference to an
    // unknown id and one without idref add no class.
    const std::string variants = "<VAR id='base' base='1'><DIAGCLASS>" + Instance("i1", "Eins") + "</DIAGCLASS></VAR>"
                                 "<VAR id='var'><DIAGINSTREF idref='i1'/><DIAGINSTREF idref='missing'/>"
                                 "<DIAGINSTREF/></VAR>";
    const VariantRead read = ReadVariant(ServiceSections(variants), 1);
    EXPECT_EQ(ClassNames(*read.ecu), std::vector<std::string>{"Eins"});
    const CFunctionalClass& taken = *read.ecu->GetClassesAsRead()[0];
    // The location names the place where the instance is defined, not the DIAGINSTREF that led to
    // it.
    EXPECT_EQ(taken.xmlLocation, "/CANDELA/ECUDOC/ECU[id='ecu']/VAR[id='base']/DIAGCLASS/DIAGINST");
    ASSERT_EQ(taken.GetServices().size(), 1u);
    // One request shows that the template was also resolved for an instance taken from another
    // variant.
    EXPECT_EQ(taken.GetServices()[0]->GetRequests().size(), 1u);
}

TEST(CandelaVariant, WithoutCandelaRootServicesHaveNoMessages)
{
    // The root is DOC instead of CANDELA, so the look-ups by id find nothing. The instance in the
    // variant is still read directly, while the reference to the same instance adds no second
    // class.
    const std::string document = "<DOC><ECU>" + CandelaName("E") + "<VAR>" + Instance("i", "Eins") +
                                 "<DIAGINSTREF idref='i'/></VAR></ECU></DOC>";
    const VariantRead read = ReadVariant(document);
    EXPECT_EQ(ClassNames(*read.ecu), std::vector<std::string>{"Eins"});
    const CUDSService& service = FirstService(*read.ecu);
    // The name comes from the instance alone and so survives without templates; requests and
    // responses need the protocol service and stay empty.
    EXPECT_EQ(service.name, "Eins");
    EXPECT_TRUE(service.GetRequests().empty());
    EXPECT_TRUE(service.GetPositiveResponses().empty());
}

// One row of the service test: an instance and what its single service must look like. The three
// sizes count the parts that the protocol service supplies, so they are all zero when the template
// leads nowhere.
struct ServiceCase {
    const char* name;
    // A std::string, unlike the other texts, because the rows put it together from Instance and
    // CandelaName at run time.
    std::string instance; // the variant's one instance
    const char* serviceName;
    const char* qualifier;
    // The expected execution levels, without the parentheses that the mayBeExec attribute has
    // around them.
    const char* levels;
    bool active;
    size_t requests;
    size_t positives;
    size_t negatives;
};

// The rows fix the order of precedence for the qualifier: SHORTCUTQUAL of the service,
// SHORTCUTQUAL of the instance, QUAL of the service, QUAL of the instance, QUAL of the protocol
// service. A QUAL that is present but empty on the service skips the instance, so PS_QUAL wins
// over IQ. Levels come from the service unless its mayBeExec is empty, then from the instance.
const ServiceCase kServiceCases[] = {
    {"instance and service names", Instance("i", "A", CandelaName("B") + "<QUAL>SQ</QUAL>"), "A B", "SQ", "", true, 1,
     1, 0},
    {"service without name", Instance("i", "A", "<NAME/>"), "A", "PS_QUAL", "", true, 1, 1, 0},
    {"levels of the service without parentheses",
     "<DIAGINST id='i' mayBeExec='(9)'>" + CandelaName("A") + "<SERVICE tmplref='tm' mayBeExec='(1,2)'/></DIAGINST>",
     "A", "PS_QUAL", "1,2", true, 1, 1, 0},
    {"levels of the instance",
     "<DIAGINST id='i' mayBeExec='(3)' act='1'>" + CandelaName("A") + "<SERVICE tmplref='tm' mayBeExec=''/>"
     "</DIAGINST>",
     "A", "PS_QUAL", "3", true, 1, 1, 0},
    {"inactive instance", "<DIAGINST id='i' act='0'>" + CandelaName("A") + "<SERVICE tmplref='tm'/></DIAGINST>", "A",
     "PS_QUAL", "", false, 1, 1, 0},
    {"qualifier of the instance",
     "<DIAGINST id='i'>" + CandelaName("A") + "<QUAL>IQ</QUAL><SERVICE tmplref='tm'/></DIAGINST>", "A", "IQ", "", true,
     1, 1, 0},
    {"empty service qualifier falls back to the protocol service",
     "<DIAGINST id='i'>" + CandelaName("A") + "<QUAL>IQ</QUAL><SERVICE tmplref='tm'><QUAL/></SERVICE></DIAGINST>",
     "A", "PS_QUAL", "", true, 1, 1, 0},
    {"shortcut qualifier of the service wins",
     "<DIAGINST id='i'>" + CandelaName("A") + "<SHORTCUTQUAL>ISC</SHORTCUTQUAL><SERVICE tmplref='tm'><QUAL>SQ</QUAL>"
     "<SHORTCUTQUAL>SSC</SHORTCUTQUAL></SERVICE></DIAGINST>",
     "A", "SSC", "", true, 1, 1, 0},
    {"shortcut qualifier of the instance",
     "<DIAGINST id='i'>" + CandelaName("A") + "<SHORTCUTQUAL>ISC</SHORTCUTQUAL><SERVICE tmplref='tm'><QUAL>SQ</QUAL>"
     "</SERVICE></DIAGINST>",
     "A", "ISC", "", true, 1, 1, 0},
    {"all three parts", "<DIAGINST id='i'>" + CandelaName("A") + "<SERVICE tmplref='tmneg'/></DIAGINST>", "A", "", "",
     true, 1, 1, 1},
    {"no template reference", "<DIAGINST id='i'>" + CandelaName("A") + "<SERVICE/></DIAGINST>", "A", "", "", true, 0,
     0, 0},
    {"template without protocol service", "<DIAGINST id='i'>" + CandelaName("A") + "<SERVICE tmplref='tmnone'/>"
     "</DIAGINST>", "A", "", "", true, 0, 0, 0},
    {"template without reference", "<DIAGINST id='i'>" + CandelaName("A") + "<SERVICE tmplref='tmempty'/>"
     "</DIAGINST>", "A", "", "", true, 0, 0, 0},
    {"unknown template", "<DIAGINST id='i'>" + CandelaName("A") + "<SERVICE tmplref='x'/></DIAGINST>", "A", "", "",
     true, 0, 0, 0},
};

class CandelaServiceTest : public testing::TestWithParam<ServiceCase> {};

TEST_P(CandelaServiceTest, ReadsTheService)
{
    const ServiceCase& test = GetParam();
    const VariantRead read = ReadVariant(ServiceSections("<VAR>" + test.instance + "</VAR>"));
    // Stops the test before FirstService if the instance gave no class, and makes sure that the
    // row describes exactly one.
    ASSERT_EQ(read.ecu->GetClassesAsRead().size(), 1u);
    const CUDSService& service = FirstService(*read.ecu);
    EXPECT_EQ(service.name, test.serviceName);
    EXPECT_EQ(service.qualifier, test.qualifier);
    EXPECT_EQ(service.securityExecLevels, test.levels);
    EXPECT_EQ(service.isActive, test.active);
    // None of the rows says anything about being mandatory, so true is what the reader sets
    // without being told.
    EXPECT_TRUE(service.isMandatory);
    EXPECT_EQ(service.GetRequests().size(), test.requests);
    EXPECT_EQ(service.GetPositiveResponses().size(), test.positives);
    EXPECT_EQ(service.GetNegativeResponses().size(), test.negatives);
    // Requests and responses point back to their service, and parameters to their function. The
    // top-level parameters have no parent parameter; only components nested in another one do. A
    // pointer left at an earlier owner would show up here.
    service.ForEachFunction([&service](CUDSFunction& function) {
        EXPECT_EQ(function.GetOwner(), &service);
        for (const auto& param : function.GetParams()) {
            EXPECT_EQ(param->GetOwner(), &function);
            EXPECT_EQ(param->GetParentParam(), nullptr);
        }
    });
}

// GoogleTest allows only letters, digits and underscores in the suffix of a test name and wants
// each suffix to be unique. The row names contain blanks, so they need the name function in the
// last argument.
INSTANTIATE_TEST_SUITE_P(Services, CandelaServiceTest, testing::ValuesIn(kServiceCases),
                         diagtest::CandelaCaseName<ServiceCase>);

TEST(CandelaService, DescriptionAndLocation)
{
    // The DESC belongs to the instance, not to the SERVICE, and its two paragraphs must come out
    // as one text with CR LF between them.
    const VariantRead read = ReadVariant(ServiceSections(
        "<VAR><DIAGINST id='i'>" + CandelaName("A") + "<DESC><TUV xml:lang='de'><PARA><FC>eins</FC></PARA>"
        "<PARA><FC>zwei</FC></PARA></TUV></DESC><SERVICE id='s' tmplref='tm'/></DIAGINST></VAR>"));
    const CUDSService& service = FirstService(*read.ecu);
    EXPECT_EQ(service.description, "eins\r\nzwei");
    EXPECT_EQ(service.xmlLocation, "/CANDELA/ECUDOC/ECU[id='ecu']/VAR/DIAGINST[id='i']/SERVICE");
    // These fields have no source in this document and must stay empty. The type in particular has
    // no SEMANTIC, SHORTCUTQUAL or QUAL on the service to come from.
    EXPECT_EQ(service.longName, "");
    EXPECT_EQ(service.type, "");
    EXPECT_TRUE(service.allowedSessions.empty());
}

TEST(CandelaService, RequestAndResponseFields)
{
    // The type takes the first of SEMANTIC, SHORTCUTQUAL and QUAL that the service has. The
    // qualifier looks at QUAL only: with sc and q both present it is q, and without any it falls
    // back to RQ_QUAL of the REQ element.
    const struct {
        const char* name;
        const char* service;
        const char* type;
        const char* qualifier;
    } cases[] = {
        {"semantic first", "<SEMANTIC>sem</SEMANTIC><SHORTCUTQUAL>sc</SHORTCUTQUAL><QUAL>q</QUAL>", "sem", "q"},
        {"then shortcut qualifier", "<SHORTCUTQUAL>sc</SHORTCUTQUAL><QUAL>q</QUAL>", "sc", "q"},
        {"then qualifier", "<QUAL>q</QUAL>", "q", "q"},
        {"else nothing and the part's qualifier", "", "", "RQ_QUAL"},
    };
    for (const auto& test : cases) {
        const VariantRead read = ReadVariant(ServiceSections(
            "<VAR><DIAGINST id='i'>" + CandelaName("A") + "<SERVICE id='s' tmplref='tm'>" + CandelaName("Lesen") +
            test.service + "</SERVICE></DIAGINST></VAR>"));
        const CUDSFunction& request = *FirstService(*read.ecu).GetRequests().at(0);
        EXPECT_EQ(request.type, test.type) << test.name;
        EXPECT_EQ(request.qualifier, test.qualifier) << test.name;
        // The request takes the service's own name, without the instance name A that the service
        // puts in front of it.
        EXPECT_EQ(request.name, "Lesen") << test.name;
        EXPECT_EQ(request.description, "") << test.name;
        // A request is made from two places, so its location joins both paths with a plus sign:
        // the service in the variant and the REQ of the protocol service.
        EXPECT_EQ(request.xmlLocation, "/CANDELA/ECUDOC/ECU[id='ecu']/VAR/DIAGINST[id='i']/SERVICE + "
                                       "/CANDELA/ECUDOC/PROTOCOLSERVICES/PROTOCOLSERVICE[id='ps']/REQ")
            << test.name;
    }
}

TEST(CandelaService, RequestComponentsArePlacedOneAfterAnother)
{
    const VariantRead read = ReadVariant(ServiceSections("<VAR>" + Instance("i", "A") + "</VAR>"));
    const CUDSFunction& request = *FirstService(*read.ecu).GetRequests().at(0);
    // A CONTENTCOMP is read like the others (an empty one takes no bits); a
    // GROUPOFDTCPROXYCOMP without dtref is dropped.
    std::vector<std::string> types;
    // Signed like bytePosition, so that the vector compares with the expected one without a
    // conversion.
    std::vector<int32_t> bytes;
    for (const auto& param : request.GetParams()) {
        types.push_back(param->type.str());
        bytes.push_back(param->bytePosition);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"CONSTCOMP", "STATICCOMP", "CONTENTCOMP", "SIMPLEPROXYCOMP",
                                               "SIMPLEPROXYCOMP"}));
    // The constant and the static byte take bytes 0 and 1. The CONTENTCOMP at 2 has no bits, so
    // the proxy dp also starts at 2; unfilled, it keeps its minimum of 8 bits and puts np at 3.
    EXPECT_EQ(bytes, (std::vector<int32_t>{0, 1, 2, 2, 3}));
}

TEST(CandelaService, InstanceFillsStaticValueAndDataProxy)
{
    // Three static values, one of them empty, meet a single STATICCOMP, and the last one must
    // stand. The contents are assigned by shproxyref: shp leads to dp in the request, shpos to dp2
    // in the response, and unknown leads nowhere. The NAME between the data objects must not
    // become a child.
    const std::string instance =
        "<DIAGINST id='i'>" + CandelaName("A") + "<SERVICE tmplref='tm'/><STATICVALUE v='1'/>"
        "<SIMPLECOMPCONT shproxyref='shp'><DATAOBJ id='a' dtref='u8'/><NAME/><DATAOBJ id='b' dtref='arr'/>"
        "</SIMPLECOMPCONT><SIMPLECOMPCONT shproxyref='shpos'><DATAOBJ dtref='u8'/></SIMPLECOMPCONT>"
        "<SIMPLECOMPCONT shproxyref='unknown'><DATAOBJ dtref='u8'/></SIMPLECOMPCONT>"
        "<STATICVALUE v=''/><STATICVALUE v='2'/></DIAGINST>";
    const VariantRead read = ReadVariant(ServiceSections("<VAR>" + instance + "</VAR>"));
    const CUDSService& service = FirstService(*read.ecu);
    const CUDSFunction& request = *service.GetRequests().at(0);
    const CParam& staticParam = *request.GetParams().at(1);
    EXPECT_EQ(staticParam.valueStr, "2");
    const CParam& proxy = *request.GetParams().at(3);
    // Fatal, because the checks below index both children.
    ASSERT_EQ(proxy.GetChildren().size(), 2u);
    // 8 bits of u8 and three times 8 bits of arr replace the minimum of 8 bits from the protocol
    // service.
    EXPECT_EQ(proxy.bitLength, 32u);
    // The position of a child counts from the start of its proxy: arr follows the one byte of u8,
    // although it lies at byte 3 of the message.
    EXPECT_EQ(proxy.GetChildren()[1]->bytePosition, 1);
    // A nested parameter has both links: the proxy as its parent and the request, not the proxy,
    // as its owner.
    EXPECT_EQ(proxy.GetChildren()[0]->GetParentParam(), &proxy);
    EXPECT_EQ(proxy.GetChildren()[0]->GetOwner(), &request);
    // The proxy without a destination "data" and the response's proxy stay empty here.
    EXPECT_TRUE(request.GetParams().at(4)->GetChildren().empty());
    const CUDSFunction& response = *service.GetPositiveResponses().at(0);
    ASSERT_EQ(response.GetParams().at(1)->GetChildren().size(), 1u);
    // The proxy now begins at byte 2 and spans four bytes.
    EXPECT_EQ(request.GetParams().at(4)->bytePosition, 6);
    // 0x22 is the constant 34, 02 the static value, then four zero bytes for the filled proxy and
    // one for np at its minimum size.
    EXPECT_EQ(EncodedRequest(service), "22 02 00 00 00 00 00 ");
}

// The message is one stream of bits: a structure that the instance puts
// inside a byte is its members at the same bits, and its lone high-low
// member shares its last byte with what follows it.
TEST(CandelaService, AStructureOfTheInstanceIsItsMembersAtTheSameBits)
{
    // In the first row the 5 fills the low half of byte 2. The value 0xABC goes on in the high
    // half with its leading digit A, giving A5, and BC fills byte 3. In the third row 0xABC starts
    // on the byte boundary as AB and leaves C in the low half of byte 3, where 13, or D, joins it
    // as DC.
    const struct {
        const char* name;
        const char* content;
        const char* bytes;
    } cases[] = {
        {"4 bits, then 12 bits, then 8 bits",
         "<DATAOBJ dtref='n4' def='5'/><DATAOBJ dtref='w12' def='0xABC'/><DATAOBJ dtref='u8' def='0x12'/>",
         "22 00 A5 BC 12 00 "},
        {"4 bits, then a structure of 12 bits, then 8 bits",
         "<DATAOBJ dtref='n4' def='5'/><DATAOBJ dtref='tx'/><DATAOBJ dtref='u8' def='0x12'/>", "22 00 A5 BC 12 00 "},
        {"a structure of 12 bits, then 4 bits", "<DATAOBJ dtref='tx'/><DATAOBJ dtref='n4' def='13'/>",
         "22 00 AB DC 00 "},
        // The next proxy starts in the last byte of the 12 bits.
        {"a structure of 12 bits alone in the proxy", "<DATAOBJ dtref='tx'/>", "22 00 AB 0C 00 "},
    };
    for (const auto& c : cases) {
        CandelaSections sections = ServiceSections(
            "<VAR><DIAGINST id='i'>" + CandelaName("A") + "<SERVICE tmplref='tm'/><SIMPLECOMPCONT shproxyref='shp'>" +
            c.content + "</SIMPLECOMPCONT></DIAGINST></VAR>");
        // The structure tx holds nothing but one w12 with the same default as in the first row, so
        // the first two rows must encode to the same bytes.
        sections.dataTypes += "<IDENT id='n4'><CVALUETYPE bl='4'/></IDENT><IDENT id='w12'><CVALUETYPE bl='12'/></IDENT>"
                              "<STRUCTDT id='tx'><DATAOBJ dtref='w12' def='0xABC'/></STRUCTDT>";
        const VariantRead read = ReadVariant(sections);
        // In the last row the proxy np takes its 8 bits from the middle of byte 3 to the middle of
        // byte 4. The request has 16 + 12 + 8 = 36 bits and is therefore five bytes long.
        EXPECT_EQ(EncodedRequest(FirstService(*read.ecu)), c.bytes) << c.name;
    }
}

TEST(CandelaService, InstanceContentThatFillsNothingIsNamedOncePerKind)
{
    // The proxy "shp" takes the first content; the others fill nothing: their
    // components are named, each kind once, also through a multiplexer's
    // content; descriptions are not named.
    const std::string instance =
        "<DIAGINST id='i'>" + CandelaName("A") + "<SERVICE tmplref='tm'/>"
        "<SIMPLECOMPCONT shproxyref='shp'><DATAOBJ dtref='u8'/></SIMPLECOMPCONT>"
        "<SIMPLECOMPCONT shproxyref='nrc'><SPECDATAOBJ id='x'/><NAME/></SIMPLECOMPCONT>"
        "<SIMPLECOMPCONT shproxyref='nrc2'><SPECDATAOBJ id='y'/></SIMPLECOMPCONT>"
        "<MUXCOMPCONT shproxyref='env'><SIMPLECOMPCONT><DATAOBJ id='e' dtref='u8'/></SIMPLECOMPCONT></MUXCOMPCONT>"
        "</DIAGINST>";
    const std::unique_ptr<NanoXML> root =
        diagtest::ParseCandela(diagtest::CandelaDocument(ServiceSections("<VAR>" + instance + "</VAR>")));
    const NanoXML* ecuElement = diagtest::FindElement(root.get(), "ECU");
    // Passed in from outside, so that the log can still be read after the variant is finished;
    // ReadVariant has no parameter for it.
    CandelaBuildState state;
    const std::unique_ptr<CECU> ecu =
        CECU::ReadCandelaEcuDoc(ecuElement, diagtest::FindElement(ecuElement, "VAR"), &state);
    const CParam& proxy = *FirstService(*ecu).GetRequests().at(0)->GetParams().at(3);
    // Only the u8 from the content for shp arrived; the other contents must not end up in this
    // proxy.
    EXPECT_EQ(proxy.GetChildren().size(), 1u);
    const std::string at = "/CANDELA/ECUDOC/ECU[id='ecu']/VAR/DIAGINST[id='i']/";
    // The order follows the reading: first the component of the protocol service's request, then
    // the unused contents in document order. The second SPECDATAOBJ gives no line because its kind
    // was named before, and the NAME beside the first gives none either.
    EXPECT_EQ(state.Log(),
              "CANDELA Warning: component not read: \"GROUPOFDTCPROXYCOMP\" at "
              "/CANDELA/ECUDOC/PROTOCOLSERVICES/PROTOCOLSERVICE[id='ps']/REQ[id='rq']/GROUPOFDTCPROXYCOMP; others of "
              "this kind are not named\r\n"
              "CANDELA Warning: component not read: \"SPECDATAOBJ\" at " + at +
              "SIMPLECOMPCONT/SPECDATAOBJ; others of this kind are not named\r\n"
              "CANDELA Warning: component not read: \"DATAOBJ\" at " + at +
              "MUXCOMPCONT/SIMPLECOMPCONT/DATAOBJ; others of this kind are not named\r\n");
}

TEST(CandelaVariant, ContextIsEmptiedAfterEachVariant)
{
    const VariantRead read = ReadVariant(ServiceSections("<VAR>" + Instance("i", "A") + "</VAR>"));
    // Current() is asked after the read has ended, so everything seen here would be carried into
    // the next variant.
    const CandelaReadContext& context = CandelaReadContext::Current();
    EXPECT_EQ(context.DataTypes, nullptr);
    EXPECT_EQ(context.DiagInst, nullptr);
    EXPECT_EQ(context.nesting, 0u);
    EXPECT_TRUE(context.expanding.empty());
    // Reading an ECU from null still gives an object with empty fields, so the result can be used
    // without a check. The readers of classes, services and templates below return null instead.
    EXPECT_EQ(CECU::ReadCandelaEcuDoc(nullptr, nullptr)->shortName, "");
    EXPECT_EQ(CFunctionalClass::ReadCandelaDiagClass(nullptr), nullptr);
    EXPECT_EQ(CUDSService::ReadCandelaService(nullptr, nullptr), nullptr);
    EXPECT_EQ(CUDSFunction::ReadCandelaTemplate(nullptr, nullptr, nullptr), nullptr);
    // The document just read does contain an instance i, but the search depends on the context and
    // finds nothing once that is empty.
    EXPECT_EQ(FindCandelaDiagInst("i"), nullptr);
}

TEST(CandelaVariant, ObjectLimitEndsTheVariant)
{
    std::string many;
    for (int i = 0; i < 50; ++i) {
        // Each reference is read as a class of its own, although all of them name the same
        // instance: 50 references and the instance itself make 51 classes.
        many += "<DIAGINSTREF idref='i'/>";
    }
    const VariantRead whole = ReadVariant(ServiceSections("<VAR>" + Instance("i", "A") + many + "</VAR>"));
    EXPECT_EQ(whole.ecu->GetClassesAsRead().size(), 51u);

    const std::unique_ptr<NanoXML> root =
        diagtest::ParseCandela(diagtest::CandelaDocument(ServiceSections("<VAR>" + Instance("i", "A") + many + "</VAR>")));
    const NanoXML* ecuElement = diagtest::FindElement(root.get(), "ECU");
    CandelaReadLimits limits;
    // With nothing added per element the limit is exactly 100, however large the document is. The
    // 51 classes and their 51 services alone come to 102, before any request or parameter.
    limits.baseObjects = 100;
    limits.objectsPerElement = 0;
    CandelaBuildState state(limits);
    const std::unique_ptr<CECU> ecu =
        CECU::ReadCandelaEcuDoc(ecuElement, diagtest::FindElement(ecuElement, "VAR"), &state);
    // Only an upper bound, because the class at which reading stops depends on how many objects
    // each one takes. The ECU itself is still returned with what was read so far.
    EXPECT_LT(ecu->GetClassesAsRead().size(), 51u);
    EXPECT_TRUE(state.IsExhausted());
    // The error appears once, although many references remain after the limit is reached, and the
    // warning from the first service read stays in front of it.
    EXPECT_EQ(state.Log(),
              "CANDELA Warning: component not read: \"GROUPOFDTCPROXYCOMP\" at "
              "/CANDELA/ECUDOC/PROTOCOLSERVICES/PROTOCOLSERVICE[id='ps']/REQ[id='rq']/GROUPOFDTCPROXYCOMP; others of "
              "this kind are not named\r\n"
              "CANDELA ERROR: the description makes more than 100 objects; the rest of it is not read\r\n");
}

} // namespace
