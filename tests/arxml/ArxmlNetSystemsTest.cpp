// Small release-4 systems in forms the corpus lacks, loaded through
// NetConfig::LoadArxml, beside what an independent reader (cantools 43,
// non-strict) reads from the same text: each PDU found by its path, the sign
// of its signals' base types, composite PDUs whose parts have PDU triggerings
// of their own, a frame with two PDUs, a FlexRay cluster, who sends and
// receives what, one message per frame triggering, and multiplexing and
// CAN FD written as DBC.
#include "ArxmlSystemFixtures.h"

#include "support/TemporaryFolder.h"

#include "arxml/ArxmlFileFormat.h"
#include "arxml/NetConfigArxmlFile.h"
#include "dbc/DbcFileFormat.h"
#include "dbc/NetConfigDbcFile.h"
#include "quarvel/IArxmlPdu.h"
#include "quarvel/IDbcAttribute.h"
#include "quarvel/IDbcAttributeDefinition.h"
#include "quarvel/IDbcMessage.h"
#include "quarvel/IDbcSignal.h"
#include "quarvel/IDbcNode.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetMessage.h"
#include "quarvel/INetSignal.h"
#include "xml/NanoXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace arxmlsystem;

const NetFileFormats& Formats()
{
    static const NetFileFormats formats{ArxmlFileFormat()};
    return formats;
}

struct Loaded {
    NetConfig config{&Formats()};
    NetLoadResult result = NetLoadResult::Failed;
    std::string log;

    explicit Loaded(const std::string& text)
    {
        testsupport::TemporaryFolder folder;
        result = config.LoadArxml(folder.Write("system.arxml", text).c_str());
        NanoXML::TakeLog();
        log = config.GetLog();
    }
    const NetDataBase* Network(const char* name) const
    {
        for (size_t i = 0; i < config.GetDataBaseCount(); ++i) {
            if (std::string(config.GetNetDataBase(i)->GetName()) == name) {
                return config.GetNetDataBase(i);
            }
        }
        return nullptr;
    }
};

// A CAN message as both readers describe it: identifier (with "x" when
// extended), length, and its signals as "name:start:length:order:coding"
// (order I little endian, M big endian; coding u unsigned, s signed, f
// floating point) sorted by start bit and name.
std::string Describe(const INetMessage& message)
{
    const uint64_t id = message.GetId();
    std::string text = std::to_string(id & 0x7FFFFFFFu) + ((id & 0x80000000u) != 0 ? "x" : "") + " [" +
                       std::to_string(message.GetSize()) + "]";
    std::vector<std::pair<uint16_t, std::string>> signals;
    for (size_t i = 0; i < message.GetSignalCount(); ++i) {
        const INetSignal& signal = *message.GetSignal(i);
        const bool floating =
            signal.GetValueType() == NetValueType::Float32 || signal.GetValueType() == NetValueType::Float64;
        const char* coding = floating ? "f" : signal.GetSignType() == NetSignType::Signed ? "s" : "u";
        signals.emplace_back(signal.GetStartBit(),
                             std::string(signal.GetName()) + ":" + std::to_string(signal.GetStartBit()) + ":" +
                                 std::to_string(signal.GetBitSize()) + ":" +
                                 (signal.GetByteOrder() == NetByteOrder::BigEndian ? "M" : "I") + ":" + coding);
    }
    std::sort(signals.begin(), signals.end());
    for (const auto& signal : signals) {
        text += " " + signal.second;
    }
    return text;
}

std::vector<std::string> CanMessages(const NetConfig& config)
{
    std::vector<std::string> messages;
    for (size_t i = 0; i < config.GetDataBaseCount(); ++i) {
        const NetDataBase& database = *config.GetNetDataBase(i);
        if (database.GetProtocol() != NetProtocol::Can) {
            continue;
        }
        for (size_t m = 0; m < database.GetMessageCount(); ++m) {
            messages.push_back(Describe(*database.GetMessage(m)));
        }
    }
    return messages;
}

