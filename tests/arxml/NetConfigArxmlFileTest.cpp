#include "arxml/NetConfigArxmlFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NetConfigArxmlFile, NewObject)
{
    NetConfigArxmlFile file;
    EXPECT_STREQ(file.GetVersion(), "1.19");
    EXPECT_EQ(file.GetType(), NetFileType::Arxml);
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.GetPduCount(), 0u);
    EXPECT_EQ(file.GetClusterCount(), 0u);
    EXPECT_EQ(file.GetPdu(0), nullptr);
    EXPECT_EQ(file.FindClusterByName("CAN"), nullptr);
    EXPECT_EQ(file.Dump(), nullptr);
    EXPECT_FALSE(file.Save());
    EXPECT_FALSE(file.SaveAs("x.arxml"));
    EXPECT_FALSE(file.SaveAs(L"x.arxml"));
}

TEST(NetConfigArxmlFile, LoadReportsFailureWithALogLine)
{
    NetConfigArxmlFile file;
    EXPECT_FALSE(file.Load("/nonexistent/system.arxml"));
    EXPECT_STREQ(file.GetLog(), "ERROR: Cannot open the ARXML file \"/nonexistent/system.arxml\".\r\n");
    const std::string existing = std::string(QUARVEL_TEST_DATA_DIR) + "/netmodel/network.dbc";
    NetConfigArxmlFile readable;
    EXPECT_FALSE(readable.Load(existing.c_str()));
    EXPECT_EQ(std::string(readable.GetLog()), "ERROR: ARXML files cannot be read yet: \"" + existing + "\".\r\n");
    EXPECT_FALSE(readable.IsLoaded());
    readable.SetPath(L"a.arxml");
    readable.Clear();
    EXPECT_STREQ(readable.GetPath(), L"");
    EXPECT_STREQ(readable.GetLog(), "");
}

} // namespace
