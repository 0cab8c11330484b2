// A generic LIN network converted into an LDF file object: header values,
// signals with their encodings and representations, frames with ids, and
// master and slave nodes with what they publish and subscribe to.
#include "ldf/LdfFileFormat.h"
#include "ldf/LdfMasterNode.h"
#include "ldf/LdfNode.h"
#include "ldf/LdfSignalEncodingType.h"
#include "ldf/LdfSignalRepresentation.h"
#include "ldf/LdfStandardSignal.h"
#include "ldf/LdfToNet.h"
#include "ldf/LdfUnconditionalFrame.h"
#include "ldf/NetConfigLdfFile.h"
#include "ldf/NetToLdf.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetDataBase.h"
#include "netmodel/NetFileFormats.h"
#include "quarvel/ILdfLogicalValue.h"
#include "LdfTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const NetFileFormats& Formats()
{
    static const NetFileFormats formats{LdfFileFormat()};
    return formats;
}

// A LIN network: the master M, the slave S; the frame F (id 0x13C) with the
// signals A and B sent by S and received by M; the signal C in no frame.
struct Network {
    NetDataBase database{&Formats()};
    NetEcu* master = nullptr;
    NetEcu* slave = nullptr;
    NetMessage* frame = nullptr;
    NetSignal* a = nullptr;
    NetSignal* b = nullptr;
    NetSignal* c = nullptr;

    Network()
    {
        database.SetName("Lin");
        database.SetProtocol(NetProtocol::Lin);
        master = database.AddEcu(std::make_unique<NetEcu>("M"));
        master->SetMaster(true);
        slave = database.AddEcu(std::make_unique<NetEcu>("S"));
        slave->Properties().Append("Diagnostic address", "5");
        a = AddSignal("A");
        b = AddSignal("B");
        c = AddSignal("C");
        auto message = std::make_unique<NetMessage>();
        message->SetName("F");
        message->SetId(0x13C);
        message->SetSize(2);
        frame = database.AddMessage(std::move(message));
        for (NetSignal* signal : {a, b}) {
            frame->AddSignal(signal);
            signal->SetMessage(frame);
        }
        slave->AddTxMessage(frame);
        frame->SetSender(slave);
        master->AddRxMessage(frame);
    }
    NetSignal* AddSignal(const std::string& name)
    {
        auto signal = std::make_unique<NetSignal>();
        signal->SetName(name);
        signal->SetBitSize(8);
        return database.AddSignal(std::move(signal));
    }
    std::unique_ptr<NetConfigLdfFile> Convert() { return ConvertNetToLdf(database); }
};

TEST(NetToLdf, MasterNodeValuesFromTheAttributes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> attributes;
        double timeBase;
        double jitter;
        uint32_t bitLength;
        uint8_t tolerant;
    };
    const Case cases[] = {
        {"time base and jitter", {{"Time base", "5.000000"}, {"Jitter", "0.100000"}}, 5.0, 0.1, 0xFFFFFFFF, 255},
        {"tolerant", {{"Tolerant", "30"}}, 0, 0, 0xFFFFFFFF, 30},
        {"bit length", {{"Bit length", "12"}}, 0, 0, 12, 255},
        {"not numbers", {{"Time base", "abc"}, {"Bit length", "99999999999"}, {"Tolerant", ""}}, 0, 0, 0xFFFFFFFF, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network network;
        for (const auto& attribute : c.attributes) {
            network.master->Attributes().Append(attribute.first, attribute.second);
        }
        auto file = network.Convert();
        const auto* master = dynamic_cast<const LdfMasterNode*>(file->LookupNode("M"));
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(file->GetMasterNodeObject(), master);
        EXPECT_EQ(master->GetTimeBase(), c.timeBase);
        EXPECT_EQ(master->GetJitter(), c.jitter);
        EXPECT_EQ(master->GetBitLength(), c.bitLength);
        EXPECT_EQ(master->GetTolerant(), c.tolerant);
    }
}

