// The Ethernet topology reader: which "Cluster" package is read, the first
// physical channel, VLAN identifiers, socket connections and addresses, PDU
// identifiers with their triggerings linked both ways to the ECU model, and
// clusters replaced by a second load.
#include "EthernetFixtures.h"
#include "SomeIpModelDump.h"

#include "quarvel/IApplicationEndpoint.h"
#include "quarvel/ICluster.h"
#include "quarvel/IEcu.h"
#include "quarvel/IEthCommConn.h"
#include "quarvel/IEthernetCluster.h"
#include "quarvel/IEthernetPhysicalChannel.h"
#include "quarvel/INetworkEndpoint.h"
#include "quarvel/INode.h"
#include "quarvel/IPdu.h"
#include "quarvel/IPduIdentifier.h"
#include "quarvel/IPduTriggering.h"
#include "quarvel/ISignal.h"
#include "quarvel/ISoAdConfig.h"
#include "quarvel/ISocketAddress.h"
#include "quarvel/ISocketConnection.h"
#include "quarvel/ISocketConnectionBundle.h"
#include "quarvel/IVlanConfig.h"
#include "someip/CCluster.h"
#include "someip/CPdu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using someiptest::Autosar4;
using someiptest::EcuPackages;
using someiptest::EthernetCluster;
using someiptest::LoadTexts;
using someiptest::Named;
using someiptest::Package;
using someiptest::PackageTree;
using someiptest::PduIdentifier;
using someiptest::SocketConnection;

namespace {

// Walks from the database to the channel of the first Ethernet cluster. A missing cluster and a
// cluster package without Ethernet clusters both give null, so a test asserts on the result before
// using it. The count is checked first because the cluster at index 0 is dereferenced at once.
const IEthernetPhysicalChannel* FirstChannel(const CArxmlDatabase& database)
{
    const ICluster* cluster = database.GetCluster();
    if (cluster == nullptr || cluster->GetEthernetClusterCount() == 0) {
        return nullptr;
    }
    return cluster->GetEthernetCluster(0)->GetPhysicalChannel();
}

// Goes on from FirstChannel to the first connection of the first bundle and gives null as soon as
// a step is missing. A bundle without connections needs no check of its own, since GetConnection
// gives null for an index past the end.
const ISocketConnection* FirstConnection(const CArxmlDatabase& database)
{
    const IEthernetPhysicalChannel* channel = FirstChannel(database);
    if (channel == nullptr || channel->GetSoAdConfig() == nullptr ||
        channel->GetSoAdConfig()->GetConnectionBundleCount() == 0) {
        return nullptr;
    }
    return channel->GetSoAdConfig()->GetConnectionBundle(0)->GetConnection(0);
}

// The document most tests load: by default one connection whose single PDU identifier has the
// header id 0x10 and refers to PT1. Tests vary the connections or the VLAN text and keep the rest.
std::string StandardDocument(const std::string& connections = SocketConnection(PduIdentifier("0x10", "PT1")),
                             const std::string& vlanId = "4095")
{
    // The ECU packages must come along, because the topology refers into them by path: the socket
    // addresses to /ECU/Head/Conn0, PT1 to /Pdus/P1 and ST1 to /Signals/S1. The package has to be
    // called "Cluster", as the fixture's own references start with /Cluster/Eth0/Ch0.
    return Autosar4(EcuPackages() + Package("Cluster", EthernetCluster(connections, vlanId)));
}

// Follows the containment chain from the cluster down to one connection, checking each pointer
// that may be null before going through it.
TEST(EthernetTopology, ReadsClusterChannelBundleAndConnection)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {StandardDocument()}));
    const ICluster* cluster = database.GetCluster();
    ASSERT_NE(cluster, nullptr);
    // The name of the AR-PACKAGE is not taken over: the package is called "Cluster", yet the
    // cluster's name stays empty.
    EXPECT_STREQ(cluster->GetName(), "");
    ASSERT_EQ(cluster->GetEthernetClusterCount(), 1u);
    const IEthernetCluster* ethernet = cluster->GetEthernetCluster(0);
    EXPECT_STREQ(ethernet->GetName(), "Eth0");
    EXPECT_STREQ(ethernet->GetProtocolName(), "SOME/IP");
    EXPECT_STREQ(ethernet->GetProtocolVersion(), "1");
    const IEthernetPhysicalChannel* channel = ethernet->GetPhysicalChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_STREQ(channel->GetName(), "Ch0");
    ASSERT_NE(channel->GetVlanConfig(), nullptr);
    EXPECT_STREQ(channel->GetVlanConfig()->GetName(), "Vlan0");
    EXPECT_EQ(channel->GetVlanConfig()->GetVlanId(), 4095u);
    ASSERT_NE(channel->GetSoAdConfig(), nullptr);
    ASSERT_EQ(channel->GetSoAdConfig()->GetConnectionBundleCount(), 1u);
    const ISocketConnectionBundle* bundle = channel->GetSoAdConfig()->GetConnectionBundle(0);
    EXPECT_STREQ(bundle->GetName(), "Bundle0");
    // Two different references lead to the socket addresses: the bundle gets its own from
    // SERVER-PORT-REF, while the connection below gets "Client" from CLIENT-PORT-REF.
    ASSERT_NE(bundle->GetSocketAddress(), nullptr);
    EXPECT_STREQ(bundle->GetSocketAddress()->GetName(), "Server");
    ASSERT_EQ(bundle->GetConnectionCount(), 1u);
    // An index equal to the count gives null instead of failing; FirstConnection relies on this
    // for an empty bundle.
    EXPECT_EQ(bundle->GetConnection(1), nullptr);

    const ISocketConnection* connection = bundle->GetConnection(0);
    EXPECT_EQ(connection->IsClientIpAddrFromConnectionRequest(), 1);
    EXPECT_EQ(connection->IsClientPortFromConnectionRequest(), 1);
    // The fixture writes 0x1FF, which is 511. Only the low 8 bits are kept, so 511 - 256 = 255 is
    // expected.
    EXPECT_EQ(connection->GetPduCollectionMaxBufferSize(), 255);
    EXPECT_STREQ(connection->GetRuntimeIpAddressConfiguration(), "SD");
    EXPECT_STREQ(connection->GetRuntimePortConfiguration(), "NONE");
    EXPECT_STREQ(connection->GetShortLabel(), "RadioLink");
    ASSERT_NE(connection->GetSocketAddress(), nullptr);
    EXPECT_STREQ(connection->GetSocketAddress()->GetName(), "Client");
    ASSERT_EQ(connection->GetPduIdentifierCount(), 1u);
}

