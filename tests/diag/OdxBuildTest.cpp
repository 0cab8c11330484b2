// The ODX step of a build: the log lines of the processing, documents with
// and without container, sources that reuse IDs, and the variant reader
// (inheritance, functional classes, sessions, placeholders, names) as a
// table of small documents built through the library object.
#include "diag/CDiagnoseLib.h"
#include "diag/DiagLimits.h"
#include "diag/DiagModelBytes.h"
#include "diag/DiagXmlLocation.h"
#include "diag/odx/OdxReadContext.h"

#include "DiagModelCompare.h"

#include "OdxFixtures.h"
#include "PdxTestArchive.h"
#include "support/AddressSpaceLimit.h"
#include "support/TemporaryFolder.h"
#include "support/TickSources.h"
#include "util/Platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using odxtest::DescribeAll;
using odxtest::OdxDocument;
using testsupport::FrozenTicks;
using testsupport::TemporaryFolder;

// Loads each text as a file of its own, building after the last.
void LoadAll(CDiagnoseLib& library, const TemporaryFolder& folder, const std::vector<std::string>& documents)
{
    for (size_t i = 0; i < documents.size(); ++i) {
        const std::string path = folder.Write("d" + std::to_string(i) + ".odx-d", documents[i]);
        ASSERT_TRUE(library.LoadOdxFile(path.c_str(), i + 1 == documents.size())) << library.GetLog();
    }
}

std::string Request(const std::string& id, const std::string& name)
{
    return "<REQUEST ID=\"" + id + "\"><SHORT-NAME>" + name + "</SHORT-NAME></REQUEST>";
}

std::string Service(const std::string& name, const std::string& requestId, const std::string& extra = "")
{
    return "<DIAG-SERVICE ID=\"S." + name + "\"><SHORT-NAME>" + name + "</SHORT-NAME>" + extra +
           "<REQUEST-REF ID-REF=\"" + requestId + "\"/></DIAG-SERVICE>";
}

std::string ParentRef(const std::string& layer, const std::string& type, const std::string& inside = "")
{
    return "<PARENT-REF ID-REF=\"" + layer + "\" DOCREF=\"" + layer + "\" xsi:type=\"" + type + "\">" + inside +
           "</PARENT-REF>";
}

// A layer of the given tag with ID and SHORT-NAME name.
std::string Layer(const std::string& tag, const std::string& name, const std::string& content)
{
    return "<" + tag + " ID=\"" + name + "\"><SHORT-NAME>" + name + "</SHORT-NAME>" + content + "</" + tag + ">";
}

const std::string kBase = "<BASE-VARIANTS>" +
                          Layer("BASE-VARIANT", "BV",
                                "<REQUESTS>" + Request("RQ.b", "fromBase") + "</REQUESTS><DIAG-COMMS>" +
                                    Service("svc", "RQ.b") + Service("other", "RQ.b") + Service("skip", "RQ.b") +
                                    "</DIAG-COMMS>") +
                          "</BASE-VARIANTS>";

// A session service whose sub-function "extended" has the lower limit text.
std::string SessionLayer(const std::string& lowerLimit)
{
    return "<BASE-VARIANTS>" +
           Layer("BASE-VARIANT", "BV",
                 "<DATA-OBJECT-PROPS><DATA-OBJECT-PROP ID=\"DOP.session\"><SHORT-NAME>session</SHORT-NAME>"
                 "<COMPU-METHOD><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>"
                 "<COMPU-SCALE><LOWER-LIMIT>1</LOWER-LIMIT><COMPU-CONST><VT>default</VT></COMPU-CONST></COMPU-SCALE>"
                 "<COMPU-SCALE><LOWER-LIMIT>" + lowerLimit + "</LOWER-LIMIT><COMPU-CONST><VT>extended</VT>"
                 "</COMPU-CONST></COMPU-SCALE></COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>"
                 "</DATA-OBJECT-PROP></DATA-OBJECT-PROPS>"
                 "<REQUESTS>" + Request("RQ.r", "read") +
                 "<REQUEST ID=\"RQ.s\"><SHORT-NAME>start</SHORT-NAME><PARAMS><PARAM SEMANTIC=\"SERVICE-ID\">"
                 "<SHORT-NAME>sid</SHORT-NAME></PARAM><PARAM SEMANTIC=\"SUBFUNCTION\"><SHORT-NAME>sub</SHORT-NAME>"
                 "<PHYS-CONSTANT-VALUE>extended</PHYS-CONSTANT-VALUE><DOP-REF ID-REF=\"DOP.session\"/></PARAM>"
                 "</PARAMS></REQUEST></REQUESTS><DIAG-COMMS>" +
                 Service("session", "RQ.s") +
                 Service("read", "RQ.r",
                         "<RELATED-DIAG-COMM-REFS>"
                         "<RELATED-DIAG-COMM-REF ID-REF=\"S.session\"><RELATION-TYPE>SESSION</RELATION-TYPE>"
                         "</RELATED-DIAG-COMM-REF>"
                         "<RELATED-DIAG-COMM-REF ID-REF=\"S.session\"><RELATION-TYPE>OTHER</RELATION-TYPE>"
                         "</RELATED-DIAG-COMM-REF>"
                         "<RELATED-DIAG-COMM-REF ID-REF=\"S.missing\"><RELATION-TYPE>SESSION</RELATION-TYPE>"
                         "</RELATED-DIAG-COMM-REF>"
                         "<RELATED-DIAG-COMM-REF ID-REF=\"S.session\">\n  <RELATION-TYPE>SESSION</RELATION-TYPE>\n"
                         "</RELATED-DIAG-COMM-REF></RELATED-DIAG-COMM-REFS>") +
                 "</DIAG-COMMS>") +
           "</BASE-VARIANTS>";
}

struct VariantCase {
    const char* name;
    std::vector<std::string> documents;
    std::vector<std::string> ecus; // odxtest::Describe of each ECU
};

