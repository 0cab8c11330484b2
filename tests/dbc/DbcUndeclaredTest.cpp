// Names and statements about objects that a DBC file does not declare:
// reported with status 2, kept as written, written back in their places,
// carried by the workspace element, and left out of the node lists and the
// generic network.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "DbcModelCompare.h"
#include "DbcTestUtil.h"
#include "DbcWorkspaceTestUtil.h"
#include "core/NetFileFormatTable.h"
#include "dbc/DbcKeptStatement.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcToNet.h"
#include "dbc/DbcWorkspace.h"
#include "dbc/DbcWriter.h"
#include "dbc/NetConfigDbcFile.h"
#include "netmodel/NetConfig.h"
#include "xml/NanoXML.h"

namespace {

using dbctest::DbcModelDifferences;
using dbctest::DbcTrip;
using dbctest::Loaded;
using dbctest::TempFolder;

// X, Y and Z are no nodes; message 300, signal Q, node C and variable V do
// not exist, nor does the attribute Unknown.
const char* const kUndeclared = "VERSION \"\"\n"
                                "\n"
                                "BU_: A B\n"
                                "BO_ 100 M: 8 X\n"
                                " SG_ S : 0|8@1+ (1,0) [0|255] \"\" Y,A,Vector__XXX,Z,B\n"
                                " SG_ T : 8|8@1+ (1,0) [0|255] \"\" Y\n"
                                "BO_ 200 N: 8 A\n"
                                "CM_ BO_ 300 \"no such message\";\n"
                                "CM_ SG_ 100 Q \"no such \n  signal\";\n"
                                "CM_ BU_ C \"no such node\";\n"
                                "CM_ EV_ V \"no such variable\";\n"
                                "CM_ BO_ 100 \"kept\";\n"
                                "BA_DEF_ BO_ \"Cycle\" INT 0 100;\n"
                                "BA_ \"Cycle\" BO_ 300 10;\n"
                                "BA_ \"Cycle\" BO_ 100 20;\n"
                                "BA_ \"Unknown\" BO_ 100 1;\n"
                                "VAL_ 100 Q 0 \"off\" ;\n"
                                "VAL_ W 1 \"on\"\n"
                                "  2 \"two\";\n"
                                "VAL_ 100 S 0 \"zero\" ;\n";

// Joins the receivers in the order the signal holds them and puts a question mark before each
// undeclared one, so one string checks names, order and declaration together: "?Y,A,?Z,B".
std::string ReceiverNames(const DbcSignal& signal)
{
    std::string names;
    signal.ForEachReceiverName([&names](std::string_view name, bool declared) {
        names += (names.empty() ? "" : ",") + std::string(declared ? "" : "?") + std::string(name);
    });
    return names;
}

TEST(DbcUndeclaredTest, ReaderKeepsTheNamesAndStatementsAndReportsThem)
{
    Loaded loaded(kUndeclared);
    // An unresolved name does not fail the load: the result stays true and the status alone tells
    // that something was missing.
    EXPECT_TRUE(loaded.result);
    EXPECT_EQ(loaded.Status(), DbcLoadStatus::UnresolvedReference);
    EXPECT_EQ(loaded.Log(),
              "Missing node definition: X. Line(4) BO_ 100 M: 8 X.\n"
              "Missing node definition: Y. Line(5) SG_ S : 0|8@1+ (1,0) [0|255] \"\" Y,A,Vector__XXX,Z,B.\n"
              "Missing node definition: Z. Line(5) SG_ S : 0|8@1+ (1,0) [0|255] \"\" Y,A,Vector__XXX,Z,B.\n"
              "Missing node definition: Y. Line(6) SG_ T : 8|8@1+ (1,0) [0|255] \"\" Y.\n"
              "Missing message definition: 300. Line(8) CM_ BO_ 300 \"no such message\";.\n"
              // A statement continued over lines is quoted as one line.
              "Missing signal definition: Q. Line(10) CM_ SG_ 100 Q \"no such \\x0D\\x0A  signal\";.\n"
              "Missing node definition: C. Line(11) CM_ BU_ C \"no such node\";.\n"
              "Missing environment variable definition: V. Line(12) CM_ EV_ V \"no such variable\";.\n"
              "Missing message definition: 300. Line(15) BA_ \"Cycle\" BO_ 300 10;.\n"
              "Missing attribute definition: Unknown. Line(17) BA_ \"Unknown\" BO_ 100 1;.\n"
              "Missing signal or environment variable definition. Line(18) VAL_ 100 Q 0 \"off\" ;.\n"
              "Missing signal or environment variable definition. Line(20) VAL_ W 1 \"on\" 2 \"two\";.\n");

    // An undeclared name is no node.
    ASSERT_EQ(loaded->GetNodesCount(), 2u);
    // M is the message whose BO_ names the undeclared X. The name is held as text, while the node
    // pointer stays null and the transmitter count stays zero.
    const DbcMessage& message = *loaded->GetMessageList().at(0);
    EXPECT_EQ(message.GetSender(), nullptr);
    EXPECT_EQ(message.GetTransmittersCount(), 0u);
    EXPECT_EQ(message.GetUndeclaredSender(), "X");
    // N has the declared sender A, so its undeclared name is empty.
    EXPECT_EQ(loaded->GetMessageList().at(1)->GetUndeclaredSender(), "");
    const DbcSignal& s = *message.GetSignalList().at(0);
    // S lists five names, but only A and B are nodes. Y and Z are kept apart as undeclared names,
    // and the placeholder Vector__XXX is neither a node nor a miss.
    ASSERT_EQ(s.GetReceiversCount(), 2u);
    EXPECT_STREQ(s.GetReceiver(0)->GetName(), "A");
    EXPECT_STREQ(s.GetReceiver(1)->GetName(), "B");
    // The walk over the names restores the order of the SG_ line, with declared and undeclared
    // receivers mixed, which the node list alone could not give.
    EXPECT_EQ(ReceiverNames(s), "?Y,A,?Z,B");
    EXPECT_EQ(ReceiverNames(*message.GetSignalList().at(1)), "?Y");
    EXPECT_STREQ(message.GetComment(), "kept");

    struct Kept {
        const char* keyword;
        const char* text;
        uint64_t line;
    };
    // Unlike the log, a kept statement carries the line it begins on: 9 for the comment on Q and
    // 19 for VAL_ W. A line break inside quotes stays as CR LF with its indentation, whereas one
    // outside quotes becomes a single blank. Statements that resolve, such as the comment on
    // message 100, are not in this list.
    const Kept expected[] = {
        {"CM_", "CM_ BO_ 300 \"no such message\";", 8},
        {"CM_", "CM_ SG_ 100 Q \"no such \r\n  signal\";", 9},
        {"CM_", "CM_ BU_ C \"no such node\";", 11},
        {"CM_", "CM_ EV_ V \"no such variable\";", 12},
        {"BA_", "BA_ \"Cycle\" BO_ 300 10;", 15},
        {"BA_", "BA_ \"Unknown\" BO_ 100 1;", 17},
        {"VAL_", "VAL_ 100 Q 0 \"off\" ;", 18},
        {"VAL_", "VAL_ W 1 \"on\" 2 \"two\";", 19},
    };
    const std::vector<DbcKeptStatement>& kept = loaded->GetKeptStatements();
    // The sizes must agree before the loop, because it indexes the expected rows by the number of
    // kept statements.
    ASSERT_EQ(kept.size(), std::size(expected));
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].keyword, expected[i].keyword) << i;
        EXPECT_EQ(kept[i].text, expected[i].text) << i;
        EXPECT_EQ(kept[i].line, expected[i].line) << i;
        EXPECT_TRUE(kept[i].unresolved) << i;
    }
}

