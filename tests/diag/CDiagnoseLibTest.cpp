// The diagnostic library object: a new object, parking and building, the
// load results, Clear, the settings, AddEcu, the service names, the saves.
#include "diag/CDiagnoseLib.h"
#include "diag/CUDSFunction.h"
#include "diag/CUDSService.h"

#include "DiagTestModel.h"
#include "PdxTestArchive.h"
#include "support/TemporaryFolder.h"
#include "support/TickSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testsupport::TemporaryFolder;

// Stands in for the ODX reader: one ECU per "ECU-VARIANT" child of every
// parked "ODX" element, named after its "name" attribute.
bool FixtureOdxStep(CDiagnoseLib& library)
{
    // Every parked document is walked on each run, not just the one loaded last, so the step
    // relies on the build starting from an empty ECU list. Otherwise a second load would append
    // the first file's ECUs again.
    for (const NanoXML* document : library.GetSourceElement().GetChildren()) {
        if (document->GetName() != "ODX") {
            continue;
        }
        for (const NanoXML* variant : document->GetChildren()) {
            if (variant->GetName() == "ECU-VARIANT") {
                library.AppendEcu(std::make_unique<CECU>(variant->GetAttribute("name")));
            }
        }
        // Each ODX document overwrites the text, so the one parked last decides it: with "2.2.0"
        // parked before "2.0.1" the library ends up with "ODX_2.0.1".
        library.SetSourceFormatVersion("ODX_" + document->GetAttribute("MODEL-VERSION"));
    }
    // The result is true even when no ODX element was parked, so a build using this step does not
    // fail for lack of input.
    return true;
}

// The names come in list order and are copied into strings, so a comparison goes by text and also
// checks the order in which the ECUs were appended.
std::vector<std::string> EcuNames(const CDiagnoseLib& library)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < library.GetEcuCount(); ++i) {
        names.push_back(library.GetEcu(i)->GetName());
    }
    return names;
}

// Joins the element name and its source attribute with one space, such as "ODX " followed by the
// path, so that one vector comparison covers kind, origin and parking order.
std::vector<std::string> ParkedSources(const CDiagnoseLib& library)
{
    std::vector<std::string> sources;
    for (const NanoXML* child : library.GetSourceElement().GetChildren()) {
        sources.push_back(child->GetName() + " " + child->GetAttribute("DiagnoseLibSrc"));
    }
    return sources;
}

// Two variants behind an XML declaration; the second document has one variant and no declaration.
// The differing counts and versions show which document a result came from.
const char* const kOdxA =
    "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><ECU-VARIANT name=\"A1\"/><ECU-VARIANT name=\"A2\"/></ODX>";
const char* const kOdxB = "<ODX MODEL-VERSION=\"2.0.1\"><ECU-VARIANT name=\"B1\"/></ODX>";

TEST(CDiagnoseLib, NewObject)
{
    CDiagnoseLib library;
    EXPECT_STREQ(library.GetVersion(), "03.10");
    EXPECT_STREQ(library.GetBuildDate(), "Jun  1 2022");
    EXPECT_EQ(library.GetEcuCount(), 0u);
    // An index past the end gives null instead of reading outside the list, and the same holds for
    // the external documents below.
    EXPECT_EQ(library.GetEcu(0), nullptr);
    EXPECT_EQ(library.GetExtDocumentCount(), 0u);
    EXPECT_EQ(library.GetExtDocument(0), nullptr);
    EXPECT_STREQ(library.GetLog(), "");
    EXPECT_STREQ(library.GetSourceFormatVersion(), "");
    NanoXML& source = library.GetSourceElement();
    EXPECT_EQ(source.GetName(), "DiagnoseLib");
    EXPECT_EQ(source.GetAttribute("Version"), "03.10");
    EXPECT_EQ(source.GetAttribute("BuildDate"), "Jun  1 2022");
    EXPECT_EQ(source.GetChildCount(), 0u);

    // With nothing parked and no step replaced, a build still succeeds and leaves both lists
    // empty.
    EXPECT_TRUE(library.Build());
    EXPECT_EQ(library.GetEcuCount(), 0u);
    EXPECT_EQ(library.GetExtDocumentCount(), 0u);
}

TEST(CDiagnoseLib, ServiceNamesFromTheUdsTable)
{
    CDiagnoseLib library;
    const struct {
        uint8_t id;
        const char* name;
    } cases[] = {
        {0x22, "Read Data By Identifier"},
        {0x10, "Diagnostic Session Control"},
        {0x3E, "Tester Present"},
        {0x87, "Link Control"},
        {0x21, nullptr},
        {0x00, nullptr},
        {0xFF, nullptr},
    };
    // An id without an entry must give a null pointer, not an empty text. The id is cast to int in
    // the message because a uint8_t would be printed as a character.
    for (const auto& c : cases) {
        const char* name = library.GetServiceName(c.id);
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr) << int(c.id);
        } else {
            EXPECT_STREQ(name, c.name) << int(c.id);
        }
    }
}

