// Every LDF file of the corpus with the result of its load, its error code
// and the counts of what it holds, taken from the reading rules: a file that
// does not load names the rule that stops it. The LIN 2.2A example in detail:
// its schedule tables and node attributes.
#include "LdfCorpus.h"

#include "ldf/NetConfigLdfFile.h"
#include "quarvel/IConfigurableFrame.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/IScheduleTableCommand.h"
#include "quarvel/ILdfSlaveNode.h"
#include "quarvel/ILdfStandardSignal.h"
#include "quarvel/ITask.h"
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Holds the corpus expectations as a table of rows and checks the reader against them.
// FindExpected picks the row whose relative file name ends a given path, and the parameterized
// test loads the file, gathers its totals through CountsOf and compares them with that row.
// CorpusTextAsRead and ExpectedCorpusLoad answer from the same rows for tests in other files, so a
// changed row changes their expectations too. A separate test looks inside one LIN 2.2 file, at
// details that totals can't show.
struct Counts {
    // The order of these fields is the order of the numbers in the rows of kExpected, which are
    // filled by position. Reordering them would silently give the numbers another meaning.
    size_t unconditional = 0;
    size_t sporadic = 0;
    size_t eventTriggered = 0;
    size_t diagnostic = 0;
    size_t standardSignals = 0;
    size_t diagnosticSignals = 0;
    size_t nodes = 0;
    size_t tables = 0;
    size_t tasks = 0;
    size_t encodings = 0;

    // A count added to the struct must be added here as well, or a difference in it goes unnoticed
    // by EXPECT_EQ.
    bool operator==(const Counts& other) const
    {
        return unconditional == other.unconditional && sporadic == other.sporadic &&
               eventTriggered == other.eventTriggered && diagnostic == other.diagnostic &&
               standardSignals == other.standardSignals && diagnosticSignals == other.diagnosticSignals &&
               nodes == other.nodes && tables == other.tables && tasks == other.tasks && encodings == other.encodings;
    }
};

// Prints the counts in the braces and order of a table row, so that the output of a failed test
// can be copied into kExpected.
std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << "{" << c.unconditional << ", " << c.sporadic << ", " << c.eventTriggered << ", " << c.diagnostic
               << ", " << c.standardSignals << ", " << c.diagnosticSignals << ", " << c.nodes << ", " << c.tables
               << ", " << c.tasks << ", " << c.encodings << "}";
}

struct Expected {
    const char* file; // below the corpus's ldf folder
    bool loaded;
    uint8_t code;
    // Frames: unconditional, sporadic, event-triggered, diagnostic; signals:
    // standard, diagnostic; nodes; schedule tables and their tasks; encodings.
    Counts counts;
    // For a file that does not load: the line that stops the read (its
    // sections after that line are not read) and the message of the rule
    // that stops it.
    unsigned stopLine;
    // Looked up as a substring of the reader's log when the row expects a failed load. Such a row
    // needs a text here, since an empty one is found in any log.
    const char* rule;
};

