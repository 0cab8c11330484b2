// ODX and PDX files of the shared corpus through the ODX step: every file
// builds with each queued reference linked or unresolved, without a cycle
// warning, and comes back whole through a saved DiagnoseLib document; the
// somersault description, alone and in its archive, matches tables written
// by hand from the file (variants, classes, every service's identifier,
// request parameters and request bytes, the cases of its table parameters);
// every layer that an independent reader lists holds the services it lists,
// with their identifiers, constant request bytes and response parameters;
// references across files link only when the files are loaded together.
#include "diag/CDiagnoseLib.h"

#include "DiagCorpus.h"
#include "DiagModelCompare.h"
#include "OdxFixtures.h"
#include "OdxParamFixture.h"
#include "support/TemporaryFolder.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using diagtest::CorpusCaseName;
using diagtest::CorpusFiles;
using diagtest::CorpusFolder;
using diagtest::DiagCorpusFileTest;
using diagtest::EncodedRequest;

// Every element below the library's documents named tag whose "ID-REF" is idRef.
std::vector<const NanoXML*> FindReferences(const CDiagnoseLib& library, const std::string& tag,
                                           const std::string& idRef)
{
    std::vector<const NanoXML*> found;
    std::vector<const NanoXML*> pending{&library.GetSourceElement()};
    while (!pending.empty()) {
        const NanoXML* element = pending.back();
        pending.pop_back();
        if (element->GetName() == tag && element->GetAttribute("ID-REF") == idRef) {
            found.push_back(element);
        }
        for (const NanoXML* child : element->GetChildren()) {
            pending.push_back(child);
        }
    }
    return found;
}

bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The ODX files and the PDX archives of the corpus as one table: the
// loader follows the extension.
std::vector<std::string> OdxAndPdxFiles()
{
    std::vector<std::string> files;
    for (const char* folder : {"odx", "pdx"}) {
        for (std::string& path : CorpusFiles(folder)) {
            if (!path.empty()) {
                files.push_back(std::move(path));
            }
        }
    }
    if (files.empty()) {
        files.emplace_back();
    }
    return files;
}

bool IsPdx(const std::string& path)
{
    return std::filesystem::path(path).extension() == ".pdx";
}

bool Load(CDiagnoseLib& library, const std::string& path)
{
    return IsPdx(path) ? library.LoadPdxFile(path.c_str(), true, nullptr, 0)
                       : library.LoadOdxFile(path.c_str(), true);
}

class OdxCorpusFile : public DiagCorpusFileTest {};

TEST_P(OdxCorpusFile, BuildsWithEveryReferenceLinkedOrUnresolved)
{
    CDiagnoseLib library;
    NanoXML::TakeLog();
    ASSERT_TRUE(Load(library, GetParam())) << library.GetLog();
    const NanoXML& documents = library.GetSourceElement();
    const size_t queued = odxtest::CountFlagged(&documents, NanoXmlFlags::Reference);
    const size_t unresolved = odxtest::CountFlagged(&documents, NanoXmlFlags::Unresolved);
    std::vector<const NanoXML*> pending{&documents};
    while (!pending.empty()) {
        const NanoXML* element = pending.back();
        pending.pop_back();
        if (element->IsReference()) {
            EXPECT_NE(element->GetLink() != nullptr, element->IsUnresolvedReference()) << element->GetXPath("");
        }
        for (const NanoXML* child : element->GetChildren()) {
            pending.push_back(child);
        }
    }
    // The counts of the log line, when a container gave one, cover them all.
    const std::string log = library.GetLog();
    const size_t at = log.find("NEW: Resolved REFS:");
    if (at != std::string::npos) {
        unsigned long resolvedCount = 0;
        unsigned long unresolvedCount = 0;
        ASSERT_EQ(std::sscanf(log.c_str() + at, "NEW: Resolved REFS:%lu Unresolved REFS:%lu", &resolvedCount,
                              &unresolvedCount),
                  2);
        EXPECT_EQ(resolvedCount + unresolvedCount, queued);
        EXPECT_EQ(unresolvedCount, unresolved);
    }
    NanoXML::TakeLog();
}

