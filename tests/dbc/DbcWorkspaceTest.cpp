// The "DBC" workspace element: the whole model comes back (also the fields the
// older form lost), texts of any bytes come back equal from a well-formed
// file, the older form still loads, and pieces that cannot be read are
// reported while the rest is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DbcModelCompare.h"
#include "DbcTestUtil.h"
#include "DbcWorkspaceTestUtil.h"
#include "dbc/DbcAttribute.h"
#include "dbc/DbcBitTiming.h"
#include "dbc/DbcEnvironmentVariable.h"
#include "dbc/DbcMessage.h"
#include "dbc/DbcNode.h"
#include "dbc/DbcSignal.h"
#include "dbc/DbcValueTable.h"
#include "dbc/DbcWorkspace.h"
#include "dbc/NetConfigDbcFile.h"
#include "xml/NanoXML.h"

namespace {

using dbctest::ElementTrip;
using dbctest::TempFolder;

// Every kind of statement the model holds, with the fields the older
// workspace form lost: an extended identifier, extended multiplexing, an
// extended value type, BO_TX_BU_, a variable with unit and ENVVAR_DATA_,
// VERSION, NS_, BS_, relation values of all three kinds, a definition of an
// unknown value type, a kept statement and a factor of 1E-007.
const char* const kFullDbc =
    "VERSION \"1.2 <beta>\"\n"
    "\n"
    "\n"
    "NS_ : \n"
    "\tNS_DESC_\n"
    "\tCM_\n"
    "\tBA_DEF_\n"
    "\n"
    "BS_: 500 : 12 , 34\n"
    "\n"
    "BU_: Engine Dash Gateway\n"
    "\n"
    "\n"
    "VAL_TABLE_ Gear 3 \"Drive\" 2 \"Neutral\" 0 \"Park\" ;\n"
    "\n"
    "\n"
    "BO_ 2147484200 Extended: 8 Engine\n"
    " SG_ Mux M : 0|8@1+ (1,0) [0|255] \"\" Dash\n"
    " SG_ Sub m1M : 8|8@1+ (1,0) [0|255] \"\" Dash\n"
    " SG_ Value m2 : 16|16@0- (1E-007,-40) [-3.5|1.7976931348623157E+308] \"\xB0\x43\" Dash,Gateway\n"
    " SG_ Real : 32|32@1- (0.1,0) [0|0] \"\" Gateway\n"
    "\n"
    "BO_ 100 Plain: 2 Dash\n"
    " SG_ Speed : 0|16@1+ (0.01,0) [0|655.35] \"km/h\" Engine\n"
    "\n"
    "BO_TX_BU_ 2147484200 : Engine,Gateway;\n"
    "\n"
    "EV_ Volume: 1 [0|100] \"dB\" 5 7 DUMMY_NODE_VECTOR8000 Dash, Gateway;\n"
    "EV_ Data: 0 [0|0] \"\" 0 8 DUMMY_NODE_VECTOR0 Vector__XXX;\n"
    "\n"
    "ENVVAR_DATA_ Data: 4;\n"
    "\n"
    "CM_ \"Network <comment> & more\";\n"
    "CM_ BU_ Engine \"  leading and trailing  \";\n"
    "CM_ BO_ 100 \"Message comment\";\n"
    "CM_ SG_ 100 Speed \"\xE4<y comment\";\n"
    "CM_ EV_ Volume \"Env comment\";\n"
    "BA_DEF_  \"DBName\" STRING ;\n"
    "BA_DEF_ BU_ \"NodeLayer\" INT 0 10;\n"
    "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\n"
    "BA_DEF_ SG_ \"GenSigStartValue\" FLOAT -1e10 1e10;\n"
    "BA_DEF_ EV_ \"EvKind\" ENUM \"A\",\"B\";\n"
    "BA_DEF_ BO_ \"Flag\" BOOL 0 1;\n"
    "BA_DEF_REL_ BU_BO_REL_ \"TxRel\" INT 0 100;\n"
    "BA_DEF_REL_ BU_SG_REL_ \"RxRel\" STRING ;\n"
    "BA_DEF_REL_ BU_EV_REL_ \"EvRel\" HEX 0 255;\n"
    "BA_DEF_DEF_  \"DBName\" \"\";\n"
    "BA_DEF_DEF_  \"GenMsgCycleTime\" 100;\n"
    "BA_DEF_DEF_REL_ \"TxRel\" 5;\n"
    "BA_ \"DBName\" \"Body\";\n"
    "BA_ \"NodeLayer\" BU_ Engine 3;\n"
    "BA_ \"GenMsgCycleTime\" BO_ 100 20;\n"
    "BA_ \"GenSigStartValue\" SG_ 100 Speed 1.5;\n"
    "BA_ \"EvKind\" EV_ Volume 1;\n"
    "BA_REL_ \"TxRel\" BU_BO_REL_ Engine 100 7;\n"
    "BA_REL_ \"RxRel\" BU_SG_REL_ Gateway SG_ 2147484200 Real \"x\";\n"
    "BA_REL_ \"EvRel\" BU_EV_REL_ Dash Volume 16;\n"
    "VAL_ 100 Speed 0 \"Stop\" -1 \"Invalid\" ;\n"
    "VAL_ Volume 1 \"Loud\" 0 \"Quiet\" ;\n"
    "\n"
    "SIG_VALTYPE_ 2147484200 Real : 1;\n"
    "\n"
    "SIG_GROUP_ 2147484200 Group 1 : Mux Sub;\n"
    "SG_MUL_VAL_ 2147484200 Sub Mux 1-1;\n";

// A network whose fields take every form the writer has: an undeclared
// transmitter and receiver, extended value types with and without their
// statement, characters and number texts that the words and values do not
// tell, decimals and exponent forms, value descriptions, own and network
// values, and texts that need encoding.
const char* const kPinnedDbc = "VERSION \"\"\n"
                               "\n"
                               "BU_: Dash Gateway\n"
                               "\n"
                               "VAL_TABLE_ Level 0 \"<zero>\" ;\n"
                               "\n"
                               "BO_ 2147484200 Frame: 8 Ghost\n"
                               " SG_ Mux M : 0|8@1+ (1,0) [0|255] \"\" Dash,Phantom\n"
                               " SG_ Value m2 : 16|16@0- (1E-007,-40) [-3.5|655.35] \"\xB0\x43\" Gateway\n"
                               "\n"
                               "EV_ Volume: 0 [0|10.5] \"\" 3 1 DUMMY_NODE_VECTOR0 Dash;\n"
                               "\n"
                               "CM_ \"line one\r\nline two\";\n"
                               "CM_ SG_ 2147484200 Value \" a & b <c> \";\n"
                               "BA_DEF_ \"Bus\" STRING ;\n"
                               "BA_DEF_ SG_ \"Start\" FLOAT -1 1;\n"
                               "BA_ \"Bus\" \"C&D\";\n"
                               "BA_ \"Start\" SG_ 2147484200 Value 0.5;\n"
                               "VAL_ 2147484200 Value 1 \"One\" -1 \"Minus\" ;\n"
                               "SIG_VALTYPE_ 2147484200 Value : 1;\n";

// Text alone cannot bring a signal into all the states the writer has a form for, so the first
// signal, Mux, is changed after parsing. What each setter leads to can be seen in the first Signal
// of kPinnedElement.
std::unique_ptr<NetConfigDbcFile> PinnedNetwork()
{
    auto file = std::make_unique<NetConfigDbcFile>();
    file->LoadText(kPinnedDbc);
    file->SetNetworkName("Pinned");
    DbcSignal* mux = file->GetMessageList()[0]->GetSignalList()[0];
    // 'x' stands for neither byte order, so there is no word for it and the element carries just
    // the character: Byte_order with Character="x" and no text.
    mux->SetByteOrderChar('x');
    // A quotation mark also has to be encoded within an attribute. The element keeps the word
    // undefinedType beside the character, unlike the byte order, whose text is empty.
    mux->SetValueTypeChar('"');
    // The number stays 0 while its text becomes "zero". Since the one does not tell the other, the
    // writer adds the text as an attribute: Offset with Text="zero" and content 0.
    mux->SetNumberText(DbcSignal::Offset, "zero");
    // Set without a SIG_VALTYPE_ statement in the text, so it is written with Declared="false".
    // The signal Value has its statement and gets the plain element with 1.
    mux->SetExtendedValueType(2);
    // Mux has neither unit nor value descriptions, which by themselves would mean no encoding. The
    // flag differs from that and so must be written.
    mux->SetHasEncoding(true);
    return file;
}

// Its element as workspace files hold it.
const char* const kPinnedElement =
    "<DBC Format=\"3\">\r\n"
    "   <Network_name>Pinned</Network_name>\r\n"
    "   <Nodes>\r\n"
    "      <Node>\r\n"
    "         <Name>Dash</Name>\r\n"
    "         <Description_text/>\r\n"
    "      </Node>\r\n"
    "      <Node>\r\n"
    "         <Name>Gateway</Name>\r\n"
    "         <Description_text/>\r\n"
    "      </Node>\r\n"
    "   </Nodes>\r\n"
    "   <Value_tables>\r\n"
    "      <Value_table>\r\n"
    "         <Name>Level</Name>\r\n"
    "         <Values>\r\n"
    "            <Value Number=\"0\">&lt;zero&gt;</Value>\r\n"
    "         </Values>\r\n"
    "      </Value_table>\r\n"
    "   </Value_tables>\r\n"
    "   <Messages>\r\n"
    "      <Message>\r\n"
    "         <Can_ID>552</Can_ID>\r\n"
    "         <Extended>true</Extended>\r\n"
    "         <Name>Frame</Name>\r\n"
    "         <Size>8</Size>\r\n"
    "         <Transmitter Declared=\"false\">Ghost</Transmitter>\r\n"
    "         <Description_text/>\r\n"
    "         <Signals>\r\n"
    "            <Signal>\r\n"
    "               <Name>Mux</Name>\r\n"
    "               <Start_bit>0</Start_bit>\r\n"
    "               <Size>8</Size>\r\n"
    "               <Byte_order Character=\"x\"/>\r\n"
    "               <Value_type Character=\"&quot;\">undefinedType</Value_type>\r\n"
    "               <Factor>1</Factor>\r\n"
    "               <Offset Text=\"zero\">0</Offset>\r\n"
    "               <Minimum>0</Minimum>\r\n"
    "               <Maximum>255</Maximum>\r\n"
    "               <Unit/>\r\n"
    "               <Receivers>\r\n"
    "                  <Receiver>Dash</Receiver>\r\n"
    "                  <Receiver Declared=\"false\">Phantom</Receiver>\r\n"
    "               </Receivers>\r\n"
    "               <Description_text/>\r\n"
    "               <Values/>\r\n"
    "               <Multiplex_indicator>M</Multiplex_indicator>\r\n"
    "               <Multiplex_type>1</Multiplex_type>\r\n"
    "               <Extended_value_type Declared=\"false\">2</Extended_value_type>\r\n"
    "               <Has_encoding>true</Has_encoding>\r\n"
    "            </Signal>\r\n"
    "            <Signal>\r\n"
    "               <Name>Value</Name>\r\n"
    "               <Start_bit>16</Start_bit>\r\n"
    "               <Size>16</Size>\r\n"
    "               <Byte_order>bigEndian</Byte_order>\r\n"
    "               <Value_type>signedType</Value_type>\r\n"
    "               <Factor Precision=\"1\" Exponential=\"true\">1E-007</Factor>\r\n"
    "               <Offset>-40</Offset>\r\n"
    "               <Minimum Precision=\"1\">-3.5</Minimum>\r\n"
    "               <Maximum Precision=\"2\">655.35</Maximum>\r\n"
    "               <Unit>&#xB0;C</Unit>\r\n"
    "               <Receivers>\r\n"
    "                  <Receiver>Gateway</Receiver>\r\n"
    "               </Receivers>\r\n"
    "               <Description_text>&#x20;a &amp; b &lt;c&gt;&#x20;</Description_text>\r\n"
    "               <Values>\r\n"
    "                  <Value Number=\"-1\">Minus</Value>\r\n"
    "                  <Value Number=\"1\">One</Value>\r\n"
    "               </Values>\r\n"
    "               <Multiplex_indicator>m2</Multiplex_indicator>\r\n"
    "               <Multiplex_type>2</Multiplex_type>\r\n"
    "               <Multiplex_value>2</Multiplex_value>\r\n"
    "               <Extended_value_type>1</Extended_value_type>\r\n"
    "               <Attributes>\r\n"
    "                  <Attribute>\r\n"
    "                     <Name>Start</Name>\r\n"
    "                     <Value>0.5</Value>\r\n"
    "                  </Attribute>\r\n"
    "               </Attributes>\r\n"
    "            </Signal>\r\n"
    "         </Signals>\r\n"
    "         <Signal_groups/>\r\n"
    "      </Message>\r\n"
    "   </Messages>\r\n"
    "   <Environment_variables>\r\n"
    "      <Environment_variable>\r\n"
    "         <Name>Volume</Name>\r\n"
    "         <Type>integer</Type>\r\n"
    "         <Minimum>0</Minimum>\r\n"
    "         <Maximum>10.5</Maximum>\r\n"
    "         <Initial_value>3</Initial_value>\r\n"
    "         <ID>1</ID>\r\n"
    "         <Access_type>unrestricted</Access_type>\r\n"
    "         <Access_nodes>\r\n"
    "            <Access_node>Dash</Access_node>\r\n"
    "         </Access_nodes>\r\n"
    "         <Description_text/>\r\n"
    "         <Values/>\r\n"
    "      </Environment_variable>\r\n"
    "   </Environment_variables>\r\n"
    "   <Description_text>line one\r\n"
    "line two</Description_text>\r\n"
    "   <Attribute_definitions>\r\n"
    "      <Attribute_definition>\r\n"
    "         <Name>Bus</Name>\r\n"
    "         <Object_type>network</Object_type>\r\n"
    "         <Value_type>string</Value_type>\r\n"
    "         <Relation>false</Relation>\r\n"
    "      </Attribute_definition>\r\n"
    "      <Attribute_definition>\r\n"
    "         <Name>Start</Name>\r\n"
    "         <Object_type>signal</Object_type>\r\n"
    "         <Value_type>floating_point</Value_type>\r\n"
    "         <Relation>false</Relation>\r\n"
    "         <Minimum>-1</Minimum>\r\n"
    "         <Maximum>1</Maximum>\r\n"
    "      </Attribute_definition>\r\n"
    "   </Attribute_definitions>\r\n"
    "   <Attributes>\r\n"
    "      <Attribute>\r\n"
    "         <Name>Bus</Name>\r\n"
    "         <Value>C&amp;D</Value>\r\n"
    "      </Attribute>\r\n"
    "   </Attributes>\r\n"
    "</DBC>";

// Counts the element itself and its whole subtree, so a value written a second time anywhere below
// is noticed.
size_t CountElements(const NanoXML& element, const std::string& name)
{
    size_t count = element.GetName() == name ? 1 : 0;
    for (const NanoXML* child : element.GetChildren()) {
        count += CountElements(*child, name);
    }
    return count;
}

// The at calls throw on a wrong index, so a lost message or signal fails the test instead of
// reading past the list. The signal stays owned by the file.
const DbcSignal* SignalOf(const NetConfigDbcFile& file, size_t message, size_t signal)
{
    return file.GetMessageList().at(message)->GetSignalList().at(signal);
}

// Two comparisons back each other up: the models field by field, and the DBC text written from
// each. A field that one of them overlooks can still show up in the other.
TEST(DbcWorkspace, WholeModelComesBack)
{
    dbctest::Loaded original(kFullDbc);
    ASSERT_TRUE(original.result) << original.Log();
    TempFolder folder;
    ElementTrip trip(*original.file, folder.File("full.xml"));
    EXPECT_TRUE(trip.wellFormed);
    // Fatal, because the comparisons that follow say nothing about a database that was not read;
    // the log gives the cause.
    ASSERT_TRUE(trip.read) << trip.restored->GetLog();
    EXPECT_EQ(dbctest::DbcModelDifferences(*original.file, *trip.restored), "");

    ASSERT_TRUE(original->SaveAs(folder.File("a.dbc").c_str()));
    ASSERT_TRUE(trip.restored->SaveAs(folder.File("b.dbc").c_str()));
    EXPECT_EQ(dbctest::ReadBytes(folder.File("a.dbc")), dbctest::ReadBytes(folder.File("b.dbc")));
    EXPECT_TRUE(trip.streamedAsSaved);
}

// The element has the same bytes whether it is built as a tree or written
// straight into a file, and these bytes do not change.
TEST(DbcWorkspace, ElementBytesStayAsWorkspaceFilesHoldThem)
{
    const std::unique_ptr<NetConfigDbcFile> file = PinnedNetwork();
    // The tree gives the element alone, without a declaration line. The message identifier
    // 2147484200 is 2147483648 + 552, so it appears as Can_ID 552 with Extended true: the top bit
    // is split off into its own element.
    EXPECT_EQ(DbcWorkspace::WriteXml(*file)->Serialize(0, 0, 0), kPinnedElement);
    TempFolder folder;
    EXPECT_EQ(dbctest::StreamedElementBytes(*file, folder.File("pinned.xml")),
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n") + kPinnedElement);

    // Pinned bytes would be of little use if they could not be read, so the same network also
    // makes the round trip, with its odd characters and its undeclared nodes Ghost and Phantom.
    ElementTrip trip(*file, folder.File("trip.xml"));
    ASSERT_TRUE(trip.read) << trip.restored->GetLog();
    EXPECT_EQ(dbctest::DbcModelDifferences(*file, *trip.restored), "");
}

// The save notes of a file converted from a network (what its DBC form made
// up) stand last, in a "Save_notes" child written only when there are any,
// so the element of a file read from DBC text keeps its bytes; read back,
// they are the file's notes again, each with its subject: a message by its
// identifier and name, a signal by its message's identifier and its name, a
// node by its name.
TEST(DbcWorkspace, SaveNotesStandOnlyWhenThereAreAnyAndComeBack)
{
    using NoteSubject = NetConfigDbcFile::NoteSubject;
    // The pinned network is used so that the expected bytes are known but for the notes. It must
    // start without any, or the inserted text would not be the whole difference.
    const std::unique_ptr<NetConfigDbcFile> file = PinnedNetwork();
    ASSERT_TRUE(file->GetSaveNotes().empty());
    // A note given as text alone has no subject and is written without attributes. Its quotation
    // marks become references.
    file->AddSaveNote("the signal name \"1bit\" of message \"P\" is no DBC name: written as \"_1bit\"");
    file->AddSaveNote("a & <b>");
    // The identifier in a note keeps its extended bit, 2147484200, where the message's own Can_ID
    // is 552. The last field is the name as written in the DBC form, "Frame", and not the refused
    // "Frame 1" quoted in the text.
    file->AddSaveNote({"the message name \"Frame 1\" is no DBC name: written as \"Frame\"", NoteSubject::Message,
                       2147484200u, 0, "Frame"});
    // For a signal the identifier names its message and the last field names the signal, so the
    // element carries Message_id and Signal but no Message attribute.
    file->AddSaveNote({"the signal name \"Value 1\" of message \"Frame\" is no DBC name: written as \"Value\"",
                       NoteSubject::Signal, 2147484200u, 0, "Value"});
    // A node has no identifier; the zeros are placeholders and only the Node attribute is written.
    file->AddSaveNote(
        {"the node name \"Dash 1\" is no DBC name: written as \"Dash\"", NoteSubject::Node, 0, 0, "Dash"});
    // The expected text is the pinned element cut open before its closing tag, with the notes put
    // in between. The check on the ending makes sure that what is cut off is really that tag, so a
    // changed pinned text cannot shift the place unnoticed.
    const std::string pinned = kPinnedElement;
    const std::string closing = "</DBC>";
    ASSERT_EQ(pinned.substr(pinned.size() - closing.size()), closing);
    EXPECT_EQ(DbcWorkspace::WriteXml(*file)->Serialize(0, 0, 0),
              pinned.substr(0, pinned.size() - closing.size()) +
                  "   <Save_notes>\r\n"
                  "      <Note>the signal name &quot;1bit&quot; of message &quot;P&quot; is no DBC name: written as "
                  "&quot;_1bit&quot;</Note>\r\n"
                  "      <Note>a &amp; &lt;b&gt;</Note>\r\n"
                  "      <Note Message_id=\"2147484200\" Message=\"Frame\">the message name &quot;Frame 1&quot; is no "
                  "DBC name: written as &quot;Frame&quot;</Note>\r\n"
                  "      <Note Message_id=\"2147484200\" Signal=\"Value\">the signal name &quot;Value 1&quot; of "
                  "message &quot;Frame&quot; is no DBC name: written as &quot;Value&quot;</Note>\r\n"
                  "      <Note Node=\"Dash\">the node name &quot;Dash 1&quot; is no DBC name: written as "
                  "&quot;Dash&quot;</Note>\r\n"
                  "   </Save_notes>\r\n" +
                  closing);
    TempFolder folder;
    ElementTrip trip(*file, folder.File("notes.xml"));
    EXPECT_TRUE(trip.wellFormed);
    EXPECT_TRUE(trip.streamedAsSaved);
    ASSERT_TRUE(trip.read) << trip.restored->GetLog();
    // Compares the notes as they are told; the loop below then checks the fields behind them,
    // which could differ while the texts agree.
    EXPECT_EQ(trip.restored->CurrentSaveNotes(), file->CurrentSaveNotes());
    const std::vector<NetConfigDbcFile::SaveNote>& notes = file->GetSaveNotes();
    const std::vector<NetConfigDbcFile::SaveNote>& restored = trip.restored->GetSaveNotes();
    // The loop indexes both lists with one number, so a different length must end the test here.
    ASSERT_EQ(restored.size(), notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(notes[i].text);
        EXPECT_EQ(restored[i].text, notes[i].text);
        EXPECT_EQ(restored[i].subject, notes[i].subject);
        EXPECT_EQ(restored[i].messageId, notes[i].messageId);
        EXPECT_EQ(restored[i].messageIndex, notes[i].messageIndex);
        EXPECT_EQ(restored[i].written, notes[i].written);
        // The subjects named above exist in the network: message 2147484200 is Frame, Value is one
        // of its signals and Dash is a node. The restored notes must therefore still count as
        // current against the restored database.
        EXPECT_TRUE(trip.restored->IsCurrent(restored[i]));
    }
    EXPECT_EQ(dbctest::DbcModelDifferences(*file, *trip.restored), "");
}

// Names the fields one by one where WholeModelComesBack compares everything at once. It checks the
// restored side against constants, so it does not depend on the comparison helper.
TEST(DbcWorkspace, FieldsTheOlderFormLostComeBack)
{
    dbctest::Loaded original(kFullDbc);
    TempFolder folder;
    ElementTrip trip(*original.file, folder.File("full.xml"));
    ASSERT_TRUE(trip.read);
    const NetConfigDbcFile& restored = *trip.restored;

    const DbcMessage& extended = *restored.GetMessageList().at(0);
    EXPECT_TRUE(extended.IsExtendedId());
    // The identifier comes back with its top bit set, joined again from Can_ID and Extended.
    EXPECT_EQ(extended.GetId(), 2147484200u);
    // Engine and Gateway, from the BO_TX_BU_ statement; the sender in the BO_ line alone would
    // give one.
    EXPECT_EQ(extended.GetTransmittersCount(), 2u);

    const DbcSignal& value = *SignalOf(restored, 0, 2);
    // Compared exactly, since the number must survive to the last bit. With the six decimals of
    // "%f", 1E-007 would have become 0.000000.
    EXPECT_EQ(value.GetFactor(), 1e-7);
    // The text is kept besides the number: a three-digit exponent cannot be had back from the
    // value 1e-7 alone.
    EXPECT_STREQ(value.GetFactorText(), "1E-007");
    EXPECT_TRUE(value.IsFactorExponential());
    EXPECT_EQ(value.GetMaximum(), 1.7976931348623157E+308);
    // The C of the unit is written as \x43 because it is itself a hexadecimal digit: "\xB0C" would
    // be read as one longer escape.
    EXPECT_STREQ(value.GetUnit(), "\xB0\x43");
    EXPECT_TRUE(value.IsMultiplexedSignal());
    EXPECT_EQ(value.GetMultiplexValue(), 2);
    // "m1M" is both at once, a signal multiplexed by value 1 and a multiplexor for others, so a
    // single kind of multiplexing could not carry it.
    EXPECT_STREQ(SignalOf(restored, 0, 1)->GetMultiplexIndicator(), "m1M");
    EXPECT_TRUE(SignalOf(restored, 0, 3)->HasExtendedValueType());
    EXPECT_EQ(SignalOf(restored, 0, 3)->GetExtendedValueType(), DbcExtendedValueType::Float32);

    const DbcEnvironmentVariable& volume = *restored.GetEnvironmentVariableList().at(0);
    EXPECT_STREQ(volume.GetUnit(), "dB");
    // The full keyword matters: its 8000 is a part that the access type by itself does not tell.
    EXPECT_STREQ(volume.GetAccessTypeKeyword(), "DUMMY_NODE_VECTOR8000");
    EXPECT_TRUE(restored.GetEnvironmentVariableList().at(1)->IsDataVariable());
    // The 4 comes from the ENVVAR_DATA_ statement and not from the EV_ line, which gives no size.
    EXPECT_EQ(restored.GetEnvironmentVariableList().at(1)->GetDataSize(), 4u);

    EXPECT_STREQ(restored.GetDbcVersion(), "1.2 <beta>");
    // NS_DESC_, CM_ and BA_DEF_, the three names listed under NS_.
    EXPECT_EQ(restored.GetNewSymbolsCount(), 3u);
    ASSERT_NE(restored.GetBitTiming(), nullptr);
    // From "BS_: 500 : 12 , 34", where the last number is the second timing register.
    EXPECT_EQ(restored.GetBitTiming()->GetBtr2(), 34u);
    // SG_MUL_VAL_ is the one statement of the text that is kept as it stands. It must survive the
    // workspace, or saving as DBC afterwards would lose it.
    ASSERT_EQ(restored.GetKeptStatements().size(), 1u);
    EXPECT_EQ(restored.GetKeptStatements()[0].keyword, "SG_MUL_VAL_");

    // Values stay with their owners; the file's signal list is rebuilt, so
    // the signals' comments and values are written again.
    EXPECT_EQ(restored.GetAttributesCount(), 1u);
    // Four signals of the first message and one of the second. The element stores signals only
    // under their messages, so this flat list has to be filled while reading.
    EXPECT_EQ(restored.GetSignalsCount(), 5u);
    const DbcSignal& speed = *SignalOf(restored, 1, 0);
    EXPECT_STREQ(speed.GetComment(), "\xE4<y comment");
    // Fatal, since the next line goes through the pointer.
    ASSERT_NE(speed.FindAttributeByName("GenSigStartValue"), nullptr);
    EXPECT_STREQ(speed.FindAttributeByName("GenSigStartValue")->GetValue(), "1.5");
    EXPECT_STREQ(restored.GetNodeList().at(0)->GetComment(), "  leading and trailing  ");
}

// In memory a relation value is listed both by its node and by its target. The element holds it
// once, under the node, and reading has to set up the link to the target again.
TEST(DbcWorkspace, RelationValuesAreStoredOnceUnderTheirNode)
{
    dbctest::Loaded original(kFullDbc);
    std::unique_ptr<NanoXML> element = DbcWorkspace::WriteXml(*original.file);
    EXPECT_EQ(CountElements(*element, "NodeTxMsgRelAttribute"), 1u);
    EXPECT_EQ(CountElements(*element, "NodeRxSigRelAttribute"), 1u);
    EXPECT_EQ(CountElements(*element, "NodeEnvVarRelAttribute"), 1u);
    // Engine is the first node and has two values: its own NodeLayer of 3 and the relation value
    // TxRel to message 100.
    const NanoXML* engine = element->FindChild(std::string("Nodes"))->GetChild(0);
    ASSERT_NE(engine->FindChild(std::string("Attributes")), nullptr);
    EXPECT_EQ(engine->FindChild(std::string("Attributes"))->GetChildCount(), 2u);

    NetConfigDbcFile restored;
    ASSERT_TRUE(DbcWorkspace::ReadXml(restored, *element));
    const DbcNode& node = *restored.GetNodeList().at(0);
    ASSERT_EQ(node.GetAttributesCount(), 2u);
    // Index 1, because the node's plain value comes first and the relation value after it. The
    // cast also proves that the kind of relation came back and not just a name and a value.
    const auto* relation = dynamic_cast<const DbcNodeTxMsgRelAttribute*>(node.GetAttributeList()[1]);
    ASSERT_NE(relation, nullptr);
    const DbcMessage* plain = restored.GetMessageList().at(1);
    // Compares addresses: the relation must point to the message object of the restored database,
    // not to one of the original or to a copy. Nodes are read before messages, so this link cannot
    // be complete until the messages are there.
    EXPECT_EQ(relation->GetTargetMessage(), plain);
    // The message lists its own value and the relation value of its node.
    EXPECT_EQ(plain->GetAttributesCount(), 2u);
    // Real has no value of its own, so its single entry is the relation value held by Gateway.
    EXPECT_EQ(SignalOf(restored, 0, 3)->GetAttributesCount(), 1u);
    // Volume lists its own EvKind and the relation value EvRel held by Dash.
    EXPECT_EQ(restored.GetEnvironmentVariableList().at(0)->GetAttributesCount(), 2u);
}

// An XML name may not begin with a digit, so the number of a value description stands in an
// attribute and each element is called Value.
TEST(DbcWorkspace, ValueDescriptionsStandUnderValidNames)
{
    dbctest::Loaded original(kFullDbc);
    std::unique_ptr<NanoXML> element = DbcWorkspace::WriteXml(*original.file);
    const NanoXML* values =
        element->FindChild(std::string("Value_tables"))->GetChild(0)->FindChild(std::string("Values"));
    ASSERT_EQ(values->GetChildCount(), 3u);
    EXPECT_EQ(values->GetChild(0)->GetName(), "Value");
    // The DBC text gives Gear as 3, 2, 0, while the element lists the values in ascending order: 0
    // comes first and 3 last.
    EXPECT_EQ(values->GetChild(0)->GetAttribute("Number"), "0");
    EXPECT_EQ(values->GetChild(2)->GetAttribute("Number"), "3");
    EXPECT_EQ(values->GetChild(2)->GetText(), "Drive");
    // The signal's -1 keeps its sign.
    const NanoXML* speed = element->FindChild(std::string("Messages"))
                               ->GetChild(1)
                               ->FindChild(std::string("Signals"))
                               ->GetChild(0)
                               ->FindChild(std::string("Values"));
    // The sign also decides the order: the text names 0 before -1, yet -1 is child 0 here.
    EXPECT_EQ(speed->GetChild(0)->GetAttribute("Number"), "-1");
}

// Texts of any bytes come back equal from a file that xmllint accepts.
TEST(DbcWorkspace, TextsOfAnyBytesComeBackEqual)
{
    // The mixes of references, such as "&amp;" inside a plain text, would change if encoding or
    // decoding ran twice. Line ends and outer blanks are what an XML reader may alter. The lone
    // \xC3 and \xFF are not valid UTF-8 and must stay single bytes. The text with a zero byte
    // gives its length, 13, because a plain string literal would end after "nul ".
    const std::vector<std::string> texts = {
        "\xE4<",
        "a & b &amp; &lt; &&lltt;;",
        "\"quoted\" and 'single'",
        "  padded\t",
        "\r\nline one\r\nline two\r\n",
        std::string("nul \0 and \x01\x1F\x7F", 13),
        "]]> <![CDATA[ x ]]>",
        "UTF-8 \xC3\xA4 and a lone \xC3 byte \xFF",
        "<Tag attribute=\"1\"/> / = ? !",
        " ",
        "",
    };
    TempFolder folder;
    // Each text goes through every kind of place at once: network comment and name, node name and
    // comment, value table name and value description. The index names the file, so a failing case
    // can be told by its number.
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        NetConfigDbcFile original;
        original.SetComment(text);
        original.SetNetworkName(text);
        // The node is built with the handler of the file it is going to join, so it must not be
        // given to another one. AddNode then takes the node over.
        auto node = std::make_unique<DbcNode>(original.MakeRelationAttributeHandler());
        node->SetName(text);
        node->SetComment(text);
        original.AddNode(std::move(node));
        auto table = std::make_unique<DbcValueTable>();
        table->SetName(text);
        table->SetValueDescription(7, text);
        original.AddValueTable(std::move(table));

        // Writes and reads through a real file, because encoding, line ends and the declaration
        // matter only there.
        ElementTrip trip(original, folder.File("text" + std::to_string(i) + ".xml"));
        EXPECT_TRUE(trip.wellFormed) << "case " << i;
        EXPECT_TRUE(trip.streamedAsSaved) << "case " << i;
        ASSERT_TRUE(trip.read) << "case " << i << ": " << trip.restored->GetLog();
        // Compared as a string with a length, so bytes behind a zero byte count. The network name
        // below is compared as a C string instead, which for the text with the zero byte means
        // only "nul ".
        EXPECT_EQ(trip.restored->GetCommentText(), text) << "case " << i;
        // The network name is kept as a C string.
        EXPECT_STREQ(trip.restored->GetNetworkName(), text.c_str()) << "case " << i;
        ASSERT_EQ(trip.restored->GetNodeList().size(), 1u) << "case " << i;
        EXPECT_EQ(trip.restored->GetNodeList()[0]->GetNameText(), text) << "case " << i;
        EXPECT_EQ(trip.restored->GetNodeList()[0]->GetCommentText(), text) << "case " << i;
        ASSERT_EQ(trip.restored->GetValueTableList().size(), 1u) << "case " << i;
        // The table has one description, stored under the value 7, so it stands at index 0.
        EXPECT_EQ(std::string(trip.restored->GetValueTableList()[0]->GetValueDescriptions().GetTextView(0)), text)
            << "case " << i;
    }
}

TEST(DbcWorkspace, NumbersComeBackBitForBit)
{
    const double numbers[] = {1e-7, 0.1, -0.0, 1.7976931348623157e308, 4.9e-324, 123456789.123456789,
                              -40, 3.0000000000000004};
    for (const double number : numbers) {
        NetConfigDbcFile original;
        // The file takes the message over and returns the pointer, which stays good for setting up
        // the signal below.
        DbcMessage* message = original.AddMessage(std::make_unique<DbcMessage>());
        auto owned = std::make_unique<DbcSignal>();
        // The last two arguments are the decimals and the exponent form for display. They must not
        // limit what is stored: 0.1 with 0 decimals, as in the maximum below, still has to come
        // back as 0.1.
        owned->SetNumber(DbcSignal::Factor, number, 7, false);
        owned->SetNumber(DbcSignal::Maximum, number, 0, true);
        // Set before the pointer is moved from. The signal is then owned by its message, and the
        // pointer that AddSignal returns enters it in the file's own signal list as well.
        owned->SetMessage(message);
        original.AddSignal(message->AddSignal(std::move(owned)));
        auto variable = std::make_unique<DbcEnvironmentVariable>();
        // Variables take another road than signals, with no decimals or exponent flag, so they get
        // the same numbers to cover their writing too.
        variable->SetMinimum(number);
        variable->SetInitialValue(number);
        original.AddEnvironmentVariable(std::move(variable));

        NetConfigDbcFile restored;
        ASSERT_TRUE(DbcWorkspace::ReadXml(restored, *DbcWorkspace::WriteXml(original))) << restored.GetLog();
        EXPECT_EQ(dbctest::DbcModelDifferences(original, restored), "") << number;
    }
}

// The form the workspace files had before: "%f" numbers, texts encoded with
// named entities, value descriptions named by their value, every attribute
// value among the network's and each relation value twice.
const char* const kOlderForm =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<DBC>\r\n"
    "   <Network_name>Old</Network_name>\r\n"
    "   <Nodes>\r\n"
    "      <Node><Name>Engine</Name><Description_text>Motor &auml;&lt;</Description_text></Node>\r\n"
    "      <Node><Name>Dash</Name><Description_text/></Node>\r\n"
    "   </Nodes>\r\n"
    "   <Value_tables>\r\n"
    "      <Value_table><Name>Gear</Name><Values><0>Park</0><12>Drive &gt; 1</12></Values></Value_table>\r\n"
    "   </Value_tables>\r\n"
    "   <Messages>\r\n"
    "      <Message><Can_ID>100</Can_ID><Name>Plain</Name><Size>2</Size><Transmitter>Dash</Transmitter>"
    "<Description_text/><Signals><Signal><Name>Speed</Name><Start_bit>0</Start_bit><Size>16</Size>"
    "<Byte_order>littleEndian</Byte_order><Value_type>unsignedType</Value_type><Factor>0.010000</Factor>"
    "<Offset>0.000000</Offset><Minimum>0.000000</Minimum><Maximum>655.350000</Maximum><Unit>km/h</Unit>"
    "<Receivers><Receiver>Engine</Receiver></Receivers><Description_text>Sp&auml;ed</Description_text>"
    "<Values><0>Stop</0><4294967295>Invalid</4294967295></Values></Signal></Signals><Signal_groups/>"
    "</Message>\r\n"
    "   </Messages>\r\n"
    "   <Environment_variables>\r\n"
    "      <Environment_variable><Name>Volume</Name><Type>float</Type><Minimum>0.000000</Minimum>"
    "<Maximum>100.000000</Maximum><Initial_value>5.000000</Initial_value><ID>7</ID>"
    "<Access_type>unrestricted</Access_type><Access_nodes><Access_node>Dash</Access_node></Access_nodes>"
    "<Description_text/><Values><1>Loud</1></Values></Environment_variable>\r\n"
    "   </Environment_variables>\r\n"
    "   <Description_text>Net &amp; more</Description_text>\r\n"
    "   <Attribute_definitions>\r\n"
    "      <Attribute_definition><Name>DBName</Name><Object_type>network</Object_type>"
    "<Value_type>string</Value_type><Relation>false</Relation><Default_value/></Attribute_definition>\r\n"
    "      <Attribute_definition><Name>GenMsgCycleTime</Name><Object_type>message</Object_type>"
    "<Value_type>integer</Value_type><Relation>false</Relation><Minimum>0</Minimum><Maximum>65535</Maximum>"
    "<Default_value>0</Default_value></Attribute_definition>\r\n"
    "      <Attribute_definition><Name>TxRel</Name><Object_type>nodeTxMessage</Object_type>"
    "<Value_type>integer</Value_type><Relation>true</Relation><Minimum>0</Minimum><Maximum>100</Maximum>"
    "<Default_value>5</Default_value></Attribute_definition>\r\n"
    "   </Attribute_definitions>\r\n"
    "   <Attributes>\r\n"
    "      <Attribute><Name>DBName</Name><Value>Old</Value></Attribute>\r\n"
    "      <NodeTxMsgRelAttribute><Name>TxRel</Name><Node_name>Engine</Node_name><Tx_msg_id>100</Tx_msg_id>"
    "<Value>7</Value></NodeTxMsgRelAttribute>\r\n"
    "      <Attribute><Name>GenMsgCycleTime</Name><Value>20</Value></Attribute>\r\n"
    "      <NodeTxMsgRelAttribute><Name>TxRel</Name><Node_name>Engine</Node_name><Tx_msg_id>100</Tx_msg_id>"
    "<Value>7</Value></NodeTxMsgRelAttribute>\r\n"
    "   </Attributes>\r\n"
    "</DBC>";

// Files in this form exist and must go on loading, so kOlderForm is a fixed text and is not made
// by the present writer, which no longer produces it.
TEST(DbcWorkspace, OlderFormStillLoads)
{
    TempFolder folder;
    const std::string path = folder.Write("old.xml", kOlderForm);
    NanoXML parsed;
    // Here the parsed object is itself the "DBC" element, the root of the file, and can be handed
    // to ReadXml as it is.
    ASSERT_TRUE(parsed.LoadFile(path.c_str()));
    NetConfigDbcFile restored;
    ASSERT_TRUE(DbcWorkspace::ReadXml(restored, parsed)) << restored.GetLog();

    EXPECT_STREQ(restored.GetNetworkName(), "Old");
    EXPECT_EQ(restored.GetCommentText(), "Net & more");
    // The named entity for a-umlaut becomes the single byte \xE4, the form texts have in a DBC
    // file, and not two bytes of UTF-8.
    EXPECT_EQ(restored.GetNodeList().at(0)->GetCommentText(), "Motor \xE4<");
    const DbcValueTable& gear = *restored.GetValueTableList().at(0);
    // In this form the element name is the value: the child named 12 is the description for 12.
    // The parser has to let such names through although they are not valid XML.
    ASSERT_EQ(gear.GetValueDescriptionsCount(), 2u);
    EXPECT_STREQ(gear.FindValueDescription(12), "Drive > 1");

    const DbcMessage& plain = *restored.GetMessageList().at(0);
    // The transmitter is found by its name: Dash is the second node of the list.
    EXPECT_EQ(plain.GetSenderNode(), restored.GetNodeList().at(1));
    const DbcSignal& speed = *plain.GetSignalList().at(0);
    EXPECT_EQ(speed.GetFactor(), 0.01);
    // The older form wrote six decimals, "0.010000". Zeros at the end say nothing about the
    // precision, so 2 is what is left; "655.350000" gives 2 in the same way.
    EXPECT_EQ(speed.GetFactorPrecision(), 2u);
    EXPECT_EQ(speed.GetMaximumPrecision(), 2u);
    // The e and d are written as escapes because both are hexadecimal digits and would otherwise
    // be drawn into \xE4.
    EXPECT_STREQ(speed.GetComment(), "Sp\xE4\x65\x64");
    // A negative value stood there as an unsigned 32-bit number, so -1 was written as 4294967295.
    // Looking it up by that number must find it.
    EXPECT_STREQ(speed.FindValueDescription(0xFFFFFFFFu), "Invalid");
    EXPECT_EQ(speed.GetReceiversCount(), 1u);
    EXPECT_EQ(restored.GetSignalsCount(), 1u);
    EXPECT_EQ(restored.GetEnvironmentVariableList().at(0)->GetInitialValue(), 5.0);
    // The element holds only the word "unrestricted" with the type float, and the DBC keyword has
    // to be worked out from them.
    EXPECT_STREQ(restored.GetEnvironmentVariableList().at(0)->GetAccessTypeKeyword(), "DUMMY_NODE_VECTOR0");

    // The older form did not say whose plain values were whose: they stay at
    // network level. Its relation value, written twice, is read once and
    // belongs to its node.
    EXPECT_EQ(restored.GetAttributesCount(), 2u);
    const DbcNode& engine = *restored.GetNodeList().at(0);
    // One, although the element has the same relation value twice: the repetition is recognised
    // and dropped. It moved from the network's list to Engine, which its Node_name names.
    ASSERT_EQ(engine.GetAttributesCount(), 1u);
    const auto* relation = dynamic_cast<const DbcNodeTxMsgRelAttribute*>(engine.GetAttributeList()[0]);
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->GetTargetMessage(), &plain);
    // Just the relation value. In the present form a message also lists its own cycle time, but
    // here that value did not say which message it was for and stayed with the network.
    EXPECT_EQ(plain.GetAttributesCount(), 1u);
    EXPECT_TRUE(relation->IsRelation());
}

