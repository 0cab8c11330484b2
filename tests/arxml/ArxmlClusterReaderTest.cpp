// The cluster and frame-triggering readers: packages, cluster kinds and
// properties, ECUs per connector, PDUs per channel, frame data and the sent
// and received lists of the ECUs of each frame port, for both releases.
#include "ArxmlNetworkFixture.h"

#include "arxml/NetConfigArxmlFile.h"
#include "quarvel/IArxmlCluster.h"
#include "quarvel/IArxmlEcu.h"
#include "quarvel/IArxmlPdu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace arxmltest;

namespace {

std::vector<std::string> PduNames(const IArxmlEcu& ecu, bool sent)
{
    std::vector<std::string> names;
    const size_t count = sent ? ecu.GetTxPduCount() : ecu.GetRxPduCount();
    for (size_t i = 0; i < count; ++i) {
        names.emplace_back((sent ? ecu.GetTxPdu(i) : ecu.GetRxPdu(i))->GetName());
    }
    return names;
}

std::vector<std::string> EcuNames(const IArxmlCluster& cluster)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < cluster.GetEcuCount(); ++i) {
        names.emplace_back(cluster.GetEcu(i)->GetName());
    }
    return names;
}

EcuSpec CanEcu(const std::string& name, std::vector<std::pair<std::string, std::string>> ports = {})
{
    EcuSpec ecu;
    ecu.name = name;
    ecu.ports = std::move(ports);
    return ecu;
}

// A release-4 file: the PDUs, one frame per PDU named F<pdu>, the ECUs and
// the cluster elements in a package of that name.
std::string File4(const std::vector<std::string>& pdus, const std::vector<EcuSpec>& ecus, const std::string& clusters,
                  const std::string& clusterPackage = "Cluster")
{
    std::string pduElements;
    std::string frames;
    for (const std::string& pdu : pdus) {
        pduElements += Pdu4(pdu);
        frames += Frame("F" + pdu, "8", pdu);
    }
    std::string ecuElements;
    for (const EcuSpec& ecu : ecus) {
        ecuElements += EcuInstance(ecu);
    }
    return Autosar4(Package("PDU", pduElements) + Package("Frames", frames) + Package("ECUs", ecuElements) +
                    Package(clusterPackage, clusters));
}

struct Loaded {
    NetConfigArxmlFile file;
    bool ok = false;
    explicit Loaded(const std::string& text) { ok = LoadText(file, text); }
};

TEST(ArxmlClusterReader, ClustersOutsideTheClusterPackagesAreFoundByTheirKind)
{
    struct Case {
        const char* name;
        std::string packages; // below the PDU, frame and ECU packages
        std::vector<std::string> clusters;
        const char* log;
    };
    ChannelSpec channel;
    const std::string body = Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel));
    const std::string lin = Cluster4("LIN-CLUSTER", "Lin", "", Channel4(channel, "LIN-PHYSICAL-CHANNEL"));
    const Case cases[] = {
        {"package Clusters", Package("Clusters", body), {"Body"}, ""},
        {"nested packages, in document order",
         "<AR-PACKAGE><SHORT-NAME>Topology</SHORT-NAME><ELEMENTS>" + lin + "</ELEMENTS><AR-PACKAGES>" +
             Package("CLUSTERS", body) + "</AR-PACKAGES></AR-PACKAGE>",
         {"Lin", "Body"}, ""},
        {"a Cluster package: clusters elsewhere are not read", Package("Cluster", body) + Package("More", lin),
         {"Body"}, ""},
        {"no cluster anywhere", Package("Clusters", Named("CAN-FRAME", "F")), {},
         "No AR-PACKAGE named Cluster or CommunicationClusters: no clusters read.\r\n"},
    };
    for (const Case& c : cases) {
        Loaded loaded(Autosar4(Package("PDU", Pdu4("P")) + c.packages));
        ASSERT_TRUE(loaded.ok) << c.name;
        std::vector<std::string> clusters;
        for (size_t i = 0; i < loaded.file.GetClusterCount(); ++i) {
            clusters.emplace_back(loaded.file.GetCluster(i)->GetName());
        }
        EXPECT_EQ(clusters, c.clusters) << c.name;
        EXPECT_EQ(std::string(loaded.file.GetLog()), c.log) << c.name;
    }
}