TEST_P(OdxCorpusFile, BuildsWithoutCyclesAndSavesWhole)
{
    CDiagnoseLib original;
    ASSERT_TRUE(Load(original, GetParam())) << original.GetLog();
    const std::string log = original.GetLog();
    EXPECT_EQ(log.find("leads back to itself"), std::string::npos) << log;
    EXPECT_EQ(log.find("levels; not expanded"), std::string::npos) << log;
    EXPECT_EQ(log.find("parameters and value-table entries; the rest is not read"), std::string::npos) << log;

    testsupport::TemporaryFolder folder;
    const std::string saved = folder.File("saved.xml");
    ASSERT_TRUE(original.SaveAll(saved.c_str()));
    NanoXML document;
    ASSERT_TRUE(document.LoadFile(saved.c_str()));
    CDiagnoseLib restored;
    restored.AdoptDiagnoseLibElement(&document);
    restored.Build();
    EXPECT_EQ(diagtest::DiffLibraries(original, restored), "");
    NanoXML::TakeLog();
}

// ---- Against the table of an independent reader ------------------------------------------

// One service of a layer as the table lists it: the request's constant
// prefix as lower-case hex ("-" for none) and the parameter names of the
// first positive response joined by "," ("-" for none).
struct ExpectedService {
    std::string name;
    std::string prefix;
    std::string responseParams;
};

// One layer: its kind, its services (inherited ones included) sorted and
// joined by ",", and the rows of its services.
struct ExpectedLayer {
    std::string name;
    std::string kind;
    size_t serviceCount = 0;
    std::string services;
    std::vector<ExpectedService> rows;
};

// The layers that odx-odxtools.tsv lists for the corpus file at path; false
// when the table is absent.
bool ReadExpectedLayers(const std::string& path, std::vector<ExpectedLayer>& layers)
{
    std::vector<std::vector<std::string>> table;
    if (!diagtest::ReadExpectedRows("odx-odxtools.tsv", path, table)) {
        return false;
    }
    for (const std::vector<std::string>& fields : table) {
        if (fields.size() < 6) {
            continue;
        }
        if (fields[1] == "layer") {
            layers.push_back({fields[2], fields[3], std::stoul(fields[4]), fields[5], {}});
        } else if (fields[1] == "service" && !layers.empty() && layers.back().name == fields[2]) {
            layers.back().rows.push_back({fields[3], fields[4], fields[5]});
        }
    }
    return true;
}

const CECU* FindEcu(const CDiagnoseLib& library, const std::string& name)
{
    for (const auto& ecu : library.GetEcus()) {
        if (ecu->shortName == name) {
            return ecu.get();
        }
    }
    return nullptr;
}

std::vector<CUDSService*> ServicesOf(const CECU& ecu)
{
    std::vector<CUDSService*> services;
    for (const auto& functionalClass : ecu.GetClassesAsRead()) {
        for (const auto& service : functionalClass->GetServices()) {
            services.push_back(service.get());
        }
    }
    return services;
}

// The first element below root named tag whose "ID" is id.
const NanoXML* FindElementById(const NanoXML& root, const std::string& tag, const std::string& id)
{
    std::vector<const NanoXML*> pending{&root};
    while (!pending.empty()) {
        const NanoXML* element = pending.back();
        pending.pop_back();
        if (element->GetName() == tag && element->GetAttribute("ID") == id) {
            return element;
        }
        const auto& children = element->GetChildren();
        for (size_t i = children.size(); i > 0; --i) {
            pending.push_back(children[i - 1]);
        }
    }
    return nullptr;
}

