/*
 * Tests for the root object, the objects it creates and the messages they log. The first tests
 * check the root's element tree and that a root or the factory deletes just the objects it made
 * itself. The middle tests run on tables: a row holds a function that creates its own object under
 * a fresh root and loads or saves one path, plus functions that build the log line expected for
 * that path. CheckEveryReader crosses the reader rows with kinds of bad input, and the writer test
 * points each writer row at a FIFO. The last test repeats loads of big files in child processes
 * with little memory to spare, where a failure and a log line must come back.
 */
#include "core/Quarvel.h"
#include "core/QuarvelInstances.h"

#include "quarvel/IArxmlDatabase.h"
#include "quarvel/IDiagnoseLib.h"
#include "quarvel/INetConfig.h"
#include "quarvel/INetConfigArxmlFile.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetConfigLdfFile.h"
#include "quarvel/IECU.h"
#include "quarvel/IFunctionalClass.h"
#include "support/AddressSpaceLimit.h"
#include "support/TemporaryFolder.h"
#include "util/TextUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Keeps document order and repeated names, so a comparison with the result checks the position and
// number of the children as well as which names occur.
std::vector<std::string> ChildNames(const NanoXML& element)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < element.GetChildCount(); ++i) {
        names.push_back(element.GetChild(i, false)->GetName().str());
    }
    return names;
}

// The root element holds its name, "Version" and "BuildDate", nothing else.
void ExpectPlainRootElement(const NanoXML& element)
{
    EXPECT_EQ(element.GetName(), "Quarvel");
    // The count is an ASSERT because the index reads below need two attributes. In a helper it
    // leaves only this function, so the calling test carries on after a failure here. The indexes
    // also fix the order: "Version" comes before "BuildDate".
    ASSERT_EQ(element.GetAttributeCount(), 2u);
    EXPECT_EQ(element.GetAttributeName(0), "Version");
    EXPECT_EQ(element.GetAttributeValue(0), "1.00.41.05");
    EXPECT_EQ(element.GetAttributeName(1), "BuildDate");
    EXPECT_EQ(element.GetAttributeValue(1), "Jun  1 2022");
    EXPECT_EQ(element.GetChildCount(), 0u);
    EXPECT_EQ(element.GetText(), "");
}

TEST(QuarvelRoot, NewRootElement)
{
    Quarvel root;
    ExpectPlainRootElement(root.GetElement());
}

TEST(QuarvelRoot, ConfigurationsHangTheirElementsUnderTheRoot)
{
    Quarvel root;
    INetConfig* first = root.CreateNetConfig();
    root.CreateDiagnoseLib();
    root.CreateNetConfig();
    root.CreateNetConfigDbcFile();
    root.CreateArxmlDatabase();
    // Five objects were created but three names are expected: the DBC file and the ARXML database
    // add no element to the root. The order is that of creation, and two objects of one kind give
    // two children with the same name.
    EXPECT_EQ(ChildNames(root.GetElement()), (std::vector<std::string>{"NetConfig", "DiagnoseLib", "NetConfig"}));
    // Two children are called "NetConfig" here. Deleting by pointer must take the first of them,
    // which the remaining order shows: had the later one gone, the list would read NetConfig,
    // DiagnoseLib.
    EXPECT_TRUE(root.DeleteNetConfig(first));
    EXPECT_EQ(ChildNames(root.GetElement()), (std::vector<std::string>{"DiagnoseLib", "NetConfig"}));
}

TEST(QuarvelRoot, ClearResetsTheRootElement)
{
    Quarvel root;
    root.CreateNetConfig();
    root.CreateDiagnoseLib();
    IArxmlDatabase* services = root.CreateArxmlDatabase();
    // Clear takes away the configurations' elements but not the ARXML database, whose pointer is
    // still accepted by DeleteArxmlDatabase at the end of the test.
    root.Clear();
    ExpectPlainRootElement(root.GetElement());
    // A cleared root must be usable again. The one name expected afterwards also shows that no
    // child from before Clear comes back.
    root.CreateNetConfig();
    EXPECT_EQ(ChildNames(root.GetElement()), (std::vector<std::string>{"NetConfig"}));
    EXPECT_TRUE(root.DeleteArxmlDatabase(services));
}