TEST(CDiagnoseLib, TwoOdxFilesBuiltOneAfterTheOtherGiveEachEcuOnce)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    library.SetOdxStep(FixtureOdxStep);
    const std::string a = folder.Write("a.odx", kOdxA);
    const std::string b = folder.Write("b.odx-d", kOdxB);
    ASSERT_TRUE(library.LoadOdxFile(a.c_str(), true)) << library.GetLog();
    EXPECT_EQ(EcuNames(library), (std::vector<std::string>{"A1", "A2"}));
    // The second load parks its document behind the first and then builds from both. Appending to
    // the old list would give A1, A2, A1, A2, B1, so the expected three names show that the list
    // was emptied first.
    ASSERT_TRUE(library.LoadOdxFile(b.c_str(), true)) << library.GetLog();
    EXPECT_EQ(EcuNames(library), (std::vector<std::string>{"A1", "A2", "B1"}));
    EXPECT_EQ(ParkedSources(library), (std::vector<std::string>{"ODX " + a, "ODX " + b}));
    EXPECT_STREQ(library.GetSourceFormatVersion(), "ODX_2.0.1");
    EXPECT_STREQ(library.GetLog(), "");

    // Clear keeps the source-format text and empties the rest.
    library.AppendLog("line\r\n");
    library.Clear();
    EXPECT_STREQ(library.GetSourceFormatVersion(), "ODX_2.0.1");
    // The log was already empty before the line was appended above; that line gives Clear
    // something to remove.
    EXPECT_STREQ(library.GetLog(), "");
    EXPECT_EQ(library.GetEcuCount(), 0u);
    EXPECT_EQ(library.GetSourceElement().GetChildCount(), 0u);
    // Clear takes the children out of the source element but leaves the attributes the constructor
    // gave it, so the element can be used for further loads.
    EXPECT_EQ(library.GetSourceElement().GetAttribute("Version"), "03.10");
}

TEST(CDiagnoseLib, TwoCandelaFilesBuiltOneAfterTheOtherGiveEachDocumentOnce)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    // Stands in for the CANdela reader: one external document per parked "CANDELA".
    library.SetCandelaStep([](CDiagnoseLib& lib) {
        // Reports whether a CANDELA element was seen, so the step returns false when none is
        // parked.
        bool found = false;
        for (const NanoXML* document : lib.GetSourceElement().GetChildren()) {
            if (document->GetName() == "CANDELA") {
                // The unique_ptr is moved into the library, so the file name is set through the
                // pointer that AppendExtDocument returns.
                lib.AppendExtDocument(std::make_unique<CExtDocument>())->fileName = document->GetAttribute("id");
                found = true;
            }
        }
        return found;
    });
    // Both rounds build, and the second one sees both parked documents. Without a fresh list the
    // result would be first, first, second: three documents instead of two.
    for (const char* id : {"first", "second"}) {
        const std::string path = folder.Write(std::string(id) + ".cdd", std::string("<CANDELA id=\"") + id + "\"/>");
        ASSERT_TRUE(library.LoadCandelaFile(path.c_str(), true));
    }
    ASSERT_EQ(library.GetExtDocumentCount(), 2u);
    EXPECT_STREQ(library.GetExtDocument(0)->GetFileName(), "first");
    EXPECT_STREQ(library.GetExtDocument(1)->GetFileName(), "second");
}

TEST(CDiagnoseLib, ReadingTimeComesFromThePlatformTicks)
{
    TemporaryFolder folder;
    const std::string odx = folder.Write("a.odx", kOdxA);
    const std::string pdx = folder.File("a.pdx");
    ASSERT_TRUE(diagtest::WriteArchive(pdx, {{"a.odx", kOdxA, diagtest::ArchiveEntry::Kind::Deflated},
                                             {"b.odx", kOdxB, diagtest::ArchiveEntry::Kind::Stored}}));
    // The start lies 16 below the 32-bit limit, so three steps of 7 carry the counter past zero.
    // From 0xFFFFFFFE it goes to 0x00000005, and unsigned subtraction still gives 7; a signed or
    // widened difference would not.
    testsupport::SteppingTicks ticks(7, 0xFFFFFFF0u); // the counter wraps on the way
    CDiagnoseLib library;
    ASSERT_TRUE(library.LoadOdxFile(odx.c_str(), false));
    EXPECT_EQ(library.GetTimeXml(), 7u);
    // The two archive entries are stored in different ways, one deflated and one not, so both ways
    // of reading an entry are part of the timed load.
    ASSERT_TRUE(library.LoadPdxFile(pdx.c_str(), false, nullptr, 0));
    // The time adds up over loads: 7 from the single file plus 14 for the archive with its two
    // documents makes 21.
    EXPECT_EQ(library.GetTimeXml(), 21u);
    // No build runs in this test, so the other two times are added by hand. Three different totals
    // make a mix-up of the attributes below visible.
    library.AddTimeOdx(3);
    library.AddTimeCdd(4);
    std::unique_ptr<NanoXML> document = library.CreateDiagnoseLibXml();
    EXPECT_EQ(document->GetAttribute("timeXml"), "21");
    EXPECT_EQ(document->GetAttribute("timeOdx"), "3");
    EXPECT_EQ(document->GetAttribute("timeCdd"), "4");
    library.Clear();
    // The times are unsigned, so these small values cannot cancel out and a sum of 0 means that
    // all three were reset.
    EXPECT_EQ(library.GetTimeXml() + library.GetTimeOdx() + library.GetTimeCdd(), 0u);
}

