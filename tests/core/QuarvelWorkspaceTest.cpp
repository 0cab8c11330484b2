// The workspace file of the root object: its exact frame, what LoadWorkspace
// accepts and reports, where the read pieces end up, and the networks that a
// workspace cannot hold.
#include "core/Quarvel.h"

#include "arxml/ArxmlNetworkFixture.h"
#include "ldf/LinArxmlFixtures.h"

#include "dbc/DbcMessage.h"
#include "dbc/DbcSignal.h"
#include "dbc/NetConfigDbcFile.h"
#include "diag/CDiagnoseLib.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetMessage.h"
#include "netmodel/NetSignal.h"
#include "quarvel/IDbcSignal.h"
#include "quarvel/INetAttribute.h"
#include "quarvel/INetDataBase.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetMessage.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "util/TextUtil.h"
#include "diag/DiagCorpus.h"
#include "diag/DiagModelCompare.h"
#include "diag/DiagSampleModel.h"
#include "support/ArxmlBadDbcName.h"
#include "support/CorpusFiles.h"
#include "xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

using TempFolder = xmltest::TemporaryFolder;

// Has xmllint parse the file and takes its exit status as the answer. Where xmllint cannot be run
// the result is true, so the tests still pass on a machine without it and rest on their other
// checks. The path stands in single quotes for the shell: it may hold blanks but no single quote.
bool WellFormed(const std::string& path)
{
    // The shell gives a non-zero status when it finds no such program, so this call tells a
    // missing tool from a document that does not parse.
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) {
        return true;
    }
    return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

bool Contains(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}

// Gives the concrete class behind the interface pointer that the factory returns; the cast is not
// checked at run time. A second call on the same root makes a second configuration, which then is
// the newest one and receives what LoadWorkspace reads.
NetConfig& NewConfig(Quarvel& root)
{
    return *static_cast<NetConfig*>(root.CreateNetConfig());
}

// A small network in the stored DBC form: a name and one node, no messages. It counts as one
// network wherever a test counts restored networks. WithDbc puts it in place of the short mark DBC
// in the load table.
const char* const kDbcElement =
    "<DBC Format=\"2\"><Network_name>N</Network_name><Nodes><Node><Name>A</Name></Node></Nodes></DBC>";

// Puts the pieces inside the frame that LoadWorkspace looks for, without the line breaks and
// indentation that a save writes. The tests that use it thus also show that the reader needs no
// such layout.
std::string Workspace(const std::string& pieces)
{
    return std::string(kDeclaration) + "<XZEL><Quarvel>" + pieces + "</Quarvel></XZEL>";
}

// Pins the layout of a saved file: "\r\n" as line end, three blanks for one level of depth, an
// element without content closed in its own tag, and no line end after the last tag. A change to
// the XML writer that moves one byte fails here.
TEST(QuarvelWorkspace, EmptyRootExactBytes)
{
    TempFolder folder;
    Quarvel root;
    const std::string path = folder.File("empty.xzel");
    ASSERT_TRUE(root.SaveWorkspace(path.c_str()));
    EXPECT_EQ(xmltest::ReadFile(path), std::string(kDeclaration) + "<XZEL>\r\n   <Quarvel/>\r\n</XZEL>");
    EXPECT_TRUE(WellFormed(path));
}

// A configuration without networks is still stored, as an empty element at depth two, thus behind
// six blanks. Nothing is lost by this save, so the root's log must stay empty.
TEST(QuarvelWorkspace, RootWithOneEmptyConfigurationExactBytes)
{
    TempFolder folder;
    Quarvel root;
    root.CreateNetConfig();
    const std::string path = folder.File("config.xzel");
    ASSERT_TRUE(root.SaveWorkspace(path.c_str()));
    EXPECT_EQ(xmltest::ReadFile(path), std::string(kDeclaration) +
                                   "<XZEL>\r\n   <Quarvel>\r\n      <NetConfig/>\r\n   </Quarvel>\r\n</XZEL>");
    EXPECT_STREQ(root.GetLog(), "");
}

// The save does not create the missing folder: it returns false, gives its reason in the log and
// leaves nothing at the path.
TEST(QuarvelWorkspace, SaveIntoAMissingFolderFails)
{
    TempFolder folder;
    Quarvel root;
    const std::string path = folder.File("missing/x.xzel");
    EXPECT_FALSE(root.SaveWorkspace(path.c_str()));
    EXPECT_TRUE(Contains(root.GetLog(), "could not be written")) << root.GetLog();
    EXPECT_FALSE(std::filesystem::exists(path));
    // A null path is refused by the return value, like a path that cannot be written.
    EXPECT_FALSE(root.SaveWorkspace(nullptr));
}

TEST(QuarvelWorkspace, SaveWithoutAPathSaysSo)
{
    // The reason also reaches the diagnostic library's log, where the desktop
    // program looks after a failed save.
    Quarvel root;
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    EXPECT_FALSE(root.SaveWorkspace(""));
    EXPECT_TRUE(Contains(root.GetLog(), "Workspace file not saved: no file was named (the path is empty)"))
        << root.GetLog();
    EXPECT_TRUE(Contains(library->GetLog(), "no file was named")) << library->GetLog();
    // Null and empty paths are both refused, but each log line gives its own reason in
    // parentheses, so the two checks are not interchangeable.
    EXPECT_FALSE(root.SaveWorkspace(nullptr));
    EXPECT_TRUE(Contains(root.GetLog(), "(the path is null)")) << root.GetLog();
}

// One row of the load table. The result and the number of networks are separate expectations,
// because a load that returns false may still have kept what it read before the fault: the row
// "cut off" expects false and 2 networks.
struct LoadCase {
    const char* name;
    // The text between the declaration and the end of the file. The mark DBC standing alone
    // between two tags is replaced by a whole DBC element, and an empty text stands for a file of
    // zero bytes.
    const char* content; // null: no file
    // When set, the root gets two configurations, not one, so that the count can show which of
    // them was filled.
    bool withConfiguration;
    bool withLibrary;
    bool result;
    size_t networks;     // in the newest configuration afterwards
    // Must not be null, since its first character is read to choose the kind of check.
    const char* logged;  // a piece of the root's log; empty: the log is empty
};

// The rows separate three outcomes. A file that cannot be opened, is empty or has a mismatched end
// tag gives nothing, even where a whole NetConfig stood before the fault. A file that merely
// breaks off keeps what was read: "cut off" has one complete network and one broken inside its
// name, thus 2. An element that is not known makes the result false but does not stop its
// neighbours from being read. The name of the document element is not checked, but "Quarvel" must
// be its direct child.
const LoadCase kLoadCases[] = {
    {"missing file", nullptr, true, true, false, 0, "cannot be read: No such file or directory.\n"},
    {"empty file", "", true, true, false, 0, "cannot be read: the file is empty.\n"},
    {"Quarvel under another root", "<Other><Quarvel><NetConfig>DBC</NetConfig></Quarvel></Other>", true, true,
     true, 1, ""},
    {"Quarvel nested deeper", "<XZEL><Wrap><Quarvel><NetConfig>DBC</NetConfig></Quarvel></Wrap></XZEL>", true,
     true, false, 0, "has no \"Quarvel\" element"},
    {"root without children", "<XZEL/>", true, true, false, 0, "has no \"Quarvel\" element"},
    {"cut off", "<XZEL><Quarvel><NetConfig>DBC</NetConfig><NetConfig><DBC><Network_name>x", true, true, false, 2,
     "ends before its document element is complete"},
    {"cut off in the last end tag", "<XZEL><Quarvel><NetConfig>DBC</NetConfig></Quarvel></XZEL", true, true, false, 1,
     "ends before its document element is complete"},
    // Read as it stands, the broken element would leave the tree wrong: nothing is taken.
    {"element closed by another name", "<XZEL><Quarvel><NetConfig>DBC</NetConfig><X></Y></Quarvel></XZEL>", true,
     true, false, 0,
     "cannot be read: an end tag names another element than the one it closes (element \"X\", line 2, column "},
    {"unknown element", "<XZEL><Quarvel><Extra><x/></Extra><NetConfig>DBC</NetConfig></Quarvel></XZEL>", true,
     true, false, 1, "the element \"Extra\" is not known"},
    {"networks without configuration", "<XZEL><Quarvel><NetConfig>DBC</NetConfig></Quarvel></XZEL>", false, true,
     false, 0, "no network configuration"},
    {"empty configuration without configuration", "<XZEL><Quarvel><NetConfig/></Quarvel></XZEL>", false, true,
     true, 0, ""},
    {"two configurations", "<XZEL><Quarvel><NetConfig>DBC</NetConfig><NetConfig>DBC</NetConfig></Quarvel></XZEL>",
     true, true, true, 2, ""},
    // A child the LDF element does not know is passed over; the LIN network
    // stands beside the DBC one.
    {"LDF with an unknown child, DBC read",
     "<XZEL><Quarvel><NetConfig><LDF><Frame/></LDF>DBC</NetConfig></Quarvel></XZEL>", true, true, true, 2, ""},
    {"unknown network element", "<XZEL><Quarvel><NetConfig><ARXML/>DBC</NetConfig></Quarvel></XZEL>", true, true,
     false, 1, "\"ARXML\" of \"NetConfig\" is not known"},
    {"diagnostic library without library",
     "<XZEL><Quarvel><DiagnoseLib><ECU/></DiagnoseLib><NetConfig>DBC</NetConfig></Quarvel></XZEL>", true, false,
     false, 1, "no diagnostic library"},
    {"broken DBC piece",
     "<XZEL><Quarvel><NetConfig><DBC Format=\"2\"><Messages><Message><Name>M</Name><Size>x</Size></Message>"
     "</Messages></DBC></NetConfig></Quarvel></XZEL>",
     true, true, false, 1, "\"Size\" holds \"x\""},
};

