// The cluster and frame-triggering readers: packages, cluster kinds and
// properties, ECUs per connector, PDUs per channel, frame data and the sent
// and received lists of the ECUs of each frame port, for both releases.
#include "ArxmlNetworkFixture.h"

#include "support/TemporaryFolder.h"

#include "arxml/ArxmlCluster.h"
#include "arxml/ArxmlFileFormat.h"
#include "arxml/NetConfigArxmlFile.h"
#include "netmodel/NetConfig.h"
#include "netmodel/NetFileFormats.h"
#include "quarvel/IArxmlCluster.h"
#include "quarvel/IArxmlEcu.h"
#include "quarvel/IArxmlPdu.h"
#include "quarvel/IArxmlSignal.h"
#include "quarvel/INetEcu.h"
#include "quarvel/INetMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace arxmltest;

namespace {

// The names come out in the ECU's own index order, so a comparison with a literal list checks the
// order as well as the content. With sent true the Tx list is read, otherwise the Rx list. GetName
// is called on each entry directly, so every index below the count must yield a PDU.
std::vector<std::string> PduNames(const IArxmlEcu& ecu, bool sent)
{
    std::vector<std::string> names;
    const size_t count = sent ? ecu.GetTxPduCount() : ecu.GetRxPduCount();
    for (size_t i = 0; i < count; ++i) {
        names.emplace_back((sent ? ecu.GetTxPdu(i) : ecu.GetRxPdu(i))->GetName());
    }
    return names;
}

// Nothing is sorted or merged here: an ECU that the cluster holds twice shows up twice.
// AnEcuOnTwoChannelsIsListedOnce depends on that to notice a duplicate.
std::vector<std::string> EcuNames(const IArxmlCluster& cluster)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < cluster.GetEcuCount(); ++i) {
        names.emplace_back(cluster.GetEcu(i)->GetName());
    }
    return names;
}

// Each port is a pair of port name and direction, such as {"Out", "OUT"}. The triggerings name
// such a port by ECU, connector and port, as in "E/Conn/Out", so the port name given here must
// match the last part of that path. With no ports the ECU can still be listed on a channel, but no
// frame can link to it.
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
    // The package names PDU, Frames, ECUs and Cluster are part of the reference paths, for example
    // /PDU/P, so renaming a package here also means changing the references that point into it.
    std::string pduElements;
    std::string frames;
    for (const std::string& pdu : pdus) {
        pduElements += Pdu4(pdu);
        // For the PDU "P" this adds a frame "FP" of length 8. Triggerings in the tests refer to
        // the frame by that name, and checks for a length of 8 depend on this value.
        frames += Frame("F" + pdu, "8", pdu);
    }
    std::string ecuElements;
    for (const EcuSpec& ecu : ecus) {
        ecuElements += EcuInstance(ecu);
    }
    return Autosar4(Package("PDU", pduElements) + Package("Frames", frames) + Package("ECUs", ecuElements) +
                    Package(clusterPackage, clusters));
}

// Owns the parsed file, so clusters, ECUs and PDUs fetched from it may be used only while the
// Loaded object is in scope. The constructor stores the result of the load in ok instead of
// asserting, so a test that wants a clear message for a failed load has to check ok itself.
struct Loaded {
    NetConfigArxmlFile file;
    bool ok = false;
    explicit Loaded(const std::string& text) { ok = LoadText(file, text); }
};

