// The SOME/IP service readers: socket-adapter configurations cut out of the
// connections of the package "Cluster", and the service instances of the
// package "tzo" with their role, identifiers, versions, field deployments,
// event groups and service-discovery timing.
#include "EthernetFixtures.h"

#include "quarvel/IApplicationEndpoint.h"
#include "quarvel/IEcu.h"
#include "quarvel/IEventGroup.h"
#include "quarvel/IFieldDeployment.h"
#include "quarvel/IFieldGet.h"
#include "quarvel/IFieldNotifier.h"
#include "quarvel/IFieldSet.h"
#include "quarvel/ISocketAddress.h"
#include "quarvel/ISomeIpServiceCfg.h"
#include "quarvel/ISomeIpSoAdCfg.h"

#include <gtest/gtest.h>

#include <string>

using someiptest::Autosar4;
using someiptest::EcuPackages;
using someiptest::EthernetCluster;
using someiptest::LoadTexts;
using someiptest::Named;
using someiptest::Package;
using someiptest::PackageTree;
using someiptest::Ref;
using someiptest::ServicePduRef;
using someiptest::SocketConnection;
using someiptest::Text;

namespace {

// Puts the given PDU references into a single socket connection, so that all services found in
// them share the label, the port and the other values of that connection.
std::string ClusterWith(const std::string& pdus)
{
    return Package("Cluster", EthernetCluster(SocketConnection(pdus)));
}

// Looks only in the first ECU. A missing ECU and an unknown name both give null, so callers check
// the pointer before they use it.
ISomeIpServiceCfg* Service(const CArxmlDatabase& database, const char* name)
{
    return database.GetEcuCount() > 0 ? database.GetEcu(0)->FindServiceByName(name) : nullptr;
}

// Joins the names with single blanks in list order, so one comparison checks number, order and
// spelling together, for example "Radio Nav". The result is also empty when there is no ECU.
std::string ServiceNames(const CArxmlDatabase& database)
{
    std::string names;
    const IEcu* ecu = database.GetEcuCount() > 0 ? database.GetEcu(0) : nullptr;
    for (size_t i = 0; ecu != nullptr && i < ecu->GetServiceCount(); ++i) {
        names += (i == 0 ? "" : " ") + std::string(ecu->GetService(i)->GetName());
    }
    return names;
}

// ---- Socket-adapter configurations ---------------------------------------------------

struct MatchCase {
    // Last part of the path in the PDU reference; with "Service_Nav" the reference reads
    // "/External/Service_Nav".
    const char* last;
    const char* service;
};

class MatchedTexts : public testing::TestWithParam<MatchCase> {};

// The name starts after "Service_", wherever that stands in the text, and ends before the next
// underscore or at the end of the text. "Pdu_Service_Nav_Rx_1" thus gives "Nav", and in
// "xService_Media__Tx" the first of the two underscores already ends "Media".
TEST_P(MatchedTexts, NameTheServiceBetweenPrefixAndNextUnderscore)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    LoadTexts(database, folder, {Autosar4(EcuPackages() + ClusterWith(ServicePduRef(GetParam().last)))});
    // The complete list is compared, so a second service created from the rest of the text would
    // be noticed as well.
    EXPECT_EQ(ServiceNames(database), GetParam().service) << GetParam().last;
    ISomeIpServiceCfg* service = Service(database, GetParam().service);
    ASSERT_NE(service, nullptr);
    ASSERT_EQ(service->GetSoAdConfigCount(), 1u);
    // The link runs both ways: the service lists the configuration, and the configuration refers
    // back to the service.
    EXPECT_EQ(service->GetSoAdConfig(0)->GetService(0), service);
}

INSTANTIATE_TEST_SUITE_P(Table, MatchedTexts,
                         testing::Values(MatchCase{"Service_Radio_Tx", "Radio"}, MatchCase{"Service_Radio", "Radio"},
                                         MatchCase{"Pdu_Service_Nav_Rx_1", "Nav"},
                                         MatchCase{"xService_Media__Tx", "Media"}),
                         [](const testing::TestParamInfo<MatchCase>& caseInfo) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, so the index serves as name:
                             // Case0 to Case3.
                             return "Case" + std::to_string(caseInfo.index);
                         });