TEST(CDiagnoseLib, BuildRunsTheThreeStepsInOrder)
{
    CDiagnoseLib library;
    std::vector<std::string> steps;
    // Both steps return false although they append something. The build must still go on to the
    // next step and keep what was appended.
    library.SetOdxStep([&steps](CDiagnoseLib& lib) {
        steps.push_back("odx");
        lib.AppendEcu(std::make_unique<CECU>("FromOdx"));
        return false;
    });
    library.SetCandelaStep([&steps](CDiagnoseLib& lib) {
        steps.push_back("candela");
        lib.AppendExtDocument(std::make_unique<CExtDocument>());
        return false;
    });
    NanoXML saved("DiagnoseLib", "", 0);
    // AddChild returns the child it was given, which lets the attribute be set in the same
    // statement. This ECU is input for the third step, which reads saved elements and has no
    // setter here.
    saved.AddChild(new NanoXML("ECU", "", 0))->SetAttribute("shortName", "Saved");
    library.AdoptDiagnoseLibElement(&saved);
    // The two replaced steps report false, so the true result comes from the saved ECU: one step
    // that finds something is enough.
    EXPECT_TRUE(library.Build());
    EXPECT_EQ(steps, (std::vector<std::string>{"odx", "candela"}));
    // The saved ECU was parked before the build started, yet it comes last, because the list
    // follows the order of the steps and not the order of parking.
    EXPECT_EQ(EcuNames(library), (std::vector<std::string>{"FromOdx", "Saved"}));
    EXPECT_EQ(library.GetExtDocumentCount(), 1u);
    // Every build makes the lists anew.
    EXPECT_TRUE(library.Build());
    EXPECT_EQ(EcuNames(library), (std::vector<std::string>{"FromOdx", "Saved"}));
    EXPECT_EQ(library.GetExtDocumentCount(), 1u);

    // With no step reporting anything the result is false and no layout runs.
    CDiagnoseLib quiet;
    // Only the ODX step is replaced. The CANdela step and the reading of saved elements run as
    // they are and find nothing parked.
    quiet.SetOdxStep([](CDiagnoseLib&) { return false; });
    EXPECT_FALSE(quiet.Build());
    // The real steps: the ODX step is true in every case.
    quiet.SetOdxStep(nullptr);
    EXPECT_TRUE(quiet.Build());
}

// Whatever a step throws (an allocation that fails) ends the build, and the
// load that asked for it, with false and a line; no half model is left.
TEST(CDiagnoseLib, ABuildThatThrowsEndsWithFalseAndALine)
{
    TemporaryFolder folder;
    const std::string path = folder.Write("a.odx", "<ODX MODEL-VERSION=\"2.2.0\"/>");
    const struct {
        const char* name;
        // Each case throws from inside the step, so the exception passes through the library's own
        // build code before it is turned into a result.
        std::function<void()> fail;
        const char* line;
    } cases[] = {
        {"allocation", [] { throw std::bad_alloc(); },
         "ERROR: not enough memory while building the diagnostic model\r\n"},
        {"other exception", [] { throw std::runtime_error("broken step"); },
         "ERROR: broken step while building the diagnostic model\r\n"},
    };
    for (const auto& c : cases) {
        CDiagnoseLib library;
        // The case is captured by reference, which is valid because the library holding the step
        // is created and destroyed within one round of the loop.
        library.SetOdxStep([&c](CDiagnoseLib& lib) {
            // The ECU is appended before the exception, so the count of 0 below shows that the
            // list was emptied after the failure and not merely never filled.
            lib.AppendEcu(std::make_unique<CECU>("Half"));
            c.fail();
            return true;
        });
        EXPECT_FALSE(library.LoadOdxFile(path.c_str(), true)) << c.name;
        EXPECT_EQ(library.GetEcuCount(), 0u) << c.name;
        // A failed allocation has a fixed text, while another exception puts its what() text into
        // the line. The log is compared before the second build so that it holds the line of the
        // load alone.
        EXPECT_EQ(std::string(library.GetLog()), c.line) << c.name;
        // The throwing step is still set, so a direct build ends the same way as one started by a
        // load.
        EXPECT_FALSE(library.Build()) << c.name;
        EXPECT_EQ(library.GetEcuCount(), 0u) << c.name;
    }
}

// One row of the load table: the file to write, the loader to use, and the result, child count and
// log it must leave. Rows are filled by position, so a new field has to be added to all of them in
// the same place.
struct LoadCase {
    const char* name;
    const char* fileName;
    const char* content;    // null: no file
    bool candela;           // LoadCandelaFile instead of LoadOdxFile
    bool result;
    size_t parked;
    const char* logged;     // the library's log after the load, with PATH for the path
};