// An ARXML system written as DBC and read back: the save's log and the file.
struct DbcExport {
    testsupport::TemporaryFolder folder;
    std::string path;
    std::string saveLog;
    NetConfigDbcFile dbc;
};

// Loads the ARXML text, writes its network as DBC and reads that back into
// out. Call it through ASSERT_NO_FATAL_FAILURE.
void ExportAsDbc(const std::string& text, DbcExport& out)
{
    static const NetFileFormats formats{DbcFileFormat(), ArxmlFileFormat()};
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadArxml(out.folder.Write("system.arxml", text).c_str()), NetLoadResult::Ok);
    NanoXML::TakeLog();
    out.path = out.folder.File("system.dbc");
    ASSERT_TRUE(config.SaveDataBaseAsDbc(out.path.c_str(), 0)) << config.GetLog();
    out.saveLog = config.GetLog();
    ASSERT_TRUE(out.dbc.Load(out.path.c_str())) << out.dbc.GetLog();
    EXPECT_EQ(out.dbc.GetStatus(), DbcLoadStatus::Loaded) << out.dbc.GetLog();
}

// Each case: the CAN messages cantools 43 reads from the system (its
// message names are those of the frames, ours those of the PDUs, so names of
// messages are left out) and the lines our load logs.
TEST(ArxmlNetSystems, CanMessagesAsTheIndependentReaderReadsThem)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> messages;
        std::string log;
    };
    const Case cases[] = {
        // Two PDUs named P_ext, in the packages Pdu and Pdu2: two messages
        // (before: one of identifier 0x80000222 and 2 bytes, the 8-byte
        // extended frame lost).
        {"two PDUs of one name", TwoPdusOfOneName(),
         {"417001744x [8] S:0:8:I:u", "546 [2] S:0:16:I:u"},
         ""},
        // cantools reads 2C, 1C and SM as signed (as two's complement) and
        // IEEE754 as floating point; without base type a signal is unsigned.
        {"base-type encodings", SignalEncodings(),
         {"256 [8] S2C:0:16:I:s SNone:16:8:I:u S1C:24:8:I:s SSm:32:8:I:s SNoType:40:8:I:u",
          "257 [4] SFloat:0:32:I:f"},
         "Signal: S1C is signed in the encoding 1C: read as two's complement.\r\n"
         "Signal: SSm is signed in the encoding SM: read as two's complement.\r\n"},
        // One message with the static part, the selector and both
        // alternatives (before: four, three of them of identifier 0);
        // cantools names the selector FMux_selector1.
        {"multiplexed PDU whose parts have PDU triggerings", MultiplexedPduWithTriggeredParts(),
         {"64 [2] Static:0:3:I:u Hello:3:3:I:u World:3:2:I:u Selector:6:2:I:u"},
         ""},
        // One container message; the contained PDUs, placed by headers at run
        // time, are no messages of their own (before: three, two of
        // identifier 0); the log names each, as no message shows their
        // signals. cantools keeps them as the container's contained
        // messages, which a DBC file cannot hold.
        {"container PDU whose contents have PDU triggerings", ContainerPduWithTriggeredContents(), {"80 [16]"},
         "Pdu: C1 is contained in the container PDU Cont, placed by its header at run time: its 1 signal is in no "
         "message.\r\n"
         "Pdu: C2 is contained in the container PDU Cont, placed by its header at run time: its 1 signal is in no "
         "message.\r\n"},
        // cantools refuses the whole file ("a non-unique child node of type
        // PDU-TO-FRAME-MAPPING"), though a frame may map several PDUs: the
        // second PDU's signals stand 32 bits later (before: a message of
        // identifier 0 with the PDU's own bits).
        {"frame of two PDUs", FrameOfTwoPdus(), {"96 [8] F1:0:8:I:u S1:32:8:I:u S2:47:12:M:u"}, ""},
        {"frame of two PDUs, the second most significant byte first at bit 39", FrameOfTwoPdus("39", "BE"),
         {"96 [8] F1:0:8:I:u S1:32:8:I:u S2:47:12:M:u"},
         ""},
        // Off a byte boundary the second PDU's signals cannot be placed.
        {"frame of two PDUs, the second at bit 36", FrameOfTwoPdus("36"),
         {"96 [8] F1:0:8:I:u"},
         "Pdu: Second stands at bit 36 of frame: FTwo, off a byte boundary: its signals are left out of the "
         "frame.\r\n"},
        // One message per frame triggering, each with its own identifier
        // and format (before: one message 0x80000223, and 0x80000224).
        {"PDU in two frames", PduInTwoFrames(), {"417001744x [8] S:0:8:I:u", "547 [8] S:0:8:I:u"}, ""},
        {"frame with two triggerings", FrameWithTwoTriggerings(),
         {"417001744x [8] S:0:8:I:u", "548 [8] S:0:8:I:u"},
         ""},
        {"CAN FD frame", CanFdFrame(), {"512 [64] S:0:8:I:u", "256 [8] T:0:8:I:u"}, ""},
        // cantools reads the CAN cluster only.
        {"FlexRay cluster beside a CAN cluster", FlexRayBesideCan(), {"112 [1] A:0:8:I:u"},
         "Unknown cluster name: FLEXRAY-CLUSTER.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded(c.text);
        ASSERT_EQ(loaded.result, NetLoadResult::Ok);
        EXPECT_EQ(CanMessages(loaded.config), c.messages);
        EXPECT_EQ(loaded.log, c.log);
    }
}

