/*
 * Supplies parameterised DBC tests with the corpus file paths and their case names, and skips a
 * test whose path is empty, which stands for an absent corpus.
 */
#include "DbcCorpus.h"

#include "support/CorpusFiles.h"

namespace dbctest {

std::vector<std::string> CorpusDbcFiles()
{
    static const std::vector<std::string> files = corpus::FindFiles("dbc", ".dbc");
    return files;
}

std::string CorpusCaseName(const testing::TestParamInfo<std::string>& info)
{
    return corpus::CaseName("dbc", info.param);
}

void DbcCorpusFileTest::SetUp()
{
    if (GetParam().empty()) {
        GTEST_SKIP() << "no DBC files under " << corpus::Folder("dbc").string() << ": corpus tests not run";
    }
}

} // namespace dbctest
