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
#include "quarvel/ILdfMasterNode.h"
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

// The content of a LIN master controller with its times in seconds.
std::string LinMasterTimes(const std::string& timeBase, const std::string& jitter)
{
    return "<LIN-MASTER-VARIANTS><LIN-MASTER-CONDITIONAL><TIME-BASE>" + timeBase + "</TIME-BASE><TIME-BASE-JITTER>" +
           jitter + "</TIME-BASE-JITTER></LIN-MASTER-CONDITIONAL></LIN-MASTER-VARIANTS>";
}

// A release-4 LIN cluster of protocol 2.1 without a language version: the
// master M (time base 5 ms) sends the PDU PP (id 0x10, the signal Mode) and
// the empty PDU PE (id 0x11); the slave S (diagnostic address 0x12, no
// product id) receives PP; the file has no schedule table; the PDU PD
// of the master request id (the diagnostic one) has no signals.
std::string LinFile()
{
    using namespace arxmltest;
    EcuSpec master = LinMaster("M", {{"OutP", "OUT"}, {"OutE", "OUT"}, {"OutD", "OUT"}});
    master.controllerContent = LinMasterTimes("0.005", "0.0001");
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

// A LIN cluster as AUTOSAR gives it, times in seconds: the master M (time
// base 0.005 s, jitter 0.0001 s) sends PP (id 0x10, 2 bytes, the signal Mode)
// and PQ (id 0x11, 1 byte, the signal Level); the slave S, with its NADs and
// product id, receives both; the schedule table Drive sends PP, then PQ, its
// entries listed in the file out of their table order.
std::string LinClusterWithSchedule(const std::string& slaveValues, bool withSchedule)
{
    using namespace arxmltest;
    EcuSpec master = LinMaster("M", {{"OutP", "OUT"}, {"OutQ", "OUT"}});
    master.controllerContent = LinMasterTimes("0.005", "0.0001");
    EcuSpec slave = LinSlave("S", {{"InP", "IN"}, {"InQ", "IN"}});
    slave.controllerContent = "<LIN-SLAVE-VARIANTS><LIN-SLAVE-CONDITIONAL>" + slaveValues +
                              "</LIN-SLAVE-CONDITIONAL></LIN-SLAVE-VARIANTS>";
    ChannelSpec channel;
    channel.ecus = {"M", "S"};
    channel.pdus = {"PP", "PQ"};
    channel.triggerings = {{"TP", "FP", {"M/Conn/OutP", "S/Conn/InP"}, "<IDENTIFIER>16</IDENTIFIER>"},
        {"TQ", "FQ", {"M/Conn/OutQ", "S/Conn/InQ"}, "<IDENTIFIER>17</IDENTIFIER>"}};
    auto mapping = [](const std::string& signal) {
        return "<I-SIGNAL-TO-PDU-MAPPINGS><I-SIGNAL-TO-I-PDU-MAPPING>" +
               Ref("I-SIGNAL-REF", "I-SIGNAL", "/Signals/" + signal) +
               "<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</PACKING-BYTE-ORDER><START-POSITION>0</START-POSITION>"
               "</I-SIGNAL-TO-I-PDU-MAPPING></I-SIGNAL-TO-PDU-MAPPINGS>";
    };
    auto entry = [](const std::string& delay, const std::string& position, const std::string& triggering) {
        return "<APPLICATION-ENTRY><DELAY>" + delay + "</DELAY><POSITION-IN-TABLE>" + position +
               "</POSITION-IN-TABLE>" +
               Ref("FRAME-TRIGGERING-REF", "LIN-FRAME-TRIGGERING", "/Cluster/Body/Channel/" + triggering) +
               "</APPLICATION-ENTRY>";
    };
    std::string channelText = Channel4(channel, "LIN-PHYSICAL-CHANNEL");
    for (size_t at = channelText.find("CAN-FRAME-TRIGGERING"); at != std::string::npos;
         at = channelText.find("CAN-FRAME-TRIGGERING", at)) {
        channelText.replace(at, 3, "LIN");
    }
    if (withSchedule) {
        const std::string tables =
            "<SCHEDULE-TABLES>" +
            Named("LIN-SCHEDULE-TABLE", "Drive",
                "<RUN-MODE>RUN-CONTINUOUS</RUN-MODE><TABLE-ENTRYS>" + entry("0.02", "2", "TQ") +
                    entry("0.01", "1", "TP") + "</TABLE-ENTRYS>") +
            "</SCHEDULE-TABLES>";
        const std::string end = "</PDU-TRIGGERINGS>";
        channelText.insert(channelText.find(end) + end.size(), tables);
    }
    return Autosar4(
        Package("PDU", Pdu4("PP", "2", mapping("Mode")) + Pdu4("PQ", "1", mapping("Level"))) +
        Package("Signals", Named("I-SIGNAL", "Mode", "<LENGTH>8</LENGTH>") +
                               Named("I-SIGNAL", "Level", "<LENGTH>4</LENGTH>")) +
        Package("Frames", Frame("FP", "2", "PP") + Frame("FQ", "1", "PQ")) +
        Package("ECUs", EcuInstance(master) + EcuInstance(slave)) +
        Package("Cluster", Cluster4("LIN-CLUSTER", "Body",
                               "<BAUDRATE>19200</BAUDRATE><PROTOCOL-VERSION>2.1</PROTOCOL-VERSION>",
                               channelText)));
}

TEST(LdfFromArxml, LinClusterGivesItsTimesScheduleTablesAndSlaveIdentity)
{
    const std::string identity = "<CONFIGURED-NAD>18</CONFIGURED-NAD><INITIAL-NAD>0x13</INITIAL-NAD>"
                                 "<SUPPLIER-ID>30</SUPPLIER-ID><FUNCTION-ID>4660</FUNCTION-ID>"
                                 "<VARIANT-ID>2</VARIANT-ID>";
    static const NetFileFormats formats{ArxmlFileFormat(), LdfFileFormat()};
    testsupport::TemporaryFolder folder;
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadArxml(folder.Write("lin.arxml", LinClusterWithSchedule(identity, true)).c_str()),
        NetLoadResult::Ok)
        << config.GetLog();
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    const std::string written = folder.File("lin.ldf");
    ASSERT_TRUE(config.SaveDataBaseAsLdf(written.c_str(), 0)) << config.GetLog();
    const std::string log = config.GetLog();
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    const std::string text = ReadText(written);
    EXPECT_EQ(ldftest::MissingRequiredSections(text), "") << text;
    for (const char* line : {"\r\n\tMaster: M, 5 ms, 0.1 ms;\r\n", "\r\n\tDrive {\r\n\t\tPP delay 10 ms;\r\n"
                                                                    "\t\tPQ delay 20 ms;\r\n\t}\r\n",
             "\r\n\t\tconfigured_NAD=0x12;\r\n\t\tinitial_NAD=0x13;\r\n\t\tproduct_id=0x001E, 0x1234, 0x02;\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }

    NetConfigLdfFile ldf;
    ASSERT_TRUE(ldf.Load(written.c_str())) << ldf.GetLog();
    EXPECT_EQ(ldf.GetErrorCode(), 0) << ldf.GetLog();
    ASSERT_NE(ldf.GetMasterNode(), nullptr);
    EXPECT_EQ(ldf.GetMasterNode()->GetTimeBase(), 5.0);
    EXPECT_EQ(ldf.GetMasterNode()->GetJitter(), 0.1);
    ASSERT_EQ(ldf.GetScheduleTablesCount(), 1u);
    const ILdfScheduleTable* table = ldf.GetScheduleTable(0);
    EXPECT_STREQ(table->GetName(), "Drive");
    ASSERT_EQ(table->GetTasksCount(), 2u);
    const struct {
        const char* frame;
        double delay;
    } tasks[] = {{"PP", 10.0}, {"PQ", 20.0}};
    for (size_t i = 0; i < std::size(tasks); ++i) {
        const auto* command = dynamic_cast<const IFrameCommand*>(table->GetTask(i)->GetCommand());
        ASSERT_NE(command, nullptr) << i;
        EXPECT_STREQ(command->GetFrame()->GetName(), tasks[i].frame) << i;
        EXPECT_EQ(table->GetTask(i)->GetWrittenDelay(), tasks[i].delay) << i;
    }
    const auto* slave = dynamic_cast<const LdfSlaveNode*>(ldf.LookupNode("S"));
    ASSERT_NE(slave, nullptr);
    EXPECT_EQ(slave->GetConfiguredNad(), 0x12);
    ASSERT_TRUE(slave->HasInitialNad());
    EXPECT_EQ(slave->GetInitialNad(), 0x13);
    const IProductId* productId = slave->GetProductId();
    ASSERT_NE(productId, nullptr);
    EXPECT_EQ(productId->GetSupplierId(), 30);
    EXPECT_EQ(productId->GetFunctionId(), 0x1234);
    ASSERT_TRUE(productId->HasVariant());
    EXPECT_EQ(productId->GetVariant(), 2);
}

TEST(LdfFromArxml, WhatTheClusterDoesNotGiveIsMadeUpWithALine)
{
    static const NetFileFormats formats{ArxmlFileFormat(), LdfFileFormat()};
    testsupport::TemporaryFolder folder;
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadArxml(folder.Write("lin.arxml", LinClusterWithSchedule("", false)).c_str()),
        NetLoadResult::Ok)
        << config.GetLog();
    const std::string madeUp =
        "WARNING. The network gives slave S no NAD: configured_NAD 0x01 is written.\r\n"
        "WARNING. The network gives slave S no product id: product_id 0x0000, 0x0000 is written.\r\n"
        "WARNING. The network gives no schedule table: Normal_Schedule, which sends each frame once, is "
        "written.\r\n";
    const std::string written = folder.File("lin.ldf");
    // Every save tells, also those after the first, which converted the
    // network, and the save of the network itself.
    for (int save = 0; save < 3; ++save) {
        const std::string before = config.GetLog();
        ASSERT_TRUE(save < 2 ? config.SaveDataBaseAsLdf(written.c_str(), 0)
                             : config.GetNetDataBase(0)->Save(written.c_str()))
            << config.GetLog();
        EXPECT_EQ(std::string(config.GetLog()).substr(before.size()), madeUp) << save;
    }
    NetConfigLdfFile ldf;
    ASSERT_TRUE(ldf.Load(written.c_str())) << ldf.GetLog();
    ASSERT_EQ(ldf.GetScheduleTablesCount(), 1u);
    EXPECT_STREQ(ldf.GetScheduleTable(0)->GetName(), "Normal_Schedule");
    const auto* slave = dynamic_cast<const LdfSlaveNode*>(ldf.LookupNode("S"));
    ASSERT_NE(slave, nullptr);
    EXPECT_EQ(slave->GetConfiguredNad(), 0x01);
    EXPECT_FALSE(slave->HasInitialNad());
}

} // namespace