// Both references stand in the same connection. Each match still gets a configuration object of
// its own, filled with the same values and linked to its own service.
TEST(SoAdConfigReader, TwoMatchesGiveTwoConfigurationsWithTheConnectionsValues)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder,
                          {Autosar4(EcuPackages() +
                                    ClusterWith(ServicePduRef("Service_Radio_Tx") + ServicePduRef("Service_Nav_Rx")))}));
    // Services are created in the order in which their references stand in the document.
    EXPECT_EQ(ServiceNames(database), "Radio Nav");
    for (const char* name : {"Radio", "Nav"}) {
        ISomeIpServiceCfg* service = Service(database, name);
        ASSERT_NE(service, nullptr) << name;
        ASSERT_EQ(service->GetSoAdConfigCount(), 1u) << name;
        const ISomeIpSoAdCfg* configuration = service->GetSoAdConfig(0);
        // The text of CLIENT-IP-ADDR-FROM-CONNECTION-REQUEST is "false": present means set.
        EXPECT_EQ(configuration->IsClientIpAddrFromConnectionRequest(), 1) << name;
        EXPECT_EQ(configuration->IsClientPortFromConnectionRequest(), 1) << name;
        // 0x1FF cut to 8 bits.
        EXPECT_EQ(configuration->GetPduCollectionMaxBufferSize(), 255) << name;
        EXPECT_STREQ(configuration->GetRuntimeIpAddressConfiguration(), "SD");
        EXPECT_STREQ(configuration->GetRuntimePortConfiguration(), "NONE");
        // The label comes from the connection and not from the matched reference, so it is the
        // same for "Radio" and "Nav".
        EXPECT_STREQ(configuration->GetShortLabel(), "RadioLink");
        ASSERT_NE(configuration->GetSocketAddress(), nullptr);
        EXPECT_STREQ(configuration->GetSocketAddress()->GetName(), "Client");
        ASSERT_NE(configuration->GetSocketAddress()->GetApplicationEndpoint(), nullptr);
        EXPECT_EQ(configuration->GetSocketAddress()->GetApplicationEndpoint()->GetPortNumber(), 30501u);
        // A count of 1 shows that the two services do not share one configuration object; a shared
        // one would refer to both of them.
        ASSERT_EQ(configuration->GetServiceCount(), 1u);
        EXPECT_EQ(configuration->FindServiceByName(name), service);
    }
}

// Both texts give the service name "Radio", since the part after the next underscore does not
// count. The service is therefore created once but receives two configurations with equal values.
TEST(SoAdConfigReader, AConnectionMatchedTwiceGivesTwoConfigurations)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {Autosar4(EcuPackages() + ClusterWith(ServicePduRef("Service_Radio_Tx") +
                                                                                   ServicePduRef("Service_Radio_Rx")))}));
    ISomeIpServiceCfg* service = Service(database, "Radio");
    ASSERT_NE(service, nullptr);
    // Offered before its fields are read, a configuration never equals a listed one.
    EXPECT_EQ(service->GetSoAdConfigCount(), 2u);
    // A call without files reads nothing again.
    ASSERT_TRUE(LoadTexts(database, folder, {}));
    // The pointer fetched before the second call must still be the listed one, so a call without
    // files neither rebuilds the services nor appends the configurations a second time.
    EXPECT_EQ(Service(database, "Radio"), service);
    EXPECT_EQ(service->GetSoAdConfigCount(), 2u);
}

// The search also hits the tag <Service_Marker>, but a match counts only if the text of the
// element contains the prefix. "plain" does not, so no service "Marker" appears, and the search
// goes on to the real reference behind it.
TEST(SoAdConfigReader, AMatchByElementNameAloneIsSkipped)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    const std::string pdus = "<Service_Marker>plain</Service_Marker>" + ServicePduRef("Service_Radio_Tx");
    ASSERT_TRUE(LoadTexts(database, folder, {Autosar4(EcuPackages() + ClusterWith(pdus))}));
    EXPECT_EQ(ServiceNames(database), "Radio");
}