TEST(QuarvelRoot, DeleteOnlyWhatThisRootMade)
{
    Quarvel root;
    Quarvel other;
    INetConfigDbcFile* dbc = root.CreateNetConfigDbcFile();
    INetConfigLdfFile* ldf = root.CreateNetConfigLdfFile();
    INetConfigArxmlFile* arxml = root.CreateNetConfigArxmlFile();
    IDiagnoseLib* diagnostics = root.CreateDiagnoseLib();
    IArxmlDatabase* services = root.CreateArxmlDatabase();
    INetConfig* config = root.CreateNetConfig();

    EXPECT_FALSE(root.DeleteNetConfig(nullptr));
    // The object is alive but belongs to root, so other must refuse it and leave it untouched. The
    // "config" row below relies on that when it deletes the same object through root.
    EXPECT_FALSE(other.DeleteNetConfig(config));
    // The cast hands over the address of a live LDF file as if it were a DBC file. The root has to
    // look it up among its DBC files by address alone, since using it through the wrong type would
    // be undefined. GetType on the next line then shows that the LDF file survived.
    EXPECT_FALSE(root.DeleteNetConfigDbcFile(reinterpret_cast<INetConfigDbcFile*>(ldf)));
    EXPECT_EQ(ldf->GetType(), NetFileType::Ldf);

    // Puts six unrelated interface types into one table by way of void*. A lambda must cast back
    // to exactly the type its object pointer had when it was stored; the compiler can't check
    // this, so a new row has to pair the two by hand. The lambdas capture nothing, which lets them
    // convert to plain function pointers.
    struct Case {
        const char* name;
        bool (*remove)(Quarvel&, void*);
        void* object;
    };
    const Case cases[] = {
        {"config", [](Quarvel& q, void* o) { return q.DeleteNetConfig(static_cast<INetConfig*>(o)); }, config},
        {"dbc", [](Quarvel& q, void* o) { return q.DeleteNetConfigDbcFile(static_cast<INetConfigDbcFile*>(o)); },
         dbc},
        {"ldf", [](Quarvel& q, void* o) { return q.DeleteNetConfigLdfFile(static_cast<INetConfigLdfFile*>(o)); },
         ldf},
        {"arxml",
         [](Quarvel& q, void* o) { return q.DeleteNetConfigArxmlFile(static_cast<INetConfigArxmlFile*>(o)); },
         arxml},
        {"diagnostics", [](Quarvel& q, void* o) { return q.DeleteDiagnoseLib(static_cast<IDiagnoseLib*>(o)); },
         diagnostics},
        {"services", [](Quarvel& q, void* o) { return q.DeleteArxmlDatabase(static_cast<IArxmlDatabase*>(o)); },
         services},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.remove(root, c.object)) << c.name;
        // Already gone: only compared, never followed.
        EXPECT_FALSE(c.remove(root, c.object)) << c.name;
    }
}

TEST(QuarvelInstances, FactoryAndRegistry)
{
    IQuarvel* first = CreateQuarvelInstance();
    IQuarvel* second = CreateQuarvelInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // A real Quarvel, but built on the stack and not by CreateQuarvelInstance. The registry must
    // refuse it: deleting an object with automatic storage would be undefined, and its destructor
    // would run again at the end of the test.
    Quarvel stranger;
    EXPECT_FALSE(DeleteQuarvelInstance(nullptr));
    EXPECT_FALSE(DeleteQuarvelInstance(&stranger));
    EXPECT_TRUE(DeleteQuarvelInstance(first));
    // The pointer value is stale by now, so the answer has to come from a lookup in the registry
    // and not from the object. The version check that follows shows that the other instance is
    // unaffected.
    EXPECT_FALSE(DeleteQuarvelInstance(first));
    EXPECT_STREQ(second->GetVersion(), "1.00.41.05");
    // second stays registered and ends with the registry at exit.
}

// ---- Files that are no documents ----------------------------------------------

using testsupport::TemporaryFolder;

// What a caller learns from one failed load.
struct ReadOutcome {
    // Starts as true, the value the refusal checks reject, so an outcome that was never filled in
    // can't pass for a refused load.
    bool result = true;
    int status = -1;  // the reader's status or result code; -1 where it has none
    std::string log;  // the log the caller reads afterwards
};

// The ways a path can fail to be a document of the format.
enum class BadInput { Empty, Missing, Folder, Fifo, Broken, MismatchedEndTag };

// Text for failure labels only; no expectation depends on it. Leaving out a default case lets
// compilers warn when an enumerator is added without a name here.
const char* InputName(BadInput input)
{
    switch (input) {
    case BadInput::Empty: return "empty file";
    case BadInput::Missing: return "missing file";
    case BadInput::Folder: return "folder";
    case BadInput::Fifo: return "FIFO";
    case BadInput::Broken: return "cut-off document";
    case BadInput::MismatchedEndTag: return "end tag of another element";
    }
    return "";
}

