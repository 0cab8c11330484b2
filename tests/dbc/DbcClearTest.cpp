// The Clear of one message, signal or node of a loaded DBC file: the file's
// and the nodes' lists keep nothing it destroyed and every link agrees; every
// save leaves the emptied object out, with the statements kept about it, in
// one line and writes a file the reader loads as well as the source; a
// workspace keeps the emptied object and gives it back. An object one field
// short of emptied without a name, or with a name a statement would cut, is
// refused by every save with one line, and the old file stays.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "DbcTestUtil.h"
#include "core/Quarvel.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcWriter.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcNode.h"
#include "quarvel/IDbcSignal.h"
#include "quarvel/IDbcSignalGroup.h"
#include "quarvel/IDbcValueTable.h"
#include "quarvel/INetDataBase.h"
#include "support/CorpusFiles.h"

namespace {

using dbctest::Loaded;
using dbctest::ReadBytes;
using dbctest::TempFolder;

// A multiplexed message whose signals two nodes receive, a second message
// sent by a receiver, a transmitter beside the sender, a relation value on a
// received signal, a signal group and the kept statements of the multiplexer.
const char* const kMux = "VERSION \"\"\n"
                         "\n"
                         "\n"
                         "NS_ : \n"
                         "\n"
                         "BS_:\n"
                         "\n"
                         "BU_: FOO BAR FIE\n"
                         "\n"
                         "VAL_TABLE_ States 1 \"On\" 0 \"Off\" ;\n"
                         "\n"
                         "\n"
                         "BO_ 100 Mux: 2 FOO\n"
                         " SG_ Switch M : 0|8@1+ (1,0) [0|1] \"\" BAR\n"
                         " SG_ Low m0 : 8|8@1+ (1,0) [0|255] \"\" BAR,FIE\n"
                         " SG_ High m1 : 8|8@1+ (1,0) [0|255] \"\" FIE\n"
                         "\n"
                         "BO_ 200 Level: 1 BAR\n"
                         " SG_ Level : 0|8@1+ (1,0) [0|100] \"%\" FOO,FIE\n"
                         "\n"
                         "BO_TX_BU_ 100 : FOO,FIE;\n"
                         "\n"
                         "BA_DEF_REL_ BU_SG_REL_  \"Timeout\" INT 0 1000;\n"
                         "BA_DEF_DEF_REL_ \"Timeout\" 0;\n"
                         "BA_REL_ \"Timeout\" BU_SG_REL_ BAR SG_ 100 Low 50;\n"
                         "SIG_GROUP_ 100 Pair 1 : Switch Low;\n"
                         "SG_MUL_VAL_ 100 Low Switch 0-0;\n"
                         "SG_MUL_VAL_ 100 High Switch 1-1;\n";

// Makes a missing and an empty name visible and distinct. An emptied object shows as two quotes in
// Describe instead of vanishing between two blanks.
std::string Name(const char* name)
{
    return name == nullptr ? "(null)" : *name == '\0' ? "\"\"" : name;
}

// Every list of the file, its nodes, messages and signal groups, each name
// read through the interfaces: a destroyed object in any list is read here.
std::string Describe(const INetConfigDbcFile& file)
{
    // The text is compared whole with the expected one, so the order of every list counts as well
    // as its content. A signal prints as "Low@Mux", its name and the message it links back to.
    std::ostringstream out;
    out << "signals:";
    for (size_t i = 0; i < file.GetSignalsCount(); ++i) {
        const IDbcSignal* signal = file.GetSignal(i);
        // A cleared signal stays in the list with a null message, which prints as "@-".
        const IDbcMessage* message = signal->GetMessage();
        out << ' ' << Name(signal->GetName()) << '@' << (message ? Name(message->GetName()) : "-");
    }
    out << '\n';
    // The nodes print the links from their side: messages sent, messages received, signals
    // received. The messages below print the same links from the other side, so a Clear that
    // updates one side alone shows up as a difference.
    for (size_t i = 0; i < file.GetNodesCount(); ++i) {
        const IDbcNode* node = file.GetNode(i);
        out << "node " << Name(node->GetName()) << ": tx";
        for (size_t j = 0; j < node->GetTxMessagesCount(); ++j) {
            out << ' ' << Name(node->GetTxMessage(j)->GetName());
        }
        out << "; rx";
        for (size_t j = 0; j < node->GetRxMessagesCount(); ++j) {
            out << ' ' << Name(node->GetRxMessage(j)->GetName());
        }
        out << "; rx signals";
        for (size_t j = 0; j < node->GetRxSignalsCount(); ++j) {
            out << ' ' << Name(node->GetRxSignal(j)->GetName());
        }
        out << '\n';
    }
    for (size_t i = 0; i < file.GetMessagesCount(); ++i) {
        const IDbcMessage* message = file.GetMessage(i);
        // The sender may be null, after its node was cleared for instance, and prints as "-".
        // Transmitters are a separate list: with the sender FOO cleared, message 100 still shows
        // FIE there.
        const IDbcNode* sender = message->GetSender();
        out << "message " << message->GetId() << ' ' << Name(message->GetName()) << ": sender "
            << (sender ? Name(sender->GetName()) : "-") << "; transmitters";
        for (size_t j = 0; j < message->GetTransmittersCount(); ++j) {
            out << ' ' << Name(message->GetTransmitter(j)->GetName());
        }
        out << "; signals";
        for (size_t j = 0; j < message->GetSignalsCount(); ++j) {
            const IDbcSignal* signal = message->GetSignal(j);
            // The receivers follow the ">" with commas between them, so a signal nobody receives
            // ends in a bare ">", as in "High>".
            out << ' ' << Name(signal->GetName()) << '>';
            for (size_t k = 0; k < signal->GetReceiversCount(); ++k) {
                out << (k > 0 ? "," : "") << Name(signal->GetReceiver(k)->GetName());
            }
        }
        // A message without groups adds no text here. A group lists its members by name, so a
        // cleared member shows as two quotes at its old place.
        for (size_t j = 0; j < message->GetSignalGroupsCount(); ++j) {
            const IDbcSignalGroup* group = message->GetSignalGroup(j);
            out << "; group " << Name(group->GetName()) << ':';
            for (size_t k = 0; k < group->GetSignalsCount(); ++k) {
                out << ' ' << Name(group->GetSignal(k)->GetName());
            }
        }
        out << '\n';
    }
    return out.str();
}

// The lines of a load's log as they are compared: the text before "Line(",
// without the timing line.
std::set<std::string> LoadLines(const std::string& log)
{
    // A set drops order and repetition: the caller asks whether a line is new, not how often or
    // where it came.
    std::set<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        // The measured time differs from run to run and would look like a new line.
        if (line.rfind("Dbc parser measured time", 0) == 0) {
            continue;
        }
        // The line number goes, since leaving an object out moves the statements behind it. A line
        // without "Line(" is kept whole, because find then returns npos and substr takes
        // everything.
        lines.insert(line.substr(0, line.find("Line(")));
    }
    return lines;
}

