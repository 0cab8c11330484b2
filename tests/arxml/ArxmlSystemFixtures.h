// Small release-4 system descriptions in forms the corpus lacks: two PDUs of
// one short name in two packages, signals of several base-type encodings, a
// multiplexed PDU and a container PDU whose parts have PDU triggerings of
// their own, a frame that carries two PDUs, a FlexRay cluster beside a CAN
// cluster, a PDU in two frames, a frame with two triggerings and a CAN FD
// frame. Every element is named by its full path, so that the same
// short name may stand in several packages.
#pragma once

#include "ArxmlTestSupport.h"

#include <string>
#include <vector>

namespace arxmlsystem {

using arxmltest::Autosar4;
using arxmltest::Named;
using arxmltest::Package;
using arxmltest::Ref;

// ---- Signals -------------------------------------------------------------

// A SW-BASE-TYPE of that encoding and size in bits.
inline std::string BaseType(const std::string& name, const std::string& encoding, const std::string& bits)
{
    return Named("SW-BASE-TYPE", name,
                 "<CATEGORY>FIXED_LENGTH</CATEGORY><BASE-TYPE-SIZE>" + bits + "</BASE-TYPE-SIZE><BASE-TYPE-ENCODING>" +
                     encoding + "</BASE-TYPE-ENCODING>");
}

// An I-SIGNAL of that length naming its system signal, with the base type of
// its network representation when one is given.
inline std::string ISignal(const std::string& name, const std::string& length, const std::string& systemSignal,
                           const std::string& baseType = "")
{
    const std::string representation =
        baseType.empty() ? std::string()
                         : "<NETWORK-REPRESENTATION-PROPS><SW-DATA-DEF-PROPS-VARIANTS><SW-DATA-DEF-PROPS-CONDITIONAL>" +
                               Ref("BASE-TYPE-REF", "SW-BASE-TYPE", baseType) +
                               "</SW-DATA-DEF-PROPS-CONDITIONAL></SW-DATA-DEF-PROPS-VARIANTS>"
                               "</NETWORK-REPRESENTATION-PROPS>";
    return Named("I-SIGNAL", name,
                 "<LENGTH>" + length + "</LENGTH>" + representation +
                     Ref("SYSTEM-SIGNAL-REF", "SYSTEM-SIGNAL", systemSignal));
}

inline std::string SystemSignal(const std::string& name)
{
    return Named("SYSTEM-SIGNAL", name, "<DYNAMIC-LENGTH>false</DYNAMIC-LENGTH>");
}

// One I-SIGNAL-TO-I-PDU-MAPPING; order "LE" (MOST-SIGNIFICANT-BYTE-LAST) or
// "BE" (MOST-SIGNIFICANT-BYTE-FIRST).
inline std::string SignalMapping(const std::string& name, const std::string& iSignal, const std::string& start,
                                 const std::string& order = "LE")
{
    return Named("I-SIGNAL-TO-I-PDU-MAPPING", name,
                 Ref("I-SIGNAL-REF", "I-SIGNAL", iSignal) + "<PACKING-BYTE-ORDER>" +
                     (order == "BE" ? "MOST-SIGNIFICANT-BYTE-FIRST" : "MOST-SIGNIFICANT-BYTE-LAST") +
                     "</PACKING-BYTE-ORDER><START-POSITION>" + start + "</START-POSITION>");
}

// An I-SIGNAL-I-PDU of that length with the mappings (and further content
// before them).
inline std::string SignalPdu(const std::string& name, const std::string& length, const std::string& mappings,
                             const std::string& content = "")
{
    return Named("I-SIGNAL-I-PDU", name,
                 "<LENGTH>" + length + "</LENGTH>" + content + "<I-SIGNAL-TO-PDU-MAPPINGS>" + mappings +
                     "</I-SIGNAL-TO-PDU-MAPPINGS>");
}

// ---- Frames, triggerings, ECUs and clusters ----------------------------------

// Where a frame carries a PDU: the PDU's path and DEST, its START-POSITION and
// PACKING-BYTE-ORDER ("LE" or "BE").
struct Placement {
    std::string pdu;
    std::string dest = "I-SIGNAL-I-PDU";
    std::string start = "0";
    std::string order = "LE";
};

inline std::string CanFrame(const std::string& name, const std::string& length,
                            const std::vector<Placement>& placements, const std::string& tag = "CAN-FRAME")
{
    std::string mappings;
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& placement = placements[i];
        mappings += Named("PDU-TO-FRAME-MAPPING", name + "_Mapping" + std::to_string(i),
                          "<PACKING-BYTE-ORDER>" +
                              std::string(placement.order == "BE" ? "MOST-SIGNIFICANT-BYTE-FIRST"
                                                                  : "MOST-SIGNIFICANT-BYTE-LAST") +
                              "</PACKING-BYTE-ORDER>" + Ref("PDU-REF", placement.dest, placement.pdu) +
                              "<START-POSITION>" + placement.start + "</START-POSITION>");
    }
    return Named(tag, name,
                 "<FRAME-LENGTH>" + length + "</FRAME-LENGTH><PDU-TO-FRAME-MAPPINGS>" + mappings +
                     "</PDU-TO-FRAME-MAPPINGS>");
}

