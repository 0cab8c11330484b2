// Saving an LDF file object over a file on disk, and the eight edit
// operations that save at once and take their change back when the save fails.
#include "ldf/LdfDiagnosticFrame.h"
#include "ldf/LdfDiagnosticSignal.h"
#include "ldf/LdfEventTriggeredFrame.h"
#include "ldf/LdfNode.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSporadicFrame.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/text/LdfWriter.h"
#include "support/TemporaryFolder.h"

#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ldftest::Lines;

// Checks saving of an LDF file object, both directly and through edits that write the file at
// once. The fixture writes kNetwork to disk, loads it and saves it once, and keeps the resulting
// bytes as the baseline that later file contents are compared with. The EditCases table pairs an
// edit with checks for the new and the old state. Separate tests run that table with a writable
// file, a read-only file, no path at all and a load that failed. The remaining tests cover refused
// names, argument limits and the places a rename has to reach.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry of the folder; a temporary file left behind shows up here.
std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The order of directory_iterator is unspecified; sorting lets the tests compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// Small, but with an entry in each section whose objects the tests look up. Sig has a single
// initial value and Arr a list, so both forms get edited. F1 has 4 bytes, or 32 bits: Arr takes 16
// bits from offset 8, and still fits when an edit moves it to 16, where it ends at bit 31.
const std::string kNetwork = Lines({"LIN_description_file;", "LIN_protocol_version = \"2.1\";",
    "LIN_language_version = \"2.1\";", "LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M1, 5 ms, 0.1 ms;",
    "  Slaves: S1;", "}", "Signals {", "  Sig: 8, 0, M1, S1;", "  Arr: 16, {1, 2}, M1, S1;", "}",
    "Diagnostic_signals {", "  MasterReqB0: 8, 0;", "}", "Frames {", "  F1: 1, M1, 4 {", "    Sig, 0;",
    "    Arr, 8;", "  }", "}", "Sporadic_frames {", "  SP: F1;", "}", "Event_triggered_frames {",
    "  ET: 0x3A, F1;", "}", "Diagnostic_frames {", "  MasterReq: 60 {", "    MasterReqB0, 0;", "  }", "}",
    "Signal_encoding_types {", "  Enc {", "    logical_value, 0, \"off\";", "  }", "}",
    "Signal_representation {", "  Enc: Sig;", "}"});

// GoogleTest builds a new fixture for each test, so edits and permission changes do not carry over
// from one test to another.
class LdfSaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        path = folder.Write("net.ldf", kNetwork);
        ASSERT_TRUE(file.Load(path.c_str())) << file.GetLog();
        // Saving once brings the file into the writer's own layout, for example tabs where
        // kNetwork has two spaces. Without this step an unedited save would already differ from
        // the input text. Save takes no argument and writes to the path given to Load.
        ASSERT_TRUE(file.Save()) << file.GetLog();
        // Read after the save, so the baseline holds the writer's output and not kNetwork.
        saved = ReadBytes(path);
    }

    // Takes the write permission away: the save is refused by the mode bits.
    void MakeReadOnly() { fs::permissions(path, fs::perms::owner_read | fs::perms::group_read); }

    // Declared first and therefore destroyed last, after the file object that works inside it.
    testsupport::TemporaryFolder folder;
    std::string path;
    NetConfigLdfFile file;
    std::string saved;
};

TEST_F(LdfSaveTest, SaveAsReplacesALongerFileCompletely)
{
    // Far longer than the network text, so a save that overwrote the start without truncating
    // would leave a tail of x characters.
    const std::string target = folder.Write("long.ldf", std::string(100000, 'x'));
    ASSERT_TRUE(file.SaveAs(target.c_str()));
    EXPECT_EQ(ReadBytes(target), WriteLdfText(file));
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"long.ldf", "net.ldf"}));
}

TEST_F(LdfSaveTest, SaveIntoAMissingFolderFails)
{
    const std::string target = folder.File("missing/net.ldf");
    EXPECT_FALSE(file.SaveAs(target.c_str()));
    // The save must not create the folder on its own.
    EXPECT_FALSE(fs::exists(folder.Path() / "missing"));
    EXPECT_NE(std::string(file.GetLog()).find("ERROR: LDF file not saved"), std::string::npos) << file.GetLog();
}

