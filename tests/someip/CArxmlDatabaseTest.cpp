// The SOME/IP service database: loading one or several files, failures and
// their log lines, index access, Clear, and loads repeated without Clear.
#include "SomeIpTestSupport.h"

#include "quarvel/IEcu.h"
#include "quarvel/INode.h"
#include "quarvel/IPdu.h"
#include "core/QuarvelInstances.h"
#include "quarvel/IQuarvel.h"
#include "someip/CArxmlDatabase.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <string>

using someiptest::Autosar4;
using someiptest::Ecu;
using someiptest::Group;
using someiptest::GroupNames;
using someiptest::LoadTexts;
using someiptest::Named;
using someiptest::Package;
using someiptest::PduNames;
using someiptest::Ref;

namespace {

std::string OneEcu(const std::string& ecu = "Head")
{
    return Autosar4(Package("ECU", Ecu(ecu, {"/Groups/G"})) + Package("Groups", Group("G", "OUT", {"/Pdus/P"})) +
                    Package("Pdus", Named("I-SIGNAL-I-PDU", "P")));
}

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
    EXPECT_EQ(database.GetExtraItem(0), nullptr);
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
    EXPECT_STREQ(database.GetLog(),
                 "ERROR: Not possible to load ARXML file \"a.arxml\": No such file or directory\r\n"
                 "ERROR: Not possible to load ARXML file \"b.arxml\": No such file or directory\r\n");
    EXPECT_EQ(database.GetLoadedFileCount(), 0u);
    database.Clear();
    EXPECT_STREQ(database.GetLog(), "");
    EXPECT_NE(database.GetReaderContext(), nullptr);
}

TEST(CArxmlDatabase, LoadWithCountZeroIsTrue)
{
    CArxmlDatabase database;
    const char* paths[] = {"never read"};
    EXPECT_TRUE(database.Load(paths, 0));
    EXPECT_STREQ(database.GetLog(), "");
}

TEST(CArxmlDatabase, SecondFileMissing)
{
    testsupport::TemporaryFolder folder;
    const std::string first = folder.Write("first.arxml", OneEcu());
    const std::string missing = folder.File("missing.arxml");
    const char* paths[] = {first.c_str(), missing.c_str()};
    CArxmlDatabase database;
    EXPECT_FALSE(database.Load(paths, 2));
    ASSERT_EQ(database.GetLoadedFileCount(), 1u);
    EXPECT_STREQ(database.GetLoadedFileName(0), first.c_str());
    EXPECT_EQ(database.GetLoadedFileName(1), nullptr);
    EXPECT_EQ(database.GetLog(),
              "ERROR: Not possible to load ARXML file \"" + missing + "\": No such file or directory\r\n");
    ASSERT_EQ(database.GetEcuCount(), 1u);
    EXPECT_EQ(database.GetEcu(1), nullptr);
    EXPECT_EQ(GroupNames(database.GetEcu(0)), "G");
    EXPECT_EQ(PduNames(database.GetEcu(0)->GetPduGroup(0)), "P");
}

TEST(CArxmlDatabase, NullPathsAndNullArray)
{
    testsupport::TemporaryFolder folder;
    const std::string file = folder.Write("one.arxml", OneEcu());
    const char* paths[] = {nullptr, file.c_str()};
    CArxmlDatabase database;
    EXPECT_FALSE(database.Load(paths, 2));
    EXPECT_STREQ(database.GetLog(), "ERROR: Not possible to load ARXML file \"\": empty path\r\n");
    EXPECT_EQ(database.GetLoadedFileCount(), 1u);
    EXPECT_EQ(database.GetEcuCount(), 1u);

    database.Clear();
    EXPECT_FALSE(database.Load(nullptr, static_cast<size_t>(-1)));
    EXPECT_STREQ(database.GetLog(), "ERROR: Not possible to load ARXML file \"\": empty path\r\n");
    EXPECT_EQ(database.GetLoadedFileCount(), 0u);
}

TEST(CArxmlDatabase, FindEcuByNameIsCaseSensitive)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {OneEcu("Head")}));
    EXPECT_EQ(database.FindEcuByName("Head"), database.GetEcu(0));
    EXPECT_EQ(database.FindEcuByName("head"), nullptr);
    EXPECT_EQ(database.FindEcuByName("Hea"), nullptr);
    EXPECT_EQ(database.FindEcuByName(nullptr), nullptr);
    EXPECT_EQ(database.CopyEcuList().size(), 1u);
}