TEST(NetToLdf, HeaderFromTheProperties)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> properties;
        double speed;
    };
    const Case cases[] = {
        {"baud rate in bit/s", {{"Baudrate", "19200"}, {"Speed", "10.4"}}, 19.2},
        {"speed as it stands", {{"Speed", "10.4"}}, 10.4},
        {"not a number", {{"Baudrate", "fast"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Network network;
        network.database.Properties().Append("Protocol version", "2.1");
        for (const auto& property : c.properties) {
            network.database.Properties().Append(property.first, property.second);
        }
        network.database.Attributes().Append("Channel name", "DB");
        auto file = network.Convert();
        EXPECT_DOUBLE_EQ(file->GetSpeed(), c.speed);
        EXPECT_STREQ(file->GetProtocolVersion(), "2.1");
        EXPECT_STREQ(file->GetChannelName(), "DB");
    }
}

TEST(NetToLdf, FramesSignalsPublishersAndSubscribers)
{
    Network network;
    auto file = network.Convert();
    ASSERT_EQ(file->GetUnconditionalFramesCount(), 1u);
    const LdfUnconditionalFrame* frame = file->LookupUnconditionalFrame("F");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetId(), 0x3C);
    EXPECT_EQ(frame->GetSize(), 2u);
    EXPECT_EQ(frame->GetSignalList().size(), 2u);
    const LdfNode* slave = file->LookupNode("S");
    ASSERT_NE(slave, nullptr);
    EXPECT_EQ(frame->GetPublisherObject(), slave);
    EXPECT_EQ(slave->GetDiagnosticAddress(), 5u);
    const LdfStandardSignal* a = file->LookupStandardSignal("A");
    ASSERT_NE(a, nullptr);
    // A signal takes the publisher of the frame that carries it.
    EXPECT_EQ(a->GetPublisherObject(), slave);
    EXPECT_EQ(a->GetFrame(), frame);
    const LdfNode* master = file->LookupNode("M");
    ASSERT_EQ(master->GetSubscribedSignalsCount(), 2u);
    EXPECT_EQ(a->GetSubscribersCount(), 1u);
    EXPECT_EQ(file->GetUnmappedStandardSignalsCount(), 1u);
    EXPECT_EQ(file->LookupStandardSignal("C")->GetPublisherObject(), nullptr);
    EXPECT_EQ(file->GetSignalEncodingTypesCount(), 0u);
}

TEST(NetToLdf, OwnReceivedSignalsReplaceTheMessageSignals)
{
    Network network;
    network.master->AddRxSignal(network.b);
    auto file = network.Convert();
    const LdfNode* master = file->LookupNode("M");
    ASSERT_EQ(master->GetSubscribedSignalsCount(), 1u);
    EXPECT_STREQ(master->GetSubscribedSignal(0)->GetName(), "B");
    EXPECT_EQ(file->LookupStandardSignal("A")->GetSubscribersCount(), 0u);
}

TEST(NetToLdf, OneListedEncodingPerValueTable)
{
    Network network;
    for (const auto& entry : {std::make_pair(0, "Off"), std::make_pair(1, "On"), std::make_pair(3, "Error")}) {
        auto value = std::make_unique<NetVTabValue>();
        value->SetRangeStart(entry.first);
        value->SetRangeEnd(entry.first);
        value->SetText(entry.second);
        network.a->AddVTabValue(std::move(value));
    }
    auto file = network.Convert();
    ASSERT_EQ(file->GetSignalEncodingTypesCount(), 1u);
    const ILdfSignalEncodingType& encoding = *file->GetSignalEncodingType(0);
    EXPECT_STREQ(encoding.GetName(), "A_Encoding");
    ASSERT_EQ(encoding.GetValuesCount(), 3u);
    const auto* last = dynamic_cast<const ILdfLogicalValue*>(encoding.GetValue(2));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetSignalValue(), 3u);
    EXPECT_STREQ(last->GetTextInfo(), "Error");
    EXPECT_EQ(file->LookupStandardSignal("A")->GetEncodingType(), &encoding);
    ASSERT_EQ(file->GetSignalRepresentationsCount(), 1u);
    EXPECT_EQ(file->GetSignalRepresentation(0)->GetEncodingType(), &encoding);
    EXPECT_EQ(file->GetSignalRepresentation(0)->GetSignalsCount(), 1u);
}

TEST(NetToLdf, TheFormatRowConvertsAndKeepsTheResult)
{
    Network network;
    INetConfigLdfFile* first = network.database.GetLdfFile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(network.database.GetLdfFile(), first);
    EXPECT_EQ(first->GetUnconditionalFramesCount(), 1u);
}

// The diagnostic addresses an LDF file gives its nodes come back after the
// way through the generic network (which keeps them as ECU attributes).
TEST(NetToLdf, DiagnosticAddressesSurviveTheGenericNetwork)
{
    NetConfigLdfFile read;
    ASSERT_TRUE(read.LoadText(ldftest::Lines({"LIN_protocol_version = \"2.2\";", "LIN_language_version = \"2.2\";",
        "LIN_speed = 19.2 kbps;", "Nodes {", "  Master: M, 5 ms, 0.1 ms;", "  Slaves: S1, S2, S3;", "}",
        "Diagnostic_addresses {", "  S1: 0x10;", "  S2: 0x7F;", "}"})))
        << read.GetLog();
    NetConfig config(&Formats());
    ConvertLdfToNet(&config, &read);
    ASSERT_EQ(config.GetDataBaseCount(), 1u);
    auto converted = ConvertNetToLdf(*config.GetNetDataBase(0));
    struct Expected {
        const char* node;
        uint32_t address;
    };
    for (const Expected& expected : {Expected{"M", 0xFFFFFFFFu}, Expected{"S1", 0x10}, Expected{"S2", 0x7F},
             Expected{"S3", 0xFFFFFFFFu}}) {
        const LdfNode* node = converted->LookupNode(expected.node);
        ASSERT_NE(node, nullptr) << expected.node;
        EXPECT_EQ(node->GetDiagnosticAddress(), read.LookupNode(expected.node)->GetDiagnosticAddress())
            << expected.node;
        EXPECT_EQ(node->GetDiagnosticAddress(), expected.address) << expected.node;
    }
    EXPECT_EQ(converted->GetSlaveNodesCount(), 3u);
}

TEST(NetToLdf, DiagnosticAddressPropertyBeforeAttribute)
{
    struct Case {
        const char* name;
        const char* property; // null: none
        const char* attribute; // null: none
        uint32_t address;
    };
    const Case cases[] = {
        {"property (ARXML)", "5", nullptr, 5},
        {"attribute (LDF)", nullptr, "6", 6},
        {"both", "5", "6", 5},
        {"unreadable property", "x", "6", 6},
        {"neither", nullptr, nullptr, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        NetDataBase database(&Formats());
        database.SetProtocol(NetProtocol::Lin);
        NetEcu* ecu = database.AddEcu(std::make_unique<NetEcu>("S"));
        if (c.property != nullptr) {
            ecu->Properties().Append("Diagnostic address", c.property);
        }
        if (c.attribute != nullptr) {
            ecu->Attributes().Append("Diagnostic address", c.attribute);
        }
        auto file = ConvertNetToLdf(database);
        const LdfNode* node = file->LookupNode("S");
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_EQ(node->GetDiagnosticAddress(), c.address) << c.name;
    }
}

} // namespace