TEST_F(LdfSaveTest, SaveOverAReadOnlyFileKeepsItAndLeavesNoTemporaryFile)
{
    const std::string before = ReadBytes(path);
    MakeReadOnly();
    // On POSIX systems, renaming a temporary file over a read-only one needs write permission on
    // the folder only. The refusal therefore has to come from the mode of the target itself, and
    // the folder listing below shows that nothing was left beside it.
    EXPECT_FALSE(file.SaveAs(path.c_str()));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"net.ldf"}));
    EXPECT_NE(std::string(file.GetLog()).find("ERROR: LDF file not saved, the file is read-only: \"" + path + "\".\r\n"),
        std::string::npos)
        << file.GetLog();
}

// An object without a name would be written as an entry that the reader
// refuses or misreads: the save is refused and the file stays as it was.
TEST_F(LdfSaveTest, SaveOfANamelessObjectIsRefused)
{
    // The object text gives the section and a position counted from 1. Arr is the second signal,
    // and S1 is node 2 because the master M1 counts as the first.
    const struct {
        const char* object;
        std::function<void(NetConfigLdfFile&)> unname;
    } cases[] = {
        {"signal 2 of the Signals section",
            [](NetConfigLdfFile& f) { f.LookupStandardSignal("Arr")->SetName(""); }},
        {"node 2 of the Nodes section",
            [](NetConfigLdfFile& f) { f.LookupNode("S1")->SetName(""); }},
        {"signal 1 of the Diagnostic_signals section",
            [](NetConfigLdfFile& f) { f.LookupDiagnosticSignal("MasterReqB0")->SetName(""); }},
        {"frame 1 of the Frames section",
            [](NetConfigLdfFile& f) { f.LookupUnconditionalFrame(std::string_view("F1"))->SetName(""); }},
        {"frame 1 of the Sporadic_frames section",
            [](NetConfigLdfFile& f) { f.LookupSporadicFrame("SP")->SetName(""); }},
        {"frame 1 of the Event_triggered_frames section",
            [](NetConfigLdfFile& f) { f.LookupEventTriggeredFrame("ET")->SetName(""); }},
        {"frame 1 of the Diagnostic_frames section",
            [](NetConfigLdfFile& f) { f.LookupDiagnosticFrame("MasterReq")->SetName(""); }},
        {"encoding type 1 of the Signal_encoding_types section",
            [](NetConfigLdfFile& f) { f.LookupSignalEncodingType("Enc")->SetName(""); }},
    };
    for (const auto& c : cases) {
        // A new object per case, so that exactly one name is blank and the message can only be
        // about that one. Loading from path keeps working because the refused saves leave it
        // untouched.
        NetConfigLdfFile nameless;
        ASSERT_TRUE(nameless.Load(path.c_str())) << nameless.GetLog();
        c.unname(nameless);
        EXPECT_FALSE(nameless.SaveAs(path.c_str())) << c.object;
        const std::string log = nameless.GetLog();
        const std::string line =
            "ERROR: LDF file not saved, " + std::string(c.object) + " has no name: \"" + path + "\".\r\n";
        // Compares the end of the log, so the refusal has to be the last thing written. The min
        // keeps the start from wrapping below zero: with a log of 10 characters and a line of 80
        // it is 10 - 10 = 0, and the comparison fails normally instead of substr throwing.
        EXPECT_EQ(log.substr(log.size() - std::min(log.size(), line.size())), line) << c.object;
        EXPECT_EQ(ReadBytes(path), saved) << c.object;
        EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"net.ldf"})) << c.object;
    }
}

TEST_F(LdfSaveTest, WideAndNarrowPathsWriteTheSameBytes)
{
    const std::string narrow = folder.File("narrow.ldf");
    const std::string wide = folder.File("wide.ldf");
    ASSERT_TRUE(file.SaveAs(narrow.c_str()));
    // Widens the path one char at a time, which is correct for ASCII paths only.
    ASSERT_TRUE(file.SaveAs(std::wstring(wide.begin(), wide.end()).c_str()));
    EXPECT_EQ(ReadBytes(narrow), ReadBytes(wide));
    // The object has not been edited since SetUp, so another save must give the baseline again.
    EXPECT_EQ(ReadBytes(narrow), saved);
}

// One edit: its call, the check that the model holds the change, and the
// check that it holds the old value.
struct EditCase {
    const char* name;
    // Returns what the edit method returned: true only if the change was also saved.
    std::function<bool(NetConfigLdfFile&)> edit;
    std::function<bool(const NetConfigLdfFile&)> changed;
    // Kept apart from changed because a half-done edit can fail both, such as a rename after which
    // neither name is found.
    std::function<bool(const NetConfigLdfFile&)> unchanged;
    const char* writtenLine; // the line of the saved file that shows the change
};

