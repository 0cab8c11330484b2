// Every DBC file of the corpus that loads comes back whole through a workspace
// file: loaded, saved as workspace, loaded into a new root, and then the two
// databases hold the same model and write the same DBC text. The streamed
// workspace file has the bytes of the element tree written whole.
#include "core/Quarvel.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"
#include "xml/NanoXML.h"

#include "DbcCorpus.h"
#include "DbcModelCompare.h"
#include "DbcTestUtil.h"
#include "DbcWorkspaceTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DbcWorkspaceCorpus : public dbctest::DbcCorpusFileTest {};

TEST_P(DbcWorkspaceCorpus, ComesBackWholeThroughAWorkspace)
{
    Quarvel first;
    auto* config = static_cast<NetConfig*>(first.CreateNetConfig());
    const NetLoadResult loaded = config->LoadDbc(GetParam().c_str());
    if (loaded != NetLoadResult::Ok && loaded != NetLoadResult::OkWithUnresolvedReferences) {
        GTEST_SKIP() << "does not load (" << static_cast<int>(loaded) << "): " << GetParam();
    }
    auto* original = dynamic_cast<NetConfigDbcFile*>(config->GetDbcFile());
    ASSERT_NE(original, nullptr);

    dbctest::TempFolder folder;
    const std::string workspace = folder.File("all.xzel");
    ASSERT_TRUE(first.SaveWorkspace(workspace.c_str())) << first.GetLog();
    EXPECT_STREQ(first.GetLog(), "");
    EXPECT_TRUE(dbctest::WellFormed(workspace)) << workspace;
    // The file is written piece by piece; its bytes are those of the whole tree.
    NanoXML document;
    document.name = "XZEL";
    document.NewChild("Quarvel", "", 0)->AddChild(config->WriteXml().release());
    const std::string tree = folder.File("tree.xzel");
    ASSERT_TRUE(document.SaveFile(tree.c_str()));
    EXPECT_EQ(dbctest::ReadBytes(workspace), dbctest::ReadBytes(tree));

    Quarvel second;
    auto* restoredConfig = static_cast<NetConfig*>(second.CreateNetConfig());
    ASSERT_TRUE(second.LoadWorkspace(workspace.c_str())) << second.GetLog();
    ASSERT_EQ(restoredConfig->GetDataBaseCount(), 1u);
    auto* restored = dynamic_cast<NetConfigDbcFile*>(restoredConfig->GetDbcFile());
    ASSERT_NE(restored, nullptr);

    EXPECT_EQ(dbctest::DbcModelDifferences(*original, *restored), "");

    const std::string textA = folder.File("a.dbc");
    const std::string textB = folder.File("b.dbc");
    ASSERT_TRUE(original->SaveAs(textA.c_str()));
    ASSERT_TRUE(restored->SaveAs(textB.c_str()));
    const std::string bytesA = dbctest::ReadBytes(textA);
    EXPECT_FALSE(bytesA.empty());
    EXPECT_EQ(bytesA, dbctest::ReadBytes(textB));
}

INSTANTIATE_TEST_SUITE_P(Corpus, DbcWorkspaceCorpus, ::testing::ValuesIn(dbctest::CorpusDbcFiles()),
                         dbctest::CorpusCaseName);

} // namespace
