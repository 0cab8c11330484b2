// The edit operations and the statements kept as text: SetMessageId and
// SetSignalName carry the new identifier or name into the statements that
// name the message or signal, leave every other byte and every other
// statement, and refuse where a statement would then name another object.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DbcModelCompare.h"
#include "DbcTestUtil.h"
#include "DbcWorkspaceTestUtil.h"
#include "dbc/NetConfigDbcFile.h"

namespace {

using dbctest::DbcModelDifferences;
using dbctest::DbcTrip;
using dbctest::ReadBytes;
using dbctest::TempFolder;

// Statements of each kind the edits carry names into, of message 100 and of
// message 200 (which has signals of the same names), and statements kept
// because the file lacks message 300 and 400 and signal Gone.
const char* const kKeptDbc = "VERSION \"\"\n\nBU_: A B\n\n"
                             "BO_ 100 M: 8 A\n"
                             " SG_ Sw M : 0|4@1+ (1,0) [0|15] \"\" B\n"
                             " SG_ Mx m1M : 4|4@1+ (1,0) [0|15] \"\" B\n"
                             " SG_ Y m2 : 8|8@1+ (1,0) [0|255] \"\" B\n\n"
                             "BO_ 200 N: 8 A\n"
                             " SG_ Sw M : 0|4@1+ (1,0) [0|15] \"\" B\n"
                             " SG_ Y m1 : 8|8@1+ (1,0) [0|255] \"\" B\n\n"
                             "BO_TX_BU_ 300 : A;\n\n"
                             "CM_ BO_ 400 \"a message the file lacks\";\n"
                             "CM_ SG_ 100 Gone \"a signal M lacks\";\n"
                             "BA_ \"Undefined\" BO_ 100 3;\n"
                             "BA_ \"Undefined\" SG_ 100 Sw 4;\n"
                             "VAL_ 100 Gone 1 \"one\" ;\n"
                             "SIG_TYPE_REF_ 100 Y : T;\n"
                             "SIG_TYPE_REF_ 200 Y : T;\n"
                             "SGTYPE_ T : 8@1+ (1,0) [0|255] \"\" 0, Vector__XXX;\n"
                             "SG_MUL_VAL_ 100 Mx Sw 1-1;\n"
                             "SG_MUL_VAL_ 100 Y Mx 2-2;\n"
                             "SG_MUL_VAL_ 200 Y Sw 1-1;\n";

// The statements of kKeptDbc as the writer writes them back.
const std::vector<std::string> kKeptLines = {
    "BO_TX_BU_ 300 : A;",
    "CM_ BO_ 400 \"a message the file lacks\";",
    "CM_ SG_ 100 Gone \"a signal M lacks\";",
    "BA_ \"Undefined\" BO_ 100 3;",
    "BA_ \"Undefined\" SG_ 100 Sw 4;",
    "VAL_ 100 Gone 1 \"one\" ;",
    "SIG_TYPE_REF_ 100 Y : T;",
    "SIG_TYPE_REF_ 200 Y : T;",
    "SGTYPE_ T : 8@1+ (1,0) [0|255] \"\" 0, Vector__XXX;",
    "SG_MUL_VAL_ 100 Mx Sw 1-1;",
    "SG_MUL_VAL_ 100 Y Mx 2-2;",
    "SG_MUL_VAL_ 200 Y Sw 1-1;",
};

// Two messages of identifier 100, each with a signal S and a statement naming it.
const char* const kSharedDbc = "VERSION \"\"\n\nBU_: A\n\n"
                               "BO_ 100 M: 8 A\n"
                               " SG_ S M : 0|4@1+ (1,0) [0|15] \"\" A\n"
                               " SG_ T m1 : 4|4@1+ (1,0) [0|15] \"\" A\n\n"
                               "BO_ 100 N: 8 A\n"
                               " SG_ S M : 0|4@1+ (1,0) [0|15] \"\" A\n"
                               " SG_ U m1 : 4|4@1+ (1,0) [0|15] \"\" A\n\n"
                               "SG_MUL_VAL_ 100 T S 1-1;\n"
                               "SG_MUL_VAL_ 100 U S 1-1;\n";

// Identifier 100 alone does not tell which message a statement belongs to, but the multiplexed
// signal does: T exists in M and U in N. The switch S exists in both, so its name settles nothing.
const std::vector<std::string> kSharedLines = {
    "SG_MUL_VAL_ 100 T S 1-1;",
    "SG_MUL_VAL_ 100 U S 1-1;",
};

// Statements kept because the file lacks message 100 and signal Gone, that
// name identifiers in hexadecimal, as the reader reads them too.
const char* const kHexDbc = "VERSION \"\"\n\nBU_: A\n\n"
                            "BO_ 200 N: 8 A\n"
                            " SG_ S : 0|8@1+ (1,0) [0|255] \"\" A\n\n"
                            "CM_ BO_ 0x64 \"a message the file lacks\";\n"
                            "CM_ SG_ 0xC8 Gone \"a signal N lacks\";\n";
// The writer keeps the hexadecimal spelling of an untouched statement. 0x64 is 100, which no
// message here has, and 0xC8 is 200, the identifier of N, so the second statement names a message
// of the file.
const std::vector<std::string> kHexLines = {
    "CM_ BO_ 0x64 \"a message the file lacks\";",
    "CM_ SG_ 0xC8 Gone \"a signal N lacks\";",
};

// The lines of DBC text that start with a keyword of a kept statement.
std::vector<std::string> KeptLines(const std::string& text)
{
    // The ending of each keyword keeps similar statements out: the quote after BA_ excludes
    // BA_DEF_, and the blank after VAL_ excludes VAL_TABLE_. Lines of signals start with a blank
    // and match nothing.
    static const char* const kKeywords[] = {"BO_TX_BU_ ", "CM_ ", "BA_ \"", "VAL_ ", "SIG_TYPE_REF_ ", "SGTYPE_ ",
                                            "SG_MUL_VAL_ "};
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Files may end lines with a carriage return and a line feed; getline removes just the
        // latter, and the expected lines have neither.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        for (const char* keyword : kKeywords) {
            if (line.rfind(keyword, 0) == 0) {
                lines.push_back(line);
                break;
            }
        }
    }
    return lines;
}

