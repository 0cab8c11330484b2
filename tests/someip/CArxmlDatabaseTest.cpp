// The SOME/IP service database: loading one or several files, failures and
// their log lines, index access, Clear, and loads repeated without Clear.
#include "EthernetFixtures.h"
#include "SomeIpModelDump.h"

#include "quarvel/IEcu.h"
#include "quarvel/INode.h"
#include "quarvel/IPdu.h"
#include "quarvel/ISomeIpServiceCfg.h"
#include "quarvel/ITzoConfig.h"
#include "core/QuarvelInstances.h"
#include "quarvel/IQuarvel.h"
#include "someip/CArxmlDatabase.h"
#include "xml/ArxmlRefs.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using someiptest::Autosar4;
using someiptest::DumpModel;
using someiptest::Ecu;
using someiptest::Group;
using someiptest::GroupNames;
using someiptest::LoadTexts;
using someiptest::Named;
using someiptest::Package;
using someiptest::PduNames;
using someiptest::Ref;

namespace {

// The smallest description with a full chain from ECU over group G to PDU P. Only the ECU name can
// be chosen, so two results differ in nothing else.
std::string OneEcu(const std::string& ecu = "Head")
{
    return Autosar4(Package("ECU", Ecu(ecu, {"/Groups/G"})) + Package("Groups", Group("G", "OUT", {"/Pdus/P"})) +
                    Package("Pdus", Named("I-SIGNAL-I-PDU", "P")));
}

// Before the first load, each index getter gives null instead of failing. The reader context
// already exists and refers back to its database, but it has no document until a file has been
// parsed.
TEST(CArxmlDatabase, NewObject)
{
    CArxmlDatabase database;
    EXPECT_STREQ(database.GetVersion(), "1.51");
    // The two spaces belong to the text: it has the layout of __DATE__, which pads a day of one
    // digit with a space.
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

// A call without files succeeds. With two missing files, the second line in the log shows that
// loading goes on after the first failure. The paths are relative, so neither file may exist in
// the folder the tests run in.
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
    // Clear empties the log but keeps a reader context, so the database can be loaded again at
    // once.
    database.Clear();
    EXPECT_STREQ(database.GetLog(), "");
    EXPECT_NE(database.GetReaderContext(), nullptr);
}

TEST(CArxmlDatabase, LoadWithCountZeroIsTrue)
{
    CArxmlDatabase database;
    const char* paths[] = {"never read"};
    // With a count of zero the array is not looked at, so the entry in it causes no error line.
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
    // One missing file makes the result false, but the good file before it is kept and its model
    // is built. A caller cannot take false to mean that the database is empty.
    EXPECT_FALSE(database.Load(paths, 2));
    // The list holds only files that were loaded; the missing one takes no place in it.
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

// A file the XML parser cannot read whole: its content, and the reason the
// load-error line gives (empty: the line without a reason).
struct BrokenFile {
    const char* name;
    const char* text; // null: a folder of that name
    // Null accepts any reason the parser gives, as long as exactly one line is added.
    const char* reason;
};

const BrokenFile kBrokenFiles[] = {
    {"CutOff", "<?xml version=\"1.0\"?>\n<AUTOSAR><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>ECU</SHORT-NAME><ELEMENTS>"
               "<ECU-INSTANCE><SHORT-NAME>Cut</SHORT-NA",
     ": the data ended before the document element was closed (parsing stopped at byte 133)"},
    {"PlainText", "This is plain text, not XML.\nSecond line.\n",
     ": the data ended before the document element was closed (parsing stopped at byte 42)"},
    {"MismatchedDocumentEndTag", "<?xml version=\"1.0\"?>\n<AUTOSAR><A></A></AUTOSAX>\n",
     ": an end tag names another element than the one it closes (element \"AUTOSAR\", line 2, column 26, offset 47)"},
    // The place of the wrong end tag, not the end of the file.
    {"MismatchedInnerEndTag",
     "<?xml version=\"1.0\"?>\n<AUTOSAR><AR-PACKAGES><AR-PACKAGE><SHORT-NAME>ECU</SHORT-NAME><ELEMENTS>\n"
     "  <ECU-INSTANCE><SHORT-NAME>Odd</SHORT-NAME></ELEMENTS></ECU-INSTANCE></AR-PACKAGE></AR-PACKAGES></AUTOSAR>\n"
     "<!-- padding after the fault -->\n",
     ": an end tag names another element than the one it closes (element \"ECU-INSTANCE\", line 3, column 55, offset "
     "149)"},
    {"Empty", "", ": the file is empty"},
    {"Folder", nullptr, ": Is a directory"},
};

class BrokenFiles : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFiles, AreRefusedWithTheirLineAndLeaveTheDatabaseAsItWas)
{
    const BrokenFile& broken = GetParam();
    testsupport::TemporaryFolder folder;
    std::string path = folder.File(std::string(broken.name) + ".arxml");
    if (broken.text != nullptr) {
        path = folder.Write(std::string(broken.name) + ".arxml", broken.text);
    } else {
        // A folder in place of the file: it exists, but it cannot be read as one.
        std::filesystem::create_directory(path);
    }
    const std::string line = "ERROR: Not possible to load ARXML file \"" + path + "\"";
    const char* paths[] = {path.c_str()};

