// Every DBC file of the corpus that loads comes back whole through a workspace
// file: loaded, saved as workspace, loaded into a new root, and then the two
// databases hold the same model and write the same DBC text.
#include "core/Quarvel.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"

#include "DbcModelCompare.h"
#include "DbcTestUtil.h"
#include "DbcWorkspaceTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> CorpusDbcFiles()
{
    std::vector<std::string> files;
    const fs::path root = fs::path(QUARVEL_CORPUS_DIR) / "dbc";
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (entry.is_regular_file(error) && extension == ".dbc") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class DbcWorkspaceCorpus : public ::testing::TestWithParam<std::string> {};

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
    const std::string workspace = folder.PathOf("all.xzel");
    ASSERT_TRUE(first.SaveWorkspace(workspace.c_str())) << first.GetLog();
    EXPECT_STREQ(first.GetLog(), "");
    EXPECT_TRUE(dbctest::WellFormed(workspace)) << workspace;

    Quarvel second;
    auto* restoredConfig = static_cast<NetConfig*>(second.CreateNetConfig());
    ASSERT_TRUE(second.LoadWorkspace(workspace.c_str())) << second.GetLog();
    ASSERT_EQ(restoredConfig->GetDataBaseCount(), 1u);
    auto* restored = dynamic_cast<NetConfigDbcFile*>(restoredConfig->GetDbcFile());
    ASSERT_NE(restored, nullptr);

    EXPECT_EQ(dbctest::DbcModelDifferences(*original, *restored), "");

    const std::string textA = folder.PathOf("a.dbc");
    const std::string textB = folder.PathOf("b.dbc");
    ASSERT_TRUE(original->SaveAs(textA.c_str()));
    ASSERT_TRUE(restored->SaveAs(textB.c_str()));
    const std::string bytesA = dbctest::ReadBytes(textA);
    EXPECT_FALSE(bytesA.empty());
    EXPECT_EQ(bytesA, dbctest::ReadBytes(textB));
}

INSTANTIATE_TEST_SUITE_P(Corpus, DbcWorkspaceCorpus, ::testing::ValuesIn(CorpusDbcFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string() + "_" +
                                                std::to_string(info.index);
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DbcWorkspaceCorpus);

} // namespace