// One piece that cannot be read, placed between two that can. The piece of the log line is long
// enough to show that the report says which object or value it is about.
struct LeftOutCase {
    const char* name;
    const char* content; // children of the "DBC" element besides the network name
    const char* logged;  // a piece of the log line
};

// The cases cover unknown element names, names that refer to nothing, texts that are no number,
// and elements in the wrong place. "300" for a size is a proper number and is still refused, so
// the range is checked as well as the digits.
const LeftOutCase kLeftOutCases[] = {
    {"unknown node element", "<Nodes><Node><Name>A</Name></Node><Bogus/></Nodes>", "\"Bogus\""},
    {"receiver without node",
     "<Messages><Message><Name>M</Name><Signals><Signal><Name>S</Name><Receivers><Receiver>Nobody</Receiver>"
     "</Receivers></Signal></Signals></Message></Messages>",
     "signal \"S\" of message \"M\": the receiver \"Nobody\" names no node"},
    {"start bit no number",
     "<Messages><Message><Name>M</Name><Signals><Signal><Name>S</Name><Start_bit>abc</Start_bit></Signal>"
     "</Signals></Message></Messages>",
     "\"Start_bit\" holds \"abc\""},
    {"size too large", "<Messages><Message><Name>M</Name><Size>300</Size></Message></Messages>",
     "\"Size\" holds \"300\""},
    {"value description without value",
     "<Value_tables><Value_table><Name>T</Name><Values><Twelve>x</Twelve></Values></Value_table></Value_tables>",
     "value table \"T\": the value description \"Twelve\""},
    {"unknown attribute element", "<Attributes><Weird/></Attributes>", "\"Weird\""},
    {"group member missing",
     "<Messages><Message><Name>M</Name><Signal_groups><Signal_group><Name>G</Name><Signals><Signal>Ghost</Signal>"
     "</Signals></Signal_group></Signal_groups></Message></Messages>",
     "\"Ghost\" names no signal"},
    {"transmitter without node",
     "<Messages><Message><Name>M</Name><Transmitter>Ghost</Transmitter></Message></Messages>",
     "the transmitter \"Ghost\" names no node"},
    {"relation value outside its node",
     "<Messages><Message><Name>M</Name><Attributes><NodeTxMsgRelAttribute><Name>R</Name></NodeTxMsgRelAttribute>"
     "</Attributes></Message></Messages>",
     "stands outside its node"},
};