// Checks what hangs on a socket address: the application endpoint with its port and network
// endpoint, and the connector, which is found by reference in the ECU. The client address carries
// both a UDP and a TCP part, the server address UDP alone.
TEST(EthernetTopology, SocketAddressEndpointsAndConnector)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {StandardDocument()}));
    const ISocketConnection* connection = FirstConnection(database);
    ASSERT_NE(connection, nullptr);
    const IApplicationEndpoint* client = connection->GetSocketAddress()->GetApplicationEndpoint();
    ASSERT_NE(client, nullptr);
    EXPECT_STREQ(client->GetName(), "ClientEp");
    // Written as 0x105 in the fixture, which is 261; the low 8 bits leave 5.
    EXPECT_EQ(client->GetPriority(), 5);
    // UDP first, then TCP: the TCP values are the last written.
    EXPECT_EQ(client->GetTransportProtocol(), TransportProtocol::Tcp);
    EXPECT_STREQ(client->GetTransportProtocolText(), "tcp");
    // The UDP part holds 0x7531, which is 30001, and the TCP part 30501, so this value tells which
    // of the two was kept.
    EXPECT_EQ(client->GetPortNumber(), 30501u);
    // The TCP part has no DYNAMICALLY-ASSIGNED element, so the UDP text "false" is the only one
    // given for this flag.
    EXPECT_EQ(client->IsPortDynamicallyAssigned(), 0);
    const INetworkEndpoint* network = client->GetNetworkEndpoint();
    ASSERT_NE(network, nullptr);
    EXPECT_STREQ(network->GetName(), "Ne1");
    EXPECT_STREQ(network->GetDefaultRouter(), "fe80::1");
    EXPECT_STREQ(network->GetIpv6Address(), "fd00::10");
    EXPECT_STREQ(network->GetIpv6AddressSource(), "FIXED");
    const IEthCommConn* connector = connection->GetSocketAddress()->GetCommunicationConnector();
    ASSERT_NE(connector, nullptr);
    EXPECT_STREQ(connector->GetName(), "Conn0");
    EXPECT_STREQ(connector->GetPncGatewayType(), "ACTIVE");
    // The fixture's 0x10005DC has a bit set above the low 16; it is dropped and 0x05DC, which is
    // 1500, remains.
    EXPECT_EQ(connector->GetMaximumTransmissionUnit(), 0x05DCu);
    ASSERT_EQ(connector->GetNetworkEndpointCount(), 2u);
    // The endpoints keep the order of the connector's references, Ne1 and then Ne2, so index 1 has
    // the address of Ne2.
    EXPECT_STREQ(connector->GetNetworkEndpoint(1)->GetIpv6Address(), "fd00::20");

    const IApplicationEndpoint* server = FirstChannel(database)
                                             ->GetSoAdConfig()
                                             ->GetConnectionBundle(0)
                                             ->GetSocketAddress()
                                             ->GetApplicationEndpoint();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetTransportProtocol(), TransportProtocol::Udp);
    EXPECT_STREQ(server->GetTransportProtocolText(), "udp");
    EXPECT_EQ(server->GetPortNumber(), 30490u);
    // Only the exact text "false" clears the flag; "FALSE" sets it.
    EXPECT_EQ(server->IsPortDynamicallyAssigned(), 1);
}