    // Into a fresh database: nothing at all.
    CArxmlDatabase fresh;
    EXPECT_FALSE(fresh.Load(paths, 1));
    EXPECT_EQ(fresh.GetReaderContext()->GetDocument(), nullptr);
    EXPECT_EQ(fresh.GetLoadedFileCount(), 0u);
    EXPECT_EQ(fresh.GetEcuCount(), 0u);

    // After a good file: the model, the document and its index as they were.
    CArxmlDatabase database;
    // The good file goes into the same folder under another name, and only the broken path is
    // passed to the second Load.
    ASSERT_TRUE(LoadTexts(database, folder, {OneEcu("Head")}));
    const std::string model = DumpModel(database);
    // The document is compared as serialized text taken beforehand. A kept pointer would show
    // changes on both sides and prove nothing.
    const std::string document = database.GetReaderContext()->GetDocument()->Serialize(0, 0, 0);
    const size_t references = database.GetReaderContext()->GetRefs().GetReferenceCount();
    // Copied into a string, since the next Load adds to the log.
    const std::string log = database.GetLog();
    EXPECT_FALSE(database.Load(paths, 1));
    EXPECT_EQ(DumpModel(database), model);
    EXPECT_EQ(database.GetReaderContext()->GetDocument()->Serialize(0, 0, 0), document);
    EXPECT_EQ(database.GetReaderContext()->GetRefs().GetReferenceCount(), references);
    // Cutting off the old length leaves just what the second Load wrote. This relies on the log
    // being extended at its end and not started anew with each call.
    const std::string added = std::string(database.GetLog()).substr(log.size());
    if (broken.reason != nullptr) {
        EXPECT_EQ(added, line + broken.reason + "\r\n");
        EXPECT_EQ(fresh.GetLog(), line + broken.reason + "\r\n");
    } else {
        // The parser's reason, whatever its words.
        EXPECT_EQ(added.rfind(line + ": ", 0), 0u) << added;
        // The first line end found must be the one at the very end, so exactly one line was added.
        EXPECT_EQ(added.find("\r\n"), added.size() - 2) << added;
    }
}

// The name field becomes the last part of the test name. GoogleTest accepts only letters, digits
// and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Table, BrokenFiles, testing::ValuesIn(kBrokenFiles),
                         [](const testing::TestParamInfo<BrokenFile>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(CArxmlDatabase, NullPathsAndNullArray)
{
    testsupport::TemporaryFolder folder;
    const std::string file = folder.Write("one.arxml", OneEcu());
    const char* paths[] = {nullptr, file.c_str()};
    CArxmlDatabase database;
    // The null entry is reported as an empty path and makes the result false, but the file after
    // it is still loaded.
    EXPECT_FALSE(database.Load(paths, 2));
    EXPECT_STREQ(database.GetLog(), "ERROR: Not possible to load ARXML file \"\": empty path\r\n");
    EXPECT_EQ(database.GetLoadedFileCount(), 1u);
    EXPECT_EQ(database.GetEcuCount(), 1u);

    database.Clear();
    // A null array with a count other than zero gives one error line in total. Taking the count at
    // its word would mean a line for each of the largest possible number of entries.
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
    // A part of the name is not enough: the whole of it must match.
    EXPECT_EQ(database.FindEcuByName("Hea"), nullptr);
    EXPECT_EQ(database.FindEcuByName(nullptr), nullptr);
    EXPECT_EQ(database.CopyEcuList().size(), 1u);
}

TEST(CArxmlDatabase, ClearEmptiesAndStartsANewDocument)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    const char* missing[] = {"missing.arxml"};
    // This load fails on purpose, to put a line into the log that Clear then has to remove. The
    // failure does not affect the result of the next call.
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
    // One parsed file, not two: the file loaded before Clear is forgotten along with its document.
    EXPECT_EQ(database.GetReaderContext()->GetParsedFiles().size(), 1u);
    ASSERT_EQ(database.GetEcuCount(), 1u);
    EXPECT_STREQ(database.GetEcu(0)->GetName(), "Tail");
    EXPECT_STREQ(database.GetVersion(), "1.51");
}

TEST(CArxmlDatabase, SecondLoadWithoutClearReadsTheWholeDocumentOnce)
{
    // The second file repeats the packages of the first; its PDU reference
    // leads into the package the merge of the first load kept.
    const std::string first =
        Autosar4(Package("ECU", Ecu("Head", {"/Groups/G1"})) + Package("Groups", Group("G1", "OUT", {"/Pdus/P1"})) +
                 Package("Pdus", Named("I-SIGNAL-I-PDU", "P1")));
    // The second file adds G2 and P2 to packages of the same names. The holder in Refs exists only
    // to give a reference to the package Pdus itself, so that the test can see where such a link
    // leads after the merge.
    const std::string second =
        Autosar4(Package("ECU", Ecu("Head", {"/Groups/G2"})) + Package("Groups", Group("G2", "IN", {"/Pdus/P2"})) +
                 Package("Pdus", Named("I-SIGNAL-I-PDU", "P2")) +
                 Package("Refs", "<HOLDER>" + Ref("PACKAGE-REF", "AR-PACKAGE", "/Pdus") + "</HOLDER>"));
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {first}, "first"));
    EXPECT_EQ(GroupNames(database.GetEcu(0)), "G1");
    // Kept to show that the second load fills the existing ECU rather than replacing it, so a
    // caller's pointer stays usable across loads.
    const IEcu* head = database.GetEcu(0);
    ASSERT_TRUE(LoadTexts(database, folder, {second}, "second"));
    ASSERT_EQ(database.GetEcuCount(), 1u);
    // The whole document is read again into the same ECU, each group once.
    EXPECT_EQ(database.GetEcu(0), head);
    // The document now holds both files and is read as a whole, so G1 is met a second time. It
    // must not be listed twice.
    EXPECT_EQ(GroupNames(database.GetEcu(0)), "G1 G2");
    EXPECT_EQ(PduNames(database.GetEcu(0)->GetPduGroup(1)), "P2");
    EXPECT_EQ(database.GetLoadedFileCount(), 2u);

    ArxmlRefs& refs = database.GetReaderContext()->GetRefs();
    NanoXML* packageRef = nullptr;
    // The references of both files are in one index. The texts contain a single PACKAGE-REF, so it
    // does not matter that the loop keeps the last match.
    for (size_t i = 0; i < refs.GetReferenceCount(); ++i) {
        if (refs.GetReference(i)->name == "PACKAGE-REF") {
            packageRef = refs.GetReference(i);
        }
    }
    ASSERT_NE(packageRef, nullptr);
    ASSERT_NE(packageRef->link, nullptr);
    // The first child of the package is its SHORT-NAME, so its text is the package name.
    EXPECT_EQ(packageRef->link->GetChild(0)->GetText(), "Pdus");
    // One package Pdus below the one AR-PACKAGES, holding both PDUs.
    NanoXML* document = database.GetReaderContext()->GetDocument();
    ASSERT_EQ(document->GetChildCount(), 1u);
    // The link must lead to the package that is part of the merged tree. A copy left over from the
    // second file would have another parent.
    EXPECT_EQ(packageRef->link->parent, document->GetChild(0));
    EXPECT_EQ(packageRef->link->FindChild(std::string_view("ELEMENTS"))->GetChildCount(), 2u);

    // A third call with nothing new leaves the model as it is, objects and all.
    const INode* g2 = database.GetEcu(0)->GetPduGroup(1);
    EXPECT_TRUE(database.Load(nullptr, 0));
    EXPECT_EQ(GroupNames(database.GetEcu(0)), "G1 G2");
    // The same group object as before, so a load without new files does not rebuild the groups.
    EXPECT_EQ(database.GetEcu(0)->GetPduGroup(1), g2);
}