// Reading goes on after a bad piece, so the return value and the content say different things:
// false means that something was left out, not that the database is empty.
TEST(DbcWorkspace, PiecesThatCannotBeReadAreReportedAndTheRestIsRead)
{
    for (const LeftOutCase& test : kLeftOutCases) {
        // One good element stands before the bad piece and one behind it. The comment coming back
        // is the proof that reading went on past the failure.
        const std::string text = std::string("<DBC Format=\"2\"><Network_name>Kept</Network_name>") + test.content +
                                 "<Description_text>Also kept</Description_text></DBC>";
        // Parses the text into the children of a nameless element, so the "DBC" element is child
        // 0. The count check guards against a test text that is itself malformed, which would fail
        // for the wrong reason.
        NanoXML parsed("", text.c_str(), 1);
        ASSERT_EQ(parsed.GetChildCount(), 1u) << test.name;
        NetConfigDbcFile restored;
        EXPECT_FALSE(DbcWorkspace::ReadXml(restored, *parsed.GetChild(0))) << test.name;
        // Looks for a part of the log only, so the wording around it may change without breaking
        // every case.
        EXPECT_NE(std::string(restored.GetLog()).find(test.logged), std::string::npos)
            << test.name << ": " << restored.GetLog();
        EXPECT_STREQ(restored.GetNetworkName(), "Kept") << test.name;
        EXPECT_EQ(restored.GetCommentText(), "Also kept") << test.name;
    }
}

