#include "someip/CArxmlDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(CArxmlDatabase, NewObject)
{
    CArxmlDatabase database;
    EXPECT_STREQ(database.GetVersion(), "1.51");
    EXPECT_STREQ(database.GetBuildDate(), "Jun  1 2022");
    EXPECT_EQ(database.GetEcuCount(), 0u);
    EXPECT_EQ(database.GetEcu(0), nullptr);
    EXPECT_EQ(database.GetCluster(), nullptr);
    EXPECT_EQ(database.GetTzoConfig(), nullptr);
    EXPECT_EQ(database.GetExtraItemCount(), 0u);
    EXPECT_EQ(database.GetLoadedFileName(0), nullptr);
    ASSERT_NE(database.GetReaderContext(), nullptr);
    EXPECT_EQ(&database.GetReaderContext()->GetDatabase(), &database);
    EXPECT_EQ(database.GetReaderContext()->GetDocument(), nullptr);
}

TEST(CArxmlDatabase, LoadReportsFailureWithALogLinePerFile)
{
    CArxmlDatabase database;
    EXPECT_TRUE(database.Load(nullptr, 0));
    const char* paths[] = {"a.arxml", "b.arxml"};
    EXPECT_FALSE(database.Load(paths, 2));
    EXPECT_STREQ(database.GetLog(), "ERROR: Not possible to load ARXML file \"a.arxml\"\r\n"
                                    "ERROR: Not possible to load ARXML file \"b.arxml\"\r\n");
    EXPECT_EQ(database.GetLoadedFileCount(), 0u);
    database.Clear();
    EXPECT_STREQ(database.GetLog(), "");
    EXPECT_NE(database.GetReaderContext(), nullptr);
}

} // namespace
