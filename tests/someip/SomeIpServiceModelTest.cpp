// The SOME/IP service model: construction values, the look-up of services by
// name, the socket-adapter configurations a service takes, the transport
// protocol texts and the Clear of each class.
#include "someip/CEcu.h"
#include "someip/CSomeIpServiceCfg.h"
#include "someip/StructDeclarationGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The constructor takes nothing but the name, so the remaining values must already be defined:
// numbers and delays are 0, the lists are empty and the role is Undefined. The role text is empty
// here, while a service whose role has been read as Undefined answers "undefined".
TEST(CSomeIpServiceCfg, NewService)
{
    CSomeIpServiceCfg service("Radio");
    EXPECT_STREQ(service.GetName(), "Radio");
    EXPECT_EQ(service.GetRole(), SomeIpServiceRole::Undefined);
    EXPECT_STREQ(service.GetRoleText(), "");
    EXPECT_FALSE(service.IsRequired());
    EXPECT_FALSE(service.IsProvided());
    EXPECT_EQ(service.GetServiceInstanceId(), 0u);
    EXPECT_EQ(service.GetServiceInterfaceId(), 0u);
    EXPECT_EQ(service.GetMajorVersion(), 0u);
    EXPECT_EQ(service.GetMinorVersion(), 0u);
    EXPECT_EQ(service.GetTimeToLive(), 0u);
    EXPECT_EQ(service.GetInitialDelayMax(), 0.0);
    EXPECT_EQ(service.GetInitialDelayMin(), 0.0);
    EXPECT_EQ(service.GetInitialRepetitionsBaseDelay(), 0.0);
    EXPECT_EQ(service.GetInitialRepetitionsMax(), 0u);
    EXPECT_EQ(service.GetCyclicDelay(), 0.0);
    EXPECT_EQ(service.GetRequestResponseDelayMin(), 0.0);
    EXPECT_EQ(service.GetRequestResponseDelayMax(), 0.0);
    EXPECT_EQ(service.GetFieldDeploymentCount(), 0u);
    EXPECT_EQ(service.GetEventGroupCount(), 0u);
    EXPECT_EQ(service.GetStructCount(), 0u);
    EXPECT_EQ(service.GetSoAdConfigCount(), 0u);
    EXPECT_EQ(service.FindStructByName("x"), nullptr);
    EXPECT_EQ(service.GetNotifierFieldCount(), 0u);
    // The defines are present even for a service without content. They are compared with the
    // generator's own output, so a change of that text needs no change here. The temporary string
    // lives until the end of the statement, which keeps its c_str() valid for the comparison.
    EXPECT_STREQ(service.GetCompatibilityDefines(), MakeCompatibilityDefines().c_str());
    EXPECT_STREQ(service.GetStructDeclarations(), "");
}

// Required and Provided exclude each other: setting the second role replaces the first, so at no
// point do both questions answer true.
TEST(CSomeIpServiceCfg, RoleAnswers)
{
    CSomeIpServiceCfg service("Radio");
    service.SetRole(SomeIpServiceRole::Required);
    EXPECT_TRUE(service.IsRequired());
    EXPECT_FALSE(service.IsProvided());
    service.SetRole(SomeIpServiceRole::Provided);
    EXPECT_FALSE(service.IsRequired());
    EXPECT_TRUE(service.IsProvided());
}

