// The SOME/IP service readers: the socket-adapter configurations of the
// package "Cluster" and the service instances of the package "tzo", both
// attached to the database's first ECU and meeting on the service name.
#include "someip/ArxmlReaderContext.h"

#include "someip/CArxmlDatabase.h"
#include "someip/CEcu.h"
#include "someip/CSomeIpServiceCfg.h"
#include "someip/SomeIpReaderSupport.h"
#include "util/NumberParsing.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string>
#include <vector>

using someip::ChildNumber;
using someip::ChildText;
using someip::IsTextChild;

namespace {

// Serves both as the search pattern for the matches in a connection and as the part cut off in
// front of the service name, so the two can't drift apart.
constexpr std::string_view kServicePrefix = "Service_";

// The first element below that has the name (children before their subtrees).
const NanoXML* FindDescendant(const NanoXML& element, const char* name)
{
    return element.FindChildByAttribute(name, std::string(), std::string(), 1);
}

// The role of a service instance from the name of its element.
SomeIpServiceRole RoleOfElementName(std::string_view name)
{
    // Looks for the word anywhere in the tag: "PROVIDED-SOMEIP-SERVICE-INSTANCE" gives Provided
    // and "REQUIRED-SOMEIP-SERVICE-INSTANCE" gives Required. A tag with neither word gives
    // Undefined, for which ReadDiscoveryTiming reads nothing.
    if (name.find("PROVIDED") != std::string_view::npos) {
        return SomeIpServiceRole::Provided;
    }
    if (name.find("REQUIRED") != std::string_view::npos) {
        return SomeIpServiceRole::Required;
    }
    return SomeIpServiceRole::Undefined;
}

// The texts are literals, so the returned pointer stays valid for the whole run. Undefined and
// values outside the enumeration share the default text.
const char* RoleText(SomeIpServiceRole role)
{
    switch (role) {
    case SomeIpServiceRole::Required:
        return "required";
    case SomeIpServiceRole::Provided:
        return "provided";
    default:
        return "undefined";
    }
}

// A field accessor (GET, NOTIFIER or SET child of a field deployment): its
// name and, from the id child, its id (base 0).
template <class Accessor>
Accessor* ReadFieldAccessor(const NanoXML& field, const char* name, const char* idName)
{
    // A field need not have all three accessors. For a missing one the null goes on to the setter
    // of the field deployment, so null there means that the field has no such accessor.
    const NanoXML* element = field.FindChild(std::string_view(name));
    if (element == nullptr) {
        return nullptr;
    }
    auto* accessor = new Accessor();
    accessor->SetName(someip::GetShortNameText(*element));
    uint32_t id = 0;
    if (ChildNumber(*element, idName, id)) {
        // Keeps the low 16 bits: 0x18001 would be stored as 0x8001. Without the id child SetId is
        // not called, and the accessor exists with its name only.
        accessor->SetId(static_cast<uint16_t>(id));
    }
    return accessor;
}

// Makes one deployment for each element child of FIELD-DEPLOYMENTS. They share the name of the
// interface deployment and carry the field's own name as their text.
void ReadFieldDeployments(const NanoXML& deployment, const std::string& deploymentName, CSomeIpServiceCfg& service)
{
    const NanoXML* fields = deployment.FindChild(std::string_view("FIELD-DEPLOYMENTS"));
    if (fields == nullptr) {
        return;
    }
    for (const NanoXML* field : fields->children) {
        if (IsTextChild(field)) {
            continue;
        }
        auto* fieldDeployment = new CFieldDeployment();
        // The link goes both ways: the field gets its service here, and the service gets the field
        // at the end of the loop body, when its accessors are in place.
        fieldDeployment->AddItem(&service);
        fieldDeployment->SetDeploymentName(deploymentName);
        fieldDeployment->SetText(someip::GetShortNameText(*field));
        // Getter and setter are methods, so both take METHOD-ID; the notifier is an event and
        // takes EVENT-ID.
        fieldDeployment->SetGetter(ReadFieldAccessor<CFieldGet>(*field, "GET", "METHOD-ID"));
        fieldDeployment->SetNotifier(ReadFieldAccessor<CFieldNotifier>(*field, "NOTIFIER", "EVENT-ID"));
        fieldDeployment->SetSetter(ReadFieldAccessor<CFieldSet>(*field, "SET", "METHOD-ID"));
        service.AddFieldDeployment(fieldDeployment);
    }
}

// Builds each group completely, with its id and event references, before the service receives it.
// A group without EVENT-GROUP-ID or EVENT-REFS is still added.
void ReadEventGroups(const NanoXML& deployment, CSomeIpServiceCfg& service)
{
    const NanoXML* groups = deployment.FindChild(std::string_view("EVENT-GROUPS"));
    if (groups == nullptr) {
        return;
    }
    for (const NanoXML* groupElement : groups->children) {
        if (IsTextChild(groupElement)) {
            continue;
        }
        auto* group = new CEventGroup();
        group->AddItem(&service);
        group->SetName(someip::GetShortNameText(*groupElement));
        uint32_t id = 0;
        if (ChildNumber(*groupElement, "EVENT-GROUP-ID", id)) {
            group->SetEventGroupId(static_cast<uint16_t>(id));
        }
        if (const NanoXML* references = groupElement->FindChild(std::string_view("EVENT-REFS"))) {
            for (const NanoXML* reference : references->children) {
                if (!IsTextChild(reference)) {
                    // Stores the text of the reference itself, not the name of the element it
                    // points to; links are not followed here.
                    group->AddEventRef(reference->GetText().c_str());
                }
            }
        }
        service.AddEventGroup(group);
    }
}

// Identifiers, versions, field deployments and event groups of a
// SOMEIP-SERVICE-INTERFACE-DEPLOYMENT.
void ReadInterfaceDeployment(const NanoXML& deployment, CSomeIpServiceCfg& service)
{
    // Reads in a fixed sequence of fields, identifiers and event groups, each part optional. The
    // one number below is reused for several children, which works because a setter runs only
    // after its own ChildNumber call succeeded.
    ReadFieldDeployments(deployment, someip::GetShortNameText(deployment), service);
    uint32_t number = 0;
    if (ChildNumber(deployment, "SERVICE-INTERFACE-ID", number)) {
        service.SetServiceInterfaceId(static_cast<uint16_t>(number));
    }
    if (const NanoXML* version = deployment.FindChild(std::string_view("SERVICE-INTERFACE-VERSION"))) {
        // The widths differ: the service id is cut to 16 bits and the major version to 8, while
        // the minor version keeps all 32.
        if (ChildNumber(*version, "MAJOR-VERSION", number)) {
            service.SetMajorVersion(static_cast<uint8_t>(number));
        }
        if (ChildNumber(*version, "MINOR-VERSION", number)) {
            service.SetMinorVersion(number);
        }
    }
    ReadEventGroups(deployment, service);
}

// A decimal floating-point child that leaves the field unchanged without a number.
template <class Setter>
void ReadFloatingChild(const NanoXML& element, const char* name, Setter set)
{
    std::string text;
    double value = 0;
    // Both conditions must hold before set runs, so a missing child and an unreadable text have
    // the same effect: the service keeps its earlier value.
    if (ChildText(element, name, text) && ParseFloating(text, &value)) {
        set(value);
    }
}

// A floating-point child read as strtod does, 0 without a number.
template <class Setter>
void ReadFloatingOrZeroChild(const NanoXML& element, const char* name, Setter set)
{
    std::string text;
    if (ChildText(element, name, text)) {
        // Starts at 0 and the parser's result is not checked, so a child that is present leads to
        // a call of set whatever its text. This is the difference from ReadFloatingChild, where
        // "abc" changes nothing; here it overwrites an earlier delay with 0.
        double value = 0;
        ParseFloating(text, &value);
        set(value);
    }
}

// Service-discovery timing from SD-CLIENT-CONFIG (required) or
// SD-SERVER-CONFIG (provided).
void ReadDiscoveryTiming(const NanoXML& instance, SomeIpServiceRole role, CSomeIpServiceCfg& service)
{
    // The role decides which configuration element applies, so without a known role there is
    // nothing to look up.
    if (role != SomeIpServiceRole::Required && role != SomeIpServiceRole::Provided) {
        return;
    }
    // Picks one name of each pair below: a required service searches (client, FIND), a provided
    // one offers (server, OFFER). Both kinds end up in the same fields of the service.
    const bool required = role == SomeIpServiceRole::Required;
    const NanoXML* config =
        instance.FindChild(std::string_view(required ? "SD-CLIENT-CONFIG" : "SD-SERVER-CONFIG"));
    if (config == nullptr) {
        return;
    }
    if (const NanoXML* behavior =
            config->FindChild(std::string_view(required ? "INITIAL-FIND-BEHAVIOR" : "INITIAL-OFFER-BEHAVIOR"))) {
        ReadFloatingChild(*behavior, "INITIAL-DELAY-MAX-VALUE", [&](double v) { service.SetInitialDelayMax(v); });
        ReadFloatingChild(*behavior, "INITIAL-DELAY-MIN-VALUE", [&](double v) { service.SetInitialDelayMin(v); });
        ReadFloatingChild(*behavior, "INITIAL-REPETITIONS-BASE-DELAY",
                          [&](double v) { service.SetInitialRepetitionsBaseDelay(v); });
        std::string text;
        // Read as a signed decimal, unlike the ids, which take base 0; a text that fails to parse
        // leaves the count unchanged.
        int32_t repetitions = 0;
        if (ChildText(*behavior, "INITIAL-REPETITIONS-MAX", text) &&
            someip::ParseSignedDecimal32(text, &repetitions)) {
            service.SetInitialRepetitionsMax(static_cast<uint32_t>(repetitions));
        }
    }
    uint32_t timeToLive = 0;
    // Time to live and cyclic delay are children of the configuration itself, so they are read
    // even when the initial behaviour element is missing.
    if (ChildNumber(*config, required ? "SERVICE-FIND-TIME-TO-LIVE" : "SERVICE-OFFER-TIME-TO-LIVE", timeToLive)) {
        service.SetTimeToLive(timeToLive);
    }
    ReadFloatingOrZeroChild(*config, required ? "FIND-CYCLIC-DELAY" : "OFFER-CYCLIC-DELAY",
                            [&](double v) { service.SetCyclicDelay(v); });
    // The response delay is read from the server configuration only; a required service keeps its
    // initial minimum and maximum.
    if (!required) {
        if (const NanoXML* delay = config->FindChild(std::string_view("REQUEST-RESPONSE-DELAY"))) {
            ReadFloatingOrZeroChild(*delay, "MIN-VALUE", [&](double v) { service.SetRequestResponseDelayMin(v); });
            ReadFloatingOrZeroChild(*delay, "MAX-VALUE", [&](double v) { service.SetRequestResponseDelayMax(v); });
        }
    }
}

} // namespace