const VariantCase kVariantCases[] = {
    {"an ECU-VARIANT's own service shadows the base variant's of the same short name",
     {OdxDocument(kBase + "<ECU-VARIANTS>" +
                  Layer("ECU-VARIANT", "EV",
                        "<REQUESTS>" + Request("RQ.e", "fromEcu") + "</REQUESTS><DIAG-COMMS>" + Service("svc", "RQ.e") +
                            "</DIAG-COMMS><PARENT-REFS>" + ParentRef("BV", "BASE-VARIANT-REF") + "</PARENT-REFS>") +
                  "</ECU-VARIANTS>")},
     {"BV*|Others:svc(fromBase),other(fromBase),skip(fromBase)",
      "EV|Others:svc(fromEcu),other(fromBase),skip(fromBase)"}},
    {"a NOT-INHERITED service of the parent is not inherited",
     {OdxDocument(kBase + "<ECU-VARIANTS>" +
                  Layer("ECU-VARIANT", "EV",
                        "<PARENT-REFS>" +
                            ParentRef("BV", "BASE-VARIANT-REF",
                                      "<NOT-INHERITED-DIAG-COMMS><NOT-INHERITED-DIAG-COMM>"
                                      "<DIAG-COMM-SNREF SHORT-NAME=\"skip\"/></NOT-INHERITED-DIAG-COMM>"
                                      "</NOT-INHERITED-DIAG-COMMS>") +
                            "</PARENT-REFS>") +
                  "</ECU-VARIANTS>")},
     {"BV*|Others:svc(fromBase),other(fromBase),skip(fromBase)", "EV|Others:svc(fromBase),other(fromBase)"}},
    {"an ECU-SHARED-DATA parent gives services only when nothing came before it",
     {OdxDocument("<ECU-SHARED-DATAS>" +
                  Layer("ECU-SHARED-DATA", "ESD",
                        "<REQUESTS>" + Request("RQ.s", "fromShared") + "</REQUESTS><DIAG-COMMS>" +
                            Service("shared", "RQ.s") + "</DIAG-COMMS>") +
                  "</ECU-SHARED-DATAS>" + kBase + "<ECU-VARIANTS>" +
                  Layer("ECU-VARIANT", "EV1",
                        "<PARENT-REFS>" + ParentRef("ESD", "ECU-SHARED-DATA-REF") + "</PARENT-REFS>") +
                  Layer("ECU-VARIANT", "EV2",
                        "<REQUESTS>" + Request("RQ.o", "fromOwn") + "</REQUESTS><DIAG-COMMS>" + Service("own", "RQ.o") +
                            "</DIAG-COMMS><PARENT-REFS>" + ParentRef("ESD", "ECU-SHARED-DATA-REF") + "</PARENT-REFS>") +
                  Layer("ECU-VARIANT", "EV3",
                        "<PARENT-REFS>" + ParentRef("BV", "BASE-VARIANT-REF") +
                            ParentRef("ESD", "ECU-SHARED-DATA-REF") + "</PARENT-REFS>") +
                  "</ECU-VARIANTS>")},
     {"BV*|Others:svc(fromBase),other(fromBase),skip(fromBase)", "EV1|Others:shared(fromShared)",
      "EV2|Others:own(fromOwn)", "EV3|Others:svc(fromBase),other(fromBase),skip(fromBase)"}},
    {"classes by LONG-NAME, else SHORT-NAME; no or unresolved FUNCT-CLASS gives Others, which ends last",
     {OdxDocument("<BASE-VARIANTS>" +
                  Layer("BASE-VARIANT", "BV",
                        "<FUNCT-CLASSS><FUNCT-CLASS ID=\"FC.body\"><SHORT-NAME>FC_Body</SHORT-NAME>"
                        "<LONG-NAME>Body</LONG-NAME></FUNCT-CLASS><FUNCT-CLASS ID=\"FC.short\">"
                        "<SHORT-NAME>OnlyShort</SHORT-NAME></FUNCT-CLASS></FUNCT-CLASSS><REQUESTS>" +
                            Request("RQ", "r") + "</REQUESTS><DIAG-COMMS>" + Service("s1", "RQ") +
                            Service("s2", "RQ", "<FUNCT-CLASS-REFS><FUNCT-CLASS-REF ID-REF=\"FC.body\"/>"
                                                "</FUNCT-CLASS-REFS>") +
                            Service("s3", "RQ", "<FUNCT-CLASS-REFS><FUNCT-CLASS-REF ID-REF=\"FC.gone\"/>"
                                                "</FUNCT-CLASS-REFS>") +
                            Service("s4", "RQ", "<FUNCT-CLASS-REFS><FUNCT-CLASS-REF ID-REF=\"FC.short\"/>"
                                                "</FUNCT-CLASS-REFS>") +
                            Service("s5", "RQ", "<FUNCT-CLASS-REFS><FUNCT-CLASS-REF ID-REF=\"FC.body\"/>"
                                                "</FUNCT-CLASS-REFS>") +
                            "</DIAG-COMMS>") +
                  "</BASE-VARIANTS>")},
     {"BV*|Body:s2(r),s5(r)|OnlyShort:s4(r)|Others:s1(r),s3(r)"}},
    {"two SESSION relations leading to LOWER-LIMIT 3 give session 3 once",
     {OdxDocument(SessionLayer("3"))},
     {"BV*|Others:session(start),read(read){3}"}},
    {"a session number keeps its low 8 bits", {OdxDocument(SessionLayer(" +259 and more"))},
     {"BV*|Others:session(start),read(read){3}"}},
    {"a negative session number", {OdxDocument(SessionLayer("-1"))}, {"BV*|Others:session(start),read(read){255}"}},
    {"a session number outside 32 bits adds nothing", {OdxDocument(SessionLayer("2147483648"))},
     {"BV*|Others:session(start),read(read)"}},
    {"a session text without a number adds nothing", {OdxDocument(SessionLayer("x3"))},
     {"BV*|Others:session(start),read(read)"}},
    {"an unresolved REQUEST-REF gives one placeholder request; no REQUEST-REF, no service",
     {OdxDocument("<BASE-VARIANTS>" +
                  Layer("BASE-VARIANT", "BV",
                        "<DIAG-COMMS>" + Service("lost", "RQ.missing") +
                            "<DIAG-SERVICE><SHORT-NAME>noRequest</SHORT-NAME></DIAG-SERVICE>"
                            "<SINGLE-ECU-JOB><SHORT-NAME>job</SHORT-NAME><REQUEST-REF ID-REF=\"RQ\"/></SINGLE-ECU-JOB>"
                            "</DIAG-COMMS>") +
                  "</BASE-VARIANTS>")},
     {"BV*|Others:lost(ID-REF:RQ.missing)"}},
    {"an empty SHORT-NAME takes the LONG-NAME; a variant without names keeps its tag",
     {OdxDocument("<ECU-VARIANTS><ECU-VARIANT><SHORT-NAME></SHORT-NAME><LONG-NAME>Engine</LONG-NAME></ECU-VARIANT>"
                  "<ECU-VARIANT/></ECU-VARIANTS>")},
     {"Engine", "ECU-VARIANT"}},
    {"a PARENT-REF cycle ends",
     {OdxDocument("<ECU-VARIANTS>" +
                  Layer("ECU-VARIANT", "A",
                        "<REQUESTS>" + Request("RQ.a", "ra") + "</REQUESTS><DIAG-COMMS>" + Service("a", "RQ.a") +
                            "</DIAG-COMMS><PARENT-REFS>" + ParentRef("B", "ECU-VARIANT-REF") + "</PARENT-REFS>") +
                  Layer("ECU-VARIANT", "B",
                        "<REQUESTS>" + Request("RQ.b", "rb") + "</REQUESTS><DIAG-COMMS>" + Service("b", "RQ.b") +
                            "</DIAG-COMMS><PARENT-REFS>" + ParentRef("A", "ECU-VARIANT-REF") +
                            ParentRef("B", "ECU-VARIANT-REF") + "</PARENT-REFS>") +
                  "</ECU-VARIANTS>")},
     {"A|Others:a(ra),b(rb)", "B|Others:b(rb),a(ra)"}},
    {"a DIAG-COMM-REF in DIAG-COMMS takes the referred service",
     {OdxDocument("<BASE-VARIANTS>" +
                  Layer("BASE-VARIANT", "BV",
                        "<REQUESTS>" + Request("RQ", "r") + "</REQUESTS><DIAG-COMMS>" + Service("own", "RQ") +
                            "</DIAG-COMMS>") +
                  "</BASE-VARIANTS><ECU-VARIANTS>" +
                  Layer("ECU-VARIANT", "EV",
                        "<DIAG-COMMS><DIAG-COMM-REF ID-REF=\"S.own\" DOCREF=\"BV\"/></DIAG-COMMS>") +
                  "</ECU-VARIANTS>")},
     {"BV*|Others:own(r)", "EV|Others:own(r)"}},
};

TEST(OdxVariantReader, Cases)
{
    for (const VariantCase& test : kVariantCases) {
        SCOPED_TRACE(test.name);
        TemporaryFolder folder;
        CDiagnoseLib library;
        LoadAll(library, folder, test.documents);
        EXPECT_EQ(DescribeAll(library), test.ecus);
    }
    NanoXML::TakeLog();
}

// The lines of the log that begin with prefix, each with its CR LF.
std::vector<std::string> LinesBeginning(const std::string& log, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < log.size();) {
        size_t end = log.find("\r\n", start);
        end = end == std::string::npos ? log.size() : end + 2;
        if (log.compare(start, prefix.size(), prefix) == 0) {
            lines.push_back(log.substr(start, end - start));
        }
        start = end;
    }
    return lines;
}

// Inheritance is cut after 64 parent layers and at a parent that leads back
// into the chain; each cut gives one line naming the variant and the layer.
TEST(OdxVariantReader, CutInheritanceIsLogged)
{
    // E0 -> E1 -> ... -> E69, each with one service of its own.
    std::string chain;
    for (int i = 0; i < 70; ++i) {
        const std::string n = std::to_string(i);
        chain += Layer("ECU-VARIANT", "E" + n,
                       "<REQUESTS>" + Request("RQ." + n, "r") + "</REQUESTS><DIAG-COMMS>" + Service("s" + n, "RQ." + n) +
                           "</DIAG-COMMS>" +
                           (i + 1 < 70 ? "<PARENT-REFS>" + ParentRef("E" + std::to_string(i + 1), "ECU-VARIANT-REF") +
                                             "</PARENT-REFS>"
                                       : ""));
    }
    TemporaryFolder folder;
    CDiagnoseLib library;
    LoadAll(library, folder, {OdxDocument("<ECU-VARIANTS>" + chain + "</ECU-VARIANTS>")});
    ASSERT_EQ(library.GetEcus().size(), 70u);
    EXPECT_EQ(library.GetEcus()[0]->GetClassesAsRead().front()->GetServices().size(), 65u);
    EXPECT_EQ(library.GetEcus()[5]->GetClassesAsRead().front()->GetServices().size(), 65u);
    const std::vector<std::string> cuts = LinesBeginning(library.GetLog(), "ODX Warning: the parent layers of ");
    ASSERT_EQ(cuts.size(), 5u) << library.GetLog();
    EXPECT_EQ(cuts[0], "ODX Warning: the parent layers of \"E0\" go deeper than 64 levels; \"E65\" and its parents "
                       "are not inherited\r\n");
    EXPECT_EQ(cuts[4], "ODX Warning: the parent layers of \"E4\" go deeper than 64 levels; \"E69\" and its parents "
                       "are not inherited\r\n");

    // A -> B -> A and B -> B: one line per cut; a parent reached twice on
    // two paths (C -> A, C -> B) is no cycle.
    const std::string cycle =
        Layer("ECU-VARIANT", "A",
              "<REQUESTS>" + Request("RQ.a", "ra") + "</REQUESTS><DIAG-COMMS>" + Service("a", "RQ.a") +
                  "</DIAG-COMMS><PARENT-REFS>" + ParentRef("B", "ECU-VARIANT-REF") + "</PARENT-REFS>") +
        Layer("ECU-VARIANT", "B",
              "<REQUESTS>" + Request("RQ.b", "rb") + "</REQUESTS><DIAG-COMMS>" + Service("b", "RQ.b") +
                  "</DIAG-COMMS><PARENT-REFS>" + ParentRef("A", "ECU-VARIANT-REF") + ParentRef("B", "ECU-VARIANT-REF") +
                  "</PARENT-REFS>") +
        Layer("ECU-VARIANT", "C",
              "<PARENT-REFS>" + ParentRef("B", "ECU-VARIANT-REF") + ParentRef("B", "ECU-VARIANT-REF") +
                  "</PARENT-REFS>");
    CDiagnoseLib cyclic;
    LoadAll(cyclic, folder, {OdxDocument("<ECU-VARIANTS>" + cycle + "</ECU-VARIANTS>")});
    EXPECT_EQ(DescribeAll(cyclic),
              (std::vector<std::string>{"A|Others:a(ra),b(rb)", "B|Others:b(rb),a(ra)", "C|Others:b(rb),a(ra)"}));
    EXPECT_EQ(LinesBeginning(cyclic.GetLog(), "ODX Warning: the parent layers of "),
              (std::vector<std::string>{
                  "ODX Warning: the parent layers of \"A\" lead back to \"A\" from \"B\"; that parent is not "
                  "inherited again\r\n",
                  "ODX Warning: the parent layers of \"A\" lead back to \"B\" from \"B\"; that parent is not "
                  "inherited again\r\n",
                  "ODX Warning: the parent layers of \"B\" lead back to \"B\" from \"A\"; that parent is not "
                  "inherited again\r\n",
                  "ODX Warning: the parent layers of \"B\" lead back to \"B\" from \"B\"; that parent is not "
                  "inherited again\r\n",
                  "ODX Warning: the parent layers of \"C\" lead back to \"B\" from \"A\"; that parent is not "
                  "inherited again\r\n",
                  "ODX Warning: the parent layers of \"C\" lead back to \"B\" from \"B\"; that parent is not "
                  "inherited again\r\n"}))
        << cyclic.GetLog();
    NanoXML::TakeLog();
}