// Makes the content of a test file from a row of the table. The argument must not be null; the
// caller handles the row without a file before calling.
std::string WithDbc(const char* content)
{
    std::string text = content;
    // The row "empty file" needs a file of zero bytes. With the declaration in front it would be a
    // document without an element, which is another case.
    if (text.empty()) {
        return text;
    }
    // The search starts again from the beginning after each replacement. It ends because the
    // inserted element holds "<DBC " and "</DBC>" but never ">DBC<", so the number of marks falls
    // by one in each pass.
    for (size_t at = text.find(">DBC<"); at != std::string::npos; at = text.find(">DBC<")) {
        // The match begins at the closing bracket of the tag before the mark. Starting one
        // character later and replacing three keeps both brackets: "<NetConfig>DBC</NetConfig>"
        // becomes "<NetConfig><DBC Format=...</DBC></NetConfig>".
        text.replace(at + 1, 3, kDbcElement);
    }
    return std::string(kDeclaration) + text;
}

// Each row gets a root of its own, so neither log lines nor configurations of one row can reach
// the next. Rows are told apart in the output by their name, which is part of the failure
// messages.
TEST(QuarvelWorkspace, LoadResults)
{
    TempFolder folder;
    for (const LoadCase& test : kLoadCases) {
        Quarvel root;
        // The second configuration is the newest. If the pieces went to the first one, the count
        // taken below would be 0 and the row would fail.
        if (test.withConfiguration) {
            root.CreateNetConfig();
            NewConfig(root);
        }
        if (test.withLibrary) {
            root.CreateDiagnoseLib();
        }
        // The rows with content all use the name case.xzel, so a row depends on Write replacing
        // the file of the row before. Nothing is written under none.xzel, which makes it the
        // missing file.
        const std::string path =
            test.content != nullptr ? folder.Write("case.xzel", WithDbc(test.content)) : folder.File("none.xzel");
        EXPECT_EQ(root.LoadWorkspace(path.c_str()), test.result) << test.name << ": " << root.GetLog();
        // An empty piece is found in every text, so Contains would prove nothing here. For such a
        // row the whole log must be empty instead.
        if (test.logged[0] == '\0') {
            EXPECT_STREQ(root.GetLog(), "") << test.name;
        } else {
            EXPECT_TRUE(Contains(root.GetLog(), test.logged)) << test.name << ": " << root.GetLog();
        }
        // The elements of the newest configuration, one per restored network.
        size_t networks = 0;
        // The root's element can also hold the diagnostic library's element, hence the check of
        // the name. The loop does not stop at the first hit: a later configuration overwrites the
        // count, so the last one decides. Without a configuration the count stays 0, as the rows
        // with withConfiguration false expect.
        for (size_t i = 0; i < root.GetElement().GetChildCount(); ++i) {
            if (root.GetElement().GetChild(i)->GetName() == "NetConfig") {
                networks = root.GetElement().GetChild(i)->GetChildCount();
            }
        }
        EXPECT_EQ(networks, test.networks) << test.name;
    }
}

// The file holds two NetConfig elements and the root two configurations, yet they are not paired:
// both networks go to the configuration made last. The test then checks that the stored elements
// were moved and not just referred to, by looking at their parent.
TEST(QuarvelWorkspace, PiecesGoToTheNewestConfigurationAndChangeOwner)
{
    TempFolder folder;
    Quarvel root;
    NetConfig& older = NewConfig(root);
    NetConfig& newest = NewConfig(root);
    const std::string path = folder.Write(
        "two.xzel", Workspace(std::string("<NetConfig>") + kDbcElement + "</NetConfig><NetConfig>" + kDbcElement +
                              "</NetConfig>"));
    ASSERT_TRUE(root.LoadWorkspace(path.c_str())) << root.GetLog();
    // The older configuration must stay untouched; a pairing by position would have given it one
    // network.
    EXPECT_EQ(older.GetDataBaseCount(), 0u);
    ASSERT_EQ(newest.GetDataBaseCount(), 2u);
    EXPECT_EQ(newest.GetDbcFileCount(), 2u);
    EXPECT_EQ(newest.GetDataBase(0)->GetProtocol(), NetProtocol::Can);
    EXPECT_FALSE(newest.GetDataBase(0)->IsFromArxml());

    // The "DBC" elements now belong to the configuration's own element.
    NanoXML& own = newest.GetElement();
    ASSERT_EQ(own.GetChildCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(own.GetChild(i)->GetName(), "DBC");
        // The parent pointer must have followed the move. An element still pointing at the tree of
        // the file that was read would refer to an element outside the workspace.
        EXPECT_EQ(own.GetChild(i)->GetParent(), &own);
    }
    EXPECT_EQ(own.GetParent(), &root.GetElement());
    // Clearing here makes the release of the moved elements under their new owner a part of the
    // test itself, ahead of the root's destructor.
    root.Clear();
}

// Follows a diagnostic part through three stages: the children of the read element become children
// of the library's source element, the library builds its ECUs from them during the load, and the
// next save writes them out again.
TEST(QuarvelWorkspace, DiagnosticLibraryTakesItsChildrenAndSavesThemAgain)
{
    TempFolder folder;
    Quarvel root;
    auto* library = static_cast<CDiagnoseLib*>(root.CreateDiagnoseLib());
    const std::string path = folder.Write(
        "diag.xzel", Workspace("<DiagnoseLib version=\"03.10\"><ECU shortName=\"Engine\"><DTC/></ECU></DiagnoseLib>"));
    ASSERT_TRUE(root.LoadWorkspace(path.c_str())) << root.GetLog();
    NanoXML& source = library->GetSourceElement();
    ASSERT_EQ(source.GetChildCount(), 1u);
    EXPECT_EQ(source.GetChild(0)->GetName(), "ECU");
    EXPECT_EQ(source.GetChild(0)->GetParent(), &source);
    // The element's own attributes are not taken.
    EXPECT_EQ(source.GetAttribute("version"), "");
    // The library is built at once.
    ASSERT_EQ(library->GetEcuCount(), 1u);
    EXPECT_STREQ(library->GetEcu(0)->GetName(), "Engine");
    EXPECT_EQ(library->GetEcu(0)->GetDTCCount(), 1u);

    const std::string saved = folder.File("saved.xzel");
    // The input gave the ECU no isJobFile attribute, but the saved text has isJobFile="0". The
    // save thus writes an attribute the source left out, with the value the ECU holds.
    ASSERT_TRUE(root.SaveWorkspace(saved.c_str()));
    EXPECT_TRUE(Contains(xmltest::ReadFile(saved), "<ECU shortName=\"Engine\" isJobFile=\"0\">"))
        << xmltest::ReadFile(saved);
}