// Gives null when there is no ECU, no document, or when the first entry is not a CEcu. Both
// service readers call it first and stop on null, which is also their guard for document_.
// ReadEcus therefore has to run before them on a fresh database, or there is no ECU to attach
// services to.
CEcu* ArxmlReaderContext::ServiceTargetEcu() const
{
    if (database_.GetEcuCount() == 0 || document_ == nullptr) {
        return nullptr;
    }
    return dynamic_cast<CEcu*>(database_.GetEcu(0));
}

// Searches the SHORT-NAME elements below AR-PACKAGE parents and returns the parent of the single
// hit. Two packages named "Cluster" give null, just like none, so the caller reads nothing instead
// of picking one. document_ is used without a check: callers must have passed ServiceTargetEcu
// first.
const NanoXML* ArxmlReaderContext::FindUniquePackage(const std::string& name) const
{
    std::vector<NanoXML*> shortNames;
    document_->FindAll(shortNames, "SHORT-NAME", name, "AR-PACKAGE");
    if (shortNames.size() != 1) {
        return nullptr;
    }
    return shortNames.front()->GetParent();
}

// Copies what the connection has into a configuration that the service already accepted. Missing
// children leave their fields unchanged.
void ArxmlReaderContext::ReadSoAdConnection(const NanoXML& connection, CSomeIpSoAdCfg& configuration)
{
    // Present means set: the text of these two flags is not examined.
    if (connection.FindChild(std::string_view("CLIENT-IP-ADDR-FROM-CONNECTION-REQUEST")) != nullptr) {
        configuration.SetClientIpAddrFromConnectionRequest(1);
    }
    if (connection.FindChild(std::string_view("CLIENT-PORT-FROM-CONNECTION-REQUEST")) != nullptr) {
        configuration.SetClientPortFromConnectionRequest(1);
    }
    uint32_t size = 0;
    if (ChildNumber(connection, "PDU-COLLECTION-MAX-BUFFER-SIZE", size)) {
        configuration.SetPduCollectionMaxBufferSize(static_cast<uint8_t>(size));
    }
    std::string text;
    if (ChildText(connection, "RUNTIME-IP-ADDRESS-CONFIGURATION", text)) {
        configuration.SetRuntimeIpAddressConfiguration(text);
    }
    if (ChildText(connection, "RUNTIME-PORT-CONFIGURATION", text)) {
        configuration.SetRuntimePortConfiguration(text);
    }
    if (const NanoXML* addressElement = connection.FindLinkedChild("SOCKET-ADDRESS")) {
        // The address is handed over before it is filled, so the pointer must stay valid after
        // SetSocketAddress. The text that ReadSocketAddress returns is dropped here, which keeps
        // the result of ReadSoAdConfigs to the matched texts.
        auto* address = new CSocketAddress();
        configuration.SetSocketAddress(address);
        ReadSocketAddress(addressElement, address);
    }
    if (ChildText(connection, "SHORT-LABEL", text)) {
        configuration.SetShortLabel(text);
    }
}