// The services of an ECU, in the order read.
std::vector<const CUDSService*> ServicesOf(const CECU& ecu)
{
    std::vector<const CUDSService*> services;
    for (const auto& functionalClass : ecu.GetClassesAsRead()) {
        for (const auto& service : functionalClass->GetServices()) {
            services.push_back(service.get());
        }
    }
    return services;
}

std::vector<size_t> ServiceCounts(const CDiagnoseLib& library)
{
    std::vector<size_t> counts;
    for (const auto& ecu : library.GetEcus()) {
        counts.push_back(ServicesOf(*ecu).size());
    }
    return counts;
}

// The model memory the services take.
uint64_t BytesOf(const std::vector<const CUDSService*>& services)
{
    uint64_t bytes = 0;
    for (const CUDSService* service : services) {
        bytes += diag_model_bytes::Of(*service);
    }
    return bytes;
}

// Limits whose model bound is bytes; reading is bound by that alone.
OdxReadLimits ModelBound(uint64_t bytes)
{
    OdxReadLimits limits;
    limits.modelBytes = bytes;
    return limits;
}

// Services inherited by many variants count against the model bound of the
// build by their bytes. Every variant reads its own services first; then a
// variant inherits all its services or, once they would pass the bound,
// none, and so do the variants after it, keeping their own. One line names
// the first variant left out.
TEST(OdxVariantReader, WideInheritanceEndsAtTheModelBound)
{
    std::string services;
    for (int i = 0; i < 40; ++i) {
        services += Service("s" + std::to_string(i), "RQ");
    }
    std::string variants;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        variants += Layer("ECU-VARIANT", "E" + n,
                          "<REQUESTS>" + Request("RQ.e" + n, "own") + "</REQUESTS><DIAG-COMMS>" +
                              Service("own" + n, "RQ.e" + n) + "</DIAG-COMMS><PARENT-REFS>" +
                              ParentRef("BV", "BASE-VARIANT-REF") + "</PARENT-REFS>");
    }
    const std::string document = OdxDocument(
        "<BASE-VARIANTS>" +
        Layer("BASE-VARIANT", "BV",
              "<REQUESTS>" + Request("RQ", "r") + "</REQUESTS><DIAG-COMMS>" + services + "</DIAG-COMMS>") +
        "</BASE-VARIANTS><ECU-VARIANTS>" + variants + "</ECU-VARIANTS>");
    TemporaryFolder folder;
    CDiagnoseLib whole;
    LoadAll(whole, folder, {document});
    std::vector<size_t> expected(41, 41);
    expected.front() = 40;
    ASSERT_EQ(ServiceCounts(whole), expected);
    // What the base variant's services take, and each variant's own one.
    const uint64_t base = BytesOf(ServicesOf(*whole.GetEcus()[0]));
    const uint64_t own = BytesOf({ServicesOf(*whole.GetEcus()[1]).front()});

    // Room for what every variant defines and for two variants' copies.
    const uint64_t bound = base + 40 * own + 2 * base + base / 2;
    CDiagnoseLib library;
    library.SetOdxLimits(ModelBound(bound));
    LoadAll(library, folder, {document});
    std::fill(expected.begin() + 3, expected.end(), size_t(1));
    EXPECT_EQ(ServiceCounts(library), expected);
    EXPECT_EQ(ServicesOf(*library.GetEcus()[40]).front()->name, "own39");
    EXPECT_EQ(LinesBeginning(library.GetLog(), "ODX Warning: the "),
              (std::vector<std::string>{"ODX Warning: the model would take more than " + std::to_string(bound) +
                                        " bytes; from layer \"E2\" on, variants inherit no services\r\n"}))
        << library.GetLog();
    NanoXML::TakeLog();
}