// The package is searched at any depth and its name must be unique. The nested "Cluster" makes it
// ambiguous, and then not even the first one, which holds a valid reference, is read. Loading
// itself still succeeds.
TEST(SoAdConfigReader, TwoClusterPackagesGiveNothing)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    const std::string nested = PackageTree("Outer", nullptr, {PackageTree("Cluster", nullptr)});
    ASSERT_TRUE(LoadTexts(database, folder,
                          {Autosar4(EcuPackages() + ClusterWith(ServicePduRef("Service_Radio_Tx")) + nested)}));
    EXPECT_EQ(ServiceNames(database), "");
}

// Services live in an ECU, and the reader does not create one for them. The document is accepted
// all the same, so a missing ECU is not a load error.
TEST(SoAdConfigReader, WithoutEcuNothingIsCreated)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {Autosar4(ClusterWith(ServicePduRef("Service_Radio_Tx")))}));
    EXPECT_EQ(database.GetEcuCount(), 0u);
}

// The result holds the full reference texts and not the service names cut out of them, in document
// order and with a new line after the last one too. The reader is called directly here, after
// loading, which works because the context still holds the document.
TEST(SoAdConfigReader, ReturnsEveryMatchedTextWithANewLine)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder,
                          {Autosar4(EcuPackages() +
                                    ClusterWith(ServicePduRef("Service_Radio_Tx") + ServicePduRef("Service_Nav")))}));
    EXPECT_EQ(database.GetReaderContext()->ReadSoAdConfigs(), "/External/Service_Radio_Tx\n/External/Service_Nav\n");
}

// ---- Service instances ---------------------------------------------------------------

std::string Deployment(const std::string& interfaceId, const std::string& majorVersion, const std::string& methodId)
{
    // The three arguments go in as raw text, so a test can also pass spellings that are no valid
    // numbers. "Volume" has all three accessors, while "Mute" has just a notifier without an
    // EVENT-ID, which covers missing accessors and a missing id in one document.
    return Named("SOMEIP-SERVICE-INTERFACE-DEPLOYMENT", "RadioDeployment",
                 "<EVENT-GROUPS>" +
                     Named("SOMEIP-EVENT-GROUP", "VolumeGroup",
                           "<EVENT-GROUP-ID>0x21</EVENT-GROUP-ID><EVENT-REFS>" +
                               Ref("EVENT-REF", "SOMEIP-EVENT-DEPLOYMENT", "/Deployments/RadioDeployment/volume") +
                               Ref("EVENT-REF", "SOMEIP-EVENT-DEPLOYMENT", "/Deployments/RadioDeployment/mute") +
                               "</EVENT-REFS>") +
                     "</EVENT-GROUPS><FIELD-DEPLOYMENTS>" +
                     Named("SOMEIP-FIELD-DEPLOYMENT", "Volume",
                           Named("GET", "getVolume", Text("METHOD-ID", methodId)) +
                               Named("NOTIFIER", "volumeChanged", "<EVENT-ID>32769</EVENT-ID>") +
                               Named("SET", "setVolume", "<METHOD-ID>0x11</METHOD-ID>")) +
                     Named("SOMEIP-FIELD-DEPLOYMENT", "Mute", Named("NOTIFIER", "muteChanged")) +
                     "</FIELD-DEPLOYMENTS>" + Text("SERVICE-INTERFACE-ID", interfaceId) +
                     "<SERVICE-INTERFACE-VERSION>" + Text("MAJOR-VERSION", majorVersion) +
                     "<MINOR-VERSION>0x10000</MINOR-VERSION></SERVICE-INTERFACE-VERSION>");
}

