// The diagnostic files of the shared corpus park as they should: the PDX
// archive's ODX entries, every ODX file's "ODX" element and every CANdela
// file's "CANDELA" element. One test case per file.
#include "diag/CDiagnoseLib.h"

#include "DiagCorpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using diagtest::DiagCorpusFileTest;

// Lists the element names of the source element's direct children in child order, so that one
// comparison with an expected vector checks the number, the kind and the order of what was parked.
std::vector<std::string> ParkedNames(const CDiagnoseLib& library)
{
    std::vector<std::string> names;
    for (const NanoXML* child : library.GetSourceElement().GetChildren()) {
        names.push_back(child->GetName().str());
    }
    return names;
}

TEST(DiagnoseLibCorpus, SomersaultPdx)
{
    const std::string path = (diagtest::CorpusFolder() / "pdx/odxtools/examples/somersault.pdx").string();
    // The archive is optional: without it the test is skipped, not failed.
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << path << " is absent: corpus test not run";
    }
    CDiagnoseLib library;
    // In archive order. The first and the last entry are no ODX files, the seven between them are,
    // and the index arithmetic below relies on that layout.
    const std::vector<std::string> entries = {
        "jobs.py",
        "somersault.odx-d",
        "ISO_15765_3_on_ISO_15765_2.odx-c",
        "ISO_11898_2_DWCAN.odx-cs",
        "ISO_11898_3_DWFTCAN.odx-cs",
        "ISO_15765_2.odx-cs",
        "ISO_15765_3.odx-cs",
        "SAE_J2411_SWCAN.odx-cs",
        "index.xml",
    };
    ASSERT_EQ(library.GetPdxEntryCount(path.c_str()), entries.size());
    for (uint32_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(library.GetPdxEntryName(path.c_str(), i), entries[i]) << i;
    }
    ASSERT_TRUE(library.LoadPdxFile(path.c_str(), false, nullptr, 0)) << library.GetLog();
    const std::string log = library.GetLog();
    // 26 is the length of the expected line: 24 characters up to the 7, then CR and LF. The
    // comparison therefore also shows that nothing is logged after the count.
    EXPECT_EQ(log.substr(log.size() - 26), "ODX count in PDX file: 7\r\n");
    // Must be an ASSERT: the loop below takes children 0 to 6 without checking that they exist.
    ASSERT_EQ(ParkedNames(library), std::vector<std::string>(7, "ODX"));
    // The offset of one steps over jobs.py: child 0 belongs to entries[1], somersault.odx-d, and
    // child 6 to entries[7], SAE_J2411_SWCAN.odx-cs.
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(library.GetSourceElement().GetChild(i)->GetAttribute("DiagnoseLibSrc"), path + "/" + entries[i + 1]);
    }
    // The load above was told not to build, so the build runs here as a step of its own on the
    // seven parked elements.
    EXPECT_TRUE(library.Build());
}

// Adds nothing to its base. A type of its own gives the suite its own name, so that it can be
// instantiated with the ODX files alone.
class DiagnoseLibOdxCorpus : public DiagCorpusFileTest {};

TEST_P(DiagnoseLibOdxCorpus, ParksOneOdxElement)
{
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadOdxFile(GetParam().c_str(), false)) << library.GetLog();
    EXPECT_EQ(ParkedNames(library), std::vector<std::string>{"ODX"});
    EXPECT_EQ(library.GetSourceElement().GetChild(0)->GetAttribute("DiagnoseLibSrc"), GetParam());
    // A single file that loads leaves the log empty, unlike an archive, which logs its entries and
    // their count.
    EXPECT_STREQ(library.GetLog(), "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, DiagnoseLibOdxCorpus, testing::ValuesIn(diagtest::CorpusFiles("odx")),
                         diagtest::CorpusCaseName);

class DiagnoseLibCandelaCorpus : public DiagCorpusFileTest {};

TEST_P(DiagnoseLibCandelaCorpus, ParksOneCandelaElement)
{
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadCandelaFile(GetParam().c_str(), false)) << library.GetLog();
    EXPECT_EQ(ParkedNames(library), std::vector<std::string>{"CANDELA"});
    EXPECT_STREQ(library.GetLog(), "");
    // The ODX reader finds nothing of its kind in it.
    CDiagnoseLib odx;
    // Runs on a second library, because the first already holds the CANDELA element and its child
    // count could not show that this load parked nothing.
    EXPECT_FALSE(odx.LoadOdxFile(GetParam().c_str(), false));
    EXPECT_EQ(odx.GetSourceElement().GetChildCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DiagnoseLibCandelaCorpus, testing::ValuesIn(diagtest::CorpusFiles("cdd")),
                         diagtest::CorpusCaseName);

} // namespace