// Who sends and receives each message: through frame ports, and through PDU
// groups that list the parts of a multiplexed PDU or the contents of a
// container (cantools: Sender sends, Receiver receives every signal). A
// receiving ECU lists the signals it receives.
TEST(ArxmlNetSystems, SendersAndReceivers)
{
    struct Case {
        const char* name;
        std::string text;
        const char* message;
        const char* sender;
        const char* receiver;
        size_t receivedSignals;
    };
    const Case cases[] = {
        {"multiplexed PDU, groups listing its parts", MultiplexedPduWithTriggeredParts(), "Mux", "Sender", "Receiver", 4},
        {"container PDU, groups listing its contents", ContainerPduWithTriggeredContents(), "Cont", "Sender", "Receiver",
         0},
        {"frame of two PDUs, frame ports", FrameOfTwoPdus(), "First", "Sender", "Receiver", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded(c.text);
        const NetDataBase* network = loaded.Network("Can");
        ASSERT_NE(network, nullptr);
        ASSERT_EQ(network->GetMessageCount(), 1u);
        const INetMessage& message = *network->GetMessage(0);
        EXPECT_STREQ(message.GetName(), c.message);
        ASSERT_NE(message.GetSender(), nullptr);
        EXPECT_STREQ(message.GetSender()->GetName(), c.sender);
        ASSERT_EQ(message.GetReceiverCount(), 1u);
        EXPECT_STREQ(message.GetReceiver(0)->GetName(), c.receiver);
        const INetEcu& sender = *network->FindEcuByName(c.sender);
        ASSERT_EQ(sender.GetTxMessageCount(), 1u);
        EXPECT_EQ(sender.GetTxMessage(0), &message);
        EXPECT_EQ(sender.GetRxMessageCount(), 0u);
        const INetEcu& receiver = *network->FindEcuByName(c.receiver);
        ASSERT_EQ(receiver.GetRxMessageCount(), 1u);
        EXPECT_EQ(receiver.GetRxMessage(0), &message);
        EXPECT_EQ(receiver.GetRxSignalCount(), c.receivedSignals);
        for (size_t i = 0; i < message.GetSignalCount(); ++i) {
            const INetSignal& signal = *message.GetSignal(i);
            ASSERT_EQ(signal.GetReceiverCount(), 1u) << signal.GetName();
            EXPECT_EQ(signal.GetReceiver(0), &receiver);
            EXPECT_EQ(receiver.FindRxSignalByName(signal.GetName()), &signal);
        }
    }
}

// The two PDUs named P_ext stay two messages, each with its own frame,
// signal and ECU link: /Ecus/Node sends the first and receives the second.
TEST(ArxmlNetSystems, TwoPdusOfOneNameKeepTheirFramesAndLinks)
{
    const Loaded loaded(TwoPdusOfOneName());
    const NetDataBase* network = loaded.Network("Can");
    ASSERT_NE(network, nullptr);
    ASSERT_EQ(network->GetMessageCount(), 2u);
    const INetMessage& extended = *network->GetMessage(0);
    const INetMessage& standard = *network->GetMessage(1);
    EXPECT_STREQ(extended.GetName(), "P_ext");
    EXPECT_STREQ(standard.GetName(), "P_ext");
    EXPECT_EQ(extended.GetId(), 0x18DAF110u | 0x80000000u);
    EXPECT_EQ(standard.GetId(), 0x222u);
    ASSERT_EQ(network->GetEcuCount(), 1u);
    const INetEcu& node = *network->GetEcu(0);
    EXPECT_EQ(extended.GetSender(), &node);
    EXPECT_EQ(extended.GetReceiverCount(), 0u);
    EXPECT_EQ(standard.GetSender(), nullptr);
    ASSERT_EQ(standard.GetReceiverCount(), 1u);
    EXPECT_EQ(standard.GetReceiver(0), &node);
    ASSERT_EQ(node.GetRxSignalCount(), 1u);
    EXPECT_EQ(node.GetRxSignal(0)->GetBitSize(), 16u);
}

// One ECU that sends both PDUs named P_ext lists both among its sent
// messages, not the first of the name.
TEST(ArxmlNetSystems, AnEcuSendsBothPdusOfOneName)
{
    std::string text = TwoPdusOfOneName();
    const std::string received = "/Ecus/Node/Conn/In";
    const size_t at = text.find(received, text.find("T2"));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, received.size(), "/Ecus/Node/Conn/Out");
    const Loaded loaded(text);
    const NetDataBase* network = loaded.Network("Can");
    ASSERT_NE(network, nullptr);
    ASSERT_EQ(network->GetMessageCount(), 2u);
    ASSERT_EQ(network->GetEcuCount(), 1u);
    const INetEcu& node = *network->GetEcu(0);
    ASSERT_EQ(node.GetTxMessageCount(), 2u);
    EXPECT_EQ(node.GetTxMessage(0), network->GetMessage(0));
    EXPECT_EQ(node.GetTxMessage(1), network->GetMessage(1));
    EXPECT_EQ(node.FindTxMessageById(0x222u), network->GetMessage(1));
    EXPECT_EQ(network->GetMessage(1)->GetSender(), &node);
}

