// The Ethernet topology reader: the Ethernet clusters of the package
// "Cluster" with their channel, VLAN, socket connections and PDU
// identifiers, the triggerings linked to the PDUs of the ECU model.
#include "someip/ArxmlReaderContext.h"

#include "someip/CArxmlDatabase.h"
#include "someip/CCluster.h"
#include "someip/CEcu.h"
#include "someip/SomeIpReaderSupport.h"
#include "xml/NanoXML.h"

#include <string>
#include <vector>

using someip::ChildNumber;
using someip::ChildText;
using someip::GetShortNameText;
using someip::IsTextChild;

namespace {

// The port of a UDP-TP or TCP-TP element: the dynamically-assigned flag (0
// only for the exact text "false") and the port number.
void ReadTransportPort(const NanoXML* port, CApplicationEndpoint& endpoint)
{
    // ReadSocketAddress passes on the result of FindChild unchecked, so a missing port element
    // arrives here as null. Flag and number then stay as they were: 1 and 0 on a new endpoint, or
    // the values written by an earlier UDP-TP.
    if (port == nullptr) {
        return;
    }
    std::string text;
    // The comparison is exact, so "False" or "0" count as dynamic just like "true"; an absent
    // element writes nothing.
    if (ChildText(*port, "DYNAMICALLY-ASSIGNED", text)) {
        endpoint.SetPortDynamicallyAssigned(text == "false" ? 0 : 1);
    }
    uint32_t number = 0;
    if (ChildNumber(*port, "PORT-NUMBER", number)) {
        endpoint.SetPortNumber(number);
    }
}

} // namespace

// Walks down from the package: cluster, channel, connection bundle, connection, PDU identifier.
// Each level creates an object, attaches it to its parent and passes it with its XML element to
// the next reader, which returns early when either is null. The text handed back is the joined
// text of the nested readers.
std::string ArxmlReaderContext::ReadEthernetClusters()
{
    std::string result;
    if (document_ == nullptr) {
        return result;
    }
    const NanoXML* package = document_->FindElementWithChild("AR-PACKAGE", "SHORT-NAME", "Cluster");
    if (package == nullptr) {
        return result;
    }
    // Created only once the package is found: without the package this read gives the database no
    // cluster, whereas a package without ELEMENTS still leaves an empty one. The database owns the
    // cluster from SetCluster on, before anything is added, so the early return below cannot leak
    // it.
    auto* cluster = new CCluster();
    database_.SetCluster(cluster);
    const NanoXML* elements = package->FindChild(std::string_view("ELEMENTS"));
    if (elements == nullptr) {
        return result;
    }
    for (const NanoXML* element : elements->children) {
        if (element->name != "ETHERNET-CLUSTER") {
            continue;
        }
        auto* ethernetCluster = new CEthernetCluster();
        cluster->AddEthernetCluster(ethernetCluster);
        result += ReadEthernetCluster(element, ethernetCluster);
    }
    return result;
}

std::string ArxmlReaderContext::ReadEthernetCluster(const NanoXML* element, CEthernetCluster* cluster)
{
    std::string result;
    if (element == nullptr || cluster == nullptr) {
        return result;
    }
    cluster->SetName(GetShortNameText(*element));
    // The parent of PHYSICAL-CHANNELS also supplies the protocol texts, so a cluster without
    // channels ends with its name alone.
    const NanoXML* channels = element->FindChildByAttribute("PHYSICAL-CHANNELS", std::string(), std::string(), 1);
    if (channels == nullptr) {
        return result;
    }
    if (const NanoXML* holder = channels->GetParent()) {
        std::string text;
        if (ChildText(*holder, "PROTOCOL-NAME", text)) {
            cluster->SetText(text);
        }
        // The buffer may still hold the protocol name; the setter runs only when ChildText
        // succeeds, so that name is not stored as the version.
        if (ChildText(*holder, "PROTOCOL-VERSION", text)) {
            cluster->SetOtherText(text);
        }
    }
    // One channel element is taken, without a loop, so this reader gives a cluster at most one
    // physical channel.
    if (const NanoXML* channelElement = channels->FindChild(std::string_view("ETHERNET-PHYSICAL-CHANNEL"))) {
        auto* channel = new CEthernetPhysicalChannel();
        cluster->SetPhysicalChannel(channel);
        result += ReadEthernetPhysicalChannel(channelElement, channel);
    }
    return result;
}