// The multiplexing and encoding fields of a signal: the form written now
// leaves out what reading then supplies; the form before read a missing
// element as the value of a new signal, and still does.
struct SignalFieldsCase {
    const char* name;
    // Goes into the Format attribute. It decides what a missing element means, so equal fields
    // under "2" and "3" can give different signals.
    const char* form;
    const char* fields; // elements of the signal behind its name
    // A single blank and an empty text are different results: form 3 supplies the blank for a
    // signal that is not multiplexed, while form 2 leaves the indicator empty as on a new signal.
    const char* indicator;
    DbcMultiplexType type;
    // Needed beside the type because the enumerator NotMultiplexed also stands for a type that was
    // never set. Only the name tells the two apart: "notMultiplexed" against an empty one.
    const char* typeName;
    // When form 3 leaves the flag out, it is true if the signal has a unit or value descriptions.
    // When form 2 leaves it out, it is false, even with a unit.
    bool hasEncoding;
};

// The first three rows differ only in what the flag is derived from: nothing gives false, the unit
// km gives true, and a value description without a unit gives true. "Form 2, all left out" has the
// same km and gives false. The rows with written fields show that a written value wins over what
// would be supplied, as with false beside a unit. An element that is present but empty is not the
// same as a missing one: it restores the never-set state.
const SignalFieldsCase kSignalFieldsCases[] = {
    {"form 3, all left out, no unit", "3", "", " ", DbcMultiplexType::NotMultiplexed, "notMultiplexed", false},
    {"form 3, all left out, a unit", "3", "<Unit>km</Unit>", " ", DbcMultiplexType::NotMultiplexed,
     "notMultiplexed", true},
    {"form 3, all left out, values", "3", "<Values><Value Number=\"1\">On</Value></Values>", " ",
     DbcMultiplexType::NotMultiplexed, "notMultiplexed", true},
    {"form 3, written values", "3",
     "<Unit>km</Unit><Multiplex_indicator>m2</Multiplex_indicator><Multiplex_type>2</Multiplex_type>"
     "<Has_encoding>false</Has_encoding>",
     "m2", DbcMultiplexType::MultiplexedSignal, "multiplexedSignal", false},
    {"form 3, never set", "3",
     "<Multiplex_indicator></Multiplex_indicator><Multiplex_type></Multiplex_type><Has_encoding>true</Has_encoding>",
     "", DbcMultiplexType::NotMultiplexed, "", true},
    {"form 2, all left out", "2", "<Unit>km</Unit>", "", DbcMultiplexType::NotMultiplexed, "", false},
    {"form 2, written values", "2",
     "<Multiplex_indicator>&#x20;</Multiplex_indicator><Multiplex_type>0</Multiplex_type>"
     "<Has_encoding>true</Has_encoding>",
     " ", DbcMultiplexType::NotMultiplexed, "notMultiplexed", true},
};

