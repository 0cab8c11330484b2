// The folder scan: which files qualify, recursion, the log lines, a second
// scan, links and folders that cannot be read.
#include "diag/CDiagnoseLib.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::TemporaryFolder;

// The smallest content that the scan accepts in a file with a fitting name: an XML declaration and
// an empty ODX root.
const char* const kOdx = "<?xml version=\"1.0\"?><ODX/>";

// The folder of the Part's example: e.odx (XML), f.odx (not XML), g.xodx
// (XML) and a subfolder sub with h.odx-d (XML) and readme.xml.
std::string MakeExample(const TemporaryFolder& folder)
{
    folder.Write("e.odx", kOdx);
    // The name fits but the declaration is missing, so this file shows that the scan looks into
    // the content as well.
    folder.Write("f.odx", "<ODX/> but no declaration");
    folder.Write("g.xodx", kOdx);
    // The reverse case: the content would do, but the name keeps the file off the list. The same
    // holds for sub/readme.xml.
    folder.Write("notes.txt", kOdx);
    fs::create_directories(folder.Path() / "sub");
    folder.Write("sub/h.odx-d", kOdx);
    folder.Write("sub/readme.xml", kOdx);
    return folder.Path().string();
}

// Gives the source path of each parked element in child order, which shows both what was parked
// and in which order.
std::vector<std::string> Parked(const CDiagnoseLib& library)
{
    std::vector<std::string> sources;
    for (const NanoXML* child : library.GetSourceElement().GetChildren()) {
        sources.push_back(child->GetAttribute("DiagnoseLibSrc"));
    }
    return sources;
}