// The index equal to the count is the first invalid one and must give null instead of reading past
// the list. After one real element and one null have been added, index 1 still gives null, which
// also proves that the adders drop a null pointer instead of storing it.
TEST(CSomeIpServiceCfg, ElementGettersAtTheCountGiveNull)
{
    CSomeIpServiceCfg service("Radio");
    // The test deletes none of these three objects, because the service takes them over with the
    // call.
    service.AddFieldDeployment(new CFieldDeployment());
    service.AddEventGroup(new CEventGroup());
    service.AddSoAdConfig(new CSomeIpSoAdCfg());
    service.AddFieldDeployment(nullptr);
    service.AddEventGroup(nullptr);
    EXPECT_FALSE(service.AddSoAdConfig(nullptr));
    EXPECT_NE(service.GetFieldDeployment(0), nullptr);
    EXPECT_EQ(service.GetFieldDeployment(1), nullptr);
    EXPECT_NE(service.GetEventGroup(0), nullptr);
    EXPECT_EQ(service.GetEventGroup(1), nullptr);
    EXPECT_NE(service.GetSoAdConfig(0), nullptr);
    EXPECT_EQ(service.GetSoAdConfig(1), nullptr);
    // No struct was added, so index 0 already equals the count.
    EXPECT_EQ(service.GetStruct(0), nullptr);

    CEventGroup group;
    group.AddEventRef("/a/b");
    group.AddEventRef(nullptr);
    // The service is a local variable, so the group may only refer to it and must not delete it.
    // Being declared before the group, it also outlives that reference.
    group.AddItem(&service);
    EXPECT_EQ(group.GetEventRefCount(), 1u);
    EXPECT_STREQ(group.GetEventRef(0), "/a/b");
    EXPECT_EQ(group.GetEventRef(1), nullptr);
    EXPECT_EQ(group.GetService(1), nullptr);
    EXPECT_EQ(group.FindServiceByName("Radio"), &service);
    // The look-up compares case-sensitively: "radio" does not find "Radio".
    EXPECT_EQ(group.FindServiceByName("radio"), nullptr);

    CEthCommConn connector;
    EXPECT_EQ(connector.GetNetworkEndpoint(0), nullptr);
    CFieldDeployment deployment;
    EXPECT_EQ(deployment.GetService(0), nullptr);
    CSomeIpSoAdCfg configuration;
    EXPECT_EQ(configuration.GetService(0), nullptr);

    // Clear empties the three lists but leaves the name, by which the service is looked up in its
    // ECU and in groups.
    service.Clear();
    EXPECT_EQ(service.GetFieldDeploymentCount(), 0u);
    EXPECT_EQ(service.GetEventGroupCount(), 0u);
    EXPECT_EQ(service.GetSoAdConfigCount(), 0u);
    EXPECT_STREQ(service.GetName(), "Radio");
}

// The look-up compares whole names exactly and appends a new service to the ECU when none fits.
// The ECU owns what is created, so the returned pointers are not deleted here.
TEST(GetOrCreateService, ExactNameFindsCaseCreates)
{
    // Without an ECU there is no list to search or to append to, so the answer is null instead of
    // a service without an owner.
    EXPECT_EQ(GetOrCreateService("Radio", nullptr), nullptr);
    CEcu ecu("Head");
    CSomeIpServiceCfg* radio = GetOrCreateService("Radio", &ecu);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(ecu.GetServiceCount(), 1u);
    // The second request with the same name returns the same object and leaves the count alone;
    // the count of 2 after the next creation confirms it.
    EXPECT_EQ(GetOrCreateService("Radio", &ecu), radio);
    CSomeIpServiceCfg* lower = GetOrCreateService("radio", &ecu);
    EXPECT_NE(lower, radio);
    EXPECT_EQ(ecu.GetServiceCount(), 2u);
    // "Radi" is the beginning of "Radio", so a comparison limited to the length of the requested
    // name would wrongly return the first service. As the third service created it stands at index
    // 2.
    CSomeIpServiceCfg* prefix = GetOrCreateService("Radi", &ecu);
    EXPECT_EQ(prefix, ecu.GetService(2));
    EXPECT_STREQ(prefix->GetName(), "Radi");
    EXPECT_EQ(ecu.FindServiceByName("radio"), lower);
    EXPECT_EQ(ecu.GetService(3), nullptr);
}