// The lines of text that hold part, each on its own line.
std::string LinesHolding(const std::string& text, const std::string& part)
{
    // getline splits at the line feed alone, so the carriage return of a written DBC line stays in
    // the result. That is why the expected lines of kKeptCases end in "\r\n".
    std::string found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(part) != std::string::npos) {
            found += line + "\n";
        }
    }
    return found;
}

// Selects which object a case clears, and with it which of the case's name fields are used: a Node
// case needs no message name, a Message case no object name.
enum class Kind { Message, Signal, Node };


// One object to clear and the two states expected from it. The after text still shows the emptied
// object at its place, the reread text is the same model without it, since a save leaves it out.
struct ClearCase {
    const char* name;
    const char* corpusFile; // below the corpus's dbc folder; null for kMux
    Kind kind;
    const char* message;    // the message cleared or holding the signal cleared
    const char* object;     // the signal or node cleared
    const char* after;      // Describe right after the Clear
    const char* reread;     // Describe of the file written, read back
    const char* gone;       // a text that no written line holds any more
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure,
// instead of the raw bytes of the struct.
void PrintTo(const ClearCase& c, std::ostream* out)
{
    *out << c.name;
}

// Looks up the message first, since signals of different messages may share a name. Returns null
// when the message is missing. A cleared signal has lost its name, so a caller that still needs it
// must keep the pointer.
IDbcSignal* SignalNamed(INetConfigDbcFile& file, const char* message, const char* signal)
{
    IDbcMessage* owner = file.FindMessageByName(message);
    return owner != nullptr ? owner->FindSignalByName(signal) : nullptr;
}

// Clears the object of the case; false when the file does not hold it.
bool ClearObject(INetConfigDbcFile& file, const ClearCase& c)
{
    // The object is looked up by name before it is cleared, as Clear takes the name away. A name
    // that is not found returns false, so a case with a misspelt name fails instead of passing
    // with nothing cleared.
    switch (c.kind) {
    case Kind::Message:
        if (IDbcMessage* message = file.FindMessageByName(c.message)) {
            message->Clear();
            return true;
        }
        return false;
    case Kind::Signal:
        if (IDbcSignal* signal = SignalNamed(file, c.message, c.object)) {
            signal->Clear();
            return true;
        }
        return false;
    case Kind::Node:
        if (IDbcNode* node = file.FindNodeByName(c.object)) {
            node->Clear();
            return true;
        }
        return false;
    }
    // Reached for a value outside the enumeration alone; it gives every path a return value.
    return false;
}

// Take ReceivedSignal, which clears Low. Its slots in the file's, the message's and the group's
// lists stay, now nameless. BAR and FIE lose Low from their received signals but keep Mux among
// their received messages, as BAR still receives Switch and FIE still receives High. In
// CorpusReceivedSignal, Temperature was all that FOO received, so its message goes from the list
// too. Clearing a message goes further: its signals leave the file's list altogether, and its
// identifier becomes 0.
const ClearCase kClearCases[] = {
    {"MessageWhoseSignalsNodesReceive", nullptr, Kind::Message, "Mux", nullptr,
     "signals: Level@Level\n"
     "node FOO: tx; rx Level; rx signals Level\n"
     "node BAR: tx Level; rx; rx signals\n"
     "node FIE: tx; rx Level; rx signals Level\n"
     "message 0 \"\": sender -; transmitters; signals\n"
     "message 200 Level: sender BAR; transmitters BAR; signals Level>FOO,FIE\n",
     "signals: Level@Level\n"
     "node FOO: tx; rx Level; rx signals Level\n"
     "node BAR: tx Level; rx; rx signals\n"
     "node FIE: tx; rx Level; rx signals Level\n"
     "message 200 Level: sender BAR; transmitters BAR; signals Level>FOO,FIE\n",
     " 100 "},
    {"ReceivedSignal", nullptr, Kind::Signal, "Mux", "Low",
     "signals: Switch@Mux \"\"@- High@Mux Level@Level\n"
     "node FOO: tx Mux; rx Level; rx signals Level\n"
     "node BAR: tx Level; rx Mux; rx signals Switch\n"
     "node FIE: tx; rx Mux Level; rx signals High Level\n"
     "message 100 Mux: sender FOO; transmitters FOO FIE; signals Switch>BAR \"\"> High>FIE; group Pair: Switch "
     "\"\"\n"
     "message 200 Level: sender BAR; transmitters BAR; signals Level>FOO,FIE\n",
     "signals: Switch@Mux High@Mux Level@Level\n"
     "node FOO: tx Mux; rx Level; rx signals Level\n"
     "node BAR: tx Level; rx Mux; rx signals Switch\n"
     "node FIE: tx; rx Mux Level; rx signals High Level\n"
     "message 100 Mux: sender FOO; transmitters FOO FIE; signals Switch>BAR High>FIE; group Pair: Switch\n"
     "message 200 Level: sender BAR; transmitters BAR; signals Level>FOO,FIE\n",
     "Low"},
    {"MultiplexerSwitch", nullptr, Kind::Signal, "Mux", "Switch",
     "signals: \"\"@- Low@Mux High@Mux Level@Level\n"
     "node FOO: tx Mux; rx Level; rx signals Level\n"
     "node BAR: tx Level; rx Mux; rx signals Low\n"
     "node FIE: tx; rx Mux Level; rx signals Low High Level\n"
     "message 100 Mux: sender FOO; transmitters FOO FIE; signals \"\"> Low>BAR,FIE High>FIE; group Pair: \"\" Low\n"
     "message 200 Level: sender BAR; transmitters BAR; signals Level>FOO,FIE\n",
     "signals: Low@Mux High@Mux Level@Level\n"
     "node FOO: tx Mux; rx Level; rx signals Level\n"
     "node BAR: tx Level; rx Mux; rx signals Low\n"
     "node FIE: tx; rx Mux Level; rx signals Low High Level\n"
     "message 100 Mux: sender FOO; transmitters FOO FIE; signals Low>BAR,FIE High>FIE; group Pair: Low\n"
     "message 200 Level: sender BAR; transmitters BAR; signals Level>FOO,FIE\n",
     "Switch"},
    {"SenderAndReceiver", nullptr, Kind::Node, nullptr, "FOO",
     "signals: Switch@Mux Low@Mux High@Mux Level@Level\n"
     "node \"\": tx; rx; rx signals\n"
     "node BAR: tx Level; rx Mux; rx signals Switch Low\n"
     "node FIE: tx; rx Mux Level; rx signals Low High Level\n"
     "message 100 Mux: sender -; transmitters FIE; signals Switch>BAR Low>BAR,FIE High>FIE; group Pair: Switch "
     "Low\n"
     "message 200 Level: sender BAR; transmitters BAR; signals Level>FIE\n",
     "signals: Switch@Mux Low@Mux High@Mux Level@Level\n"
     "node BAR: tx Level; rx Mux; rx signals Switch Low\n"
     "node FIE: tx; rx Mux Level; rx signals Low High Level\n"
     "message 100 Mux: sender -; transmitters FIE; signals Switch>BAR Low>BAR,FIE High>FIE; group Pair: Switch "
     "Low\n"
     "message 200 Level: sender BAR; transmitters BAR; signals Level>FIE\n",
     "FOO"},
    {"ReceiverAndTransmitter", nullptr, Kind::Node, nullptr, "FIE",
     "signals: Switch@Mux Low@Mux High@Mux Level@Level\n"
     "node FOO: tx Mux; rx Level; rx signals Level\n"
     "node BAR: tx Level; rx Mux; rx signals Switch Low\n"
     "node \"\": tx; rx; rx signals\n"
     "message 100 Mux: sender FOO; transmitters FOO; signals Switch>BAR Low>BAR High>; group Pair: Switch Low\n"
     "message 200 Level: sender BAR; transmitters BAR; signals Level>FOO\n",
     "signals: Switch@Mux Low@Mux High@Mux Level@Level\n"
     "node FOO: tx Mux; rx Level; rx signals Level\n"
     "node BAR: tx Level; rx Mux; rx signals Switch Low\n"
     "message 100 Mux: sender FOO; transmitters FOO; signals Switch>BAR Low>BAR High>; group Pair: Switch Low\n"
     "message 200 Level: sender BAR; transmitters BAR; signals Level>FOO\n",
     "FIE"},
    {"CorpusMessageWhoseSignalsNodesReceive", "cantools/tests/files/dbc/foobar.dbc", Kind::Message, "Fum", nullptr,
     "signals: Foo@Foo Bar@Foo Binary32@Bar Fie@CanFd Fas@CanFd ACC_02_CRC@FOOBAR\n"
     "node FOO: tx Foo Bar CanFd; rx Foo; rx signals Bar\n"
     "node BAR: tx; rx Foo FOOBAR; rx signals Foo ACC_02_CRC\n"
     "node FIE: tx FOOBAR; rx; rx signals\n"
     "node FUM: tx; rx Bar CanFd; rx signals Binary32 Fie\n"
     "message 2147558192 Foo: sender FOO; transmitters FOO; signals Foo>BAR Bar>FOO\n"
     "message 0 \"\": sender -; transmitters; signals\n"
     "message 2147558194 Bar: sender FOO; transmitters FOO BAR; signals Binary32>FUM\n"
     "message 2147558195 CanFd: sender FOO; transmitters FOO; signals Fie>FUM Fas>\n"
     "message 780 FOOBAR: sender FIE; transmitters FIE; signals ACC_02_CRC>BAR\n",
     "signals: Foo@Foo Bar@Foo Binary32@Bar Fie@CanFd Fas@CanFd ACC_02_CRC@FOOBAR\n"
     "node FOO: tx Foo Bar CanFd; rx Foo; rx signals Bar\n"
     "node BAR: tx; rx Foo FOOBAR; rx signals Foo ACC_02_CRC\n"
     "node FIE: tx FOOBAR; rx; rx signals\n"
     "node FUM: tx; rx Bar CanFd; rx signals Binary32 Fie\n"
     "message 2147558192 Foo: sender FOO; transmitters FOO; signals Foo>BAR Bar>FOO\n"
     "message 2147558194 Bar: sender FOO; transmitters FOO BAR; signals Binary32>FUM\n"
     "message 2147558195 CanFd: sender FOO; transmitters FOO; signals Fie>FUM Fas>\n"
     "message 780 FOOBAR: sender FIE; transmitters FIE; signals ACC_02_CRC>BAR\n",
     "2147558193"},
    {"CorpusMessage", "cantools/tests/files/dbc/motohawk.dbc", Kind::Message, "ExampleMessage", nullptr,
     "signals:\n"
     "node PCM1: tx; rx; rx signals\n"
     "node FOO: tx; rx; rx signals\n"
     "message 0 \"\": sender -; transmitters; signals\n",
     "signals:\n"
     "node PCM1: tx; rx; rx signals\n"
     "node FOO: tx; rx; rx signals\n",
     "496"},
    {"CorpusSenderAndReceiver", "cantools/tests/files/dbc/motohawk.dbc", Kind::Node, nullptr, "PCM1",
     "signals: Temperature@ExampleMessage AverageRadius@ExampleMessage Enable@ExampleMessage\n"
     "node \"\": tx; rx; rx signals\n"
     "node FOO: tx; rx ExampleMessage; rx signals Temperature\n"
     "message 496 ExampleMessage: sender -; transmitters; signals Temperature>FOO AverageRadius> Enable>\n",
     "signals: Temperature@ExampleMessage AverageRadius@ExampleMessage Enable@ExampleMessage\n"
     "node FOO: tx; rx ExampleMessage; rx signals Temperature\n"
     "message 496 ExampleMessage: sender -; transmitters; signals Temperature>FOO AverageRadius> Enable>\n",
     "PCM1"},
    {"CorpusReceivedSignal", "cantools/tests/files/dbc/motohawk.dbc", Kind::Signal, "ExampleMessage", "Temperature",
     "signals: \"\"@- AverageRadius@ExampleMessage Enable@ExampleMessage\n"
     "node PCM1: tx ExampleMessage; rx; rx signals\n"
     "node FOO: tx; rx; rx signals\n"
     "message 496 ExampleMessage: sender PCM1; transmitters PCM1; signals \"\"> AverageRadius> Enable>\n",
     "signals: AverageRadius@ExampleMessage Enable@ExampleMessage\n"
     "node PCM1: tx ExampleMessage; rx; rx signals\n"
     "node FOO: tx; rx; rx signals\n"
     "message 496 ExampleMessage: sender PCM1; transmitters PCM1; signals AverageRadius> Enable>\n",
     "Temperature"},
};

// Needs no state of its own: each case of kClearCases makes its own folder, root and file.
class DbcClearTest : public testing::TestWithParam<ClearCase> {};

// Clears one object, then follows the model through both DBC saves, a read of the written file, a
// workspace round trip and a DBC save of the restored model. The bytes of the first DBC save are
// the reference for the other two.
TEST_P(DbcClearTest, ListsLinksSavesAndWorkspaceAgree)
{
    const ClearCase& c = GetParam();
    TempFolder folder;
    std::string source;
    if (c.corpusFile == nullptr) {
        source = folder.Write("source.dbc", kMux);
    } else {
        source = (corpus::Folder("dbc") / c.corpusFile).string();
        // A corpus file that is not installed skips its case; the cases built on kMux need no
        // corpus and still run.
        if (!std::filesystem::exists(source)) {
            GTEST_SKIP() << "corpus file absent: " << source;
        }
    }
    Quarvel root;
    auto* config = static_cast<NetConfig*>(root.CreateNetConfig());
    const NetLoadResult loaded = config->LoadDbc(source.c_str());
    // Unresolved references are accepted because a source file may have them before anything is
    // cleared. The check further down asks for no new lines, not for an empty log.
    ASSERT_TRUE(loaded == NetLoadResult::Ok || loaded == NetLoadResult::OkWithUnresolvedReferences)
        << static_cast<int>(loaded) << config->GetLog();
    INetConfigDbcFile* file = config->GetDbcFile();
    ASSERT_NE(file, nullptr);
    // Taken before the Clear and the saves, while the log holds the lines of the load alone.
    const std::set<std::string> sourceLines = LoadLines(file->GetLog());
    // Without an object cleared, everything below would test an ordinary save, so the case stops
    // here.
    ASSERT_TRUE(ClearObject(*file, c));
    EXPECT_EQ(Describe(*file), c.after);

    // The file object's own save, and the network's.
    const std::string byFile = folder.File("by_file.dbc");
    // Copied before the save, because the log grows. Cutting its length off the later log leaves
    // what the save added, which must be exactly one warning.
    const std::string fileLog = file->GetLog();
    ASSERT_TRUE(file->SaveAs(byFile.c_str())) << file->GetLog();
    EXPECT_EQ(std::string(file->GetLog()).substr(fileLog.size()),
              "Warning: " + byFile + ": 1 object emptied by Clear was not written.\n");
    const std::string byNetwork = folder.File("by_network.dbc");
    const std::string configLog = config->GetLog();
    // The same model saved through the configuration, by the index of its network. The warning
    // goes to the configuration's log this time, and the file must come out byte for byte the
    // same.
    ASSERT_TRUE(config->SaveDataBaseAsDbc(byNetwork.c_str(), 0)) << config->GetLog();
    EXPECT_EQ(std::string(config->GetLog()).substr(configLog.size()),
              "Warning: " + byNetwork + ": 1 object emptied by Clear was not written.\n");
    const std::string written = ReadBytes(byFile);
    EXPECT_EQ(ReadBytes(byNetwork), written);
    // Looks through the whole file, so statements kept about the object count as well, such as
    // SG_MUL_VAL_ or BA_REL_. The blanks in " 100 " matter: they match the identifier in
    // "BO_TX_BU_ 100 :" but not the range "[0|100]" of the signal Level.
    EXPECT_EQ(LinesHolding(written, c.gone), "") << written;

    // Read back: a result and lines no worse than the source's.
    NetConfigDbcFile reread;
    // Read by a file object of its own, outside the root, so nothing of the first model can help
    // the load.
    EXPECT_TRUE(reread.Load(byFile.c_str())) << reread.GetLog();
    // Checked in one direction: lines of the source may disappear along with the cleared object,
    // but a line the source did not give means that the save left a dangling statement.
    for (const std::string& line : LoadLines(reread.GetLog())) {
        EXPECT_EQ(sourceLines.count(line), 1u) << "new line: " << line;
    }
    EXPECT_EQ(Describe(reread), c.reread);

    // The workspace holds the emptied object as the model does, and gives it
    // back to be left out again.
    const std::string workspace = folder.File("first.xzel");
    ASSERT_TRUE(root.SaveWorkspace(workspace.c_str())) << root.GetLog();
    Quarvel reopened;
    // The configuration is made before the workspace is loaded, and the load fills it; the
    // restored file is then reached through this same pointer.
    INetConfig* reopenedConfig = reopened.CreateNetConfig();
    ASSERT_TRUE(reopened.LoadWorkspace(workspace.c_str())) << reopened.GetLog();
    INetConfigDbcFile* restored = reopenedConfig->GetDbcFile();
    ASSERT_NE(restored, nullptr);
    const std::string again = folder.File("again.xzel");
    ASSERT_TRUE(reopened.SaveWorkspace(again.c_str())) << reopened.GetLog();
    // Saving what was just read must give the same bytes, so the round trip neither drops the
    // emptied object nor changes anything about it.
    EXPECT_EQ(ReadBytes(again), ReadBytes(workspace));
    const std::string fromWorkspace = folder.File("from_workspace.dbc");
    const std::string restoredLog = restored->GetLog();
    ASSERT_TRUE(restored->SaveAs(fromWorkspace.c_str())) << restored->GetLog();
    EXPECT_EQ(std::string(restored->GetLog()).substr(restoredLog.size()),
              "Warning: " + fromWorkspace + ": 1 object emptied by Clear was not written.\n");
    // The restored model also leaves the emptied object out: it writes the same DBC bytes as the
    // model that was cleared.
    EXPECT_EQ(ReadBytes(fromWorkspace), written);
}

// Becomes the last part of the test's name. GoogleTest accepts letters, digits and underscores
// there and wants no duplicates, which binds the names in the table.
std::string CaseName(const testing::TestParamInfo<ClearCase>& param)
{
    return param.param.name;
}

// Makes one test of each row; a new row needs no other change to run.
INSTANTIATE_TEST_SUITE_P(Objects, DbcClearTest, testing::ValuesIn(kClearCases), CaseName);

// What was added to a log since it held logged bytes.
std::string Added(const char* log, size_t logged)
{
    // The log must not have become shorter since logged was taken: substr throws when the start
    // lies behind the end. A log that did not change gives an empty string.
    return std::string(log).substr(logged);
}

// Every DBC save of the file refuses with one line naming subject (in the
// file's log, and in the configuration's where the configuration was
// asked), and leaves the file it would have replaced as it was; the edit
// operations' own saves refuse with it; the workspace keeps the model.
void ExpectEverySaveRefused(Quarvel& root, INetConfig& config, INetConfigDbcFile& file, const std::string& subject,
                            const TempFolder& folder)
{
    // The old content is no DBC text at all, so even a partial write over it would be noticed.
    const std::string target = folder.Write("old.dbc", "old bytes\r\n");
    const std::string line = "ERROR: DBC file not saved, " + subject + ": " + target + "\n";
    // The configuration wraps the file's reason in a line naming the network, with the path twice
    // and a full stop at the end. The network name "source" is fixed here, so callers must load
    // their DBC from "source.dbc".
    const std::string networkLine = "ERROR: Network \"source\" could not be saved as DBC to \"" + target +
                                    "\": DBC file not saved, " + subject + ": " + target + ".\n";

    // The length is taken anew before each call, since each refusal adds its own line to the log.
    size_t logged = std::strlen(file.GetLog());
    EXPECT_FALSE(file.SaveAs(target.c_str()));
    EXPECT_EQ(Added(file.GetLog(), logged), line);

    logged = std::strlen(config.GetLog());
    EXPECT_FALSE(config.SaveDataBaseAsDbc(target.c_str(), 0));
    EXPECT_EQ(Added(config.GetLog(), logged), networkLine);
    logged = std::strlen(config.GetLog());
    // The network's own Save reports to the configuration's log, with the same line as the save by
    // index.
    EXPECT_FALSE(config.GetDataBase(0)->Save(target.c_str()));
    EXPECT_EQ(Added(config.GetLog(), logged), networkLine);
    // Checked once after all three saves to this path: had one of them written, its bytes would
    // still be there.
    EXPECT_EQ(ReadBytes(target), "old bytes\r\n");

    // Save takes no path and writes to the file the model was loaded from. Its bytes are read
    // first, to compare after both operations that would replace it.
    const std::string own = std::filesystem::path(file.GetPath()).string();
    const std::string ownBytes = ReadBytes(own);
    logged = std::strlen(file.GetLog());
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(Added(file.GetLog(), logged), "ERROR: DBC file not saved, " + subject + ": " + own + "\n");
    logged = std::strlen(file.GetLog());
    // SetMessageSize writes the file as part of the edit, so a refused save must also undo the
    // edit: the size asked for is 3, and message 100 must still have its 2 bytes afterwards.
    EXPECT_FALSE(file.SetMessageSize(100, 3));
    EXPECT_EQ(Added(file.GetLog(), logged), "ERROR: DBC file not saved, " + subject + ": " + own + "\n");
    // Found by identifier because one workspace case renames this message. The result is used
    // unchecked, so each case must leave message 100 in the model.
    EXPECT_EQ(file.FindMessageById(100)->GetSize(), 2u);
    EXPECT_EQ(ReadBytes(own), ownBytes);

    // A workspace is not bound by what a DBC statement can hold, so the model that every DBC save
    // refuses can still be kept.
    const std::string workspace = folder.File("kept.xzel");
    EXPECT_TRUE(root.SaveWorkspace(workspace.c_str())) << root.GetLog();
}

// An object one field short of emptied, and one with a name no statement
// reads back.
struct ModelRefusal {
    const char* name;
    // A plain function pointer, so the lambdas of the table cannot capture anything and work on
    // the file they are given.
    void (*make)(INetConfigDbcFile& file);
    // The place in the file as the refusal words it, counted from one, followed by the reason.
    const char* subject;
};

// Shows the case by its name in GoogleTest's output, where the struct would otherwise appear as
// bytes.
void PrintTo(const ModelRefusal& c, std::ostream* out)
{
    *out << c.name;
}

// A save passes over a wholly emptied object with a warning. One value set after the Clear, a bit
// size of 1 or a comment, makes it an object again, and having no name it cannot be written.
// Positions count from one in file order: Low is the second signal of the first message, Level the
// second message, FIE the third node.
const ModelRefusal kModelRefusals[] = {
    {"SignalOfBitSizeOne",
     [](INetConfigDbcFile& file) {
         // The pointer is kept because the Clear on the next line removes the name it was found
         // by.
         IDbcSignal* signal = SignalNamed(file, "Mux", "Low");
         signal->Clear();
         // The setter is called on the concrete class, which the interface pointer has to be cast
         // to.
         dynamic_cast<DbcSignal*>(signal)->SetBitSize(1);
     },
     "signal 2 of message 1 of the BO_ section has no name"},
    {"MessageWithAComment",
     [](INetConfigDbcFile& file) {
         IDbcMessage* message = file.FindMessageByName("Level");
         message->Clear();
         // The comment alone is enough: identifier, size and signals are as the Clear left them,
         // and the message still may not be dropped silently.
         dynamic_cast<DbcMessage*>(message)->SetComment("still here");
     },
     "message 2 of the BO_ section has no name"},
    {"NodeWithAComment",
     [](INetConfigDbcFile& file) {
         // FIE receives signals and transmits a message, but Clear has already undone those links,
         // so the comment is all that keeps the node from being left out.
         IDbcNode* node = file.FindNodeByName("FIE");
         node->Clear();
         dynamic_cast<DbcNode*>(node)->SetComment("still here");
     },
     "node 3 of the BU_ section has no name"},
    {"MessageNamedWithABlank",
     [](INetConfigDbcFile& file) { dynamic_cast<DbcMessage*>(file.FindMessageByName("Level"))->SetName("Le vel"); },
     "message 2 of the BO_ section has a name a DBC file cannot hold"},
    // Clear leaves these without a name of their own to be left out by.
    {"ClearedValueTable", [](INetConfigDbcFile& file) { file.GetValueTable(0)->Clear(); },
     "value table 1 of the VAL_TABLE_ section has no name"},
    {"ClearedSignalGroup", [](INetConfigDbcFile& file) { file.FindMessageByName("Mux")->GetSignalGroup(0)->Clear(); },
     "signal group 1 of message 1 of the SIG_GROUP_ section has no name"},
};

// Carries no state; each case loads its own copy of kMux.
class DbcClearRefusalTest : public testing::TestWithParam<ModelRefusal> {};

TEST_P(DbcClearRefusalTest, EverySaveRefusesAndKeepsTheOldFile)
{
    TempFolder folder;
    const std::string source = folder.Write("source.dbc", kMux);
    Quarvel root;
    INetConfig* config = root.CreateNetConfig();
    // Plain Ok is demanded, unlike for the corpus files, as kMux is written to load with nothing
    // unresolved.
    ASSERT_EQ(config->LoadDbc(source.c_str()), NetLoadResult::Ok) << config->GetLog();
    INetConfigDbcFile* file = config->GetDbcFile();
    // The change is made after the load, through the model, so the file on disk remains the valid
    // source whose bytes must survive.
    GetParam().make(*file);
    ExpectEverySaveRefused(root, *config, *file, GetParam().subject, folder);
}

// The rules for GoogleTest names hold for this table as well: no blanks and no duplicates.
std::string RefusalName(const testing::TestParamInfo<ModelRefusal>& param)
{
    return param.param.name;
}

// The prefix "Objects" may be used again because it is joined with the name of the test class.
INSTANTIATE_TEST_SUITE_P(Objects, DbcClearRefusalTest, testing::ValuesIn(kModelRefusals), RefusalName);

// A workspace whose DBC element was written by hand: one text of the element
// replaced by another.
struct WorkspaceRefusal {
    const char* name;
    // Must match the saved workspace byte for byte, including its line ends and indentation; a
    // text that is not found fails the case.
    const char* from;
    // Takes the place of every match, not just the first.
    const char* to;
    const char* subject;
};

// Names the case in failure output.
void PrintTo(const WorkspaceRefusal& c, std::ostream* out)
{
    *out << c.name;
}

// Level is the name of a message and of its signal. The first case therefore includes the start of
// the Size element that follows, which picks out the message. "FIE<" matches wherever that name
// stands right before a tag, so all those places lose it together. As in the table above,
// positions count from one.
const WorkspaceRefusal kWorkspaceRefusals[] = {
    {"NamelessMessageWithSignals", "<Name>Level</Name>\r\n                  <Size>", "<Name></Name>\r\n                  <Size>",
     "message 2 of the BO_ section has no name"},
    {"NamelessSignal", "<Name>High</Name>", "<Name/>", "signal 3 of message 1 of the BO_ section has no name"},
    {"NamelessNodeThatReceives", "FIE<", "<", "node 3 of the BU_ section has no name"},
    {"MessageNamedWithABlank", "<Name>Mux</Name>", "<Name>M ux</Name>",
     "message 1 of the BO_ section has a name a DBC file cannot hold"},
};

// Carries no state; each case writes, edits and loads its own workspace.
class DbcWorkspaceRefusalTest : public testing::TestWithParam<WorkspaceRefusal> {};

TEST_P(DbcWorkspaceRefusalTest, EverySaveRefusesAndKeepsTheOldFile)
{
    TempFolder folder;
    const std::string source = folder.Write("source.dbc", kMux);
    // Declared outside the block so that the text outlives the root that wrote it. The second root
    // then starts from the edited file alone.
    std::string element;
    {
        Quarvel first;
        ASSERT_EQ(first.CreateNetConfig()->LoadDbc(source.c_str()), NetLoadResult::Ok);
        const std::string written = folder.File("written.xzel");
        ASSERT_TRUE(first.SaveWorkspace(written.c_str())) << first.GetLog();
        element = ReadBytes(written);
    }
    const WorkspaceRefusal& c = GetParam();
    size_t at = 0;
    size_t replaced = 0;
    // The search goes on behind the inserted text, so a replacement is not itself searched and the
    // loop ends whatever it holds.
    while ((at = element.find(c.from, at)) != std::string::npos) {
        element.replace(at, std::strlen(c.from), c.to);
        at += std::strlen(c.to);
        ++replaced;
    }
    // With nothing replaced the workspace would be a valid one, and the failure would point at the
    // saves instead of at a changed layout. The text is printed to show the new layout.
    ASSERT_GT(replaced, 0u) << element;
    const std::string workspace = folder.Write("edited.xzel", element);

    Quarvel root;
    INetConfig* config = root.CreateNetConfig();
    // Reading accepts the damaged names without a line in the root's log; it is the DBC save that
    // refuses them.
    ASSERT_TRUE(root.LoadWorkspace(workspace.c_str())) << root.GetLog();
    EXPECT_STREQ(root.GetLog(), "");
    INetConfigDbcFile* file = config->GetDbcFile();
    ASSERT_NE(file, nullptr);
    // Expects the same refusals as for a model changed in memory, so the check must look at the
    // model as it stands and not at how it came about.
    ExpectEverySaveRefused(root, *config, *file, c.subject, folder);
}

// Gives each test the name of its row, under the same GoogleTest limits.
std::string WorkspaceRefusalName(const testing::TestParamInfo<WorkspaceRefusal>& param)
{
    return param.param.name;
}

// Runs every row of the workspace table against the fixture above.
INSTANTIATE_TEST_SUITE_P(Objects, DbcWorkspaceRefusalTest, testing::ValuesIn(kWorkspaceRefusals),
                         WorkspaceRefusalName);

} // namespace