// Written as DBC, the two messages named P_ext keep their frames; the second
// is written as P_ext_2, and the save says so.
TEST(ArxmlNetSystems, TwoPdusOfOneNameWrittenAsDbc)
{
    DbcExport written;
    ASSERT_NO_FATAL_FAILURE(ExportAsDbc(TwoPdusOfOneName(), written));
    EXPECT_EQ(written.saveLog,
              "Warning: " + written.path + ": the message name \"P_ext\" is taken: written as \"P_ext_2\"\n");
    const NetConfigDbcFile& dbc = written.dbc;
    ASSERT_EQ(dbc.GetMessagesCount(), 2u);
    EXPECT_STREQ(dbc.FindMessageById(0x18DAF110u | 0x80000000u)->GetName(), "P_ext");
    EXPECT_STREQ(dbc.FindMessageById(0x222)->GetName(), "P_ext_2");
    EXPECT_STREQ(dbc.FindMessageById(0x18DAF110u | 0x80000000u)->GetSender()->GetName(), "Node");
}

// Elements of one short name in two packages stay apart: two CAN clusters
// named Can make two networks, two ECU-INSTANCEs named Node on one cluster
// two ECUs, each sending its own PDU.
TEST(ArxmlNetSystems, ClustersAndEcusOfOneNameStayApart)
{
    const EcuSpec first{"Node", "CAN", {{"Out", "OUT"}}, {}};
    const std::string text = Autosar4(
        Package("Pdu", SignalPdu("P", "1", SignalMapping("M", "/Signals/A", "0")) +
                           SignalPdu("Q", "1", SignalMapping("M", "/Signals/A", "0"))) +
        Package("Signals", ISignal("A", "8", "/SystemSignals/A")) + Package("SystemSignals", SystemSignal("A")) +
        Package("Frames", CanFrame("FP", "1", {{"/Pdu/P"}}) + CanFrame("FQ", "1", {{"/Pdu/Q"}})) +
        Package("Ecus", EcuInstance(first, "/Ecus")) + Package("Ecus2", EcuInstance(first, "/Ecus2")) +
        Package("Cluster", Cluster("CAN", "Can", {"/Ecus/Node/Conn", "/Ecus2/Node/Conn"},
                                   CanFrameTriggering("TP", "/Frames/FP", "1", "STANDARD", {"/Ecus/Node/Conn/Out"}) +
                                       CanFrameTriggering("TQ", "/Frames/FQ", "2", "STANDARD", {"/Ecus2/Node/Conn/Out"}),
                                   PduTriggering("PTP", "/Pdu/P") + PduTriggering("PTQ", "/Pdu/Q"))) +
        Package("Cluster2", Cluster("CAN", "Can", {}, CanFrameTriggering("TP", "/Frames/FP", "3", "STANDARD"),
                                    PduTriggering("PTP", "/Pdu/P"))));
    const Loaded loaded(text);
    ASSERT_EQ(loaded.result, NetLoadResult::Ok);
    ASSERT_EQ(loaded.config.GetDataBaseCount(), 2u);
    const NetDataBase& one = *loaded.config.GetNetDataBase(0);
    const NetDataBase& two = *loaded.config.GetNetDataBase(1);
    EXPECT_STREQ(one.GetName(), "Can");
    EXPECT_STREQ(two.GetName(), "Can");
    EXPECT_EQ(CanMessages(loaded.config), (std::vector<std::string>{"1 [1] A:0:8:I:u", "2 [1] A:0:8:I:u", "3 [1] A:0:8:I:u"}));
    ASSERT_EQ(one.GetEcuCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const INetEcu& ecu = *one.GetEcu(i);
        EXPECT_STREQ(ecu.GetName(), "Node");
        ASSERT_EQ(ecu.GetTxMessageCount(), 1u);
        EXPECT_EQ(ecu.GetTxMessage(0), one.GetMessage(i));
    }
    EXPECT_EQ(loaded.log, "");
}

