#include "diag/CDiagnoseLib.h"

#include <gtest/gtest.h>

namespace {

TEST(CDiagnoseLib, NewObject)
{
    CDiagnoseLib library;
    EXPECT_STREQ(library.GetVersion(), "03.10");
    EXPECT_STREQ(library.GetBuildDate(), "Jun  1 2022");
    EXPECT_EQ(library.GetEcuCount(), 0u);
    EXPECT_EQ(library.GetEcu(0), nullptr);
    EXPECT_EQ(library.GetExtDocumentCount(), 0u);
    EXPECT_STREQ(library.GetLog(), "");
    EXPECT_STREQ(library.GetSourceFormatVersion(), "");
    EXPECT_TRUE(library.Build());
    NanoXML& source = library.GetSourceElement();
    EXPECT_EQ(source.GetName(), "DiagnoseLib");
    EXPECT_EQ(source.GetAttribute("Version"), "03.10");
    EXPECT_EQ(source.GetAttribute("BuildDate"), "Jun  1 2022");
}

TEST(CDiagnoseLib, ServiceNamesFromTheUdsTable)
{
    CDiagnoseLib library;
    const struct {
        uint8_t id;
        const char* name;
    } cases[] = {
        {0x10, "Diagnostic Session Control"},
        {0x3E, "Tester Present"},
        {0x87, "Link Control"},
        {0x21, nullptr},
        {0x00, nullptr},
        {0xFF, nullptr},
    };
    for (const auto& c : cases) {
        const char* name = library.GetServiceName(c.id);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr) << int(c.id);
        } else {
            EXPECT_STREQ(name, c.name) << int(c.id);
        }
    }
}

TEST(CDiagnoseLib, LoadsReportFailureWithALogLine)
{
    CDiagnoseLib library;
    EXPECT_FALSE(library.LoadOdxFile("a.odx", true));
    EXPECT_FALSE(library.LoadPdxFile("b.pdx", true, nullptr, 0));
    EXPECT_FALSE(library.LoadCandelaFile("c.cdd", true));
    EXPECT_STREQ(library.GetLog(), "ERROR: ODX files cannot be read yet: \"a.odx\".\r\n"
                                   "ERROR: PDX files cannot be read yet: \"b.pdx\".\r\n"
                                   "ERROR: CANdela files cannot be read yet: \"c.cdd\".\r\n");
    EXPECT_FALSE(library.SaveEcu("x.xml", nullptr));
    EXPECT_EQ(library.GetPdxEntryCount("b.pdx"), 0u);
    EXPECT_STREQ(library.GetPdxEntryName("b.pdx", 0), "");
    library.Clear();
    EXPECT_STREQ(library.GetLog(), "");
}

TEST(CDiagnoseLib, ClearDetachesTheSourceElement)
{
    NanoXML root;
    root.name = "Quarvel";
    CDiagnoseLib library;
    root.AddChild(&library.GetSourceElement());
    EXPECT_EQ(library.GetSourceElement().GetParent(), &root);
    library.Clear();
    EXPECT_EQ(library.GetSourceElement().GetParent(), nullptr);
    EXPECT_EQ(root.GetChildCount(), 0u);
}

TEST(CDiagnoseLib, AdoptsTheChildrenOfASavedElement)
{
    CDiagnoseLib library;
    NanoXML saved;
    saved.name = "DiagnoseLib";
    saved.SetAttribute("Version", "99");
    saved.AddChild(new NanoXML("ECU", "", 0));
    saved.AddChild(new NanoXML("ExtDocument", "", 0));
    EXPECT_TRUE(library.AdoptDiagnoseLibElement(&saved));
    EXPECT_EQ(saved.GetChildCount(), 0u);
    NanoXML& source = library.GetSourceElement();
    ASSERT_EQ(source.GetChildCount(), 2u);
    EXPECT_EQ(source.GetChild(0, false)->GetName(), "ECU");
    EXPECT_EQ(source.GetChild(1, false)->GetName(), "ExtDocument");
    EXPECT_EQ(source.GetAttribute("Version"), "03.10");
    NanoXML other;
    other.name = "Other";
    other.AddChild(new NanoXML("ECU", "", 0));
    EXPECT_TRUE(library.AdoptDiagnoseLibElement(&other));
    EXPECT_EQ(other.GetChildCount(), 1u);
    EXPECT_TRUE(library.AdoptDiagnoseLibElement(nullptr));
}

} // namespace