// The reason each unreadable path gives.
const char* InputReason(BadInput input)
{
    // The texts for a missing file and a folder are the system's own error messages, so they
    // depend on the wording of the C library; the other two are the library's words. The broken
    // and mismatched documents get "" because CheckEveryReader doesn't ask for a reason for them.
    switch (input) {
    case BadInput::Empty: return "the file is empty";
    case BadInput::Missing: return "No such file or directory";
    case BadInput::Folder: return "Is a directory";
    case BadInput::Fifo: return "not a regular file";
    default: return "";
    }
}

// One way of loading a file. Null or empty members switch inputs off: MakeBadInput skips the
// cut-off document when brokenLine is empty and the wrong end tag when mismatched is null.
struct ReaderRow {
    const char* name;
    const char* extension;
    const char* broken;      // a cut-off document of the format
    const char* mismatched;  // a document of the format with an end tag of another element; null: no XML
    bool coversEmpty;        // the SOME/IP database leaves empty and broken files to its own tests
    int openFailure;         // the status of a file that cannot be read; -1: none
    // A value of 0 or more turns the expectation for an empty file round: the load must succeed
    // with this status. With -1 the empty file is treated like a path that can't be read.
    int emptyStatus;         // DBC and LDF: an empty file is an empty database with this status; -1: refused
    std::function<ReadOutcome(Quarvel&, const std::string&)> load;
    // The line of an unreadable path, and a piece of the line of a broken document.
    std::function<std::string(const std::string& path, const std::string& reason)> unreadableLine;
    // May be left empty, in which case the row's broken text is never written or loaded.
    std::function<std::string(const std::string& path)> brokenLine;
};

// Reorders the arguments for std::bind: the rows fix kind and end, and the remaining two are
// filled with path and reason, the order in which unreadableLine is called.
std::string FileLine(const char* kind, const char* end, const std::string& path, const std::string& reason)
{
    return CannotReadFileLine(kind, path, reason, end);
}

// The line of the cut-off LDF document of the table.
std::string LdfStopLine(const std::string& path)
{
    // The section is "Nodes" because the table's LDF text ends right after "Nodes {", with the
    // section opened and never closed.
    return "ERROR: LDF file \"" + path + "\" was not read completely: reading stopped in the section \"Nodes\".\r\n";
}

// Ends with both ODX and DIAG-LAYER-CONTAINER still open, so a reader runs out of data before the
// root element is closed.
const char* const kCutOdx = "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER ID=\"C\">";