// Works on text made by hand, not on the writer's output, so that the reader's defaults are tested
// by themselves. The writer's half of the agreement is in
// SignalFieldsHoldingTheirDefaultsAreLeftOut; the two have to be changed together.
TEST(DbcWorkspace, SignalFieldsLeftOutAreSuppliedByTheirForm)
{
    for (const SignalFieldsCase& test : kSignalFieldsCases) {
        const std::string text = std::string("<DBC Format=\"") + test.form +
                                 "\"><Messages><Message><Can_ID>1</Can_ID><Name>M</Name><Size>8</Size><Signals>"
                                 "<Signal><Name>S</Name>" +
                                 test.fields + "</Signal></Signals></Message></Messages></DBC>";
        NanoXML parsed("", text.c_str(), 1);
        ASSERT_EQ(parsed.GetChildCount(), 1u) << test.name;
        NetConfigDbcFile restored;
        // Left-out fields are no error in either form, so the read must succeed and not merely
        // fill in values.
        EXPECT_TRUE(DbcWorkspace::ReadXml(restored, *parsed.GetChild(0))) << test.name << ": " << restored.GetLog();
        ASSERT_EQ(restored.GetMessageList().size(), 1u) << test.name;
        const DbcSignal& signal = *SignalOf(restored, 0, 0);
        EXPECT_STREQ(signal.GetMultiplexIndicator(), test.indicator) << test.name;
        EXPECT_EQ(signal.GetMultiplexType(), test.type) << test.name;
        EXPECT_STREQ(signal.GetMultiplexTypeName(), test.typeName) << test.name;
        EXPECT_EQ(signal.HasEncoding(), test.hasEncoding) << test.name;
    }
}