// Offsets count from 0 and columns from 1, and both point at the ">" of the wrong end tag. In
// "<ODX></X>" the start tag takes offsets 0 to 4 and "</X>" offsets 5 to 8, hence offset 8, column
// 9. In "<ODX><A></B></ODX>" the tag "</B>" ends at offset 11, hence column 12.
const LoadCase kLoadCases[] = {
    {"ODX file", "a.odx", "<ODX MODEL-VERSION=\"2.2.0\"/>", false, true, 1, ""},
    {"another root", "b.odx", "<?xml version=\"1.0\"?><CATALOG><ODX/></CATALOG>", false, false, 0,
     "ERROR: no ODX element in file: \"PATH\"\r\n"},
    {"root of another case", "c.odx", "<odx/>", false, false, 0, "ERROR: no ODX element in file: \"PATH\"\r\n"},
    {"cut off", "d.odx", "<ODX><DIAG-LAYER-CONTAINER>", false, false, 0,
     "ERROR: malformed XML in file: \"PATH\"\r\n"},
    {"end tag of another element", "e.odx", "<ODX></X>", false, false, 0,
     "ERROR: malformed XML in file: \"PATH\": an end tag names another element than the one it closes (element "
     "\"ODX\", line 1, column 9, offset 8)\r\n"},
    {"child closed by another name", "j.odx", "<ODX><A></B></ODX>", false, false, 0,
     "ERROR: malformed XML in file: \"PATH\": an end tag names another element than the one it closes (element "
     "\"A\", line 1, column 12, offset 11)\r\n"},
    {"plain text", "f.odx", "no markup at all", false, false, 0, "ERROR: malformed XML in file: \"PATH\"\r\n"},
    {"empty file", "g.odx", "", false, false, 0, "ERROR: ODX file \"PATH\" cannot be read: the file is empty.\r\n"},
    {"missing file", "missing.odx", nullptr, false, false, 0,
     "ERROR: ODX file \"PATH\" cannot be read: No such file or directory.\r\n"},
    {"CANdela file", "a.cdd", "<?xml version=\"1.0\"?><CANDELA dtdvers=\"2.0.5\"/>", true, true, 1, ""},
    {"ODX given as CANdela", "h.cdd", "<ODX/>", true, false, 0, "ERROR: no CANDELA element in file: \"PATH\"\r\n"},
    {"malformed CANdela", "i.cdd", "<CANDELA><", true, false, 0, "ERROR: malformed XML in file: \"PATH\"\r\n"},
};

TEST(CDiagnoseLib, LoadResults)
{
    TemporaryFolder folder;
    // The log of a build contains a duration. With the clock standing still it is 0ms in every run
    // and can be compared as fixed text.
    testsupport::FrozenTicks ticks;
    for (const LoadCase& test : kLoadCases) {
        // Each row runs with and without a build. A load that fails must leave the same log both
        // times, which shows that no build was started after it.
        for (const bool build : {false, true}) {
            CDiagnoseLib library;
            // For a row without content only the path is formed and nothing is written, so the
            // loader meets a file that does not exist.
            const std::string path =
                test.content != nullptr ? folder.Write(test.fileName, test.content) : folder.File(test.fileName);
            const bool result = test.candela ? library.LoadCandelaFile(path.c_str(), build)
                                             : library.LoadOdxFile(path.c_str(), build);
            EXPECT_EQ(result, test.result) << test.name << " build " << build;
            EXPECT_EQ(library.GetSourceElement().GetChildCount(), test.parked) << test.name;
            std::string expected = test.logged;
            // The folder's path is known only at run time, so the placeholder of 4 characters is
            // replaced here. Only the first one is replaced, which is enough because no row holds
            // more than one.
            const size_t at = expected.find("PATH");
            if (at != std::string::npos) {
                expected.replace(at, 4, path);
            }
            // A build that runs has the ODX step's line, and an ODX file
            // without variants says so.
            if (build && test.result) {
                // This line is expected after a CANdela load as well, since a build runs the ODX
                // step whatever kind of file was loaded. The warning about variants needs a parked
                // ODX document.
                expected += "ODX Refs multicore: 0ms\r\n";
                if (!test.candela) {
                    expected += "ODX Warning: no base or ECU variant in " + path + "\r\n";
                }
            }
            EXPECT_EQ(library.GetLog(), expected) << test.name;
        }
    }
}

TEST(CDiagnoseLib, ParkedElementKeepsItsSourceAttribute)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    const std::string path = folder.Write("a.odx", "<ODX DiagnoseLibSrc=\"earlier.pdx/a.odx\"/>");
    ASSERT_TRUE(library.LoadOdxFile(path.c_str(), false));
    // A source already named in the document wins over the path it was loaded from, so an element
    // saved earlier keeps its first origin.
    EXPECT_EQ(ParkedSources(library), (std::vector<std::string>{"ODX earlier.pdx/a.odx"}));
    const std::string empty = folder.Write("b.odx", "<ODX DiagnoseLibSrc=\"\"/>");
    ASSERT_TRUE(library.LoadOdxFile(empty.c_str(), false));
    // An empty source counts as none and is filled with the path. The attribute count of 1 shows
    // that the value was replaced and no second attribute of that name was added.
    EXPECT_EQ(library.GetSourceElement().GetChild(1)->GetAttribute("DiagnoseLibSrc"), empty);
    EXPECT_EQ(library.GetSourceElement().GetChild(1)->GetAttributeCount(), 1u);
    // A null path ends the load with false, even when a build was asked for.
    EXPECT_FALSE(library.LoadOdxFile(nullptr, true));
}

TEST(CDiagnoseLib, ClearKeepsTheLinesOfOtherXmlReaders)
{
    // TakeLog hands out the shared XML log and empties it, so this first call removes lines that
    // earlier tests may have left.
    NanoXML::TakeLog();
    NanoXmlLog::Append("a line of another reader\r\n");
    CDiagnoseLib library;
    library.Clear();
    // The XML log is shared by all readers in the process, while the library has a log of its own.
    // Clear may empty only its own.
    EXPECT_EQ(NanoXML::TakeLog(), "a line of another reader\r\n");
}