std::string ArxmlReaderContext::ReadEthernetPhysicalChannel(const NanoXML* element, CEthernetPhysicalChannel* channel)
{
    std::string result;
    if (element == nullptr || channel == nullptr) {
        return result;
    }
    channel->SetName(GetShortNameText(*element));
    if (const NanoXML* vlanElement = element->FindChild(std::string_view("VLAN"))) {
        auto* vlan = new CVlanConfig();
        vlan->SetName(GetShortNameText(*vlanElement));
        std::string text;
        uint32_t id = 0;
        // A text without a number, or one beyond 32 bits, leaves the identifier as it was.
        if (ChildText(*vlanElement, "VLAN-IDENTIFIER", text) && someip::ParseDecimal32(text, &id)) {
            // The cast keeps the low 16 bits: 4095 is stored unchanged, 65537 would be stored as
            // 1.
            vlan->SetVlanId(static_cast<uint16_t>(id));
        }
        channel->SetVlanConfig(vlan);
    }
    if (const NanoXML* configElement = element->FindChild(std::string_view("SO-AD-CONFIG"))) {
        auto* configuration = new CSoAdConfig();
        channel->SetSoAdConfig(configuration);
        if (const NanoXML* bundles = configElement->FindChild(std::string_view("CONNECTION-BUNDLES"))) {
            for (const NanoXML* bundleElement : bundles->children) {
                // Only text nodes are filtered out; any other child counts as a bundle, whatever
                // its element name. The loops over BUNDLED-CONNECTIONS and PDUS follow the same
                // rule.
                if (IsTextChild(bundleElement)) {
                    continue;
                }
                auto* bundle = new CSocketConnectionBundle();
                configuration->AddConnectionBundle(bundle);
                result += ReadSocketConnectionBundle(bundleElement, bundle);
            }
        }
    }
    return result;
}

std::string ArxmlReaderContext::ReadSocketConnectionBundle(const NanoXML* element, CSocketConnectionBundle* bundle)
{
    std::string result;
    if (element == nullptr || bundle == nullptr) {
        return result;
    }
    bundle->SetName(GetShortNameText(*element));
    // A new CSocketAddress is built for each place that leads to an address element. When a bundle
    // and one of its connections refer to the same element, the model holds two separate objects,
    // so changing one does not touch the other.
    if (const NanoXML* addressElement = element->FindLinkedChild("SOCKET-ADDRESS")) {
        auto* address = new CSocketAddress();
        bundle->SetSocketAddress(address);
        result += ReadSocketAddress(addressElement, address);
    }
    if (const NanoXML* connections = element->FindChild(std::string_view("BUNDLED-CONNECTIONS"))) {
        for (const NanoXML* connectionElement : connections->children) {
            if (IsTextChild(connectionElement)) {
                continue;
            }
            auto* connection = new CSocketConnection();
            bundle->AddConnection(connection);
            result += ReadSocketConnection(connectionElement, connection);
        }
    }
    return result;
}

std::string ArxmlReaderContext::ReadSocketConnection(const NanoXML* element, CSocketConnection* connection)
{
    std::string result;
    if (element == nullptr || connection == nullptr) {
        return result;
    }
    // Present means set, as in the socket-adapter reader.
    if (element->FindChild(std::string_view("CLIENT-IP-ADDR-FROM-CONNECTION-REQUEST")) != nullptr) {
        connection->SetClientIpAddrFromConnectionRequest(1);
    }
    if (element->FindChild(std::string_view("CLIENT-PORT-FROM-CONNECTION-REQUEST")) != nullptr) {
        connection->SetClientPortFromConnectionRequest(1);
    }
    uint32_t size = 0;
    if (ChildNumber(*element, "PDU-COLLECTION-MAX-BUFFER-SIZE", size)) {
        connection->SetPduCollectionMaxBufferSize(static_cast<uint8_t>(size));
    }
    std::string text;
    if (ChildText(*element, "RUNTIME-IP-ADDRESS-CONFIGURATION", text)) {
        connection->SetRuntimeIpAddressConfiguration(text);
    }
    if (ChildText(*element, "RUNTIME-PORT-CONFIGURATION", text)) {
        connection->SetRuntimePortConfiguration(text);
    }
    if (const NanoXML* addressElement = element->FindLinkedChild("SOCKET-ADDRESS")) {
        auto* address = new CSocketAddress();
        connection->SetSocketAddress(address);
        result += ReadSocketAddress(addressElement, address);
    }
    if (const NanoXML* pdus = element->FindChild(std::string_view("PDUS"))) {
        for (const NanoXML* pduElement : pdus->children) {
            if (IsTextChild(pduElement)) {
                continue;
            }
            auto* identifier = new CPduIdentifier();
            connection->AddPduIdentifier(identifier);
            result += ReadPduIdentifier(pduElement, identifier);
        }
    }
    if (ChildText(*element, "SHORT-LABEL", text)) {
        connection->SetShortLabel(text);
    }
    return result;
}