// Builds the table anew on each call. DBC, LDF and ARXML have two rows each, one for the file
// object and one through NetConfig, because the two report different status values for the same
// file.
std::vector<ReaderRow> ReaderRows()
{
    using namespace std::placeholders;
    // Line numbers in the expected DBC messages count the lines of the row's own text. The first
    // text has VERSION, BO_ 100, SG_ and the cut "BO_ 1", hence Line(4); the second has just BO_
    // 100 and "BO_ 1", hence Line(2). Changing a text means changing its number too.
    return {
        {"DBC file", ".dbc", "VERSION \"\"\nBO_ 100 Msg: 8 Node\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" Node\nBO_ 1",
         nullptr, true, static_cast<int>(DbcLoadStatus::FileNotOpened), static_cast<int>(DbcLoadStatus::Loaded),
         [](Quarvel& root, const std::string& path) {
             INetConfigDbcFile* file = root.CreateNetConfigDbcFile();
             // Initialisers in braces are evaluated from left to right, so Load has finished
             // before the status and the log are read. Arguments in an ordinary call would not
             // have that guarantee. The other rows that load inside the braces rely on the same
             // rule.
             return ReadOutcome{file->Load(path.c_str()), static_cast<int>(file->GetStatus()), file->GetLog()};
         },
         std::bind(FileLine, "DBC", "\n", _1, _2),
         [](const std::string&) { return std::string("Line(4) BO_ 1"); }},
        {"DBC through NetConfig", ".dbc", "BO_ 100 Msg: 8 Node\nBO_ 1", nullptr, true,
         static_cast<int>(NetLoadResult::FileNotOpened), static_cast<int>(NetLoadResult::Ok),
         [](Quarvel& root, const std::string& path) {
             INetConfig* config = root.CreateNetConfig();
             const NetLoadResult result = config->LoadDbc(path.c_str());
             // NetConfig returns an enum instead of a bool, so success is derived by comparing
             // with Ok, while the number itself is kept for the comparison with openFailure or
             // emptyStatus.
             return ReadOutcome{result == NetLoadResult::Ok, static_cast<int>(result), config->GetLog()};
         },
         std::bind(FileLine, "DBC", "\n", _1, _2),
         [](const std::string&) { return std::string("Line(2) BO_ 1"); }},
        {"LDF file", ".ldf", "LIN_description_file;\nLIN_protocol_version = \"2.1\";\nNodes {", nullptr, true, 254, 0,
         [](Quarvel& root, const std::string& path) {
             INetConfigLdfFile* file = root.CreateNetConfigLdfFile();
             // For this row the error code must be 254 when the path can't be read and 0 when the
             // file is empty, which counts as a successful load.
             return ReadOutcome{file->Load(path.c_str()), file->GetErrorCode(), file->GetLog()};
         },
         std::bind(FileLine, "LDF", "\r\n", _1, _2),
         LdfStopLine},
        {"LDF through NetConfig", ".ldf", "LIN_description_file;\nLIN_protocol_version = \"2.1\";\nNodes {", nullptr,
         true, static_cast<int>(NetLoadResult::FileNotOpened), static_cast<int>(NetLoadResult::Ok),
         [](Quarvel& root, const std::string& path) {
             INetConfig* config = root.CreateNetConfig();
             const NetLoadResult result = config->LoadLdf(path.c_str());
             return ReadOutcome{result == NetLoadResult::Ok, static_cast<int>(result), config->GetLog()};
         },
         std::bind(FileLine, "LDF", "\r\n", _1, _2),
         LdfStopLine},
        {"ARXML file", ".arxml", "<AUTOSAR><AR-PACKAGES><AR-PACKAGE>", "<AUTOSAR><AR-PACKAGES></B></AUTOSAR>", true,
         -1, -1,
         [](Quarvel& root, const std::string& path) {
             INetConfigArxmlFile* file = root.CreateNetConfigArxmlFile();
             // This reader has no status to report. The -1 matches the row's openFailure of -1, so
             // the status comparison in CheckEveryReader holds without testing anything here.
             return ReadOutcome{file->Load(path.c_str()), -1, file->GetLog()};
         },
         std::bind(FileLine, "ARXML", "\r\n", _1, _2),
         [](const std::string& path) { return "XML parse error in file: " + path + ": the data ended"; }},
        {"ARXML through NetConfig", ".arxml", "<AUTOSAR><AR-PACKAGES><AR-PACKAGE>",
         "<AUTOSAR><AR-PACKAGES></B></AUTOSAR>", true, static_cast<int>(NetLoadResult::Failed), -1,
         [](Quarvel& root, const std::string& path) {
             INetConfig* config = root.CreateNetConfig();
             const NetLoadResult result = config->LoadArxml(path.c_str());
             return ReadOutcome{result == NetLoadResult::Ok, static_cast<int>(result), config->GetLog()};
         },
         std::bind(FileLine, "ARXML", "\r\n", _1, _2),
         [](const std::string& path) { return "XML parse error in file: " + path + ": the data ended"; }},
        {"ODX file", ".odx", kCutOdx, "<ODX><DIAG-LAYER-CONTAINER></B></ODX>", true, -1, -1,
         [](Quarvel& root, const std::string& path) {
             IDiagnoseLib* library = root.CreateDiagnoseLib();
             return ReadOutcome{library->LoadOdxFile(path.c_str(), true), -1, library->GetLog()};
         },
         std::bind(FileLine, "ODX", "\r\n", _1, _2),
         [](const std::string& path) { return "ERROR: malformed XML in file: \"" + path + "\"\r\n"; }},
        {"CANdela file", ".cdd", "<?xml version=\"1.0\"?>\n<CANDELA dtdvers=\"1\"><ECUDOC>",
         "<CANDELA><ECUDOC></B></CANDELA>", true, -1, -1,
         [](Quarvel& root, const std::string& path) {
             IDiagnoseLib* library = root.CreateDiagnoseLib();
             return ReadOutcome{library->LoadCandelaFile(path.c_str(), true), -1, library->GetLog()};
         },
         std::bind(FileLine, "CANdela", "\r\n", _1, _2),
         [](const std::string& path) { return "ERROR: malformed XML in file: \"" + path + "\"\r\n"; }},
        {"PDX archive", ".pdx", "PK\x03\x04 cut", nullptr, true, -1, -1,
         [](Quarvel& root, const std::string& path) {
             // In the broken text of this row the space after \x04 is needed: it ends the hex
             // escape. Without it the "c" of "cut" would be read as a further hex digit.
             IDiagnoseLib* library = root.CreateDiagnoseLib();
             return ReadOutcome{library->LoadPdxFile(path.c_str(), true, nullptr, 0), -1, library->GetLog()};
         },
         [](const std::string& path, const std::string& reason) {
             return "ERROR: unable to open zip file " + path + ": " + reason + "\r\n";
         },
         [](const std::string& path) { return "ERROR: unable to open zip file " + path + ": not a ZIP archive\r\n"; }},
        {"workspace", ".xzel", "<?xml version=\"1.0\"?>\n<XZEL><Quarvel><NetConfig>",
         "<XZEL><Quarvel><NetConfig></B></Quarvel></XZEL>", true, -1, -1,
         [](Quarvel& root, const std::string& path) {
             root.CreateNetConfig();
             // The program reads the reason from the diagnostic library.
             IDiagnoseLib* library = root.CreateDiagnoseLib();
             // The library has to exist before this call, because its log is where the failure is
             // looked up. The pointer is used again afterwards, so a failed load must leave the
             // library in place.
             const bool result = root.LoadWorkspace(path.c_str());
             return ReadOutcome{result, -1, library->GetLog()};
         },
         std::bind(FileLine, "Workspace", "\n", _1, _2),
         [](const std::string& path) {
             return "ERROR: Workspace file \"" + path + "\" ends before its document element is complete.\n";
         }},
        {"SOME/IP database", ".arxml", "", nullptr, true, -1, -1,
         [](Quarvel& root, const std::string& path) {
             IArxmlDatabase* database = root.CreateArxmlDatabase();
             // The database takes an array of paths and a count. This row gives no wrong end tag
             // and no brokenLine, so it runs with the empty file, the missing file, the folder and
             // the FIFO.
             const char* paths[] = {path.c_str()};
             return ReadOutcome{database->Load(paths, 1), -1, database->GetLog()};
         },
         [](const std::string& path, const std::string& reason) {
             return "ERROR: Not possible to load ARXML file \"" + path + "\": " + reason + "\r\n";
         },
         nullptr},
    };
}