// Loads the ODX file at path, within an address space extraBytes larger
// than the program's, into a library that prepare bounds; expects the load to
// succeed with the line in its log and, when ecuCount is not 0, with that many
// ECUs, and prints the result and the log where it does not. Skips the test
// where address-space limits do not work (under the sanitizers).
void ExpectLoadWithinAddressSpace(uint64_t extraBytes, const std::string& path,
                                  const std::function<void(CDiagnoseLib&)>& prepare, const std::string& line,
                                  size_t ecuCount = 0)
{
    if (!testsupport::kAddressSpaceLimitWorks) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizers";
    }
    const int code = testsupport::RunWithAddressSpaceLimit(extraBytes, [&] {
        CDiagnoseLib library;
        prepare(library);
        const bool loaded = library.LoadOdxFile(path.c_str(), true);
        const std::string log = library.GetLog();
        if (!loaded || (ecuCount != 0 && library.GetEcuCount() != ecuCount) ||
            log.find(line) == std::string::npos) {
            std::fprintf(stderr, "loaded %d, log:\n%s\n", int(loaded), log.substr(0, 2000).c_str());
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(code, 0);
}

// 400 variants that each inherit the 400 services of their base variant,
// within a limited address space: the model bound of the build (here at a
// smaller scale than the standard one) ends the inheriting with its line,
// where all 160,000 services needed more than the address space allows.
TEST(OdxVariantReader, WideInheritanceFailsWithALineWithinALimitedAddressSpace)
{
    std::string services;
    std::string variants;
    for (int i = 0; i < 400; ++i) {
        services += Service("s" + std::to_string(i), "RQ");
        variants += Layer("ECU-VARIANT", "E" + std::to_string(i),
                          "<PARENT-REFS>" + ParentRef("BV", "BASE-VARIANT-REF") + "</PARENT-REFS>");
    }
    TemporaryFolder folder;
    const std::string path = folder.Write(
        "wide.odx-d", OdxDocument("<BASE-VARIANTS>" +
                                  Layer("BASE-VARIANT", "BV",
                                        "<REQUESTS>" + Request("RQ", "r") + "</REQUESTS><DIAG-COMMS>" + services +
                                            "</DIAG-COMMS>") +
                                  "</BASE-VARIANTS><ECU-VARIANTS>" + variants + "</ECU-VARIANTS>"));
    // Without the bound the load needs between 96 and 200 MB.
    ExpectLoadWithinAddressSpace(
        uint64_t(32) << 20, path, [](CDiagnoseLib& library) { library.SetOdxLimits(ModelBound(4 << 20)); },
        "ODX Warning: the model would take more than 4194304 bytes; from layer \"E", 401);
}

// A base variant whose one service has parameters of every kind that
// reading one can give (coded constant with an oversized bit length, data
// objects by ID and short name, a TEXTTABLE, a structure, a reference that
// misses), inherited by three ECU variants; one has a service of its own.
std::string InheritedServiceDocument()
{
    const std::string codedType = "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"STANDARD-LENGTH-TYPE\">"
                                  "<BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE>";
    std::string variants;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        variants += Layer("ECU-VARIANT", "EV" + n,
                          std::string(i == 1 ? "<REQUESTS>" + Request("RQ.e", "own") + "</REQUESTS><DIAG-COMMS>" +
                                                   Service("mine", "RQ.e") + "</DIAG-COMMS>"
                                             : "") +
                              "<PARENT-REFS>" + ParentRef("BV", "BASE-VARIANT-REF") + "</PARENT-REFS>");
    }
    return OdxDocument(
        "<BASE-VARIANTS>" +
        Layer("BASE-VARIANT", "BV",
              "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS>"
              "<DATA-OBJECT-PROP ID=\"DOP.plain\"><SHORT-NAME>plain</SHORT-NAME><COMPU-METHOD><CATEGORY>IDENTICAL"
              "</CATEGORY></COMPU-METHOD>" + codedType + "</DATA-OBJECT-PROP>"
              "<DATA-OBJECT-PROP ID=\"DOP.table\"><SHORT-NAME>table</SHORT-NAME><COMPU-METHOD><CATEGORY>TEXTTABLE"
              "</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE><LOWER-LIMIT>1</LOWER-LIMIT>"
              "<UPPER-LIMIT>2</UPPER-LIMIT><COMPU-CONST><VT>low</VT></COMPU-CONST></COMPU-SCALE><COMPU-SCALE>"
              "<LOWER-LIMIT>3</LOWER-LIMIT><COMPU-CONST><VT>high</VT></COMPU-CONST></COMPU-SCALE></COMPU-SCALES>"
              "</COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>" + codedType + "</DATA-OBJECT-PROP>"
              "</DATA-OBJECT-PROPS><STRUCTURES><STRUCTURE ID=\"ST\"><SHORT-NAME>st</SHORT-NAME><PARAMS>"
              "<PARAM><SHORT-NAME>inner</SHORT-NAME><BYTE-POSITION>0</BYTE-POSITION><DOP-REF ID-REF=\"DOP.plain\"/>"
              "</PARAM></PARAMS></STRUCTURE></STRUCTURES></DIAG-DATA-DICTIONARY-SPEC>"
              "<REQUESTS><REQUEST ID=\"RQ.b\"><SHORT-NAME>rq</SHORT-NAME><PARAMS>"
              "<PARAM xsi:type=\"CODED-CONST\" SEMANTIC=\"SERVICE-ID\"><SHORT-NAME>sid</SHORT-NAME>"
              "<BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>34</CODED-VALUE><DIAG-CODED-TYPE "
              "BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>99999999</BIT-LENGTH>"
              "</DIAG-CODED-TYPE></PARAM>"
              "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>byId</SHORT-NAME><DOP-REF ID-REF=\"DOP.plain\"/></PARAM>"
              "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>byName</SHORT-NAME><DOP-SNREF SHORT-NAME=\"table\"/>"
              "</PARAM><PARAM xsi:type=\"VALUE\"><SHORT-NAME>nested</SHORT-NAME><DOP-REF ID-REF=\"ST\"/></PARAM>"
              "<PARAM xsi:type=\"VALUE\"><SHORT-NAME>lost</SHORT-NAME><DOP-REF ID-REF=\"DOP.gone\"/></PARAM>"
              "</PARAMS></REQUEST></REQUESTS><DIAG-COMMS>" +
                  Service("svc", "RQ.b") + "</DIAG-COMMS>") +
        "</BASE-VARIANTS><ECU-VARIANTS>" + variants + "</ECU-VARIANTS>");
}

// Each variant that inherits a service has a model of it of its own, equal
// in every field to the one the base variant read; the notes of reading it
// come once per variant, as when each variant reads it.
TEST(OdxVariantReader, InheritedServicesEqualWhatTheBaseVariantRead)
{
    FrozenTicks ticks;
    TemporaryFolder folder;
    CDiagnoseLib library;
    LoadAll(library, folder, {InheritedServiceDocument()});
    ASSERT_EQ(library.GetEcus().size(), 4u);
    const std::vector<const CUDSService*> base = ServicesOf(*library.GetEcus()[0]);
    ASSERT_EQ(base.size(), 1u);
    ASSERT_EQ(base[0]->GetRequests().size(), 1u);
    const CUDSFunction& request = *base[0]->GetRequests()[0];
    ASSERT_EQ(request.GetParams().size(), 5u);
    EXPECT_EQ(request.GetParams()[0]->bitLength, diag_limits::MaxMessageBits);
    EXPECT_EQ(request.GetParams()[2]->GetVTab().size(), 2u);
    EXPECT_EQ(request.GetParams()[3]->GetChildren().size(), 1u);
    for (size_t e = 1; e < 4; ++e) {
        SCOPED_TRACE(e);
        const std::vector<const CUDSService*> services = ServicesOf(*library.GetEcus()[e]);
        ASSERT_EQ(services.size(), e == 2 ? 2u : 1u);
        const CUDSService& inherited = *services.back();
        EXPECT_NE(&inherited, base[0]);
        diagtest::ModelDiff diff;
        diff.Service("svc", *base[0], inherited);
        EXPECT_TRUE(diff.Lines().empty()) << diff.Text();
        EXPECT_EQ(inherited.xmlLocation, base[0]->xmlLocation);
        const CUDSFunction& copied = *inherited.GetRequests()[0];
        EXPECT_EQ(copied.xmlLocation, request.xmlLocation);
        for (size_t p = 0; p < copied.GetParams().size(); ++p) {
            EXPECT_EQ(copied.GetParams()[p]->GetOwner(), &copied);
            EXPECT_EQ(copied.GetParams()[p]->xmlLocation, request.GetParams()[p]->xmlLocation);
        }
        EXPECT_EQ(copied.GetParams()[3]->GetChildren()[0]->GetParentParam(), copied.GetParams()[3].get());
    }
    const std::string log = library.GetLog();
    const std::vector<std::string> beyond = LinesBeginning(log, "ODX Warning: BIT-LENGTH \"99999999\"");
    const std::vector<std::string> lost = LinesBeginning(log, "ODX Warning: unresolved DOP-REF of \"lost\"");
    EXPECT_EQ(beyond.size(), 4u) << log;
    EXPECT_EQ(lost.size(), 4u) << log;
    NanoXML::TakeLog();
}

// Each variant holds its own copy of what it inherits: a rename, a text
// edit, a value, a value-table entry and a byte-order switch in one variant
// leave the base variant and the other variants as they were read.
TEST(OdxVariantReader, EditsOfAnInheritedServiceStayInItsVariant)
{
    TemporaryFolder folder;
    CDiagnoseLib read;
    LoadAll(read, folder, {InheritedServiceDocument()});
    CDiagnoseLib library;
    LoadAll(library, folder, {InheritedServiceDocument()});
    ASSERT_EQ(ServiceCounts(library), (std::vector<size_t>{1, 1, 2, 1}));

    CECU& edited = *library.GetEcus()[1];
    CUDSService& service = *edited.GetClassesAsRead().front()->Services().front();
    service.SetName("renamed");
    service.description = "edited";
    CParam& byName = *service.GetRequests()[0]->GetParams()[2];
    byName.SetName("p");
    byName.SetValueStr("3");
    byName.GetVTab()[0]->SetText("lowest");
    byName.GetVTab()[0]->SetRange(7, 8);
    service.GetRequests()[0]->GetParams()[3]->GetChildren()[0]->SetName("inner2");
    edited.SetByteOrder(2);
    ASSERT_EQ(byName.GetByteOrder(), 2u);

    for (const size_t e : {size_t(0), size_t(2), size_t(3)}) {
        SCOPED_TRACE(e);
        diagtest::ModelDiff diff;
        diff.Ecu("ECU[" + std::to_string(e) + "]", *read.GetEcus()[e], *library.GetEcus()[e]);
        EXPECT_TRUE(diff.Lines().empty()) << diff.Text();
    }
    diagtest::ModelDiff diff;
    diff.Ecu("ECU[1]", *read.GetEcus()[1], edited);
    EXPECT_FALSE(diff.Lines().empty());
    NanoXML::TakeLog();
}

// The model bound falls inside the services a variant inherits: that
// variant keeps its own service and inherits nothing, the variant before it
// keeps all it inherits, and the one after it inherits nothing either.
TEST(OdxVariantReader, InheritedServicesEndAtTheModelBound)
{
    TemporaryFolder folder;
    CDiagnoseLib whole;
    LoadAll(whole, folder, {InheritedServiceDocument()});
    ASSERT_EQ(ServiceCounts(whole), (std::vector<size_t>{1, 1, 2, 1}));
    const uint64_t inherited = BytesOf(ServicesOf(*whole.GetEcus()[0]));
    const uint64_t own = BytesOf({ServicesOf(*whole.GetEcus()[2]).front()});

    CDiagnoseLib library;
    const uint64_t bound = 2 * inherited + own + inherited / 2;
    library.SetOdxLimits(ModelBound(bound));
    LoadAll(library, folder, {InheritedServiceDocument()});
    ASSERT_EQ(ServiceCounts(library), (std::vector<size_t>{1, 1, 1, 0}));
    EXPECT_EQ(ServicesOf(*library.GetEcus()[1]).front()->name, "svc");
    EXPECT_EQ(ServicesOf(*library.GetEcus()[2]).front()->name, "mine");
    EXPECT_EQ(LinesBeginning(library.GetLog(), "ODX Warning: the "),
              (std::vector<std::string>{"ODX Warning: the model would take more than " + std::to_string(bound) +
                                        " bytes; from layer \"EV1\" on, variants inherit no services\r\n"}))
        << library.GetLog();
    NanoXML::TakeLog();
}

// A chain of ECU variants L0 <- L1 <- ... (each inherits from the one
// before it) with services of their own, each with a request of one
// parameter (named by nameLength characters, "p" for 1): the last of n
// variants holds n times the services of one.
std::string ChainDocument(int layers, int services, size_t nameLength = 1)
{
    std::string chain;
    for (int k = 0; k < layers; ++k) {
        const std::string layer = "L" + std::to_string(k);
        std::string comms;
        std::string requests;
        for (int i = 0; i < services; ++i) {
            const std::string n = layer + "." + std::to_string(i);
            comms += Service("s" + n, "RQ." + n);
            requests += "<REQUEST ID=\"RQ." + n + "\"><SHORT-NAME>r</SHORT-NAME><PARAMS><PARAM><SHORT-NAME>" +
                        std::string(nameLength, 'p') + "</SHORT-NAME></PARAM></PARAMS></REQUEST>";
        }
        chain += Layer("ECU-VARIANT", layer,
                       "<REQUESTS>" + requests + "</REQUESTS><DIAG-COMMS>" + comms + "</DIAG-COMMS>" +
                           (k > 0 ? "<PARENT-REFS>" + ParentRef("L" + std::to_string(k - 1), "ECU-VARIANT-REF") +
                                        "</PARENT-REFS>"
                                  : ""));
    }
    return OdxDocument("<ECU-VARIANTS>" + chain + "</ECU-VARIANTS>");
}

// What one service of a chain of that name length takes (they all take
// the same), from a load of a small chain written into folder.
uint64_t ChainServiceBytes(const TemporaryFolder& folder, size_t nameLength)
{
    CDiagnoseLib library;
    LoadAll(library, folder, {ChainDocument(1, 1, nameLength)});
    NanoXML::TakeLog();
    return library.GetEcus().size() == 1 ? BytesOf(ServicesOf(*library.GetEcus()[0])) : 0;
}

// A chain whose copies pass the model bound keeps every variant's own
// services, and every variant before the line inherits all of them; a
// chain whose own services pass the reading bound stops reading there, and
// then no variant inherits, so that none keeps inherited services while
// another lost its own.
TEST(OdxVariantReader, ChainInheritanceEndsAtItsBounds)
{
    TemporaryFolder folder;
    const std::string document = ChainDocument(6, 5);
    CDiagnoseLib whole;
    LoadAll(whole, folder, {document});
    EXPECT_EQ(ServiceCounts(whole), (std::vector<size_t>{5, 10, 15, 20, 25, 30}));
    EXPECT_TRUE(LinesBeginning(whole.GetLog(), "ODX Warning: the ").empty()) << whole.GetLog();
    const uint64_t service = ChainServiceBytes(folder, 1);
    ASSERT_GT(service, 0u);

    // The 30 services of the layers, then copies of 5 for L1 and 10 for L2;
    // the 15 of L3 would pass the bound.
    CDiagnoseLib library;
    library.SetOdxLimits(ModelBound(50 * service));
    LoadAll(library, folder, {document});
    EXPECT_EQ(ServiceCounts(library), (std::vector<size_t>{5, 10, 15, 5, 5, 5}));
    const std::vector<const CUDSService*> l3 = ServicesOf(*library.GetEcus()[3]);
    ASSERT_EQ(l3.size(), 5u);
    EXPECT_EQ(l3.front()->name, "sL3.0");
    EXPECT_EQ(l3.back()->GetRequests()[0]->GetParams().size(), 1u);
    EXPECT_EQ(LinesBeginning(library.GetLog(), "ODX Warning: the "),
              (std::vector<std::string>{"ODX Warning: the model would take more than " +
                                        std::to_string(50 * service) +
                                        " bytes; from layer \"L3\" on, variants inherit no services\r\n"}))
        << library.GetLog();

    // Reading 12 and a half services' worth: L2 keeps the two it read whole.
    CDiagnoseLib bounded;
    odxtest::BoundOdxReading(bounded, 12 * service + service / 2);
    LoadAll(bounded, folder, {document});
    EXPECT_EQ(ServiceCounts(bounded), (std::vector<size_t>{5, 5, 2, 0, 0, 0}));
    EXPECT_EQ(LinesBeginning(bounded.GetLog(), "ODX Warning: the "),
              (std::vector<std::string>{"ODX Warning: the descriptions would make more than " +
                                        std::to_string(12 * service + service / 2) +
                                        " bytes of model memory; reading stopped in layer \"L2\", and no variant "
                                        "inherits services\r\n"}))
        << bounded.GetLog();
    NanoXML::TakeLog();
}

// Every document's variants read their own services before any variant
// inherits: a bound that ends the inheriting in the first document leaves
// the variants of the second their own services.
TEST(OdxVariantReader, OwnServicesOfEveryDocumentComeFirst)
{
    std::string inheriting;
    for (int i = 0; i < 4; ++i) {
        inheriting += Layer("ECU-VARIANT", "E" + std::to_string(i),
                            "<PARENT-REFS>" + ParentRef("P", "ECU-VARIANT-REF") + "</PARENT-REFS>");
    }
    const std::string first = OdxDocument("<ECU-VARIANTS>" +
                                          Layer("ECU-VARIANT", "P",
                                                "<REQUESTS>" + Request("RQ", "r") + "</REQUESTS><DIAG-COMMS>" +
                                                    Service("a", "RQ") + Service("b", "RQ") + "</DIAG-COMMS>") +
                                          inheriting + "</ECU-VARIANTS>");
    const std::string second = ChainDocument(1, 3);
    TemporaryFolder folder;
    CDiagnoseLib whole;
    LoadAll(whole, folder, {first, second});
    ASSERT_EQ(ServiceCounts(whole), (std::vector<size_t>{2, 2, 2, 2, 2, 3}));
    const uint64_t pair = BytesOf(ServicesOf(*whole.GetEcus()[0]));
    const uint64_t own = pair + BytesOf(ServicesOf(*whole.GetEcus()[5]));

    CDiagnoseLib library;
    library.SetOdxLimits(ModelBound(own + pair + pair / 2));
    LoadAll(library, folder, {first, second});
    EXPECT_EQ(ServiceCounts(library), (std::vector<size_t>{2, 2, 0, 0, 0, 3}));
    EXPECT_EQ(LinesBeginning(library.GetLog(), "ODX Warning: the "),
              (std::vector<std::string>{"ODX Warning: the model would take more than " +
                                        std::to_string(own + pair + pair / 2) +
                                        " bytes; from layer \"E1\" on, variants inherit no services\r\n"}))
        << library.GetLog();
    NanoXML::TakeLog();
}

// A chain of 40 variants of 100 services each within a limited address
// space: without a bound the 82,000 services the variants hold need more
// than it allows; the model bound (here at a smaller scale than the standard
// one) ends the inheriting with its line.
TEST(OdxVariantReader, ChainInheritanceFailsWithALineWithinALimitedAddressSpace)
{
    TemporaryFolder folder;
    const std::string path = folder.Write("chain.odx-d", ChainDocument(40, 100));
    // The 4,000 services of the layers and the copies of L1 to L10.
    const uint64_t bound = (4000 + 5500 + 50) * ChainServiceBytes(folder, 1);
    ExpectLoadWithinAddressSpace(
        uint64_t(48) << 20, path, [bound](CDiagnoseLib& library) { library.SetOdxLimits(ModelBound(bound)); },
        "ODX Warning: the model would take more than " + std::to_string(bound) +
            " bytes; from layer \"L11\" on, variants inherit no services\r\n",
        40);
}

// A chain whose parameters have long names: each copy of a parameter copies
// its name, so 20 layers of 10 services with names of 50,000 characters
// (10 MB of XML) need some 100 MB for their copies. The model bound counts
// the names and ends the inheriting with its line within a limited address
// space.
TEST(OdxVariantReader, ChainOfLongNamesFailsWithALineWithinALimitedAddressSpace)
{
    constexpr size_t kNameLength = 50000;
    TemporaryFolder folder;
    const std::string path = folder.Write("chain.odx-d", ChainDocument(20, 10, kNameLength));
    // The 200 services of the layers and the copies of L1 to L4.
    const uint64_t bound = (200 + 100 + 5) * ChainServiceBytes(folder, kNameLength);
    ExpectLoadWithinAddressSpace(
        uint64_t(64) << 20, path, [bound](CDiagnoseLib& library) { library.SetOdxLimits(ModelBound(bound)); },
        "ODX Warning: the model would take more than " + std::to_string(bound) +
            " bytes; from layer \"L5\" on, variants inherit no services\r\n",
        20);
}

// A fan as large ECUs are described: one base variant of 2,000 services,
// each with a request and a positive response of 10 parameters, and 40 ECU
// variants that inherit them all beside a service of their own. Within the
// standard bounds every variant holds all its services.
TEST(OdxVariantReader, FanOfVariantsInheritsEveryService)
{
    const int services = 2000;
    const int variants = 40;
    const auto message = [](const std::string& tag, const std::string& id) {
        std::string params;
        for (int p = 0; p < 10; ++p) {
            params += "<PARAM xsi:type=\"CODED-CONST\"><SHORT-NAME>p" + std::to_string(p) +
                      "</SHORT-NAME><BYTE-POSITION>" + std::to_string(p) +
                      "</BYTE-POSITION><CODED-VALUE>1</CODED-VALUE><DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" "
                      "xsi:type=\"STANDARD-LENGTH-TYPE\"><BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE></PARAM>";
        }
        return "<" + tag + " ID=\"" + id + "\"><SHORT-NAME>m</SHORT-NAME><PARAMS>" + params + "</PARAMS></" + tag +
               ">";
    };
    const auto layerBody = [&](const std::string& layer, int count) {
        std::string comms;
        std::string requests;
        std::string responses;
        for (int i = 0; i < count; ++i) {
            const std::string n = layer + "." + std::to_string(i);
            comms += Service("s" + n, "RQ." + n,
                             "<POS-RESPONSE-REFS><POS-RESPONSE-REF ID-REF=\"PR." + n + "\"/></POS-RESPONSE-REFS>");
            requests += message("REQUEST", "RQ." + n);
            responses += message("POS-RESPONSE", "PR." + n);
        }
        return "<DIAG-COMMS>" + comms + "</DIAG-COMMS><REQUESTS>" + requests + "</REQUESTS><POS-RESPONSES>" +
               responses + "</POS-RESPONSES>";
    };
    std::string ecuVariants;
    for (int k = 0; k < variants; ++k) {
        ecuVariants += Layer("ECU-VARIANT", "EV" + std::to_string(k),
                             layerBody("EV" + std::to_string(k), 1) + "<PARENT-REFS>" +
                                 ParentRef("BV", "BASE-VARIANT-REF") + "</PARENT-REFS>");
    }
    TemporaryFolder folder;
    CDiagnoseLib library;
    LoadAll(library, folder,
            {OdxDocument("<BASE-VARIANTS>" + Layer("BASE-VARIANT", "BV", layerBody("BV", services)) +
                         "</BASE-VARIANTS><ECU-VARIANTS>" + ecuVariants + "</ECU-VARIANTS>")});
    std::vector<size_t> expected(size_t(variants) + 1, size_t(services) + 1);
    expected.front() = size_t(services);
    EXPECT_EQ(ServiceCounts(library), expected);
    EXPECT_TRUE(LinesBeginning(library.GetLog(), "ODX Warning: the ").empty()) << library.GetLog();
    // The last variant's copy of the base's last service keeps its messages.
    const std::vector<const CUDSService*> last = ServicesOf(*library.GetEcus().back());
    ASSERT_FALSE(last.empty());
    const auto inherited = std::find_if(last.begin(), last.end(), [](const CUDSService* service) {
        return service->name == "sBV.1999";
    });
    ASSERT_NE(inherited, last.end());
    ASSERT_EQ((*inherited)->GetRequests().size(), 1u);
    EXPECT_EQ((*inherited)->GetRequests()[0]->GetParams().size(), 10u);
    ASSERT_EQ((*inherited)->GetPositiveResponses().size(), 1u);
    EXPECT_EQ((*inherited)->GetPositiveResponses()[0]->GetParams().size(), 10u);
    NanoXML::TakeLog();
}

TEST(OdxVariantReader, TextsAndLocations)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    LoadAll(library, folder,
            {OdxDocument("<BASE-VARIANTS>" +
                         Layer("BASE-VARIANT", "BV",
                               "<LONG-NAME>Base long</LONG-NAME><FUNCT-CLASSS><FUNCT-CLASS ID=\"FC\">"
                               "<SHORT-NAME>FC</SHORT-NAME><LONG-NAME></LONG-NAME></FUNCT-CLASS></FUNCT-CLASSS>"
                               "<REQUESTS><REQUEST ID=\"RQ\"><SHORT-NAME>rq</SHORT-NAME><LONG-NAME>Request long"
                               "</LONG-NAME><PARAMS>\n<PARAM><SHORT-NAME>p1</SHORT-NAME></PARAM>\n<PARAM/></PARAMS>"
                               "</REQUEST></REQUESTS><POS-RESPONSES><POS-RESPONSE ID=\"PR\"><SHORT-NAME>pr"
                               "</SHORT-NAME></POS-RESPONSE></POS-RESPONSES><DIAG-COMMS>"
                               "<DIAG-SERVICE><SHORT-NAME>first</SHORT-NAME><LONG-NAME>Long</LONG-NAME>"
                               "<DESC>\n<p>one</p>\n<p>two</p></DESC><FUNCT-CLASS-REFS><FUNCT-CLASS-REF ID-REF=\"FC\"/>"
                               "</FUNCT-CLASS-REFS><REQUEST-REF ID-REF=\"RQ\"/><POS-RESPONSE-REFS>"
                               "<POS-RESPONSE-REF ID-REF=\"PR\"/><POS-RESPONSE-REF ID-REF=\"PR.gone\"/>"
                               "</POS-RESPONSE-REFS><NEG-RESPONSE-REFS><NEG-RESPONSE-REF ID-REF=\"NR.gone\"/>"
                               "</NEG-RESPONSE-REFS></DIAG-SERVICE>"
                               "<DIAG-SERVICE><SHORT-NAME>second</SHORT-NAME><DESC><p>gone</p></DESC>"
                               "<LONG-NAME>Replaced</LONG-NAME><FUNCT-CLASS-REFS><FUNCT-CLASS-REF ID-REF=\"FC\"/>"
                               "</FUNCT-CLASS-REFS><REQUEST-REF ID-REF=\"RQ\"/></DIAG-SERVICE></DIAG-COMMS>") +
                         "</BASE-VARIANTS>")});
    ASSERT_EQ(library.GetEcuCount(), 1u);
    const CECU& ecu = *library.GetEcus()[0];
    EXPECT_EQ(ecu.longName, "Base long");
    EXPECT_EQ(ecu.xmlLocation, "/DiagnoseLib/ODX/DIAG-LAYER-CONTAINER[ID='DLC']/BASE-VARIANTS/BASE-VARIANT");
    ASSERT_EQ(ecu.GetClassesAsRead().size(), 1u);
    // An empty LONG-NAME names the class "", filled from the FUNCT-CLASS.
    const CFunctionalClass& functionalClass = *ecu.GetClassesAsRead()[0];
    EXPECT_EQ(functionalClass.name, "");
    EXPECT_EQ(functionalClass.xmlLocation,
              "/DiagnoseLib/ODX/DIAG-LAYER-CONTAINER[ID='DLC']/BASE-VARIANTS/BASE-VARIANT[ID='BV']/FUNCT-CLASSS/FUNCT-CLASS");
    ASSERT_EQ(functionalClass.GetServices().size(), 2u);
    const CUDSService& first = *functionalClass.GetServices()[0];
    EXPECT_EQ(first.description, "Long\r\none\r\ntwo");
    EXPECT_EQ(first.longName, "Long");
    EXPECT_EQ(first.xmlLocation, "/DiagnoseLib/ODX/DIAG-LAYER-CONTAINER/BASE-VARIANTS/BASE-VARIANT/DIAG-COMMS/DIAG-SERVICE[0]");
    ASSERT_EQ(first.GetRequests().size(), 1u);
    const CUDSFunction& request = *first.GetRequests()[0];
    EXPECT_EQ(request.name, "rq");
    EXPECT_EQ(request.description, "Request long");
    EXPECT_EQ(request.odxId, "RQ");
    EXPECT_EQ(request.xmlLocation, "/DiagnoseLib/ODX/DIAG-LAYER-CONTAINER/BASE-VARIANTS/BASE-VARIANT/REQUESTS/REQUEST");
    ASSERT_EQ(request.GetParams().size(), 2u);
    EXPECT_EQ(request.GetParams()[0]->name, "p1");
    EXPECT_EQ(request.GetParams()[1]->name, "");
    EXPECT_EQ(odxtest::FunctionNames(first.GetPositiveResponses()), "pr,ID-REF:PR.gone");
    EXPECT_EQ(odxtest::FunctionNames(first.GetNegativeResponses()), "ID-REF:NR.gone");
    EXPECT_TRUE(first.GetNegativeResponses()[0]->GetParams().empty());
    const CUDSService& second = *functionalClass.GetServices()[1];
    EXPECT_EQ(second.description, "Replaced");
    NanoXML::TakeLog();
}