// The "DiagnoseLib" part of a saved workspace with the date and the times blanked.
std::string DiagnosticPart(const std::string& path)
{
    // These four attributes may differ between two saves of one model. The first group keeps the
    // attribute's name while the value is dropped, so timeXml="17" becomes timeXml="" and a
    // missing attribute still shows as a difference.
    static const std::regex variable(R"re((dateCreated|timeXml|timeCdd|timeOdx)="[^"]*")re");
    const std::string text = xmltest::ReadFile(path);
    const size_t start = text.find("<DiagnoseLib");
    const size_t end = text.rfind("</DiagnoseLib>");
    // Also taken for a library written as an empty element, which has no end tag. Two such results
    // compare equal, so a caller that compares parts must know by other means that they hold
    // something.
    if (start == std::string::npos || end == std::string::npos) {
        return std::string();
    }
    return std::regex_replace(text.substr(start, end - start), variable, "$1=\"\"");
}

// Goes from a model to a file, to a second root and to a second file. Comparing the models shows
// that the load lost nothing the comparison looks at; comparing the two texts shows that a
// reopened workspace is stored as the first one was.
TEST(QuarvelWorkspace, OpenedWorkspaceShowsAndKeepsItsDiagnostics)
{
    TempFolder folder;
    Quarvel first;
    auto* library = static_cast<CDiagnoseLib*>(first.CreateDiagnoseLib());
    diagtest::FillSampleModel(*library);
    const std::string saved = folder.File("first.xzel");
    ASSERT_TRUE(first.SaveWorkspace(saved.c_str())) << first.GetLog();
    EXPECT_TRUE(WellFormed(saved));

    Quarvel second;
    auto* restored = static_cast<CDiagnoseLib*>(second.CreateDiagnoseLib());
    ASSERT_TRUE(second.LoadWorkspace(saved.c_str())) << second.GetLog();
    // The ECUs and the external document are there without another load.
    EXPECT_EQ(diagtest::DiffLibraries(*library, *restored), "");
    ASSERT_EQ(restored->GetEcuCount(), 1u);
    EXPECT_EQ(restored->GetExtDocumentCount(), 1u);

    const std::string again = folder.File("second.xzel");
    ASSERT_TRUE(second.SaveWorkspace(again.c_str())) << second.GetLog();
    const std::string part = DiagnosticPart(saved);
    // This and the next check guard the comparison that follows: DiagnosticPart gives an empty
    // text when it finds no library, and two empty texts would be equal.
    EXPECT_NE(part.find("<ECU "), std::string::npos);
    EXPECT_NE(part.find("<ExtDocument "), std::string::npos);
    EXPECT_EQ(DiagnosticPart(again), part);
}

// A workspace as it was written before parameters kept their byte order,
// types, scaling and the model's order: classes and services sorted by name,
// no coding attributes.
const char* const kEarlierDiagnosticPart =
    "<DiagnoseLib version=\"03.10\" dateCreated=\"2024-05-02 09:12:44\" totalSubCount=\"15\" totalParamsCount=\"47\" "
    "timeXml=\"0\" timeCdd=\"0\" timeOdx=\"0\">\r\n"
    "         <ECU shortName=\"Door\" isJobFile=\"0\">\r\n"
    "            <FunctionalClass name=\"Read\" odxId=\"Read\">\r\n"
    "               <Service name=\"Read Angle\" isMandatory=\"1\" isActive=\"1\">\r\n"
    "                  <Requests>\r\n"
    "                     <Function name=\"RQ\">\r\n"
    "                        <Param name=\"SID\" valueStr=\"34\" bitLength=\"8\" bitPosition=\"0\" bytePosition=\"0\" "
    "bitMask=\"255\" arraySizeMin=\"1\" arraySizeMax=\"1\" typeSigned=\"0\" isVisible=\"1\" isKey=\"0\" "
    "isConditional=\"0\" isVariableLength=\"0\" isOptional=\"0\">\r\n"
    "                           <ValueTable/>\r\n"
    "                        </Param>\r\n"
    "                        <Param name=\"DID\" valueStr=\"258\" bitLength=\"16\" bitPosition=\"0\" "
    "bytePosition=\"1\" "
    "bitMask=\"65535\" arraySizeMin=\"1\" arraySizeMax=\"1\" typeSigned=\"0\" isVisible=\"1\" isKey=\"0\" "
    "isConditional=\"0\" isVariableLength=\"0\" isOptional=\"0\">\r\n"
    "                           <ValueTable/>\r\n"
    "                        </Param>\r\n"
    "                     </Function>\r\n"
    "                  </Requests>\r\n"
    "                  <SessionsAllowed/>\r\n"
    "               </Service>\r\n"
    "               <Service name=\"Read Speed\" isMandatory=\"1\" isActive=\"1\">\r\n"
    "                  <SessionsAllowed/>\r\n"
    "               </Service>\r\n"
    "            </FunctionalClass>\r\n"
    "            <FunctionalClass name=\"Write\" odxId=\"Write\">\r\n"
    "               <Service name=\"Write Angle\" isMandatory=\"1\" isActive=\"1\">\r\n"
    "                  <SessionsAllowed/>\r\n"
    "               </Service>\r\n"
    "            </FunctionalClass>\r\n"
    "         </ECU>\r\n"
    "      </DiagnoseLib>";

// The stored parameters lack the attributes for byte order, types and scaling. The test shows that
// loading fills in fixed values for them, that a request still encodes, and that a new save leaves
// those attributes out again, so the text comes back unchanged apart from the blanked date and
// times.
TEST(QuarvelWorkspace, EarlierDiagnosticPartLoadsAndSavesAsBefore)
{
    TempFolder folder;
    const std::string path = folder.Write("earlier.xzel",
                                       std::string(kDeclaration) + "<XZEL>\r\n   <Quarvel>\r\n      " +
                                           kEarlierDiagnosticPart + "\r\n   </Quarvel>\r\n</XZEL>");
    Quarvel root;
    auto* library = static_cast<CDiagnoseLib*>(root.CreateDiagnoseLib());
    ASSERT_TRUE(root.LoadWorkspace(path.c_str())) << root.GetLog();
    ASSERT_EQ(library->GetEcuCount(), 1u);
    const CECU& ecu = *library->GetEcus()[0];
    ASSERT_EQ(ecu.GetClassesAsRead().size(), 2u);
    EXPECT_EQ(ecu.GetClassesAsRead()[0]->name, "Read");
    EXPECT_EQ(ecu.GetClassesAsRead()[1]->name, "Write");
    ASSERT_EQ(ecu.GetClassesAsRead()[0]->GetServices().size(), 2u);
    EXPECT_EQ(ecu.GetClassesAsRead()[0]->GetServices()[1]->name, "Read Speed");
    // This is the service "Read Angle", the one in the stored text that has a request. A missing
    // request makes at() throw, which ends the test with a failure instead of reading past the
    // end.
    CUDSFunction& request = *ecu.GetClassesAsRead()[0]->GetServices()[0]->GetRequests().at(0);
    // These are the values a parameter must have when the file says nothing about them. A change
    // to one of them alters how earlier workspaces are read, or makes their next save write
    // attributes that were not there.
    for (const auto& param : request.GetParams()) {
        EXPECT_EQ(param->byteOrder, 1u) << param->name;
        EXPECT_EQ(param->dataTypeCode, 0u) << param->name;
        EXPECT_EQ(param->displayFormat, 0u) << param->name;
        EXPECT_EQ(param->GetCoding().linearConversion, 0u) << param->name;
        EXPECT_EQ(param->GetCoding().factor, 1.0) << param->name;
        EXPECT_EQ(param->GetCoding().offset, 1.0) << param->name;
        EXPECT_EQ(param->GetCoding().lowerLimit, 0u) << param->name;
        EXPECT_EQ(param->defaultValueStr, "") << param->name;
    }
    unsigned char bytes[3] = {};
    // The request has an 8-bit parameter at byte 0 and a 16-bit one at byte 1, thus 3 bytes. The
    // second holds 258, which is 0x0102. Byte order 1 puts the high byte first, so byte 1 is 0x01
    // and byte 2 is 0x02; the other order would swap them.
    ASSERT_EQ(request.Encode(bytes, sizeof bytes), 3u);
    EXPECT_EQ(bytes[1], 0x01);
    EXPECT_EQ(bytes[2], 0x02);

    // Saved again, the part is what it was.
    const std::string again = folder.File("again.xzel");
    ASSERT_TRUE(root.SaveWorkspace(again.c_str())) << root.GetLog();
    // The comparison is with the input file itself, so the input's indentation must be the one a
    // save writes: a library at depth two begins behind six blanks.
    EXPECT_EQ(DiagnosticPart(again), DiagnosticPart(path));
}

// The diagnostic files of the corpus: ODX, PDX and CANdela.
std::vector<std::string> DiagnosticCorpusFiles()
{
    std::vector<std::string> files;
    for (const char* kind : {"odx", "pdx", "cdd"}) {
        for (std::string& path : diagtest::CorpusFiles(kind)) {
            // An empty entry names no file. It is dropped here so that a kind without files adds
            // no empty case beside the real files of another kind.
            if (!path.empty()) {
                files.push_back(std::move(path));
            }
        }
    }
    // With an empty list the suite would get no test at all. One empty path keeps a single case in
    // place, and the fixture receives that empty path as its parameter.
    if (files.empty()) {
        files.emplace_back();
    }
    return files;
}

// Chooses the loader by the file's extension, compared with its dot and in lower case. Whatever is
// neither .pdx nor .cdd goes to the ODX loader, so a new kind in the corpus list needs a branch
// here too.
bool LoadDiagnosticFile(IDiagnoseLib& library, const std::string& path)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".pdx") {
        return library.LoadPdxFile(path.c_str(), true, nullptr, 0);
    }
    return extension == ".cdd" ? library.LoadCandelaFile(path.c_str(), true) : library.LoadOdxFile(path.c_str(), true);
}

// "class / service: bytes" of the first request of every service, in model order.
std::vector<std::string> EncodedRequests(const CDiagnoseLib& library)
{
    std::vector<std::string> lines;
    for (const auto& ecu : library.GetEcus()) {
        for (const auto& functionalClass : ecu->GetClassesAsRead()) {
            for (const auto& service : functionalClass->GetServices()) {
                std::string line = functionalClass->name + " / " + service->name + ":";
                // The bytes of all requests of the service follow one another on its line. A
                // service without a request still gives a line, which ends at the colon, so a
                // service that is lost or moved shows as a difference.
                for (const auto& request : service->GetRequests()) {
                    // The first call has no buffer and is used for the length alone; the second
                    // fills a buffer of exactly that size. The length must be asked for each
                    // request, since the requests differ in size.
                    std::vector<unsigned char> bytes(request->Encode(nullptr, 0));
                    request->Encode(bytes.data(), bytes.size());
                    for (const unsigned char byte : bytes) {
                        line += " " + ByteToHex(byte);
                    }
                }
                lines.push_back(line);
            }
        }
    }
    return lines;
}

