// Every DBC file of the corpus that loads survives a round trip through the
// writer: read, write, read gives the same model, and writing that model
// again gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "DbcModelCompare.h"
#include "dbc/DbcWriter.h"
#include "dbc/NetConfigDbcFile.h"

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
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (entry.is_regular_file(error) && extension == ".dbc") {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DbcWriterCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(DbcWriterCorpus, RoundTripKeepsTheModelAndTheBytes)
{
    NetConfigDbcFile original;
    original.Load(GetParam().c_str());
    if (static_cast<uint32_t>(original.GetStatus()) > 2) {
        GTEST_SKIP() << "does not load (status " << static_cast<uint32_t>(original.GetStatus()) << ")";
    }
    const std::string firstText = WriteDbcText(original);

    NetConfigDbcFile reread;
    ASSERT_TRUE(reread.LoadText(firstText)) << reread.GetLog();
    EXPECT_EQ(reread.GetStatus(), DbcLoadStatus::Loaded) << reread.GetLog();
    EXPECT_EQ(dbctest::DbcModelDifferences(original, reread, dbctest::DbcTrip::DbcText), "");

    EXPECT_EQ(WriteDbcText(reread), firstText);

    // SaveAs writes exactly that text.
    const fs::path target = fs::temp_directory_path() / ("quarvel_dbcw_corpus_" + std::to_string(::getpid()) + "_" +
                                                         fs::path(GetParam()).filename().string());
    ASSERT_TRUE(original.SaveAs(target.string().c_str())) << original.GetLog();
    EXPECT_EQ(ReadBytes(target), firstText);
    fs::remove(target);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DbcWriterCorpus, ::testing::ValuesIn(CorpusDbcFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string() + "_" +
                                                std::to_string(info.index);
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DbcWriterCorpus);

TEST(DbcWriterCorpusPresence, CorpusIsThere)
{
    if (CorpusDbcFiles().empty()) {
        GTEST_SKIP() << "no DBC corpus under " << QUARVEL_CORPUS_DIR;
    }
}

} // namespace