namespace {

// The bytes that end a name where the writer writes it, as the readers of
// the statements that name each kind of object split their tokens.
const std::string kNodeEnds(" \t\r\n\0:;,\"", 10);
// The length is given because the text holds a zero byte: built from the literal alone, the string
// would stop there and lose the colon. A comma, a semicolon or a quote does not end a message's
// name, so the check must let those through.
const std::string kMessageEnds(" \t\r\n\0:", 6);
// A signal's name also ends at a semicolon or a quote but, unlike a node's, not at a comma.
const std::string kSignalEnds(" \t\r\n\0:;\"", 9);

// Every byte at every place of names of 1 to 40 bytes: the save's check
// refuses exactly the names holding a byte that ends a name (the check
// tests most names several bytes at once).
TEST(DbcWriteCheckTest, RefusesExactlyTheNamesHoldingAByteThatEndsThem)
{
    // The smallest file with one object of each kind, so that each is the first of its list and
    // the expected subjects all say 1.
    Loaded loaded(dbctest::WithNodes("N", "BO_ 1 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|1] \"\" N\n"));
    ASSERT_TRUE(loaded.result) << loaded.Log();
    // These pointers refer to objects of the loaded file, which has to outlive them and the
    // setters below.
    DbcNode* node = loaded->GetNodeList()[0];
    DbcMessage* message = loaded->GetMessageList()[0];
    DbcSignal* signal = message->GetSignalList()[0];
    struct Named {
        const char* subject;
        const std::string* ends;
        // Hides that the three setters belong to different classes, so one loop can serve them
        // all.
        std::function<void(std::string)> name;
    } kinds[] = {
        {"node 1 of the BU_ section", &kNodeEnds, [&](std::string name) { node->SetName(std::move(name)); }},
        {"message 1 of the BO_ section", &kMessageEnds, [&](std::string name) { message->SetName(std::move(name)); }},
        {"signal 1 of message 1 of the BO_ section", &kSignalEnds,
         [&](std::string name) { signal->SetName(std::move(name)); }},
    };
    for (const Named& kind : kinds) {
        size_t mismatches = 0;
        // Sizes 1 to 40 have 1 + 2 + ... + 40 = 820 places, and 256 bytes at each make 209920
        // names per kind. The sizes matter because a check that takes several bytes at once treats
        // the rest of a name separately.
        for (size_t size = 1; size <= 40; ++size) {
            for (size_t at = 0; at < size; ++at) {
                for (int byte = 0; byte < 256; ++byte) {
                    // The letter "a" ends no kind of name, so the one byte put in below decides
                    // the result.
                    std::string name(size, 'a');
                    name[at] = static_cast<char>(byte);
                    kind.name(name);
                    // The byte is converted to char in the same way as in the name, so values
                    // above 127 compare alike even where char is signed.
                    const bool ends = kind.ends->find(static_cast<char>(byte)) != std::string::npos;
                    const DbcWriteCheck check = CheckDbcWrite(*loaded.file);
                    // An empty refusal means that the file may be written. The expected text is
                    // complete, so a refusal blaming another object counts as a mismatch too.
                    const std::string expected =
                        ends ? std::string(kind.subject) + " has a name a DBC file cannot hold" : std::string();
                    // The counter moves on a real mismatch alone, as the left side is tested
                    // first. The first five are reported in detail and the rest just counted,
                    // which keeps a broken check from flooding the output.
                    if (check.refusal != expected && ++mismatches <= 5) {
                        ADD_FAILURE() << kind.subject << ", " << size << " bytes, byte " << byte << " at " << at
                                      << ": \"" << check.refusal << "\"";
                    }
                }
            }
        }
        // Puts an ordinary name back, so the next kind's checks, which run over the same file,
        // meet no trial name but their own.
        kind.name("a");
        EXPECT_EQ(mismatches, 0u) << kind.subject;
    }
}

} // namespace