// The number of parameters, at every depth, whose byte order is low-high.
size_t LowHighParams(const CDiagnoseLib& library)
{
    size_t count = 0;
    // A lambda cannot name itself, so it is held in a std::function and captured by reference for
    // the recursion. It goes down into both the children and the cases of a parameter and ends at
    // a parameter that has neither.
    std::function<void(const CParam::ParamList&)> walk = [&](const CParam::ParamList& params) {
        for (const auto& param : params) {
            // The value 2 stands for low-high; parameters with another value add nothing.
            count += param->byteOrder == 2 ? 1 : 0;
            walk(param->GetChildren());
            walk(param->GetCases());
        }
    };
    for (const auto& ecu : library.GetEcus()) {
        for (const auto& functionalClass : ecu->GetClassesAsRead()) {
            for (const auto& service : functionalClass->GetServices()) {
                service->ForEachFunction([&walk](CUDSFunction& function) { walk(function.GetParams()); });
            }
        }
    }
    return count;
}

// The derived class gives these cases a suite name of their own, so the instantiation below
// belongs to this test alone. The parameter is the path of one corpus file.
class WorkspaceDiagnosticCorpus : public diagtest::DiagCorpusFileTest {};

// A diagnostic file saved in a workspace and loaded into a fresh root object
// gives the same model in the same order (byte orders, types, display
// formats, scaling, limits and defaults included), and every request
// encodes to the same bytes.
TEST_P(WorkspaceDiagnosticCorpus, RoundTripKeepsTheModelAndTheRequestBytes)
{
    TempFolder folder;
    Quarvel first;
    auto* library = static_cast<CDiagnoseLib*>(first.CreateDiagnoseLib());
    ASSERT_TRUE(LoadDiagnosticFile(*library, GetParam())) << library->GetLog();
    // Taken before the save, so the restored library is measured against the model as the file
    // gave it, even if saving were to change something in the first one.
    const std::vector<std::string> before = EncodedRequests(*library);
    const std::string saved = folder.File("corpus.xzel");
    ASSERT_TRUE(first.SaveWorkspace(saved.c_str())) << first.GetLog();

    Quarvel second;
    auto* restored = static_cast<CDiagnoseLib*>(second.CreateDiagnoseLib());
    ASSERT_TRUE(second.LoadWorkspace(saved.c_str())) << second.GetLog();
    // The comparison of the models is followed by two that do not depend on it: the count of
    // low-high parameters and the encoded bytes. A parameter that came back with the wrong byte
    // order would change the count and usually the bytes.
    EXPECT_EQ(diagtest::DiffLibraries(*library, *restored), "");
    EXPECT_EQ(LowHighParams(*restored), LowHighParams(*library));
    EXPECT_EQ(EncodedRequests(*restored), before);
}

// The corpus is listed when the tests are registered, before the first of them runs. Files that
// appear in the corpus later are not tested in that run.
INSTANTIATE_TEST_SUITE_P(Corpus, WorkspaceDiagnosticCorpus, testing::ValuesIn(DiagnosticCorpusFiles()),
                         diagtest::CorpusCaseName);

// The library has to exist before the load, as it is its log that must receive the reason. The
// test passes no network or library content: the missing file alone causes the line.
TEST(QuarvelWorkspace, FailedLoadIsReportedInTheDiagnosticLog)
{
    TempFolder folder;
    Quarvel root;
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    EXPECT_FALSE(root.LoadWorkspace(folder.File("none.xzel").c_str()));
    EXPECT_TRUE(Contains(library->GetLog(), "cannot be read")) << library->GetLog();
}

// Both logs are compared whole, so the failed save may add this one line to each and nothing else.
// The line carries the path and the system's reason, here the missing folder.
TEST(QuarvelWorkspace, FailedSaveIsReportedInTheDiagnosticLog)
{
    TempFolder folder;
    Quarvel root;
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    const std::string path = folder.File("missing/saved.xzel");
    EXPECT_FALSE(root.SaveWorkspace(path.c_str()));
    const std::string line =
        "ERROR: Workspace file \"" + path + "\" could not be written: No such file or directory.\n";
    EXPECT_EQ(root.GetLog(), line);
    EXPECT_EQ(library->GetLog(), line);
}

// A network that the format cannot hold does not make the save fail: the result is true and the
// loss is told as a warning. The two networks get different wordings, one for Ethernet and one for
// a protocol that is neither CAN nor LIN, in the order in which they were added.
TEST(QuarvelWorkspace, NetworksAWorkspaceCannotHoldAreReported)
{
    TempFolder folder;
    Quarvel root;
    NetConfig& config = NewConfig(root);
    std::unique_ptr<NetDataBase> ethernet = config.NewDataBase();
    ethernet->SetName("Eth");
    ethernet->SetProtocol(NetProtocol::Ethernet);
    // The configuration takes ownership here, so the name and the protocol are set before; the
    // local pointer is null afterwards.
    config.AddDataBase(std::move(ethernet));
    std::unique_ptr<NetDataBase> other = config.NewDataBase();
    other->SetName("Ring");
    other->SetProtocol(NetProtocol::FlexRay);
    config.AddDataBase(std::move(other));

    const std::string path = folder.File("lost.xzel");
    ASSERT_TRUE(root.SaveWorkspace(path.c_str()));
    EXPECT_STREQ(root.GetLog(),
                 "Warning: Network \"Eth\" is an Ethernet network; workspace files cannot hold it and it was not "
                 "saved.\n"
                 "Warning: Network \"Ring\" is neither a CAN nor a LIN network; workspace files cannot hold it and "
                 "it was not saved.\n");
    EXPECT_TRUE(Contains(config.GetLog(), "\"Eth\""));
    // The file is byte for byte that of a configuration without networks: neither network leaves
    // an empty element behind.
    EXPECT_EQ(xmltest::ReadFile(path), std::string(kDeclaration) +
                                   "<XZEL>\r\n   <Quarvel>\r\n      <NetConfig/>\r\n   </Quarvel>\r\n</XZEL>");
}

// A workspace of an ARXML system of a CAN, a LIN, an Ethernet and a FlexRay
// cluster keeps the CAN and the LIN network, each with its name (before:
// the LIN network came back nameless); the save names each network it
// cannot hold, then what the LIN network's stored LDF form left out.
TEST(QuarvelWorkspace, ArxmlSystemOfFourBuses)
{
    using namespace arxmltest;
    // The CAN channel sends the PDU C in the frame FC under the identifier 0x10. This is the one
    // message behind "Body 1" in the expected list at the end.
    ChannelSpec can;
    can.pdus = {"C"};
    can.triggerings = {{"T", "FC", {}, "<CAN-ADDRESSING-MODE>STANDARD</CAN-ADDRESSING-MODE><IDENTIFIER>0x10</IDENTIFIER>"}};
    // The LIN channel names its PDU but gets no triggering, which leaves the PDU without a frame,
    // a signal or a sender. That produces the third warning of the save.
    ChannelSpec lin;
    lin.pdus = {"L"};
    const std::string text = Autosar4(
        Package("PDU", Pdu4("C") + Pdu4("L", "2")) + Package("Frames", Frame("FC", "8", "C")) +
        Package("Cluster", Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(can)) +
                               Cluster4("LIN-CLUSTER", "Lin", "<BAUDRATE>19200</BAUDRATE>",
                                        Channel4(lin, "LIN-PHYSICAL-CHANNEL")) +
                               Cluster4("ETHERNET-CLUSTER", "Eth", "", Channel4({}, "ETHERNET-PHYSICAL-CHANNEL")) +
                               Cluster4("FLEXRAY-CLUSTER", "Fr", "", Channel4({}, "FLEXRAY-PHYSICAL-CHANNEL"))));
    TempFolder folder;
    Quarvel first;
    NetConfig& config = NewConfig(first);
    ASSERT_EQ(config.LoadArxml(folder.Write("system.arxml", text).c_str()), NetLoadResult::Ok) << config.GetLog();
    ASSERT_EQ(config.GetDataBaseCount(), 4u);
    const std::string path = folder.File("system.xzel");
    // The length of the log before the save is kept so that the lines compared below are those
    // that come after it.
    const size_t logged = std::string(first.GetLog()).size();
    ASSERT_TRUE(first.SaveWorkspace(path.c_str())) << first.GetLog();
    EXPECT_EQ(std::string(first.GetLog()).substr(logged),
              "Warning: Network \"Eth\" is an Ethernet network; workspace files cannot hold it and it was not "
              "saved.\n"
              "Warning: Network \"Fr\" is neither a CAN nor a LIN network; workspace files cannot hold it and it "
              "was not saved.\n"
              "Warning: network \"Lin\": Frame L has neither signals nor publisher: it is left out, with its "
              "schedule entries.\n");

    Quarvel second;
    NetConfig& restored = NewConfig(second);
    ASSERT_TRUE(second.LoadWorkspace(path.c_str())) << second.GetLog();
    // One text for each network, its name and its number of messages, so that one comparison
    // covers names, order and content and a failure prints the whole list.
    std::vector<std::string> networks;
    for (size_t i = 0; i < restored.GetDataBaseCount(); ++i) {
        networks.push_back(std::string(restored.GetDataBase(i)->GetName()) + " " +
                           std::to_string(restored.GetDataBase(i)->GetMessageCount()));
    }
    // LIN networks are read first. The LIN PDU, sent in no frame, with no
    // signal and no sender, is no frame of the LDF form the workspace holds.
    EXPECT_EQ(networks, (std::vector<std::string>{"Lin 0", "Body 1"}));
}

using testfixtures::kArxmlCanWithABadDbcName;

