// The notes about names the DBC form of a network made up find their object
// in the model whenever they are told or written: a message that Clear
// emptied, with the signals it destroyed, is never read through a note, and
// messages of one identifier keep each its own notes, through every save,
// the workspace reopened and the edits.
#include "core/Quarvel.h"

#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/INetConfigDbcFile.h"
#include "quarvel/INetDataBase.h"
#include "support/CorpusFiles.h"
#include "util/TextUtil.h"
#include "xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TempFolder = xmltest::TemporaryFolder;

NetConfig& NewConfig(Quarvel& root)
{
    return *static_cast<NetConfig*>(root.CreateNetConfig());
}

struct FrameSpec {
    const char* name;
    uint32_t id;
    const char* signal; // the signal's name in the ARXML file
};

// An ARXML file of one CAN cluster "Can" whose frames each carry one PDU of
// the frame's name with one signal; each frame stands in a package of its
// own, so that signals of one name stay apart.
std::string CanArxml(const std::vector<FrameSpec>& frames)
{
    std::string packages;
    std::string triggerings;
    for (const FrameSpec& frame : frames) {
        const std::string name = frame.name;
        const std::string package = "/Pkg" + name + "/";
        packages += "<AR-PACKAGE><SHORT-NAME>Pkg" + name + "</SHORT-NAME><ELEMENTS>"
                    "<I-SIGNAL-I-PDU><SHORT-NAME>" + name + "</SHORT-NAME><LENGTH>1</LENGTH>"
                    "<I-SIGNAL-TO-PDU-MAPPINGS><I-SIGNAL-TO-I-PDU-MAPPING><SHORT-NAME>M</SHORT-NAME>"
                    "<I-SIGNAL-REF DEST=\"I-SIGNAL\">" + package + "S</I-SIGNAL-REF>"
                    "<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</PACKING-BYTE-ORDER>"
                    "<START-POSITION>0</START-POSITION></I-SIGNAL-TO-I-PDU-MAPPING></I-SIGNAL-TO-PDU-MAPPINGS>"
                    "</I-SIGNAL-I-PDU>"
                    "<I-SIGNAL><SHORT-NAME>S</SHORT-NAME><LENGTH>8</LENGTH>"
                    "<SYSTEM-SIGNAL-REF DEST=\"SYSTEM-SIGNAL\">" + package + frame.signal + "</SYSTEM-SIGNAL-REF>"
                    "</I-SIGNAL><SYSTEM-SIGNAL><SHORT-NAME>" + frame.signal + "</SHORT-NAME></SYSTEM-SIGNAL>"
                    "<CAN-FRAME><SHORT-NAME>F</SHORT-NAME><FRAME-LENGTH>1</FRAME-LENGTH><PDU-TO-FRAME-MAPPINGS>"
                    "<PDU-TO-FRAME-MAPPING><SHORT-NAME>FM</SHORT-NAME>"
                    "<PDU-REF DEST=\"I-SIGNAL-I-PDU\">" + package + name + "</PDU-REF>"
                    "</PDU-TO-FRAME-MAPPING></PDU-TO-FRAME-MAPPINGS></CAN-FRAME></ELEMENTS></AR-PACKAGE>";
        triggerings += "<CAN-FRAME-TRIGGERING><SHORT-NAME>T" + name + "</SHORT-NAME>"
                       "<FRAME-REF DEST=\"CAN-FRAME\">" + package + "F</FRAME-REF>"
                       "<CAN-ADDRESSING-MODE>STANDARD</CAN-ADDRESSING-MODE>"
                       "<IDENTIFIER>" + std::to_string(frame.id) + "</IDENTIFIER></CAN-FRAME-TRIGGERING>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<AUTOSAR xmlns=\"http://autosar.org/schema/r4.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:schemaLocation=\"http://autosar.org/schema/r4.0 AUTOSAR_4-2-2.xsd\"><AR-PACKAGES>" +
           packages +
           "<AR-PACKAGE><SHORT-NAME>Cluster</SHORT-NAME><ELEMENTS><CAN-CLUSTER><SHORT-NAME>Can</SHORT-NAME>"
           "<CAN-CLUSTER-VARIANTS><CAN-CLUSTER-CONDITIONAL><BAUDRATE>500000</BAUDRATE><PHYSICAL-CHANNELS>"
           "<CAN-PHYSICAL-CHANNEL><SHORT-NAME>Ch</SHORT-NAME><FRAME-TRIGGERINGS>" +
           triggerings +
           "</FRAME-TRIGGERINGS></CAN-PHYSICAL-CHANNEL></PHYSICAL-CHANNELS></CAN-CLUSTER-CONDITIONAL>"
           "</CAN-CLUSTER-VARIANTS></CAN-CLUSTER></ELEMENTS></AR-PACKAGE></AR-PACKAGES></AUTOSAR>\n";
}

// The text a log gained since size, advancing size.
std::string Since(const char* log, size_t& size)
{
    const std::string all = log;
    const std::string fresh = all.substr(std::min(size, all.size()));
    size = all.size();
    return fresh;
}

// The lines of text that tell a note (each begins "the ... name") after the
// prefix, without the prefix; other lines are left out.
std::vector<std::string> NoteLines(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> notes;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(prefix + "the ", 0) == 0) {
            notes.push_back(line.substr(prefix.size()));
        }
    }
    return notes;
}