TEST(OdxVariantReader, TextsDecodeTheirXmlReferences)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    LoadAll(library, folder,
            {OdxDocument("<BASE-VARIANTS>" +
                         Layer("BASE-VARIANT", "BV", "<LONG-NAME>Body &amp; Chassis &#8211; front &lt;1&gt;</LONG-NAME>") +
                         "</BASE-VARIANTS>")});
    ASSERT_EQ(library.GetEcuCount(), 1u);
    EXPECT_EQ(library.GetEcus()[0]->longName, "Body & Chassis \xE2\x80\x93 front <1>");
    NanoXML::TakeLog();
}

// A location made from an element gives the text of NanoXML::GetXPath,
// worked out when it is first asked for; a copy made before gives the same.
TEST(DiagXmlLocation, LocationsEqualThoseOfTheXmlLayer)
{
    const auto document = odxtest::Parse(
        "<ODX><A ID=\"a\"><B/><B ID=\"b\" id=\"c\"><C/><C/><D SHORT-NAME=\"d\"/></B><B/>text<E/></A><A><B/></A>tail</ODX>");
    std::vector<const NanoXML*> pending{document.get()};
    size_t checked = 0;
    while (!pending.empty()) {
        const NanoXML* element = pending.back();
        pending.pop_back();
        for (const char* attribute : {"", "ID", "id", "SHORT-NAME"}) {
            DiagXmlLocation location;
            location.SetElement(element, attribute);
            // Other names than those the readers use are worked out at once.
            EXPECT_EQ(location.IsPending(), std::string_view(attribute) != "SHORT-NAME") << attribute;
            const DiagXmlLocation copy = location;
            EXPECT_EQ(location.str(), element->GetXPath(attribute));
            EXPECT_FALSE(location.IsPending());
            EXPECT_EQ(copy, location) << attribute;
            ++checked;
        }
        for (const NanoXML* child : element->GetChildren()) {
            pending.push_back(child);
        }
    }
    EXPECT_GT(checked, 20u);
    DiagXmlLocation none;
    none.SetElement(nullptr, "ID");
    EXPECT_STREQ(none.c_str(), "");
    EXPECT_TRUE(none.empty());
    DiagXmlLocation given("/A/B");
    EXPECT_EQ(given, "/A/B");
    given.SetElement(document->GetChild(0), "ID");
    EXPECT_EQ(given, "/ODX/A[0]");
    given = "X";
    EXPECT_EQ(given, "X");
}