// The bytes of the request's coded constants from its start: the file's
// leading PARAMs of type CODED-CONST, each found in the model by name, give
// the bytes they reach; those bytes of the encoded request as lower-case hex,
// "-" when the request starts with another kind of parameter.
std::string ConstantPrefix(const CDiagnoseLib& library, const CUDSService& service)
{
    if (service.GetRequests().empty()) {
        return "(no request)";
    }
    CUDSFunction& request = *service.GetRequests()[0];
    const NanoXML* element = FindElementById(library.GetSourceElement(), "REQUEST", request.odxId.str());
    const NanoXML* params = element != nullptr ? element->FindChild(std::string_view("PARAMS")) : nullptr;
    if (params == nullptr) {
        return "(no REQUEST " + request.odxId + ")";
    }
    uint64_t bytes = 0;
    for (const NanoXML* param : params->GetChildren()) {
        if (param->GetAttribute("xsi:type") != "CODED-CONST") {
            break;
        }
        const NanoXML* longName = param->FindChild(std::string_view("LONG-NAME"));
        const NanoXML* shortName = param->FindChild(std::string_view("SHORT-NAME"));
        std::string name = longName != nullptr ? longName->GetText() : std::string();
        if (name.empty() && shortName != nullptr) {
            name = shortName->GetText();
        }
        const IParam* model = request.FindParamByName(name.c_str());
        if (model == nullptr) {
            return "(no parameter " + name + ")";
        }
        bytes = std::max<uint64_t>(bytes, model->GetBytePosition() +
                                              (uint64_t(model->GetBitPosition()) + model->GetBitLength() + 7) / 8);
    }
    if (bytes == 0) {
        return "-";
    }
    std::vector<unsigned char> encoded(std::max<size_t>(request.Encode(nullptr, 0), bytes), 0);
    request.Encode(encoded.data(), encoded.size());
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes; ++i) {
        text += digits[encoded[i] >> 4];
        text += digits[encoded[i] & 15];
    }
    return text;
}

std::string ResponseParamNames(const CUDSService& service)
{
    if (service.GetPositiveResponses().empty() || service.GetPositiveResponses()[0]->GetParams().empty()) {
        return "-";
    }
    std::string names;
    for (const auto& param : service.GetPositiveResponses()[0]->GetParams()) {
        names += (names.empty() ? "" : ",") + param->name;
    }
    return names;
}

// Every layer the independent reader lists for the file is the ECU of the
// same name with the same services (inherited ones included), each with the
// service id and the constant bytes of the listed prefix and the listed
// parameters of its first positive response, in that order. A layer that is
// no base or ECU variant (a protocol) gives no ECU and must list no service.
TEST_P(OdxCorpusFile, ServicesAsTheIndependentReaderListsThem)
{
    std::vector<ExpectedLayer> layers;
    if (!ReadExpectedLayers(GetParam(), layers)) {
        GTEST_SKIP() << "odx-odxtools.tsv is absent: comparison not run";
    }
    const std::string file = diagtest::CorpusRelative(GetParam());
    if (layers.empty()) {
        GTEST_SKIP() << "the table lists no layer of " << file;
    }
    CDiagnoseLib library;
    ASSERT_TRUE(Load(library, GetParam())) << library.GetLog();
    for (const ExpectedLayer& layer : layers) {
        SCOPED_TRACE(file + ", layer " + layer.name);
        const CECU* ecu = FindEcu(library, layer.name);
        if (ecu == nullptr) {
            EXPECT_NE(layer.kind, "BASE-VARIANT");
            EXPECT_NE(layer.kind, "ECU-VARIANT");
            EXPECT_EQ(layer.serviceCount, 0u);
            continue;
        }
        EXPECT_EQ(ecu->isBaseVariant, layer.kind == "BASE-VARIANT");
        const std::vector<CUDSService*> services = ServicesOf(*ecu);
        std::vector<std::string> names;
        for (const CUDSService* service : services) {
            names.push_back(service->name.str());
        }
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names) {
            joined += (joined.empty() ? "" : ",") + name;
        }
        EXPECT_EQ(services.size(), layer.serviceCount);
        EXPECT_EQ(joined, layer.services);
        for (const ExpectedService& row : layer.rows) {
            SCOPED_TRACE("service " + row.name);
            const auto found = std::find_if(services.begin(), services.end(),
                                            [&row](const CUDSService* service) { return service->name == row.name; });
            ASSERT_NE(found, services.end());
            CUDSService& service = **found;
            const uint8_t serviceId =
                row.prefix == "-" ? 0 : static_cast<uint8_t>(std::stoul(row.prefix.substr(0, 2), nullptr, 16));
            EXPECT_EQ(service.GetServiceId(), serviceId);
            EXPECT_EQ(ConstantPrefix(library, service), row.prefix);
            EXPECT_EQ(ResponseParamNames(service), row.responseParams);
        }
    }
    NanoXML::TakeLog();
}