// The Note elements of a workspace file, each as its start tag and text stand.
std::vector<std::string> NoteElements(const std::string& path)
{
    const std::string text = xmltest::ReadFile(path);
    std::vector<std::string> notes;
    static const std::regex kNote("<Note[^>]*>[^<]*</Note>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kNote); it != std::sregex_iterator(); ++it) {
        notes.push_back(it->str());
    }
    return notes;
}

// Saves the network's DBC form through each entry, the file object's
// SaveAs, the configuration's SaveDataBaseAsDbc and the root's
// SaveWorkspace: each tells the notes expected and nothing about a note's
// object that is gone, and the workspace holds a Note element for each.
void ExpectEverySaveTells(Quarvel& root, NetConfig& config, const TempFolder& folder, const std::string& tag,
                          const std::vector<std::string>& told)
{
    INetConfigDbcFile* file = config.GetDataBase(0)->GetDbcFile();
    ASSERT_NE(file, nullptr);
    size_t fileLog = std::string(file->GetLog()).size();
    const std::string saved = folder.File(tag + ".dbc");
    ASSERT_TRUE(file->SaveAs(saved.c_str())) << file->GetLog();
    EXPECT_EQ(NoteLines(Since(file->GetLog(), fileLog), "Warning: " + saved + ": "), told) << "SaveAs";

    size_t configLog = std::string(config.GetLog()).size();
    const std::string exported = folder.File(tag + "-export.dbc");
    ASSERT_TRUE(config.SaveDataBaseAsDbc(exported.c_str(), 0)) << config.GetLog();
    EXPECT_EQ(NoteLines(Since(config.GetLog(), configLog), "Warning: " + exported + ": "), told)
        << "SaveDataBaseAsDbc";

    // The root's log holds the lines of its last workspace operation.
    const std::string workspace = folder.File(tag + ".xzel");
    ASSERT_TRUE(root.SaveWorkspace(workspace.c_str())) << root.GetLog();
    const std::string network = "Warning: network \"" + std::string(config.GetDataBase(0)->GetName()) + "\": ";
    EXPECT_EQ(NoteLines(root.GetLog(), network), told) << "SaveWorkspace";
    EXPECT_EQ(NoteElements(workspace).size(), told.size()) << "SaveWorkspace";
}

struct ClearSource {
    const char* name;
    std::function<std::string(const TempFolder&)> path; // empty: absent
    uint32_t cleared;                                   // the message Clear empties
};