// A network converted from ARXML is stored in the form of its protocol: the
// LDF form of a LIN network, the DBC form of a CAN network. Every save that
// stores it tells what that form made up or left out, in the lines each
// export of the network in that form tells, the network's name in place of
// the exported file's path (here the NADs of the LIN slaves that give none,
// the LIN entries with delays that are none, the CAN signal name no DBC file
// holds); a save that fails tells none. The workspace stores the form's
// values as it stores any, and with them the lines: the reopened network's
// export, and every save of the reopened workspace, tell them again.
TEST(QuarvelWorkspace, WhatTheStoredFormMakesUpIsToldAtEverySave)
{
    // One row for each stored form. Both rows run through the same steps; what differs is the
    // export, the shape of its log lines and the texts to look for.
    struct Case {
        const char* name;
        std::string arxml;
        // A pointer to the member function that exports in the row's form, called with a path and
        // the index of the network.
        bool (NetConfig::*exportAs)(const char* path, size_t index);
        const char* exported;
        // The export's lines as the workspace save tells them.
        std::function<std::string(const std::string& lines, const std::string& path)> asTold;
        // The LIN text begins with a line end, so the line has to start on its own and stand
        // behind at least one other line of the save.
        const char* toldLine;
        const char* reopenedExportPiece;
    };
    const Case cases[] = {
        {"LIN", linfixture::Nads(), &NetConfig::SaveDataBaseAsLdf, "lin.ldf",
         [](const std::string& lines, const std::string&) {
             // The LDF export ends its lines with "\r\n" and begins them with "WARNING. ", without
             // a network name. The match takes in the line end before the word, and "$1" puts it
             // back, so no two lines run together.
             return std::regex_replace(std::regex_replace(lines, std::regex("\r\n"), "\n"),
                                       std::regex("(^|\n)WARNING\\. "), "$1Warning: network \"Lin\": ");
         },
         "\nWarning: network \"Lin\": The network gives slave E4 no NAD: configured_NAD 0x04 is written.\n",
         "\r\n\t\tconfigured_NAD=0x04;\r\n"},
        {"CAN", kArxmlCanWithABadDbcName, &NetConfig::SaveDataBaseAsDbc, "can.dbc",
         [](const std::string& lines, const std::string& path) {
             // The DBC export names the written file in its lines, and the first and the reopened
             // export write to different files, hence the path as an argument. The plain search
             // takes the dots of the path as they are. It may resume at the same place, because
             // the replacement does not contain the text searched for.
             std::string told = lines;
             const std::string written = "Warning: " + path + ": ";
             for (size_t at = told.find(written); at != std::string::npos; at = told.find(written, at)) {
                 told.replace(at, written.size(), "Warning: network \"Can\": ");
             }
             return told;
         },
         "Warning: network \"Can\": the signal name \"1bit\" of message \"P\" is no DBC name: written as "
         "\"_1bit\"\n",
         " SG_ _1bit : 0|1@1+"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder folder;
        Quarvel first;
        IDiagnoseLib* library = first.CreateDiagnoseLib();
        NetConfig& config = NewConfig(first);
        ASSERT_EQ(config.LoadArxml(folder.Write("net.arxml", test.arxml).c_str()), NetLoadResult::Ok)
            << config.GetLog();
        std::string told;
        // Two saves of the same root, to two files. The first fills the expected text and the
        // second must tell the same: telling a line once does not use it up.
        for (const char* name : {"net.xzel", "again.xzel"}) {
            SCOPED_TRACE(name);
            // The configuration's log keeps its earlier lines, among them any from the load, so
            // this save's part is cut out by length. The root's log is compared whole; if it still
            // held the first save's lines, the second pass would find the text doubled.
            const size_t networkLogged = std::string(config.GetLog()).size();
            ASSERT_TRUE(first.SaveWorkspace(folder.File(name).c_str())) << first.GetLog();
            EXPECT_EQ(std::string(config.GetLog()).substr(networkLogged), first.GetLog());
            if (told.empty()) {
                told = first.GetLog();
            }
            EXPECT_EQ(first.GetLog(), told);
        }
        EXPECT_TRUE(Contains(told, test.toldLine)) << told;
        const std::string exported = folder.File(test.exported);
        const size_t logged = std::string(config.GetLog()).size();
        // The index 0 names the only network of the configuration. The parentheses are needed, as
        // a call binds more tightly than the member pointer operator.
        ASSERT_TRUE((config.*test.exportAs)(exported.c_str(), 0)) << config.GetLog();
        EXPECT_EQ(test.asTold(std::string(config.GetLog()).substr(logged), exported), told);

        const std::string missing = folder.File("missing/net.xzel");
        // The failed save must leave just its error line in the root's log, although the network
        // still has lines that a successful save tells.
        EXPECT_FALSE(first.SaveWorkspace(missing.c_str()));
        EXPECT_EQ(first.GetLog(),
                  "ERROR: Workspace file \"" + missing + "\" could not be written: No such file or directory.\n");
        // Read after two good saves and a failed one: the network lines belong to the logs of the
        // root and the configuration, not to that of the diagnostic library.
        EXPECT_FALSE(Contains(library->GetLog(), "network")) << library->GetLog();

        const std::string stored = xmltest::ReadFile(folder.File("net.xzel"));
        // The lines travel inside the file, in this element. The second root, which never sees the
        // ARXML file, can repeat them from there.
        EXPECT_TRUE(Contains(stored, "<Save_notes>")) << stored;
        Quarvel second;
        NetConfig& restored = NewConfig(second);
        ASSERT_TRUE(second.LoadWorkspace(folder.File("net.xzel").c_str())) << second.GetLog();
        const std::string reexported = folder.File(std::string("reopened-") + test.exported);
        const size_t reopened = std::string(restored.GetLog()).size();
        ASSERT_TRUE((restored.*test.exportAs)(reexported.c_str(), 0)) << restored.GetLog();
        EXPECT_EQ(test.asTold(std::string(restored.GetLog()).substr(reopened), reexported), told);
        EXPECT_TRUE(Contains(xmltest::ReadFile(reexported), test.reopenedExportPiece));
        ASSERT_TRUE(second.SaveWorkspace(folder.File("resaved.xzel").c_str())) << second.GetLog();
        EXPECT_EQ(second.GetLog(), told);
        // The network's part is stored as before (the first workspace also held a diagnostic part).
        const auto networkPart = [](const std::string& text) { return text.substr(0, text.find("</NetConfig>")); };
        // The first root also held a diagnostic library and the second none, so the files differ
        // as wholes. Cutting both at the end tag of the configuration leaves the network, its
        // stored lines included.
        EXPECT_EQ(networkPart(xmltest::ReadFile(folder.File("resaved.xzel"))), networkPart(stored));
    }
}

// Two LIN clusters of one workspace make up the same NADs: each line names
// its network.
TEST(QuarvelWorkspace, TheLinesOfEachStoredNetworkNameIt)
{
    TempFolder folder;
    Quarvel root;
    NetConfig& config = NewConfig(root);
    const std::string lin = linfixture::Nads();
    // Makes a second cluster out of the first by renaming it in the text. The name element and the
    // reference paths through it must change together, or the references would lead to a cluster
    // that the file does not have.
    const std::string body =
        std::regex_replace(std::regex_replace(lin, std::regex(">Lin<"), ">Body<"), std::regex("/Cluster/Lin/"),
                           "/Cluster/Body/");
    ASSERT_EQ(config.LoadArxml(folder.Write("lin.arxml", lin).c_str()), NetLoadResult::Ok) << config.GetLog();
    ASSERT_EQ(config.LoadArxml(folder.Write("body.arxml", body).c_str()), NetLoadResult::Ok) << config.GetLog();
    // A second load adds its network to the configuration and does not replace the first, so the
    // indexes follow the order of the loads.
    ASSERT_EQ(config.GetDataBaseCount(), 2u);
    ASSERT_STREQ(config.GetDataBase(1)->GetName(), "Body");
    ASSERT_TRUE(root.SaveWorkspace(folder.File("two.xzel").c_str())) << root.GetLog();
    const std::string told = root.GetLog();
    for (const char* network : {"Lin", "Body"}) {
        SCOPED_TRACE(network);
        EXPECT_TRUE(Contains(told, std::string("Warning: network \"") + network +
                                       "\": The network gives slave E4 no NAD: configured_NAD 0x04 is written.\n"))
            << told;
    }
    // Every line names its network.
    std::istringstream lines(told);
    // Counts the lines while they are checked. Without the count an empty log would pass the loop,
    // as no line would be there to fail.
    size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // A search backwards from position 0 can match at the very start only, which makes this a
        // test of the line's beginning.
        EXPECT_TRUE(line.rfind("Warning: network \"Lin\": ", 0) == 0 || line.rfind("Warning: network \"Body\": ", 0) == 0)
            << line;
    }
    EXPECT_GE(count, 4u);
}

