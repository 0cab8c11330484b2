#include "ldf/NetConfigLdfFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kExisting = std::string(QUARVEL_TEST_DATA_DIR) + "/netmodel/network.dbc";

TEST(NetConfigLdfFile, NewObject)
{
    NetConfigLdfFile file;
    EXPECT_STREQ(file.GetVersion(), "1.44");
    EXPECT_EQ(file.GetType(), NetFileType::Ldf);
    EXPECT_EQ(file.GetErrorCode(), 255);
    EXPECT_STREQ(file.GetPath(), L"");
    EXPECT_STREQ(file.GetLog(), "");
    EXPECT_STREQ(file.Dump(), "");
    EXPECT_TRUE(file.IsLoaded());
}

TEST(NetConfigLdfFile, LoadsReportFailureWithALogLine)
{
    NetConfigLdfFile file;
    EXPECT_FALSE(file.Load("/nonexistent/bus.ldf"));
    EXPECT_EQ(file.GetErrorCode(), 254);
    EXPECT_STREQ(file.GetLog(), "ERROR: Cannot open the LDF file \"/nonexistent/bus.ldf\".\n");
    EXPECT_FALSE(file.IsLoaded());

    NetConfigLdfFile readable;
    EXPECT_FALSE(readable.Load(kExisting.c_str()));
    EXPECT_EQ(readable.GetErrorCode(), 0);
    EXPECT_EQ(std::string(readable.GetLog()), "ERROR: LDF files cannot be read yet: \"" + kExisting + "\".\n");
    readable.Clear();
    EXPECT_EQ(readable.GetErrorCode(), 255);
    EXPECT_STRNE(readable.GetLog(), "");
}

TEST(NetConfigLdfFile, SavesReportFailureWithALogLine)
{
    NetConfigLdfFile file;
    EXPECT_FALSE(file.SaveAs("/tmp/never-written.ldf"));
    EXPECT_STREQ(file.GetLog(), "ERROR: LDF files cannot be written yet: \"/tmp/never-written.ldf\".\n");
    file.SetPath(L"x.ldf");
    EXPECT_STREQ(file.GetPath(), L"x.ldf");
    EXPECT_FALSE(file.Save());
}

} // namespace