// Leaving a field out is right only if the reader supplies the same value, so the test ends with a
// read and a full comparison and does not stop at counting elements.
TEST(DbcWorkspace, SignalFieldsHoldingTheirDefaultsAreLeftOut)
{
    // Three signals for three situations: Plain has a unit, Bare has neither unit nor values, and
    // Switch is a multiplexor.
    dbctest::Loaded original("BU_: A\n"
                             "BO_ 1 M: 8 A\n"
                             " SG_ Plain : 0|8@1+ (1,0) [0|255] \"km\" A\n"
                             " SG_ Bare : 8|8@1+ (1,0) [0|255] \"\" A\n"
                             " SG_ Switch M : 16|8@1+ (1,0) [0|255] \"\" A\n");
    ASSERT_TRUE(original.result) << original.Log();
    std::unique_ptr<NanoXML> element = DbcWorkspace::WriteXml(*original.file);
    // The reader supplies these defaults for form 3 only. If the writer left fields out under
    // another number, they would come back as never set.
    EXPECT_EQ(element->GetAttribute("Format"), "3");
    // Only the switch differs from the defaults: its indicator and type are written.
    EXPECT_EQ(CountElements(*element, "Multiplex_indicator"), 1u);
    EXPECT_EQ(CountElements(*element, "Multiplex_type"), 1u);
    // After parsing, the flags agree with what would be derived: true for Plain because of km,
    // false for the other two. None needs writing.
    EXPECT_EQ(CountElements(*element, "Has_encoding"), 0u);

    // A flag that differs from what the unit and values imply is written.
    DbcSignal& bare = *original.file->GetMessageList().at(0)->GetSignalList().at(1);
    // Bare has nothing that implies an encoding, so true is now the exception and must appear in
    // the element. The other two signals still write nothing, which gives a count of one.
    bare.SetHasEncoding(true);
    element = DbcWorkspace::WriteXml(*original.file);
    EXPECT_EQ(CountElements(*element, "Has_encoding"), 1u);

    NetConfigDbcFile restored;
    ASSERT_TRUE(DbcWorkspace::ReadXml(restored, *element)) << restored.GetLog();
    EXPECT_EQ(dbctest::DbcModelDifferences(*original.file, restored), "");
}