// An instance with its server-side timing. The delays all differ from one another, so a value read
// into the wrong field shows up in the checks.
std::string ProvidedInstance(const std::string& name, bool withDeployment)
{
    std::string content;
    // Without this reference the instance has no link to the deployment, even though the package
    // "Deployments" is still in the document. The path must match the package and the short name
    // that are used there.
    if (withDeployment) {
        content += Ref("SERVICE-INTERFACE-DEPLOYMENT-REF", "SOMEIP-SERVICE-INTERFACE-DEPLOYMENT",
                       "/Deployments/RadioDeployment");
    }
    return Named("PROVIDED-SOMEIP-SERVICE-INSTANCE", name,
                 content +
                     "<SD-SERVER-CONFIG><INITIAL-OFFER-BEHAVIOR>"
                     "<INITIAL-DELAY-MAX-VALUE>0.25</INITIAL-DELAY-MAX-VALUE>"
                     "<INITIAL-DELAY-MIN-VALUE>0.05</INITIAL-DELAY-MIN-VALUE>"
                     "<INITIAL-REPETITIONS-BASE-DELAY>0.1</INITIAL-REPETITIONS-BASE-DELAY>"
                     "<INITIAL-REPETITIONS-MAX>3</INITIAL-REPETITIONS-MAX></INITIAL-OFFER-BEHAVIOR>"
                     "<OFFER-CYCLIC-DELAY>2.5</OFFER-CYCLIC-DELAY>"
                     "<REQUEST-RESPONSE-DELAY><MAX-VALUE>1.5</MAX-VALUE><MIN-VALUE>0.5</MIN-VALUE>"
                     "</REQUEST-RESPONSE-DELAY>"
                     "<SERVICE-OFFER-TIME-TO-LIVE>0xFFFFFF</SERVICE-OFFER-TIME-TO-LIVE></SD-SERVER-CONFIG>"
                     "<SERVICE-INSTANCE-ID>0x2</SERVICE-INSTANCE-ID>");
}

// An instance with deliberate traps for the reader: two instance ids, of which the required one
// counts, a server configuration nested inside the client one, and two timing texts that are not
// numbers.
std::string RequiredInstance()
{
    return Named("REQUIRED-SOMEIP-SERVICE-INSTANCE", "Nav_Client",
                 "<SERVICE-INSTANCE-ID>9</SERVICE-INSTANCE-ID>"
                 "<REQUIRED-SERVICE-INSTANCE-ID>7</REQUIRED-SERVICE-INSTANCE-ID>"
                 "<SD-CLIENT-CONFIG><INITIAL-FIND-BEHAVIOR>"
                 "<INITIAL-DELAY-MAX-VALUE>0.75</INITIAL-DELAY-MAX-VALUE>"
                 "<INITIAL-REPETITIONS-MAX>x</INITIAL-REPETITIONS-MAX></INITIAL-FIND-BEHAVIOR>"
                 "<FIND-CYCLIC-DELAY>none</FIND-CYCLIC-DELAY>"
                 "<SERVICE-FIND-TIME-TO-LIVE>3</SERVICE-FIND-TIME-TO-LIVE>"
                 "<SD-SERVER-CONFIG><SERVICE-OFFER-TIME-TO-LIVE>99</SERVICE-OFFER-TIME-TO-LIVE></SD-SERVER-CONFIG>"
                 "</SD-CLIENT-CONFIG>");
}

// The defaults give an interface id of 0x1234 and 16 for both major version and method id; tests
// that depend on the number format pass their own texts.
std::string InstanceDocument(const std::string& instances, const std::string& interfaceId = "0x1234",
                             const std::string& majorVersion = "0x10", const std::string& methodId = "0x10")
{
    return Autosar4(EcuPackages() + Package("Deployments", Deployment(interfaceId, majorVersion, methodId)) +
                    Package("tzo", instances));
}