// Gives null for an unknown name. The rename checks rely on that, while the other checks
// dereference the result and so need the signal to exist.
const LdfStandardSignal* Signal(const NetConfigLdfFile& file, const char* name)
{
    return file.LookupStandardSignal(name);
}

// The explicit string_view selects the lookup by name; the same method also has an overload that
// takes a frame id.
const LdfUnconditionalFrame* Frame(const NetConfigLdfFile& file, const char* name)
{
    return file.LookupUnconditionalFrame(std::string_view(name));
}

std::vector<EditCase> EditCases()
{
    // The lambda below captures this array by value. It runs after this function has returned,
    // when a reference would dangle.
    const uint16_t values[] = {7, 8, 9};
    return {
        {"RenameSignal", [](NetConfigLdfFile& f) { return f.RenameSignal("Sig", "Renamed"); },
            [](const NetConfigLdfFile& f) { return Signal(f, "Renamed") != nullptr && Signal(f, "Sig") == nullptr; },
            [](const NetConfigLdfFile& f) { return Signal(f, "Sig") != nullptr && Signal(f, "Renamed") == nullptr; },
            "\tRenamed: 8, 0, M1, S1;"},
        {"SetSignalSize", [](NetConfigLdfFile& f) { return f.SetSignalSize("Sig", 4); },
            [](const NetConfigLdfFile& f) { return Signal(f, "Sig")->GetSize() == 4; },
            [](const NetConfigLdfFile& f) { return Signal(f, "Sig")->GetSize() == 8; }, "\tSig: 4, 0, M1, S1;"},
        {"SetSignalInitialValues",
            [values](NetConfigLdfFile& f) { return f.SetSignalInitialValues("Arr", values, 3); },
            [](const NetConfigLdfFile& f) {
                // Comparing the whole list also checks the count, which this edit raises from 2 to
                // 3.
                return Signal(f, "Arr")->GetInitialValueList() == std::vector<uint16_t>{7, 8, 9};
            },
            [](const NetConfigLdfFile& f) {
                return Signal(f, "Arr")->GetInitialValueList() == std::vector<uint16_t>{1, 2};
            },
            "\tArr: 16, {7,8,9}, M1, S1;"},
        {"SetSignalInitialValue", [](NetConfigLdfFile& f) { return f.SetSignalInitialValue("Arr", 5, 1); },
            [](const NetConfigLdfFile& f) { return Signal(f, "Arr")->GetInitialValue(1) == 5; },
            [](const NetConfigLdfFile& f) { return Signal(f, "Arr")->GetInitialValue(1) == 2; },
            "\tArr: 16, {1,5}, M1, S1;"},
        {"SetSignalOffset", [](NetConfigLdfFile& f) { return f.SetSignalOffset("Arr", 16); },
            [](const NetConfigLdfFile& f) { return Signal(f, "Arr")->GetOffset() == 16; },
            [](const NetConfigLdfFile& f) { return Signal(f, "Arr")->GetOffset() == 8; }, "\t\tArr, 16;"},
        {"RenameFrame", [](NetConfigLdfFile& f) { return f.RenameFrame("F1", "Frame1"); },
            [](const NetConfigLdfFile& f) { return Frame(f, "Frame1") != nullptr && Frame(f, "F1") == nullptr; },
            [](const NetConfigLdfFile& f) { return Frame(f, "F1") != nullptr && Frame(f, "Frame1") == nullptr; },
            "\tFrame1: 1, M1, 4 {"},
        {"SetFrameSize", [](NetConfigLdfFile& f) { return f.SetFrameSize("F1", 8); },
            [](const NetConfigLdfFile& f) { return Frame(f, "F1")->GetSize() == 8; },
            [](const NetConfigLdfFile& f) { return Frame(f, "F1")->GetSize() == 4; }, "\tF1: 1, M1, 8 {"},
        {"SetFrameId", [](NetConfigLdfFile& f) { return f.SetFrameId("F1", 20); },
            [](const NetConfigLdfFile& f) {
                // The frame must carry the new id and also be found by it, so a lookup that still
                // works with the old id is noticed. The uint8_t picks the overload for ids.
                return Frame(f, "F1")->GetId() == 20 && f.LookupUnconditionalFrame(uint8_t{20}) != nullptr;
            },
            [](const NetConfigLdfFile& f) {
                return Frame(f, "F1")->GetId() == 1 && f.LookupUnconditionalFrame(uint8_t{1}) != nullptr;
            },
            "\tF1: 20, M1, 4 {"},
    };
}

