// ODX and PDX files of the shared corpus through the ODX step: every file
// builds with each queued reference linked or unresolved, without a cycle
// warning, and comes back whole through a saved DiagnoseLib document; the
// somersault description, alone and in its archive, matches tables written
// by hand from the file (variants, classes, every service's identifier,
// request parameters and request bytes, the cases of its table parameters);
// references across files link only when the files are loaded together.
#include "diag/CDiagnoseLib.h"

#include "DiagCorpus.h"
#include "DiagModelCompare.h"
#include "OdxFixtures.h"
#include "OdxParamFixture.h"
#include "support/TemporaryFolder.h"
#include "util/TextUtil.h"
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

INSTANTIATE_TEST_SUITE_P(Corpus, OdxCorpusFile, testing::ValuesIn(OdxAndPdxFiles()), CorpusCaseName);

// The three variants of the somersault description, written by hand from
// the file. Its references without DOCREF find only IDs of their own layer,
// so the lazy variant's PARENT-REF to the base variant stays unresolved and
// the lazy variant has no services.
const std::vector<std::string> kSomersaultEcus = {
    "somersault_base_variant*"
    "|Session:session_start(start_session),session_stop(stop_session)"
    "|Flip:do_forward_flips(do_forward_flips),do_backward_flips(do_backward_flips)"
    "|Others:tester_present(tester_present),set_operation_params(set_operation_params),"
    "report_status(report_status),schroedinger(schroedinger_request)",
    "somersault_lazy",
    "somersault_assiduous|Others:headstand(do_headstand)",
};

// Every service of the somersault description, written by hand from the
// file: the service identifier is the coded value of the first request
// parameter; a VALUE parameter without a coded value encodes as zero. The
// schroedinger request starts with such a VALUE parameter, so its
// identifier is 0. The headstand's DOP-REF into the base variant has no
// DOCREF and stays unresolved: its "duration" is one byte by default.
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

// The positive response of report_status: a TABLE-KEY whose value table
// holds the rows of the table (long names, KEY ranges) and a TABLE-STRUCT
// with one case per row: a data object, or a structure of three PARAMs. The
// build sorts the parameters by position (stable); the TABLE-STRUCT has no
// BYTE-POSITION, reads as position 0 and so follows the sid.
const char* const kStatusReport =
    "sid @0.0/8 A_UINT32:5 [0:0] =98"
    " | last_pos_response @0.0/8 UINT8:1 cond <No Flips Done Yet @0.0/8 A_UINT32:5 [0:0];"
    " Forward Flips Grudgingly Done @0.0/24 UINT32:5 (sid @0.0/8 A_UINT32:5 [0:0] =250;"
    " num_flips_done @1.0/8 UINT8:1; sault_time @2.0/8 A_UINT32:5 [0:0]);"
    " Forward Flips Happily Done @0.0/24 UINT32:5 (sid @0.0/8 A_UINT32:5 [0:0] =250;"
    " num_flips_done @1.0/8 UINT8:1; yeha_level @2.0/8 A_UINT32:5 [0:0]);"
    " Backward Flips @0.0/24 UINT32:5 (sid @0.0/8 A_UINT32:5 [0:0] =251;"
    " num_flips_done @0.0/8 A_UINT32:5 [0:0]; grumpiness_level @0.0/8 A_UINT32:5 [0:0])>"
    " | dizzyness_level @1.0/8 A_UINT32:5 [0:0]"
    " | happiness_level @2.0/8 A_UINT32:5 [0:0]"
    " | last_pos_response_key @3.0/8 UINT8:1 key {No Flips Done Yet 0..0; Forward Flips Grudgingly Done 3..3;"
    " Forward Flips Happily Done 5..5; Backward Flips 10..10}";

std::string EncodedRequest(const CUDSService& service)
{
    if (service.GetRequests().empty()) {
        return "none";
    }
    unsigned char bytes[256] = {};
    const size_t length = service.GetRequests()[0]->Encode(bytes, sizeof bytes);
    std::string text;
    for (size_t i = 0; i < length && i < sizeof bytes; ++i) {
        text += ByteToHex(bytes[i]);
    }
    return text;
}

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
    EXPECT_EQ(odxtest::ReaderNotes(library_.GetLog()),
              "ODX Warning: unresolved DOP-REF of \"duration\" : with ID=\"somersault.DOP.duration\" \r\n");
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
        }
    }
    EXPECT_EQ(services, std::size(kSomersaultServices));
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