INSTANTIATE_TEST_SUITE_P(Corpus, OdxCorpusFile, testing::ValuesIn(OdxAndPdxFiles()), CorpusCaseName);

// The three variants of the somersault description, written by hand from
// the file. The ECU variants name their base variant by a PARENT-REF without
// DOCREF, which finds it in the same document: the lazy variant inherits
// every service but the two it lists as not inherited; the assiduous one
// inherits all and adds its headstand.
const std::vector<std::string> kSomersaultEcus = {
    "somersault_base_variant*"
    "|Session:session_start(start_session),session_stop(stop_session)"
    "|Flip:do_forward_flips(do_forward_flips),do_backward_flips(do_backward_flips)"
    "|Others:tester_present(tester_present),set_operation_params(set_operation_params),"
    "report_status(report_status),schroedinger(schroedinger_request)",
    "somersault_lazy"
    "|Session:session_start(start_session),session_stop(stop_session)"
    "|Flip:do_forward_flips(do_forward_flips)"
    "|Others:tester_present(tester_present),report_status(report_status),schroedinger(schroedinger_request)",
    "somersault_assiduous"
    "|Session:session_start(start_session),session_stop(stop_session)"
    "|Flip:do_forward_flips(do_forward_flips),do_backward_flips(do_backward_flips)"
    "|Others:headstand(do_headstand),tester_present(tester_present),set_operation_params(set_operation_params),"
    "report_status(report_status),schroedinger(schroedinger_request)",
};

// The services of the base variant and the headstand, written by hand from
// the file: the service identifier is the coded value of the first request
// parameter; a VALUE parameter without a coded value encodes as zero. The
// schroedinger request starts with such a VALUE parameter, so its
// identifier is 0. The headstand's DOP-REF without DOCREF finds the
// duration of the base variant: one byte. The inherited services of the ECU
// variants encode as those of the base variant.
struct SomersaultService {
    size_t ecu;
    const char* functionalClass;
    const char* name;
    uint8_t serviceId;
    size_t requestParams;
    const char* request;
};

const SomersaultService kSomersaultServices[] = {
    {0, "Session", "session_start", 0x10, 3, "10 00 00 "},
    {0, "Session", "session_stop", 0x10, 2, "10 01 "},
    {0, "Flip", "do_forward_flips", 0xBA, 3, "BA 00 00 "},
    {0, "Flip", "do_backward_flips", 0xBB, 3, "BB 00 00 "},
    {0, "Others", "tester_present", 0x3E, 2, "3E 00 "},
    {0, "Others", "set_operation_params", 0xBD, 2, "BD 00 "},
    {0, "Others", "report_status", 0x22, 2, "22 00 "},
    {0, "Others", "schroedinger", 0x00, 1, "00 "},
    {2, "Others", "headstand", 0x03, 2, "03 00 "},
};

// Services of the three variants: 8, 6 and 9.
constexpr size_t kSomersaultServiceCount = 23;