// Goes from the package through the first CONNECTION-BUNDLES element to each bundled connection,
// and looks inside it for texts that hold the service prefix. Returns those texts, one per line;
// the configurations themselves end up at the services of the first ECU.
std::string ArxmlReaderContext::ReadSoAdConfigs()
{
    std::string result;
    CEcu* ecu = ServiceTargetEcu();
    if (ecu == nullptr) {
        return result;
    }
    const NanoXML* package = FindUniquePackage("Cluster");
    const NanoXML* bundles = package != nullptr ? FindDescendant(*package, "CONNECTION-BUNDLES") : nullptr;
    if (bundles == nullptr) {
        return result;
    }
    for (const NanoXML* bundle : bundles->children) {
        const NanoXML* connections =
            IsTextChild(bundle) ? nullptr : bundle->FindChild(std::string_view("BUNDLED-CONNECTIONS"));
        if (connections == nullptr) {
            continue;
        }
        for (const NanoXML* connection : connections->children) {
            if (IsTextChild(connection)) {
                continue;
            }
            // One connection may hold several matches. Each gets a configuration of its own,
            // filled from the same connection.
            std::vector<NanoXML*> matches;
            connection->FindAllMatching(matches, std::string(kServicePrefix), 20, 0);
            for (const NanoXML* match : matches) {
                const std::string matched = match->GetText();
                const size_t prefix = matched.find(kServicePrefix);
                // A match by element name alone names no service.
                if (prefix == std::string::npos) {
                    continue;
                }
                // Logged before the service is looked up, so the text also lists matches whose
                // configuration is refused afterwards.
                result += matched;
                result += "\n";
                // The name runs from behind the prefix to the next underscore. In
                // "/a/Service_Door_1" the prefix is at 3, start is 11 and end is 15, which gives
                // "Door". In "/a/Service_Door" no underscore follows and the whole rest is taken,
                // again "Door".
                const size_t start = prefix + kServicePrefix.size();
                const size_t end = matched.find('_', start);
                const std::string serviceName =
                    matched.substr(start, end == std::string::npos ? std::string::npos : end - start);
                auto* configuration = new CSomeIpSoAdCfg();
                configuration->SetText(serviceName);
                CSomeIpServiceCfg* service = GetOrCreateService(serviceName, ecu);
                // Offered before its fields are read, so no listed one equals it;
                // a configuration refused is deleted by the service and left alone.
                if (service == nullptr || !service->AddSoAdConfig(configuration)) {
                    // Only a configuration that was never offered still belongs to this method.
                    // Deleting it after a refusal as well would free it twice.
                    if (service == nullptr) {
                        delete configuration;
                    }
                    continue;
                }
                // Linked to the service and filled only once it is in the service's list; from
                // here on the service's side holds it.
                configuration->AddItem(service);
                ReadSoAdConnection(*connection, *configuration);
            }
        }
    }
    return result;
}