const Expected kExpected[] = {
    {"EcuBus-Pro/test/dolin/20250109.ldf", true, 0, {2, 0, 0, 2, 16, 16, 2, 1, 2, 0}, 0, ""},
    {"EcuBus-Pro/test/dolin/BYD_HT&SZ.ldf", true, 0, {5, 0, 0, 2, 46, 16, 4, 3, 7, 93}, 0, ""},
    {"EcuBus-Pro/test/dolin/CHANGAN_WLK151Z_LIN_1.1.ldf", true, 0, {2, 0, 0, 2, 12, 16, 2, 1, 2, 12}, 0, ""},
    {"EcuBus-Pro/test/dolin/OpenError.ldf", true, 0, {4, 0, 0, 2, 29, 16, 3, 1, 4, 0}, 0, ""},
    {"EcuBus-Pro/test/dolin/Test.ldf", true, 0, {2, 0, 0, 2, 16, 16, 3, 1, 2, 4}, 0, ""},
    {"EcuBus-Pro/test/dolin/file1.ldf", true, 0, {5, 0, 1, 2, 6, 0, 3, 5, 19, 4}, 0, ""},
    {"EcuBus-Pro/test/dolin/file2.ldf", true, 0, {5, 0, 0, 2, 18, 16, 2, 3, 9, 0}, 0, ""},
    {"EcuBus-Pro/test/dolin/t1.ldf", true, 0, {2, 0, 0, 0, 12, 0, 2, 1, 2, 12}, 0, ""},
    {"EcuBus-Pro/test/dolin/test (2).ldf", true, 0, {2, 0, 0, 2, 36, 16, 3, 1, 10, 7}, 0, ""},
    {"ldfparser/examples/lin22.ldf", true, 0, {5, 0, 1, 2, 6, 0, 3, 5, 19, 4}, 0, ""},
    {"ldfparser/tests/ldf/iso17987.ldf", true, 0, {8, 0, 2, 2, 10, 16, 3, 5, 16, 4}, 0, ""},
    {"ldfparser/tests/ldf/j2602_1.ldf", true, 0, {2, 0, 0, 0, 2, 0, 2, 1, 2, 1}, 0, ""},
    {"ldfparser/tests/ldf/j2602_1_no_values.ldf", true, 0, {2, 0, 0, 0, 2, 0, 2, 1, 2, 1}, 0, ""},
    {"ldfparser/tests/ldf/ldf_with_sporadic_frames.ldf", true, 0, {1, 1, 0, 0, 3, 0, 2, 1, 1, 1}, 0, ""},
    {"ldfparser/tests/ldf/lin13.ldf", true, 0, {7, 0, 0, 0, 49, 0, 3, 2, 13, 4}, 0, ""},
    {"ldfparser/tests/ldf/lin20.ldf", true, 0, {2, 0, 0, 0, 2, 0, 2, 1, 2, 1}, 0, ""},
    // Node_attributes comes before Signals: its signal names are resolved after the read.
    {"ldfparser/tests/ldf/lin21.ldf", true, 0, {5, 0, 1, 2, 6, 0, 3, 5, 23, 4}, 0, ""},
    {"ldfparser/tests/ldf/lin22.ldf", true, 0, {5, 0, 1, 2, 6, 0, 3, 5, 24, 4}, 0, ""},
    {"ldfparser/tests/ldf/lin_diagnostics.ldf", true, 0, {5, 0, 1, 2, 6, 16, 3, 5, 24, 4}, 0, ""},
    {"ldfparser/tests/ldf/lin_encoders.ldf", true, 0, {1, 0, 0, 2, 2, 0, 2, 3, 3, 9}, 0, ""},
    // "delay 10ms": the delay glued to its unit.
    {"ldfparser/tests/ldf/lin_schedules.ldf", true, 0, {6, 0, 1, 2, 6, 0, 3, 6, 24, 0}, 0, ""},
    {"ldfparser/tests/ldf/no_signal_subscribers.ldf", true, 0, {1, 0, 0, 0, 1, 0, 1, 1, 1, 0}, 0, ""},
    {"saej3068-ref/J3068_20kbpsVer11_3B.ldf", true, 0, {15, 0, 0, 2, 88, 16, 3, 5, 33, 14}, 0, ""},
};

// Returns the first row that matches, or null when there is none. The pointer leads into the
// static table and stays valid for the whole run.
const Expected* FindExpected(const std::string& path)
{
    for (const Expected& expected : kExpected) {
        // The leading folder makes the match start at a path boundary, and the folders in the row
        // keep apart files of the same name, such as the two named lin22.ldf.
        const std::string suffix = std::string("/ldf/") + expected.file;
        // The length is checked first because the subtraction is unsigned: for a path shorter than
        // the suffix it would wrap around and compare would throw.
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return &expected;
        }
    }
    return nullptr;
}

} // namespace

std::string ldftest::CorpusTextAsRead(const std::string& path, std::string text)
{
    const Expected* expected = FindExpected(path);
    if (expected == nullptr || expected->stopLine == 0) {
        return text;
    }
    size_t from = 0;
    for (unsigned line = 0; line < expected->stopLine; ++line) {
        const size_t end = text.find('\n', from);
        // The text has fewer line ends than the stop line asks for, so nothing is cut.
        if (end == std::string::npos) {
            return text;
        }
        from = end + 1;
    }
    text.resize(from);
    return text;
}

// Returns false for a file without a row and then leaves both output arguments as they were, so
// the caller has to check the result.
bool ldftest::ExpectedCorpusLoad(const std::string& path, bool& loaded, uint8_t& code)
{
    const Expected* expected = FindExpected(path);
    if (expected == nullptr) {
        return false;
    }
    loaded = expected->loaded;
    code = expected->code;
    return true;
}

