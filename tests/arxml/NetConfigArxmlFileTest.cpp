// The ARXML file object: a fresh object, the load pipeline with its results
// and lines, look-ups, repeated loads and Clear, and the saves it refuses.
#include "ArxmlTestSupport.h"

#include "arxml/NetConfigArxmlFile.h"
#include "quarvel/IArxmlPdu.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using arxmltest::Autosar4;
using arxmltest::LoadText;
using arxmltest::Named;
using arxmltest::Package;

namespace {

// The line of a release-4 file without cluster packages.
const std::string kNoClusters = "No communication cluster in the file: no clusters read.\r\n";

// The lengths differ, 8 and 4, so that a test can tell the two PDUs apart even when it gives both
// the same name.
std::string TwoPdus(const std::string& first, const std::string& second)
{
    return Autosar4(Package("PDU", Named("I-SIGNAL-I-PDU", first, "<LENGTH>8</LENGTH>") +
                                       Named("I-SIGNAL-I-PDU", second, "<LENGTH>4</LENGTH>")));
}

// Before a load the log and the path are empty strings, not null, so callers may read them at
// once. Look-ups give null instead, for index 0 as well as for the empty name.
TEST(NetConfigArxmlFile, NewObject)
{
    NetConfigArxmlFile file;
    EXPECT_STREQ(file.GetVersion(), "1.19");
    EXPECT_EQ(file.GetType(), NetFileType::Arxml);
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.GetPduCount(), 0u);
    EXPECT_EQ(file.GetClusterCount(), 0u);
    EXPECT_EQ(file.GetPdu(0), nullptr);
    EXPECT_EQ(file.GetCluster(0), nullptr);
    EXPECT_EQ(file.FindPduByName(""), nullptr);
    EXPECT_EQ(file.FindClusterByName("CAN"), nullptr);
    EXPECT_EQ(file.Dump(), nullptr);
    EXPECT_STREQ(file.GetLog(), "");
    EXPECT_STREQ(file.GetPath(), L"");
    EXPECT_EQ(file.GetSchemaVersion(), ArxmlVersion{});
}

// ARXML files are not written: each save gives false and says so in one
// line that names the path asked for, and writes nothing.
TEST(NetConfigArxmlFile, SavesAreRefusedWithALine)
{
    testsupport::TemporaryFolder folder;
    const std::string source = folder.Write("a.arxml", "<?xml version=\"1.0\"?><AUTOSAR/>");
    NetConfigArxmlFile file;
    // No path has been set yet, so the line ends after "written" with no colon and no path.
    EXPECT_FALSE(file.Save());
    EXPECT_STREQ(file.GetLog(), "ERROR: ARXML file not saved, ARXML files are not written.\r\n");
    // Clear drops the line of the first refusal, so the loop below starts from an empty log.
    file.Clear();
    // Widening character by character keeps the path right only while it is plain ASCII.
    file.SetPath(std::wstring(source.begin(), source.end()).c_str());
    const std::string other = folder.File("b.arxml");
    const std::wstring wideOther(other.begin(), other.end());
    // Save takes its target from SetPath, so it names a.arxml, which exists. Both SaveAs overloads
    // name their argument, b.arxml, which does not.
    const struct {
        const char* name;
        std::function<bool()> save;
        std::string target;
    } saves[] = {
        {"Save", [&] { return file.Save(); }, source},
        {"narrow SaveAs", [&] { return file.SaveAs(other.c_str()); }, other},
        {"wide SaveAs", [&] { return file.SaveAs(wideOther.c_str()); }, other},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        // The log grows with each refusal. Copying it before the save lets the check below demand
        // exactly the old text plus one new line.
        const std::string log = file.GetLog();
        EXPECT_FALSE(save.save());
        EXPECT_EQ(file.GetLog(), log + "ERROR: ARXML file not saved, ARXML files are not written: " + save.target + "\r\n");
    }
    // Only the source file is left in the folder, so neither SaveAs created b.arxml.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.arxml"});
}