TEST(CDiagnoseLib, ClearDetachesTheSourceElement)
{
    NanoXML root;
    root.name = "Quarvel";
    CDiagnoseLib library;
    // The library hands out a reference to its own element, so a caller can hang it into another
    // tree. Clear has to undo both ends of that link: the element's parent pointer and the entry
    // in the child list of the other tree.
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
    // A version unlike the library's own, to show further down that only the children are taken
    // over and the attributes are not.
    saved.SetAttribute("Version", "99");
    saved.AddChild(new NanoXML("ECU", "", 0));
    saved.AddChild(new NanoXML("ExtDocument", "", 0));
    EXPECT_TRUE(library.AdoptDiagnoseLibElement(&saved));
    // The children are moved and not copied: the saved element is left empty and the source
    // element holds both in their old order.
    EXPECT_EQ(saved.GetChildCount(), 0u);
    NanoXML& source = library.GetSourceElement();
    ASSERT_EQ(source.GetChildCount(), 2u);
    EXPECT_EQ(source.GetChild(0, false)->GetName(), "ECU");
    EXPECT_EQ(source.GetChild(1, false)->GetName(), "ExtDocument");
    EXPECT_EQ(source.GetAttribute("Version"), "03.10");
    NanoXML other;
    other.name = "Other";
    other.AddChild(new NanoXML("ECU", "", 0));
    // An element of another name is left as it was, yet the result is true, as it is for null.
    // True therefore does not tell a caller that something was adopted.
    EXPECT_TRUE(library.AdoptDiagnoseLibElement(&other));
    EXPECT_EQ(other.GetChildCount(), 1u);
    EXPECT_TRUE(library.AdoptDiagnoseLibElement(nullptr));
}

TEST(CDiagnoseLib, AddEcuLastsUntilTheNextBuild)
{
    CDiagnoseLib library;
    // The ECU is usable at once, without a build. Its XML form is parked too, but one level deeper
    // than elements taken over by AdoptDiagnoseLibElement.
    EXPECT_TRUE(library.AddEcu("New ECU"));
    ASSERT_EQ(library.GetEcuCount(), 1u);
    EXPECT_STREQ(library.GetEcu(0)->GetName(), "New ECU");
    // A "DiagnoseLib" element holding the ECU's element is left in the source element.
    const NanoXML& source = library.GetSourceElement();
    ASSERT_EQ(source.GetChildCount(), 1u);
    EXPECT_EQ(source.GetChild(0)->GetName(), "DiagnoseLib");
    ASSERT_EQ(source.GetChild(0)->GetChildCount(), 1u);
    EXPECT_EQ(source.GetChild(0)->GetChild(0)->GetName(), "ECU");
    EXPECT_EQ(source.GetChild(0)->GetChild(0)->GetAttribute("shortName"), "New ECU");
    EXPECT_TRUE(library.Build());
    // The build empties the list and reads ECU elements directly below the source element. The
    // added one sits inside a nested DiagnoseLib element, so it does not come back.
    EXPECT_EQ(library.GetEcuCount(), 0u);
    EXPECT_TRUE(library.AddEcu(nullptr));
    // A null name gives an ECU with an empty name. It is at index 0 because the build before it
    // left the list empty.
    EXPECT_STREQ(library.GetEcu(0)->GetName(), "");
}

TEST(CDiagnoseLib, SavesOfNothingWriteNothing)
{
    TemporaryFolder folder;
    CDiagnoseLib library;
    const std::string path = folder.File("ecu.xml");
    EXPECT_FALSE(library.SaveEcu(path.c_str(), nullptr));
    EXPECT_FALSE(library.SaveFunctionalClass(path.c_str(), nullptr));
    EXPECT_FALSE(library.SaveService(path.c_str(), nullptr));
    // The object is checked before the file is opened, so a failed save does not leave an empty
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(library.CreateEcuXml(nullptr), nullptr);
    EXPECT_EQ(library.CreateFunctionalClassXml(nullptr), nullptr);
    EXPECT_EQ(library.CreateServiceXml(nullptr), nullptr);
    EXPECT_FALSE(library.SaveAll(nullptr));
    // Empties the shared XML log so that the search below can only find the line of the save that
    // follows.
    NanoXML::TakeLog();
    const std::string missing = folder.File("missing/all.xml");
    // The parent folder does not exist, so opening the file fails. Only the start of the XML log
    // line is compared, because an error number follows it.
    EXPECT_FALSE(library.SaveAll(missing.c_str()));
    EXPECT_NE(NanoXML::TakeLog().find("NanoXML::SaveFile error nr "), std::string::npos);
    // Each failure has its line in the library's own log, with the reason.
    const std::string nothing =
        "ERROR: DiagnoseLib file \"" + path + "\" could not be written: there is no object to write.\r\n";
    // Three equal lines for the three saves of null, then one for each failed SaveAll. The Create
    // calls with null in between return null without a line, and a null path is shown as an empty
    // one.
    EXPECT_EQ(library.GetLog(), nothing + nothing + nothing +
                                    "ERROR: DiagnoseLib file \"\" could not be written: empty path.\r\n"
                                    "ERROR: DiagnoseLib file \"" + missing +
                                    "\" could not be written: No such file or directory.\r\n");
}