// The positive response of report_status: a TABLE-KEY whose value table
// holds the rows of the table (long names, KEY ranges) and a TABLE-STRUCT
// with one case per row: a data object, or a structure of three PARAMs. The
// TABLE-STRUCT has no BYTE-POSITION and follows the key at byte 4, as do the
// members of the Backward Flips structure, which follow one another.
const char* const kStatusReport =
    "sid @0.0/8 A_UINT32:5 [0:0] =98"
    " | dizzyness_level @1.0/8 A_UINT32:5 [0:0]"
    " | happiness_level @2.0/8 A_UINT32:5 [0:0]"
    " | last_pos_response_key @3.0/8 UINT8:1 key {No Flips Done Yet 0..0; Forward Flips Grudgingly Done 3..3;"
    " Forward Flips Happily Done 5..5; Backward Flips 10..10}"
    " | last_pos_response @4.0/8 UINT8:1 cond <No Flips Done Yet @0.0/8 A_UINT32:5 [0:0];"
    " Forward Flips Grudgingly Done @0.0/24 UINT32:5 (sid @0.0/8 A_UINT32:5 [0:0] =250;"
    " num_flips_done @1.0/8 UINT8:1; sault_time @2.0/8 A_UINT32:5 [0:0] =255);"
    " Forward Flips Happily Done @0.0/24 UINT32:5 (sid @0.0/8 A_UINT32:5 [0:0] =250;"
    " num_flips_done @1.0/8 UINT8:1; yeha_level @2.0/8 A_UINT32:5 [0:0]);"
    " Backward Flips @0.0/24 UINT32:5 (sid @0.0/8 A_UINT32:5 [0:0] =251;"
    " num_flips_done @1.0/8 A_UINT32:5 [0:0]; grumpiness_level @2.0/8 A_UINT32:5 [0:0])>";

CUDSService* FindService(const CECU& ecu, const std::string& className, const std::string& name)
{
    for (const auto& functionalClass : ecu.GetClassesAsRead()) {
        if (functionalClass->name != className) {
            continue;
        }
        for (const auto& service : functionalClass->GetServices()) {
            if (service->name == name) {
                return service.get();
            }
        }
    }
    return nullptr;
}

const char* const kSpecReference = "CPS_ISO_15765_3_on_ISO_15765_2";

// The somersault description alone and inside its archive: the same model;
// only the archive holds the COMPARAM-SPEC its protocol refers to.
struct SomersaultFile {
    const char* path;
    bool specLinked;
};

class SomersaultCorpus : public testing::TestWithParam<SomersaultFile> {
protected:
    void SetUp() override
    {
        const auto path = CorpusFolder() / GetParam().path;
        if (!Exists(path)) {
            GTEST_SKIP() << path.string() << " absent: corpus test not run";
        }
        ASSERT_TRUE(Load(library_, path.string())) << library_.GetLog();
        NanoXML::TakeLog();
    }

    CDiagnoseLib library_;
};

TEST_P(SomersaultCorpus, VariantsClassesAndServices)
{
    EXPECT_EQ(odxtest::DescribeAll(library_), kSomersaultEcus);
    EXPECT_STREQ(library_.GetSourceFormatVersion(), "ODX_2.2.0");
    ASSERT_EQ(library_.GetEcus().size(), 3u);
    EXPECT_TRUE(library_.GetEcus()[0]->isBaseVariant);
    EXPECT_EQ(odxtest::ReaderNotes(library_.GetLog()), "");
    const auto references = FindReferences(library_, "COMPARAM-SPEC-REF", kSpecReference);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0]->IsUnresolvedReference(), !GetParam().specLinked);
    if (GetParam().specLinked) {
        ASSERT_NE(references[0]->GetLink(), nullptr);
        EXPECT_EQ(references[0]->GetLink()->GetName(), "COMPARAM-SPEC");
        EXPECT_EQ(references[0]->GetLink()->GetAttribute("ID"), kSpecReference);
    } else {
        EXPECT_EQ(references[0]->GetLink(), nullptr);
    }
}