TEST(NetConfigArxmlFile, MissingOrEmptyFileIsNotLoadedAndChangesNothing)
{
    testsupport::TemporaryFolder folder;
    const std::string empty = folder.Write("empty.arxml", "");
    const std::pair<std::string, const char*> cases[] = {{folder.File("missing.arxml"), "No such file or directory"},
                                                         {empty, "the file is empty"}};
    for (const auto& [path, reason] : cases) {
        // A new object for each case keeps the log down to the line of that one load.
        NetConfigArxmlFile file;
        EXPECT_FALSE(file.Load(path.c_str())) << path;
        EXPECT_FALSE(file.IsLoaded()) << path;
        // The only line is the reason.
        EXPECT_EQ(file.GetLog(), "ERROR: ARXML file \"" + path + "\" cannot be read: " + reason + ".\r\n") << path;
        EXPECT_STREQ(file.GetPath(), L"") << path;
    }
    NetConfigArxmlFile file;
    // The casts pick the narrow and the wide overload; a bare nullptr would be ambiguous between
    // them. Both refuse null with false.
    EXPECT_FALSE(file.Load(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(file.Load(static_cast<const wchar_t*>(nullptr)));
}

TEST(NetConfigArxmlFile, XmlWithoutAutosarElementIsLoadedWithNothingRead)
{
    NetConfigArxmlFile file;
    // The PDU stands in a package just as it would in a real file, but under ROOT. The load still
    // succeeds, and not even the line about missing clusters is logged, since without an AUTOSAR
    // element no reader has anything to report on.
    EXPECT_TRUE(LoadText(file, "<?xml version=\"1.0\"?>\n<ROOT><AR-PACKAGE><SHORT-NAME>PDU</SHORT-NAME>"
                               "<ELEMENTS><I-SIGNAL-I-PDU/></ELEMENTS></AR-PACKAGE></ROOT>\n"));
    EXPECT_TRUE(file.IsLoaded());
    EXPECT_EQ(file.GetPduCount(), 0u);
    EXPECT_EQ(file.GetClusterCount(), 0u);
    EXPECT_STREQ(file.GetLog(), "");
    EXPECT_EQ(file.GetSchemaVersion(), ArxmlVersion{});
}

TEST(NetConfigArxmlFile, AutosarElementBelowAWrapperIsRead)
{
    const std::string inner = TwoPdus("A", "B");
    // Cutting from the AUTOSAR start tag drops whatever stands before it, because an XML
    // declaration may not appear inside another element. The OTHER sibling placed first shows that
    // the search goes on past an element that does not match.
    const std::string wrapped = "<WRAPPER><OTHER/>" + inner.substr(inner.find("<AUTOSAR")) + "</WRAPPER>";
    NetConfigArxmlFile file;
    ASSERT_TRUE(LoadText(file, wrapped));
    EXPECT_EQ(file.GetPduCount(), 2u);
    EXPECT_EQ(file.GetSchemaVersion(), (ArxmlVersion{4, 2, 2}));
    EXPECT_EQ(file.GetLog(), kNoClusters);
}

TEST(NetConfigArxmlFile, LookUpsByIndexAndWholeName)
{
    NetConfigArxmlFile file;
    ASSERT_TRUE(LoadText(file, TwoPdus("Engine", "Engine")));
    ASSERT_EQ(file.GetPduCount(), 2u);
    EXPECT_EQ(file.GetPdu(2), nullptr);
    EXPECT_EQ(file.FindPduByName("Engine"), file.GetPdu(0)) << "the first of two of that name";
    // A name must match as a whole: neither a shorter beginning nor a longer name finds "Engine".
    EXPECT_EQ(file.FindPduByName("Eng"), nullptr);
    EXPECT_EQ(file.FindPduByName("Engine2"), nullptr);
    EXPECT_EQ(file.FindPduByName(nullptr), nullptr);
    // The second PDU of the same name cannot be found by name but stays reachable by index; its
    // length of 4 proves that it is not the first one again.
    EXPECT_EQ(file.GetPdu(1)->GetLength(), 4u);
}

TEST(NetConfigArxmlFile, TwoLoadsListBothFilesAndClearEmptiesEverything)
{
    NetConfigArxmlFile file;
    ASSERT_TRUE(LoadText(file, TwoPdus("A", "B"), "first.arxml"));
    // This file has a package but no PDU, so it adds only log lines and leaves the PDUs of the
    // first load in place.
    ASSERT_TRUE(LoadText(file, Autosar4(Package("Other", "")), "second.arxml"));
    ASSERT_TRUE(LoadText(file, TwoPdus("C", "D"), "third.arxml"));
    // The loads add 2, 0 and 2 PDUs in load order, so A and B keep indexes 0 and 1, and C and D
    // follow at 2 and 3.
    ASSERT_EQ(file.GetPduCount(), 4u);
    EXPECT_STREQ(file.GetPdu(0)->GetName(), "A");
    EXPECT_STREQ(file.GetPdu(3)->GetName(), "D");
    EXPECT_EQ(file.FindPduByName("C"), file.GetPdu(2));
    // The first and third loads log one line each. The second logs two, the one about PDUs before
    // the one about clusters, which shows the order in which the two are read.
    EXPECT_EQ(file.GetLog(), kNoClusters + "No PDU element in the file: no PDUs read.\r\n" + kNoClusters + kNoClusters);
    EXPECT_STREQ(file.GetPath(), L"") << "Load does not store the path";
    file.SetPath(L"/data/system.arxml");
    EXPECT_STREQ(file.GetPath(), L"/data/system.arxml");
    file.Clear();
    EXPECT_EQ(file.GetPduCount(), 0u);
    EXPECT_EQ(file.GetClusterCount(), 0u);
    EXPECT_EQ(file.FindPduByName("A"), nullptr);
    EXPECT_STREQ(file.GetLog(), "");
    EXPECT_STREQ(file.GetPath(), L"");
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.GetSchemaVersion(), ArxmlVersion{});
}

TEST(NetConfigArxmlFile, TruncatedOrMalformedXmlIsAParseErrorWithItsPlace)
{
    const std::string whole = TwoPdus("A", "B");
    std::string nestedTooDeeply = "<AUTOSAR>";
    // With <= the loop opens MaxDepth + 1 elements below AUTOSAR, so the text goes past the limit
    // whether or not the document element counts.
    for (size_t i = 0; i <= NanoXML::MaxDepth; ++i) {
        nestedTooDeeply += "<A>";
    }
    struct Case {
        std::string text;
        std::string reason; // what the line says after the path
    };
    // Only the last end tag and what follows it are removed, so the parser reaches the end of the
    // data with AUTOSAR still open, and the offset reported is the length of the text.
    const std::string cut = whole.substr(0, whole.rfind("</AUTOSAR>"));
    const Case cases[] = {
        {cut, "the data ended before the document element was closed (offset " + std::to_string(cut.size()) + ")"},
        {"<AUTOSAR><AR-PACKAGES></AUTOSAR-X>",
         "an end tag names another element than the one it closes (element \"AR-PACKAGES\", line 1, column 34, "
         "offset 33)"},
        {"<AUTOSAR>\n  <AR-PACKAGES>\n  </AR-PACKAGES>\n</AUTOSAR-X>\n<!-- more -->\n",
         "an end tag names another element than the one it closes (element \"AUTOSAR\", line 4, column 12, "
         "offset 54)"},
        {nestedTooDeeply, "the elements are nested too deeply (element \"A\", line 1, column "},
        {"plain text, no XML\n", "the data ended before the document element was closed (offset 19)"},
    };
    for (const Case& c : cases) {
        testsupport::TemporaryFolder folder;
        const std::string path = folder.Write("broken.arxml", c.text);
        NetConfigArxmlFile file;
        EXPECT_FALSE(file.Load(path.c_str())) << c.text;
        const std::string log = file.GetLog();
        const std::string start = "XML parse error in file: " + path + ": " + c.reason;
        // Only the beginning is compared, because the reason for the nesting case stops before the
        // column number, which depends on MaxDepth.
        EXPECT_EQ(log.substr(0, start.size()), start) << c.text;
        // The first line break must also be the last two characters, so the log holds exactly one
        // line.
        EXPECT_EQ(log.find("\r\n"), log.size() - 2) << log;
        EXPECT_EQ(log.substr(log.size() - 4), ").\r\n") << log;
        EXPECT_FALSE(file.IsLoaded());
        EXPECT_EQ(file.GetPduCount(), 0u);
    }
    NanoXML::TakeLog();
}

TEST(NetConfigArxmlFile, ByteOrderMarkBeforeTheDeclarationIsNoError)
{
    NetConfigArxmlFile file;
    // The three bytes are the UTF-8 byte order mark. They must be skipped before parsing, and the
    // log must show nothing about them, only the usual line about clusters.
    ASSERT_TRUE(LoadText(file, "\xEF\xBB\xBF" + TwoPdus("A", "B")));
    EXPECT_EQ(file.GetPduCount(), 2u);
    EXPECT_EQ(file.GetLog(), kNoClusters);
}

TEST(NetConfigArxmlFile, SchemaVersionChoosesTheReaders)
{
    struct Case {
        const char* location;
        ArxmlVersion version;
        const char* log; // what the cluster reader of the release says
    };
    const char* const release4 = "No communication cluster in the file: no clusters read.\r\n";
    const char* const release3 = "No communication cluster in the file: no clusters read.\r\n";
    const Case cases[] = {
        {"http://autosar.org/schema/r4.0 AUTOSAR_00046.xsd", {4, 6, 0}, release4},
        {"http://autosar.org/schema/r4.0 AUTOSAR_4-0-3.xsd", {4, 0, 3}, release4},
        {"http://autosar.org/3.1.4 AUTOSAR_3-1-4.xsd", {3, 1, 4}, release3},
        {nullptr, {0, 0, 0}, release3},
    };
    for (const Case& c : cases) {
        std::string text = "<AUTOSAR";
        // A null location leaves the attribute out altogether, which gives version 0.0.0; the file
        // is still loaded and its PDU read.
        if (c.location != nullptr) {
            text += std::string(" xsi:schemaLocation=\"") + c.location + "\"";
        }
        // Each case gets the same single PDU, so the count of 1 below must hold for releases 3 and
        // 4 and for a file without a version.
        text += "><AR-PACKAGES>" + Package("PDU", Named("I-SIGNAL-I-PDU", "P", "<LENGTH>1</LENGTH>")) +
                "</AR-PACKAGES></AUTOSAR>";
        NetConfigArxmlFile file;
        ASSERT_TRUE(LoadText(file, text));
        EXPECT_EQ(file.GetSchemaVersion(), c.version) << (c.location ? c.location : "no location");
        EXPECT_EQ(file.GetPduCount(), 1u) << (c.location ? c.location : "no location");
        EXPECT_EQ(std::string(file.GetLog()), c.log) << (c.location ? c.location : "no location");
    }
}

TEST(NetConfigArxmlFile, ResolverWorkerCountDoesNotChangeTheResult)
{
    // The PDU names its signal only by the path /Signals/S, so the signal count of 1 depends on
    // that reference being resolved to the I-SIGNAL in the other package.
    const std::string text = Autosar4(
        Package("Signals", Named("I-SIGNAL", "S", "<LENGTH>3</LENGTH>")) +
        Package("PDU", Named("I-SIGNAL-I-PDU", "P",
                             "<LENGTH>8</LENGTH><I-SIGNAL-TO-PDU-MAPPINGS><I-SIGNAL-TO-I-PDU-MAPPING>"
                             "<I-SIGNAL-REF DEST=\"I-SIGNAL\">/Signals/S</I-SIGNAL-REF>"
                             "<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-FIRST</PACKING-BYTE-ORDER>"
                             "<START-POSITION>4</START-POSITION>"
                             "</I-SIGNAL-TO-I-PDU-MAPPING></I-SIGNAL-TO-PDU-MAPPINGS>")));
    // One worker and seven, more than the single reference could keep busy, must give the same
    // PDU, signal and log. The count is set before the load, so that it is in force when the
    // references are resolved.
    for (unsigned workers : {1u, 7u}) {
        NetConfigArxmlFile file;
        file.SetResolverWorkerCount(workers);
        ASSERT_TRUE(LoadText(file, text));
        ASSERT_EQ(file.GetPduCount(), 1u);
        ASSERT_EQ(file.GetPdu(0)->GetSignalCount(), 1u);
        EXPECT_EQ(file.GetLog(), kNoClusters);
    }
}

} // namespace