// A library with one ECU of one class and one service whose request holds
// the parameters given, in that order, each of 8 bits.
CUDSService& AddServiceWith(CDiagnoseLib& library, const std::vector<diagtest::FieldSpec>& specs)
{
    // Each add call takes ownership and returns a plain pointer to the object. These pointers, and
    // the reference returned at the end, hold only as long as the ECU stays in the list, so not
    // beyond a Clear or a build.
    CECU* ecu = library.AppendEcu(std::make_unique<CECU>("E"));
    CFunctionalClass* functionalClass = ecu->AddFunctionalClass(std::make_unique<CFunctionalClass>("C"));
    CUDSService* service = functionalClass->AddService(std::make_unique<CUDSService>("S"));
    CUDSFunction* request = service->AddRequest(std::make_unique<CUDSFunction>(service));
    for (const diagtest::FieldSpec& spec : specs) {
        request->AddParam(diagtest::MakeParam(spec));
    }
    // The response gets a parameter of its own so that a test can see whether a setting reaches
    // responses as well as requests.
    service->AddPositiveResponse(std::make_unique<CUDSFunction>(service))
        ->AddParam(diagtest::MakeParam({"R", 8, 0, 0, 1, "98"}));
    return *service;
}

TEST(CDiagnoseLib, SettingsActOnTheEcusThatExist)
{
    CDiagnoseLib library;
    // B at byte 1 is added before A at byte 0, so the list starts out of order and the sort has
    // something to change.
    CUDSService& service = AddServiceWith(library, {{"B", 8, 1, 0, 1, "2"}, {"A", 8, 0, 0, 1, "1"}});
    // The references are taken before the settings are applied. The settings change the existing
    // objects in place, so the same references show each new state.
    const CUDSFunction& request = *service.GetRequests().front();
    CECU& ecu = *library.GetEcus().front();

    library.SortParams();
    EXPECT_EQ(request.GetParams()[0]->name, "A");
    EXPECT_EQ(request.GetParams()[1]->name, "B");

    library.SetByteOrder(2);
    EXPECT_EQ(request.GetParams()[0]->byteOrder, 2u);
    EXPECT_EQ(service.GetPositiveResponses().front()->GetParams()[0]->byteOrder, 2u);

    // Sets both values in one call, each to something it can be told by: the byte order goes from
    // 2 back to 1.
    library.SetGroupingAndByteOrder(false, 1);
    EXPECT_EQ(request.GetParams()[0]->byteOrder, 1u);
    EXPECT_FALSE(ecu.groupBySid);
    EXPECT_EQ(ecu.GetFunctionalClassCount(), 1u);

    // Grouping by service id fills the grouped list, which is then shown.
    library.SetGroupBySid(true);
    EXPECT_TRUE(ecu.groupBySid);
    // One service gives one group, so the class count is 1 whether the classes are shown as read
    // or grouped.
    EXPECT_EQ(ecu.GetGroupedClasses().size(), 1u);
    EXPECT_EQ(ecu.GetFunctionalClassCount(), 1u);
    library.SetGroupingAndByteOrder(false, 2);
    EXPECT_FALSE(ecu.groupBySid);
    EXPECT_EQ(ecu.GetFunctionalClassCount(), 1u);
    EXPECT_EQ(request.GetParams()[1]->byteOrder, 2u);
}

TEST(CDiagnoseLib, BuildResolvesProxiesOfRequestsAndLaysOutParameters)
{
    CDiagnoseLib library;
    NanoXML saved("DiagnoseLib", "", 0);
    NanoXML* ecu = saved.AddChild(new NanoXML("ECU", "", 0));
    NanoXML* service = ecu->AddChild(new NanoXML("FunctionalClass", "", 0))->AddChild(new NanoXML("Service", "", 0));
    // Request and response get exactly the same parameters, so a difference between them after the
    // build comes from the build alone.
    for (const char* container : {"Requests", "PositiveResponses"}) {
        NanoXML* function = service->AddChild(new NanoXML(container, "", 0))->AddChild(new NanoXML("Function", "", 0));
        NanoXML* first = function->AddChild(new NanoXML("Param", "", 0));
        first->SetAttribute("type", "ShProxy");
        first->SetAttribute("bitLength", "8");
        NanoXML* second = function->AddChild(new NanoXML("Param", "", 0));
        second->SetAttribute("bitLength", "8");
        second->SetAttribute("bytePosition", "1");
    }
    library.AdoptDiagnoseLibElement(&saved);
    ASSERT_TRUE(library.Build());
    const CUDSService& built = *library.GetEcus()[0]->GetClassesAsRead()[0]->GetServices()[0];
    const CParam& requestProxy = *built.GetRequests()[0]->GetParams()[0];
    const CParam& responseProxy = *built.GetPositiveResponses()[0]->GetParams()[0];
    // The proxy type is filled in for requests only; the same parameter in a response keeps its
    // empty data type.
    EXPECT_EQ(requestProxy.baseDataType, "PROXY");
    EXPECT_EQ(responseProxy.baseDataType, "");
    // The second parameter is at byte 1, which gives start bit 1 * 8 = 8. The layout runs for both
    // directions, unlike the proxy step.
    EXPECT_EQ(built.GetRequests()[0]->GetParams()[1]->GetStartBit(), 8u);
    EXPECT_EQ(built.GetPositiveResponses()[0]->GetParams()[1]->GetStartBit(), 8u);
}