// IDbcMessage::Clear of a message whose signal has a note (it destroys the
// signal): no save reads the signal, its note is neither told nor written,
// the other notes are told; on the network's DBC form, on the form of the
// workspace reopened after the Clear, and with the Clear on the form of a
// reopened workspace. The sanitizer build reports any read of the signal.
TEST(DbcNoteSubject, ClearedMessagesNotedSignalIsNeitherToldNorWritten)
{
    const ClearSource sources[] = {
        {"inline",
         [](const TempFolder& folder) {
             return folder.Write("noted.arxml",
                                 CanArxml({{"P1", 16, "Sig nal"}, {"P2", 17, "Sig nal"}, {"P3", 18, "Plain"}}));
         },
         16},
        {"canmatrix test.arxml",
         [](const TempFolder&) {
             const std::filesystem::path path = corpus::Folder("arxml") / "canmatrix/tests/files/arxml/test.arxml";
             return std::filesystem::exists(path) ? path.string() : std::string();
         },
         2365566017u},
    };
    for (const ClearSource& source : sources) {
        SCOPED_TRACE(source.name);
        TempFolder folder;
        const std::string arxml = source.path(folder);
        if (arxml.empty()) {
            std::cout << "[ SKIPPED  ] " << source.name << ": the corpus is absent\n";
            continue;
        }
        std::vector<std::string> all;
        std::vector<std::string> kept;
        {
            Quarvel root;
            NetConfig& config = NewConfig(root);
            ASSERT_EQ(config.LoadArxml(arxml.c_str()), NetLoadResult::Ok) << config.GetLog();
            auto* file = dynamic_cast<NetConfigDbcFile*>(config.GetDataBase(0)->GetDbcFile());
            ASSERT_NE(file, nullptr);
            all = file->CurrentSaveNotes();
            IDbcMessage* message = file->FindMessageById(source.cleared);
            ASSERT_NE(message, nullptr);
            const std::string ofMessage = " of message \"" + std::string(message->GetName()) + "\"";
            for (const std::string& note : all) {
                if (note.find(ofMessage) == std::string::npos) {
                    kept.push_back(note);
                }
            }
            ASSERT_LT(kept.size(), all.size());
            ASSERT_FALSE(kept.empty());
            ExpectEverySaveTells(root, config, folder, "whole", all);
            message->Clear();
            ExpectEverySaveTells(root, config, folder, "cleared", kept);
        }
        {
            Quarvel root;
            NetConfig& config = NewConfig(root);
            ASSERT_TRUE(root.LoadWorkspace(folder.File("cleared.xzel").c_str())) << root.GetLog();
            ExpectEverySaveTells(root, config, folder, "reopened", kept);
        }
        {
            Quarvel root;
            NetConfig& config = NewConfig(root);
            ASSERT_TRUE(root.LoadWorkspace(folder.File("whole.xzel").c_str())) << root.GetLog();
            INetConfigDbcFile* file = config.GetDataBase(0)->GetDbcFile();
            ASSERT_NE(file, nullptr);
            ExpectEverySaveTells(root, config, folder, "reopened-whole", all);
            file->FindMessageById(source.cleared)->Clear();
            ExpectEverySaveTells(root, config, folder, "reopened-cleared", kept);
        }
    }
}

const char* const kFirstLine = "the signal name \"Sig nal\" of message \"P1\" is no DBC name: written as \"Sig_nal\"";
const char* const kSecondLine = "the signal name \"Sig nal\" of message \"P2\" is no DBC name: written as \"Sig_nal\"";

std::string NoteElement(const std::string& attributes, const char* line)
{
    return "<Note " + attributes + ">" + std::regex_replace(line, std::regex("\""), "&quot;") + "</Note>";
}