// A CAN frame triggering of the frame at that path, with its identifier,
// addressing mode ("STANDARD" or "EXTENDED") and frame ports (paths).
inline std::string CanFrameTriggering(const std::string& name, const std::string& frame, const std::string& id,
                                      const std::string& mode, const std::vector<std::string>& ports = {})
{
    std::string portRefs;
    for (const std::string& port : ports) {
        portRefs += Ref("FRAME-PORT-REF", "FRAME-PORT", port);
    }
    return Named("CAN-FRAME-TRIGGERING", name,
                 (ports.empty() ? std::string() : "<FRAME-PORT-REFS>" + portRefs + "</FRAME-PORT-REFS>") +
                     Ref("FRAME-REF", "CAN-FRAME", frame) + "<CAN-ADDRESSING-MODE>" + mode +
                     "</CAN-ADDRESSING-MODE><CAN-FRAME-RX-BEHAVIOR>CAN-20</CAN-FRAME-RX-BEHAVIOR>"
                     "<CAN-FRAME-TX-BEHAVIOR>CAN-20</CAN-FRAME-TX-BEHAVIOR><IDENTIFIER>" +
                     id + "</IDENTIFIER>");
}

inline std::string PduTriggering(const std::string& name, const std::string& pdu,
                                 const std::string& dest = "I-SIGNAL-I-PDU")
{
    return Named("PDU-TRIGGERING", name, Ref("I-PDU-REF", dest, pdu));
}

// An ECU-INSTANCE with one controller and connector of the kind (CAN or
// FLEXRAY), the frame ports (name and direction) and the PDU groups (paths)
// it is associated with.
struct EcuSpec {
    std::string name;
    std::string kind = "CAN";
    std::vector<std::pair<std::string, std::string>> ports;
    std::vector<std::string> groups;
};

inline std::string EcuInstance(const EcuSpec& ecu, const std::string& package)
{
    std::string groups;
    for (const std::string& group : ecu.groups) {
        groups += Ref("ASSOCIATED-COM-I-PDU-GROUP-REF", "I-SIGNAL-I-PDU-GROUP", group);
    }
    std::string ports;
    for (const auto& port : ecu.ports) {
        ports += Named("FRAME-PORT", port.first,
                       "<COMMUNICATION-DIRECTION>" + port.second + "</COMMUNICATION-DIRECTION>");
    }
    const std::string controllerTag = ecu.kind + "-COMMUNICATION-CONTROLLER";
    return Named("ECU-INSTANCE", ecu.name,
                 (groups.empty() ? std::string()
                                 : "<ASSOCIATED-COM-I-PDU-GROUP-REFS>" + groups + "</ASSOCIATED-COM-I-PDU-GROUP-REFS>") +
                     "<COMM-CONTROLLERS>" + Named(controllerTag, "Ctrl") + "</COMM-CONTROLLERS><CONNECTORS>" +
                     Named(ecu.kind + "-COMMUNICATION-CONNECTOR", "Conn",
                           Ref("COMM-CONTROLLER-REF", controllerTag, package + "/" + ecu.name + "/Ctrl") +
                               "<ECU-COMM-PORT-INSTANCES>" + ports + "</ECU-COMM-PORT-INSTANCES>") +
                     "</CONNECTORS>");
}