TEST(CArxmlDatabase, ClearEmptiesAndStartsANewDocument)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    const char* missing[] = {"missing.arxml"};
    database.Load(missing, 1);
    ASSERT_TRUE(LoadTexts(database, folder, {OneEcu("Head")}));
    EXPECT_STREQ(database.GetVersion(), "1.51");
    database.Clear();
    EXPECT_EQ(database.GetEcuCount(), 0u);
    EXPECT_EQ(database.GetLoadedFileCount(), 0u);
    EXPECT_EQ(database.GetCluster(), nullptr);
    EXPECT_EQ(database.GetTzoConfig(), nullptr);
    EXPECT_STREQ(database.GetLog(), "");
    EXPECT_EQ(database.GetReaderContext()->GetDocument(), nullptr);

    ASSERT_TRUE(LoadTexts(database, folder, {OneEcu("Tail")}, "next"));
    EXPECT_EQ(database.GetReaderContext()->GetParsedFiles().size(), 1u);
    ASSERT_EQ(database.GetEcuCount(), 1u);
    EXPECT_STREQ(database.GetEcu(0)->GetName(), "Tail");
    EXPECT_STREQ(database.GetVersion(), "1.51");
}

TEST(CArxmlDatabase, SecondLoadWithoutClearReadsTheWholeDocumentAgain)
{
    // The second file repeats the packages of the first; its PDU reference
    // leads into the package the merge of the first load kept.
    const std::string first =
        Autosar4(Package("ECU", Ecu("Head", {"/Groups/G1"})) + Package("Groups", Group("G1", "OUT", {"/Pdus/P1"})) +
                 Package("Pdus", Named("I-SIGNAL-I-PDU", "P1")));
    const std::string second =
        Autosar4(Package("ECU", Ecu("Head", {"/Groups/G2"})) + Package("Groups", Group("G2", "IN", {"/Pdus/P2"})) +
                 Package("Pdus", Named("I-SIGNAL-I-PDU", "P2")) +
                 Package("Refs", "<HOLDER>" + Ref("PACKAGE-REF", "AR-PACKAGE", "/Pdus") + "</HOLDER>"));
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {first}, "first"));
    EXPECT_EQ(GroupNames(database.GetEcu(0)), "G1");
    ASSERT_TRUE(LoadTexts(database, folder, {second}, "second"));
    ASSERT_EQ(database.GetEcuCount(), 1u);
    // The groups of the first read stay; the whole document is read again.
    EXPECT_EQ(GroupNames(database.GetEcu(0)), "G1 G1 G2");
    EXPECT_EQ(PduNames(database.GetEcu(0)->GetPduGroup(2)), "P2");
    EXPECT_EQ(database.GetLoadedFileCount(), 2u);

    ArxmlRefs& refs = database.GetReaderContext()->GetRefs();
    NanoXML* packageRef = nullptr;
    for (size_t i = 0; i < refs.GetReferenceCount(); ++i) {
        if (refs.GetReference(i)->name == "PACKAGE-REF") {
            packageRef = refs.GetReference(i);
        }
    }
    ASSERT_NE(packageRef, nullptr);
    ASSERT_NE(packageRef->link, nullptr);
    EXPECT_EQ(packageRef->link->GetChild(0)->GetText(), "Pdus");
    // One package Pdus below the one AR-PACKAGES, holding both PDUs.
    NanoXML* document = database.GetReaderContext()->GetDocument();
    ASSERT_EQ(document->GetChildCount(), 1u);
    EXPECT_EQ(packageRef->link->parent, document->GetChild(0));
    EXPECT_EQ(packageRef->link->FindChild(std::string_view("ELEMENTS"))->GetChildCount(), 2u);

    // And a third time, with nothing new.
    EXPECT_TRUE(database.Load(nullptr, 0));
    EXPECT_EQ(GroupNames(database.GetEcu(0)), "G1 G1 G2 G1 G2");
}

TEST(CArxmlDatabase, RootObjectCreatesAndDeletesTheDatabase)
{
    IQuarvel* quarvel = CreateQuarvelInstance();
    ASSERT_NE(quarvel, nullptr);
    IArxmlDatabase* database = quarvel->CreateArxmlDatabase();
    ASSERT_NE(database, nullptr);
    EXPECT_STREQ(database->GetVersion(), "1.51");
    EXPECT_TRUE(database->Load(nullptr, 0));
    EXPECT_TRUE(quarvel->DeleteArxmlDatabase(database));
    DeleteQuarvelInstance(quarvel);
}

} // namespace