TEST(DbcUndeclaredTest, WriterPutsThemBackInTheirPlaces)
{
    Loaded loaded(kUndeclared);
    // Kept statements follow the resolved ones of their keyword, so the comment on message 300 now
    // stands after the one on message 100 although the source has them the other way round. The
    // receivers of S keep their order, but the placeholder between A and Z is not written.
    const std::string text = WriteDbcText(*loaded.file);
    EXPECT_EQ(text, "VERSION \"\"\r\n\r\n\r\n"
                    "NS_ : \r\n\r\n"
                    "BS_:\r\n\r\n"
                    "BU_: A B\r\n\r\n\r\n"
                    "BO_ 100 M: 8 X\r\n"
                    " SG_ S : 0|8@1+ (1,0) [0|255] \"\" Y,A,Z,B\r\n"
                    " SG_ T : 8|8@1+ (1,0) [0|255] \"\" Y\r\n"
                    "\r\n"
                    "BO_ 200 N: 8 A\r\n"
                    "\r\n\r\n"
                    "\r\n"
                    "\r\n\r\n"
                    "CM_ BO_ 100 \"kept\";\r\n"
                    "CM_ BO_ 300 \"no such message\";\r\n"
                    "CM_ SG_ 100 Q \"no such \r\n  signal\";\r\n"
                    "CM_ BU_ C \"no such node\";\r\n"
                    "CM_ EV_ V \"no such variable\";\r\n"
                    "\r\n\r\n"
                    "BA_DEF_ BO_ \"Cycle\" INT 0 100;\r\n"
                    "BA_ \"Cycle\" BO_ 100 20;\r\n"
                    "BA_ \"Cycle\" BO_ 300 10;\r\n"
                    "BA_ \"Unknown\" BO_ 100 1;\r\n"
                    "VAL_ 100 S 0 \"zero\" ;\r\n"
                    "VAL_ 100 Q 0 \"off\" ;\r\n"
                    "VAL_ W 1 \"on\" 2 \"two\";\r\n"
                    "\r\n");

    // Read again: the same misses, the same model, the same text.
    Loaded reread(text);
    // The written text is a fixed point: reading it gives the same status and model, and writing
    // that model gives the same text, even though its layout and line numbers differ from the
    // source.
    EXPECT_EQ(reread.Status(), DbcLoadStatus::UnresolvedReference);
    EXPECT_EQ(DbcModelDifferences(*loaded.file, *reread.file, DbcTrip::DbcText), "");
    EXPECT_EQ(WriteDbcText(*reread.file), text);
}