// An I-SIGNAL-I-PDU-GROUP of that direction ("OUT" or "IN") listing the PDUs.
inline std::string PduGroup(const std::string& name, const std::string& direction, const std::vector<std::string>& pdus)
{
    std::string refs;
    for (const std::string& pdu : pdus) {
        refs += "<I-SIGNAL-I-PDU-REF-CONDITIONAL>" + Ref("I-SIGNAL-I-PDU-REF", "I-SIGNAL-I-PDU", pdu) +
                "</I-SIGNAL-I-PDU-REF-CONDITIONAL>";
    }
    return Named("I-SIGNAL-I-PDU-GROUP", name,
                 "<COMMUNICATION-DIRECTION>" + direction +
                     "</COMMUNICATION-DIRECTION><COMMUNICATION-MODE>Normal</COMMUNICATION-MODE><I-SIGNAL-I-PDUS>" +
                     refs + "</I-SIGNAL-I-PDUS>");
}

// A cluster of the kind (CAN or FLEXRAY) with one channel: its connectors
// (paths), frame triggerings and PDU triggerings.
inline std::string Cluster(const std::string& kind, const std::string& name, const std::vector<std::string>& connectors,
                           const std::string& frameTriggerings, const std::string& pduTriggerings)
{
    std::string connectorRefs;
    for (const std::string& connector : connectors) {
        connectorRefs += "<COMMUNICATION-CONNECTOR-REF-CONDITIONAL>" +
                         Ref("COMMUNICATION-CONNECTOR-REF", kind + "-COMMUNICATION-CONNECTOR", connector) +
                         "</COMMUNICATION-CONNECTOR-REF-CONDITIONAL>";
    }
    const std::string tag = kind + "-CLUSTER";
    const std::string properties = kind == "CAN" ? "<BAUDRATE>500000</BAUDRATE><PROTOCOL-NAME>CAN</PROTOCOL-NAME>"
                                                 : "<BAUDRATE>10000000</BAUDRATE><PROTOCOL-NAME>FlexRay</PROTOCOL-NAME>";
    return Named(tag, name,
                 "<" + tag + "-VARIANTS><" + tag + "-CONDITIONAL>" + properties + "<PHYSICAL-CHANNELS>" +
                     Named(kind + "-PHYSICAL-CHANNEL", "Channel",
                           "<COMM-CONNECTORS>" + connectorRefs + "</COMM-CONNECTORS><FRAME-TRIGGERINGS>" +
                               frameTriggerings + "</FRAME-TRIGGERINGS><PDU-TRIGGERINGS>" + pduTriggerings +
                               "</PDU-TRIGGERINGS>") +
                     "</PHYSICAL-CHANNELS></" + tag + "-CONDITIONAL></" + tag + "-VARIANTS>");
}

// ---- The systems ------------------------------------------------------------

// /Pdu/P_ext (8 bytes, signal /Signals/S of 8 bits) on the extended frame
// /Frames/F, identifier 0x18DAF110; /Pdu2/P_ext (2 bytes, signal
// /Signals2/S of 16 bits) on the standard frame /Frames2/F, identifier
// 0x222. Sender /Ecus/Node sends the first, receives the second.
inline std::string TwoPdusOfOneName()
{
    EcuSpec node{"Node", "CAN", {{"Out", "OUT"}, {"In", "IN"}}, {}};
    return Autosar4(
        Package("Pdu", SignalPdu("P_ext", "8", SignalMapping("M", "/Signals/S", "0"))) +
        Package("Pdu2", SignalPdu("P_ext", "2", SignalMapping("M", "/Signals2/S", "0"))) +
        Package("Signals", ISignal("S", "8", "/SystemSignals/S")) +
        Package("Signals2", ISignal("S", "16", "/SystemSignals2/S")) +
        Package("SystemSignals", SystemSignal("S")) + Package("SystemSignals2", SystemSignal("S")) +
        Package("Frames", CanFrame("F", "8", {{"/Pdu/P_ext"}})) +
        Package("Frames2", CanFrame("F", "2", {{"/Pdu2/P_ext"}})) + Package("Ecus", EcuInstance(node, "/Ecus")) +
        Package("Cluster",
                Cluster("CAN", "Can", {"/Ecus/Node/Conn"},
                        CanFrameTriggering("T1", "/Frames/F", "0x18DAF110", "EXTENDED", {"/Ecus/Node/Conn/Out"}) +
                            CanFrameTriggering("T2", "/Frames2/F", "0x222", "STANDARD", {"/Ecus/Node/Conn/In"}),
                        PduTriggering("PT1", "/Pdu/P_ext") + PduTriggering("PT2", "/Pdu2/P_ext"))));
}