namespace {

Counts CountsOf(const NetConfigLdfFile& file)
{
    Counts c;
    c.unconditional = file.GetUnconditionalFramesCount();
    c.sporadic = file.GetSporadicFramesCount();
    c.eventTriggered = file.GetEventTriggeredFramesCount();
    c.diagnostic = file.GetDiagnosticFramesCount();
    c.standardSignals = file.GetStandardSignalsCount();
    c.diagnosticSignals = file.GetDiagnosticSignalsCount();
    c.nodes = file.GetNodesCount();
    c.tables = file.GetScheduleTablesCount();
    c.tasks = file.GetScheduleTableTasksCount();
    c.encodings = file.GetSignalEncodingTypesCount();
    return c;
}

class LdfCorpusTableTest : public ldftest::LdfCorpusFileTest {};

// The counts are compared after a failed load too, so a row for such a file has to state what was
// read before the stop.
TEST_P(LdfCorpusTableTest, ResultCodeAndCounts)
{
    NetConfigLdfFile file;
    const bool loaded = file.Load(GetParam().c_str());
    const Counts counts = CountsOf(file);
    const Expected* expected = FindExpected(GetParam());
    // Must stop the test here, as the row is dereferenced below. The message is a row ready to
    // paste, but its last two fields are fixed at 0 and "" and must be filled in by hand if the
    // file does not load.
    ASSERT_NE(expected, nullptr) << "no row for this file; it reads as {\"" << GetParam() << "\", "
                                 << (loaded ? "true" : "false") << ", " << unsigned(file.GetErrorCode()) << ", "
                                 << counts << ", 0, \"\"},\n"
                                 << file.GetLog();
    EXPECT_EQ(loaded, expected->loaded) << file.GetLog();
    EXPECT_EQ(file.GetErrorCode(), expected->code) << file.GetLog();
    EXPECT_EQ(counts, expected->counts) << file.GetLog();
    if (!expected->loaded) {
        EXPECT_NE(std::string(file.GetLog()).find(expected->rule), std::string::npos)
            << "stops at: " << expected->rule << "\n"
            << file.GetLog();
    }
}

TEST(LdfCorpusExamples, Lin22SchedulesAndNodeAttributes)
{
    const std::string path = std::string(QUARVEL_CORPUS_DIR) + "/ldf/ldfparser/tests/ldf/lin22.ldf";
    size_t size = 0;
    // Without the corpus file the test is skipped, not failed.
    if (ReadFileContents(path, size) == nullptr) {
        GTEST_SKIP() << "corpus file absent: " << path;
    }
    NetConfigLdfFile file;
    ASSERT_TRUE(file.Load(path.c_str())) << file.GetLog();
    EXPECT_EQ(file.GetErrorCode(), 0);
    ASSERT_EQ(file.GetScheduleTablesCount(), 5u);
    const ILdfScheduleTable* configuration = file.FindScheduleTableByName("Configuration_Schedule");
    ASSERT_NE(configuration, nullptr);
    std::vector<int> types;
    for (size_t i = 0; i < configuration->GetTasksCount(); ++i) {
        types.push_back(static_cast<int>(configuration->GetTask(i)->GetCommand()->GetType()));
    }
    // Comparing the whole vector checks the number of tasks and their order along with the command
    // types.
    EXPECT_EQ(types, (std::vector<int>{1, 5, 5, 2, 3, 4, 7, 7, 7, 6}));

    const ILdfScheduleTable* masterRequests = file.FindScheduleTableByName("MRF_schedule");
    ASSERT_NE(masterRequests, nullptr);
    const ILdfDiagnosticFrame* masterReq = file.FindDiagnosticFrameByName("MasterReq");
    ASSERT_NE(masterReq, nullptr) << "made by the schedule table";
    // The frame exists without signals, which agrees with this file's row: 2 diagnostic frames but
    // 0 diagnostic signals.
    EXPECT_EQ(masterReq->GetSignalsCount(), 0u);

    const ILdfSlaveNode* rsm = file.FindSlaveNodeByName("RSM");
    ASSERT_NE(rsm, nullptr);
    // An assertion rather than an expectation, because the loop below indexes four entries.
    ASSERT_EQ(rsm->GetConfigurableFramesCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(rsm->GetConfigurableFrame(i)->HasMessageId()) << i;
        // The message ids run from 0 to 3 in step with the position of the entries.
        EXPECT_EQ(rsm->GetConfigurableFrame(i)->GetMessageId(), i) << i;
        EXPECT_NE(rsm->GetConfigurableFrame(i)->GetFrame(), nullptr) << i;
    }
    const ILdfSlaveNode* lsm = file.FindSlaveNodeByName("LSM");
    ASSERT_NE(lsm, nullptr);
    EXPECT_TRUE(lsm->HasFaultStateSignals());
    ASSERT_EQ(lsm->GetFaultStateSignalsCount(), 1u);
    EXPECT_STREQ(lsm->GetFaultStateSignal(0)->GetName(), "IntTest");
}

// The cases come from the list of files, not from the rows, so a file added to that list fails
// until it gets a row.
INSTANTIATE_TEST_SUITE_P(Corpus, LdfCorpusTableTest, testing::ValuesIn(ldftest::CorpusLdfFiles()),
    ldftest::CorpusCaseName);

} // namespace