// On a CAN cluster that sends frames, a PDU with a PDU triggering that no
// frame carries is no message (before: one of identifier 0), with a line; a
// cluster that sends no frame at all keeps its PDUs as messages.
TEST(ArxmlNetSystems, APduNoFrameCarriesIsNoCanMessage)
{
    const std::string pdus = Package("Pdu", SignalPdu("P", "1", SignalMapping("M", "/Signals/A", "0")) +
                                                SignalPdu("Lonely", "1", SignalMapping("M", "/Signals/A", "0"))) +
                             Package("Signals", ISignal("A", "8", "/SystemSignals/A")) +
                             Package("SystemSignals", SystemSignal("A")) +
                             Package("Frames", CanFrame("FP", "1", {{"/Pdu/P"}}));
    const std::string triggerings = PduTriggering("PTP", "/Pdu/P") + PduTriggering("PTL", "/Pdu/Lonely");
    const Loaded framed(Autosar4(
        pdus + Package("Cluster", Cluster("CAN", "Can", {}, CanFrameTriggering("TP", "/Frames/FP", "5", "STANDARD"),
                                          triggerings))));
    EXPECT_EQ(CanMessages(framed.config), (std::vector<std::string>{"5 [1] A:0:8:I:u"}));
    EXPECT_EQ(framed.log, "Pdu: Lonely is carried by no frame of cluster: Can: no message of its own.\r\n");

    const Loaded unframed(Autosar4(pdus + Package("Cluster", Cluster("CAN", "Can", {}, "", triggerings))));
    EXPECT_EQ(CanMessages(unframed.config), (std::vector<std::string>{"0 [1] A:0:8:I:u", "0 [1] A:0:8:I:u"}));
    EXPECT_EQ(unframed.log, "");
}