// Makes the path of one bad input; "" when the input does not apply to the row.
std::string MakeBadInput(const TemporaryFolder& folder, const ReaderRow& row, BadInput input)
{
    // The name is the same for each input, so the folder must be new each time; otherwise a folder
    // or FIFO from an earlier input would be in the way.
    const std::string path = folder.File(std::string("input") + row.extension);
    switch (input) {
    case BadInput::Empty:
        return row.coversEmpty ? folder.Write(std::string("input") + row.extension, "") : "";
    case BadInput::Missing:
        return path;
    case BadInput::Folder:
        std::filesystem::create_directory(path);
        return path;
    case BadInput::Fifo:
        // Nobody opens the other end of this FIFO, so a reader that opened it in the ordinary
        // blocking way would hang the test instead of failing it. The check is an EXPECT because
        // ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    case BadInput::Broken:
        // Tests whether the std::function holds a target; it doesn't call it.
        return row.brokenLine ? folder.Write(std::string("input") + row.extension, row.broken) : "";
    case BadInput::MismatchedEndTag:
        return row.mismatched ? folder.Write(std::string("input") + row.extension, row.mismatched) : "";
    }
    return "";
}

// Loads each bad input of the list with every reader; an empty file is an
// empty database for the readers that say so.
void CheckEveryReader(std::initializer_list<BadInput> inputs)
{
    for (const ReaderRow& row : ReaderRows()) {
        for (BadInput input : inputs) {
            const std::string label = std::string(row.name) + ", " + InputName(input);
            // Folder and root are new for each pair of reader and input, so neither a leftover
            // file nor a log line from an earlier load can satisfy the checks.
            TemporaryFolder folder;
            const std::string path = MakeBadInput(folder, row, input);
            if (path.empty()) {
                continue;
            }
            Quarvel root;
            const ReadOutcome outcome = row.load(root, path);
            // Applies to the DBC and LDF rows. For the others an empty file falls through to the
            // refusal checks: for ODX, say, the log must hold the "ODX" line with the reason "the
            // file is empty".
            if (input == BadInput::Empty && row.emptyStatus >= 0) {
                EXPECT_TRUE(outcome.result) << label << ":\n" << outcome.log;
                EXPECT_EQ(outcome.status, row.emptyStatus) << label;
                continue;
            }
            EXPECT_FALSE(outcome.result) << label;
            std::string expected;
            if (input == BadInput::Broken) {
                expected = row.brokenLine(path);
            } else if (input == BadInput::MismatchedEndTag) {
                // Whatever the reader's line says, it names the file.
                expected = path;
            } else {
                expected = row.unreadableLine(path, InputReason(input));
                // The status is compared just for paths that can't be read. For a broken or
                // mismatched document the table holds no status, and the result and the log line
                // have to do.
                EXPECT_EQ(outcome.status, row.openFailure) << label;
            }
            // Searches for the text anywhere in the log, so a reader may write further lines
            // around it.
            EXPECT_NE(outcome.log.find(expected), std::string::npos)
                << label << ": expected \"" << expected << "\" in\n" << outcome.log;
        }
    }
}