// The links are compared as pointers, not by name: the triggering must point at the very PDU the
// ECU holds, and that PDU must point back at the triggering. A copy with the same content would
// fail.
TEST(EthernetTopology, PduIdentifierLinksTriggeringAndPduBothWays)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {StandardDocument()}));
    const IPduIdentifier* identifier = FirstConnection(database)->GetPduIdentifier(0);
    // Header ids are read with their hexadecimal prefix, so "0x10" gives 16. VLAN identifiers are
    // not: there "0x20" gives 0.
    EXPECT_EQ(identifier->GetHeaderId(), 16u);
    EXPECT_STREQ(identifier->GetPduCollectionSemantics(), "LAST-IS-BEST");
    EXPECT_STREQ(identifier->GetPduCollectionTrigger(), "ALWAYS");
    const IPduTriggering* triggering = identifier->GetPduTriggering();
    ASSERT_NE(triggering, nullptr);
    EXPECT_STREQ(triggering->GetName(), "PT1");
    IPdu* pdu = database.GetEcu(0)->FindPduByName("P1");
    ASSERT_NE(pdu, nullptr);
    EXPECT_EQ(triggering->GetPdu(), pdu);
    EXPECT_EQ(pdu->GetPduTriggering(), triggering);
    ASSERT_EQ(triggering->GetSignalCount(), 1u);
    // The signal is reached through PT1, ST1 and S1, but the ECU side knows it as "Volume", the
    // name of its system signal. Both ways must end at the same object.
    EXPECT_EQ(triggering->GetSignal(0), pdu->FindSignalByName("Volume"));
    EXPECT_EQ(triggering->GetSignal(1), nullptr);
}

// PduIdentifier leaves the HEADER-ID element out when its text is empty, while the reference to
// PT1 stays in the document. The missing header id alone therefore keeps the triggering from being
// attached; the semantics and trigger texts are still read.
TEST(EthernetTopology, IdentifierWithoutHeaderIdHasNoTriggering)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {StandardDocument(SocketConnection(PduIdentifier("", "PT1")))}));
    const IPduIdentifier* identifier = FirstConnection(database)->GetPduIdentifier(0);
    EXPECT_EQ(identifier->GetHeaderId(), 0u);
    EXPECT_EQ(identifier->GetPduTriggering(), nullptr);
    EXPECT_STREQ(identifier->GetPduCollectionSemantics(), "LAST-IS-BEST");
    EXPECT_STREQ(identifier->GetPduCollectionTrigger(), "ALWAYS");
    // The PDU side must stay unlinked as well, although PT1 still stands in the channel and refers
    // to P1.
    EXPECT_EQ(database.GetEcu(0)->FindPduByName("P1")->GetPduTriggering(), nullptr);
}

// PTForeign refers to /Pdus/NotHeld, a path the document does not define. The triggering is still
// created and keeps its name; only its PDU stays null. The header id "7" is needed, since an
// identifier without one gets no triggering at all.
TEST(EthernetTopology, TriggeringOfAPduNoEcuHoldsHasNoPduNorSignals)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {StandardDocument(SocketConnection(PduIdentifier("7", "PTForeign")))}));
    const IPduTriggering* triggering = FirstConnection(database)->GetPduIdentifier(0)->GetPduTriggering();
    ASSERT_NE(triggering, nullptr);
    EXPECT_STREQ(triggering->GetName(), "PTForeign");
    EXPECT_EQ(triggering->GetPdu(), nullptr);
    EXPECT_EQ(triggering->GetSignalCount(), 0u);
}

// One row of the table: the text put into VLAN-IDENTIFIER and the identifier the reader must make
// of it.
struct VlanCase {
    const char* text;
    uint16_t id;
};

class VlanIdentifiers : public testing::TestWithParam<VlanCase> {};