// Each row is a set of packages with the cluster names and the log text expected from it. The rows
// vary package name, nesting and position, while the clusters themselves stay the same, so a
// differing result can only come from where a cluster stands.
TEST(ArxmlClusterReader, ClustersOutsideTheClusterPackagesAreFoundByTheirKind)
{
    struct Case {
        const char* name;
        std::string packages; // below the PDU, frame and ECU packages
        std::vector<std::string> clusters;
        const char* log;
    };
    // Left at its defaults: no ECUs, PDUs or triggerings are set. The channel only has to exist,
    // because a cluster without channels is dropped and would be missing from the expected names.
    ChannelSpec channel;
    const std::string body = Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel));
    const std::string lin = Cluster4("LIN-CLUSTER", "Lin", "", Channel4(channel, "LIN-PHYSICAL-CHANNEL"));
    // The expected names follow document order. In the nested row Lin stands in the outer
    // package's ELEMENTS, ahead of the inner AR-PACKAGES, so it comes before Body. In the fourth
    // row the package named Cluster holds only an NM-CONFIG and adds no name. In the last row a
    // CAN-FRAME inside a package named Clusters is not a cluster, so the log line appears.
    const Case cases[] = {
        {"package Clusters", Package("Clusters", body), {"Body"}, ""},
        {"nested packages, in document order",
         "<AR-PACKAGE><SHORT-NAME>Topology</SHORT-NAME><ELEMENTS>" + lin + "</ELEMENTS><AR-PACKAGES>" +
             Package("CLUSTERS", body) + "</AR-PACKAGES></AR-PACKAGE>",
         {"Lin", "Body"}, ""},
        {"a Cluster package: clusters elsewhere are read all the same", Package("Cluster", body) + Package("More", lin),
         {"Body", "Lin"}, ""},
        {"packages named Cluster and CommunicationClusters, not first",
         Package("More", lin) + Package("CommunicationClusters", body) + Package("Cluster", Named("NM-CONFIG", "N")),
         {"Lin", "Body"}, ""},
        {"no cluster anywhere", Package("Clusters", Named("CAN-FRAME", "F")), {},
         "No communication cluster in the file: no clusters read.\r\n"},
    };
    for (const Case& c : cases) {
        // The PDU P is there for the log check: a file with no PDU element gets a log line of its
        // own, which would break the exact comparison below.
        Loaded loaded(Autosar4(Package("PDU", Pdu4("P")) + c.packages));
        // An ASSERT ends the whole test, so later rows are not run after a failed load. The EXPECT
        // checks further down let the loop go on, and the row name in the message tells which row
        // failed.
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
    // The two rates differ, 500000 and 2000000, so a reader that mixed up the normal and the CAN
    // FD rate would fail one of the checks below.
    Loaded loaded(File4({"P"}, {}, Cluster4("CAN-CLUSTER", "Body", CanProperties("500000", "2000000"), Channel4(channel))));
    // Has to be an ASSERT: the next line dereferences cluster 0, which does not exist when the
    // count is 0.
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

// The content of the cluster is the same for each tag, CAN properties included, so the type can be
// taken only from the tag. FLEXRAY-CLUSTER shows the fallback: the cluster is kept with the type
// Undefined and the log names the tag.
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
        // A cluster of no known kind reads its ECUs' ECU-INSTANCEs all the same.
        EXPECT_STREQ(cluster.GetEcu(0)->GetName(), "E");
        // The ECU reports the type of the cluster it was read for, so under FLEXRAY-CLUSTER it is
        // Undefined as well.
        EXPECT_EQ(cluster.GetEcu(0)->GetClusterType(), c.type);
    }
}

TEST(ArxmlClusterReader, ClusterWithoutChannelsIsDropped)
{
    // The baudrate shows that properties alone do not keep a cluster; without a physical channel
    // the count is 0. The log is not checked, since this file has no PDUs either.
    Loaded loaded(File4({}, {}, Named("CAN-CLUSTER", "Body", "<BAUDRATE>500000</BAUDRATE>")));
    EXPECT_EQ(loaded.file.GetClusterCount(), 0u);
}