// Reads two independent halves: the application endpoint with its network endpoint and transport,
// then the communication connector behind MULTICAST-CONNECTOR-REFS. Either may be missing without
// stopping the other.
std::string ArxmlReaderContext::ReadSocketAddress(const NanoXML* element, CSocketAddress* address)
{
    std::string result;
    if (element == nullptr || address == nullptr) {
        return result;
    }
    address->SetName(GetShortNameText(*element));
    if (const NanoXML* endpointElement = element->FindChild(std::string_view("APPLICATION-ENDPOINT"))) {
        auto* endpoint = new CApplicationEndpoint();
        address->SetApplicationEndpoint(endpoint);
        endpoint->SetName(GetShortNameText(*endpointElement));
        if (const NanoXML* networkElement = endpointElement->FindLinkedChild("NETWORK-ENDPOINT")) {
            auto* network = new CNetworkEndpoint();
            // The application endpoint takes ownership here, before the network endpoint is
            // filled. If no linked element is found, the block is skipped and GetNetworkEndpoint
            // returns null.
            endpoint->SetNetworkEndpoint(network);
            result += ReadNetworkEndpoint(networkElement, network);
        }
        uint32_t priority = 0;
        if (ChildNumber(*endpointElement, "PRIORITY", priority)) {
            // Stored in 8 bits: values up to 255 are kept as read, 256 becomes 0.
            endpoint->SetPriority(static_cast<uint8_t>(priority));
        }
        if (const NanoXML* tp = endpointElement->FindChild(std::string_view("TP-CONFIGURATION"))) {
            // UDP first, then TCP: with both, the TCP values are the last written.
            if (const NanoXML* udp = tp->FindChild(std::string_view("UDP-TP"))) {
                endpoint->SetTransportProtocol(TransportProtocol::Udp);
                ReadTransportPort(udp->FindChild(std::string_view("UDP-TP-PORT")), *endpoint);
            }
            if (const NanoXML* tcp = tp->FindChild(std::string_view("TCP-TP"))) {
                // Protocol and port are written separately. With UDP port 5000 and a TCP-TP whose
                // port number is 6000, the result is Tcp and 6000; if that TCP-TP had no port
                // element, ReadTransportPort would return at once and the result would be Tcp with
                // 5000.
                endpoint->SetTransportProtocol(TransportProtocol::Tcp);
                ReadTransportPort(tcp->FindChild(std::string_view("TCP-TP-PORT")), *endpoint);
            }
        }
    }
    const NanoXML* multicast = element->FindChild(std::string_view("MULTICAST-CONNECTOR-REFS"));
    // A missing references element and a reference that leads to no connector both end in null, so
    // the one test below covers both.
    const NanoXML* connectorElement =
        multicast != nullptr ? multicast->FindLinkedChild("ETHERNET-COMMUNICATION-CONNECTOR") : nullptr;
    if (connectorElement != nullptr) {
        auto* connector = new CEthCommConn();
        address->SetCommunicationConnector(connector);
        connector->SetName(GetShortNameText(*connectorElement));
        std::string text;
        if (ChildText(*connectorElement, "PNC-GATEWAY-TYPE", text)) {
            connector->SetPncGatewayType(text);
        }
        uint32_t unit = 0;
        if (ChildNumber(*connectorElement, "MAXIMUM-TRANSMISSION-UNIT", unit)) {
            connector->SetMaximumTransmissionUnit(static_cast<uint16_t>(unit));
        }
        if (const NanoXML* endpoints = connectorElement->FindChild(std::string_view("NETWORK-ENDPOINT-REFS"))) {
            for (const NanoXML* reference : endpoints->children) {
                if (IsTextChild(reference)) {
                    continue;
                }
                auto* network = new CNetworkEndpoint();
                connector->AddItem(network);
                // The item is already in the connector's list. Should GetLinkEnd give null,
                // ReadNetworkEndpoint returns at once and the item stays as constructed.
                result += ReadNetworkEndpoint(reference->GetLinkEnd(), network);
            }
        }
    }
    return result;
}