// The 8-byte PDU P on frame 0x100 with signals whose base types have the
// encodings 2C (S2C, 16 bits from bit 0), NONE (SNone, 8 bits from 16), 1C
// (S1C, 8 bits from 24) and SM (SSm, 8 bits from 32), and one without base
// type (SNoType, 8 bits from 40); the 4-byte PDU PFloat on frame 0x101 with
// the IEEE754 signal SFloat (32 bits from 0).
inline std::string SignalEncodings()
{
    struct Row {
        const char* name;
        const char* bits;
        const char* start;
        const char* type;
    };
    const Row rows[] = {{"S2C", "16", "0", "S16"},  {"SNone", "8", "16", "U8"}, {"S1C", "8", "24", "S8_1C"},
                        {"SSm", "8", "32", "S8_SM"}, {"SNoType", "8", "40", ""}};
    std::string mappings;
    std::string signals;
    std::string systemSignals;
    for (const Row& row : rows) {
        mappings += SignalMapping(std::string("M") + row.name, std::string("/Signals/") + row.name, row.start);
        signals += ISignal(row.name, row.bits, std::string("/SystemSignals/") + row.name,
                           *row.type != '\0' ? std::string("/BaseTypes/") + row.type : std::string());
        systemSignals += SystemSignal(row.name);
    }
    signals += ISignal("SFloat", "32", "/SystemSignals/SFloat", "/BaseTypes/F32");
    systemSignals += SystemSignal("SFloat");
    return Autosar4(
        Package("Pdu", SignalPdu("P", "8", mappings) + SignalPdu("PFloat", "4", SignalMapping("MF", "/Signals/SFloat", "0"))) +
        Package("Signals", signals) + Package("SystemSignals", systemSignals) +
        Package("BaseTypes", BaseType("S16", "2C", "16") + BaseType("U8", "NONE", "8") +
                                 BaseType("S8_1C", "1C", "8") + BaseType("S8_SM", "SM", "8") +
                                 BaseType("F32", "IEEE754", "32")) +
        Package("Frames", CanFrame("F", "8", {{"/Pdu/P"}}) + CanFrame("FF", "4", {{"/Pdu/PFloat"}})) +
        Package("Cluster", Cluster("CAN", "Can", {},
                                   CanFrameTriggering("T", "/Frames/F", "0x100", "STANDARD") +
                                       CanFrameTriggering("TF", "/Frames/FF", "0x101", "STANDARD"),
                                   PduTriggering("PT", "/Pdu/P") + PduTriggering("PTF", "/Pdu/PFloat"))));
}