// The connection has an empty PDUS element, as only the VLAN matters here. The VLAN configuration
// must exist even when its text holds no number; the identifier is then 0.
TEST_P(VlanIdentifiers, AreCutTo16BitsOrLeftAlone)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {StandardDocument(SocketConnection(""), GetParam().text)}));
    ASSERT_NE(FirstChannel(database), nullptr);
    ASSERT_NE(FirstChannel(database)->GetVlanConfig(), nullptr);
    EXPECT_EQ(FirstChannel(database)->GetVlanConfig()->GetVlanId(), GetParam().id) << GetParam().text;
}

// Decimal digits are read up to the first other character: "12abc" gives 12, and "0x20" stops at
// the x and gives 0. Of a larger number the low 16 bits count: 70000 - 65536 = 4464. Cases are
// named by index, because test names must be unique and may not hold arbitrary text.
INSTANTIATE_TEST_SUITE_P(Table, VlanIdentifiers,
                         testing::Values(VlanCase{"4095", 4095}, VlanCase{"70000", 4464}, VlanCase{"12abc", 12},
                                         VlanCase{"abc", 0}, VlanCase{"", 0}, VlanCase{"4294967296", 0},
                                         VlanCase{"0x20", 0}),
                         [](const testing::TestParamInfo<VlanCase>& caseInfo) {
                             return "Case" + std::to_string(caseInfo.index);
                         });

// The extra channel follows Ch0 inside PHYSICAL-CHANNELS, so a reader that let later channels
// replace earlier ones would report Ch1.
TEST(EthernetTopology, OnlyTheFirstPhysicalChannelIsRead)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    const std::string second = Named("ETHERNET-PHYSICAL-CHANNEL", "Ch1");
    ASSERT_TRUE(LoadTexts(database, folder,
                          {Autosar4(EcuPackages() + Package("Cluster", EthernetCluster("", "1", second)))}));
    ASSERT_NE(FirstChannel(database), nullptr);
    EXPECT_STREQ(FirstChannel(database)->GetName(), "Ch0");
}

// A null elements pointer makes PackageTree leave ELEMENTS out. The package alone is enough for a
// cluster object; compare the next test, where no such package exists and the pointer is null.
TEST(EthernetTopology, ClusterPackageWithoutElementsGivesAnEmptyCluster)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {Autosar4(PackageTree("Cluster", nullptr))}));
    ASSERT_NE(database.GetCluster(), nullptr);
    EXPECT_EQ(database.GetCluster()->GetEthernetClusterCount(), 0u);
}

// The load still succeeds, so callers have to check GetCluster for null even after a successful
// load.
TEST(EthernetTopology, NoClusterPackageLeavesTheClusterNull)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {Autosar4(EcuPackages())}));
    EXPECT_EQ(database.GetCluster(), nullptr);
}

// The second "Cluster" package comes later in the document and one level deeper. It is neither
// read instead of the first nor merged with it, hence a count of 1 and the name Eth0.
TEST(EthernetTopology, TheFirstOfTwoClusterPackagesIsRead)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    const std::string nested = PackageTree("Outer", nullptr, {Package("Cluster", Named("ETHERNET-CLUSTER", "Late"))});
    ASSERT_TRUE(LoadTexts(database, folder,
                          {Autosar4(EcuPackages() + Package("Cluster", EthernetCluster("")) + nested)}));
    ASSERT_NE(database.GetCluster(), nullptr);
    ASSERT_EQ(database.GetCluster()->GetEthernetClusterCount(), 1u);
    EXPECT_STREQ(database.GetCluster()->GetEthernetCluster(0)->GetName(), "Eth0");
}

TEST(EthernetTopology, SecondLoadReadsTheTopologyAgainWithItsLinks)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {StandardDocument()}));
    const ICluster* first = database.GetCluster();
    // A call without files leaves the topology as it is.
    ASSERT_TRUE(LoadTexts(database, folder, {}));
    // The same pointer, not just equal content: the cluster was not built anew.
    EXPECT_EQ(database.GetCluster(), first);
    // The same file again reads what one call with the file twice reads,
    // the PDU triggerings linked both ways.
    ASSERT_TRUE(LoadTexts(database, folder, {StandardDocument()}, "again"));
    // A fresh database reads the two files in one call, and the dumps must match. So loading in
    // steps and loading together have to give the same model.
    CArxmlDatabase once;
    const char* paths[] = {database.GetLoadedFileName(0), database.GetLoadedFileName(1)};
    ASSERT_TRUE(once.Load(paths, 2));
    EXPECT_EQ(someiptest::DumpModel(database), someiptest::DumpModel(once));
    ASSERT_NE(database.GetCluster(), nullptr);
    const IEcu* ecu = database.GetEcu(0);
    // The group Tx comes once from each load, so the ECU holds it twice, each with a P1. The
    // checks below take the P1 of the later group, which must be the one linked with the
    // triggering.
    ASSERT_EQ(ecu->GetPduGroupCount(), 2u);
    const IPdu* late = ecu->GetPduGroup(1)->GetPdu(0);
    ASSERT_NE(late->GetPduTriggering(), nullptr);
    EXPECT_STREQ(late->GetPduTriggering()->GetName(), "PT1");
    EXPECT_EQ(late->GetPduTriggering()->GetPdu(), late);
    database.Clear();
    EXPECT_EQ(database.GetCluster(), nullptr);
}