// Serves both the application endpoint and the connector's list. Of the addresses just
// IPV-6-CONFIGURATION is read; an endpoint with another kind of address gets its name and nothing
// else.
std::string ArxmlReaderContext::ReadNetworkEndpoint(const NanoXML* element, CNetworkEndpoint* endpoint)
{
    if (element == nullptr || endpoint == nullptr) {
        return std::string();
    }
    endpoint->SetName(GetShortNameText(*element));
    const NanoXML* addresses = element->FindChild(std::string_view("NETWORK-ENDPOINT-ADDRESSES"));
    const NanoXML* ipv6 = addresses != nullptr ? addresses->FindChild(std::string_view("IPV-6-CONFIGURATION")) : nullptr;
    if (ipv6 != nullptr) {
        std::string text;
        if (ChildText(*ipv6, "DEFAULT-ROUTER", text)) {
            endpoint->SetDefaultRouter(text);
        }
        if (ChildText(*ipv6, "IPV-6-ADDRESS", text)) {
            endpoint->SetIpv6Address(text);
        }
        if (ChildText(*ipv6, "IPV-6-ADDRESS-SOURCE", text)) {
            endpoint->SetAddressSource(text);
        }
    }
    return std::string();
}

// The triggering is read only under a readable HEADER-ID. Without one the identifier gets neither
// header ID nor triggering, though the two collection texts at the end are still read.
std::string ArxmlReaderContext::ReadPduIdentifier(const NanoXML* element, CPduIdentifier* identifier)
{
    if (element == nullptr || identifier == nullptr) {
        return std::string();
    }
    uint32_t headerId = 0;
    if (ChildNumber(*element, "HEADER-ID", headerId)) {
        identifier->SetHeaderId(headerId);
        if (const NanoXML* triggeringElement = element->FindLinkedChild("PDU-TRIGGERING")) {
            auto* triggering = new CPduTriggering();
            identifier->SetPduTriggering(triggering);
            triggering->SetName(GetShortNameText(*triggeringElement));
            const NanoXML* pduRef = triggeringElement->FindChild(std::string_view("I-PDU-REF"));
            if (pduRef != nullptr && pduRef->GetLink() != nullptr) {
                const std::string pduName = GetShortNameText(*pduRef->GetLinkEnd());
                // The reference yields just a name, so the PDU is searched across the ECUs in list
                // order and the first match wins: if two ECUs hold a PDU of that name, the
                // triggering links to the one in the earlier ECU. The dynamic_cast turns both a
                // failed lookup and a match of another type into null, and the search moves on.
                for (CEcu* ecu : database_.CopyEcuList()) {
                    if (auto* pdu = dynamic_cast<CPdu*>(ecu->FindPduByName(pduName.c_str()))) {
                        triggering->SetPdu(pdu);
                        break;
                    }
                }
            }
            if (const NanoXML* signalTriggerings = triggeringElement->FindChild(std::string_view("I-SIGNAL-TRIGGERINGS"))) {
                for (const NanoXML* signalTriggering : signalTriggerings->children) {
                    if (IsTextChild(signalTriggering)) {
                        continue;
                    }
                    // The signal's name comes from the SYSTEM-SIGNAL found below the triggering,
                    // not from the triggering's own short name, and is looked up in the PDU linked
                    // above. That link must be set before this loop; when no ECU had the PDU,
                    // every signal triggering is skipped.
                    const NanoXML* systemSignal =
                        signalTriggering->FindDescendantByAttribute("SYSTEM-SIGNAL", std::string(), std::string(), 20);
                    CPdu* pdu = triggering->GetLinkedPdu();
                    if (systemSignal == nullptr || pdu == nullptr) {
                        continue;
                    }
                    const std::string signalName = GetShortNameText(*systemSignal);
                    triggering->AddSignal(dynamic_cast<CSignal*>(pdu->FindSignalByName(signalName.c_str())));
                }
            }
        }
    }
    std::string text;
    if (ChildText(*element, "PDU-COLLECTION-SEMANTICS", text)) {
        identifier->SetPduCollectionSemantics(text);
    }
    if (ChildText(*element, "PDU-COLLECTION-TRIGGER", text)) {
        identifier->SetPduCollectionTrigger(text);
    }
    return std::string();
}