// Loads the files in calls of the given sizes; the dump of the model.
std::string LoadInCalls(const std::vector<std::string>& paths, const std::vector<size_t>& calls,
                        CArxmlDatabase& database)
{
    // Runs on across the calls, so each one continues where the last stopped. The sizes must not
    // add up to more than the number of paths, as nothing here checks that.
    size_t next = 0;
    for (size_t count : calls) {
        std::vector<const char*> pointers;
        for (size_t i = 0; i < count; ++i) {
            pointers.push_back(paths[next++].c_str());
        }
        // A failed load is recorded, but the remaining calls still run, so the dump is returned in
        // any case.
        EXPECT_TRUE(database.Load(pointers.data(), pointers.size()));
    }
    return DumpModel(database);
}

TEST(CArxmlDatabase, FilesLoadedInSeveralCallsGiveWhatOneCallGives)
{
    testsupport::TemporaryFolder folder;
    std::vector<std::string> paths;
    // The files are written in the order of the description, which has to supply at least three
    // texts for the splits below.
    for (const std::string& text : someiptest::SplitDescription()) {
        paths.push_back(folder.Write("part" + std::to_string(paths.size()) + ".arxml", text));
    }
    CArxmlDatabase together;
    // Loading everything in one call sets the standard for the splits. The checks that follow make
    // sure that the dump covers services, cluster and configuration, because equal but empty dumps
    // would pass as well.
    const std::string expected = LoadInCalls(paths, {3}, together);
    // The description reaches every reader.
    ASSERT_EQ(together.GetEcuCount(), 2u);
    EXPECT_EQ(GroupNames(together.GetEcu(0)), "Tx G2");
    EXPECT_EQ(GroupNames(together.GetEcu(1)), "G3");
    const ISomeIpServiceCfg* radio = together.GetEcu(0)->FindServiceByName("Radio");
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->GetSoAdConfigCount(), 1u);
    EXPECT_EQ(radio->GetServiceInstanceId(), 2u);
    EXPECT_EQ(radio->GetStructCount(), 2u);
    EXPECT_EQ(together.GetEcu(0)->GetServiceCount(), 2u);
    ASSERT_NE(together.GetCluster(), nullptr);
    EXPECT_EQ(together.GetCluster()->GetEthernetClusterCount(), 1u);
    EXPECT_EQ(together.GetTzoConfig()->GetServiceCount(), 2u);

    // Each split adds up to the three files and keeps their order; only the borders between the
    // calls move.
    const std::vector<std::vector<size_t>> splits = {{2, 1}, {1, 2}, {1, 1, 1}};
    for (const std::vector<size_t>& calls : splits) {
        CArxmlDatabase database;
        EXPECT_EQ(LoadInCalls(paths, calls, database), expected) << calls.size() << " calls, the first of "
                                                                         << calls.front();
    }

    // A later call keeps the ECUs, their services and the configuration as objects.
    CArxmlDatabase database;
    LoadInCalls(paths, {2}, database);
    const IEcu* head = database.GetEcu(0);
    const ISomeIpServiceCfg* service = head->FindServiceByName("Radio");
    const ITzoConfig* configuration = database.GetTzoConfig();
    // Loading the third file completes the model to the same dump as before, while the pointers
    // taken after two files must still be the current objects.
    EXPECT_EQ(LoadInCalls({paths[2]}, {1}, database), expected);
    EXPECT_EQ(database.GetEcu(0), head);
    EXPECT_EQ(head->FindServiceByName("Radio"), service);
    EXPECT_EQ(database.GetTzoConfig(), configuration);
}

TEST(CArxmlDatabase, RootObjectCreatesAndDeletesTheDatabase)
{
    IQuarvel* quarvel = CreateQuarvelInstance();
    ASSERT_NE(quarvel, nullptr);
    IArxmlDatabase* database = quarvel->CreateArxmlDatabase();
    ASSERT_NE(database, nullptr);
    EXPECT_STREQ(database->GetVersion(), "1.51");
    EXPECT_TRUE(database->Load(nullptr, 0));
    // The database goes back to the root object that created it, and this has to happen before the
    // root object itself is deleted.
    EXPECT_TRUE(quarvel->DeleteArxmlDatabase(database));
    DeleteQuarvelInstance(quarvel);
}

} // namespace