// The LIN master of an ARXML cluster shows its time base and jitter in
// milliseconds, as that of an LDF file does, so a workspace trip keeps them
// (before: 0.005000 from the ARXML file, 5.000000 after the trip). A
// workspace stored by a build that kept the ARXML seconds in the LDF form
// loads as it stands: the LDF form's unit is the millisecond, and nothing
// in the file tells that a value came from seconds.
TEST(QuarvelWorkspace, LinMasterTimesKeepTheirUnit)
{
    // Looks in the network added last for the ECU "M" and gives its time base and jitter as one
    // text, so that one comparison covers both. A missing ECU gives a text of its own, while both
    // attributes must be present on the one that is found.
    const auto masterTimes = [](const NetConfig& config) {
        const INetEcu* master = config.GetDataBase(config.GetDataBaseCount() - 1)->FindEcuByName("M");
        if (master == nullptr) {
            return std::string("no master");
        }
        return std::string(master->FindAttributeByName("Time base")->GetValue()) + " " +
               master->FindAttributeByName("Jitter")->GetValue();
    };
    TempFolder folder;
    Quarvel first;
    NetConfig& config = NewConfig(first);
    ASSERT_EQ(config.LoadArxml(folder.Write("lin.arxml", linfixture::TwiceTriggered()).c_str()), NetLoadResult::Ok)
        << config.GetLog();
    EXPECT_EQ(masterTimes(config), "5.000000 0.100000");
    const std::string path = folder.File("lin.xzel");
    ASSERT_TRUE(first.SaveWorkspace(path.c_str())) << first.GetLog();
    std::string stored = xmltest::ReadFile(path);
    // Guards the replacement further down: regex_replace leaves a text without a match as it is,
    // and the third root would then be loaded with the same file as the second.
    ASSERT_TRUE(Contains(stored, "<Time-base>5.000000</Time-base>")) << stored;

    Quarvel second;
    NetConfig& restored = NewConfig(second);
    ASSERT_TRUE(second.LoadWorkspace(path.c_str())) << second.GetLog();
    EXPECT_EQ(masterTimes(restored), "5.000000 0.100000");

    // Rewrites both values to a thousandth, 5 to 0.005 and 0.1 to 0.0001, which is how a file
    // looks that holds the same times in seconds.
    stored = std::regex_replace(stored, std::regex("<Time-base>5.000000"), "<Time-base>0.005000");
    stored = std::regex_replace(stored, std::regex("<Jitter>0.100000"), "<Jitter>0.000100");
    Quarvel third;
    NetConfig& older = NewConfig(third);
    ASSERT_TRUE(third.LoadWorkspace(folder.Write("older.xzel", stored).c_str())) << third.GetLog();
    // The small values come back as they stand. Nothing may multiply them by 1000, since the file
    // gives no sign by which to tell them from real milliseconds.
    EXPECT_EQ(masterTimes(older), "0.005000 0.000100");
    const std::string written = folder.File("older.ldf");
    ASSERT_TRUE(older.SaveDataBaseAsLdf(written.c_str(), 0)) << older.GetLog();
    // The LDF text drops the trailing zeros: the attribute's 0.005000 is written as 0.005, with
    // the unit behind it.
    EXPECT_TRUE(Contains(xmltest::ReadFile(written), "\r\n\tMaster: M, 0.005 ms, 0.0001 ms;\r\n"));
}

// Builds the network by hand through the model classes and marks it as coming from ARXML, so it
// has no DBC file behind it when it is saved. The reopened one does have one: its signal is found
// through GetDbcFile.
TEST(QuarvelWorkspace, CanNetworkFromArxmlIsSavedAsDbc)
{
    TempFolder folder;
    Quarvel first;
    NetConfig& config = NewConfig(first);
    std::unique_ptr<NetDataBase> owned = config.NewDataBase();
    owned->SetName("Cluster");
    owned->SetProtocol(NetProtocol::Can);
    owned->SetFromArxml();
    // AddDataBase takes over the owner and returns the address of the stored network, which is
    // what the later steps work on; the local owner is empty from here on.
    NetDataBase& database = *config.AddDataBase(std::move(owned));
    auto message = std::make_unique<NetMessage>();
    message->SetName("Frame");
    message->SetId(0x123);
    message->SetSize(8);
    auto signal = std::make_unique<NetSignal>();
    signal->SetName("Speed");
    signal->SetBitSize(16);
    signal->SetFactor(0.5);
    NetSignal* added = database.AddSignal(std::move(signal));
    // The database owns the signal, and the links between signal and message are set by hand in
    // both directions. This has to come before the message is moved into the database, because the
    // local pointer is null after that.
    added->SetMessage(message.get());
    message->AddSignal(added);
    database.AddMessage(std::move(message));

    const std::string path = folder.File("arxml.xzel");
    ASSERT_TRUE(first.SaveWorkspace(path.c_str())) << first.GetLog();
    EXPECT_TRUE(Contains(xmltest::ReadFile(path), "<DBC Format=\"3\">"));

    Quarvel second;
    NetConfig& restored = NewConfig(second);
    ASSERT_TRUE(second.LoadWorkspace(path.c_str())) << second.GetLog();
    ASSERT_EQ(restored.GetDataBaseCount(), 1u);
    INetDataBase* network = restored.GetDataBase(0);
    EXPECT_EQ(network->GetProtocol(), NetProtocol::Can);
    // The origin is not restored: the network was read from its DBC form and counts as a DBC
    // network from now on.
    EXPECT_FALSE(network->IsFromArxml());
    ASSERT_EQ(network->GetMessageCount(), 1u);
    EXPECT_STREQ(network->GetMessage(0)->GetName(), "Frame");
    ASSERT_NE(restored.GetDbcFile()->FindSignal(0x123, "Speed"), nullptr);
    EXPECT_EQ(restored.GetDbcFile()->FindSignal(0x123, "Speed")->GetFactor(), 0.5);
}

// The comment holds what could be damaged on the way: the single byte 0xE4, which is not valid
// UTF-8 by itself, the characters that XML must escape, and quotes inside a DBC string. It must
// come back byte for byte, so the conversion done by the save has to be undone by the load.
TEST(QuarvelWorkspace, DbcNetworkComesBackWithItsComment)
{
    TempFolder folder;
    const std::string comment = "Temperatur \xE4 < 5 & \"hot\"";
    const std::string dbc = folder.Write(
        "net.dbc", "VERSION \"\"\n\nBU_: A\n\nBO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" A\n\nCM_ SG_ 1 S \"" +
                       comment + "\";\n");
    Quarvel first;
    ASSERT_EQ(NewConfig(first).LoadDbc(dbc.c_str()), NetLoadResult::Ok);
    const std::string path = folder.File("net.xzel");
    ASSERT_TRUE(first.SaveWorkspace(path.c_str()));
    // The declaration promises UTF-8, so the byte 0xE4 copied unchanged into the file would make
    // the parser refuse it.
    EXPECT_TRUE(WellFormed(path));

    Quarvel second;
    NetConfig& config = NewConfig(second);
    ASSERT_TRUE(second.LoadWorkspace(path.c_str())) << second.GetLog();
    INetConfigDbcFile* file = config.GetDbcFile();
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->FindSignal(1, "S"), nullptr);
    EXPECT_EQ(std::string(file->FindSignal(1, "S")->GetComment()), comment);
    // The DBC text gives no name, so the network bears that of its file without the extension, and
    // the workspace keeps it although the second root never sees net.dbc.
    EXPECT_STREQ(config.GetDataBase(0)->GetName(), "net");
}

// Saves the network of the DBC file into a workspace and loads that back into
// a new root: each result and the signal names of every message, in order.
struct DbcWorkspaceTrip {
    // The starting values are those of a failure, so a step that was not reached can not pass for
    // a success.
    NetLoadResult loaded = NetLoadResult::Failed;
    bool saved = false;
    bool restored = false;
    // The root's log after the save, followed by that of the second root after the load; shown
    // when a check fails.
    std::string log;
    std::vector<std::string> signalNames; // "message: signal signal ..."

    // The whole trip runs in the constructor. Both roots are local and gone at its end, so the
    // names are copied into strings. Trips in one folder share the file trip.xzel and therefore
    // have to run one after the other, as the tests do.
    DbcWorkspaceTrip(const TempFolder& folder, const std::string& dbcPath)
    {
        Quarvel first;
        loaded = NewConfig(first).LoadDbc(dbcPath.c_str());
        const std::string path = folder.File("trip.xzel");
        saved = first.SaveWorkspace(path.c_str());
        log = first.GetLog();
        Quarvel second;
        NetConfig& config = NewConfig(second);
        restored = second.LoadWorkspace(path.c_str());
        log += second.GetLog();
        // Without a restored network there is nothing to list, and signalNames stays empty; a
        // caller that compares two trips has to rule that out first.
        if (config.GetDataBaseCount() == 0) {
            return;
        }
        const INetDataBase* network = config.GetDataBase(0);
        for (size_t m = 0; m < network->GetMessageCount(); ++m) {
            const INetMessage* message = network->GetMessage(m);
            std::string names = std::string(message->GetName()) + ":";
            for (size_t s = 0; s < message->GetSignalCount(); ++s) {
                names += std::string(" ") + message->GetSignal(s)->GetName();
            }
            signalNames.push_back(names);
        }
    }
};