// A hand-edited element may write any field, number or attribute value with
// references: each is read as its decoded text.
TEST(DbcWorkspace, ReferencesInFieldsAndAttributesAreDecoded)
{
    // The references are placed where a reader might look at the raw text: inside numbers, in
    // attributes and in the middle of a word. &#x31;0 is 10, &#56; is the digit 8 given by its
    // decimal code, &#x34; is 4, &#x2D; is the minus sign and tr&#x75;e is true.
    const char* const element =
        "<DBC Format=\"3\"><Network_name>N</Network_name>"
        "<Nodes><Node><Name>A&amp;B</Name></Node></Nodes><Value_tables/>"
        "<Messages><Message><Can_ID>&#x31;0</Can_ID><Name>M</Name><Size>&#56;</Size>"
        "<Transmitter>A&amp;B</Transmitter><Signals><Signal><Name>S&lt;T</Name><Start_bit>&#x34;</Start_bit>"
        "<Size>8</Size><Byte_order>littleEndian</Byte_order><Value_type Character=\"&#x2D;\">signedType</Value_type>"
        "<Factor Text=\"1&amp;0\" Precision=\"&#x32;\" Exponential=\"tr&#x75;e\">&#x31;.5</Factor>"
        "<Offset>-&#x34;0</Offset><Unit>&#xB0;C</Unit>"
        "<Receivers><Receiver>A&amp;B</Receiver></Receivers>"
        "<Values><Value Number=\"&#x2D;1\">Minus &amp; one</Value><Value Number=\"2\">Two</Value></Values>"
        "</Signal></Signals></Message></Messages></DBC>";
    TempFolder folder;
    const std::string path = folder.Write("references.xml", element);
    NanoXML parsed;
    ASSERT_TRUE(parsed.LoadFile(path.c_str()));
    NetConfigDbcFile file;
    ASSERT_TRUE(DbcWorkspace::ReadXml(file, parsed)) << file.GetLog();
    ASSERT_EQ(file.GetMessageList().size(), 1u);
    const DbcMessage& message = *file.GetMessageList()[0];
    EXPECT_EQ(message.GetId(), 10u);
    EXPECT_EQ(message.GetSize(), 8u);
    ASSERT_NE(message.GetSenderNode(), nullptr);
    // Node name and transmitter are both written as A&amp;B. They match whether or not they are
    // decoded, so the decoded name is checked here as well.
    EXPECT_EQ(message.GetSenderNode()->GetNameText(), "A&B");
    ASSERT_EQ(message.GetSignalList().size(), 1u);
    const DbcSignal& signal = *message.GetSignalList()[0];
    EXPECT_EQ(signal.GetNameText(), "S<T");
    EXPECT_EQ(signal.GetStartBit(), 4u);
    // The character is given by a reference of six bytes. Taking the first byte of the raw
    // attribute would give the ampersand instead of the minus sign.
    EXPECT_EQ(signal.GetValueTypeChar(), '-');
    EXPECT_EQ(signal.GetFactor(), 1.5);
    // The text is independent of the number 1.5 and need not be numeric at all; it is kept as it
    // was written, after decoding.
    EXPECT_STREQ(signal.GetFactorText(), "1&0");
    EXPECT_EQ(signal.GetNumberPrecision(DbcSignal::Factor), 2u);
    EXPECT_TRUE(signal.IsNumberExponential(DbcSignal::Factor));
    EXPECT_EQ(signal.GetOffset(), -40.0);
    // No Text attribute stands on the offset, so its text is the decoded content itself.
    EXPECT_STREQ(signal.GetOffsetText(), "-40");
    // Two literals side by side keep the C out of the hexadecimal escape.
    EXPECT_EQ(signal.GetUnitText(), "\xB0" "C");
    ASSERT_EQ(signal.GetReceiverList().size(), 1u);
    ASSERT_EQ(signal.GetValueDescriptions().GetCount(), 2u);
    // The reference in the attribute gives -1, with its sign.
    EXPECT_EQ(signal.GetValueDescriptions().GetValue(0), -1);
    EXPECT_EQ(signal.GetValueDescriptions().GetTextView(0), "Minus & one");
}