// Two messages of identifier 291, each with a signal written "Sig_nal": each
// note stays with its own message at the save, in the workspace reopened,
// after an edit of one and in the workspace reopened after that. The
// workspace gives the message's place among those of its identifier only
// while the identifier is shared.
TEST(DbcNoteSubject, MessagesOfOneIdentifierKeepEachItsOwnNotes)
{
    TempFolder folder;
    const std::string arxml = folder.Write("shared.arxml", CanArxml({{"P1", 291, "Sig nal"}, {"P2", 291, "Sig nal"}}));
    {
        Quarvel root;
        NetConfig& config = NewConfig(root);
        ASSERT_EQ(config.LoadArxml(arxml.c_str()), NetLoadResult::Ok) << config.GetLog();
        ExpectEverySaveTells(root, config, folder, "0", {kFirstLine, kSecondLine});
        EXPECT_EQ(NoteElements(folder.File("0.xzel")),
                  (std::vector<std::string>{NoteElement("Message_id=\"291\" Message_place=\"1\" Signal=\"Sig_nal\"",
                                                        kFirstLine),
                                            NoteElement("Message_id=\"291\" Message_place=\"2\" Signal=\"Sig_nal\"",
                                                        kSecondLine)}));
    }
    struct Step {
        const char* name;
        std::function<bool(INetConfigDbcFile&)> edit; // null: none
        std::vector<std::string> told;
        std::vector<std::string> elements;
    };
    const Step steps[] = {
        {"reopened",
         nullptr,
         {kFirstLine, kSecondLine},
         {NoteElement("Message_id=\"291\" Message_place=\"1\" Signal=\"Sig_nal\"", kFirstLine),
          NoteElement("Message_id=\"291\" Message_place=\"2\" Signal=\"Sig_nal\"", kSecondLine)}},
        {"signal of the first renamed",
         [](INetConfigDbcFile& file) { return file.SetSignalName(291, "Sig_nal", "S1"); },
         {kSecondLine},
         {NoteElement("Message_id=\"291\" Message_place=\"2\" Signal=\"Sig_nal\"", kSecondLine)}},
        {"identifier of the first changed",
         [](INetConfigDbcFile& file) { return file.SetMessageId(291, 292); },
         {kFirstLine, kSecondLine},
         {NoteElement("Message_id=\"292\" Signal=\"Sig_nal\"", kFirstLine),
          NoteElement("Message_id=\"291\" Signal=\"Sig_nal\"", kSecondLine)}},
        {"first cleared",
         [](INetConfigDbcFile& file) {
             file.FindMessageById(291)->Clear();
             return true;
         },
         {kSecondLine},
         {NoteElement("Message_id=\"291\" Signal=\"Sig_nal\"", kSecondLine)}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string tag = std::regex_replace(step.name, std::regex(" "), "-");
        {
            Quarvel root;
            NetConfig& config = NewConfig(root);
            ASSERT_TRUE(root.LoadWorkspace(folder.File("0.xzel").c_str())) << root.GetLog();
            INetConfigDbcFile* file = config.GetDataBase(0)->GetDbcFile();
            ASSERT_NE(file, nullptr);
            if (step.edit) {
                const std::string edited = folder.File(tag + "-edited.dbc");
                file->SetPath(ToWideString(edited).c_str());
                size_t fileLog = std::string(file->GetLog()).size();
                ASSERT_TRUE(step.edit(*file)) << file->GetLog();
                const std::string editLines = Since(file->GetLog(), fileLog);
                if (!editLines.empty()) {
                    EXPECT_EQ(NoteLines(editLines, "Warning: " + edited + ": "), step.told);
                }
            }
            ExpectEverySaveTells(root, config, folder, tag, step.told);
            EXPECT_EQ(NoteElements(folder.File(tag + ".xzel")), step.elements);
        }
        Quarvel again;
        NetConfig& config = NewConfig(again);
        ASSERT_TRUE(again.LoadWorkspace(folder.File(tag + ".xzel").c_str())) << again.GetLog();
        ExpectEverySaveTells(again, config, folder, tag + "-again", step.told);
        EXPECT_EQ(NoteElements(folder.File(tag + "-again.xzel")), step.elements);
    }
}

} // namespace
