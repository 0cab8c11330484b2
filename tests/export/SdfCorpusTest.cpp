// Every DBC and LDF file of the shared corpus that loads exports to an .sdf
// file that the test reader accepts, with one record per signal and frame
// or a log line for each record left out.
#include "SdfTestDataBase.h"
#include "SdfTestReadBack.h"
#include "SdfTestReader.h"
#include "SdfWriter.h"

#include "support/CorpusFiles.h"

#include "dbc/NetConfigDbcFile.h"
#include "ldf/NetConfigLdfFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lines of the log that report a record of that name left out.
size_t LeftOut(const std::vector<std::string>& log, const std::string& record)
{
    const std::string head = "ERROR: SDF record \"" + record + "\"";
    size_t count = 0;
    for (const std::string& line : log) {
        count += line.compare(0, head.size(), head) == 0 ? 1 : 0;
    }
    return count;
}

// Reads the built file back; the counts of the count forms must agree with
// the records unless the log reports records left out.
void ExpectReadable(const SdfWriter& writer, sdftest::File* file)
{
    sdftest::ReadBack(writer, file);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    const std::vector<std::string> problems = sdftest::CheckCounts(*file);
    size_t errors = 0;
    for (const std::string& line : writer.GetLogLines()) {
        errors += line.compare(0, 6, "ERROR:") == 0 ? 1 : 0;
    }
    EXPECT_LE(problems.size(), errors) << (problems.empty() ? "" : problems[0]);
}

class SdfCorpusDbc : public ::testing::TestWithParam<std::string> {};

TEST_P(SdfCorpusDbc, ExportsEverySignalAndMessage)
{
    const std::string& path = GetParam();
    if (path.empty()) {
        GTEST_SKIP() << "The DBC corpus is absent: " << corpus::Folder("dbc");
    }
    NetConfigDbcFile dbc;
    if (!dbc.Load(path.c_str())) {
        GTEST_SKIP() << "Does not load: " << path;
    }
    SdfTestDataBase can{NetProtocol::Can, &dbc, nullptr};
    SdfWriter writer;
    writer.Build({&can});
    sdftest::File file;
    ExpectReadable(writer, &file);
    const std::vector<std::string>& log = writer.GetLogLines();
    EXPECT_EQ(file.All("dsignal").size() + LeftOut(log, "dsignal"), dbc.GetSignalsCount());
    EXPECT_EQ(file.All("dframe").size() + LeftOut(log, "dframe"), dbc.GetMessagesCount());
    EXPECT_EQ(file.All("dnode").size() + LeftOut(log, "dnode"), dbc.GetNodesCount());
}

INSTANTIATE_TEST_SUITE_P(Corpus, SdfCorpusDbc, ::testing::ValuesIn(corpus::FindFiles("dbc", ".dbc")),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             return corpus::CaseName("dbc", param.param);
                         });

class SdfCorpusLdf : public ::testing::TestWithParam<std::string> {};

TEST_P(SdfCorpusLdf, ExportsEverySignalAndFrame)
{
    const std::string& path = GetParam();
    if (path.empty()) {
        GTEST_SKIP() << "The LDF corpus is absent: " << corpus::Folder("ldf");
    }
    NetConfigLdfFile ldf;
    ASSERT_TRUE(ldf.Load(path.c_str())) << ldf.GetLog();
    SdfTestDataBase lin{NetProtocol::Lin, nullptr, &ldf};
    SdfWriter writer;
    writer.Build({&lin});
    sdftest::File file;
    ExpectReadable(writer, &file);
    const std::vector<std::string>& log = writer.GetLogLines();
    EXPECT_EQ(file.All("lsignal").size() + LeftOut(log, "lsignal"),
              ldf.GetStandardSignalsCount() + ldf.GetDiagnosticSignalsCount());
    EXPECT_EQ(file.All("lframe").size() + LeftOut(log, "lframe"),
              ldf.GetUnconditionalFramesCount() + ldf.GetDiagnosticFramesCount());
    EXPECT_EQ(file.All("lschedule").size() + LeftOut(log, "lschedule"), ldf.GetScheduleTablesCount());
    EXPECT_EQ(file.All("lenctype").size() + LeftOut(log, "lenctype"), ldf.GetSignalEncodingTypesCount());
}

INSTANTIATE_TEST_SUITE_P(Corpus, SdfCorpusLdf, ::testing::ValuesIn(corpus::FindFiles("ldf", ".ldf")),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             return corpus::CaseName("ldf", param.param);
                         });

} // namespace