// Each half uses a database of its own, because clearing changes the model for good.
TEST(EthernetTopology, ClearingEitherSideUndoesTheLink)
{
    testsupport::TemporaryFolder folder;
    {
        CArxmlDatabase database;
        ASSERT_TRUE(LoadTexts(database, folder, {StandardDocument()}));
        IPdu* pdu = database.GetEcu(0)->FindPduByName("P1");
        IPduIdentifier* identifier = FirstConnection(database)->GetPduIdentifier(0);
        // Clearing the identifier has to reset the PDU's pointer too; otherwise the PDU, which
        // lives on in the ECU, would keep pointing at a triggering its identifier has given up.
        identifier->Clear();
        EXPECT_EQ(identifier->GetPduTriggering(), nullptr);
        EXPECT_EQ(pdu->GetPduTriggering(), nullptr);
    }
    {
        CArxmlDatabase database;
        ASSERT_TRUE(LoadTexts(database, folder, {StandardDocument()}));
        const IPduTriggering* triggering = FirstConnection(database)->GetPduIdentifier(0)->GetPduTriggering();
        // Now the other side goes first. The triggering belongs to the topology and is still read
        // after this call, so it must have dropped its PDU and its signals by then.
        database.GetEcu(0)->Clear();
        EXPECT_EQ(triggering->GetPdu(), nullptr);
        EXPECT_EQ(triggering->GetSignalCount(), 0u);
    }
}

// Works on the model classes directly, without a document, to pin down null arguments, indexes
// past the end and the state after Clear.
TEST(EthernetTopologyModel, ClearAndOutOfRange)
{
    CCluster cluster;
    cluster.SetName("Net");
    // A null cluster is ignored: after the two calls the count is 1, not 2.
    cluster.AddEthernetCluster(nullptr);
    cluster.AddEthernetCluster(new CEthernetCluster());
    EXPECT_EQ(cluster.GetEthernetClusterCount(), 1u);
    EXPECT_EQ(cluster.GetEthernetCluster(1), nullptr);
    cluster.Clear();
    EXPECT_STREQ(cluster.GetName(), "");
    EXPECT_EQ(cluster.GetEthernetClusterCount(), 0u);

    CSocketConnection connection;
    connection.SetClientIpAddrFromConnectionRequest(1);
    connection.SetPduCollectionMaxBufferSize(9);
    connection.SetSocketAddress(new CSocketAddress());
    connection.AddPduIdentifier(new CPduIdentifier());
    connection.SetShortLabel("x");
    // Clear must bring back the defaults: 0 for flag and size, null for the address, no
    // identifiers and an empty label.
    connection.Clear();
    EXPECT_EQ(connection.IsClientIpAddrFromConnectionRequest(), 0);
    EXPECT_EQ(connection.GetPduCollectionMaxBufferSize(), 0);
    EXPECT_EQ(connection.GetSocketAddress(), nullptr);
    EXPECT_EQ(connection.GetPduIdentifierCount(), 0u);
    EXPECT_EQ(connection.GetPduIdentifier(0), nullptr);
    EXPECT_STREQ(connection.GetShortLabel(), "");

    // A PDU linked by two triggerings forgets each as it goes.
    auto pdu = std::make_unique<CPdu>();
    auto first = std::make_unique<CPduTriggering>();
    auto second = std::make_unique<CPduTriggering>();
    first->SetPdu(pdu.get());
    second->SetPdu(pdu.get());
    // The PDU has one back pointer, and the latest SetPdu wins it.
    EXPECT_EQ(pdu->GetPduTriggering(), second.get());
    second.reset();
    // The back pointer becomes null and does not fall back to the first triggering, though that
    // one still refers to the PDU.
    EXPECT_EQ(pdu->GetPduTriggering(), nullptr);
    pdu.reset();
    // The PDU must reach the first triggering on destruction even though its back pointer no
    // longer named it; otherwise GetPdu would return a dangling pointer.
    EXPECT_EQ(first->GetPdu(), nullptr);
}

} // namespace