// Matches a whole line including its indentation and CRLF end, so a longer line that merely
// contains the text does not count. Because of the leading line feed, the first line of a file can
// never match.
bool HasLine(const std::string& text, const std::string& line)
{
    return text.find("\n" + line + "\r\n") != std::string::npos;
}

TEST_F(LdfSaveTest, EachEditSavesItsChange)
{
    for (const EditCase& c : EditCases()) {
        // Loaded again for each case, so the edits do not build on one another.
        NetConfigLdfFile edited;
        ASSERT_TRUE(edited.Load(path.c_str())) << c.name;
        EXPECT_TRUE(c.edit(edited)) << c.name << "\n" << edited.GetLog();
        EXPECT_TRUE(c.changed(edited)) << c.name;
        const std::string written = ReadBytes(path);
        EXPECT_TRUE(HasLine(written, c.writtenLine)) << c.name << "\n" << written;
        // The line check shows the intended change; this one shows that the file holds the rest of
        // the model as well.
        EXPECT_EQ(written, WriteLdfText(edited)) << c.name;
        // Puts the baseline back for the next case, whose edit expects the original names and
        // values. The temporary stream closes at the end of the statement, before the next Load.
        std::ofstream(path, std::ios::binary) << saved;
    }
}

TEST_F(LdfSaveTest, EachEditWhoseSaveFailsPutsTheOldValueBack)
{
    MakeReadOnly();
    // All cases share one object here, so a change that was not taken back would also disturb the
    // later ones: SetSignalSize can find Sig only if the failed rename was undone.
    for (const EditCase& c : EditCases()) {
        EXPECT_FALSE(c.edit(file)) << c.name;
        EXPECT_TRUE(c.unchanged(file)) << c.name;
        EXPECT_EQ(ReadBytes(path), saved) << c.name;
        // Compares the whole model as text, which catches leftovers that unchanged does not look
        // at, such as a new signal name still standing in a frame or an encoding entry.
        EXPECT_EQ(WriteLdfText(file), saved) << c.name;
    }
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"net.ldf"}));
}

TEST_F(LdfSaveTest, EachEditWithoutPathGivesFalse)
{
    NetConfigLdfFile unsaved;
    // LoadText reads from memory and gives the object no path, so an edit has nowhere to save and
    // must take its change back.
    ASSERT_TRUE(unsaved.LoadText(kNetwork));
    const std::string before = WriteLdfText(unsaved);
    for (const EditCase& c : EditCases()) {
        EXPECT_FALSE(c.edit(unsaved)) << c.name;
        EXPECT_TRUE(c.unchanged(unsaved)) << c.name;
    }
    EXPECT_EQ(WriteLdfText(unsaved), before);
}

TEST_F(LdfSaveTest, EachEditAfterAFailedLoadGivesFalse)
{
    // A valid network followed by a second Signals section whose entry has a name but no size,
    // initial value or publisher. The load stops there with the Signals error, which the refusal
    // text reports as code 20.
    const std::string broken = folder.Write("broken.ldf", kNetwork + "Signals {\r\n  X;\r\n}\r\n");
    NetConfigLdfFile failed;
    ASSERT_FALSE(failed.Load(broken.c_str()));
    ASSERT_EQ(failed.GetReadError(), LdfReadError::Signals);
    const std::string refusal =
        "ERROR: LDF file not saved, its load stopped early with error code 20: \"" + broken + "\".\r\n";
    const std::string before = ReadBytes(broken);
    bool first = true;
    for (const EditCase& c : EditCases()) {
        // Taken anew before each edit, so the comparison below proves that the edit added one
        // refusal and nothing else.
        const std::string log = failed.GetLog();
        EXPECT_FALSE(c.edit(failed)) << c.name;
        // The load's log ends with its timing and no line end: the first
        // refusal starts a line of its own.
        EXPECT_EQ(failed.GetLog(), log + (first ? "\r\n" : "") + refusal) << c.name;
        first = false;
    }
    // Explicit saves are refused in the same way as edits, even when SaveAs names the target. By
    // now the log ends with a line end, so the two refusals follow without a separator.
    const std::string log = failed.GetLog();
    EXPECT_FALSE(failed.Save());
    EXPECT_FALSE(failed.SaveAs(broken.c_str()));
    EXPECT_EQ(failed.GetLog(), log + refusal + refusal);
    // Rewriting the file after a partial load would lose whatever the reader had not reached, so
    // its bytes must stay as they were.
    EXPECT_EQ(ReadBytes(broken), before);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"broken.ldf", "net.ldf"}));
}

