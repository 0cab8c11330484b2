// Every DBC file of the corpus converts into a generic network with as many
// messages and signals as its DBC model.
#include "dbc/DbcToNet.h"

#include "core/NetFileFormatTable.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"
#include "quarvel/IDbcMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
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

class DbcToNetCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(DbcToNetCorpus, ConvertsWithEveryMessageAndSignal)
{
    auto* file = new NetConfigDbcFile();
    file->Load(GetParam().c_str());
    NetConfig config(&StandardNetFileFormats());
    config.KeepFile(std::unique_ptr<INetFile>(file), true);
    ConvertDbcToNet(&config, file);
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    const NetDataBase& network = *config.GetNetDataBase(0);

    ASSERT_EQ(network.GetMessageCount(), file->GetMessagesCount());
    size_t signals = 0;
    for (size_t i = 0; i < file->GetMessagesCount(); ++i) {
        const IDbcMessage* source = file->GetMessage(i);
        const INetMessage* message = network.GetMessage(i);
        EXPECT_STREQ(message->GetName(), source->GetName());
        EXPECT_EQ(message->GetSignalCount(), source->GetSignalsCount()) << source->GetName();
        signals += source->GetSignalsCount();
        for (size_t j = 0; j < message->GetSignalCount(); ++j) {
            EXPECT_EQ(message->GetSignal(j)->GetMessage(), message);
        }
    }
    EXPECT_EQ(network.GetSignalCount(), signals);
    EXPECT_EQ(network.GetEcuCount(), file->GetNodesCount());
}

INSTANTIATE_TEST_SUITE_P(Corpus, DbcToNetCorpus, ::testing::ValuesIn(CorpusDbcFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string() + "_" +
                                                std::to_string(info.index);
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                                 '_');
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DbcToNetCorpus);

TEST(DbcToNetCorpusPresence, CorpusFolder)
{
    if (CorpusDbcFiles().empty()) {
        GTEST_SKIP() << "No DBC files under " << QUARVEL_CORPUS_DIR << "/dbc; corpus conversions not run.";
    }
}

} // namespace