TEST_P(SomersaultCorpus, EveryServiceEncodesItsRequest)
{
    ASSERT_EQ(library_.GetEcus().size(), 3u);
    for (const SomersaultService& expected : kSomersaultServices) {
        CUDSService* service =
            FindService(*library_.GetEcus()[expected.ecu], expected.functionalClass, expected.name);
        ASSERT_NE(service, nullptr) << expected.name;
        EXPECT_EQ(service->GetServiceId(), expected.serviceId) << expected.name;
        ASSERT_EQ(service->GetRequests().size(), 1u) << expected.name;
        EXPECT_EQ(service->GetRequests()[0]->GetParams().size(), expected.requestParams) << expected.name;
        EXPECT_EQ(EncodedRequest(*service), expected.request) << expected.name;
    }
    size_t services = 0;
    for (const auto& ecu : library_.GetEcus()) {
        for (const auto& functionalClass : ecu->GetClassesAsRead()) {
            services += functionalClass->GetServices().size();
            for (const auto& service : functionalClass->GetServices()) {
                const CUDSService* inBase =
                    FindService(*library_.GetEcus()[0], functionalClass->name, service->name.str());
                if (ecu.get() != library_.GetEcus()[0].get() && inBase != nullptr) {
                    EXPECT_EQ(EncodedRequest(*service), EncodedRequest(*inBase)) << ecu->shortName << " " << service->name;
                }
            }
        }
    }
    EXPECT_EQ(services, kSomersaultServiceCount);
}

TEST_P(SomersaultCorpus, TableKeyAndTableStructShowTheirCases)
{
    ASSERT_FALSE(library_.GetEcus().empty());
    const CUDSService* service = FindService(*library_.GetEcus()[0], "Others", "report_status");
    ASSERT_NE(service, nullptr);
    ASSERT_EQ(service->GetPositiveResponses().size(), 1u);
    const CUDSFunction* response = service->GetPositiveResponses()[0].get();
    EXPECT_EQ(response->name, "status_report");
    EXPECT_EQ(odxtest::DescribeParams(response), kStatusReport);
}

std::string SomersaultCaseName(const testing::TestParamInfo<SomersaultFile>& info)
{
    return IsPdx(info.param.path) ? "Archive" : "Alone";
}

INSTANTIATE_TEST_SUITE_P(Corpus, SomersaultCorpus,
                         testing::Values(SomersaultFile{"odx/odxtools/extracted-from-pdx/somersault.odx-d", false},
                                         SomersaultFile{"pdx/odxtools/examples/somersault.pdx", true}),
                         SomersaultCaseName);

TEST(OdxCorpus, DoipFilesTogetherAndAlone)
{
    const auto folder = CorpusFolder() / "odx/classic-diagnostic-adapter/testcontainer/odx/base";
    if (!Exists(folder)) {
        GTEST_SKIP() << folder.string() << " absent: corpus test not run";
    }
    const char* const files[] = {"DMC_DoIP.odx-d", "ISO_13400_2.odx-cs", "ISO_14229_5.odx-cs",
                                 "ISO_14229_5_on_ISO_13400_2.odx-c", "UDS_Ethernet_DoIP.odx-d",
                                 "UDS_Ethernet_DoIP_DOBT.odx-d"};
    const std::string comparam = "ISO_13400_2.CP_DoIPLogicalTesterAddress";
    {
        CDiagnoseLib library;
        for (size_t i = 0; i < std::size(files); ++i) {
            const std::string path = (folder / files[i]).string();
            ASSERT_TRUE(library.LoadOdxFile(path.c_str(), i + 1 == std::size(files))) << path;
        }
        const auto references = FindReferences(library, "COMPARAM-REF", comparam);
        ASSERT_EQ(references.size(), 3u);
        for (const NanoXML* reference : references) {
            ASSERT_NE(reference->GetLink(), nullptr);
            EXPECT_EQ(reference->GetLink()->GetName(), "COMPARAM");
            EXPECT_EQ(reference->GetLink()->GetAttribute("ID"), comparam);
        }
    }
    CDiagnoseLib alone;
    ASSERT_TRUE(alone.LoadOdxFile((folder / "UDS_Ethernet_DoIP.odx-d").string().c_str(), true));
    const auto references = FindReferences(alone, "COMPARAM-REF", comparam);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0]->GetLink(), nullptr);
    EXPECT_TRUE(references[0]->IsUnresolvedReference());
    NanoXML::TakeLog();
}

} // namespace
