// A LIN network read from an ARXML file and saved as LDF: the written file
// holds what the LIN grammar requires (the versions, the node attributes of
// a LIN 2.x file, a schedule table) and reads back into the same network.
#include "LdfGrammarCheck.h"

#include "arxml/ArxmlFileFormat.h"
#include "arxml/ArxmlNetworkFixture.h"
#include "ldf/LdfFileFormat.h"
#include "ldf/LdfSlaveNode.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "quarvel/IFrameCommand.h"
#include "quarvel/ILdfDiagnosticFrame.h"
#include "quarvel/ILdfScheduleTable.h"
#include "quarvel/IProductId.h"
#include "quarvel/ITask.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// A release-4 LIN cluster of protocol 2.1 without a language version: the
// master M (time base 5 ms) sends the PDU PP (id 0x10, the signal Mode) and
// the empty PDU PE (id 0x11); the slave S (NAD 0x12) receives PP; the PDU PD
// of the master request id (the diagnostic one) has no signals.
std::string LinFile()
{
    using namespace arxmltest;
    const EcuSpec master = LinMaster("M", {{"OutP", "OUT"}, {"OutE", "OUT"}, {"OutD", "OUT"}});
    const EcuSpec slave = LinSlave("S", {{"InP", "IN"}, {"InD", "IN"}}, "<DIAGNOSTIC-ADDRESS>18</DIAGNOSTIC-ADDRESS>");
    ChannelSpec channel;
    channel.ecus = {"M", "S"};
    channel.pdus = {"PP", "PE", "PD"};
    channel.triggerings = {{"TP", "FP", {"M/Conn/OutP", "S/Conn/InP"}, "<IDENTIFIER>16</IDENTIFIER>"},
        {"TE", "FE", {"M/Conn/OutE"}, "<IDENTIFIER>17</IDENTIFIER>"},
        {"TD", "FD", {"M/Conn/OutD", "S/Conn/InD"}, "<IDENTIFIER>60</IDENTIFIER>"}};
    const std::string mapping =
        "<I-SIGNAL-TO-PDU-MAPPINGS><I-SIGNAL-TO-I-PDU-MAPPING>" + Ref("I-SIGNAL-REF", "I-SIGNAL", "/Signals/Mode") +
        "<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</PACKING-BYTE-ORDER><START-POSITION>0</START-POSITION>"
        "</I-SIGNAL-TO-I-PDU-MAPPING></I-SIGNAL-TO-PDU-MAPPINGS>";
    return Autosar4(
        Package("PDU", Pdu4("PP", "2", mapping) + Pdu4("PE", "1") + Pdu4("PD", "8")) +
        Package("Signals", Named("I-SIGNAL", "Mode", "<LENGTH>2</LENGTH>")) +
        Package("Frames", Frame("FP", "2", "PP") + Frame("FE", "1", "PE") + Frame("FD", "8", "PD")) +
        Package("ECUs", EcuInstance(master) + EcuInstance(slave)) +
        Package("Cluster", Cluster4("LIN-CLUSTER", "Body",
                               "<BAUDRATE>19200</BAUDRATE><PROTOCOL-VERSION>2.1</PROTOCOL-VERSION>",
                               Channel4(channel, "LIN-PHYSICAL-CHANNEL"))));
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LdfFromArxml, WrittenFileHoldsWhatTheGrammarRequires)
{
    static const NetFileFormats formats{ArxmlFileFormat(), LdfFileFormat()};
    testsupport::TemporaryFolder folder;
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadArxml(folder.Write("lin.arxml", LinFile()).c_str()), NetLoadResult::Ok) << config.GetLog();
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    const std::string written = folder.File("lin.ldf");
    ASSERT_TRUE(config.SaveDataBaseAsLdf(written.c_str(), 0)) << config.GetLog();
    const std::string text = ReadText(written);
    EXPECT_EQ(ldftest::MissingRequiredSections(text), "") << text;
    EXPECT_NE(text.find("\r\nLIN_language_version = \"2.1\";\r\n"), std::string::npos) << text;

    NetConfigLdfFile ldf;
    ASSERT_TRUE(ldf.Load(written.c_str())) << ldf.GetLog();
    EXPECT_EQ(ldf.GetErrorCode(), 0) << ldf.GetLog();
    EXPECT_STREQ(ldf.GetProtocolVersion(), "2.1");
    EXPECT_STREQ(ldf.GetLanguageVersion(), "2.1") << "the protocol's, as the file gives none";
    // The slave's block: its protocol, its NAD and a product id.
    const auto* slave = dynamic_cast<const LdfSlaveNode*>(ldf.LookupNode("S"));
    ASSERT_NE(slave, nullptr);
    EXPECT_STREQ(slave->GetLinProtocol(), "\"2.1\"");
    EXPECT_EQ(slave->GetConfiguredNad(), 0x12);
    ASSERT_NE(slave->GetProductId(), nullptr);
    EXPECT_EQ(slave->GetProductId()->GetSupplierId(), 0);
    // The frame of the master request id without signals is the master request.
    EXPECT_EQ(ldf.LookupUnconditionalFrame(std::string_view("PD")), nullptr);
    const ILdfDiagnosticFrame* request = ldf.FindDiagnosticFrameByName("MasterReq");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetId(), 0x3C);
    EXPECT_EQ(request->GetSignalsCount(), 8u);
    // A frame without signals stays a frame.
    const LdfUnconditionalFrame* empty = ldf.LookupUnconditionalFrame(std::string_view("PE"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetId(), 0x11);
    // Each frame once in a schedule table, in the slot its length needs.
    ASSERT_EQ(ldf.GetScheduleTablesCount(), 1u);
    const ILdfScheduleTable* table = ldf.GetScheduleTable(0);
    EXPECT_STREQ(table->GetName(), "Normal_Schedule");
    ASSERT_EQ(table->GetTasksCount(), 2u);
    const auto* first = dynamic_cast<const IFrameCommand*>(table->GetTask(0)->GetCommand());
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetFrame()->GetName(), "PP");
    EXPECT_EQ(table->GetTask(0)->GetDelay(), 5);
}

} // namespace