// Counts the places where the piece starts. The search resumes one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
size_t CountOf(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

TEST(DiagnoseLibFolder, ScanOfTheExampleFolder)
{
    TemporaryFolder folder;
    const std::string root = MakeExample(folder);
    const struct {
        const char* name;
        bool recursive;
        std::vector<std::string> files;
    } cases[] = {
        {"flat", false, {root + "/e.odx", root + "/g.xodx"}},
        {"recursive", true, {root + "/e.odx", root + "/g.xodx", root + "/sub/h.odx-d"}},
    };
    for (const auto& c : cases) {
        CDiagnoseLib library;
        StringList list;
        EXPECT_TRUE(library.ScanFolder(root + "/*.*", list, c.recursive)) << c.name;
        EXPECT_EQ(list, c.files) << c.name;
        // The whole log is compared, so f.odx, notes.txt and readme.xml must leave no line at all.
        // The subfolder gets its own "Analysing folder" line, with the wildcard appended to its
        // path.
        std::string expected = "Analysing folder: " + root + "/*.*\r\n" + "Added file: " + root + "/e.odx\r\n" +
                               "Added file: " + root + "/g.xodx\r\n";
        if (c.recursive) {
            expected += "Analysing folder: " + root + "/sub/*.*\r\n" + "Added file: " + root + "/sub/h.odx-d\r\n";
        }
        EXPECT_EQ(library.GetLog(), expected) << c.name;

        // A second scan finds the same files on the list.
        EXPECT_TRUE(library.ScanFolder(root + "/*.*", list, c.recursive)) << c.name;
        EXPECT_EQ(list, c.files) << c.name;
        // The log still holds the lines of the first scan, but the exact comparison above showed
        // no such line among them. The count, 2 flat and 3 recursive, therefore comes from the
        // second scan alone.
        EXPECT_EQ(CountOf(library.GetLog(), "File already on list: "), c.files.size()) << c.name;
    }
}

TEST(DiagnoseLibFolder, PatternForms)
{
    TemporaryFolder folder;
    const std::string root = MakeExample(folder);
    // The result and the list are separate answers. A pattern that meets an existing file or
    // folder gives true even if nothing qualifies, as with f.odx or the flat scan of sub; false
    // means that nothing matched or that the pattern cannot be used. "*.ODX" finds e.odx, so case
    // does not matter, and paths are listed with "/" even when the pattern had a backslash.
    const struct {
        const char* name;
        std::string pattern;
        bool recursive;
        bool result;
        std::vector<std::string> files;
    } cases[] = {
        {"backslash before *.*", root + "\\*.*", false, true, {root + "/e.odx", root + "/g.xodx"}},
        {"bare folder, flat", root + "/sub", false, true, {}},
        {"bare folder, recursive", root + "/sub", true, true, {root + "/sub/h.odx-d"}},
        {"one file", root + "/e.odx", false, true, {root + "/e.odx"}},
        {"one file not qualifying", root + "/f.odx", false, true, {}},
        {"wildcard of names", root + "/*.ODX", false, true, {root + "/e.odx"}},
        {"question mark", root + "/?.xodx", false, true, {root + "/g.xodx"}},
        {"nothing matches", root + "/*.pdx", false, false, {}},
        {"missing folder", root + "/none/*.*", false, false, {}},
        {"missing file", root + "/none.odx", false, false, {}},
        {"ends with a separator", root + "/", true, false, {}},
        {"a file taken for a folder", root + "/e.odx/*.*", true, false, {}},
        {"empty", "", true, false, {}},
    };
    for (const auto& c : cases) {
        CDiagnoseLib library;
        StringList list;
        EXPECT_EQ(library.ScanFolder(c.pattern, list, c.recursive), c.result) << c.name;
        EXPECT_EQ(list, c.files) << c.name;
        // rfind with position 0 tests for a prefix only. The first log line repeats the pattern as
        // it was passed, also for patterns that fail, and a fresh library for each case ensures
        // that no earlier line precedes it.
        EXPECT_EQ(std::string(library.GetLog()).rfind("Analysing folder: " + c.pattern + "\r\n", 0), 0u) << c.name;
    }
}

TEST(DiagnoseLibFolder, LoadFolderParksWhatEachScanAdded)
{
    TemporaryFolder folder;
    const std::string root = MakeExample(folder);
    CDiagnoseLib library;
    EXPECT_TRUE(library.LoadFolder((root + "/*.*").c_str(), false, false)) << library.GetLog();
    EXPECT_EQ(Parked(library), (std::vector<std::string>{root + "/e.odx", root + "/g.xodx"}));
    // The second scan adds only h.odx-d; e.odx and g.xodx are not parked twice.
    EXPECT_TRUE(library.LoadFolder((root + "/*.*").c_str(), true, false)) << library.GetLog();
    EXPECT_EQ(Parked(library), (std::vector<std::string>{root + "/e.odx", root + "/g.xodx", root + "/sub/h.odx-d"}));
    // The list of scanned files lives in the library and outlasts a load. That is how the second
    // scan recognises e.odx and g.xodx.
    EXPECT_EQ(library.GetScannedFiles().size(), 3u);

    // A file that qualifies but holds no ODX document makes the result false.
    folder.Write("sub/i.odx", "<?xml version=\"1.0\"?><CANDELA/>");
    // h.odx-d is already on the list, so i.odx is the only new file of this scan, and its CANDELA
    // root alone makes the result false.
    EXPECT_FALSE(library.LoadFolder((root + "/sub/*.*").c_str(), false, false));
    EXPECT_NE(std::string(library.GetLog()).find("ERROR: no ODX element in file: \"" + root + "/sub/i.odx\"\r\n"),
              std::string::npos);

    // Nothing found: false, or the result of the build.
    CDiagnoseLib empty;
    EXPECT_FALSE(empty.LoadFolder((root + "/none/*.*").c_str(), false, false));
    // With the build requested, an empty scan is no failure by itself: the build of nothing
    // succeeds, and its result is returned.
    EXPECT_TRUE(empty.LoadFolder((root + "/none/*.*").c_str(), false, true));
    EXPECT_FALSE(empty.LoadFolder(nullptr, false, false));
}

TEST(DiagnoseLibFolder, FileThatFailsMakesTheResultFalseAlsoWithTheBuild)
{
    // With the build as without: a file that failed makes the result false,
    // and what loaded is kept and built.
    const std::string good =
        "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><DIAG-LAYER-CONTAINER ID=\"DLC\"><SHORT-NAME>C"
        "</SHORT-NAME><BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME></BASE-VARIANT>"
        "</BASE-VARIANTS></DIAG-LAYER-CONTAINER></ODX>";
    // Two ways for b.odx to fail after a.odx has loaded: by its content or by the byte budget.
    // Each runs with and without the build.
    const struct {
        const char* name;
        const char* failing;      // the second file's content
        uint64_t loadBytes;       // the budget of all loads; 0: the usual one
        const char* line;         // in the log
    } cases[] = {
        {"malformed XML", "<?xml version=\"1.0\"?>\n<ODX><DIAG-LAYER-CONTAINER></ODX>", 0,
         "b.odx\": an end tag names another element"},
        {"refused by the budget", nullptr, 1, "b.odx\" cannot be read: its "},
    };
    for (const auto& c : cases) {
        for (const bool build : {false, true}) {
            const std::string name = std::string(c.name) + (build ? ", built" : "");
            TemporaryFolder folder;
            folder.Write("a.odx", good);
            // A null content means that b.odx gets the same good document as a.odx, so only the
            // budget can make it fail.
            folder.Write("b.odx", c.failing != nullptr ? std::string(c.failing) : good);
            CDiagnoseLib library;
            if (c.loadBytes != 0) {
                CDiagnoseLib::PdxLimits limits;
                // Room for a.odx and one byte more. a.odx uses up good.size() bytes, so b.odx, of
                // the same size, no longer fits.
                limits.loadBytes = good.size() + c.loadBytes;
                library.SetPdxLimits(limits);
            }
            EXPECT_FALSE(library.LoadFolder((folder.Path().string() + "/*.*").c_str(), false, build)) << name;
            EXPECT_NE(std::string(library.GetLog()).find(c.line), std::string::npos) << name << library.GetLog();
            EXPECT_EQ(Parked(library).front(), folder.File("a.odx")) << name;
            // The good document holds one BASE-VARIANT, which becomes one ECU, but only once the
            // build has run.
            EXPECT_EQ(library.GetEcuCount(), build ? 1u : 0u) << name << ": what loaded is built";
        }
    }

    // Files that all load give true, with the build as without.
    for (const bool build : {false, true}) {
        TemporaryFolder folder;
        folder.Write("a.odx", good);
        CDiagnoseLib library;
        EXPECT_TRUE(library.LoadFolder((folder.Path().string() + "/*.*").c_str(), false, build)) << library.GetLog();
        EXPECT_EQ(library.GetEcuCount(), build ? 1u : 0u);
    }
}

TEST(DiagnoseLibFolder, LinksToFoldersAreNotFollowed)
{
    TemporaryFolder folder;
    const std::string root = MakeExample(folder);
    std::error_code error;
    // A loop (sub/loop -> the root) and a link to a folder beside it.
    fs::create_directory_symlink(folder.Path(), folder.Path() / "sub" / "loop", error);
    // The error_code overload does not throw, so a link that cannot be created ends the test here
    // with the system's message.
    ASSERT_FALSE(error) << error.message();
    fs::create_directories(folder.Path() / "elsewhere");
    folder.Write("elsewhere/j.odx", kOdx);
    fs::create_directory_symlink(folder.Path() / "elsewhere", folder.Path() / "linked", error);
    ASSERT_FALSE(error) << error.message();
    // A link to a file is a file.
    fs::create_symlink(folder.Path() / "e.odx", folder.Path() / "k.odx", error);
    ASSERT_FALSE(error) << error.message();

    CDiagnoseLib library;
    StringList list;
    EXPECT_TRUE(library.ScanFolder(root + "/*.*", list, true));
    // Files and subfolders come in one common name order, so elsewhere/j.odx stands between e.odx
    // and g.xodx. j.odx appears once, by its real folder and not through linked, and k.odx is
    // listed under the path of the link.
    EXPECT_EQ(list, (StringList{root + "/e.odx", root + "/elsewhere/j.odx", root + "/g.xodx", root + "/k.odx",
                                root + "/sub/h.odx-d"}));
}

TEST(DiagnoseLibFolder, UnreadableFolderIsLoggedAndTheScanGoesOn)
{
    // The superuser can read a folder without any permissions, so the error expected below would
    // not occur.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop the superuser";
    }
    TemporaryFolder folder;
    const std::string root = MakeExample(folder);
    fs::create_directories(folder.Path() / "closed");
    folder.Write("closed/x.odx", kOdx);
    fs::permissions(folder.Path() / "closed", fs::perms::none);

    CDiagnoseLib library;
    StringList list;
    // An EXPECT and not an ASSERT, since a failure must not leave the test before the permissions
    // are restored on the next line.
    EXPECT_TRUE(library.ScanFolder(root + "/*.*", list, true));
    // Restored before the other checks, because the content of a folder without permissions cannot
    // be deleted when the temporary folder is cleaned up.
    fs::permissions(folder.Path() / "closed", fs::perms::owner_all);
    // closed sorts before e.odx, so the files listed here show that the scan went on after the
    // error.
    EXPECT_EQ(list, (StringList{root + "/e.odx", root + "/g.xodx", root + "/sub/h.odx-d"}));
    EXPECT_NE(std::string(library.GetLog()).find("ERROR: unable to read folder: \"" + root + "/closed/\"\r\n"),
              std::string::npos)
        << library.GetLog();
}

} // namespace