TEST(DbcUndeclaredTest, WorkspaceElementCarriesThem)
{
    Loaded loaded(kUndeclared);
    TempFolder folder;
    // The trip writes the database as an element to the file and reads it into a second database,
    // so both the restored model and the stored bytes can be checked below.
    dbctest::ElementTrip trip(*loaded.file, folder.File("undeclared.xml"));
    EXPECT_TRUE(trip.wellFormed);
    ASSERT_TRUE(trip.read) << trip.restored->GetLog();
    EXPECT_EQ(DbcModelDifferences(*loaded.file, *trip.restored), "");
    // Comparing the DBC texts as well shows that the positions and order of the undeclared names
    // survive the element, not just their presence.
    EXPECT_EQ(WriteDbcText(*trip.restored), WriteDbcText(*loaded.file));
    const std::string xml = dbctest::ReadBytes(trip.path);
    // The stored form is checked literally, since a writer and reader that changed together would
    // still pass the comparison of the models.
    EXPECT_NE(xml.find("<Transmitter Declared=\"false\">X</Transmitter>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Receiver Declared=\"false\">Z</Receiver>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Unresolved>true</Unresolved>"), std::string::npos) << xml;

    // A database without them writes none of the new marks.
    Loaded plain("BU_: A\nBO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" A\nSG_MUL_VAL_ 1 S S 1-1;\n");
    // Here every name is declared, so the words themselves must be absent from the whole element,
    // not merely set to true or false.
    dbctest::ElementTrip plainTrip(*plain.file, folder.File("plain.xml"));
    const std::string plainXml = dbctest::ReadBytes(plainTrip.path);
    EXPECT_EQ(plainXml.find("Declared"), std::string::npos) << plainXml;
    EXPECT_EQ(plainXml.find("Unresolved"), std::string::npos) << plainXml;
}

TEST(DbcUndeclaredTest, WorkspaceRefusesAnUndeclaredNameThatIsNoName)
{
    Loaded loaded(kUndeclared);
    // The tree belongs to this pointer; the raw pointers taken below point into it and are valid
    // only while it lives.
    std::unique_ptr<NanoXML> element = DbcWorkspace::WriteXml(*loaded.file);
    // Children keep the order of the file, so the first message is M and its first signal is S.
    NanoXML* message = *element->FindChild("Messages")->GetChildren().begin();
    // A blank would split the name in a BO_ line, and the comma set for the first receiver below
    // would turn one name into two in an SG_ list.
    message->FindChild("Transmitter")->SetText("two words");
    NanoXML* receivers = (*message->FindChild("Signals")->GetChildren().begin())->FindChild("Receivers");
    (*receivers->GetChildren().begin())->SetText("a,b");

    NetConfigDbcFile restored;
    // The result is false, yet the rest of the database is restored, which the checks after the
    // log rely on.
    EXPECT_FALSE(DbcWorkspace::ReadXml(restored, *element));
    EXPECT_STREQ(restored.GetLog(),
                 "ERROR: Workspace element \"DBC\": message \"M\": the undeclared transmitter \"two words\" is no "
                 "name; it was left out.\n"
                 "ERROR: Workspace element \"DBC\": signal \"S\" of message \"M\": the undeclared receiver \"a,b\" "
                 "is no name; it was left out.\n");
    const DbcMessage& read = *restored.GetMessageList().at(0);
    EXPECT_EQ(read.GetUndeclaredSender(), "");
    // Only the altered first receiver, formerly Y, is gone; the undeclared Z stays, and so does
    // the order of the others.
    EXPECT_EQ(ReceiverNames(*read.GetSignalList().at(0)), "A,?Z,B");
}

TEST(DbcUndeclaredTest, SaveSideNamesWhatTheWorkspaceReaderWouldRefuse)
{
    // The check a workspace save runs first says what the reader would say.
    Loaded loaded(kUndeclared);
    // An empty text means that the reader would take everything back.
    EXPECT_EQ(DbcWorkspace::ReadBackProblem(*loaded.file), "");
    DbcMessage& message = *loaded->GetMessageList().at(0);
    message.GetSignalList().at(0)->AddUndeclaredReceiver("a,b");
    // The check yields a single problem without the prefix and the ending that the reader puts
    // around it in its log.
    EXPECT_EQ(DbcWorkspace::ReadBackProblem(*loaded.file),
              "signal \"S\" of message \"M\": the undeclared receiver \"a,b\" is no name");
    message.SetUndeclaredSender("two words");
    // Both bad names are in the model now, and the one reported is the transmitter: a message's
    // own names come before those of its signals.
    EXPECT_EQ(DbcWorkspace::ReadBackProblem(*loaded.file),
              "message \"M\": the undeclared transmitter \"two words\" is no name");

    NetConfigDbcFile restored;
    // The temporary element lives until the end of the full expression, so it outlasts the read
    // that uses it.
    EXPECT_FALSE(DbcWorkspace::ReadXml(restored, *DbcWorkspace::WriteXml(*loaded.file)));
    // Searching for a part of the log is needed because the reader adds its own wording and also
    // reports the receiver, while the check names the first problem only.
    EXPECT_NE(std::string(restored.GetLog()).find(DbcWorkspace::ReadBackProblem(*loaded.file)), std::string::npos)
        << restored.GetLog();
}

// The message M (1) with the sender and the statements after it.
std::string TransmitterCase(const std::string& nodes, const std::string& sender, const std::string& statements)
{
    return "BU_: " + nodes + "\nBO_ 1 M: 8 " + sender + "\n SG_ S : 0|8@1+ (1,0) [0|255] \"\" Vector__XXX\n" +
           statements + "\n";
}

// The lines of the text that begin with the keyword, each ended by a LF.
std::string LinesOf(const std::string& text, const std::string& keyword)
{
    std::string lines;
    for (size_t at = 0; at < text.size();) {
        // A last line without a LF ends at the end of the text; the step past it then takes the
        // position beyond the size and ends the loop.
        const size_t end = std::min(text.find('\n', at), text.size());
        if (text.compare(at, keyword.size(), keyword) == 0) {
            // The CR is dropped so that written text with CR LF compares equal to case text with
            // LF. For "BU_: A\r\n" the LF is at 7 and the length becomes 6. The test for a
            // non-empty line comes first, as an empty one has no character of its own before its
            // end.
            const size_t length = end - at - (end > at && text[end - 1] == '\r' ? 1 : 0);
            lines += text.substr(at, length) + "\n";
        }
        at = end + 1;
    }
    return lines;
}

// M's senders as DBC tools list them: the sender of BO_ (Vector__XXX for
// none), then each further name of BO_TX_BU_ once.
std::vector<std::string> SendersOf(const DbcMessage& message)
{
    std::vector<std::string> senders;
    if (message.GetSenderNode() != nullptr) {
        senders.push_back(message.GetSenderNode()->GetNameText());
    } else {
        senders.push_back(message.GetUndeclaredSender().empty() ? "Vector__XXX" : message.GetUndeclaredSender());
    }
    // The walk can name the sender again and can name a node twice, so a name already listed is
    // skipped: A with the list A,B,B,X,X gives A, B, X.
    message.ForEachTransmitterName([&senders](std::string_view name, bool) {
        if (std::find(senders.begin(), senders.end(), name) == senders.end()) {
            senders.emplace_back(name);
        }
    });
    return senders;
}

// BO_TX_BU_ names nodes that send a message beside its BO_ sender. Every
// name is kept, also one that BU_ does not declare, also beside a sender
// that BU_ does not declare or that BO_ leaves out; it is written back in
// BO_TX_BU_ only, never into BU_ (before, only declared names beside a
// declared sender were kept). "senders" is what cantools 43 (strict) reads
// from the case and from the text written, with two departures in the
// cases: it takes the placeholder Vector__XXX in a BO_TX_BU_ list, which
// names no node, for a sender (A, Vector__XXX, X), and it refuses a quoted
// name (invalid syntax). The generic network's ECUs that send M are the
// declared nodes among the senders.
TEST(DbcUndeclaredTest, EveryTransmitterNameIsKept)
{
    // One message with its transmitter statements, and what must come of it in the model, the
    // written text, the log and the generic network.
    struct Case {
        const char* name;
        std::string text;
        std::string written; // the BO_TX_BU_ statements written
        std::string log;
        std::vector<std::string> senders;
        std::vector<std::string> sendingEcus;
    };
    // An undeclared sender is reported once, for its BO_ line. Its repetition in BO_TX_BU_ adds no
    // entry, so the cases with ECU expect this text once.
    const std::string missingEcu = "Missing node definition: ECU. Line(2) BO_ 1 M: 8 ECU.\n";
    const auto missing = [](const char* name, const char* line, const char* statement) {
        return std::string("Missing node definition: ") + name + ". Line(" + line + ") " + statement + ".\n";
    };
    // In the written statement the sender comes first, so X,A beside the sender A becomes A,X, and
    // two statements for one message merge into one. Names repeated within a statement stay
    // repeated and are logged each time. A list holding just the sender is not written at all. The
    // statement for the unknown message 2 is kept as it stands, including the blank after its
    // colon, which the writer's own statements lack.
    const Case cases[] = {
        {"all declared", TransmitterCase("A B", "A", "BO_TX_BU_ 1 : A,B;"), "BO_TX_BU_ 1 :A,B;\n", "",
         {"A", "B"}, {"A", "B"}},
        {"an undeclared sender alone", TransmitterCase("", "ECU", "BO_TX_BU_ 1 : ECU;"), "", missingEcu,
         {"ECU"}, {}},
        {"an undeclared node beside a declared sender", TransmitterCase("A", "A", "BO_TX_BU_ 1 : A,X;"),
         "BO_TX_BU_ 1 :A,X;\n", missing("X", "4", "BO_TX_BU_ 1 : A,X;"), {"A", "X"}, {"A"}},
        {"an undeclared node beside an undeclared sender",
         TransmitterCase("", "ECU", "BO_TX_BU_ 1 : ECU,Peripherals;"), "BO_TX_BU_ 1 :ECU,Peripherals;\n",
         missingEcu + missing("Peripherals", "4", "BO_TX_BU_ 1 : ECU,Peripherals;"), {"ECU", "Peripherals"}, {}},
        {"a declared and an undeclared node beside an undeclared sender",
         TransmitterCase("P", "ECU", "BO_TX_BU_ 1 : ECU,P,X;"), "BO_TX_BU_ 1 :ECU,P,X;\n",
         missingEcu + missing("X", "4", "BO_TX_BU_ 1 : ECU,P,X;"), {"ECU", "P", "X"}, {"P"}},
        {"nodes beside no sender", TransmitterCase("A B", "Vector__XXX", "BO_TX_BU_ 1 : A,B;"),
         "BO_TX_BU_ 1 :A,B;\n", "", {"Vector__XXX", "A", "B"}, {"A", "B"}},
        {"the same names twice", TransmitterCase("A B", "A", "BO_TX_BU_ 1 : A,B,B,X,X;"),
         "BO_TX_BU_ 1 :A,B,B,X,X;\n",
         missing("X", "4", "BO_TX_BU_ 1 : A,B,B,X,X;") + missing("X", "4", "BO_TX_BU_ 1 : A,B,B,X,X;"),
         {"A", "B", "X"}, {"A", "B"}},
        {"the sender named after an undeclared node", TransmitterCase("A", "A", "BO_TX_BU_ 1 : X,A;"),
         "BO_TX_BU_ 1 :A,X;\n", missing("X", "4", "BO_TX_BU_ 1 : X,A;"), {"A", "X"}, {"A"}},
        {"two statements", TransmitterCase("A B", "A", "BO_TX_BU_ 1 : A,B;\nBO_TX_BU_ 1 : A,X;"),
         "BO_TX_BU_ 1 :A,B,X;\n", missing("X", "5", "BO_TX_BU_ 1 : A,X;"), {"A", "B", "X"}, {"A", "B"}},
        {"the placeholder among them", TransmitterCase("A", "A", "BO_TX_BU_ 1 : A,Vector__XXX,X;"),
         "BO_TX_BU_ 1 :A,X;\n", missing("X", "4", "BO_TX_BU_ 1 : A,Vector__XXX,X;"), {"A", "X"}, {"A"}},
        {"a quoted name, which no statement could name again",
         TransmitterCase("A", "A", "BO_TX_BU_ 1 : A,\"x y\",X;"), "BO_TX_BU_ 1 :A,X;\n",
         "Malformed node name: \"x y\". Line(4) BO_TX_BU_ 1 : A,\"x y\",X;.\n" +
             missing("X", "4", "BO_TX_BU_ 1 : A,\"x y\",X;"),
         {"A", "X"}, {"A"}},
        {"a message that does not exist", TransmitterCase("A B", "A", "BO_TX_BU_ 2 : A,B;"),
         "BO_TX_BU_ 2 : A,B;\n", "Missing message definition: 2. Line(4) BO_TX_BU_ 2 : A,B;.\n", {"A"}, {"A"}},
    };
    for (const Case& c : cases) {
        // Names the case in the output of any check that fails within this pass of the loop.
        SCOPED_TRACE(c.name);
        Loaded loaded(c.text);
        ASSERT_TRUE(loaded.result);
        EXPECT_EQ(loaded.Log(), c.log);
        // Each case that logs anything has at least one unresolved name, so an empty log and the
        // status Loaded go together here.
        EXPECT_EQ(loaded.Status(), c.log.empty() ? DbcLoadStatus::Loaded : DbcLoadStatus::UnresolvedReference);
        const DbcMessage& message = *loaded->GetMessageList().at(0);
        EXPECT_EQ(SendersOf(message), c.senders);

        const std::string text = WriteDbcText(*loaded.file);
        EXPECT_EQ(LinesOf(text, "BO_TX_BU_"), c.written);
        // An undeclared transmitter must not turn into a node by being written, as it would then
        // count as declared on the next read.
        EXPECT_EQ(LinesOf(text, "BU_:"), LinesOf(c.text, "BU_:")) << "BU_ holds the declared nodes alone";
        Loaded reread(text);
        // The names are still undeclared in the written text, so reading it must end with the same
        // status as the first read.
        EXPECT_EQ(reread.Status(), loaded.Status());
        EXPECT_EQ(DbcModelDifferences(*loaded.file, *reread.file, DbcTrip::DbcText), "");
        EXPECT_EQ(WriteDbcText(*reread.file), text);

        TempFolder folder;
        dbctest::ElementTrip trip(*loaded.file, folder.File("transmitters.xml"));
        ASSERT_TRUE(trip.read) << trip.restored->GetLog();
        EXPECT_TRUE(trip.streamedAsSaved);
        EXPECT_EQ(DbcModelDifferences(*loaded.file, *trip.restored), "");
        // The restored database has to write the very text of the loaded one, which also fixes the
        // order of declared and undeclared transmitters.
        EXPECT_EQ(WriteDbcText(*trip.restored), text);

        NetConfig config(&StandardNetFileFormats());
        ConvertDbcToNet(&config, loaded.file.get());
        const INetDataBase* network = config.GetDataBase(0);
        // Collects the ECUs in the order of the network, each at most once, because the inner loop
        // stops at its first message named M.
        std::vector<std::string> sending;
        for (size_t i = 0; i < network->GetEcuCount(); ++i) {
            const INetEcu* ecu = network->GetEcu(i);
            for (size_t k = 0; k < ecu->GetTxMessageCount(); ++k) {
                // The view makes this a comparison of characters; two plain char pointers would be
                // compared by address.
                if (std::string_view(ecu->GetTxMessage(k)->GetName()) == "M") {
                    sending.emplace_back(ecu->GetName());
                    break;
                }
            }
        }
        EXPECT_EQ(sending, c.sendingEcus);
    }
}

TEST(DbcUndeclaredTest, WorkspaceRefusesAnUndeclaredTransmitterThatIsNoName)
{
    // X is undeclared but a proper name, so the first check finds no problem, and the name added
    // next is the only one refused.
    Loaded loaded(TransmitterCase("A", "A", "BO_TX_BU_ 1 : A,X;"));
    DbcMessage& message = *loaded->GetMessageList().at(0);
    EXPECT_EQ(DbcWorkspace::ReadBackProblem(*loaded.file), "");
    message.AddUndeclaredTransmitter("two words");
    EXPECT_EQ(DbcWorkspace::ReadBackProblem(*loaded.file),
              "message \"M\": the undeclared transmitter \"two words\" is no name");

    NetConfigDbcFile restored;
    EXPECT_FALSE(DbcWorkspace::ReadXml(restored, *DbcWorkspace::WriteXml(*loaded.file)));
    // The text is compared whole, so an entry about X would fail the test too.
    EXPECT_STREQ(restored.GetLog(), "ERROR: Workspace element \"DBC\": message \"M\": the undeclared transmitter "
                                    "\"two words\" is no name; it was left out.\n");
    std::vector<std::string> names;
    // The walk gives the sender A as well as the further transmitters, and marks the undeclared X.
    // The refused name leaves no gap or empty entry behind.
    restored.GetMessageList().at(0)->ForEachTransmitterName(
        [&names](std::string_view name, bool declared) { names.push_back((declared ? "" : "?") + std::string(name)); });
    EXPECT_EQ(names, (std::vector<std::string>{"A", "?X"}));
}

TEST(DbcUndeclaredTest, GenericNetworkHoldsDeclaredNodesOnly)
{
    Loaded loaded(kUndeclared);
    NetConfig config(&StandardNetFileFormats());
    ConvertDbcToNet(&config, loaded.file.get());
    // The size checks stop the test before the calls that index the databases, ECUs and receivers.
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    const INetDataBase* network = config.GetDataBase(0);
    // X, Y, Z and C are named in the file but get no ECU; the two come from the BU_ line.
    ASSERT_EQ(network->GetEcuCount(), 2u);
    EXPECT_STREQ(network->GetEcu(0)->GetName(), "A");
    EXPECT_STREQ(network->GetEcu(1)->GetName(), "B");
    const INetMessage* message = network->FindMessageByName("M");
    ASSERT_NE(message, nullptr);
    // X has no ECU to point at, so the message has no sender here, although the DBC model still
    // knows the name.
    EXPECT_EQ(message->GetSender(), nullptr);
    const INetSignal* s = message->GetSignal(0);
    // The receivers close up: B is at index 1 although it is the fifth name in the SG_ line.
    ASSERT_EQ(s->GetReceiverCount(), 2u);
    EXPECT_STREQ(s->GetReceiver(0)->GetName(), "A");
    EXPECT_STREQ(s->GetReceiver(1)->GetName(), "B");
}

} // namespace