using Edit = std::function<bool(NetConfigDbcFile&)>;

// One edit on one text. A false result goes with an empty changed list, as a refused edit must
// leave the text alone; a true result with an empty list means the edit succeeds and no kept
// statement follows it.
struct Case {
    const char* name;
    const char* dbc;
    // Points at a list rather than holding it, so Expected must copy before it replaces lines.
    const std::vector<std::string>* lines; // the statements of dbc as written back
    Edit edit;
    // The value the edit must return while the file can be saved; the failed-save test expects
    // false from the edits marked true.
    bool result;
    // Each statement the edit changes, as it stands before and after; the
    // rest stay as they are.
    std::vector<std::pair<std::string, std::string>> changed;
};

// Rewritten identifiers are written in decimal, so 0xC8 becomes 201. An extended identifier
// carries its flag in bit 31: 0x80000000 | 0x1234567 is 2147483648 + 19088743 = 2166572391.
// Renaming Y of message 100 to Gone is refused because CM_ SG_ 100 Gone would then name it, while
// message 200 may take that name. In the shared text, moving one message off 100 leaves the
// statements alone, since the other still has 100; likewise renaming S changes none, but renaming
// T, which one message has, does.
const Case kCases[] = {
    {"SetMessageId of a message a hexadecimal statement names",
     kHexDbc,
     &kHexLines,
     [](NetConfigDbcFile& f) { return f.SetMessageId(200, 201); },
     true,
     {{"CM_ SG_ 0xC8 Gone \"a signal N lacks\";", "CM_ SG_ 201 Gone \"a signal N lacks\";"}}},
    {"SetMessageId to an identifier a hexadecimal statement names",
     kHexDbc,
     &kHexLines,
     [](NetConfigDbcFile& f) { return f.SetMessageId(200, 100); },
     false,
     {}},
    {"SetMessageId",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetMessageId(100, 101); },
     true,
     {{"CM_ SG_ 100 Gone \"a signal M lacks\";", "CM_ SG_ 101 Gone \"a signal M lacks\";"},
      {"BA_ \"Undefined\" BO_ 100 3;", "BA_ \"Undefined\" BO_ 101 3;"},
      {"BA_ \"Undefined\" SG_ 100 Sw 4;", "BA_ \"Undefined\" SG_ 101 Sw 4;"},
      {"VAL_ 100 Gone 1 \"one\" ;", "VAL_ 101 Gone 1 \"one\" ;"},
      {"SIG_TYPE_REF_ 100 Y : T;", "SIG_TYPE_REF_ 101 Y : T;"},
      {"SG_MUL_VAL_ 100 Mx Sw 1-1;", "SG_MUL_VAL_ 101 Mx Sw 1-1;"},
      {"SG_MUL_VAL_ 100 Y Mx 2-2;", "SG_MUL_VAL_ 101 Y Mx 2-2;"}}},
    {"SetMessageId to an extended identifier",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetMessageId(100, 0x80000000u | 0x1234567u); },
     true,
     {{"CM_ SG_ 100 Gone \"a signal M lacks\";", "CM_ SG_ 2166572391 Gone \"a signal M lacks\";"},
      {"BA_ \"Undefined\" BO_ 100 3;", "BA_ \"Undefined\" BO_ 2166572391 3;"},
      {"BA_ \"Undefined\" SG_ 100 Sw 4;", "BA_ \"Undefined\" SG_ 2166572391 Sw 4;"},
      {"VAL_ 100 Gone 1 \"one\" ;", "VAL_ 2166572391 Gone 1 \"one\" ;"},
      {"SIG_TYPE_REF_ 100 Y : T;", "SIG_TYPE_REF_ 2166572391 Y : T;"},
      {"SG_MUL_VAL_ 100 Mx Sw 1-1;", "SG_MUL_VAL_ 2166572391 Mx Sw 1-1;"},
      {"SG_MUL_VAL_ 100 Y Mx 2-2;", "SG_MUL_VAL_ 2166572391 Y Mx 2-2;"}}},
    {"SetSignalName of a switch whose name message 200 shares",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetSignalName(100, "Sw", "Switch"); },
     true,
     {{"BA_ \"Undefined\" SG_ 100 Sw 4;", "BA_ \"Undefined\" SG_ 100 Switch 4;"},
      {"SG_MUL_VAL_ 100 Mx Sw 1-1;", "SG_MUL_VAL_ 100 Mx Switch 1-1;"}}},
    {"SetSignalName of a multiplexed signal that is a switch too",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetSignalName(100, "Mx", "Inner"); },
     true,
     {{"SG_MUL_VAL_ 100 Mx Sw 1-1;", "SG_MUL_VAL_ 100 Inner Sw 1-1;"},
      {"SG_MUL_VAL_ 100 Y Mx 2-2;", "SG_MUL_VAL_ 100 Y Inner 2-2;"}}},
    {"SetSignalName of a multiplexed signal whose name message 200 shares",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetSignalName(100, "Y", "Why"); },
     true,
     {{"SIG_TYPE_REF_ 100 Y : T;", "SIG_TYPE_REF_ 100 Why : T;"},
      {"SG_MUL_VAL_ 100 Y Mx 2-2;", "SG_MUL_VAL_ 100 Why Mx 2-2;"}}},
    {"SetSignalName to the name a statement of the message already holds",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetSignalName(100, "Y", "Gone"); },
     false,
     {}},
    {"SetSignalName to a name only another message's statements hold",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetSignalName(200, "Y", "Gone"); },
     true,
     {{"SIG_TYPE_REF_ 200 Y : T;", "SIG_TYPE_REF_ 200 Gone : T;"},
      {"SG_MUL_VAL_ 200 Y Sw 1-1;", "SG_MUL_VAL_ 200 Gone Sw 1-1;"}}},
    {"SetSignalName to its own name",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetSignalName(100, "Y", "Y"); },
     true,
     {}},
    {"SetMessageId to the identifier BO_TX_BU_ holds",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetMessageId(100, 300); },
     false,
     {}},
    {"SetMessageId to the identifier CM_ BO_ holds",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetMessageId(200, 400); },
     false,
     {}},
    {"SetMessageId to the identifier another message has",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetMessageId(100, 200); },
     false,
     {}},
    {"SetMessageId to its own identifier",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetMessageId(100, 100); },
     true,
     {}},
    {"SetMessageName",
     kKeptDbc,
     &kKeptLines,
     [](NetConfigDbcFile& f) { return f.SetMessageName(100, "Renamed"); },
     true,
     {}},
    {"SetMessageId of one of two messages of an identifier",
     kSharedDbc,
     &kSharedLines,
     [](NetConfigDbcFile& f) { return f.SetMessageId(100, 101); },
     true,
     {}},
    {"SetSignalName where another message of the identifier has the name",
     kSharedDbc,
     &kSharedLines,
     [](NetConfigDbcFile& f) { return f.SetSignalName(100, "S", "Switch"); },
     true,
     {}},
    {"SetSignalName where no other message of the identifier has the name",
     kSharedDbc,
     &kSharedLines,
     [](NetConfigDbcFile& f) { return f.SetSignalName(100, "T", "Tee"); },
     true,
     {{"SG_MUL_VAL_ 100 T S 1-1;", "SG_MUL_VAL_ 100 Tee S 1-1;"}}},
};

