// The notes about made-up names find their object in the model each time
// they are told: after a Clear that empties or destroys the object, or an
// edit that renames it, the note is neither told nor written to the
// workspace element; an edit of the identifier keeps it with its message.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DbcTestUtil.h"
#include "DbcWorkspaceTestUtil.h"
#include "dbc/NetConfigDbcFile.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "quarvel/IDbcSignal.h"

namespace {

using dbctest::TempFolder;
using NoteSubject = NetConfigDbcFile::NoteSubject;

// Adds the same five notes to a freshly loaded file, applies one change to the model and compares
// the notes still told with an expected list. The list is checked three times: directly, in the
// log of a save, and after a trip through the workspace element. The names here must match both
// the note texts and the names given to AddSaveNote, because the changes find their objects by
// them.
const char* const kNotedDbc = "VERSION \"\"\n\nBU_: Ecu_1 B\n\n"
                              "BO_ 100 Msg_1: 8 Ecu_1\n"
                              " SG_ Sig_1 : 0|8@1+ (1,0) [0|255] \"\" B\n"
                              " SG_ Other : 8|8@1+ (1,0) [0|255] \"\" B\n\n"
                              "BO_ 200 Msg_2: 8 Ecu_1\n"
                              " SG_ Sig_2 : 0|8@1+ (1,0) [0|255] \"\" B\n";

const std::string kMessageNote = "the message name \"Msg 1\" is no DBC name: written as \"Msg_1\"";
const std::string kSignalNote = "the signal name \"Sig 1\" of message \"Msg_1\" is no DBC name: written as \"Sig_1\"";
const std::string kOtherNote = "the signal name \"Sig 2\" of message \"Msg_2\" is no DBC name: written as \"Sig_2\"";
const std::string kNodeNote = "the node name \"Ecu 1\" is no DBC name: written as \"Ecu_1\"";
// Added as text alone, with no subject to look up, so it is expected after every change.
const std::string kPlainNote = "a note without object";

struct Case {
    const char* name;
    std::function<bool(NetConfigDbcFile&)> change;
    // The expected texts in the order in which the notes were added; the comparison is by
    // position.
    std::vector<std::string> told;
};

// The table copies the note strings while it is initialised, so they have to stay defined above it
// in this file.
const Case kCases[] = {
    {"nothing changed", [](NetConfigDbcFile&) { return true; },
     {kMessageNote, kSignalNote, kOtherNote, kNodeNote, kPlainNote}},
    {"message cleared, its signals destroyed",
     [](NetConfigDbcFile& file) {
         // The signal note goes along with the message note, since Sig_1 is destroyed with its
         // message. Sig_2 belongs to message 200 and keeps its note.
         file.FindMessageById(100)->Clear();
         return true;
     },
     {kOtherNote, kNodeNote, kPlainNote}},
    {"signal cleared",
     [](NetConfigDbcFile& file) {
         file.FindSignal(100, "Sig_1")->Clear();
         return true;
     },
     {kMessageNote, kOtherNote, kNodeNote, kPlainNote}},
    {"node cleared",
     [](NetConfigDbcFile& file) {
         file.FindNodeByName("Ecu_1")->Clear();
         return true;
     },
     {kMessageNote, kSignalNote, kOtherNote, kPlainNote}},
    {"message renamed", [](NetConfigDbcFile& file) { return file.SetMessageName(100, "Engine"); },
     {"the signal name \"Sig 1\" of message \"Engine\" is no DBC name: written as \"Sig_1\"", kOtherNote, kNodeNote,
      kPlainNote}},
    {"signal renamed", [](NetConfigDbcFile& file) { return file.SetSignalName(100, "Sig_1", "Speed"); },
     {kMessageNote, kOtherNote, kNodeNote, kPlainNote}},
    {"identifier changed", [](NetConfigDbcFile& file) { return file.SetMessageId(100, 101); },
     {kMessageNote, kSignalNote, kOtherNote, kNodeNote, kPlainNote}},
};

TEST(DbcSaveNotes, ANoteIsToldWhileTheModelHoldsItsObjectByItsName)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Folder and file are new for each case, so no change or log line carries over to the
        // next.
        TempFolder folder;
        NetConfigDbcFile file;
        ASSERT_TRUE(file.Load(folder.Write("noted.dbc", kNotedDbc).c_str())) << file.GetLog();
        file.AddSaveNote({kMessageNote, NoteSubject::Message, 100, 0, "Msg_1"});
        file.AddSaveNote({kSignalNote, NoteSubject::Signal, 100, 0, "Sig_1"});
        file.AddSaveNote({kOtherNote, NoteSubject::Signal, 200, 1, "Sig_2"});
        file.AddSaveNote({kNodeNote, NoteSubject::Node, 0, 0, "Ecu_1"});
        file.AddSaveNote(kPlainNote);
        ASSERT_TRUE(c.change(file)) << file.GetLog();
        EXPECT_EQ(file.CurrentSaveNotes(), c.told);

        const std::string saved = folder.File("saved.dbc");
        // The log keeps growing, so the searches below start where it ended before the save and
        // see only what SaveAs wrote.
        const size_t logged = std::string(file.GetLog()).size();
        ASSERT_TRUE(file.SaveAs(saved.c_str())) << file.GetLog();
        const std::string log = file.GetLog();
        for (const std::string& note : c.told) {
            EXPECT_NE(log.find("Warning: " + saved + ": " + note + "\n", logged), std::string::npos) << note;
        }
        // Checks both directions: the signal note must also be absent when it is not expected.
        // After the message rename this covers the old "Msg_1" wording, because the list then
        // holds the "Engine" text.
        EXPECT_EQ(log.find(kSignalNote, logged) != std::string::npos,
                  std::find(c.told.begin(), c.told.end(), kSignalNote) != c.told.end());

        dbctest::ElementTrip trip(file, folder.File("noted.xml"));
        ASSERT_TRUE(trip.read) << trip.restored->GetLog();
        EXPECT_EQ(trip.restored->CurrentSaveNotes(), c.told);
        // CurrentSaveNotes would hide a note whose object is gone, so the stored notes are counted
        // too: outdated ones must not have reached the element at all.
        EXPECT_EQ(trip.restored->GetSaveNotes().size(), c.told.size());
    }
}

} // namespace
