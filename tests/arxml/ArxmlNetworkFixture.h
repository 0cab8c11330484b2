// Builders of small ARXML system descriptions with clusters, channels,
// frames, frame triggerings and ECUs, for the cluster, ECU and conversion
// tests. Paths: PDUs in /PDU, frames in /Frames, ECUs in /ECUs (each with
// the controller Ctrl, the connector Conn and its frame ports), clusters in
// /Cluster.
#pragma once

#include "ArxmlTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace arxmltest {

struct EcuSpec {
    std::string name;
    std::string instanceChildren; // children of the ECU-INSTANCE after SHORT-NAME
    std::string controllerTag = "CAN-COMMUNICATION-CONTROLLER";
    std::string controllerContent;
    std::vector<std::pair<std::string, std::string>> ports; // frame port name, direction
};

using PortSpecs = std::vector<std::pair<std::string, std::string>>; // frame port name, direction

// A LIN master of that name with the time base 5 ms (jitter 0.1) and the
// frame ports.
inline EcuSpec LinMaster(const std::string& name, const PortSpecs& ports)
{
    EcuSpec master;
    master.name = name;
    master.controllerTag = "LIN-MASTER";
    master.controllerContent = "<LIN-MASTER-VARIANTS><LIN-MASTER-CONDITIONAL><TIME-BASE>5</TIME-BASE>"
                               "<TIME-BASE-JITTER>0.1</TIME-BASE-JITTER></LIN-MASTER-CONDITIONAL></LIN-MASTER-VARIANTS>";
    master.ports = ports;
    return master;
}

// A LIN slave of that name with the frame ports; instanceChildren stand in
// its ECU-INSTANCE after the SHORT-NAME.
inline EcuSpec LinSlave(const std::string& name, const PortSpecs& ports, const std::string& instanceChildren = "")
{
    EcuSpec slave;
    slave.name = name;
    slave.instanceChildren = instanceChildren;
    slave.controllerTag = "LIN-SLAVE";
    slave.ports = ports;
    return slave;
}

inline std::string EcuInstance(const EcuSpec& ecu)
{
    std::string ports;
    for (const auto& port : ecu.ports) {
        ports += Named("FRAME-PORT", port.first,
                       "<COMMUNICATION-DIRECTION>" + port.second + "</COMMUNICATION-DIRECTION>");
    }
    return Named("ECU-INSTANCE", ecu.name,
                 ecu.instanceChildren + "<COMM-CONTROLLERS>" + Named(ecu.controllerTag, "Ctrl", ecu.controllerContent) +
                     "</COMM-CONTROLLERS><CONNECTORS>" +
                     Named("COMMUNICATION-CONNECTOR", "Conn",
                           Ref("COMM-CONTROLLER-REF", ecu.controllerTag, "/ECUs/" + ecu.name + "/Ctrl") +
                               "<ECU-COMM-PORT-INSTANCES>" + ports + "</ECU-COMM-PORT-INSTANCES>") +
                     "</CONNECTORS>");
}

// A frame of that length carrying the PDU (no PDU-REF when pdu is empty).
inline std::string Frame(const std::string& name, const std::string& length, const std::string& pdu)
{
    const std::string mapping =
        pdu.empty() ? std::string()
                    : "<PDU-TO-FRAME-MAPPINGS>" +
                          Named("PDU-TO-FRAME-MAPPING", name + "Mapping", Ref("PDU-REF", "I-SIGNAL-I-PDU", "/PDU/" + pdu)) +
                          "</PDU-TO-FRAME-MAPPINGS>";
    return Named("CAN-FRAME", name, "<FRAME-LENGTH>" + length + "</FRAME-LENGTH>" + mapping);
}

struct TriggeringSpec {
    std::string name;
    std::string frame;
    std::vector<std::string> ports; // "<ECU>/Conn/<port>" below /ECUs
    std::string content;            // IDENTIFIER, CAN-ADDRESSING-MODE, ...
};

inline std::string Triggering(const TriggeringSpec& triggering)
{
    std::string ports;
    for (const std::string& port : triggering.ports) {
        ports += Ref("FRAME-PORT-REF", "FRAME-PORT", "/ECUs/" + port);
    }
    return Named("CAN-FRAME-TRIGGERING", triggering.name,
                 "<FRAME-PORT-REFS>" + ports + "</FRAME-PORT-REFS>" +
                     Ref("FRAME-REF", "CAN-FRAME", "/Frames/" + triggering.frame) + triggering.content);
}

struct ChannelSpec {
    std::string name = "Channel";
    std::vector<std::string> ecus; // one connector each
    std::vector<std::string> pdus; // one PDU triggering each
    std::vector<TriggeringSpec> triggerings;
};

// A release-4 channel: connectors, frame triggerings, PDU triggerings.
inline std::string Channel4(const ChannelSpec& channel, const std::string& tag = "CAN-PHYSICAL-CHANNEL")
{
    std::string connectors;
    for (const std::string& ecu : channel.ecus) {
        connectors += "<COMMUNICATION-CONNECTOR-REF-CONDITIONAL>" +
                      Ref("COMMUNICATION-CONNECTOR-REF", "COMMUNICATION-CONNECTOR", "/ECUs/" + ecu + "/Conn") +
                      "</COMMUNICATION-CONNECTOR-REF-CONDITIONAL>";
    }
    std::string frames;
    for (const TriggeringSpec& triggering : channel.triggerings) {
        frames += Triggering(triggering);
    }
    std::string pdus;
    for (const std::string& pdu : channel.pdus) {
        pdus += Named("PDU-TRIGGERING", channel.name + pdu, Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/PDU/" + pdu));
    }
    return Named(tag, channel.name,
                 "<COMM-CONNECTORS>" + connectors + "</COMM-CONNECTORS><FRAME-TRIGGERINGS>" + frames +
                     "</FRAME-TRIGGERINGS><PDU-TRIGGERINGS>" + pdus + "</PDU-TRIGGERINGS>");
}

// A release-4 cluster element whose conditional holds the properties and the
// channels.
inline std::string Cluster4(const std::string& tag, const std::string& name, const std::string& properties,
                            const std::string& channels)
{
    return Named(tag, name,
                 "<" + tag + "-VARIANTS><" + tag + "-CONDITIONAL>" + properties + "<PHYSICAL-CHANNELS>" + channels +
                     "</PHYSICAL-CHANNELS></" + tag + "-CONDITIONAL></" + tag + "-VARIANTS>");
}

inline std::string CanProperties(const std::string& baudrate = "500000", const std::string& fdBaudrate = "")
{
    return "<BAUDRATE>" + baudrate + "</BAUDRATE><PROTOCOL-NAME>CAN</PROTOCOL-NAME>"
           "<PROTOCOL-VERSION>2.0</PROTOCOL-VERSION>" +
           (fdBaudrate.empty() ? std::string() : "<CAN-FD-BAUDRATE>" + fdBaudrate + "</CAN-FD-BAUDRATE>");
}

// A release-4 PDU of that length without signals.
inline std::string Pdu4(const std::string& name, const std::string& length = "8", const std::string& content = "")
{
    return Named("I-SIGNAL-I-PDU", name, "<LENGTH>" + length + "</LENGTH>" + content);
}

} // namespace arxmltest