// Finds the container of the service instances and turns each named child into a service of the
// first ECU, or updates the one ReadSoAdConfigs made under that name. The returned text is empty
// on every path, so this reader adds nothing to a log.
std::string ArxmlReaderContext::ReadServiceInstances()
{
    CEcu* ecu = ServiceTargetEcu();
    if (ecu == nullptr) {
        return std::string();
    }
    const NanoXML* package = FindUniquePackage("tzo");
    // The first provided instance serves only to find the container; its siblings, required ones
    // included, are read in the loop. A package with required instances alone has no such anchor,
    // and nothing is read.
    const NanoXML* instance =
        package != nullptr ? FindDescendant(*package, "PROVIDED-SOMEIP-SERVICE-INSTANCE") : nullptr;
    const NanoXML* container = instance != nullptr ? instance->GetParent() : nullptr;
    if (container == nullptr) {
        return std::string();
    }
    for (const NanoXML* child : container->children) {
        if (IsTextChild(child)) {
            continue;
        }
        // A child may be a reference, so name, role and contents are taken from the element at the
        // end of its links.
        const NanoXML* element = child->GetLinkEnd();
        std::string shortName;
        // Without a SHORT-NAME the element names no service.
        if (!ChildText(*element, "SHORT-NAME", shortName)) {
            continue;
        }
        // Keeps the part before the first underscore: "Door_1" gives "Door", the same name
        // ReadSoAdConfigs cuts out of "Service_Door_1", so both readers reach one service. Without
        // an underscore find returns npos and substr keeps the whole name.
        const std::string name = shortName.substr(0, shortName.find('_'));
        CSomeIpServiceCfg* service = GetOrCreateService(name, ecu);
        if (service == nullptr) {
            continue;
        }
        const SomeIpServiceRole role = RoleOfElementName(element->name);
        // When two instances share a service name, the later one replaces the role and whatever
        // values it brings; fields it lacks keep those of the earlier one.
        service->SetRole(role);
        service->SetRoleText(RoleText(role));
        if (const NanoXML* deployment = element->FindLinkedChild("SOMEIP-SERVICE-INTERFACE-DEPLOYMENT")) {
            ReadInterfaceDeployment(*deployment, *service);
        }
        uint32_t instanceId = 0;
        // Has to come after SetRole, as it asks the service for its role. An Undefined role falls
        // to the SERVICE-INSTANCE-ID side.
        const bool required = service->GetRole() == SomeIpServiceRole::Required;
        if (ChildNumber(*element, required ? "REQUIRED-SERVICE-INSTANCE-ID" : "SERVICE-INSTANCE-ID", instanceId)) {
            service->SetServiceInstanceId(static_cast<uint16_t>(instanceId));
        }
        ReadDiscoveryTiming(*element, role, *service);
    }
    return std::string();
}