// Builds the wanted lines by whole-line replacement on a copy, so lines outside the changed list
// stay in as checks that the edit left them alone.
std::vector<std::string> Expected(const Case& c)
{
    std::vector<std::string> lines = *c.lines;
    for (const auto& [before, after] : c.changed) {
        bool found = false;
        for (std::string& line : lines) {
            if (line == before) {
                line = after;
                found = true;
            }
        }
        // Catches a before text in the table that matches no line; it would otherwise be ignored
        // and the edit's effect on that statement go unstated.
        EXPECT_TRUE(found) << c.name << ": " << before;
    }
    return lines;
}

// The statements after each edit: in the file it saved, in the workspace
// element of the edited file and in the file that element, read back, saves.
TEST(DbcEditKeptStatements, EditsCarryTheirNewNameIntoTheStatementsThatNameTheirObject)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new folder and file object per case keep an edit from leaning on the one before.
        TempFolder folder;
        const std::string path = folder.Write("kept.dbc", c.dbc);
        NetConfigDbcFile file;
        ASSERT_TRUE(file.Load(path.c_str())) << file.GetLog();
        // Saving once before the edit puts the file in the writer's own form, so that a later
        // difference in bytes comes from the edit and not from the first rewrite.
        ASSERT_TRUE(file.SaveAs(path.c_str()));
        const std::string bytes = ReadBytes(path);
        // Proves the table's starting lines first; a wrong list stops here rather than looking
        // like a faulty edit.
        ASSERT_EQ(KeptLines(bytes), *c.lines);

        // The edit saves to the path by itself, which is why the file is read below without a
        // SaveAs.
        EXPECT_EQ(c.edit(file), c.result);
        const std::vector<std::string> expected = c.result ? Expected(c) : *c.lines;
        EXPECT_EQ(KeptLines(ReadBytes(path)), expected);
        if (!c.result) {
            // A refused edit must not touch the file at all, which the kept lines alone would not
            // show.
            EXPECT_EQ(ReadBytes(path), bytes);
        }

        // Sends the edited model through a workspace element and back. The restored object then
        // saves to another path, so the last comparison shows that the changed statements survive
        // the element as well as the DBC file.
        dbctest::ElementTrip trip(file, folder.File("kept.xml"));
        ASSERT_TRUE(trip.read) << trip.restored->GetLog();
        EXPECT_EQ(DbcModelDifferences(file, *trip.restored), "");
        ASSERT_TRUE(trip.restored->SaveAs(folder.File("reopened.dbc").c_str()));
        EXPECT_EQ(KeptLines(ReadBytes(folder.File("reopened.dbc"))), expected);
    }
}