// Every reader refuses every path that is no document of its format: false
// (and its open-failure status where the path cannot be read), and a line in
// the log the caller reads that names the path and the reason. A FIFO is
// refused at once, never waited on.
TEST(ForeignInput, EveryReaderRefusesWhatIsNoDocument)
{
    CheckEveryReader({BadInput::Empty, BadInput::Missing, BadInput::Folder, BadInput::Fifo, BadInput::Broken});
}

// An end tag that names another element than the one it closes makes the
// document malformed for every XML reader.
TEST(ForeignInput, EveryXmlReaderRefusesAnEndTagOfAnotherElement)
{
    CheckEveryReader({BadInput::MismatchedEndTag});
}

// An ODX file of one base variant with one service, loaded and built.
IDiagnoseLib* SmallDiagnosticModel(Quarvel& root, const TemporaryFolder& folder)
{
    // The smallest text that gives the writers something to save: the service "s" points to the
    // request "RQ", which is declared in the same variant, so the reference can be resolved.
    const std::string odx = folder.Write(
        "model.odx",
        "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER ID=\"DLC\"><SHORT-NAME>C"
        "</SHORT-NAME><BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME><REQUESTS><REQUEST ID=\"RQ\">"
        "<SHORT-NAME>r</SHORT-NAME></REQUEST></REQUESTS><DIAG-COMMS><DIAG-SERVICE ID=\"S\"><SHORT-NAME>s"
        "</SHORT-NAME><REQUEST-REF ID-REF=\"RQ\"/></DIAG-SERVICE></DIAG-COMMS></BASE-VARIANT></BASE-VARIANTS>"
        "</DIAG-LAYER-CONTAINER></ODX>");
    IDiagnoseLib* library = root.CreateDiagnoseLib();
    EXPECT_TRUE(library->LoadOdxFile(odx.c_str(), true)) << library->GetLog();
    // Only the target stays in the folder.
    std::filesystem::remove(odx);
    // The callers fetch the ECU, class and service from this library after the file is gone, so
    // the model must not depend on it. A leftover model.odx would break the writer test, which
    // expects the folder to hold "target" alone.
    return library;
}

// One way of saving. The folder is passed for the rows that first need a model loaded from a file;
// the others ignore it.
struct WriterRow {
    const char* name;
    // Saves to path; gives the result and the log the caller reads.
    std::function<std::pair<bool, std::string>(Quarvel&, const TemporaryFolder&, const std::string&)> save;
    std::function<std::string(const std::string& path)> line;
};

// Shared by the four DiagnoseLib rows: whichever part is saved, the message is the same.
std::string DiagnoseLibLine(const std::string& path)
{
    return "ERROR: DiagnoseLib file \"" + path + "\" could not be written: not a regular file.\r\n";
}

