// Hand-made ARXML pieces of the SOME/IP service and topology tests: an ECU
// package with one PDU, an Ethernet cluster package "Cluster" with one
// channel, service instances of a package "tzo", implementation data types,
// and a service description split over three files.
#pragma once

#include "SomeIpTestSupport.h"

#include <string>
#include <vector>

namespace someiptest {

inline std::string Text(const std::string& tag, const std::string& text)
{
    return "<" + tag + ">" + text + "</" + tag + ">";
}

// An AR-PACKAGE with that short name, ELEMENTS only when elements is given,
// and AR-PACKAGES only when sub-packages are given.
inline std::string PackageTree(const std::string& name, const std::string* elements,
                               const std::vector<std::string>& subPackages = {})
{
    std::string text = "<AR-PACKAGE><SHORT-NAME>" + name + "</SHORT-NAME>";
    if (elements != nullptr) {
        text += "<ELEMENTS>" + *elements + "</ELEMENTS>";
    }
    if (!subPackages.empty()) {
        text += "<AR-PACKAGES>";
        for (const std::string& package : subPackages) {
            text += package;
        }
        text += "</AR-PACKAGES>";
    }
    return text + "</AR-PACKAGE>\n";
}

// The ECU "Head" with the PDU group "Tx" carrying the PDU "P1", whose
// I-SIGNAL "S1" is named by its system signal "Volume"; the ECU also holds
// the multicast connector "Conn0" with the network endpoint "Ne1".
inline std::string EcuPackages()
{
    const std::string connector =
        "<CONNECTORS><ETHERNET-COMMUNICATION-CONNECTOR><SHORT-NAME>Conn0</SHORT-NAME>"
        "<MAXIMUM-TRANSMISSION-UNIT>0x10005DC</MAXIMUM-TRANSMISSION-UNIT>"
        "<NETWORK-ENDPOINT-REFS>" +
        Ref("NETWORK-ENDPOINT-REF", "NETWORK-ENDPOINT", "/Cluster/Eth0/Ch0/Ne1") +
        Ref("NETWORK-ENDPOINT-REF", "NETWORK-ENDPOINT", "/Cluster/Eth0/Ch0/Ne2") +
        "</NETWORK-ENDPOINT-REFS><PNC-GATEWAY-TYPE>ACTIVE</PNC-GATEWAY-TYPE>"
        "</ETHERNET-COMMUNICATION-CONNECTOR></CONNECTORS>";
    const std::string ecu = Named("ECU-INSTANCE", "Head",
                                  "<ASSOCIATED-COM-I-PDU-GROUP-REFS>" +
                                      Ref("ASSOCIATED-COM-I-PDU-GROUP-REF", "I-SIGNAL-I-PDU-GROUP", "/Groups/Tx") +
                                      "</ASSOCIATED-COM-I-PDU-GROUP-REFS>" + connector);
    const std::string group = Named("I-SIGNAL-I-PDU-GROUP", "Tx",
                                    "<COMMUNICATION-DIRECTION>OUT</COMMUNICATION-DIRECTION><I-SIGNAL-I-PDUS>" +
                                        Ref("I-SIGNAL-I-PDU-REF", "I-SIGNAL-I-PDU", "/Pdus/P1") +
                                        "</I-SIGNAL-I-PDUS>");
    const std::string pdu =
        Named("I-SIGNAL-I-PDU", "P1",
              "<LENGTH>8</LENGTH><I-SIGNAL-TO-PDU-MAPPINGS>" +
                  Named("I-SIGNAL-TO-I-PDU-MAPPING", "M1",
                        Ref("I-SIGNAL-REF", "I-SIGNAL", "/Signals/S1") + "<START-POSITION>0</START-POSITION>") +
                  "</I-SIGNAL-TO-PDU-MAPPINGS>");
    const std::string signals =
        Named("I-SIGNAL", "S1", "<LENGTH>8</LENGTH>" + Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", "/Signals/Volume")) +
        Named("SYSTEM-SIGNAL", "Volume");
    return Package("ECU", ecu) + Package("Groups", group) + Package("Pdus", pdu) + Package("Signals", signals);
}

// A SOCKET-ADDRESS with an application endpoint (network endpoint Ne1,
// priority, transport configuration as given) and the multicast connector.
inline std::string SocketAddress(const std::string& name, const std::string& tpConfiguration)
{
    return Named("SOCKET-ADDRESS", name,
                 Named("APPLICATION-ENDPOINT", name + "Ep",
                       Ref("NETWORK-ENDPOINT-REF", "NETWORK-ENDPOINT", "/Cluster/Eth0/Ch0/Ne1") +
                           "<PRIORITY>0x105</PRIORITY><TP-CONFIGURATION>" + tpConfiguration +
                           "</TP-CONFIGURATION>") +
                     "<MULTICAST-CONNECTOR-REFS>" +
                     Ref("MULTICAST-CONNECTOR-REF", "ETHERNET-COMMUNICATION-CONNECTOR", "/ECU/Head/Conn0") +
                     "</MULTICAST-CONNECTOR-REFS>");
}

inline std::string UdpPort(const std::string& dynamicallyAssigned, const std::string& port)
{
    return "<UDP-TP><UDP-TP-PORT>" + Text("DYNAMICALLY-ASSIGNED", dynamicallyAssigned) +
           Text("PORT-NUMBER", port) + "</UDP-TP-PORT></UDP-TP>";
}

inline std::string NetworkEndpoint(const std::string& name, const std::string& address)
{
    return Named("NETWORK-ENDPOINT", name,
                 "<NETWORK-ENDPOINT-ADDRESSES><IPV-6-CONFIGURATION>"
                 "<DEFAULT-ROUTER>fe80::1</DEFAULT-ROUTER>" +
                     Text("IPV-6-ADDRESS", address) +
                     "<IPV-6-ADDRESS-SOURCE>FIXED</IPV-6-ADDRESS-SOURCE>"
                     "</IPV-6-CONFIGURATION></NETWORK-ENDPOINT-ADDRESSES>");
}

// A socket connection with both client flags, a buffer size, runtime texts,
// its client socket address, the given PDU identifiers and a short label.
inline std::string SocketConnection(const std::string& pdus, const std::string& bufferSize = "0x1FF")
{
    return "<SOCKET-CONNECTION><CLIENT-IP-ADDR-FROM-CONNECTION-REQUEST>false</CLIENT-IP-ADDR-FROM-CONNECTION-REQUEST>"
           "<CLIENT-PORT-FROM-CONNECTION-REQUEST>true</CLIENT-PORT-FROM-CONNECTION-REQUEST>" +
           Ref("CLIENT-PORT-REF", "SOCKET-ADDRESS", "/Cluster/Eth0/Ch0/Client") +
           Text("PDU-COLLECTION-MAX-BUFFER-SIZE", bufferSize) + "<PDUS>" + pdus + "</PDUS>" +
           "<RUNTIME-IP-ADDRESS-CONFIGURATION>SD</RUNTIME-IP-ADDRESS-CONFIGURATION>"
           "<RUNTIME-PORT-CONFIGURATION>NONE</RUNTIME-PORT-CONFIGURATION>"
           "<SHORT-LABEL>RadioLink</SHORT-LABEL></SOCKET-CONNECTION>";
}

// A PDU identifier with a header id (none when empty) and a PDU triggering reference.
inline std::string PduIdentifier(const std::string& headerId, const std::string& triggering)
{
    std::string text = "<SOCKET-CONNECTION-IPDU-IDENTIFIER>";
    if (!headerId.empty()) {
        text += Text("HEADER-ID", headerId);
    }
    return text + "<PDU-COLLECTION-SEMANTICS>LAST-IS-BEST</PDU-COLLECTION-SEMANTICS>"
                  "<PDU-COLLECTION-TRIGGER>ALWAYS</PDU-COLLECTION-TRIGGER>" +
           Ref("PDU-TRIGGERING-REF", "PDU-TRIGGERING", "/Cluster/Eth0/Ch0/" + triggering) +
           "</SOCKET-CONNECTION-IPDU-IDENTIFIER>";
}

// An unresolved reference whose path text names a service.
inline std::string ServicePduRef(const std::string& last)
{
    return "<SOCKET-CONNECTION-IPDU-IDENTIFIER>" + Ref("PDU-REF", "I-SIGNAL-I-PDU", "/External/" + last) +
           "</SOCKET-CONNECTION-IPDU-IDENTIFIER>";
}

// The channel "Ch0" of the cluster "Eth0" with its VLAN, network
// endpoints, socket addresses, PDU triggerings and the given connections;
// extraChannels follow it in PHYSICAL-CHANNELS.
inline std::string EthernetCluster(const std::string& connections, const std::string& vlanId = "4095",
                                   const std::string& extraChannels = "")
{
    const std::string triggerings =
        "<PDU-TRIGGERINGS>" +
        Named("PDU-TRIGGERING", "PT1",
              Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/Pdus/P1") +
                  "<I-SIGNAL-TRIGGERINGS><I-SIGNAL-TRIGGERING-REF-CONDITIONAL>" +
                  Ref("I-SIGNAL-TRIGGERING-REF", "I-SIGNAL-TRIGGERING", "/Cluster/Eth0/Ch0/ST1") +
                  "</I-SIGNAL-TRIGGERING-REF-CONDITIONAL></I-SIGNAL-TRIGGERINGS>") +
        Named("PDU-TRIGGERING", "PTForeign", Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/Pdus/NotHeld")) +
        "</PDU-TRIGGERINGS><I-SIGNAL-TRIGGERINGS>" +
        Named("I-SIGNAL-TRIGGERING", "ST1", Ref("I-SIGNAL-REF", "I-SIGNAL", "/Signals/S1")) +
        "</I-SIGNAL-TRIGGERINGS>";
    const std::string channel =
        Named("ETHERNET-PHYSICAL-CHANNEL", "Ch0",
              "<NETWORK-ENDPOINTS>" + NetworkEndpoint("Ne1", "fd00::10") + NetworkEndpoint("Ne2", "fd00::20") +
                  "</NETWORK-ENDPOINTS>" + triggerings + "<SO-AD-CONFIG><CONNECTION-BUNDLES>" +
                  Named("SOCKET-CONNECTION-BUNDLE", "Bundle0",
                        "<BUNDLED-CONNECTIONS>" + connections + "</BUNDLED-CONNECTIONS>" +
                            Ref("SERVER-PORT-REF", "SOCKET-ADDRESS", "/Cluster/Eth0/Ch0/Server")) +
                  "</CONNECTION-BUNDLES><SOCKET-ADDRESSS>" + SocketAddress("Server", UdpPort("FALSE", "30490")) +
                  SocketAddress("Client", UdpPort("false", "0x7531") + "<TCP-TP><TCP-TP-PORT>"
                                                                      "<PORT-NUMBER>30501</PORT-NUMBER>"
                                                                      "</TCP-TP-PORT></TCP-TP>") +
                  "</SOCKET-ADDRESSS></SO-AD-CONFIG>" +
                  Named("VLAN", "Vlan0", Text("VLAN-IDENTIFIER", vlanId)));
    return Named("ETHERNET-CLUSTER", "Eth0",
                 "<ETHERNET-CLUSTER-VARIANTS><ETHERNET-CLUSTER-CONDITIONAL><PHYSICAL-CHANNELS>" + channel +
                     extraChannels +
                     "</PHYSICAL-CHANNELS><PROTOCOL-NAME>SOME/IP</PROTOCOL-NAME>"
                     "<PROTOCOL-VERSION>1</PROTOCOL-VERSION></ETHERNET-CLUSTER-CONDITIONAL>"
                     "</ETHERNET-CLUSTER-VARIANTS>");
}

// SW-DATA-DEF-PROPS with one conditional holding content.
inline std::string TypeProps(const std::string& content)
{
    return "<SW-DATA-DEF-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" + content +
           "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS></SW-DATA-DEF-PROPS>";
}

inline std::string ImplementationType(const std::string& name, const std::string& category,
                                      const std::string& content = "")
{
    return Named("IMPLEMENTATION-DATA-TYPE", name, Text("CATEGORY", category) + content);
}

// A structure member (or vector element) of the type at that path.
inline std::string TypeMember(const std::string& name, const std::string& typePath)
{
    return Named("IMPLEMENTATION-DATA-TYPE-ELEMENT", name,
                 "<CATEGORY>TYPE_REFERENCE</CATEGORY>" +
                     TypeProps(Ref("IMPLEMENTATION-DATA-TYPE-REF", "IMPLEMENTATION-DATA-TYPE", typePath)));
}

inline std::string SubElements(const std::vector<std::string>& members)
{
    std::string text = "<SUB-ELEMENTS>";
    for (const std::string& member : members) {
        text += member;
    }
    return text + "</SUB-ELEMENTS>";
}

// A VALUE type of the base type at that path.
inline std::string ValueType(const std::string& name, const std::string& baseTypePath)
{
    return ImplementationType(name, "VALUE", TypeProps(Ref("BASE-TYPE-REF", "SW-BASE-TYPE", baseTypePath)));
}

// A service description spread over three files that refer to each other:
// ECUs and groups in all three, the Ethernet topology in the first, a
// service instance and a structure in the second, the types the structure
// refers to, a second service and more groups in the third.
inline std::vector<std::string> SplitDescription()
{
    const std::string none;
    const std::string first = Autosar4(
        EcuPackages() + Package("Cluster", EthernetCluster(SocketConnection(PduIdentifier("0x10", "PT1") +
                                                                             ServicePduRef("Service_Radio_Tx")))));
    const std::string instance =
        Named("PROVIDED-SOMEIP-SERVICE-INSTANCE", "Radio_Server", Text("SERVICE-INSTANCE-ID", "0x2"));
    const std::string radioTypes = ImplementationType(
        "DT_status_struct", "STRUCTURE",
        SubElements({TypeMember("volume", "/ara/UInt8"), TypeMember("title", "/ara/String"),
                     TypeMember("data", "/ara/Bytes")}));
    const std::string second =
        Autosar4(Package("ECU", Ecu("Head", {"/Groups/G2"})) + Package("Groups", Group("G2", "IN", {"/Pdus/P1"})) +
                 PackageTree("tzo", &instance,
                             {PackageTree("services", nullptr,
                                          {PackageTree("Radio", &none, {PackageTree("datatypes", &radioTypes)})})}));
    const std::string moreRadioTypes =
        ImplementationType("DT_pos_struct", "STRUCTURE", SubElements({TypeMember("x", "/ara/UInt8")}));
    const std::string navTypes =
        ImplementationType("DT_route_struct", "STRUCTURE", SubElements({TypeMember("legs", "/ara/UInt8")}));
    const std::string ara = ValueType("UInt8", "/BaseTypes/uint8") +
                            ImplementationType("String", "STRING",
                                               TypeProps(Ref("BASE-TYPE-REF", "SW-BASE-TYPE", "/BaseTypes/uint8"))) +
                            ImplementationType("Bytes", "VECTOR", SubElements({TypeMember("element", "/ara/UInt8")}));
    const std::string third = Autosar4(
        Package("BaseTypes", Named("SW-BASE-TYPE", "uint8",
                                   Text("BASE-TYPE-SIZE", "8") + Text("NATIVE-DECLARATION", "std::uint8_t"))) +
        Package("ara", ara) + Package("ECU", Ecu("Tail", {"/Groups/G3"})) +
        Package("Groups", Group("G3", "OUT", {"/Pdus/P1"})) +
        PackageTree("tzo", nullptr,
                    {PackageTree("services", nullptr,
                                 {PackageTree("Radio", &none, {PackageTree("datatypes", &moreRadioTypes)}),
                                  PackageTree("Nav", &none, {PackageTree("datatypes", &navTypes)})})}));
    return {first, second, third};
}

} // namespace someiptest