// Follows one instance through the whole chain: the role comes from the element name, the service
// name from the short name up to its first underscore ("Radio_Server" gives "Radio"), the timing
// from the instance itself, and interface id, version, fields and event groups from the referenced
// deployment.
TEST(ServiceInstanceReader, ProvidedInstanceWithDeployment)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {InstanceDocument(ProvidedInstance("Radio_Server", true))}));
    ISomeIpServiceCfg* service = Service(database, "Radio");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetRole(), SomeIpServiceRole::Provided);
    EXPECT_STREQ(service->GetRoleText(), "provided");
    EXPECT_TRUE(service->IsProvided());
    EXPECT_EQ(service->GetServiceInstanceId(), 2u);
    EXPECT_EQ(service->GetServiceInterfaceId(), 0x1234u);
    EXPECT_EQ(service->GetMajorVersion(), 16u);
    EXPECT_EQ(service->GetMinorVersion(), 0x10000u);
    // The time to live needs more than 16 bits, unlike the ids, so 0xFFFFFF must arrive uncut.
    EXPECT_EQ(service->GetTimeToLive(), 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(service->GetInitialDelayMax(), 0.25);
    EXPECT_DOUBLE_EQ(service->GetInitialDelayMin(), 0.05);
    EXPECT_DOUBLE_EQ(service->GetInitialRepetitionsBaseDelay(), 0.1);
    EXPECT_EQ(service->GetInitialRepetitionsMax(), 3u);
    EXPECT_DOUBLE_EQ(service->GetCyclicDelay(), 2.5);
    // MAX-VALUE stands before MIN-VALUE in the document, so reading by position instead of by
    // element name would swap the two.
    EXPECT_DOUBLE_EQ(service->GetRequestResponseDelayMin(), 0.5);
    EXPECT_DOUBLE_EQ(service->GetRequestResponseDelayMax(), 1.5);

    ASSERT_EQ(service->GetFieldDeploymentCount(), 2u);
    const IFieldDeployment* volume = service->GetFieldDeployment(0);
    EXPECT_STREQ(volume->GetDeploymentName(), "RadioDeployment");
    EXPECT_STREQ(volume->GetFieldName(), "Volume");
    // A field deployment refers back to the service it was read for, in the same way as the event
    // group further down.
    EXPECT_EQ(volume->FindServiceByName("Radio"), service);
    ASSERT_NE(volume->GetGetter(), nullptr);
    EXPECT_STREQ(volume->GetGetter()->GetName(), "getVolume");
    EXPECT_EQ(volume->GetGetter()->GetMethodId(), 16u);
    // The document says nothing about the protocol of the getter, so the default of a new accessor
    // remains.
    EXPECT_STREQ(volume->GetGetter()->GetTransportProtocol(), "UDP");
    ASSERT_NE(volume->GetNotifier(), nullptr);
    EXPECT_EQ(volume->GetNotifier()->GetEventId(), 32769u);
    ASSERT_NE(volume->GetSetter(), nullptr);
    EXPECT_EQ(volume->GetSetter()->GetMethodId(), 0x11u);
    const IFieldDeployment* mute = service->GetFieldDeployment(1);
    // Accessors that are absent from the document stay null and are not created empty. The
    // notifier does exist, and its missing EVENT-ID reads as 0.
    EXPECT_EQ(mute->GetGetter(), nullptr);
    EXPECT_EQ(mute->GetSetter(), nullptr);
    ASSERT_NE(mute->GetNotifier(), nullptr);
    EXPECT_EQ(mute->GetNotifier()->GetEventId(), 0u);

    ASSERT_EQ(service->GetEventGroupCount(), 1u);
    const IEventGroup* group = service->GetEventGroup(0);
    EXPECT_STREQ(group->GetName(), "VolumeGroup");
    EXPECT_EQ(group->GetEventGroupId(), 0x21u);
    ASSERT_EQ(group->GetEventRefCount(), 2u);
    // Event references are kept as path texts in document order and are not replaced by the events
    // they point to.
    EXPECT_STREQ(group->GetEventRef(0), "/Deployments/RadioDeployment/volume");
    EXPECT_STREQ(group->GetEventRef(1), "/Deployments/RadioDeployment/mute");
    EXPECT_EQ(group->FindServiceByName("Radio"), service);
}

struct IdCase {
    const char* text;
    // Expected number after the cut to 16 bits.
    uint16_t value;
};

class MethodIds : public testing::TestWithParam<IdCase> {};