TEST(ArxmlClusterReader, PropertiesComeFromTheElementHoldingTheChannels)
{
    ChannelSpec channel;
    Loaded loaded(File4({"P"}, {}, Cluster4("CAN-CLUSTER", "Body", CanProperties("500000", "2000000"), Channel4(channel))));
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    const IArxmlCluster& cluster = *loaded.file.GetCluster(0);
    EXPECT_STREQ(cluster.GetName(), "Body");
    EXPECT_EQ(cluster.GetClusterType(), ArxmlClusterType::Can);
    EXPECT_EQ(cluster.GetBaudrate(), 500000u);
    EXPECT_EQ(cluster.GetCanFdBaudrate(), 2000000u);
    EXPECT_STREQ(cluster.GetProtocolName(), "CAN");
    EXPECT_STREQ(cluster.GetProtocolVersion(), "2.0");
    EXPECT_EQ(std::string(loaded.file.GetLog()), "");
}

TEST(ArxmlClusterReader, ClusterKindsComeFromTheTag)
{
    struct Case {
        const char* tag;
        ArxmlClusterType type;
        const char* log;
    };
    const Case cases[] = {
        {"CAN-CLUSTER", ArxmlClusterType::Can, ""},
        {"LIN-CLUSTER", ArxmlClusterType::Lin, ""},
        {"ETHERNET-CLUSTER", ArxmlClusterType::Ethernet, ""},
        {"FLEXRAY-CLUSTER", ArxmlClusterType::Undefined, "Unknown cluster name: FLEXRAY-CLUSTER.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ChannelSpec channel;
        channel.ecus = {"E"};
        EcuSpec ecu = CanEcu("E");
        Loaded loaded(File4({"P"}, {ecu}, Cluster4(c.tag, "Net", CanProperties(), Channel4(channel))));
        ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
        const IArxmlCluster& cluster = *loaded.file.GetCluster(0);
        EXPECT_EQ(cluster.GetClusterType(), c.type);
        EXPECT_EQ(std::string(loaded.file.GetLog()), c.log);
        ASSERT_EQ(cluster.GetEcuCount(), 1u);
        // No reader runs for a cluster of no known kind.
        EXPECT_STREQ(cluster.GetEcu(0)->GetName(), c.type == ArxmlClusterType::Undefined ? "" : "E");
        EXPECT_EQ(cluster.GetEcu(0)->GetClusterType(), c.type);
    }
}

TEST(ArxmlClusterReader, ClusterWithoutChannelsIsDropped)
{
    Loaded loaded(File4({}, {}, Named("CAN-CLUSTER", "Body", "<BAUDRATE>500000</BAUDRATE>")));
    EXPECT_EQ(loaded.file.GetClusterCount(), 0u);
}

TEST(ArxmlClusterReader, AnEcuOnTwoChannelsIsListedOnce)
{
    ChannelSpec first;
    first.name = "A";
    first.ecus = {"E"};
    ChannelSpec second = first;
    second.name = "B";
    Loaded loaded(File4({}, {CanEcu("E")}, Cluster4("CAN-CLUSTER", "Body", CanProperties(),
                                                   Channel4(first) + Channel4(second))));
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    EXPECT_EQ(EcuNames(*loaded.file.GetCluster(0)), (std::vector<std::string>{"E"}));
}

TEST(ArxmlClusterReader, EveryConnectorGivesAnEcuAndEveryFramePortItsLink)
{
    ChannelSpec channel;
    channel.ecus = {"E1", "E2", "E3"};
    channel.pdus = {"P"};
    channel.triggerings = {{"T", "FP", {"E1/Conn/Out", "E2/Conn/In", "E3/Conn/In"}, "<IDENTIFIER>1</IDENTIFIER>"}};
    Loaded loaded(File4({"P"},
                        {CanEcu("E1", {{"Out", "OUT"}}), CanEcu("E2", {{"In", "IN"}}), CanEcu("E3", {{"In", "IN"}})},
                        Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    const IArxmlCluster& cluster = *loaded.file.GetCluster(0);
    EXPECT_EQ(EcuNames(cluster), (std::vector<std::string>{"E1", "E2", "E3"}));
    const std::vector<std::string> pdu = {"P"};
    const std::vector<std::string> none;
    EXPECT_EQ(PduNames(*cluster.GetEcu(0), true), pdu);
    EXPECT_EQ(PduNames(*cluster.GetEcu(0), false), none);
    EXPECT_EQ(PduNames(*cluster.GetEcu(1), true), none);
    EXPECT_EQ(PduNames(*cluster.GetEcu(1), false), pdu);
    EXPECT_EQ(PduNames(*cluster.GetEcu(2), false), pdu);
    EXPECT_EQ(std::string(loaded.file.GetLog()), "");
}

TEST(ArxmlClusterReader, FrameOfAPduTheChannelDoesNotTriggerStillCarriesIt)
{
    ChannelSpec channel;
    channel.ecus = {"E"};
    channel.triggerings = {{"T", "FP", {"E/Conn/Out"}, "<IDENTIFIER>0x123</IDENTIFIER>"}};
    Loaded loaded(File4({"P"}, {CanEcu("E", {{"Out", "OUT"}})},
                        Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
    EXPECT_EQ(std::string(loaded.file.GetLog()), "");
    ASSERT_EQ(loaded.file.GetPduCount(), 1u);
    const IArxmlPdu* pdu = loaded.file.GetPdu(0);
    EXPECT_EQ(pdu->GetId(), 0x123u);
    const IArxmlCluster& cluster = *loaded.file.GetCluster(0);
    ASSERT_EQ(cluster.GetPduCount(), 1u);
    EXPECT_EQ(cluster.GetPdu(0), pdu);
    ASSERT_EQ(cluster.GetEcu(0)->GetTxPduCount(), 1u);
    EXPECT_EQ(cluster.GetEcu(0)->GetTxPdu(0), pdu);
}

TEST(ArxmlClusterReader, FrameOfAPduTheFileDoesNotHoldStoresNothing)
{
    ChannelSpec channel;
    channel.ecus = {"E"};
    channel.triggerings = {{"T", "FQ", {"E/Conn/Out"}, "<IDENTIFIER>0x123</IDENTIFIER>"}};
    // Q stands outside the PDU package, which the reader then reads alone.
    Loaded loaded(Autosar4(Package("PDU", Pdu4("P")) + Package("More", Pdu4("Q")) + Package("Frames", Frame("FQ", "8", "Q")) +
                           Package("ECUs", EcuInstance(CanEcu("E", {{"Out", "OUT"}}))) +
                           Package("Cluster", Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel)))));
    EXPECT_EQ(std::string(loaded.file.GetLog()), "Pdu: Q not found for frame triggering: T.\r\n");
    ASSERT_EQ(loaded.file.GetPduCount(), 1u);
    EXPECT_EQ(loaded.file.GetPdu(0)->GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(loaded.file.GetCluster(0)->GetPduCount(), 0u);
    EXPECT_EQ(loaded.file.GetCluster(0)->GetEcu(0)->GetTxPduCount(), 0u);
}

TEST(ArxmlClusterReader, FrameWithoutPduRefIsLogged)
{
    ChannelSpec channel;
    channel.triggerings = {{"T", "Empty", {}, ""}};
    const std::string text = Autosar4(Package("PDU", Pdu4("P")) + Package("Frames", Frame("Empty", "8", "")) +
                                      Package("Cluster", Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
    Loaded loaded(text);
    EXPECT_EQ(std::string(loaded.file.GetLog()), "No pdu ref for frame triggering: T.\r\n");
}

TEST(ArxmlClusterReader, FrameDataGoesToTheCarriedPdu)
{
    struct Case {
        const char* name;
        std::vector<std::string> modes; // one triggering each
        bool standard;
        bool extended;
    };
    const Case cases[] = {
        {"extended", {"EXTENDED"}, false, true},
        {"standard then extended", {"STANDARD", "EXTENDED"}, true, true},
        {"none", {""}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelSpec channel;
        channel.pdus = {"P"};
        for (size_t i = 0; i < c.modes.size(); ++i) {
            const std::string mode =
                c.modes[i].empty() ? "" : "<CAN-ADDRESSING-MODE>" + c.modes[i] + "</CAN-ADDRESSING-MODE>";
            channel.triggerings.push_back({"T" + std::to_string(i), "FP", {},
                                           mode + "<CAN-FRAME-TX-BEHAVIOR>CAN-FD</CAN-FRAME-TX-BEHAVIOR>"
                                                  "<IDENTIFIER>0x123</IDENTIFIER>"});
        }
        Loaded loaded(File4({"P"}, {}, Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
        ASSERT_EQ(loaded.file.GetPduCount(), 1u);
        const IArxmlPdu& pdu = *loaded.file.GetPdu(0);
        EXPECT_EQ(pdu.GetId(), 291u);
        EXPECT_EQ(pdu.GetLength(), 8u);
        EXPECT_EQ(pdu.IsStandardAddressing(), c.standard);
        EXPECT_EQ(pdu.IsExtendedAddressing(), c.extended);
        EXPECT_STREQ(pdu.GetCanFrameTxBehavior(), "CAN-FD");
        EXPECT_STREQ(pdu.GetCanFrameRxBehavior(), "");
        EXPECT_EQ(std::string(loaded.file.GetLog()), "");
    }
}

TEST(ArxmlClusterReader, APduTriggeredTwiceIsListedTwice)
{
    ChannelSpec channel;
    channel.pdus = {"P", "P"};
    Loaded loaded(File4({"P"}, {}, Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    EXPECT_EQ(loaded.file.GetCluster(0)->GetPduCount(), 2u);
}

// ---- Release 3 --------------------------------------------------------------

std::string Channel3(const std::string& ecu, const std::string& triggeringsTag, const std::string& content)
{
    return Named("PHYSICAL-CHANNEL", "Channel",
                 "<TP-NODES>" + Named("TP-NODE", "Node", Ref("CONNECTOR-REF", "COMMUNICATION-CONNECTOR", "/ECUs/" + ecu + "/Conn")) +
                     "</TP-NODES><I-PDU-TRIGGERINGS>" +
                     Named("I-PDU-TRIGGERING", "PT", Ref("I-PDU-REF", "SIGNAL-I-PDU", "/PDUS/P")) +
                     "</I-PDU-TRIGGERINGS><" + triggeringsTag + ">" + content + "</" + triggeringsTag + ">");
}

std::string File3(const std::string& channel)
{
    return Autosar3(Package("PDUS", Named("SIGNAL-I-PDU", "P", "<LENGTH>4</LENGTH>")) +
                    Package("Frames", Named("CAN-FRAME", "FP",
                                            "<FRAME-LENGTH>8</FRAME-LENGTH><PDU-TO-FRAME-MAPPINGS>" +
                                                Named("PDU-TO-FRAME-MAPPING", "M", Ref("PDU-REF", "SIGNAL-I-PDU", "/PDUS/P")) +
                                                "</PDU-TO-FRAME-MAPPINGS>")) + Package("ECUs", EcuInstance(CanEcu("E", {{"Out", "OUT"}}))) +
                    Package("Clusters", "<CAN-CLUSTER><SHORT-NAME>Body</SHORT-NAME><PHYSICAL-CHANNELS>" + channel +
                                            "</PHYSICAL-CHANNELS><PROTOCOL-NAME>CAN</PROTOCOL-NAME>"
                                            "<SPEED>250000</SPEED></CAN-CLUSTER>"));
}

TEST(ArxmlClusterReaderR3, ReadsTheReleaseThreeTags)
{
    const std::string triggering = Triggering({"T", "FP", {"E/Conn/Out"},
                                               "<CAN-ADDRESSING-MODE>STANDARD</CAN-ADDRESSING-MODE>"
                                               "<CAN-FRAME-TX-BEHAVIOR>CAN-20</CAN-FRAME-TX-BEHAVIOR>"
                                               "<IDENTIFIER>0x12</IDENTIFIER>"});
    Loaded loaded(File3(Channel3("E", "FRAME-TRIGGERINGSS", triggering)));
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    const IArxmlCluster& cluster = *loaded.file.GetCluster(0);
    EXPECT_STREQ(cluster.GetName(), "Body");
    EXPECT_EQ(cluster.GetBaudrate(), 250000u);
    EXPECT_STREQ(cluster.GetProtocolName(), "CAN");
    EXPECT_EQ(EcuNames(cluster), (std::vector<std::string>{"E"}));
    EXPECT_EQ(PduNames(*cluster.GetEcu(0), true), (std::vector<std::string>{"P"}));
    ASSERT_EQ(loaded.file.GetPduCount(), 1u);
    // The identifier is read beside a CAN-FRAME-TX-BEHAVIOR too.
    EXPECT_EQ(loaded.file.GetPdu(0)->GetId(), 0x12u);
    EXPECT_EQ(loaded.file.GetPdu(0)->GetLength(), 8u);
    EXPECT_EQ(std::string(loaded.file.GetLog()), "");
}

TEST(ArxmlClusterReaderR3, FrameTriggeringsWithOneSAreNotRead)
{
    const std::string triggering = Triggering({"T", "FP", {"E/Conn/Out"}, "<IDENTIFIER>0x12</IDENTIFIER>"});
    Loaded loaded(File3(Channel3("E", "FRAME-TRIGGERINGS", triggering)));
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    EXPECT_EQ(loaded.file.GetPdu(0)->GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(loaded.file.GetCluster(0)->GetEcu(0)->GetTxPduCount(), 0u);
}

TEST(ArxmlClusterReaderR3, FileWithoutClusterElementsSaysSo)
{
    Loaded loaded(Autosar3(Package("PDUS", Named("SIGNAL-I-PDU", "P", "<LENGTH>4</LENGTH>"))));
    EXPECT_EQ(loaded.file.GetClusterCount(), 0u);
    EXPECT_EQ(std::string(loaded.file.GetLog()),
              "No ELEMENTS with a CAN-CLUSTER, LIN-CLUSTER or ETHERNET-CLUSTER: no clusters read.\r\n");
}

} // namespace