// An edit whose save fails puts the statements back with the value.
TEST(DbcEditKeptStatements, FailedSavePutsTheStatementsBack)
{
    for (const Case& c : kCases) {
        // Refused edits return false before a save could matter, so they would pass here without
        // testing the undo.
        if (!c.result) {
            continue;
        }
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Write("kept.dbc", c.dbc);
        NetConfigDbcFile file;
        ASSERT_TRUE(file.Load(path.c_str())) << file.GetLog();
        // A second object read from the same text serves as the reference, as the first is about
        // to be edited.
        NetConfigDbcFile before;
        ASSERT_TRUE(before.Load(path.c_str())) << before.GetLog();
        // The folder gone is not created, so a save to this path fails while the arguments of the
        // edit stay valid.
        const std::string missing = folder.File("gone/kept.dbc");
        file.SetPath(std::wstring(missing.begin(), missing.end()).c_str());
        // Holds for edits to the current name or identifier too: they also save, and so also fail
        // here.
        EXPECT_FALSE(c.edit(file));
        EXPECT_EQ(DbcModelDifferences(before, file, DbcTrip::DbcText), "");
        // Saving to a path that works makes the statements in memory visible; they must be the
        // lines from before the edit, none of them left with the new name.
        ASSERT_TRUE(file.SaveAs(folder.File("after.dbc").c_str()));
        EXPECT_EQ(KeptLines(ReadBytes(folder.File("after.dbc"))), *c.lines);
    }
}

} // namespace