// The multiplexed PDU /Pdu/Mux (2 bytes, selector of 2 bits at bit 6) on
// frame 0x40: static part Mux_static (Static, 3 bits at 0), alternatives
// Mux_0 (Hello, 3 bits at 3) and Mux_1 (World, 2 bits at 3), each with the
// selector (Selector, 2 bits at 6). Every part has a
// PDU triggering of its own. Sender's outgoing and Receiver's incoming PDU
// groups list the parts, not the multiplexed PDU.
inline std::string MultiplexedPduWithTriggeredParts()
{
    const std::vector<std::string> parts = {"/Pdu/Mux_static", "/Pdu/Mux_0", "/Pdu/Mux_1"};
    const std::string mux =
        Named("MULTIPLEXED-I-PDU", "Mux",
              "<LENGTH>2</LENGTH><DYNAMIC-PARTS><DYNAMIC-PART><SEGMENT-POSITIONS><SEGMENT-POSITION>"
              "<SEGMENT-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</SEGMENT-BYTE-ORDER><SEGMENT-LENGTH>8</SEGMENT-LENGTH>"
              "<SEGMENT-POSITION>0</SEGMENT-POSITION></SEGMENT-POSITION></SEGMENT-POSITIONS>"
              "<DYNAMIC-PART-ALTERNATIVES><DYNAMIC-PART-ALTERNATIVE>" +
                  Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/Pdu/Mux_0") +
                  "<INITIAL-DYNAMIC-PART>true</INITIAL-DYNAMIC-PART><SELECTOR-FIELD-CODE>0</SELECTOR-FIELD-CODE>"
                  "</DYNAMIC-PART-ALTERNATIVE><DYNAMIC-PART-ALTERNATIVE>" +
                  Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/Pdu/Mux_1") +
                  "<INITIAL-DYNAMIC-PART>false</INITIAL-DYNAMIC-PART><SELECTOR-FIELD-CODE>1</SELECTOR-FIELD-CODE>"
                  "</DYNAMIC-PART-ALTERNATIVE></DYNAMIC-PART-ALTERNATIVES></DYNAMIC-PART></DYNAMIC-PARTS>"
                  "<SELECTOR-FIELD-LENGTH>2</SELECTOR-FIELD-LENGTH>"
                  "<SELECTOR-FIELD-START-POSITION>6</SELECTOR-FIELD-START-POSITION><STATIC-PARTS><STATIC-PART>" +
                  Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/Pdu/Mux_static") + "</STATIC-PART></STATIC-PARTS>");
    // Each alternative maps the selector, as the standard has it.
    const std::string selector = SignalMapping("MS", "/Signals/Selector", "6");
    EcuSpec sender{"Sender", "CAN", {}, {"/Groups/SenderOut"}};
    EcuSpec receiver{"Receiver", "CAN", {}, {"/Groups/ReceiverIn"}};
    return Autosar4(
        Package("Pdu", mux + SignalPdu("Mux_static", "2", SignalMapping("M", "/Signals/Static", "0")) +
                           SignalPdu("Mux_0", "2", selector + SignalMapping("M", "/Signals/Hello", "3")) +
                           SignalPdu("Mux_1", "2", selector + SignalMapping("M", "/Signals/World", "3"))) +
        Package("Signals", ISignal("Static", "3", "/SystemSignals/Static") + ISignal("Hello", "3", "/SystemSignals/Hello") +
                               ISignal("World", "2", "/SystemSignals/World") +
                               ISignal("Selector", "2", "/SystemSignals/Selector")) +
        Package("SystemSignals", SystemSignal("Static") + SystemSignal("Hello") + SystemSignal("World") +
                                     SystemSignal("Selector")) +
        Package("Groups", PduGroup("SenderOut", "OUT", parts) + PduGroup("ReceiverIn", "IN", parts)) +
        Package("Frames", CanFrame("FMux", "2", {{"/Pdu/Mux", "MULTIPLEXED-I-PDU"}})) +
        Package("Ecus", EcuInstance(sender, "/Ecus") + EcuInstance(receiver, "/Ecus")) +
        Package("Cluster",
                Cluster("CAN", "Can", {"/Ecus/Sender/Conn", "/Ecus/Receiver/Conn"},
                        CanFrameTriggering("TMux", "/Frames/FMux", "0x40", "STANDARD"),
                        PduTriggering("PTMux", "/Pdu/Mux", "MULTIPLEXED-I-PDU") +
                            PduTriggering("PTStatic", "/Pdu/Mux_static") + PduTriggering("PT0", "/Pdu/Mux_0") +
                            PduTriggering("PT1", "/Pdu/Mux_1"))));
}

// A selector signal that an alternative of MultiplexedPduWithSelectors maps:
// its name, START-POSITION and LENGTH in bits. Alternatives that name the
// same signal map the one I-SIGNAL of that name.
struct SelectorSignal {
    std::string name;
    std::string start = "6";
    std::string length = "2";
};

// The multiplexed PDU /Pdu/Mux (2 bytes, selector field of 2 bits at bit 6)
// on frame 0x40: static part Mux_static (Static, 3 bits at 0) and, for each
// selector signal i given, the alternative Mux_<i> of SELECTOR-FIELD-CODE i
// mapping that selector signal and Part<i> (2 bits at 3).
inline std::string MultiplexedPduWithSelectors(const std::vector<SelectorSignal>& selectors)
{
    std::string alternatives;
    std::string parts;
    std::string triggerings = PduTriggering("PTMux", "/Pdu/Mux", "MULTIPLEXED-I-PDU") +
                              PduTriggering("PTStatic", "/Pdu/Mux_static");
    std::string signals = ISignal("Static", "3", "/SystemSignals/Static");
    std::string systemSignals = SystemSignal("Static");
    std::vector<std::string> declared;
    for (size_t i = 0; i < selectors.size(); ++i) {
        const SelectorSignal& selector = selectors[i];
        const std::string code = std::to_string(i);
        const std::string part = "Part" + code;
        alternatives += "<DYNAMIC-PART-ALTERNATIVE>" + Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/Pdu/Mux_" + code) +
                        "<INITIAL-DYNAMIC-PART>" + (i == 0 ? "true" : "false") +
                        "</INITIAL-DYNAMIC-PART><SELECTOR-FIELD-CODE>" + code +
                        "</SELECTOR-FIELD-CODE></DYNAMIC-PART-ALTERNATIVE>";
        parts += SignalPdu("Mux_" + code, "2",
                           SignalMapping("MS", "/Signals/" + selector.name, selector.start) +
                               SignalMapping("M", "/Signals/" + part, "3"));
        triggerings += PduTriggering("PT" + code, "/Pdu/Mux_" + code);
        signals += ISignal(part, "2", "/SystemSignals/" + part);
        systemSignals += SystemSignal(part);
        bool known = false;
        for (const std::string& name : declared) {
            known = known || name == selector.name;
        }
        if (!known) {
            declared.push_back(selector.name);
            signals += ISignal(selector.name, selector.length, "/SystemSignals/" + selector.name);
            systemSignals += SystemSignal(selector.name);
        }
    }
    const std::string mux =
        Named("MULTIPLEXED-I-PDU", "Mux",
              "<LENGTH>2</LENGTH><DYNAMIC-PARTS><DYNAMIC-PART><SEGMENT-POSITIONS><SEGMENT-POSITION>"
              "<SEGMENT-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</SEGMENT-BYTE-ORDER><SEGMENT-LENGTH>8</SEGMENT-LENGTH>"
              "<SEGMENT-POSITION>0</SEGMENT-POSITION></SEGMENT-POSITION></SEGMENT-POSITIONS>"
              "<DYNAMIC-PART-ALTERNATIVES>" +
                  alternatives +
                  "</DYNAMIC-PART-ALTERNATIVES></DYNAMIC-PART></DYNAMIC-PARTS>"
                  "<SELECTOR-FIELD-LENGTH>2</SELECTOR-FIELD-LENGTH>"
                  "<SELECTOR-FIELD-START-POSITION>6</SELECTOR-FIELD-START-POSITION><STATIC-PARTS><STATIC-PART>" +
                  Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/Pdu/Mux_static") + "</STATIC-PART></STATIC-PARTS>");
    return Autosar4(
        Package("Pdu", mux + SignalPdu("Mux_static", "2", SignalMapping("M", "/Signals/Static", "0")) + parts) +
        Package("Signals", signals) + Package("SystemSignals", systemSignals) +
        Package("Frames", CanFrame("FMux", "2", {{"/Pdu/Mux", "MULTIPLEXED-I-PDU"}})) +
        Package("Cluster", Cluster("CAN", "Can", {}, CanFrameTriggering("TMux", "/Frames/FMux", "0x40", "STANDARD"),
                                   triggerings)));
}

// The container PDU /Pdu/Cont (16 bytes, short headers) on frame 0x50,
// holding C1 (4 bytes, header id 1, signal A of 8 bits) and C2 (2 bytes,
// header id 2, signal B of 16 bits) through their own PDU triggerings.
// Sender's outgoing and Receiver's incoming PDU groups list C1 and C2.
inline std::string ContainerPduWithTriggeredContents()
{
    const std::string container =
        Named("CONTAINER-I-PDU", "Cont",
              "<LENGTH>16</LENGTH><CONTAINED-PDU-TRIGGERING-REFS>" +
                  Ref("CONTAINED-PDU-TRIGGERING-REF", "PDU-TRIGGERING", "/Cluster/Can/Channel/PTC1") +
                  Ref("CONTAINED-PDU-TRIGGERING-REF", "PDU-TRIGGERING", "/Cluster/Can/Channel/PTC2") +
                  "</CONTAINED-PDU-TRIGGERING-REFS><HEADER-TYPE>SHORT-HEADER</HEADER-TYPE>");
    const auto header = [](const char* id) {
        return std::string("<CONTAINED-I-PDU-PROPS><HEADER-ID-SHORT-HEADER>") + id +
               "</HEADER-ID-SHORT-HEADER></CONTAINED-I-PDU-PROPS>";
    };
    const std::vector<std::string> contained = {"/Pdu/C1", "/Pdu/C2"};
    EcuSpec sender{"Sender", "CAN", {}, {"/Groups/SenderOut"}};
    EcuSpec receiver{"Receiver", "CAN", {}, {"/Groups/ReceiverIn"}};
    return Autosar4(
        Package("Pdu", container + SignalPdu("C1", "4", SignalMapping("M", "/Signals/A", "0"), header("1")) +
                           SignalPdu("C2", "2", SignalMapping("M", "/Signals/B", "0"), header("2"))) +
        Package("Signals", ISignal("A", "8", "/SystemSignals/A") + ISignal("B", "16", "/SystemSignals/B")) +
        Package("SystemSignals", SystemSignal("A") + SystemSignal("B")) +
        Package("Groups", PduGroup("SenderOut", "OUT", contained) + PduGroup("ReceiverIn", "IN", contained)) +
        Package("Frames", CanFrame("FCont", "16", {{"/Pdu/Cont", "CONTAINER-I-PDU"}})) +
        Package("Ecus", EcuInstance(sender, "/Ecus") + EcuInstance(receiver, "/Ecus")) +
        Package("Cluster", Cluster("CAN", "Can", {"/Ecus/Sender/Conn", "/Ecus/Receiver/Conn"},
                                   CanFrameTriggering("TCont", "/Frames/FCont", "0x50", "STANDARD"),
                                   PduTriggering("PTCont", "/Pdu/Cont", "CONTAINER-I-PDU") +
                                       PduTriggering("PTC1", "/Pdu/C1") + PduTriggering("PTC2", "/Pdu/C2"))));
}

// The 8-byte frame FTwo (0x60) carries First (4 bytes at START-POSITION 0:
// signal F1, 8 bits at 0) and Second (4 bytes at START-POSITION
// secondStart, packed in secondOrder: signal S1 of 8 bits at 0, little
// endian, and S2 of 12 bits at 15, big endian). Sender sends the frame.
inline std::string FrameOfTwoPdus(const std::string& secondStart = "32", const std::string& secondOrder = "LE")
{
    EcuSpec sender{"Sender", "CAN", {{"Out", "OUT"}}, {}};
    EcuSpec receiver{"Receiver", "CAN", {{"In", "IN"}}, {}};
    return Autosar4(
        Package("Pdu", SignalPdu("First", "4", SignalMapping("M", "/Signals/F1", "0")) +
                           SignalPdu("Second", "4",
                                     SignalMapping("M1", "/Signals/S1", "0") +
                                         SignalMapping("M2", "/Signals/S2", "15", "BE"))) +
        Package("Signals", ISignal("F1", "8", "/SystemSignals/F1") + ISignal("S1", "8", "/SystemSignals/S1") +
                               ISignal("S2", "12", "/SystemSignals/S2")) +
        Package("SystemSignals", SystemSignal("F1") + SystemSignal("S1") + SystemSignal("S2")) +
        Package("Frames", CanFrame("FTwo", "8", {{"/Pdu/First"}, {"/Pdu/Second", "I-SIGNAL-I-PDU", secondStart, secondOrder}})) +
        Package("Ecus", EcuInstance(sender, "/Ecus") + EcuInstance(receiver, "/Ecus")) +
        Package("Cluster",
                Cluster("CAN", "Can", {"/Ecus/Sender/Conn", "/Ecus/Receiver/Conn"},
                        CanFrameTriggering("TTwo", "/Frames/FTwo", "0x60", "STANDARD",
                                           {"/Ecus/Sender/Conn/Out", "/Ecus/Receiver/Conn/In"}),
                        PduTriggering("PTFirst", "/Pdu/First") + PduTriggering("PTSecond", "/Pdu/Second"))));
}

// A FlexRay cluster Fr whose channel connects FrNode, beside the CAN cluster
// Can carrying P (frame 0x70) from CanNode.
inline std::string FlexRayBesideCan()
{
    EcuSpec frNode{"FrNode", "FLEXRAY", {}, {}};
    EcuSpec canNode{"CanNode", "CAN", {{"Out", "OUT"}}, {}};
    return Autosar4(
        Package("Pdu", SignalPdu("P", "1", SignalMapping("M", "/Signals/A", "0"))) +
        Package("Signals", ISignal("A", "8", "/SystemSignals/A")) + Package("SystemSignals", SystemSignal("A")) +
        Package("Frames", CanFrame("F", "1", {{"/Pdu/P"}})) +
        Package("Ecus", EcuInstance(frNode, "/Ecus") + EcuInstance(canNode, "/Ecus")) +
        Package("Cluster",
                Cluster("FLEXRAY", "Fr", {"/Ecus/FrNode/Conn"}, "", "") +
                    Cluster("CAN", "Can", {"/Ecus/CanNode/Conn"},
                            CanFrameTriggering("T", "/Frames/F", "0x70", "STANDARD", {"/Ecus/CanNode/Conn/Out"}),
                            PduTriggering("PT", "/Pdu/P"))));
}

// /Pdu/P (8 bytes, signal S of 8 bits at 0) mapped into the extended frame
// FExt (0x18DAF110) and the standard frame FStd (0x223) of one channel.
inline std::string PduInTwoFrames()
{
    return Autosar4(
        Package("Pdu", SignalPdu("P", "8", SignalMapping("M", "/Signals/S", "0"))) +
        Package("Signals", ISignal("S", "8", "/SystemSignals/S")) + Package("SystemSignals", SystemSignal("S")) +
        Package("Frames", CanFrame("FExt", "8", {{"/Pdu/P"}}) + CanFrame("FStd", "8", {{"/Pdu/P"}})) +
        Package("Cluster", Cluster("CAN", "Can", {},
                                   CanFrameTriggering("TExt", "/Frames/FExt", "0x18DAF110", "EXTENDED") +
                                       CanFrameTriggering("TStd", "/Frames/FStd", "0x223", "STANDARD"),
                                   PduTriggering("PT", "/Pdu/P"))));
}

// The frame F (8 bytes, PDU P with signal S of 8 bits at 0) sent by two
// triggerings: 0x18DAF110 extended and 0x224 standard.
inline std::string FrameWithTwoTriggerings()
{
    return Autosar4(
        Package("Pdu", SignalPdu("P", "8", SignalMapping("M", "/Signals/S", "0"))) +
        Package("Signals", ISignal("S", "8", "/SystemSignals/S")) + Package("SystemSignals", SystemSignal("S")) +
        Package("Frames", CanFrame("F", "8", {{"/Pdu/P"}})) +
        Package("Cluster", Cluster("CAN", "Can", {},
                                   CanFrameTriggering("T1", "/Frames/F", "0x18DAF110", "EXTENDED") +
                                       CanFrameTriggering("T2", "/Frames/F", "0x224", "STANDARD"),
                                   PduTriggering("PT", "/Pdu/P"))));
}

// The 64-byte PDU P_fd (signal S of 8 bits at 0) on frame 0x200 sent and
// received as CAN FD, beside the 8-byte PDU P (signal T of 8 bits at 0) on
// the classic frame 0x100; extendedFd puts P_fd on the extended frame
// 0x18DAF200 instead.
inline std::string CanFdFrame(bool extendedFd = false)
{
    std::string fd = extendedFd ? CanFrameTriggering("TFd", "/Frames/FFd", "0x18DAF200", "EXTENDED")
                                : CanFrameTriggering("TFd", "/Frames/FFd", "0x200", "STANDARD");
    for (size_t at = fd.find("CAN-20"); at != std::string::npos; at = fd.find("CAN-20", at)) {
        fd.replace(at, 6, "CAN-FD");
    }
    return Autosar4(
        Package("Pdu", SignalPdu("P_fd", "64", SignalMapping("M", "/Signals/S", "0")) +
                           SignalPdu("P", "8", SignalMapping("M", "/Signals/T", "0"))) +
        Package("Signals", ISignal("S", "8", "/SystemSignals/S") + ISignal("T", "8", "/SystemSignals/T")) +
        Package("SystemSignals", SystemSignal("S") + SystemSignal("T")) +
        Package("Frames", CanFrame("FFd", "64", {{"/Pdu/P_fd"}}) + CanFrame("F", "8", {{"/Pdu/P"}})) +
        Package("Cluster", Cluster("CAN", "Can", {}, fd + CanFrameTriggering("T", "/Frames/F", "0x100", "STANDARD"),
                                   PduTriggering("PTFd", "/Pdu/P_fd") + PduTriggering("PT", "/Pdu/P"))));
}

} // namespace arxmlsystem