// The name of the element is checked before its content. The log must quote the name that was
// found, so the user can tell which element went astray.
TEST(DbcWorkspace, AnotherElementIsRefused)
{
    NanoXML other("LDF", "", 0);
    NetConfigDbcFile restored;
    EXPECT_FALSE(DbcWorkspace::ReadXml(restored, other));
    EXPECT_NE(std::string(restored.GetLog()).find("\"LDF\""), std::string::npos);
}

// Many tests here rely on the comparison returning an empty text. This one shows that an empty
// text means equality and that the comparison does look at the fields of a signal.
TEST(DbcWorkspace, ComparisonSeesADifference)
{
    dbctest::Loaded original(kFullDbc);
    dbctest::Loaded changed(kFullDbc);
    // The factor of Speed goes from 0.01 to 0.02 and keeps its two decimals and plain form. One
    // changed field must give exactly one line, which is what counting the line ends checks.
    changed.file->GetMessageList()[1]->GetSignalList()[0]->SetNumber(DbcSignal::Factor, 0.02, 2, false);
    const std::string differences = dbctest::DbcModelDifferences(*original.file, *changed.file);
    EXPECT_EQ(std::count(differences.begin(), differences.end(), '\n'), 1) << differences;
}

} // namespace

// A value the element refuses is quoted with its control bytes shown by their
// codes: a line end cannot make a second line of the rest, a zero byte
// cannot end the log early, an escape cannot reach a terminal.
TEST(DbcWorkspace, QuotedValuesShowTheirControlBytes)
{
    // content is what stands inside the "DBC" element. quoted is the complete expected text, so
    // anything added or missing fails, unlike the partial search in the other tests on refused
    // pieces.
    struct Case {
        const char* name;
        const char* content;
        const char* quoted; // the log line, or the note as saves tell it
    };
    // The control bytes are given as references, since that is how they can get through the parser
    // into a value: &#10; becomes \x0A, &#13; becomes \x0D, &#0; becomes \x00 and &#27; becomes
    // \x1B. In the first case the words "ERROR: fake" would start a line of their own if the line
    // end were copied as it is. In the second, the message name that leads the line carries a
    // control byte too.
    const Case cases[] = {
        {"line end in a number",
         "<Messages><Message><Can_ID>q&#10;ERROR: fake</Can_ID><Name>M</Name></Message></Messages>",
         "ERROR: Workspace element \"DBC\": message \"M\": \"Can_ID\" holds \"q\\x0AERROR: fake\", which is no number "
         "from 0 to 4294967295; it was left out.\n"},
        {"zero byte in a number", "<Messages><Message><Can_ID>&#0;</Can_ID><Name>M&#13;</Name></Message></Messages>",
         "ERROR: Workspace element \"DBC\": message \"M\\x0D\": \"Can_ID\" holds \"\\x00\", which is no number from 0 "
         "to 4294967295; it was left out.\n"},
        {"zero byte in a name", "<Messages><Message><Can_ID>1</Can_ID><Name>M</Name><Transmitter>&#0;B</Transmitter>"
                                "</Message></Messages>",
         "ERROR: Workspace element \"DBC\": message \"M\": the transmitter \"\\x00B\" names no node; it was left "
         "out.\n"},
        {"escape in a note", "<Save_notes><Note>&#27;[31mred&#10;ERROR: fake</Note></Save_notes>",
         "\\x1B[31mred\\x0AERROR: fake"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempFolder folder;
        NanoXML parsed;
        ASSERT_TRUE(parsed.LoadFile(
            folder.Write("element.xml", std::string("<DBC Format=\"3\">") + test.content + "</DBC>").c_str()));
        NetConfigDbcFile file;
        // The result is not checked because it differs between the cases: a refused number makes
        // the read fail, while a note holding control bytes is accepted and merely shown with
        // codes.
        DbcWorkspace::ReadXml(file, parsed);
        const std::string log = file.GetLog();
        EXPECT_EQ(std::string(log.c_str()), log) << "no zero byte";
        // Three cases have no notes and are judged by their log. The last one is judged by the
        // note as it is told, since there the control bytes sit in a text that was kept and not in
        // one that was refused.
        if (file.GetSaveNotes().empty()) {
            EXPECT_EQ(log, test.quoted);
        } else {
            EXPECT_EQ(file.CurrentSaveNotes(), std::vector<std::string>{test.quoted});
        }
    }
}