// The ECU of a FlexRay channel's connector bears its ECU-INSTANCE's name
// (before: an empty name), in a network of no known protocol.
TEST(ArxmlNetSystems, FlexRayEcuHasItsName)
{
    const Loaded loaded(FlexRayBesideCan());
    const NetDataBase* flexRay = loaded.Network("Fr");
    ASSERT_NE(flexRay, nullptr);
    EXPECT_EQ(flexRay->GetProtocol(), NetProtocol::None);
    ASSERT_EQ(flexRay->GetEcuCount(), 1u);
    EXPECT_STREQ(flexRay->GetEcu(0)->GetName(), "FrNode");
    const NetDataBase* can = loaded.Network("Can");
    ASSERT_NE(can, nullptr);
    ASSERT_EQ(can->GetEcuCount(), 1u);
    EXPECT_STREQ(can->GetEcu(0)->GetName(), "CanNode");
}

// The sign shows in the signal's properties as the DBC model words it.
TEST(ArxmlNetSystems, SignOfTheBaseTypeInTheSignalProperties)
{
    const Loaded loaded(SignalEncodings());
    const NetDataBase* network = loaded.Network("Can");
    ASSERT_NE(network, nullptr);
    struct Case {
        const char* signal;
        NetSignType sign;
        const char* word;
    };
    const Case cases[] = {{"S2C", NetSignType::Signed, "signedType"},
                          {"SNone", NetSignType::Unsigned, "unsignedType"},
                          {"SNoType", NetSignType::Undefined, ""},
                          {"SFloat", NetSignType::Undefined, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        const INetSignal* signal = network->FindSignalByName(c.signal);
        ASSERT_NE(signal, nullptr);
        EXPECT_EQ(signal->GetSignType(), c.sign);
        const INetAttribute* word = signal->FindPropertyByName("Value Type");
        ASSERT_NE(word, nullptr);
        EXPECT_STREQ(word->GetValue(), c.word);
    }
    EXPECT_EQ(network->FindSignalByName("SFloat")->GetValueType(), NetValueType::Float32);
}

// A container PDU keeps its own LENGTH when a longer frame carries it; the
// message has the frame's size. A PDU of signals takes the frame's length.
TEST(ArxmlNetSystems, ContainerPduKeepsItsLengthInALongerFrame)
{
    std::string text = ContainerPduWithTriggeredContents();
    const std::string frameLength = "<FRAME-LENGTH>16</FRAME-LENGTH>";
    const size_t at = text.find(frameLength);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, frameLength.size(), "<FRAME-LENGTH>20</FRAME-LENGTH>");
    testsupport::TemporaryFolder folder;
    NetConfigArxmlFile file;
    ASSERT_TRUE(file.Load(folder.Write("system.arxml", text).c_str()));
    NanoXML::TakeLog();
    struct Case {
        const char* pdu;
        uint16_t length;
    };
    const Case cases[] = {{"Cont", 16}, {"C1", 4}, {"C2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdu);
        const IArxmlPdu* pdu = nullptr;
        for (size_t i = 0; i < file.GetPduCount(); ++i) {
            if (std::string(file.GetPdu(i)->GetName()) == c.pdu) {
                pdu = file.GetPdu(i);
            }
        }
        ASSERT_NE(pdu, nullptr);
        EXPECT_EQ(pdu->GetLength(), c.length);
    }
    const Loaded loaded(text);
    EXPECT_EQ(CanMessages(loaded.config), (std::vector<std::string>{"80 [20]"}));
}

// Written as DBC, a CAN FD frame carries the message attribute VFrameFormat
// with its definition, and the network the BusType "CAN FD", as DBC tools
// mark them (cantools reads the export: P_fd is_fd, P not); our DBC reader
// reads them back.
TEST(ArxmlNetSystems, CanFdFramesWrittenAsDbc)
{
    struct Case {
        const char* name;
        bool extended;
        uint32_t id;
        const char* format;
    };
    const Case cases[] = {{"standard", false, 0x200, "14"}, {"extended", true, 0x18DAF200u | 0x80000000u, "15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DbcExport written;
        ASSERT_NO_FATAL_FAILURE(ExportAsDbc(CanFdFrame(c.extended), written));
        const NetConfigDbcFile& dbc = written.dbc;
        const IDbcAttributeDefinition* definition = dbc.FindAttributeDefinitionByName("VFrameFormat");
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->GetValueType(), 4);
        ASSERT_EQ(definition->GetDefinitionValuesCount(), 16u);
        EXPECT_STREQ(definition->GetDefinitionValue(14), "StandardCAN_FD");
        EXPECT_STREQ(definition->GetDefinitionValue(15), "ExtendedCAN_FD");
        const IDbcMessage* fd = dbc.FindMessageById(c.id);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->GetSize(), 64u);
        ASSERT_NE(fd->FindAttributeByName("VFrameFormat"), nullptr);
        EXPECT_STREQ(fd->FindAttributeByName("VFrameFormat")->GetValue(), c.format);
        const IDbcMessage* classic = dbc.FindMessageById(0x100);
        ASSERT_NE(classic, nullptr);
        EXPECT_EQ(classic->FindAttributeByName("VFrameFormat"), nullptr);
        ASSERT_NE(dbc.FindAttributeByName("BusType"), nullptr);
        EXPECT_STREQ(dbc.FindAttributeByName("BusType")->GetValue(), "CAN FD");
    }
}