using diagtest::EncodedThroughLibrary;
using diagtest::HexPairs;

// A text field: its value sent as its bytes, then 0x00, at most maximum bytes.
std::unique_ptr<CParam> TextField(const std::string& name, uint32_t maximum, const char* value)
{
    std::unique_ptr<CParam> param = diagtest::MakeParam({name.c_str(), 8, 0, 0, 1, value});
    param->fieldKind = ParamFieldKind::ZeroTerminated;
    param->arraySizeMax = maximum;
    return param;
}

TEST(CDiagnoseLib, EncodingSaysWhichValuesAreCut)
{
    CDiagnoseLib library;
    auto service = std::make_unique<CUDSService>("svc");
    CUDSFunction* request = service->AddRequest(std::make_unique<CUDSFunction>(nullptr));
    request->name = "rq";
    request->AddParam(diagtest::MakeParam({"SID", 8, 0, 0, 1, "0x2E"}));
    // The record has no bits of its own and only groups its child. The child is named with its
    // parent in the log, hence "Record.s".
    CParam* record = request->AddParam(diagtest::MakeParam({"Record", 0, 1, 0, 1, ""}));
    CParam* text = record->AddChild(TextField("s", 2, "0x414243"));
    // A byte field after its 8-bit byte count, of 256 bytes 0x00, 0x01, ...
    std::string bytes;
    // 256 bytes are one more than an 8-bit count can express, so this is the shortest value that
    // has to be cut.
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    CParam* counted = request->AddParam(diagtest::MakeParam({"n", 8, 3, 0, 1, ""}));
    counted->fieldKind = ParamFieldKind::LeadingLength;
    std::string hex = HexPairs(bytes);
    // HexPairs puts spaces between the pairs, while the value is set as one run of digits after
    // "0x", so the spaces are removed.
    hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
    counted->SetValueStr(("0x" + hex).c_str());

    // Both values are cut, each with its line; the same call again adds none.
    EXPECT_EQ(EncodedThroughLibrary(library, *request), "2E 41 42 FF " + HexPairs(bytes.substr(0, 255)));
    const std::string lines =
        "Warning: the value of \"Record.s\" in message \"rq\" takes 3 bytes, more than its maximum of 2; only its "
        "first 2 are sent\r\n"
        "Warning: the value of \"n\" in message \"rq\" takes 256 bytes, more than its 8-bit byte count can count; "
        "only its first 255 are sent\r\n";
    EXPECT_EQ(library.GetLog(), lines);
    EncodedThroughLibrary(library, *request);
    EXPECT_EQ(library.GetLog(), lines);

    // The message's own Encode writes no line; a value that fits has none.
    request->Encode(nullptr, 0);
    text->SetValueStr("0x41");
    counted->SetValueStr("0x01");
    // "0x41" leaves room for its closing 00 within the maximum of 2, giving 41 00. The counted
    // field sends the count 01 and then its single byte 01.
    EXPECT_EQ(EncodedThroughLibrary(library, *request), "2E 41 00 01 01");
    EXPECT_EQ(library.GetLog(), lines);
    // Without a message nothing is encoded and the length is 0.
    EXPECT_EQ(library.EncodeFunction(nullptr, nullptr, 0), 0u);

    // A message of many cut values lists the first 16 and says more were cut.
    CUDSFunction wide(nullptr);
    for (int i = 0; i < 20; ++i) {
        wide.AddParam(TextField("t" + std::to_string(i), 1, "0x4142"));
    }
    // Empties the log so that the count below covers only the lines of the next call.
    library.Clear();
    EncodedThroughLibrary(library, wide);
    const std::string log = library.GetLog();
    // The 16 listed values and the closing line make 17. Names start at t0, so t15 is the last one
    // listed and t16 the first left out.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 17);
    EXPECT_NE(log.find("\"t15\""), std::string::npos);
    EXPECT_EQ(log.find("\"t16\""), std::string::npos);
    EXPECT_NE(log.find("Warning: more values did not fit; only the first 16 are listed\r\n"), std::string::npos);
}