// A configuration with a complete socket address; each text or number can be
// changed through the arguments.
std::unique_ptr<CSomeIpSoAdCfg> Configuration(size_t connectorEndpoints = 1, const std::string& label = "L")
{
    // The object tree is built from the inside out: network endpoint into application endpoint,
    // that and the connector into the socket address, and the address into the configuration. Each
    // setter takes over a raw pointer, so the returned unique_ptr ends up holding the whole tree.
    auto configuration = std::make_unique<CSomeIpSoAdCfg>();
    configuration->SetText("Radio");
    configuration->SetShortLabel(label);
    auto* address = new CSocketAddress();
    address->SetName("Address");
    auto* endpoint = new CApplicationEndpoint();
    endpoint->SetName("Endpoint");
    endpoint->SetPortNumber(30490);
    endpoint->SetTransportProtocol(TransportProtocol::Udp);
    auto* network = new CNetworkEndpoint();
    network->SetName("Net");
    network->SetIpv6Address("fd00::1");
    endpoint->SetNetworkEndpoint(network);
    address->SetApplicationEndpoint(endpoint);
    auto* connector = new CEthCommConn();
    connector->SetName("Connector");
    connector->SetMaximumTransmissionUnit(1500);
    // The number of network endpoints decides whether two configurations can be equal at all: with
    // 0 the connector stays empty and the comparison fails even for the same object.
    for (size_t i = 0; i < connectorEndpoints; ++i) {
        auto* item = new CNetworkEndpoint();
        item->SetName("Net");
        connector->AddItem(item);
    }
    address->SetCommunicationConnector(connector);
    configuration->SetSocketAddress(address);
    return configuration;
}

// Equality goes by content and needs complete data on both sides. It is therefore not reflexive:
// null, a missing socket address or an empty connector makes the answer false even when both
// arguments are the same.
TEST(SoAdConfigEquals, Conditions)
{
    EXPECT_FALSE(SoAdConfigEquals(nullptr, nullptr));
    // Two separately built trees are equal, so the addresses of the objects play no part. Both
    // temporaries live until the whole expression has been evaluated.
    EXPECT_TRUE(SoAdConfigEquals(Configuration().get(), Configuration().get()));
    EXPECT_FALSE(SoAdConfigEquals(Configuration().get(), Configuration(1, "M").get()));
    // Connectors without network endpoints: never equal, not even to themselves.
    const auto bare = Configuration(0);
    EXPECT_FALSE(SoAdConfigEquals(bare.get(), bare.get()));
    CSomeIpSoAdCfg noAddress;
    EXPECT_FALSE(SoAdConfigEquals(&noAddress, &noAddress));
    auto otherPort = Configuration();
    // The cast reaches the setter of the concrete class. It is valid because Configuration()
    // stored exactly a CApplicationEndpoint there. Port 1 against 30490 is then the one difference
    // between the two trees.
    static_cast<CApplicationEndpoint*>(otherPort->GetSocketAddress()->GetApplicationEndpoint())->SetPortNumber(1);
    EXPECT_FALSE(SoAdConfigEquals(Configuration().get(), otherPort.get()));
    auto otherService = Configuration();
    // SetText holds the service name, so equal addresses under different service names still count
    // as different.
    otherService->SetText("Tuner");
    EXPECT_FALSE(SoAdConfigEquals(Configuration().get(), otherService.get()));
}

TEST(CSomeIpServiceCfg, AddSoAdConfigTakesOwnership)
{
    CSomeIpServiceCfg service("Radio");
    // release() gives the pointer away; from here on the service is responsible for it, whatever
    // the result of the call is.
    EXPECT_TRUE(service.AddSoAdConfig(Configuration().release()));
    // An equal one is not appended and is deleted (the leak check would see it otherwise).
    EXPECT_FALSE(service.AddSoAdConfig(Configuration().release()));
    EXPECT_EQ(service.GetSoAdConfigCount(), 1u);
    // Without socket address, or with connectors without endpoints, always appended.
    EXPECT_TRUE(service.AddSoAdConfig(new CSomeIpSoAdCfg()));
    // Two empty configurations look alike, but the comparison never calls them equal, so the
    // duplicate check lets both in.
    EXPECT_TRUE(service.AddSoAdConfig(new CSomeIpSoAdCfg()));
    EXPECT_TRUE(service.AddSoAdConfig(Configuration(0).release()));
    EXPECT_TRUE(service.AddSoAdConfig(Configuration(0).release()));
    // One complete configuration, two without an address and two with empty connectors make 5; the
    // refused duplicate is not counted.
    EXPECT_EQ(service.GetSoAdConfigCount(), 5u);
}