std::vector<WriterRow> WriterRows()
{
    return {
        {"DBC file",
         [](Quarvel& root, const TemporaryFolder&, const std::string& path) {
             INetConfigDbcFile* file = root.CreateNetConfigDbcFile();
             // The result is stored before the log is read. The order in which make_pair's
             // arguments are evaluated is unspecified, so calling SaveAs inside it could fetch the
             // log before the save had written to it.
             const bool saved = file->SaveAs(path.c_str());
             return std::make_pair(saved, std::string(file->GetLog()));
         },
         [](const std::string& path) {
             return "ERROR: DBC file not saved: cannot replace " + path + ": not a regular file\n";
         }},
        {"LDF file",
         [](Quarvel& root, const TemporaryFolder&, const std::string& path) {
             INetConfigLdfFile* file = root.CreateNetConfigLdfFile();
             const bool saved = file->SaveAs(path.c_str());
             return std::make_pair(saved, std::string(file->GetLog()));
         },
         [](const std::string& path) {
             return "ERROR: LDF file not saved: cannot replace " + path + ": not a regular file\r\n";
         }},
        {"workspace",
         [](Quarvel& root, const TemporaryFolder&, const std::string& path) {
             root.CreateNetConfig();
             // Created before the save because the workspace's error line is looked up in this
             // library's log.
             IDiagnoseLib* library = root.CreateDiagnoseLib();
             const bool saved = root.SaveWorkspace(path.c_str());
             return std::make_pair(saved, std::string(library->GetLog()));
         },
         [](const std::string& path) {
             return "ERROR: Workspace file \"" + path + "\" could not be written: not a regular file.\n";
         }},
        {"DiagnoseLib SaveAll",
         [](Quarvel& root, const TemporaryFolder&, const std::string& path) {
             IDiagnoseLib* library = root.CreateDiagnoseLib();
             const bool saved = library->SaveAll(path.c_str());
             return std::make_pair(saved, std::string(library->GetLog()));
         },
         DiagnoseLibLine},
        {"DiagnoseLib SaveEcu",
         [](Quarvel& root, const TemporaryFolder&, const std::string& path) {
             IDiagnoseLib* library = root.CreateDiagnoseLib();
             // Gives GetEcu(0) an ECU to return, so that the refusal concerns the path and not a
             // missing ECU.
             library->AddEcu("E");
             const bool saved = library->SaveEcu(path.c_str(), library->GetEcu(0));
             return std::make_pair(saved, std::string(library->GetLog()));
         },
         DiagnoseLibLine},
        {"DiagnoseLib SaveFunctionalClass",
         [](Quarvel& root, const TemporaryFolder& folder, const std::string& path) {
             IDiagnoseLib* library = SmallDiagnosticModel(root, folder);
             IECU* ecu = library->GetEcu(0);
             // The ODX text names no functional class, so the test counts on the loader to supply
             // one that holds the service. The null check keeps a missing ECU from crashing the
             // walk, and the EXPECT below then reports it.
             IFunctionalClass* functionalClass = ecu != nullptr ? ecu->GetFunctionalClass(0) : nullptr;
             EXPECT_NE(functionalClass, nullptr);
             const bool saved = library->SaveFunctionalClass(path.c_str(), functionalClass);
             return std::make_pair(saved, std::string(library->GetLog()));
         },
         DiagnoseLibLine},
        {"DiagnoseLib SaveService",
         [](Quarvel& root, const TemporaryFolder& folder, const std::string& path) {
             IDiagnoseLib* library = SmallDiagnosticModel(root, folder);
             IECU* ecu = library->GetEcu(0);
             IFunctionalClass* functionalClass = ecu != nullptr ? ecu->GetFunctionalClass(0) : nullptr;
             // Goes one level deeper than the row above. A null at any level is carried on to the
             // EXPECT, which reports it.
             IUDSService* service = functionalClass != nullptr ? functionalClass->GetService(0) : nullptr;
             EXPECT_NE(service, nullptr);
             const bool saved = library->SaveService(path.c_str(), service);
             return std::make_pair(saved, std::string(library->GetLog()));
         },
         DiagnoseLibLine},
    };
}

// No writer puts a file in the place of a FIFO: the save fails with the
// reason in the caller's log, the FIFO stays and no temporary file is left.
TEST(ForeignInput, EveryWriterRefusesAFifo)
{
    for (const WriterRow& row : WriterRows()) {
        TemporaryFolder folder;
        const std::string path = folder.File("target");
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        Quarvel root;
        const auto [saved, log] = row.save(root, folder, path);
        EXPECT_FALSE(saved) << row.name;
        const std::string line = row.line(path);
        EXPECT_NE(log.find(line), std::string::npos) << row.name << ": expected \"" << line << "\" in\n" << log;
        // The word struct is required because a function named stat exists as well. lstat looks at
        // the path itself, so a symbolic link put in the FIFO's place would be noticed instead of
        // followed.
        struct stat status {};
        ASSERT_EQ(lstat(path.c_str(), &status), 0) << row.name;
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << row.name;
        // The whole listing is compared, so a temporary file under any name makes it fail.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"target"}) << row.name;
    }
}

