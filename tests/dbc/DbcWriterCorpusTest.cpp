// Every DBC file of the corpus that loads survives a round trip through the
// writer: read, write, read gives the same model, and writing that model
// again gives the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "DbcCorpus.h"
#include "DbcModelCompare.h"
#include "DbcTestUtil.h"
#include "dbc/DbcWriter.h"
#include "dbc/NetConfigDbcFile.h"

namespace {

class DbcWriterCorpus : public dbctest::DbcCorpusFileTest {};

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
    // Names that the file does not declare are written back and missed again;
    // a file that loaded without a miss reads back without one.
    EXPECT_LE(static_cast<uint32_t>(reread.GetStatus()), static_cast<uint32_t>(original.GetStatus()))
        << reread.GetLog();
    EXPECT_EQ(dbctest::DbcModelDifferences(original, reread, dbctest::DbcTrip::DbcText), "");

    EXPECT_EQ(WriteDbcText(reread), firstText);

    // SaveAs writes exactly that text.
    dbctest::TempFolder folder;
    const std::string target = folder.File("saved.dbc");
    ASSERT_TRUE(original.SaveAs(target.c_str())) << original.GetLog();
    EXPECT_EQ(dbctest::ReadBytes(target), firstText);
}

INSTANTIATE_TEST_SUITE_P(Corpus, DbcWriterCorpus, ::testing::ValuesIn(dbctest::CorpusDbcFiles()),
                         dbctest::CorpusCaseName);

} // namespace
