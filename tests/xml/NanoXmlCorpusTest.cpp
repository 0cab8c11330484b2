// Every XML description file of the shared corpus (.arxml, .odx*, .cdd,
// .xml) parses, is written, passes xmllint and reads back to an equal tree.
// One test case per file; skipped with a message when the corpus is absent.
#include "ReferenceXmlParser.h"
#include "XmlTestSupport.h"

#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool IsXmlDescription(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".arxml" || extension == ".xml" || extension == ".cdd" || extension.rfind(".odx", 0) == 0;
}

std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    fs::path root(QUARVEL_CORPUS_DIR);
    if (!fs::is_directory(root, error))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root, error))
        if (entry.is_regular_file() && IsXmlDescription(entry.path()))
            files.push_back(fs::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

bool XmllintAvailable()
{
    static const bool available = std::system("xmllint --version > /dev/null 2>&1") == 0;
    return available;
}

class CorpusRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusRoundTrip, ParsesWritesAndReadsBackEqual)
{
    fs::path source = fs::path(QUARVEL_CORPUS_DIR) / GetParam();
    NanoXML original;
    ASSERT_TRUE(original.LoadFile(source.string().c_str()));
    ASSERT_FALSE(original.name.empty());
    xmltest::TemporaryFolder folder;
    std::string written = folder.File("written.xml");
    ASSERT_TRUE(original.SaveFile(written.c_str()));
    if (XmllintAvailable()) {
        std::string command = "xmllint --noout '" + written + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << "xmllint rejects the written form of " << GetParam();
    }
    NanoXML reread;
    ASSERT_TRUE(reread.LoadFile(written.c_str()));
    // The CDATA mark of an empty text carries nothing and is not written.
    EXPECT_EQ(reference::TreeDifference(original, reread, false, false), "");
    NanoXML::TakeLog();
}

std::string FileTestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name;
    for (char c : info.param)
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRoundTrip, ::testing::ValuesIn(CorpusFiles()), FileTestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusRoundTrip);

TEST(NanoXmlCorpus, FolderPresent)
{
    if (CorpusFiles().empty())
        GTEST_SKIP() << "no XML files under " << QUARVEL_CORPUS_DIR << ": corpus round trips not run";
    SUCCEED();
}

}  // namespace
