// ODX and PDX files of the shared corpus through the ODX step: every ODX
// file builds with each queued reference linked or unresolved, the
// somersault ECUs match a table written by hand from the file, and
// references across files link only when the files are loaded together.
#include "diag/CDiagnoseLib.h"

#include "DiagCorpus.h"
#include "DiagModelCompare.h"
#include "OdxFixtures.h"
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

class OdxCorpusFile : public DiagCorpusFileTest {};

TEST_P(OdxCorpusFile, BuildsWithEveryReferenceLinkedOrUnresolved)
{
    CDiagnoseLib library;
    NanoXML::TakeLog();
    ASSERT_TRUE(library.LoadOdxFile(GetParam().c_str(), true)) << library.GetLog();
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

// The order a saved document keeps: classes by name, and the services of
// each class by name, each name in its written form, equal names in the
// order read.
void SortAsSaved(CDiagnoseLib& library)
{
    const auto byName = [](const auto& a, const auto& b) { return EncodeXmlText(a->name) < EncodeXmlText(b->name); };
    for (const auto& ecu : library.GetEcus()) {
        std::stable_sort(ecu->ClassesAsRead().begin(), ecu->ClassesAsRead().end(), byName);
        for (const auto& functionalClass : ecu->GetClassesAsRead()) {
            std::stable_sort(functionalClass->Services().begin(), functionalClass->Services().end(), byName);
        }
    }
}

TEST_P(OdxCorpusFile, BuildsWithoutCyclesAndSavesWhole)
{
    CDiagnoseLib original;
    ASSERT_TRUE(original.LoadOdxFile(GetParam().c_str(), true)) << original.GetLog();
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
    SortAsSaved(original);
    EXPECT_EQ(diagtest::DiffLibraries(original, restored), "");
    NanoXML::TakeLog();
}

INSTANTIATE_TEST_SUITE_P(Corpus, OdxCorpusFile, testing::ValuesIn(CorpusFiles("odx")), CorpusCaseName);

class PdxCorpusFile : public DiagCorpusFileTest {};

TEST_P(PdxCorpusFile, BuildsWithoutCyclesAndSavesWhole)
{
    CDiagnoseLib original;
    ASSERT_TRUE(original.LoadPdxFile(GetParam().c_str(), true, nullptr, 0)) << original.GetLog();
    const std::string log = original.GetLog();
    EXPECT_EQ(log.find("leads back to itself"), std::string::npos) << log;
    EXPECT_EQ(log.find("levels; not expanded"), std::string::npos) << log;

    testsupport::TemporaryFolder folder;
    const std::string saved = folder.File("saved.xml");
    ASSERT_TRUE(original.SaveAll(saved.c_str()));
    NanoXML document;
    ASSERT_TRUE(document.LoadFile(saved.c_str()));
    CDiagnoseLib restored;
    restored.AdoptDiagnoseLibElement(&document);
    restored.Build();
    SortAsSaved(original);
    EXPECT_EQ(diagtest::DiffLibraries(original, restored), "");
    NanoXML::TakeLog();
}

INSTANTIATE_TEST_SUITE_P(Corpus, PdxCorpusFile, testing::ValuesIn(CorpusFiles("pdx")), CorpusCaseName);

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

const char* const kSomersaultOdx = "odx/odxtools/extracted-from-pdx/somersault.odx-d";
const char* const kSomersaultPdx = "pdx/odxtools/examples/somersault.pdx";
const char* const kSpecReference = "CPS_ISO_15765_3_on_ISO_15765_2";

TEST(OdxCorpus, SomersaultAlone)
{
    const auto path = CorpusFolder() / kSomersaultOdx;
    if (!Exists(path)) {
        GTEST_SKIP() << path.string() << " absent: corpus test not run";
    }
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadOdxFile(path.string().c_str(), true));
    EXPECT_EQ(odxtest::DescribeAll(library), kSomersaultEcus);
    EXPECT_STREQ(library.GetSourceFormatVersion(), "ODX_2.2.0");
    EXPECT_TRUE(library.GetEcus()[0]->isBaseVariant);
    const auto references = FindReferences(library, "COMPARAM-SPEC-REF", kSpecReference);
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0]->GetLink(), nullptr);
    EXPECT_TRUE(references[0]->IsUnresolvedReference());
    NanoXML::TakeLog();
}

TEST(OdxCorpus, SomersaultArchive)
{
    const auto path = CorpusFolder() / kSomersaultPdx;
    if (!Exists(path)) {
        GTEST_SKIP() << path.string() << " absent: corpus test not run";
    }
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadPdxFile(path.string().c_str(), true, nullptr, 0)) << library.GetLog();
    EXPECT_EQ(odxtest::DescribeAll(library), kSomersaultEcus);
    const auto references = FindReferences(library, "COMPARAM-SPEC-REF", kSpecReference);
    ASSERT_EQ(references.size(), 1u);
    ASSERT_NE(references[0]->GetLink(), nullptr);
    EXPECT_EQ(references[0]->GetLink()->GetName(), "COMPARAM-SPEC");
    EXPECT_EQ(references[0]->GetLink()->GetAttribute("ID"), kSpecReference);
    EXPECT_FALSE(references[0]->IsUnresolvedReference());
    NanoXML::TakeLog();
}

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