TEST(ArxmlClusterReader, AnEcuOnTwoChannelsIsListedOnce)
{
    ChannelSpec first;
    first.name = "A";
    first.ecus = {"E"};
    // The copy takes over the ECU list, so both channels refer to the same connector of E and
    // differ only in their names. Reading channel by channel meets E twice, yet the cluster must
    // list it once.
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
    // The fields are the triggering's name, its frame, the frame ports and further XML content. FP
    // carries P, so the OUT port of E1 puts P in that ECU's sent list, and the IN ports of E2 and
    // E3 put it in their received lists.
    channel.triggerings = {{"T", "FP", {"E1/Conn/Out", "E2/Conn/In", "E3/Conn/In"}, "<IDENTIFIER>1</IDENTIFIER>"}};
    Loaded loaded(File4({"P"},
                        {CanEcu("E1", {{"Out", "OUT"}}), CanEcu("E2", {{"In", "IN"}}), CanEcu("E3", {{"In", "IN"}})},
                        Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    const IArxmlCluster& cluster = *loaded.file.GetCluster(0);
    EXPECT_EQ(EcuNames(cluster), (std::vector<std::string>{"E1", "E2", "E3"}));
    const std::vector<std::string> pdu = {"P"};
    const std::vector<std::string> none;
    // Both directions are checked for E1 and E2, because a link stored in the wrong list, or in
    // both, would otherwise go unnoticed.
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
    // The channel's own PDU list stays empty, so P can reach the cluster only by way of the
    // triggering, its frame FP and the PDU mapped there.
    channel.triggerings = {{"T", "FP", {"E/Conn/Out"}, "<IDENTIFIER>0x123</IDENTIFIER>"}};
    Loaded loaded(File4({"P"}, {CanEcu("E", {{"Out", "OUT"}})},
                        Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
    EXPECT_EQ(std::string(loaded.file.GetLog()), "");
    ASSERT_EQ(loaded.file.GetPduCount(), 1u);
    const IArxmlPdu* pdu = loaded.file.GetPdu(0);
    EXPECT_EQ(pdu->GetId(), 0x123u);
    const IArxmlCluster& cluster = *loaded.file.GetCluster(0);
    ASSERT_EQ(cluster.GetPduCount(), 1u);
    // Compares pointers, not names: the file, the cluster and the ECU must share one PDU object.
    // That way the identifier stored from the triggering is seen from each of them.
    EXPECT_EQ(cluster.GetPdu(0), pdu);
    ASSERT_EQ(cluster.GetEcu(0)->GetTxPduCount(), 1u);
    EXPECT_EQ(cluster.GetEcu(0)->GetTxPdu(0), pdu);
}

// ECUs that the file declares by the frame ports of a channel's triggerings
// belong to the cluster also when the channel lists no connector of theirs.
TEST(ArxmlClusterReader, EcusOfTheFramePortsWithoutConnectorOnTheChannel)
{
    ChannelSpec channel;
    // No ECU is set on the channel, so these two port paths are all that ties E and R to the
    // cluster. The checks below expect the ECUs in the order of the ports, E first.
    channel.triggerings = {{"T", "FP", {"E/Conn/Out", "R/Conn/In"}, "<IDENTIFIER>0x10</IDENTIFIER>"}};
    Loaded loaded(File4({"P"}, {CanEcu("E", {{"Out", "OUT"}}), CanEcu("R", {{"In", "IN"}})},
                        Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
    EXPECT_EQ(std::string(loaded.file.GetLog()), "");
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    const IArxmlCluster& cluster = *loaded.file.GetCluster(0);
    ASSERT_EQ(cluster.GetEcuCount(), 2u);
    const IArxmlEcu& sender = *cluster.GetEcu(0);
    const IArxmlEcu& receiver = *cluster.GetEcu(1);
    EXPECT_STREQ(sender.GetName(), "E");
    EXPECT_EQ(sender.GetClusterType(), ArxmlClusterType::Can);
    ASSERT_EQ(sender.GetTxPduCount(), 1u);
    EXPECT_STREQ(sender.GetTxPdu(0)->GetName(), "P");
    EXPECT_EQ(sender.GetRxPduCount(), 0u);
    EXPECT_STREQ(receiver.GetName(), "R");
    EXPECT_EQ(receiver.GetTxPduCount(), 0u);
    ASSERT_EQ(receiver.GetRxPduCount(), 1u);
    EXPECT_STREQ(receiver.GetRxPdu(0)->GetName(), "P");
}

// ECUs that only the network management ties to the cluster: their NM node's
// PDUs, and the PDUs of their PDU groups by the groups' directions.
TEST(ArxmlClusterReader, EcusOfTheNetworkManagementWithTheirPduGroups)
{
    ChannelSpec channel;
    channel.pdus = {"P", "Q", "Nm"};
    // The port lists are empty on purpose. No sender or receiver can then come from the frames,
    // and each link found below must come from the PDU groups or the NM nodes.
    channel.triggerings = {{"TP", "FP", {}, "<IDENTIFIER>1</IDENTIFIER>"},
                           {"TQ", "FQ", {}, "<IDENTIFIER>2</IDENTIFIER>"},
                           {"TN", "FNm", {}, "<IDENTIFIER>3</IDENTIFIER>"}};
    // Builds the references of one ECU to its two groups: for "A" the paths are /Groups/ATx and
    // /Groups/ARx. The group names in the Groups package below must follow the same pattern.
    const auto groupRefs = [](const std::string& ecu) {
        return "<ASSOCIATED-COM-I-PDU-GROUP-REFS>" +
               Ref("ASSOCIATED-COM-I-PDU-GROUP-REF", "I-SIGNAL-I-PDU-GROUP", "/Groups/" + ecu + "Tx") +
               Ref("ASSOCIATED-COM-I-PDU-GROUP-REF", "I-SIGNAL-I-PDU-GROUP", "/Groups/" + ecu + "Rx") +
               "</ASSOCIATED-COM-I-PDU-GROUP-REFS>";
    };
    // A group names no ECU. It holds a direction and one PDU; the ECU that refers to the group
    // supplies the other half of the link, so OUT with P means that the referring ECU sends P.
    const auto group = [](const std::string& name, const char* direction, const std::string& pdu) {
        return Named("I-SIGNAL-I-PDU-GROUP", name,
                     std::string("<COMMUNICATION-DIRECTION>") + direction +
                         "</COMMUNICATION-DIRECTION><I-SIGNAL-I-PDUS><I-SIGNAL-I-PDU-REF-CONDITIONAL>" +
                         Ref("I-SIGNAL-I-PDU-REF", "I-SIGNAL-I-PDU", "/PDU/" + pdu) +
                         "</I-SIGNAL-I-PDU-REF-CONDITIONAL></I-SIGNAL-I-PDUS>");
    };
    EcuSpec a = CanEcu("A");
    a.instanceChildren = groupRefs("A");
    EcuSpec b = CanEcu("B");
    b.instanceChildren = groupRefs("B");
    // The controller reference leads from the node to its ECU, for example /ECUs/A/Ctrl. The list
    // tag and the tag of its single entry are passed separately, and together they decide whether
    // the ECU sends or receives the Nm PDU.
    const auto node = [](const std::string& ecu, const char* refs, const char* ref) {
        return Named("CAN-NM-NODE", ecu,
                     Ref("CONTROLLER-REF", "CAN-COMMUNICATION-CONTROLLER", "/ECUs/" + ecu + "/Ctrl") + "<" +
                         refs + ">" + Ref(ref, "NM-PDU", "/PDU/Nm") + "</" + refs + ">");
    };
    // The cluster reference /Cluster/Body has to match the package and the cluster name used in
    // the text below; through it the NM nodes become ECUs of that cluster.
    const std::string nm =
        Named("NM-CONFIG", "Nm",
              "<NM-CLUSTERS>" +
                  Named("CAN-NM-CLUSTER", "NmBody",
                        Ref("COMMUNICATION-CLUSTER-REF", "CAN-CLUSTER", "/Cluster/Body") + "<NM-NODES>" +
                            node("A", "TX-NM-PDU-REFS", "TX-NM-PDU-REF") + node("B", "RX-NM-PDU-REFS", "RX-NM-PDU-REF") +
                            "</NM-NODES>") +
                  "</NM-CLUSTERS>");
    // Put together by hand because File4 makes all its PDUs with Pdu4, while Nm is an NM-PDU and
    // its frame must refer to it under that type.
    const std::string text =
        Autosar4(Package("PDU", Pdu4("P") + Pdu4("Q") + Named("NM-PDU", "Nm", "<LENGTH>8</LENGTH>")) +
                 Package("Frames", Frame("FP", "8", "P") + Frame("FQ", "8", "Q") +
                                       Named("CAN-FRAME", "FNm",
                                             "<FRAME-LENGTH>8</FRAME-LENGTH><PDU-TO-FRAME-MAPPINGS>" +
                                                 Named("PDU-TO-FRAME-MAPPING", "M",
                                                       Ref("PDU-REF", "NM-PDU", "/PDU/Nm")) +
                                                 "</PDU-TO-FRAME-MAPPINGS>")) +
                 Package("ECUs", EcuInstance(a) + EcuInstance(b)) +
                 Package("Groups", group("ATx", "OUT", "P") + group("ARx", "IN", "Q") + group("BTx", "OUT", "Q") +
                                       group("BRx", "IN", "P")) +
                 Package("NmConfigs", nm) +
                 Package("Cluster", Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
    Loaded loaded(text);
    EXPECT_EQ(std::string(loaded.file.GetLog()), "");
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    const IArxmlCluster& cluster = *loaded.file.GetCluster(0);
    // One line for each ECU holds its name and both PDU lists, so a single comparison covers ECU
    // order, PDU order and direction, and a failure prints the whole picture.
    std::vector<std::string> links;
    for (size_t i = 0; i < cluster.GetEcuCount(); ++i) {
        const IArxmlEcu& ecu = *cluster.GetEcu(i);
        std::string line = std::string(ecu.GetName()) + " sends";
        for (size_t k = 0; k < ecu.GetTxPduCount(); ++k) {
            line += std::string(" ") + ecu.GetTxPdu(k)->GetName();
        }
        line += " receives";
        for (size_t k = 0; k < ecu.GetRxPduCount(); ++k) {
            line += std::string(" ") + ecu.GetRxPdu(k)->GetName();
        }
        links.push_back(line);
    }
    // For A the group ATx gives the sent P and its NM node adds Nm, while ARx gives the received
    // Q. For B the group BTx gives the sent Q, BRx the received P, and the NM node adds Nm to the
    // received side. In both, the PDU from the group comes before the NM PDU.
    EXPECT_EQ(links, (std::vector<std::string>{"A sends P Nm receives Q", "B sends Q receives P Nm"}));

    // In the generic network: the ECUs send and receive the messages.
    static const NetFileFormats formats{ArxmlFileFormat()};
    // Declared before config and therefore destroyed after it, so the folder is still there for as
    // long as the configuration exists.
    testsupport::TemporaryFolder folder;
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadArxml(folder.Write("nm.arxml", text).c_str()), NetLoadResult::Ok);
    const NetDataBase& database = *config.GetNetDataBase(0);
    ASSERT_EQ(database.GetEcuCount(), 2u);
    const INetMessage* p = database.FindMessageByName("P");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->GetSender(), nullptr);
    EXPECT_STREQ(p->GetSender()->GetName(), "A");
    // The two messages are P and Nm, as for B above. A receives only Q, so the count also shows
    // that the second ECU is B.
    EXPECT_EQ(database.GetEcu(1)->GetRxMessageCount(), 2u);
}

TEST(ArxmlClusterReader, FrameOfAPduTheFileDoesNotHoldStoresNothing)
{
    ChannelSpec channel;
    channel.ecus = {"E"};
    // The triggering itself is complete, with a port and an identifier; only the PDU behind the
    // frame FQ cannot be found. Nothing of it may then be stored, neither the identifier nor the
    // ECU link.
    channel.triggerings = {{"T", "FQ", {"E/Conn/Out"}, "<IDENTIFIER>0x123</IDENTIFIER>"}};
    // Q stands inside another element, not in a package's ELEMENTS: no PDU of the file.
    Loaded loaded(Autosar4(Package("PDU", Pdu4("P")) + Package("More", "<X-CONTAINER>" + Pdu4("Q") + "</X-CONTAINER>") + Package("Frames", Frame("FQ", "8", "Q")) +
                           Package("ECUs", EcuInstance(CanEcu("E", {{"Out", "OUT"}}))) +
                           Package("Cluster", Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel)))));
    EXPECT_EQ(std::string(loaded.file.GetLog()), "Pdu: Q not found for frame triggering: T.\r\n");
    ASSERT_EQ(loaded.file.GetPduCount(), 1u);
    // P is not carried by the frame, so its identifier stays at 0xFFFFFFFF, the value of a PDU
    // that has received none. Here 0x123 would mean that the data went to the wrong PDU.
    EXPECT_EQ(loaded.file.GetPdu(0)->GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(loaded.file.GetCluster(0)->GetPduCount(), 0u);
    EXPECT_EQ(loaded.file.GetCluster(0)->GetEcu(0)->GetTxPduCount(), 0u);
}

TEST(ArxmlClusterReader, AFrameWithoutPduIsStillSent)
{
    ChannelSpec channel;
    // The two frames must be kept apart: Empty has no PDU reference at all and is kept as a bare
    // frame, while Lost has one that leads nowhere and is only logged. Each has its own log text.
    channel.triggerings = {
        {"T", "Empty", {}, "<CAN-ADDRESSING-MODE>EXTENDED</CAN-ADDRESSING-MODE><IDENTIFIER>1002</IDENTIFIER>"},
        {"U", "Lost", {}, "<IDENTIFIER>1003</IDENTIFIER>"}};
    // Lost maps a PDU that does not exist: not a frame without PDU, and the
    // line names the PDU its reference names.
    const std::string text = Autosar4(Package("PDU", Pdu4("P")) +
                                      Package("Frames", Frame("Empty", "8", "") + Frame("Lost", "8", "Gone")) +
                                      Package("Cluster", Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
    Loaded loaded(text);
    EXPECT_EQ(std::string(loaded.file.GetLog()),
              "No pdu ref for frame triggering: T.\r\nPdu: Gone not found for frame triggering: U.\r\n");
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    // Bare frames have no PDU to hang on, so the cluster keeps them in a list of their own,
    // reached here through GetArxmlCluster. The size of 1 checks that Lost was not added.
    const std::vector<ArxmlBareFrame>& frames = loaded.file.GetArxmlCluster(0)->GetBareFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].name, "Empty");
    EXPECT_EQ(frames[0].data.id, 1002u);
    EXPECT_EQ(frames[0].data.length, 8u);
    EXPECT_TRUE(frames[0].data.extendedAddressing);
    EXPECT_EQ(loaded.file.GetPduCount(), 1u) << "no PDU is made for it";

    static const NetFileFormats formats{ArxmlFileFormat()};
    testsupport::TemporaryFolder folder;
    NetConfig config(&formats);
    ASSERT_EQ(config.LoadArxml(folder.Write("frames.arxml", text).c_str()), NetLoadResult::Ok);
    const NetDataBase& database = *config.GetNetDataBase(0);
    const INetMessage* message = database.FindMessageByName("Empty");
    ASSERT_NE(message, nullptr);
    // 1002 is 0x3EA, and the extended frame sets the top bit as well: 0x80000000 + 0x3EA =
    // 0x800003EA. The ID property checked below keeps the plain decimal 1002 without that bit.
    EXPECT_EQ(message->GetId(), 0x800003EAu);
    EXPECT_EQ(message->GetSize(), 8u);
    EXPECT_EQ(message->GetSignalCount(), 0u);
    ASSERT_NE(message->FindPropertyByName("ID"), nullptr);
    EXPECT_STREQ(message->FindPropertyByName("ID")->GetValue(), "1002");
}

// ECUC values: a container of that name and definition (the last segment is
// what counts) with parameters and references, each "definition=value".
std::string Container(const std::string& name, const std::string& definition,
                      const std::vector<std::pair<std::string, std::string>>& parameters,
                      const std::vector<std::pair<std::string, std::string>>& references)
{
    // The definition becomes part of a path, for example /Vendor/Com/ComConfig/ComIPdu, and each
    // parameter or reference appends its own name to it. The container's short name is separate
    // and may be chosen freely.
    std::string content = Ref("DEFINITION-REF", "ECUC-PARAM-CONF-CONTAINER-DEF", "/Vendor/" + definition);
    content += "<PARAMETER-VALUES>";
    for (const auto& [parameter, value] : parameters) {
        // Every parameter is written in this one element, words such as SEND and BIG_ENDIAN just
        // like numbers, so the tests below expect the reader to take the text of VALUE as it
        // stands.
        content += "<ECUC-NUMERICAL-PARAM-VALUE>" + Ref("DEFINITION-REF", "ECUC-INTEGER-PARAM-DEF", "/Vendor/" + definition + "/" + parameter) +
                   "<VALUE>" + value + "</VALUE></ECUC-NUMERICAL-PARAM-VALUE>";
    }
    content += "</PARAMETER-VALUES><REFERENCE-VALUES>";
    for (const auto& [reference, path] : references) {
        content += "<ECUC-REFERENCE-VALUE>" + Ref("DEFINITION-REF", "ECUC-REFERENCE-DEF", "/Vendor/" + definition + "/" + reference) +
                   Ref("VALUE-REF", "ECUC-CONTAINER-VALUE", path) + "</ECUC-REFERENCE-VALUE>";
    }
    content += "</REFERENCE-VALUES>";
    return Named("ECUC-CONTAINER-VALUE", name, content);
}

std::string Module(const std::string& name, const std::string& containers)
{
    // Wraps the containers in one named after the module with "Config" appended. For "Com" that
    // gives the path /Ecu/Com/ComConfig/S1, which the signal references in EcuConfiguration use; a
    // change of the suffix would break them.
    return Named("ECUC-MODULE-CONFIGURATION-VALUES", name,
                 "<CONTAINERS><ECUC-CONTAINER-VALUE><SHORT-NAME>" + name + "Config</SHORT-NAME><SUB-CONTAINERS>" +
                     containers + "</SUB-CONTAINERS></ECUC-CONTAINER-VALUE></CONTAINERS>");
}

// Com I-PDUs A (sent, on CAN as 5), B (received, extended 6) and C (not on
// CAN), with the signals S1 and S2; CanIf places A and B.
std::string EcuConfiguration()
{
    // The shared paths join the two modules: A refers to /Ecu/EcuC/Pdus/GlobalA here and TxA
    // refers to the same path in CanIf. No element stands at that path, so the equal text has to
    // be enough. GlobalC is not mentioned in CanIf, which leaves C off CAN.
    const std::string com =
        Container("A", "Com/ComConfig/ComIPdu", {{"ComIPduDirection", "SEND"}},
                  {{"ComIPduSignalRef", "/Ecu/Com/ComConfig/S1"}, {"ComPduIdRef", "/Ecu/EcuC/Pdus/GlobalA"}}) +
        Container("B", "Com/ComConfig/ComIPdu", {{"ComIPduDirection", "RECEIVE"}},
                  {{"ComIPduSignalRef", "/Ecu/Com/ComConfig/S2"}, {"ComPduIdRef", "/Ecu/EcuC/Pdus/GlobalB"}}) +
        Container("C", "Com/ComConfig/ComIPdu", {{"ComIPduDirection", "SEND"}}, {{"ComPduIdRef", "/Ecu/EcuC/Pdus/GlobalC"}}) +
        Container("S1", "Com/ComConfig/ComSignal",
                  {{"ComBitPosition", "4"}, {"ComBitSize", "3"}, {"ComSignalEndianness", "BIG_ENDIAN"}}, {}) +
        Container("S2", "Com/ComConfig/ComSignal",
                  {{"ComBitPosition", "0"}, {"ComBitSize", "16"}, {"ComSignalEndianness", "LITTLE_ENDIAN"}}, {});
    // One identifier is decimal and the other hexadecimal, so both notations are read. The lengths
    // 6 and 7 differ from each other, so a mix-up of the two PDUs would show.
    const std::string canIf =
        Container("TxA", "CanIf/CanIfInitCfg/CanIfTxPduCfg",
                  {{"CanIfTxPduCanId", "5"}, {"CanIfTxPduCanIdType", "STANDARD_CAN"}, {"CanIfTxPduDlc", "6"}},
                  {{"CanIfTxPduRef", "/Ecu/EcuC/Pdus/GlobalA"}}) +
        Container("RxB", "CanIf/CanIfInitCfg/CanIfRxPduCfg",
                  {{"CanIfRxPduCanId", "0x6"}, {"CanIfRxPduCanIdType", "EXTENDED_CAN"}, {"CanIfRxPduDlc", "7"}},
                  {{"CanIfRxPduRef", "/Ecu/EcuC/Pdus/GlobalB"}});
    return Package("Ecu", Named("ECUC-VALUE-COLLECTION", "Collection") + Module("Com", com) + Module("CanIf", canIf));
}

TEST(ArxmlClusterReader, EcuConfigurationGivesItsCanPdus)
{
    Loaded loaded(Autosar4(EcuConfiguration()));
    ASSERT_EQ(loaded.file.GetPduCount(), 2u);
    const IArxmlPdu& a = *loaded.file.GetPdu(0);
    const IArxmlPdu& b = *loaded.file.GetPdu(1);
    EXPECT_STREQ(a.GetName(), "A");
    EXPECT_EQ(a.GetId(), 5u);
    EXPECT_EQ(a.GetLength(), 6u);
    EXPECT_TRUE(a.IsStandardAddressing());
    // The numbers are bit position, bit size and byte order, where BIG_ENDIAN gives 0 and
    // LITTLE_ENDIAN, as for S2 below, gives 1.
    EXPECT_EQ(SignalsOf(a), (std::vector<std::string>{"S1 4 3 0"}));
    EXPECT_STREQ(b.GetName(), "B");
    EXPECT_EQ(b.GetId(), 6u);
    EXPECT_EQ(b.GetLength(), 7u);
    EXPECT_TRUE(b.IsExtendedAddressing());
    EXPECT_EQ(SignalsOf(b), (std::vector<std::string>{"S2 0 16 1"}));
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    const IArxmlCluster& cluster = *loaded.file.GetCluster(0);
    // The configuration has no cluster element, so the value collection's short name serves for
    // the cluster and also for its single ECU.
    EXPECT_STREQ(cluster.GetName(), "Collection");
    EXPECT_EQ(cluster.GetClusterType(), ArxmlClusterType::Can);
    EXPECT_EQ(cluster.GetPduCount(), 2u);
    EXPECT_EQ(EcuNames(cluster), (std::vector<std::string>{"Collection"}));
    EXPECT_EQ(PduNames(*cluster.GetEcu(0), true), (std::vector<std::string>{"A"}));
    EXPECT_EQ(PduNames(*cluster.GetEcu(0), false), (std::vector<std::string>{"B"}));
    // Both lines are logged although two PDUs and a cluster were produced, because they speak of
    // the PDU and cluster elements, and the file has neither.
    EXPECT_EQ(std::string(loaded.file.GetLog()),
              "No PDU element in the file: no PDUs read.\r\n"
              "No communication cluster in the file: no clusters read.\r\n");
}

TEST(ArxmlClusterReader, EcuConfigurationBesideASystemDescriptionIsNotRead)
{
    ChannelSpec channel;
    // The same configuration as before, now next to a PDU element and a cluster. Only P and Body
    // may be found: A, B and the cluster Collection must not be added to them.
    Loaded loaded(Autosar4(EcuConfiguration() + Package("PDU", Pdu4("P")) +
                           Package("Cluster", Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel)))));
    ASSERT_EQ(loaded.file.GetPduCount(), 1u);
    EXPECT_STREQ(loaded.file.GetPdu(0)->GetName(), "P");
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    EXPECT_STREQ(loaded.file.GetCluster(0)->GetName(), "Body");
}

TEST(ArxmlClusterReader, FrameWithoutPduRefIsLogged)
{
    ChannelSpec channel;
    // Neither ports nor an identifier are given, so the missing PDU reference is the only thing to
    // report, and the log must hold exactly one line.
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
    // The two addressing flags are independent and add up over the triggerings of a PDU: STANDARD
    // followed by EXTENDED leaves both set. Without a mode neither is set, so a caller must not
    // take "not extended" to mean "standard".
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
            // An empty mode leaves the element out altogether instead of writing an empty one, so
            // the last row tests a missing addressing mode.
            const std::string mode =
                c.modes[i].empty() ? "" : "<CAN-ADDRESSING-MODE>" + c.modes[i] + "</CAN-ADDRESSING-MODE>";
            channel.triggerings.push_back({"T" + std::to_string(i), "FP", {},
                                           mode + "<CAN-FRAME-TX-BEHAVIOR>CAN-FD</CAN-FRAME-TX-BEHAVIOR>"
                                                  "<IDENTIFIER>0x123</IDENTIFIER>"});
        }
        Loaded loaded(File4({"P"}, {}, Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
        ASSERT_EQ(loaded.file.GetPduCount(), 1u);
        const IArxmlPdu& pdu = *loaded.file.GetPdu(0);
        // 291 is 0x123 (256 + 32 + 3), so the hexadecimal prefix was understood. The length of 8
        // checked next is that of the frame FP.
        EXPECT_EQ(pdu.GetId(), 291u);
        EXPECT_EQ(pdu.GetLength(), 8u);
        EXPECT_EQ(pdu.IsStandardAddressing(), c.standard);
        EXPECT_EQ(pdu.IsExtendedAddressing(), c.extended);
        EXPECT_STREQ(pdu.GetCanFrameTxBehavior(), "CAN-FD");
        // No receive behavior is written in the triggerings, so the getter must return an empty
        // string and not the value of the transmit behavior.
        EXPECT_STREQ(pdu.GetCanFrameRxBehavior(), "");
        EXPECT_EQ(std::string(loaded.file.GetLog()), "");
    }
}

TEST(ArxmlClusterReader, APduTriggeredTwiceIsListedTwice)
{
    ChannelSpec channel;
    // Unlike ECUs, which are listed once per cluster, PDUs are not merged: each triggering on the
    // channel adds an entry, even for the same PDU. Code that counts a cluster's PDUs must expect
    // repeats.
    channel.pdus = {"P", "P"};
    Loaded loaded(File4({"P"}, {}, Cluster4("CAN-CLUSTER", "Body", CanProperties(), Channel4(channel))));
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    EXPECT_EQ(loaded.file.GetCluster(0)->GetPduCount(), 2u);
}

// ---- Release 3 --------------------------------------------------------------

std::string Channel3(const std::string& ecu, const std::string& triggeringsTag, const std::string& content)
{
    // The tag around the frame triggerings is a parameter so that a test can pass one that the
    // reader does not accept. The connector and the triggering of P are always written, so the
    // cluster keeps its ECU and its PDU whatever tag is passed.
    return Named("PHYSICAL-CHANNEL", "Channel",
                 "<TP-NODES>" + Named("TP-NODE", "Node", Ref("CONNECTOR-REF", "COMMUNICATION-CONNECTOR", "/ECUs/" + ecu + "/Conn")) +
                     "</TP-NODES><I-PDU-TRIGGERINGS>" +
                     Named("I-PDU-TRIGGERING", "PT", Ref("I-PDU-REF", "SIGNAL-I-PDU", "/PDUS/P")) +
                     "</I-PDU-TRIGGERINGS><" + triggeringsTag + ">" + content + "</" + triggeringsTag + ">");
}

std::string File3(const std::string& channel)
{
    // The PDU length is 4 and the frame length 8, so a test can tell which of them the PDU reports
    // after loading. The name P and the package PDUS must match the path /PDUS/P used in Channel3.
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
    // Comes from the SPEED element, which stands directly in the cluster next to the protocol name
    // in File3.
    EXPECT_EQ(cluster.GetBaudrate(), 250000u);
    EXPECT_STREQ(cluster.GetProtocolName(), "CAN");
    EXPECT_EQ(EcuNames(cluster), (std::vector<std::string>{"E"}));
    EXPECT_EQ(PduNames(*cluster.GetEcu(0), true), (std::vector<std::string>{"P"}));
    ASSERT_EQ(loaded.file.GetPduCount(), 1u);
    // The identifier is read beside a CAN-FRAME-TX-BEHAVIOR too.
    EXPECT_EQ(loaded.file.GetPdu(0)->GetId(), 0x12u);
    // The frame's length of 8 replaces the 4 written in the PDU itself.
    EXPECT_EQ(loaded.file.GetPdu(0)->GetLength(), 8u);
    EXPECT_EQ(std::string(loaded.file.GetLog()), "");
}

TEST(ArxmlClusterReaderR3, FrameTriggeringsWithOneSAreNotRead)
{
    const std::string triggering = Triggering({"T", "FP", {"E/Conn/Out"}, "<IDENTIFIER>0x12</IDENTIFIER>"});
    // Only the tag differs from the test above. With FRAME-TRIGGERINGS the whole list is passed
    // over, so P gets no identifier and E sends nothing, although the OUT port is still declared.
    Loaded loaded(File3(Channel3("E", "FRAME-TRIGGERINGS", triggering)));
    ASSERT_EQ(loaded.file.GetClusterCount(), 1u);
    EXPECT_EQ(loaded.file.GetPdu(0)->GetId(), 0xFFFFFFFFu);
    // The ECU is present all the same, since it comes from the connector in the TP node and not
    // from the frame port.
    EXPECT_EQ(loaded.file.GetCluster(0)->GetEcu(0)->GetTxPduCount(), 0u);
}

TEST(ArxmlClusterReaderR3, FileWithoutClusterElementsSaysSo)
{
    // A PDU is included so that the missing clusters are the only thing left to log.
    Loaded loaded(Autosar3(Package("PDUS", Named("SIGNAL-I-PDU", "P", "<LENGTH>4</LENGTH>"))));
    EXPECT_EQ(loaded.file.GetClusterCount(), 0u);
    EXPECT_EQ(std::string(loaded.file.GetLog()),
              "No communication cluster in the file: no clusters read.\r\n");
}

} // namespace