// A host that changes a value before each encoding, as a test bench stepping
// through values does, gets the lines of the first 16 values of that
// parameter, then one line that its further ones are not listed; another
// parameter, or the same in another message, has lines of its own. The log
// stays that long however many calls follow, until Clear.
TEST(CDiagnoseLib, ChangingValuesLogAFewLinesPerParameter)
{
    CDiagnoseLib library;
    auto service = std::make_unique<CUDSService>("svc");
    CUDSFunction* request = service->AddRequest(std::make_unique<CUDSFunction>(nullptr));
    request->name = "rq";
    request->AddParam(diagtest::MakeParam({"SID", 8, 0, 0, 1, "0x2E"}));
    CParam* value = request->AddParam(diagtest::MakeParam({"v", 8, 1, 0, 1, "0"}));
    CParam* other = request->AddParam(diagtest::MakeParam({"w", 8, 2, 0, 1, "300"}));
    CUDSFunction* response = service->AddPositiveResponse(std::make_unique<CUDSFunction>(nullptr));
    response->name = "pr";
    response->AddParam(diagtest::MakeParam({"SID", 8, 0, 0, 1, "0x6E"}));
    CParam* echoed = response->AddParam(diagtest::MakeParam({"v", 8, 1, 0, 1, "0"}));
    // Builds the expected line for one value. The message name is part of it, since the same
    // parameter name occurs in both messages.
    const auto line = [](int number, const char* message, const char* name = "v") {
        return "Warning: the value \"" + std::to_string(number) + "\" of \"" + name + "\" in message \"" + message +
               "\" does not fit its 8 bits (0 to 255); only its low 8 bits are sent\r\n";
    };
    std::string expected;
    for (int call = 0; call < 3000; ++call) {
        // The values run from 256 to 3255, so none of them fits 8 bits and no two calls repeat a
        // value.
        value->SetValueStr(std::to_string(256 + call).c_str());
        EncodedThroughLibrary(library, *request);
        if (call < 16) {
            // Calls 0 to 15 list the values 256 to 271. The unchanged 300 of "w" is listed in the
            // first call only, after "v" because the lines follow the parameter order.
            expected += line(256 + call, "rq") + (call == 0 ? line(300, "rq", "w") : "");
        } else if (call == 16) {
            // Value 272 is the 17th and brings the closing line once; the remaining 2983 calls add
            // nothing.
            expected += "Warning: further values of \"v\" in message \"rq\" that go out other than as set are not "
                        "listed\r\n";
        }
    }
    EXPECT_EQ(library.GetLog(), expected);
    // Values seen before, and the parameter's other message, as before.
    value->SetValueStr("256");
    // 257 was already listed for the request, but the response counts separately and so gets its
    // own line. The 256 set back in the request gets none.
    echoed->SetValueStr("257");
    EncodedThroughLibrary(library, *request);
    EncodedThroughLibrary(library, *response);
    expected += line(257, "pr");
    EXPECT_EQ(library.GetLog(), expected);
    // "w" has used just one of its 16 lines so far, so its new value is listed although "v" has
    // reached its limit.
    other->SetValueStr("301");
    EncodedThroughLibrary(library, *request);
    EXPECT_EQ(library.GetLog(), expected + line(301, "rq", "w"));

    library.Clear();
    value->SetValueStr("999");
    EncodedThroughLibrary(library, *request);
    // Clear also forgets which values were listed and how many: "v" is listed again despite its
    // earlier limit, and the unchanged 301 gets its line a second time.
    EXPECT_EQ(library.GetLog(), line(999, "rq") + line(301, "rq", "w"));
}

// A request and its response encoded in turn log the line of each value
// once, however often; a changed value has its line, a value set back has
// it already.
TEST(CDiagnoseLib, AlternatingMessagesLogEachValueOnce)
{
    CDiagnoseLib library;
    auto service = std::make_unique<CUDSService>("svc");
    CUDSFunction* request = service->AddRequest(std::make_unique<CUDSFunction>(nullptr));
    request->name = "rq";
    request->AddParam(diagtest::MakeParam({"SID", 8, 0, 0, 1, "0x2E"}));
    CParam* number = request->AddParam(diagtest::MakeParam({"n", 8, 1, 0, 1, "300"}));
    CUDSFunction* response = service->AddPositiveResponse(std::make_unique<CUDSFunction>(nullptr));
    response->name = "pr";
    response->AddParam(diagtest::MakeParam({"SID", 8, 0, 0, 1, "0x6E"}));
    response->AddParam(TextField("s", 2, "0x414243"));

    const std::string lines =
        "Warning: the value \"300\" of \"n\" in message \"rq\" does not fit its 8 bits (0 to 255); only its low 8 "
        "bits are sent\r\n"
        "Warning: the value of \"s\" in message \"pr\" takes 3 bytes, more than its maximum of 2; only its first 2 "
        "are sent\r\n";
    for (int round = 0; round < 50; ++round) {
        // 300 is 0x12C, and its low 8 bits are 2C. The bytes are the same in every round; only the
        // log line is held back after the first.
        EXPECT_EQ(EncodedThroughLibrary(library, *request), "2E 2C");
        EXPECT_EQ(EncodedThroughLibrary(library, *response), "6E 41 42");
    }
    // Remembering just the previous call would not be enough here, since the other message is
    // encoded in between; that would give 100 lines instead of 2.
    EXPECT_EQ(library.GetLog(), lines);

    // A negative value is outside 0 to 255 as well, and as a new value of the same parameter it
    // gets a line of its own.
    number->SetValueStr("-1");
    EncodedThroughLibrary(library, *request);
    const std::string changed = "Warning: the value \"-1\" of \"n\" in message \"rq\" does not fit its 8 bits (0 to "
                                "255); only its low 8 bits are sent\r\n";
    EXPECT_EQ(library.GetLog(), lines + changed);
    number->SetValueStr("300");
    EncodedThroughLibrary(library, *request);
    EncodedThroughLibrary(library, *response);
    // 300 was listed before -1, so going back to it adds nothing: the listed values are kept, not
    // only the latest one.
    EXPECT_EQ(library.GetLog(), lines + changed);
}

} // namespace