// The protocol is kept as a number with a text beside it. A new endpoint has an empty text,
// whereas one that was set to Undefined or cleared has the text "undefined", so the two states can
// be told apart.
TEST(CApplicationEndpoint, TransportProtocolTexts)
{
    CApplicationEndpoint endpoint;
    EXPECT_EQ(endpoint.GetTransportProtocol(), TransportProtocol::Undefined);
    EXPECT_STREQ(endpoint.GetTransportProtocolText(), "");
    EXPECT_EQ(endpoint.IsPortDynamicallyAssigned(), 1u);
    EXPECT_EQ(endpoint.GetPortNumber(), 0u);
    EXPECT_EQ(endpoint.GetPriority(), 0u);
    const struct {
        uint32_t code;
        // Code 5 shares the text "undefined" with code 2 but is stored unchanged, so the getter
        // still returns 5 and does not fall back to 2.
        const char* text;
    } cases[] = {{0, "tcp"}, {1, "udp"}, {2, "undefined"}, {5, "undefined"}};
    for (const auto& c : cases) {
        endpoint.SetTransportProtocol(static_cast<TransportProtocol>(c.code));
        EXPECT_EQ(static_cast<uint32_t>(endpoint.GetTransportProtocol()), c.code);
        EXPECT_STREQ(endpoint.GetTransportProtocolText(), c.text) << c.code;
    }
    // The fields get values that differ from their defaults, so that the checks after Clear cannot
    // pass by accident. The default for a dynamically assigned port is 1, which is why 0 is set
    // here.
    endpoint.SetName("E");
    endpoint.SetPriority(3);
    endpoint.SetPortDynamicallyAssigned(0);
    endpoint.SetPortNumber(7);
    endpoint.SetNetworkEndpoint(new CNetworkEndpoint());
    endpoint.Clear();
    EXPECT_STREQ(endpoint.GetName(), "");
    EXPECT_EQ(endpoint.GetNetworkEndpoint(), nullptr);
    EXPECT_EQ(endpoint.GetPriority(), 0u);
    EXPECT_EQ(endpoint.GetTransportProtocol(), TransportProtocol::Undefined);
    EXPECT_STREQ(endpoint.GetTransportProtocolText(), "undefined");
    EXPECT_EQ(endpoint.IsPortDynamicallyAssigned(), 1u);
    EXPECT_EQ(endpoint.GetPortNumber(), 0u);
}

// The three accessor classes share no common id getter, so this template checks the name and the
// protocol. "TCP" is set in between because Clear must bring back the default "UDP" and not an
// empty text.
template <class Accessor>
void ExpectUdpNewAndAfterClear()
{
    Accessor accessor;
    EXPECT_STREQ(accessor.GetTransportProtocol(), "UDP");
    accessor.SetName("get");
    accessor.SetId(7);
    accessor.SetTransportProtocol("TCP");
    EXPECT_STREQ(accessor.GetTransportProtocol(), "TCP");
    accessor.Clear();
    EXPECT_STREQ(accessor.GetName(), "");
    EXPECT_STREQ(accessor.GetTransportProtocol(), "UDP");
}

TEST(FieldAccessors, UdpNewAndAfterClear)
{
    ExpectUdpNewAndAfterClear<CFieldGet>();
    ExpectUdpNewAndAfterClear<CFieldNotifier>();
    ExpectUdpNewAndAfterClear<CFieldSet>();
    // SetId is the common setter, but the number is read back under a name that depends on the
    // class: a method id for the getter, an event id for the notifier.
    CFieldGet getter;
    getter.SetId(9);
    EXPECT_EQ(getter.GetMethodId(), 9u);
    CFieldNotifier notifier;
    notifier.SetId(10);
    EXPECT_EQ(notifier.GetEventId(), 10u);
}