// Each alternative of a dynamic part may map a selector signal of its own
// over the selector field. The field is one switch, the first of them; a
// further signal over the same bits is left out with a line (before, it was
// written as a multiplexed signal over its own switch, "SelB m1", and
// cantools refused the export: "The signals SelB and SelA are overlapping").
// cantools (strict) reads the exports as listed. A selector signal over
// other bits is a signal of its alternative; one of another length over the
// field is no selector signal of the field. Both are written as before
// (cantools refuses both ARXML texts, an alternative without a selector
// signal of the field's position and length; of the exports it reads the
// first and refuses the second, "overlapping").
TEST(ArxmlNetSystems, SelectorSignalsOfTheAlternativesAreOneSwitch)
{
    struct Case {
        const char* name;
        std::vector<SelectorSignal> selectors;
        std::vector<std::string> signals; // name, DBC multiplex indicator, start bit and size
        std::string lines;
    };
    const auto leftOut = [](const char* signal, const char* part, const char* selector) {
        return std::string("Pdu: Mux: the selector signal ") + signal + " of " + part +
               " is left out: the selector field is one switch, " + selector + ".\r\n";
    };
    const Case cases[] = {
        {"one selector signal mapped by each alternative",
         {{"Selector"}, {"Selector"}},
         {"Static - 0|3", "Selector M 6|2", "Part0 m0 3|2", "Part1 m1 3|2"},
         ""},
        {"two over the same bits",
         {{"SelA"}, {"SelB"}},
         {"Static - 0|3", "SelA M 6|2", "Part0 m0 3|2", "Part1 m1 3|2"},
         leftOut("SelB", "Mux_1", "SelA")},
        {"three over the same bits",
         {{"SelA"}, {"SelB"}, {"SelC"}},
         {"Static - 0|3", "SelA M 6|2", "Part0 m0 3|2", "Part1 m1 3|2", "Part2 m2 3|2"},
         leftOut("SelB", "Mux_1", "SelA") + leftOut("SelC", "Mux_2", "SelA")},
        {"one of them mapped twice",
         {{"Selector"}, {"SelB"}, {"Selector"}},
         {"Static - 0|3", "Selector M 6|2", "Part0 m0 3|2", "Part1 m1 3|2", "Part2 m2 3|2"},
         leftOut("SelB", "Mux_1", "Selector")},
        {"the second over other bits",
         {{"SelA"}, {"SelB", "8"}},
         {"Static - 0|3", "SelA M 6|2", "Part0 m0 3|2", "SelB m1 8|2", "Part1 m1 3|2"},
         ""},
        {"the second of another length",
         {{"SelA"}, {"SelB", "6", "3"}},
         {"Static - 0|3", "SelA M 6|2", "Part0 m0 3|2", "SelB m1 6|3", "Part1 m1 3|2"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = MultiplexedPduWithSelectors(c.selectors);
        const Loaded loaded(text);
        EXPECT_EQ(loaded.log, c.lines);
        DbcExport written;
        ASSERT_NO_FATAL_FAILURE(ExportAsDbc(text, written));
        const IDbcMessage* message = written.dbc.FindMessageById(0x40);
        ASSERT_NE(message, nullptr);
        std::vector<std::string> signals;
        for (size_t i = 0; i < message->GetSignalsCount(); ++i) {
            const IDbcSignal& signal = *message->GetSignal(i);
            signals.push_back(std::string(signal.GetName()) + " " +
                              (signal.IsMultiplexerSwitch()   ? std::string("M")
                               : signal.IsMultiplexedSignal() ? "m" + std::to_string(signal.GetMultiplexValue())
                                                              : std::string("-")) +
                              " " + std::to_string(signal.GetStartBit()) + "|" + std::to_string(signal.GetBitSize()));
        }
        EXPECT_EQ(signals, c.signals);
    }
}

// A multiplexed PDU written as DBC keeps its multiplexing: the selector
// field is the switch, each dynamic part's signals are multiplexed by its
// SELECTOR-FIELD-CODE (cantools reads the ARXML so: Hello [0], World [1],
// the selector the multiplexer). Without a signal on the selector field, a
// signal named after the PDU stands for it (cantools: FMux_selector1).
TEST(ArxmlNetSystems, MultiplexedPduWrittenAsDbc)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> signals; // name and DBC multiplex indicator
    };
    std::string unmapped = MultiplexedPduWithTriggeredParts();
    const std::string selector = SignalMapping("MS", "/Signals/Selector", "6");
    for (size_t at = unmapped.find(selector); at != std::string::npos; at = unmapped.find(selector, at)) {
        unmapped.erase(at, selector.size());
    }
    const Case cases[] = {
        {"selector mapped in each part", MultiplexedPduWithTriggeredParts(),
         {"Static -", "Selector M", "Hello m0", "World m1"}},
        {"selector field alone", unmapped, {"Static -", "Hello m0", "World m1", "Mux_selector M"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DbcExport written;
        ASSERT_NO_FATAL_FAILURE(ExportAsDbc(c.text, written));
        const NetConfigDbcFile& dbc = written.dbc;
        const IDbcMessage* message = dbc.FindMessageById(0x40);
        ASSERT_NE(message, nullptr);
        std::vector<std::string> signals;
        for (size_t i = 0; i < message->GetSignalsCount(); ++i) {
            const IDbcSignal& signal = *message->GetSignal(i);
            signals.push_back(std::string(signal.GetName()) + " " +
                              (signal.IsMultiplexerSwitch()   ? std::string("M")
                               : signal.IsMultiplexedSignal() ? "m" + std::to_string(signal.GetMultiplexValue())
                                                              : std::string("-")));
        }
        EXPECT_EQ(signals, c.signals);
    }
}

} // namespace