// Loads that need more memory than there is end with a failure and a line
// of the object they were asked of, never with an exception that leaves the
// library: each runs in a child process whose address space can grow by far
// less than the file needs.
TEST(QuarvelEntryPoints, LoadsThatRunOutOfMemoryEndWithAFailureAndALine)
{
    if (!testsupport::kAddressSpaceLimitWorks) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizers";
    }
    testsupport::TemporaryFolder folder;
    // The stream is a local of the lambda and is flushed and closed on return, so a file is
    // complete before a child process loads it. The files are written here in the parent, outside
    // the limit.
    auto write = [&folder](const std::string& name, const std::function<void(std::ofstream&)>& body) {
        const std::string path = folder.File(name);
        std::ofstream out(path, std::ios::binary);
        body(out);
        return path;
    };
    // About 5 MB each, needing several times that in memory.
    const std::string dbc = write("big.dbc", [](std::ofstream& out) {
        out << "VERSION \"\"\n\nBU_: A\n\n";
        // 20000 messages with four signals each make 80000 signals. The signals lie side by side
        // at start bits 0, 8, 16 and 24: message 5 with k = 2 gives "SG_ S5_2 : 16|8@1+".
        for (int m = 0; m < 20000; ++m) {
            out << "BO_ " << m << " M" << m << ": 8 A\n";
            for (int k = 0; k < 4; ++k) {
                out << " SG_ S" << m << "_" << k << " : " << 8 * k << "|8@1+ (1,0) [0|255] \"\" A\n";
            }
        }
    });
    const std::string arxml = write("big.arxml", [](std::ofstream& out) {
        out << "<?xml version=\"1.0\"?>\n<AUTOSAR><AR-PACKAGES>";
        for (int p = 0; p < 150000; ++p) {
            out << "<AR-PACKAGE><SHORT-NAME>P" << p << "</SHORT-NAME></AR-PACKAGE>\n";
        }
        out << "</AR-PACKAGES></AUTOSAR>";
    });
    const std::string workspace = write("big.xzel", [](std::ofstream& out) {
        out << "<?xml version=\"1.0\"?>\n<XZEL><Quarvel><Extra>";
        for (int p = 0; p < 150000; ++p) {
            out << "<Item><Name>Item" << p << "</Name></Item>\n";
        }
        out << "</Extra></Quarvel></XZEL>";
    });
    // The start of the expected line. The loop below adds the case's path and the closing quote,
    // so the message must name the very file that was loaded.
    const std::string line = "ERROR: not enough memory while loading \"";
    const struct {
        const char* name;
        // Runs the load, copies the log out and tells whether the load failed. Whether the log
        // holds the expected line is checked by the loop below.
        std::function<bool(Quarvel&, std::string&)> load;  // true when it failed with the line in log
        std::string path;
    } cases[] = {
        {"DBC through the network configuration",
         [&](Quarvel& root, std::string& log) {
             INetConfig* config = root.CreateNetConfig();
             const NetLoadResult result = config->LoadDbc(dbc.c_str());
             log = config->GetLog();
             return result != NetLoadResult::Ok;
         },
         dbc},
        {"DBC file object",
         [&](Quarvel& root, std::string& log) {
             INetConfigDbcFile* file = root.CreateNetConfigDbcFile();
             const bool loaded = file->Load(dbc.c_str());
             log = file->GetLog();
             // Running out of memory must give the same status as a file that can't be opened, so
             // callers have to read the log to tell the two apart.
             return !loaded && file->GetStatus() == DbcLoadStatus::FileNotOpened;
         },
         dbc},
        {"ARXML through the network configuration",
         [&](Quarvel& root, std::string& log) {
             INetConfig* config = root.CreateNetConfig();
             const NetLoadResult result = config->LoadArxml(arxml.c_str());
             log = config->GetLog();
             // Stricter than the DBC case through NetConfig, which accepts any result but Ok: here
             // it must be Failed.
             return result == NetLoadResult::Failed;
         },
         arxml},
        {"workspace",
         [&](Quarvel& root, std::string& log) {
             root.CreateNetConfig();
             const bool loaded = root.LoadWorkspace(workspace.c_str());
             // Read from the root itself, as no diagnostic library was created in this case to
             // receive the message.
             log = root.GetLog();
             return !loaded;
         },
         workspace},
    };
    for (const auto& c : cases) {
        // 16 << 20 is 16777216 bytes, or 16 MiB of room to grow. Root and log are created inside
        // the child, so the limit covers them too and ends with the child, leaving the next case
        // unaffected.
        const int code = testsupport::RunWithAddressSpaceLimit(uint64_t(16) << 20, [&] {
            Quarvel root;
            std::string log;
            const bool failed = c.load(root, log);
            // An EXPECT that failed in the child process would not be counted in the parent, so
            // the verdict travels back as the return value, 0 or 1, and the details go to stderr.
            if (!failed || log.find(line + c.path + "\"") == std::string::npos) {
                std::fprintf(stderr, "%s: failed %d, log:\n%s\n", c.name, int(failed), log.c_str());
                return 1;
            }
            return 0;
        });
        EXPECT_EQ(code, 0) << c.name;
    }
}

} // namespace