// Clear does not treat names alike: a field deployment keeps its deployment and field name and a
// configuration its service name, while connector, network endpoint and socket address lose
// theirs.
TEST(ClearTable, FieldDeploymentAndConfigurationKeepTheirNames)
{
    CSomeIpServiceCfg service("Radio");
    CFieldDeployment deployment;
    deployment.SetDeploymentName("Deployment");
    deployment.SetText("Volume");
    deployment.SetGetter(new CFieldGet());
    deployment.SetNotifier(new CFieldNotifier());
    deployment.SetSetter(new CFieldSet());
    deployment.AddItem(&service);
    // Clear drops the three accessors, which the deployment took over, but merely forgets the
    // service. That one is a local object and is used again for the configuration below, so
    // deleting it here would be fatal.
    deployment.Clear();
    EXPECT_STREQ(deployment.GetDeploymentName(), "Deployment");
    EXPECT_STREQ(deployment.GetFieldName(), "Volume");
    EXPECT_EQ(deployment.GetGetter(), nullptr);
    EXPECT_EQ(deployment.GetNotifier(), nullptr);
    EXPECT_EQ(deployment.GetSetter(), nullptr);
    EXPECT_EQ(deployment.GetServiceCount(), 0u);

    // The helper has already filled the label, the service name and the socket address; the calls
    // below add the remaining fields, so that Clear has something to reset in each of them.
    auto configuration = Configuration();
    configuration->SetClientIpAddrFromConnectionRequest(1);
    configuration->SetClientPortFromConnectionRequest(1);
    configuration->SetPduCollectionMaxBufferSize(255);
    configuration->SetRuntimeIpAddressConfiguration("ip");
    configuration->SetRuntimePortConfiguration("port");
    configuration->AddItem(&service);
    configuration->Clear();
    EXPECT_EQ(configuration->IsClientIpAddrFromConnectionRequest(), 0u);
    EXPECT_EQ(configuration->IsClientPortFromConnectionRequest(), 0u);
    EXPECT_EQ(configuration->GetPduCollectionMaxBufferSize(), 0u);
    EXPECT_EQ(configuration->GetSocketAddress(), nullptr);
    EXPECT_STREQ(configuration->GetRuntimeIpAddressConfiguration(), "");
    EXPECT_STREQ(configuration->GetRuntimePortConfiguration(), "");
    EXPECT_STREQ(configuration->GetShortLabel(), "");
    EXPECT_EQ(configuration->GetServiceCount(), 0u);
    EXPECT_EQ(configuration->GetServiceName(), "Radio");

    CEthCommConn connector;
    connector.SetName("C");
    connector.SetPncGatewayType("ACTIVE");
    connector.SetMaximumTransmissionUnit(1500);
    // Unlike the services added by address above, this endpoint is created with new and handed
    // over to the connector.
    connector.AddItem(new CNetworkEndpoint());
    connector.Clear();
    EXPECT_STREQ(connector.GetName(), "");
    EXPECT_STREQ(connector.GetPncGatewayType(), "");
    EXPECT_EQ(connector.GetMaximumTransmissionUnit(), 0u);
    EXPECT_EQ(connector.GetNetworkEndpointCount(), 0u);

    CNetworkEndpoint network;
    network.SetName("N");
    network.SetDefaultRouter("R");
    network.SetIpv6Address("A");
    // The value set here is read back through GetIpv6AddressSource, so the two differently named
    // methods belong to one field.
    network.SetAddressSource("S");
    network.Clear();
    EXPECT_STREQ(network.GetName(), "");
    EXPECT_STREQ(network.GetDefaultRouter(), "");
    EXPECT_STREQ(network.GetIpv6Address(), "");
    EXPECT_STREQ(network.GetIpv6AddressSource(), "");

    CSocketAddress address;
    address.SetName("A");
    address.SetApplicationEndpoint(new CApplicationEndpoint());
    address.SetCommunicationConnector(new CEthCommConn());
    address.Clear();
    EXPECT_STREQ(address.GetName(), "");
    EXPECT_EQ(address.GetApplicationEndpoint(), nullptr);
    EXPECT_EQ(address.GetCommunicationConnector(), nullptr);
}

} // namespace