// One text is used for the method id, the interface id and the major version, so the same
// conversion is checked at three places. With base zero the prefix decides: "0x10" and "16" both
// give 16.
TEST_P(MethodIds, AreReadWithBaseZero)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder,
                          {InstanceDocument(ProvidedInstance("Radio_Server", true), GetParam().text, GetParam().text,
                                            GetParam().text)}));
    ISomeIpServiceCfg* service = Service(database, "Radio");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetFieldDeployment(0)->GetGetter()->GetMethodId(), GetParam().value) << GetParam().text;
    EXPECT_EQ(service->GetServiceInterfaceId(), GetParam().value) << GetParam().text;
    // The major version keeps only 8 bits. For "70000", which is 0x11170, the ids become 0x1170 or
    // 4464, and the version becomes 0x70 or 112.
    EXPECT_EQ(service->GetMajorVersion(), static_cast<uint8_t>(GetParam().value)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, MethodIds,
                         testing::Values(IdCase{"0x10", 16}, IdCase{"16", 16}, IdCase{"0X1f", 31},
                                         IdCase{"abc", 0}, IdCase{"70000", 4464}),
                         [](const testing::TestParamInfo<IdCase>& caseInfo) {
                             return "Case" + std::to_string(caseInfo.index);
                         });

// A required instance takes its values from the client elements. The provided instance stands in
// front of it in the same package, so nothing of "Radio" may leak into "Nav".
TEST(ServiceInstanceReader, RequiredInstanceTakesRequiredIdAndClientTiming)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    ASSERT_TRUE(LoadTexts(database, folder, {InstanceDocument(ProvidedInstance("Radio_Server", true) + RequiredInstance())}));
    EXPECT_EQ(ServiceNames(database), "Radio Nav");
    ISomeIpServiceCfg* service = Service(database, "Nav");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetRole(), SomeIpServiceRole::Required);
    EXPECT_STREQ(service->GetRoleText(), "required");
    EXPECT_TRUE(service->IsRequired());
    // SERVICE-INSTANCE-ID says 9 and REQUIRED-SERVICE-INSTANCE-ID says 7; for this role the latter
    // wins, although it is the second in the document.
    EXPECT_EQ(service->GetServiceInstanceId(), 7u);
    // The nested server configuration offers 99, which must not replace the client's own 3.
    EXPECT_EQ(service->GetTimeToLive(), 3u);
    EXPECT_DOUBLE_EQ(service->GetInitialDelayMax(), 0.75);
    // No number: the repetitions stay, the cyclic delay becomes 0.
    EXPECT_EQ(service->GetInitialRepetitionsMax(), 0u);
    EXPECT_DOUBLE_EQ(service->GetCyclicDelay(), 0.0);
    // The client configuration has no request-response delay, and the instance names no
    // deployment, so both keep the values of a new service.
    EXPECT_DOUBLE_EQ(service->GetRequestResponseDelayMax(), 0.0);
    EXPECT_EQ(service->GetFieldDeploymentCount(), 0u);
}

// Separates what the instance itself supplies from what the deployment supplies: instance id, role
// and timing are filled, while interface id, versions, fields and event groups stay at 0.
TEST(ServiceInstanceReader, InstanceWithoutDeploymentKeepsIdentifiersButGetsRoleAndTiming)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    // The short name "Radio" has no underscore and is therefore used whole as the service name.
    ASSERT_TRUE(LoadTexts(database, folder, {InstanceDocument(ProvidedInstance("Radio", false))}));
    ISomeIpServiceCfg* service = Service(database, "Radio");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetRole(), SomeIpServiceRole::Provided);
    EXPECT_EQ(service->GetServiceInstanceId(), 2u);
    EXPECT_EQ(service->GetServiceInterfaceId(), 0u);
    EXPECT_EQ(service->GetMajorVersion(), 0u);
    EXPECT_EQ(service->GetMinorVersion(), 0u);
    EXPECT_EQ(service->GetFieldDeploymentCount(), 0u);
    EXPECT_EQ(service->GetEventGroupCount(), 0u);
    EXPECT_EQ(service->GetTimeToLive(), 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(service->GetCyclicDelay(), 2.5);
}

