// Every ARXML file of the shared corpus loaded into the SOME/IP service
// database, one case per file, and all of them together; loaded in several
// calls as in one; the ECUs and PDU groups of known files. Skipped with a
// message when the corpus is absent.
#include "EthernetFixtures.h"
#include "SomeIpModelDump.h"

#include "quarvel/ICluster.h"
#include "quarvel/IEcu.h"
#include "quarvel/INode.h"
#include "quarvel/ITzoConfig.h"
#include "someip/CArxmlDatabase.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

using someiptest::GroupNames;
using someiptest::PduNames;

namespace {

namespace fs = std::filesystem;

fs::path CorpusFolder()
{
    return fs::path(QUARVEL_CORPUS_DIR) / "arxml";
}

// Every .arxml file below the corpus folder, relative and sorted; one empty
// entry when there is none, so that an absent corpus shows as one skip.
std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(CorpusFolder(), error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".arxml" && it->is_regular_file(error)) {
            files.push_back(it->path().lexically_relative(CorpusFolder()).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        files.emplace_back();
    }
    return files;
}

std::string CaseName(const testing::TestParamInfo<std::string>& info)
{
    if (info.param.empty()) {
        return "CorpusAbsent";
    }
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

bool LoadPaths(CArxmlDatabase& database, const std::vector<std::string>& paths)
{
    std::vector<const char*> pointers;
    for (const std::string& path : paths) {
        pointers.push_back(path.c_str());
    }
    return database.Load(pointers.data(), pointers.size());
}

bool Load(CArxmlDatabase& database, const std::vector<std::string>& relativePaths)
{
    std::vector<std::string> paths;
    for (const std::string& relative : relativePaths) {
        paths.push_back((CorpusFolder() / relative).string());
    }
    return LoadPaths(database, paths);
}

// The dump of a database that loaded the paths in two calls, the first
// with the paths before split.
std::string DumpOfTwoCalls(const std::vector<std::string>& paths, size_t split)
{
    CArxmlDatabase database;
    LoadPaths(database, std::vector<std::string>(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(split)));
    LoadPaths(database, std::vector<std::string>(paths.begin() + static_cast<std::ptrdiff_t>(split), paths.end()));
    return someiptest::DumpModel(database);
}

std::string DumpOfOneCall(const std::vector<std::string>& paths)
{
    CArxmlDatabase database;
    LoadPaths(database, paths);
    return someiptest::DumpModel(database);
}

#define SKIP_WITHOUT(path)                                                                                   \
    if (!fs::exists(CorpusFolder() / (path))) {                                                              \
        GTEST_SKIP() << "corpus file " << (CorpusFolder() / (path)).string() << " is absent";              \
    }

class DatabaseCorpus : public testing::TestWithParam<std::string> {};

TEST_P(DatabaseCorpus, LoadsAloneIntoAFreshDatabase)
{
    if (GetParam().empty()) {
        GTEST_SKIP() << "no ARXML corpus below " << CorpusFolder().string();
    }
    CArxmlDatabase database;
    // Broken files may fail; none may crash, and what loaded is listed.
    const bool loaded = Load(database, {GetParam()});
    EXPECT_EQ(database.GetLoadedFileCount(), loaded ? 1u : 0u);
    if (!loaded) {
        EXPECT_NE(std::string(database.GetLog()).find("ERROR: Not possible to load ARXML file"), std::string::npos);
    }
    for (size_t i = 0; i < database.GetEcuCount(); ++i) {
        EXPECT_EQ(database.FindEcuByName(database.GetEcu(i)->GetName()), database.GetEcu(i));
        // No file of the corpus has the service packages "Cluster" and "tzo" of a service description.
        EXPECT_EQ(database.GetEcu(i)->GetServiceCount(), 0u);
    }
    if (database.GetCluster() != nullptr) {
        EXPECT_EQ(database.GetCluster()->GetEthernetClusterCount(), 0u);
    }
    // Every load makes the data-type configuration with its root scope.
    ASSERT_NE(database.GetTzoConfig(), nullptr);
    EXPECT_NE(database.GetTzoConfig()->GetGlobalDataType(), nullptr);
    // A second load of the same file without Clear reads the document again.
    Load(database, {GetParam()});
    EXPECT_EQ(database.GetLoadedFileCount(), loaded ? 2u : 0u);
    database.Clear();
    EXPECT_EQ(database.GetEcuCount(), 0u);
}

TEST_P(DatabaseCorpus, LoadedInTwoCallsAsInOne)
{
    if (GetParam().empty()) {
        GTEST_SKIP() << "no ARXML corpus below " << CorpusFolder().string();
    }
    // The file after two parts of a service description.
    testsupport::TemporaryFolder folder;
    const std::vector<std::string> parts = someiptest::SplitDescription();
    const std::vector<std::string> paths = {folder.Write("part0.arxml", parts[0]),
                                            folder.Write("part1.arxml", parts[1]),
                                            (CorpusFolder() / GetParam()).string()};
    EXPECT_EQ(DumpOfTwoCalls(paths, 2), DumpOfOneCall(paths));
}

INSTANTIATE_TEST_SUITE_P(Files, DatabaseCorpus, testing::ValuesIn(CorpusFiles()), CaseName);

TEST(DatabaseCorpusTogether, AllFilesInOneDatabase)
{
    const std::vector<std::string> files = CorpusFiles();
    if (files.front().empty()) {
        GTEST_SKIP() << "no ARXML corpus below " << CorpusFolder().string();
    }
    CArxmlDatabase database;
    Load(database, files);
    EXPECT_GT(database.GetLoadedFileCount(), 0u);
    EXPECT_LE(database.GetLoadedFileCount(), files.size());
    // Names of ECUs are unique after the merge of every file's ECU package.
    for (size_t i = 0; i < database.GetEcuCount(); ++i) {
        EXPECT_EQ(database.FindEcuByName(database.GetEcu(i)->GetName()), database.GetEcu(i));
    }
}

TEST(DatabaseCorpusTogether, AllFilesInTwoCallsAsInOne)
{
    const std::vector<std::string> files = CorpusFiles();
    if (files.front().empty()) {
        GTEST_SKIP() << "no ARXML corpus below " << CorpusFolder().string();
    }
    std::vector<std::string> paths;
    for (const std::string& relative : files) {
        paths.push_back((CorpusFolder() / relative).string());
    }
    EXPECT_EQ(DumpOfTwoCalls(paths, paths.size() / 2), DumpOfOneCall(paths));
}

TEST(DatabaseCorpusFiles, System42EcusAndGroups)
{
    const std::string file = "cantools/tests/files/arxml/system-4.2.arxml";
    SKIP_WITHOUT(file);
    CArxmlDatabase database;
    ASSERT_TRUE(Load(database, {file}));
    ASSERT_EQ(database.GetEcuCount(), 3u);
    EXPECT_STREQ(database.GetEcu(0)->GetName(), "DJ");
    EXPECT_STREQ(database.GetEcu(1)->GetName(), "Dancer");
    EXPECT_STREQ(database.GetEcu(2)->GetName(), "Guard");
    const IEcu* dj = database.GetEcu(0);
    ASSERT_EQ(GroupNames(dj), "DJ DJ");
    const INode* rx = dj->GetPduGroup(0);
    EXPECT_EQ(static_cast<uint32_t>(rx->GetCommunicationDirection()), 1u);
    EXPECT_STREQ(rx->GetCommunicationDirectionText(), "in");
    EXPECT_EQ(PduNames(rx), "message2 message3 multiplexed_message_static multiplexed_message_0 multiplexed_message_1");
    const INode* tx = dj->GetPduGroup(1);
    EXPECT_EQ(static_cast<uint32_t>(tx->GetCommunicationDirection()), 0u);
    EXPECT_STREQ(tx->GetCommunicationDirectionText(), "out");
    EXPECT_EQ(PduNames(tx), "message1 message4");
    EXPECT_EQ(database.GetEcu(2)->GetPduGroupCount(), 0u);
    // Its package "Cluster" holds CAN clusters only: an empty topology.
    ASSERT_NE(database.GetCluster(), nullptr);
    EXPECT_EQ(database.GetCluster()->GetEthernetClusterCount(), 0u);
    EXPECT_EQ(dj->GetServiceCount(), 0u);
}

TEST(DatabaseCorpusFiles, TwoCanmatrixExportsMergeIntoOneTree)
{
    const std::string fromDbc = "canmatrix/tests/reference/from_dbc/test.arxml";
    const std::string fromDbf = "canmatrix/tests/reference/from_dbf/test.arxml";
    SKIP_WITHOUT(fromDbc);
    SKIP_WITHOUT(fromDbf);
    CArxmlDatabase database;
    ASSERT_TRUE(Load(database, {fromDbc, fromDbf}));
    EXPECT_EQ(database.GetLoadedFileCount(), 2u);
    std::vector<std::string> names;
    for (size_t i = 0; i < database.GetEcuCount(); ++i) {
        names.emplace_back(database.GetEcu(i)->GetName());
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "testBU"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "recBU"), 1);

    // One package tree: one TOP-LEVEL-PACKAGES whose packages have distinct names.
    const NanoXML* document = database.GetReaderContext()->GetDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetChildCount(), 1u);
    const NanoXML* top = document->GetChild(0);
    EXPECT_EQ(top->name, "TOP-LEVEL-PACKAGES");
    std::vector<std::string> packages;
    for (const NanoXML* package : top->children) {
        if (const NanoXML* shortName = package->FindChild(std::string_view("SHORT-NAME"))) {
            packages.push_back(shortName->GetText());
            EXPECT_EQ(std::count_if(package->children.begin(), package->children.end(),
                                    [](const NanoXML* child) { return child->name == "SHORT-NAME"; }),
                      1);
        }
    }
    std::vector<std::string> unique = packages;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique.size(), packages.size());
    EXPECT_NE(std::find(packages.begin(), packages.end(), "ECU"), packages.end());
}

} // namespace