// Two elements give both paths joined by " + "; copies and moves of a
// pending or a worked-out location keep their text, and what is moved from
// is empty.
TEST(DiagXmlLocation, TwoElementsCopiesAndMoves)
{
    const auto document = odxtest::Parse("<ODX><S id=\"s\"><P/></S><R id=\"r\"><Q/></R></ODX>");
    const NanoXML* service = document->GetChild(0)->GetChild(0);
    const NanoXML* part = document->GetChild(1)->GetChild(0);
    const std::string joined = "/ODX/S[id='s']/P + /ODX/R[id='r']/Q";

    DiagXmlLocation pending;
    pending.SetElement(service, "id", part);
    DiagXmlLocation copied(pending);
    DiagXmlLocation assigned("old");
    assigned = pending;
    EXPECT_TRUE(copied.IsPending());
    EXPECT_EQ(pending, joined);
    EXPECT_EQ(copied, joined);
    EXPECT_EQ(assigned, joined);

    DiagXmlLocation moved(std::move(copied));
    EXPECT_EQ(moved, joined);
    EXPECT_TRUE(copied.empty());
    DiagXmlLocation movedPending;
    DiagXmlLocation source;
    source.SetElement(part, "id");
    movedPending = std::move(source);
    EXPECT_TRUE(movedPending.IsPending());
    EXPECT_EQ(movedPending, "/ODX/R[id='r']/Q");
    EXPECT_STREQ(source.c_str(), "");

    DiagXmlLocation text("T");
    text.SetElement(service, "id");
    EXPECT_EQ(text, "/ODX/S[id='s']/P");
    text.SetElement(nullptr, "id", part);
    EXPECT_TRUE(text.empty());
    text = std::string("U");
    assigned = text;
    const DiagXmlLocation& itself = assigned;
    assigned = itself;
    EXPECT_EQ(assigned, "U");
    EXPECT_NE(assigned, pending);
}

