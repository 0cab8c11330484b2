// "The same file", as every rule about failed loads judges it: by the file a
// path names when the identity is taken, whatever the spelling of the path.
#include "util/FailedWorkspaces.h"
#include "util/FileIdentity.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct SpellingCase {
    const char* name;
    std::string (*other)(const testsupport::TemporaryFolder& folder); // another path of folder/m.dbc, or none
    bool same;
};

const std::vector<SpellingCase> kSpellings = {
    {"the path itself", [](const testsupport::TemporaryFolder& folder) { return folder.File("m.dbc"); }, true},
    {"through \".\"", [](const testsupport::TemporaryFolder& folder) { return (folder.Path() / "." / "m.dbc").string(); },
     true},
    {"through a folder and \"..\"",
     [](const testsupport::TemporaryFolder& folder) { return (folder.Path() / "sub" / ".." / "m.dbc").string(); }, true},
    {"through a link to the folder",
     [](const testsupport::TemporaryFolder& folder) { return (folder.Path() / "link" / "m.dbc").string(); }, true},
    {"a link to the file", [](const testsupport::TemporaryFolder& folder) { return folder.File("m-link.dbc"); }, true},
    {"a hard link", [](const testsupport::TemporaryFolder& folder) { return folder.File("m-hard.dbc"); }, true},
    {"another file", [](const testsupport::TemporaryFolder& folder) { return folder.File("n.dbc"); }, false},
    {"a file that is not there", [](const testsupport::TemporaryFolder& folder) { return folder.File("none.dbc"); },
     false},
    {"no path", [](const testsupport::TemporaryFolder&) { return std::string(); }, false},
};

} // namespace

TEST(FileIdentity, EverySpellingOfAPathNamesTheSameFile)
{
    testsupport::TemporaryFolder folder;
    const std::string file = folder.Write("m.dbc", "VERSION \"\"\n");
    folder.Write("n.dbc", "VERSION \"\"\n");
    std::filesystem::create_directory(folder.Path() / "sub");
    std::filesystem::create_directory_symlink(folder.Path(), folder.Path() / "link");
    std::filesystem::create_symlink(file, folder.Path() / "m-link.dbc");
    std::filesystem::create_hard_link(file, folder.Path() / "m-hard.dbc");
    const FileIdentity identity = FileIdentity::Of(file);
    ASSERT_TRUE(identity.Exists());
    FileIdentityIndex index;
    index.Add(identity, 7);
    for (const SpellingCase& test : kSpellings) {
        SCOPED_TRACE(test.name);
        const FileIdentity other = FileIdentity::Of(test.other(folder));
        EXPECT_EQ(identity.IsSameFile(other), test.same);
        EXPECT_EQ(other.IsSameFile(identity), test.same);
        EXPECT_EQ(index.Find(other), test.same ? 7u : FileIdentityIndex::None);
    }
}

// A file replaced since (an editor that writes a new file and renames it
// over the old one) is still the file of that path; the greatest number of
// the entries of one file is found.
TEST(FileIdentity, AReplacedFileIsTheFileOfItsPath)
{
    testsupport::TemporaryFolder folder;
    const std::string file = folder.Write("m.dbc", "broken");
    const FileIdentity before = FileIdentity::Of(file);
    const std::string fresh = folder.Write("fresh.dbc", "mended");
    std::filesystem::rename(fresh, file);
    const FileIdentity after = FileIdentity::Of(file);
    EXPECT_TRUE(before.IsSameFile(after));
    FileIdentityIndex index;
    index.Add(before, 3);
    index.Add(after, 9);
    index.Add(FileIdentity::Of(folder.File("other.dbc")), 12);
    EXPECT_EQ(index.Find(before), 9u);
    index.Clear();
    EXPECT_EQ(index.Find(before), FileIdentityIndex::None);
}

// The workspace files whose load failed: held by any spelling, forgotten
// after a good load of the same file; a file that was not there was not read
// and is not held.
TEST(FileIdentity, FailedWorkspacesHoldTheFilesOfFailedLoads)
{
    testsupport::TemporaryFolder folder;
    const std::string file = folder.Write("w.xzel", "<XZEL>");
    const std::string dotted = (folder.Path() / "." / "w.xzel").string();
    FailedWorkspaces failed;
    failed.NoteLoad(folder.File("missing.xzel"), false);
    EXPECT_FALSE(failed.Holds(folder.Write("missing.xzel", "<XZEL>")));
    failed.NoteLoad(file, false);
    failed.NoteLoad(file, false);
    EXPECT_TRUE(failed.Holds(file));
    EXPECT_TRUE(failed.Holds(dotted));
    EXPECT_FALSE(failed.Holds(folder.File("missing.xzel")));
    EXPECT_EQ(failed.Refusal(dotted), FailedWorkspaces::RefusalLine(dotted));
    failed.NoteLoad(dotted, true);
    EXPECT_FALSE(failed.Holds(file));
    EXPECT_EQ(failed.Refusal(file), "");
}