TEST(QuarvelWorkspace, SignalsRunTogetherOnOneLineSaveAndLoadBack)
{
    // A lost line break between two signals: both are read, and the
    // workspace saved from them loads back.
    TempFolder folder;
    // The second SG_ follows the receiver of the first one on the same line. The reader must see
    // it as the start of a new signal and not as a further receiver, or whlspeed_FR would be
    // missing from the names.
    const std::string dbc = folder.Write("joined.dbc",
        "VERSION \"\"\n\nBU_: ABS\n\nBO_ 835 BREMSE_33: 8 ABS\n"
        " SG_ whlspeed_FL : 0|16@1+ (0.015625,0) [0|100] \"m/s\" Vector__XXX  "
        "SG_ whlspeed_FR : 16|16@1+ (0.015625,0) [0|100] \"m/s\" Vector__XXX\n"
        " SG_ whlspeed_RL : 32|16@1+ (0.015625,0) [0|100] \"m/s\" Vector__XXX\n");
    const DbcWorkspaceTrip trip(folder, dbc);
    EXPECT_EQ(trip.loaded, NetLoadResult::Ok);
    EXPECT_TRUE(trip.saved) << trip.log;
    EXPECT_TRUE(trip.restored) << trip.log;
    EXPECT_EQ(trip.signalNames, (std::vector<std::string>{"BREMSE_33: whlspeed_FL whlspeed_FR whlspeed_RL"}));
}

// Does the same with a real file: it is loaded once as it is and once with one line break taken
// out, and the two trips must give the same signals.
TEST(QuarvelWorkspace, CorpusFileWithSignalsRunTogetherSavesAndLoadsBack)
{
    const std::string corpusFile = (corpus::Folder("dbc") / "cantools/tests/files/dbc/abs.dbc").string();
    const std::string original = xmltest::ReadFile(corpusFile);
    const size_t second = original.find("\r\n SG_ whlspeed_FR ");
    // An absent file reads as an empty text, and a file without this line has nothing to join.
    // Either skips the test; without the check the replacement would be given an invalid position
    // and throw.
    if (original.empty() || second == std::string::npos) {
        GTEST_SKIP() << "the corpus file " << corpusFile << " is absent";
    }
    TempFolder folder;
    std::string joined = original;
    // Takes out the two characters of the line end. The blank before SG_ stays, so the two signals
    // end up separated by two blanks.
    joined.replace(second, 2, " ");
    const DbcWorkspaceTrip reference(folder, folder.Write("abs.dbc", original));
    const DbcWorkspaceTrip trip(folder, folder.Write("abs_joined.dbc", joined));
    EXPECT_EQ(trip.loaded, reference.loaded);
    EXPECT_TRUE(trip.saved) << trip.log;
    EXPECT_TRUE(trip.restored) << trip.log;
    // If both trips had restored nothing, the comparison that follows would hold for two empty
    // lists.
    ASSERT_FALSE(reference.signalNames.empty());
    EXPECT_EQ(trip.signalNames, reference.signalNames);
}

TEST(QuarvelWorkspace, SaveThatWouldNotReadBackIsRefused)
{
    // A name the workspace reader refuses (no statement of the DBC reader
    // gives one any more) makes the save fail before anything is written.
    TempFolder folder;
    const std::string dbc = folder.Write("net.dbc",
        "VERSION \"\"\n\nBU_: A\n\nBO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" A\n");
    Quarvel root;
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    NetConfig& config = NewConfig(root);
    ASSERT_EQ(config.LoadDbc(dbc.c_str()), NetLoadResult::Ok);
    // A file already standing at the target shows whether the refusal comes before the writing:
    // its content must survive both failed saves.
    const std::string path = folder.Write("kept.xzel", "the old workspace");
    auto* file = dynamic_cast<NetConfigDbcFile*>(config.GetDbcFile());
    ASSERT_NE(file, nullptr);
    DbcSignal& signal = *file->GetMessageList().at(0)->GetSignalList().at(0);
    // Puts the name into the model directly. The comma makes it unreadable as one name in the
    // stored form, which is the kind of value the check before the save has to catch.
    signal.AddUndeclaredReceiver("a,b");
    EXPECT_FALSE(root.SaveWorkspace(path.c_str()));
    const std::string lines =
        "ERROR: Network \"net\" cannot be stored in a workspace file that reads back: signal \"S\" of message \"M\": "
        "the undeclared receiver \"a,b\" is no name.\n"
        "ERROR: Workspace file \"" + path + "\" was not saved: it would not read back.\n";
    EXPECT_EQ(root.GetLog(), lines);
    EXPECT_EQ(library->GetLog(), lines);
    EXPECT_TRUE(Contains(config.GetLog(), "the undeclared receiver \"a,b\" is no name"));
    EXPECT_EQ(xmltest::ReadFile(path), "the old workspace");
    // The folder holds just the two files the test wrote, so the refused save left no partial or
    // temporary file beside the old one.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"kept.xzel", "net.dbc"}));

    // Likewise a sender.
    DbcMessage& message = *file->GetMessageList().at(0);
    // The message was read with the declared sender A. That link is removed first, so the
    // undeclared name is the sender that remains. The signal still has its bad receiver, which is
    // why the next check looks for a piece of the log and not for the whole.
    message.SetSender(nullptr);
    message.SetUndeclaredSender("two words");
    EXPECT_FALSE(root.SaveWorkspace(path.c_str()));
    EXPECT_TRUE(Contains(root.GetLog(), "message \"M\": the undeclared transmitter \"two words\" is no name"))
        << root.GetLog();
    EXPECT_EQ(xmltest::ReadFile(path), "the old workspace");
}

} // namespace

// A note about a name the DBC form made up follows its object: the reopened
// workspace finds the message by its identifier and the signal by its
// message's identifier and its written name. A rename ends the note at the
// edit's own save, and no later save, export or reopening tells it; a
// signal's note names its message as the message is named now.
TEST(QuarvelWorkspace, AMadeUpNamesNoteEndsWithTheEditThatRenamesItsObject)
{
    // Renames the message to "P 1", a name with a blank that DBC cannot hold. The group matches
    // either the bracket before the name or the reference path, so the element and the references
    // to it change together; "$1" puts back what was matched.
    const std::string arxml =
        std::regex_replace(std::string(kArxmlCanWithABadDbcName), std::regex("(>|/Pdus/)P<"), "$1P 1<");
    const std::string messageNote = "the message name \"P 1\" is no DBC name: written as \"P_1\"";
    // The message is named by its written form P_1, not by the "P 1" of the ARXML file: the line
    // refers to the message as the DBC form knows it.
    const std::string signalNote = "the signal name \"1bit\" of message \"P_1\" is no DBC name: written as \"_1bit\"";
    const std::string renamedNote =
        "the signal name \"1bit\" of message \"Power\" is no DBC name: written as \"_1bit\"";
    TempFolder folder;
    {
        Quarvel root;
        NetConfig& config = NewConfig(root);
        ASSERT_EQ(config.LoadArxml(folder.Write("net.arxml", arxml).c_str()), NetLoadResult::Ok) << config.GetLog();
        ASSERT_TRUE(root.SaveWorkspace(folder.File("0.xzel").c_str())) << root.GetLog();
        EXPECT_EQ(root.GetLog(), "Warning: network \"Can\": " + messageNote + "\nWarning: network \"Can\": " +
                                     signalNote + "\n");
        const std::string stored = xmltest::ReadFile(folder.File("0.xzel"));
        // The notes are keyed by what the reopened network can find: the message by its identifier
        // 16, which is 0x10, and the signal by that identifier with its written name.
        EXPECT_TRUE(Contains(stored, "<Note Message_id=\"16\" Message=\"P_1\">")) << stored;
        EXPECT_TRUE(Contains(stored, "<Note Message_id=\"16\" Signal=\"_1bit\">")) << stored;
    }
    struct Step {
        const char* name;
        std::function<bool(INetConfigDbcFile&)> edit;
        std::string editLines; // the edit's own save, the path replaced by "<path>"
        std::string told;      // each save of the workspace, the reopened one's, and the export
    };
    // The order matters, because the second step starts from the file the first one saved. After
    // the first, the signal's note is left and names the message Power; after the second, none is
    // left.
    const Step steps[] = {
        {"message renamed", [](INetConfigDbcFile& file) { return file.SetMessageName(16, "Power"); },
         "Warning: <path>: " + renamedNote + "\n", "Warning: network \"Can\": " + renamedNote + "\n"},
        {"signal renamed", [](INetConfigDbcFile& file) { return file.SetSignalName(16, "_1bit", "OneBit"); }, "",
         ""},
    };
    // The number of the workspace file to open next. The steps form a chain: 0.xzel is edited and
    // saved as 1.xzel, and that one as 2.xzel.
    int reopened = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Quarvel root;
        NetConfig& config = NewConfig(root);
        ASSERT_TRUE(root.LoadWorkspace(folder.File(std::to_string(reopened) + ".xzel").c_str())) << root.GetLog();
        INetConfigDbcFile* file = config.GetDataBase(0)->GetDbcFile();
        ASSERT_NE(file, nullptr);
        const std::string dbc = folder.File(std::string(step.name) + ".dbc");
        // Set before the edit, because the edit itself saves the DBC file at this path; its lines
        // then name a file in the test's own folder.
        file->SetPath(ToWideString(dbc).c_str());
        const size_t logged = std::string(file->GetLog()).size();
        ASSERT_TRUE(step.edit(*file)) << file->GetLog();
        EXPECT_EQ(std::regex_replace(std::string(file->GetLog()).substr(logged), std::regex(dbc), "<path>"),
                  step.editLines);
        const std::string next = folder.File(std::to_string(++reopened) + ".xzel");
        ASSERT_TRUE(root.SaveWorkspace(next.c_str())) << root.GetLog();
        EXPECT_EQ(root.GetLog(), step.told);
        const std::string stored = xmltest::ReadFile(next);
        // When the last note has ended, the element that holds the notes is left out altogether.
        EXPECT_EQ(Contains(stored, "<Save_notes>"), !step.told.empty()) << stored;
        EXPECT_FALSE(Contains(stored, "Message=\"P_1\"")) << stored;
        const size_t exportLogged = std::string(config.GetLog()).size();
        ASSERT_TRUE(config.SaveDataBaseAsDbc(folder.File("export.dbc").c_str(), 0)) << config.GetLog();
        EXPECT_EQ(std::regex_replace(std::string(config.GetLog()).substr(exportLogged),
                                     std::regex("Warning: " + folder.File("export.dbc") + ": "),
                                     "Warning: network \"Can\": "),
                  step.told);
        // A further trip without an edit: an ended note must not return from the file, and a
        // remaining one must still be told.
        Quarvel again;
        NewConfig(again);
        ASSERT_TRUE(again.LoadWorkspace(next.c_str())) << again.GetLog();
        ASSERT_TRUE(again.SaveWorkspace(folder.File("again.xzel").c_str())) << again.GetLog();
        EXPECT_EQ(again.GetLog(), step.told);
    }
}