TEST(ServiceInstanceReader, EveryElementOfTheContainerIsAnInstanceButNamelessOnesAreSkipped)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    // The first element is of another kind but has a short name, so it becomes the service
    // "Media". The second has the right kind but no short name, so there is nothing to name a
    // service after, and it is passed over.
    const std::string others = Named("SOMEIP-SERVICE-INTERFACE", "Media_If") +
                               "<PROVIDED-SOMEIP-SERVICE-INSTANCE><SERVICE-INSTANCE-ID>4</SERVICE-INSTANCE-ID>"
                               "</PROVIDED-SOMEIP-SERVICE-INSTANCE>";
    ASSERT_TRUE(LoadTexts(database, folder, {InstanceDocument(ProvidedInstance("Radio_Server", true) + others)}));
    EXPECT_EQ(ServiceNames(database), "Radio Media");
    ISomeIpServiceCfg* media = Service(database, "Media");
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->GetRole(), SomeIpServiceRole::Undefined);
    // The reader sets the role even when the element name does not tell one, which is why the text
    // is "undefined" here and not empty as in a newly constructed service.
    EXPECT_STREQ(media->GetRoleText(), "undefined");
}

// The same rule as for the cluster package: a second "tzo", even an empty one inside another
// package, makes the name ambiguous, and the instance in the first one is ignored.
TEST(ServiceInstanceReader, TwoTzoPackagesGiveNothing)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    const std::string text = Autosar4(EcuPackages() + Package("tzo", ProvidedInstance("Radio_Server", false)) +
                                      PackageTree("Outer", nullptr, {PackageTree("tzo", nullptr)}));
    ASSERT_TRUE(LoadTexts(database, folder, {text}));
    EXPECT_EQ(ServiceNames(database), "");
}

// "Service_Radio_Tx" and "Radio_Server" are cut to the same name by different rules. Both readers
// look the service up before creating one, so a single "Radio" ends up with the configuration from
// the connection and the role from the instance.
TEST(ServiceInstanceReader, BothReadersMeetOnTheServiceName)
{
    testsupport::TemporaryFolder folder;
    CArxmlDatabase database;
    const std::string text = Autosar4(EcuPackages() + ClusterWith(ServicePduRef("Service_Radio_Tx")) +
                                      Package("Deployments", Deployment("1", "1", "1")) +
                                      Package("tzo", ProvidedInstance("Radio_Server", true)));
    ASSERT_TRUE(LoadTexts(database, folder, {text}));
    EXPECT_EQ(ServiceNames(database), "Radio");
    ISomeIpServiceCfg* service = Service(database, "Radio");
    EXPECT_EQ(service->GetSoAdConfigCount(), 1u);
    EXPECT_EQ(service->GetRole(), SomeIpServiceRole::Provided);
}

// Cuts a document that uses both readers at many places, so that the end falls inside tags, texts
// and nested elements alike.
TEST(ServiceReaders, TruncatedDocumentsAreRefusedWithoutHarm)
{
    const std::string text = Autosar4(EcuPackages() + ClusterWith(ServicePduRef("Service_Radio_Tx")) +
                                      Package("Deployments", Deployment("1", "1", "1")) +
                                      Package("tzo", ProvidedInstance("Radio_Server", true) + RequiredInstance()));
    testsupport::TemporaryFolder folder;
    // Lengths run 0, 61, 122 and so on, which samples the text instead of loading it once per
    // character. The bound keeps the complete document out, which would rightly be accepted.
    for (size_t length = 0; length < text.size(); length += 61) {
        // A new database for each length, so that the checks below see the effect of this one
        // prefix and nothing left over from the previous round.
        CArxmlDatabase database;
        // Never parsed whole, a prefix is refused and adds nothing.
        EXPECT_FALSE(LoadTexts(database, folder, {text.substr(0, length)})) << length;
        EXPECT_EQ(database.GetEcuCount(), 0u) << length;
        // The context exists even after a refused load, but it must not keep hold of a document
        // that was not parsed to its end.
        EXPECT_EQ(database.GetReaderContext()->GetDocument(), nullptr) << length;
    }
}

} // namespace