TEST_F(LdfSaveTest, InitialValueEdits)
{
    EXPECT_FALSE(file.SetSignalInitialValue("Arr", 5, 2)); // index equal to the count
    EXPECT_EQ(ReadBytes(path), saved);
    // A null pointer is refused when the count says there are values to read. With a count of 0,
    // as further down, it is accepted and empties the list.
    EXPECT_FALSE(file.SetSignalInitialValues("Arr", nullptr, 3));
    EXPECT_EQ(Signal(file, "Arr")->GetInitialValueList(), (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(ReadBytes(path), saved);
    EXPECT_TRUE(file.SetSignalInitialValues("Arr", nullptr, 0));
    EXPECT_EQ(Signal(file, "Arr")->GetInitialValuesCount(), 0u);
    // Written with the initial value 0: the entry needs the token.
    EXPECT_TRUE(HasLine(ReadBytes(path), "\tArr: 16, 0, M1, S1;")) << ReadBytes(path);
}

// The edit methods search one section each: a diagnostic signal is not found by RenameSignal, nor
// a sporadic, event-triggered or diagnostic frame by RenameFrame. Unknown and null names also give
// false rather than crash.
TEST_F(LdfSaveTest, EditsFindOnlyStandardSignalsAndUnconditionalFrames)
{
    EXPECT_FALSE(file.RenameSignal("MasterReqB0", "X"));
    EXPECT_FALSE(file.RenameFrame("SP", "X"));
    EXPECT_FALSE(file.RenameFrame("ET", "X"));
    EXPECT_FALSE(file.RenameFrame("MasterReq", "X"));
    EXPECT_FALSE(file.SetSignalSize("Missing", 1));
    EXPECT_FALSE(file.SetFrameId(nullptr, 1));
    EXPECT_FALSE(file.RenameSignal("Sig", nullptr));
    // The objects must still be found under their old names, so the refused calls changed neither
    // the model nor the file.
    EXPECT_NE(file.LookupSporadicFrame("SP"), nullptr);
    EXPECT_NE(file.LookupEventTriggeredFrame("ET"), nullptr);
    EXPECT_NE(file.LookupDiagnosticSignal("MasterReqB0"), nullptr);
    EXPECT_EQ(ReadBytes(path), saved);
}

TEST_F(LdfSaveTest, RenamesRefuseNamesThatWouldNotReadBack)
{
    // An empty name, a name of several tokens and the name of another object.
    const char* names[] = {"", "two words", "a,b", "a;b", "Arr", "MasterReqB0"};
    for (const char* name : names) {
        EXPECT_FALSE(file.RenameSignal("Sig", name)) << name;
    }
    // SP belongs to a sporadic frame, so frame names are checked across sections too.
    EXPECT_FALSE(file.RenameFrame("F1", "SP"));
    EXPECT_FALSE(file.RenameFrame("F1", "x y"));
    EXPECT_EQ(ReadBytes(path), saved);
    // Renaming to the present name succeeds: the check for duplicates must not count the signal
    // itself.
    EXPECT_TRUE(file.RenameSignal("Sig", "Sig"));
}

TEST_F(LdfSaveTest, RenamedSignalIsNamedEverywhere)
{
    ASSERT_TRUE(file.RenameSignal("Sig", "Renamed"));
    const std::string written = ReadBytes(path);
    // The three endings stand for the places that named the signal: its definition, its position
    // in frame F1 and its entry under Signal_representation. The checks below look for the new
    // name in the same three.
    for (const char* old : {"Sig:", "Sig,", "Sig;"}) {
        EXPECT_EQ(written.find(old), std::string::npos) << old << "\n" << written;
    }
    EXPECT_TRUE(HasLine(written, "\tRenamed: 8, 0, M1, S1;")) << written;
    EXPECT_TRUE(HasLine(written, "\t\tRenamed, 0;")) << written;
    EXPECT_TRUE(HasLine(written, "\tEnc: Renamed;")) << written;
    // A second object reads the file, so the new name is confirmed from disk and not from the
    // edited model.
    NetConfigLdfFile reread;
    ASSERT_TRUE(reread.Load(path.c_str())) << reread.GetLog();
    EXPECT_NE(reread.LookupStandardSignal("Renamed"), nullptr);
}

} // namespace