// Every form a location takes (empty; pending, with and without a second
// element; worked out; given) keeps its text and its pending state through
// a copy, a move and an assignment onto every other form, and each copy
// works out its own text; what is moved from is empty.
TEST(DiagXmlLocation, EveryFormThroughCopiesMovesAndAssignments)
{
    const auto document = odxtest::Parse("<ODX><S ID=\"s\" id=\"t\"><P/></S><R id=\"r\"><Q/></R></ODX>");
    const NanoXML* service = document->GetChild(0)->GetChild(0);
    const NanoXML* part = document->GetChild(1)->GetChild(0);
    struct Form {
        const char* name;
        std::function<void(DiagXmlLocation&)> make;
        std::string text;
        bool pending;
    };
    const std::vector<Form> forms = {
        {"empty", [](DiagXmlLocation&) {}, "", false},
        {"element", [&](DiagXmlLocation& l) { l.SetElement(part, ""); }, part->GetXPath(""), true},
        {"element ID", [&](DiagXmlLocation& l) { l.SetElement(service, "ID"); }, service->GetXPath("ID"), true},
        {"element id", [&](DiagXmlLocation& l) { l.SetElement(part, "id"); }, part->GetXPath("id"), true},
        {"pair", [&](DiagXmlLocation& l) { l.SetElement(part, "", service); },
         part->GetXPath("") + " + " + service->GetXPath(""), true},
        {"pair ID", [&](DiagXmlLocation& l) { l.SetElement(service, "ID", part); },
         service->GetXPath("ID") + " + " + part->GetXPath("ID"), true},
        {"pair id", [&](DiagXmlLocation& l) { l.SetElement(service, "id", part); },
         service->GetXPath("id") + " + " + part->GetXPath("id"), true},
        {"pair worked out", [&](DiagXmlLocation& l) { l.SetElement(service, "id", part); l.str(); },
         service->GetXPath("id") + " + " + part->GetXPath("id"), false},
        {"element worked out", [&](DiagXmlLocation& l) { l.SetElement(part, "id"); l.str(); },
         part->GetXPath("id"), false},
        {"other attribute", [&](DiagXmlLocation& l) { l.SetElement(service, "SHORT-NAME", part); },
         service->GetXPath("SHORT-NAME") + " + " + part->GetXPath("SHORT-NAME"), false},
        {"given", [](DiagXmlLocation& l) { l = "/G"; }, "/G", false},
        {"given empty", [](DiagXmlLocation& l) { l = std::string(); }, "", false},
        {"null element", [&](DiagXmlLocation& l) { l.SetElement(nullptr, "id", part); }, "", false},
    };
    const auto make = [](const Form& form) {
        DiagXmlLocation location;
        form.make(location);
        return location;
    };
    // The state first: comparing the text works it out.
    const auto expect = [](const DiagXmlLocation& location, const Form& form, const std::string& what) {
        EXPECT_EQ(location.IsPending(), form.pending) << form.name << ", " << what;
        EXPECT_EQ(location.empty(), form.text.empty() && !form.pending) << form.name << ", " << what;
        EXPECT_EQ(location, form.text) << form.name << ", " << what;
        EXPECT_FALSE(location.IsPending()) << form.name << ", " << what;
    };
    for (const Form& form : forms) {
        expect(make(form), form, "as made");
        {
            DiagXmlLocation source = make(form);
            const DiagXmlLocation copy(source);
            expect(source, form, "copied from");
            expect(copy, form, "copy");
        }
        {
            DiagXmlLocation source = make(form);
            DiagXmlLocation moved(std::move(source));
            EXPECT_TRUE(source.empty()) << form.name;
            EXPECT_STREQ(source.c_str(), "") << form.name;
            expect(moved, form, "moved");
        }
        {
            DiagXmlLocation source = make(form);
            DiagXmlLocation& alias = source;
            source = alias;
            expect(source, form, "assigned to itself");
            source = make(form);
            source = std::move(alias);
            expect(source, form, "moved to itself");
        }
        for (const Form& target : forms) {
            const std::string onto = std::string("onto ") + target.name;
            DiagXmlLocation source = make(form);
            DiagXmlLocation assigned = make(target);
            assigned = source;
            expect(assigned, form, "assigned " + onto);
            expect(source, form, "assigned from " + onto);
            DiagXmlLocation moveAssigned = make(target);
            source = make(form);
            moveAssigned = std::move(source);
            EXPECT_TRUE(source.empty()) << form.name << ", moved " << onto;
            expect(moveAssigned, form, "move-assigned " + onto);
            // A new element in place of the form.
            DiagXmlLocation replaced = make(form);
            target.make(replaced);
            if (target.name != std::string("empty")) {
                expect(replaced, target, "set over " + std::string(form.name));
            }
        }
    }
}

TEST(OdxDocumentProcessing, LogOfOneDocument)
{
    FrozenTicks ticks;
    TemporaryFolder folder;
    CDiagnoseLib library;
    NanoXML::TakeLog();
    const std::string text = OdxDocument(
        "<BASE-VARIANTS>" +
        Layer("BASE-VARIANT", "BV",
              "<REQUESTS>" + Request("RQ", "r") + "</REQUESTS><DIAG-COMMS>" + Service("s", "RQ") +
                  Service("t", "RQ.gone") + "</DIAG-COMMS>") +
        "</BASE-VARIANTS>");
    LoadAll(library, folder, {text});
    // The XML layer's lines of the load come along with the resolution's.
    EXPECT_EQ(library.GetLog(), "ODX Refs multicore: 0ms\r\n"
                                "NEW: Resolved REFS:1 Unresolved REFS:1\r\n"
                                "Parsed data length: " + std::to_string(text.size()) + "\r\n"
                                "Unresolved REF: \"REQUEST-REF\" ID=\"RQ.gone\"\r\n"
                                "Services collection time: 0ms\r\n");
    EXPECT_STREQ(library.GetSourceFormatVersion(), "ODX_2.2.0");
    EXPECT_EQ(NanoXmlLog::Copy(), "");
}