// The LDF form's lines about a signal and a frame it gave a name of their own
// name their object by that name: RenameSignal and RenameFrame end them at
// their own save, and no later save, export or reopening tells them. The
// lines about nothing an edit changes stay.
TEST(QuarvelWorkspace, AnLdfMadeUpNamesLineEndsWithTheRenameOfItsObject)
{
    // The made-up name is the one the fixture's second signal gets: SigL is taken, so SigL_2 is
    // written. The same holds for the frame, whose line also gives its identifier.
    const std::string signalLine = "The network gives a second signal of another size or sender the name SigL: SigL_2 "
                                   "is written.";
    const std::string frameLine = "The network gives a second frame the name PduL (id 0x12): PduL_2 is written.";
    TempFolder folder;
    std::string network;
    {
        Quarvel root;
        NetConfig& config = NewConfig(root);
        ASSERT_EQ(config.LoadArxml(folder.Write("lin.arxml", linfixture::TwiceTriggered(true)).c_str()),
                  NetLoadResult::Ok)
            << config.GetLog();
        // The name is taken from the loaded network and not written out here, so the expected
        // lines follow whatever name the fixture gives its cluster.
        network = "Warning: network \"" + std::string(config.GetDataBase(0)->GetName()) + "\": ";
        ASSERT_TRUE(root.SaveWorkspace(folder.File("0.xzel").c_str())) << root.GetLog();
        EXPECT_EQ(root.GetLog(), network + signalLine + "\n" + network + frameLine + "\n");
        const std::string stored = xmltest::ReadFile(folder.File("0.xzel"));
        // The note is stored with its level word and under the written name of its object. That
        // name is the link by which a rename finds the note to end.
        EXPECT_TRUE(Contains(stored, "<Note Signal=\"SigL_2\">WARNING. " + signalLine)) << stored;
        EXPECT_TRUE(Contains(stored, "<Note Frame=\"PduL_2\">WARNING. " + frameLine)) << stored;
    }
    struct Step {
        const char* name;
        std::function<bool(INetConfigLdfFile&)> edit;
        std::string left; // the line each save still tells, without its level word
    };
    // The steps build on one another through the numbered files: after the signal's rename the
    // frame's line is left, and after the frame's rename nothing is.
    const Step steps[] = {
        {"signal renamed", [](INetConfigLdfFile& file) { return file.RenameSignal("SigL_2", "SigB"); }, frameLine},
        {"frame renamed", [](INetConfigLdfFile& file) { return file.RenameFrame("PduL_2", "PduB"); }, ""},
    };
    int reopened = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string told = step.left.empty() ? "" : network + step.left + "\n";
        Quarvel root;
        NetConfig& config = NewConfig(root);
        ASSERT_TRUE(root.LoadWorkspace(folder.File(std::to_string(reopened) + ".xzel").c_str())) << root.GetLog();
        INetConfigLdfFile* file = config.GetDataBase(0)->GetLdfFile();
        ASSERT_NE(file, nullptr);
        file->SetPath(ToWideString(folder.File(std::string(step.name) + ".ldf")).c_str());
        const size_t logged = std::string(file->GetLog()).size();
        ASSERT_TRUE(step.edit(*file)) << file->GetLog();
        const std::string editLines = std::string(file->GetLog()).substr(logged);
        // The edit's save may tell other lines as well, so the two lines are looked for one by
        // one. The frame's line must be there after the first step and gone after the second.
        EXPECT_EQ(Contains(editLines, "WARNING. " + frameLine), !step.left.empty()) << editLines;
        EXPECT_FALSE(Contains(editLines, signalLine)) << editLines;
        const std::string next = folder.File(std::to_string(++reopened) + ".xzel");
        ASSERT_TRUE(root.SaveWorkspace(next.c_str())) << root.GetLog();
        EXPECT_EQ(root.GetLog(), told);
        EXPECT_EQ(Contains(xmltest::ReadFile(next), "<Save_notes>"), !step.left.empty());
        const size_t exportLogged = std::string(config.GetLog()).size();
        ASSERT_TRUE(config.SaveDataBaseAsLdf(folder.File("export.ldf").c_str(), 0)) << config.GetLog();
        // The export's lines end with "\r\n" and do not name the network, so they are brought to
        // "\n" and compared with the bare line behind its level word.
        EXPECT_EQ(std::regex_replace(std::string(config.GetLog()).substr(exportLogged), std::regex("\r\n"), "\n"),
                  step.left.empty() ? "" : "WARNING. " + step.left + "\n");
        Quarvel again;
        NewConfig(again);
        ASSERT_TRUE(again.LoadWorkspace(next.c_str())) << again.GetLog();
        ASSERT_TRUE(again.SaveWorkspace(folder.File("again.xzel").c_str())) << again.GetLog();
        EXPECT_EQ(again.GetLog(), told);
    }
}

// Networks of one name in one configuration: each line about one of them
// gives its place among them; a network whose name no other has is named
// alone.
TEST(QuarvelWorkspace, NetworksOfOneNameAreToldApartByTheirPlace)
{
    // A row for each stored form, since the place among networks of one name has to show in the
    // lines of both.
    struct Case {
        const char* name;
        std::string arxml;
        const char* line; // a line each network tells, after its name
    };
    const Case cases[] = {
        {"CAN", kArxmlCanWithABadDbcName,
         ": the signal name \"1bit\" of message \"P\" is no DBC name: written as \"_1bit\"\n"},
        {"LIN", linfixture::Nads(), ": The network gives slave E4 no NAD: configured_NAD 0x04 is written.\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder folder;
        Quarvel root;
        NetConfig& config = NewConfig(root);
        const std::string arxml = folder.Write("net.arxml", test.arxml);
        // Loading the same file twice is the simplest way to two networks of one name: the second
        // load adds a network and does not touch the first.
        for (int loaded = 0; loaded < 2; ++loaded) {
            ASSERT_EQ(config.LoadArxml(arxml.c_str()), NetLoadResult::Ok) << config.GetLog();
        }
        ASSERT_EQ(config.GetDataBaseCount(), 2u);
        const std::string name = config.GetDataBase(0)->GetName();
        ASSERT_TRUE(root.SaveWorkspace(folder.File("two.xzel").c_str())) << root.GetLog();
        const std::string told = root.GetLog();
        // The place follows the quoted name, as in: Warning: network "Can" (1 of 2): and then the
        // line. Both places must occur, so neither network's lines are dropped as repeats of the
        // other's.
        for (const char* place : {" (1 of 2)", " (2 of 2)"}) {
            EXPECT_TRUE(Contains(told, "Warning: network \"" + name + "\"" + place + test.line)) << told;
        }
        // The form without a place, in which the colon follows the name directly, would leave open
        // which of the two is meant.
        EXPECT_FALSE(Contains(told, "Warning: network \"" + name + "\":")) << told;
    }
}

// An ARXML name quoted in a line of the save shows its control bytes by
// their codes: a line end in it makes no second line.
TEST(QuarvelWorkspace, AMadeUpNamesLineShowsTheControlBytesOfTheArxmlName)
{
    // "&#10;" is the XML reference for a line feed, so the name the reader gets holds a real line
    // end followed by text that looks like an error line. In the replacement text of regex_replace
    // "$" is special and "&" alone is not, so the reference arrives unchanged.
    const std::string arxml =
        std::regex_replace(std::string(kArxmlCanWithABadDbcName), std::regex("1bit<"), "1bit&#10;ERROR: fake<");
    TempFolder folder;
    Quarvel root;
    NetConfig& config = NewConfig(root);
    ASSERT_EQ(config.LoadArxml(folder.Write("net.arxml", arxml).c_str()), NetLoadResult::Ok) << config.GetLog();
    ASSERT_TRUE(root.SaveWorkspace(folder.File("net.xzel").c_str())) << root.GetLog();
    // In the quoted name the line feed shows as the four characters \x0A. In the written name an
    // underscore goes before the leading digit, and the line feed, the colon and the blank become
    // one underscore each, which gives "_1bit_ERROR__fake".
    EXPECT_EQ(root.GetLog(), std::string("Warning: network \"Can\": the signal name \"1bit\\x0AERROR: fake\" of "
                                         "message \"P\" is no DBC name: written as \"_1bit_ERROR__fake\"\n"));
}