namespace {

// What the Clear of one object leaves of the statements about others: the
// kept statements that still name another message or signal, and the
// undeclared receivers and transmitters at their places.
struct KeptCase {
    const char* name;
    const char* body; // behind "BU_: A B"
    Kind kind;
    // An index rather than an identifier or a name, because two messages of kTwins share the
    // identifier 100.
    size_t message;   // index of the message cleared or holding the signal
    // Null when the message itself is cleared.
    const char* object;
    // Narrows the comparison to the statements of interest, so a case need not spell out the whole
    // file.
    const char* part;  // the written lines holding it are compared
    // The lines expected, in file order and with the writer's "\r\n" ends.
    const char* lines;
};

// Names the case in failure output.
void PrintTo(const KeptCase& c, std::ostream* out)
{
    *out << c.name;
}

// Two messages share the identifier 100 and have signals of the same names, so the kept statement
// about 100 fits either of them; the one about 200 fits a single message. BO_TX_BU_ 0 names no
// message declared here, and 0 is also the identifier that a cleared message is left with.
const char* const kTwins = "BO_ 100 First: 8 A\n"
                           " SG_ S M : 0|8@1+ (1,0) [0|1] \"\" B\n"
                           " SG_ T m1 : 8|8@1+ (1,0) [0|1] \"\" B\n"
                           "BO_ 100 Second: 8 A\n"
                           " SG_ S M : 0|8@1+ (1,0) [0|1] \"\" B\n"
                           " SG_ T m1 : 8|8@1+ (1,0) [0|1] \"\" B\n"
                           "BO_ 200 Third: 8 A\n"
                           " SG_ S M : 0|8@1+ (1,0) [0|1] \"\" B\n"
                           " SG_ T m1 : 8|8@1+ (1,0) [0|1] \"\" B\n"
                           "BO_TX_BU_ 0 : A,B;\n"
                           "SG_MUL_VAL_ 100 T S 1-1;\n"
                           "SG_MUL_VAL_ 200 T S 1-1;\n";

// X and Y are not among the declared nodes, so they have no node object and are known by name and
// position alone. Taking out A or B must leave them where they stand.
const char* const kUndeclared = "BO_ 100 M: 8 A\n"
                                " SG_ S : 0|8@1+ (1,0) [0|1] \"\" A,X,B\n"
                                "BO_TX_BU_ 100 : A,Y,B;\n";

// A kept statement goes when no remaining message of its identifier has what it names. Clearing S
// in the first message leaves "SG_MUL_VAL_ 100 T S 1-1;" because the second still has an S, while
// clearing it in the third removes the line about 200. With node A cleared, message 100 has no
// sender and is written with Vector__XXX, and its transmitters A,Y,B become Y,B.
const KeptCase kKeptCases[] = {
    {"MessageIdentifierAnotherMessageHas", kTwins, Kind::Message, 0, nullptr, "SG_MUL_VAL_",
     "SG_MUL_VAL_ 100 T S 1-1;\r\nSG_MUL_VAL_ 200 T S 1-1;\r\n"},
    {"MessageIdentifierNoOtherMessageHas", kTwins, Kind::Message, 2, nullptr, "SG_MUL_VAL_",
     "SG_MUL_VAL_ 100 T S 1-1;\r\n"},
    {"SignalAnotherMessageOfItsIdentifierHas", kTwins, Kind::Signal, 0, "S", "SG_MUL_VAL_",
     "SG_MUL_VAL_ 100 T S 1-1;\r\nSG_MUL_VAL_ 200 T S 1-1;\r\n"},
    {"SignalNoOtherMessageOfItsIdentifierHas", kTwins, Kind::Signal, 2, "S", "SG_MUL_VAL_",
     "SG_MUL_VAL_ 100 T S 1-1;\r\n"},
    {"StatementsAboutAMissingMessageStay", kTwins, Kind::Message, 2, nullptr, "BO_TX_BU_", "BO_TX_BU_ 0 : A,B;\r\n"},
    {"FirstReceiverAndTransmitter", kUndeclared, Kind::Node, 0, "A", " 100 ",
     "BO_ 100 M: 8 Vector__XXX\r\nBO_TX_BU_ 100 :Y,B;\r\n"},
    {"LastReceiverAndTransmitter", kUndeclared, Kind::Node, 0, "B", " 100 ", "BO_ 100 M: 8 A\r\nBO_TX_BU_ 100 :A,Y;\r\n"},
};

// Carries no state; each case loads its own text.
class DbcClearKeptTest : public testing::TestWithParam<KeptCase> {};

TEST_P(DbcClearKeptTest, OthersKeepTheirStatements)
{
    const KeptCase& c = GetParam();
    Loaded loaded(dbctest::WithNodes("A B", c.body));
    ASSERT_TRUE(loaded.result) << loaded.Log();
    const auto messages = loaded->GetMessageList();
    // Fetched before anything is cleared. By identifier, 100 would not say which of the twins is
    // meant.
    IDbcMessage* message = messages[c.message];
    switch (c.kind) {
    case Kind::Message:
        // This first Clear sets the identifier to 0. The second one then runs on a message
        // numbered 0 and must not take "BO_TX_BU_ 0" for a statement of its own.
        message->Clear();
        // A second Clear finds nothing more to take out.
        message->Clear();
        break;
    case Kind::Signal:
        // Looked up within the chosen message, since each of the three messages has an S. The
        // result is used unchecked, so a case must name a signal that exists.
        message->FindSignalByName(c.object)->Clear();
        break;
    case Kind::Node:
        // The node is found by name in the whole file, so the case's message index plays no part
        // here.
        loaded->FindNodeByName(c.object)->Clear();
        break;
    }
    // Written to memory, with no file or log involved; the whole text is shown when the chosen
    // lines differ.
    const std::string written = WriteDbcText(*loaded.file);
    EXPECT_EQ(LinesHolding(written, c.part), c.lines) << written;
    NetConfigDbcFile reread;
    EXPECT_TRUE(reread.LoadText(written)) << reread.GetLog();
    // Reading the text and writing it again must change nothing, so the kept statements and
    // undeclared names survive another round in the same order.
    EXPECT_EQ(WriteDbcText(reread), written);
}

// The row's name becomes the end of the test's name, so it must be unique and free of blanks.
std::string KeptName(const testing::TestParamInfo<KeptCase>& param)
{
    return param.param.name;
}

// Turns each row of kKeptCases into a test of its own.
INSTANTIATE_TEST_SUITE_P(Objects, DbcClearKeptTest, testing::ValuesIn(kKeptCases), KeptName);

} // namespace