TEST(OdxDocumentProcessing, TwoDocumentsWithOneContainerId)
{
    FrozenTicks ticks;
    TemporaryFolder folder;
    CDiagnoseLib library;
    const std::string variant = "<ECU-VARIANTS><ECU-VARIANT><SHORT-NAME>";
    LoadAll(library, folder,
            {OdxDocument(variant + "First</SHORT-NAME><X-REF ID-REF=\"gone\"/></ECU-VARIANT></ECU-VARIANTS>", "2.0.1"),
             OdxDocument(variant + "Second</SHORT-NAME></ECU-VARIANT></ECU-VARIANTS>", "2.2.0")});
    EXPECT_EQ(DescribeAll(library), (std::vector<std::string>{"First", "Second"}));
    EXPECT_STREQ(library.GetSourceFormatVersion(), "ODX_2.2.0");
    const std::string log = library.GetLog();
    const std::string line = "NEW: Resolved REFS:0 Unresolved REFS:1\r\n";
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.find(line, at + 1), std::string::npos) << log;
    EXPECT_EQ(log.find("Unresolved REF: \"X-REF\" ID=\"gone\"\r\n"), log.find("Unresolved REF:")) << log;
    NanoXML::TakeLog();
}

TEST(OdxDocumentProcessing, VariantsAsTheSearchesThroughLinksFindThem)
{
    // Base variants before ECU variants, each in the order of a walk that
    // goes on below link targets and ends 6 levels below the container; a
    // variant met twice counts once.
    FrozenTicks ticks;
    TemporaryFolder folder;
    CDiagnoseLib library;
    const auto variant = [](const char* tag, const char* name) {
        return std::string("<") + tag + " ID=\"" + name + "\"><SHORT-NAME>" + name + "</SHORT-NAME></" + tag + ">";
    };
    LoadAll(library, folder,
            {OdxDocument("<ECU-VARIANTS>" + variant("ECU-VARIANT", "E1") + "</ECU-VARIANTS><BASE-VARIANTS>" +
                         variant("BASE-VARIANT", "B1") +
                         "<BASE-VARIANT-REF ID-REF=\"B2\"/><BASE-VARIANT-REF ID-REF=\"B1\"/></BASE-VARIANTS>"
                         "<X><X><X><X><BASE-VARIANTS>" + variant("BASE-VARIANT", "B2") +
                         "</BASE-VARIANTS></X><X><X><BASE-VARIANTS>" + variant("BASE-VARIANT", "B3") +
                         "</BASE-VARIANTS></X></X></X></X></X><X><X><X><X><ECU-VARIANTS>" +
                         variant("ECU-VARIANT", "E2") + "</ECU-VARIANTS></X></X></X></X>")});
    EXPECT_EQ(DescribeAll(library), (std::vector<std::string>{"B1*", "B2*", "E1", "E2"}));
    NanoXML::TakeLog();
}

TEST(OdxDocumentProcessing, DocumentsWithoutContainerGiveNoEcu)
{
    FrozenTicks ticks;
    TemporaryFolder folder;
    CDiagnoseLib library;
    NanoXML::TakeLog();
    LoadAll(library, folder,
            {"<ODX MODEL-VERSION=\"9\"><COMPARAM-SUBSET ID=\"S\"><SHORT-NAME>S</SHORT-NAME><COMPARAM ID=\"CP\"/>"
             "<X-REF ID-REF=\"CP\"/></COMPARAM-SUBSET></ODX>"});
    EXPECT_EQ(library.GetEcuCount(), 0u);
    EXPECT_EQ(library.GetLog(), "ODX Refs multicore: 0ms\r\nODX Warning: no base or ECU variant in " +
                                    folder.File("d0.odx-d") + "\r\n");
    // Its references are resolved all the same.
    const NanoXML* reference = library.GetSourceElement().GetChild(0)->FindChild(std::string_view("COMPARAM-SUBSET"));
    ASSERT_NE(reference, nullptr);
    reference = reference->FindChild(std::string_view("X-REF"));
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(reference->GetLink(), nullptr);
    EXPECT_EQ(reference->GetLink()->GetName(), "COMPARAM");
    NanoXML::TakeLog();
}

// A file that gives no ECU says so once: protocol or comparam layers only,
// or a container without variants. A file with a variant and the entries of
// an archive that has one say nothing.
TEST(OdxDocumentProcessing, FilesWithoutVariantsSaySo)
{
    FrozenTicks ticks;
    TemporaryFolder folder;
    CDiagnoseLib library;
    const std::string protocol =
        OdxDocument("<PROTOCOLS>" + Layer("PROTOCOL", "P", "") + "</PROTOCOLS>");
    const std::string comparams = "<ODX MODEL-VERSION=\"2.2.0\"><COMPARAM-SUBSET ID=\"S\"><SHORT-NAME>S</SHORT-NAME>"
                                  "</COMPARAM-SUBSET></ODX>";
    const std::string variant = OdxDocument("<ECU-VARIANTS>" + Layer("ECU-VARIANT", "EV", "") + "</ECU-VARIANTS>");
    LoadAll(library, folder, {protocol, comparams, variant});
    EXPECT_EQ(DescribeAll(library), (std::vector<std::string>{"EV"}));
    const std::string log = library.GetLog();
    const std::string first = "ODX Warning: no base or ECU variant in " + folder.File("d0.odx-d") + "\r\n";
    const std::string second = "ODX Warning: no base or ECU variant in " + folder.File("d1.odx-d") + "\r\n";
    EXPECT_NE(log.find(first), std::string::npos) << log;
    EXPECT_NE(log.find(second), std::string::npos) << log;
    EXPECT_EQ(log.find("no base or ECU variant in " + folder.File("d2.odx-d")), std::string::npos) << log;
    EXPECT_EQ(log.find("no base or ECU variant"), log.find(first) + std::string("ODX Warning: ").size()) << log;

    const std::string archive = folder.File("both.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(archive, {{"p.odx-d", protocol, diagtest::ArchiveEntry::Kind::Deflated},
                                                 {"v.odx-d", variant, diagtest::ArchiveEntry::Kind::Deflated}}));
    CDiagnoseLib fromArchive;
    ASSERT_TRUE(fromArchive.LoadPdxFile(archive.c_str(), true, nullptr, 0));
    EXPECT_EQ(std::string(fromArchive.GetLog()).find("no base or ECU variant"), std::string::npos)
        << fromArchive.GetLog();
    NanoXML::TakeLog();
}

TEST(OdxDocumentProcessing, NothingLoaded)
{
    FrozenTicks ticks;
    CDiagnoseLib library;
    EXPECT_TRUE(library.ProcessOdxDocuments());
    EXPECT_EQ(library.GetLog(), std::string("ODX Refs multicore: 0ms\r\n"));
    EXPECT_TRUE(library.Build());
}

TEST(OdxDocumentProcessing, CandelaDocumentsAloneLeaveTheirLinesInTheXmlLog)
{
    FrozenTicks ticks;
    TemporaryFolder folder;
    CDiagnoseLib library;
    NanoXML::TakeLog();
    const std::string path = folder.Write("a.cdd", "<CANDELA><X-REF ID-REF=\"nowhere\"/></CANDELA>");
    ASSERT_TRUE(library.LoadCandelaFile(path.c_str(), true));
    EXPECT_EQ(std::string(library.GetLog()).find("ODX Refs multicore: 0ms\r\n"), 0u);
    EXPECT_NE(NanoXmlLog::Copy().find("Unresolved REF: \"X-REF\" ID=\"nowhere\"\r\n"), std::string::npos);
    EXPECT_EQ(std::string(library.GetLog()).find("Unresolved"), std::string::npos);
    NanoXML::TakeLog();
}

// Two files, and an archive and a file, that reuse layer names and IDs: each
// ECU's request comes from its own source.
TEST(OdxDocumentProcessing, SourcesReusingIdsResolveEachIntoItself)
{
    const auto document = [](const std::string& requestName) {
        return OdxDocument("<BASE-VARIANTS>" +
                           Layer("BASE-VARIANT", "BV",
                                 "<REQUESTS>" + Request("RQ", requestName) + "</REQUESTS><DIAG-COMMS>" +
                                     Service("s", "RQ") + "</DIAG-COMMS>") +
                           "</BASE-VARIANTS>");
    };
    TemporaryFolder folder;
    {
        CDiagnoseLib library;
        LoadAll(library, folder, {document("fromA"), document("fromB")});
        EXPECT_EQ(DescribeAll(library), (std::vector<std::string>{"BV*|Others:s(fromA)", "BV*|Others:s(fromB)"}));
    }
    // The entries of one archive are one source.
    const auto shared = [](const std::string& requestName) {
        return "<ODX>" + Layer("ECU-SHARED-DATA", "LIB", "<REQUESTS>" + Request("RQ", requestName) + "</REQUESTS>") +
               "</ODX>";
    };
    const std::string user = OdxDocument(
        "<BASE-VARIANTS>" +
        Layer("BASE-VARIANT", "BV",
              "<DIAG-COMMS><DIAG-SERVICE><SHORT-NAME>s</SHORT-NAME><REQUEST-REF ID-REF=\"RQ\" DOCREF=\"LIB\"/>"
              "</DIAG-SERVICE></DIAG-COMMS>") +
        "</BASE-VARIANTS>");
    const std::string archive = folder.File("a.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(archive, {{"user.odx-d", user}, {"lib.odx-d", shared("fromArchive")}}));
    const std::string file = folder.Write("lib.odx-d", shared("fromFile"));
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadPdxFile(archive.c_str(), false, nullptr, 0));
    ASSERT_TRUE(library.LoadOdxFile(file.c_str(), true));
    EXPECT_EQ(DescribeAll(library), (std::vector<std::string>{"BV*|Others:s(fromArchive)"}));
    NanoXML::TakeLog();
}

} // namespace
