// Small release-4 ARXML systems of one LIN cluster "Lin" in the forms the
// standard gives: frames triggered twice, event-triggered frames, frames
// without a PDU, the configuration entries of schedule tables, slaves with
// and without NADs, frames no node publishes, and clusters of LIN 1.3, 2.0
// and 2.1. Paths: PDUs in
// /PDU, signals in /Signals, frames in /Frames, ECUs in /ECUs (controller
// Ctrl, connector Conn with its frame ports), the channel /Cluster/Lin/Channel
// with its frame triggerings and schedule tables.
#pragma once

#include "arxml/ArxmlNetworkFixture.h"

#include <string>
#include <vector>

namespace linfixture {

using arxmltest::EcuSpec;
using arxmltest::Named;
using arxmltest::Package;
using arxmltest::PortSpecs;
using arxmltest::Ref;

inline const std::string kChannel = "/Cluster/Lin/Channel/";

// A LIN master with the time base 5 ms and jitter 0.1 ms (in seconds, as
// AUTOSAR gives them) and the protocol version.
inline EcuSpec Master(const std::string& name, const std::string& version, const PortSpecs& ports)
{
    EcuSpec master = arxmltest::LinMaster(name, ports);
    master.controllerContent = "<LIN-MASTER-VARIANTS><LIN-MASTER-CONDITIONAL><PROTOCOL-VERSION>" + version +
                               "</PROTOCOL-VERSION><TIME-BASE>0.005</TIME-BASE><TIME-BASE-JITTER>0.0001"
                               "</TIME-BASE-JITTER></LIN-MASTER-CONDITIONAL></LIN-MASTER-VARIANTS>";
    return master;
}

// A LIN slave whose LIN-SLAVE-CONDITIONAL holds values (CONFIGURED-NAD ...);
// instanceChildren stand in its ECU-INSTANCE (DIAGNOSTIC-ADDRESS).
inline EcuSpec Slave(const std::string& name, const std::string& values, const PortSpecs& ports,
                     const std::string& instanceChildren = "")
{
    EcuSpec slave = arxmltest::LinSlave(name, ports, instanceChildren);
    if (!values.empty()) {
        slave.controllerContent =
            "<LIN-SLAVE-VARIANTS><LIN-SLAVE-CONDITIONAL>" + values + "</LIN-SLAVE-CONDITIONAL></LIN-SLAVE-VARIANTS>";
    }
    return slave;
}

// The product id a LIN 2.1 slave gives.
inline std::string ProductId(const std::string& supplier, const std::string& function)
{
    return "<SUPPLIER-ID>" + supplier + "</SUPPLIER-ID><FUNCTION-ID>" + function + "</FUNCTION-ID>";
}

// An I-SIGNAL of that length in bits.
inline std::string Signal(const std::string& name, const std::string& length)
{
    return Named("I-SIGNAL", name, "<LENGTH>" + length + "</LENGTH>");
}

// A PDU of that length in bytes carrying the signal at bit 0; without a
// signal when signal is empty.
inline std::string Pdu(const std::string& name, const std::string& length, const std::string& signal)
{
    const std::string mapping =
        signal.empty() ? std::string()
                       : "<I-SIGNAL-TO-PDU-MAPPINGS>" +
                             Named("I-SIGNAL-TO-I-PDU-MAPPING", name + "_" + signal,
                                   Ref("I-SIGNAL-REF", "I-SIGNAL", "/Signals/" + signal) +
                                       "<PACKING-BYTE-ORDER>MOST-SIGNIFICANT-BYTE-LAST</PACKING-BYTE-ORDER>"
                                       "<START-POSITION>0</START-POSITION>") +
                             "</I-SIGNAL-TO-PDU-MAPPINGS>";
    return Named("I-SIGNAL-I-PDU", name, "<LENGTH>" + length + "</LENGTH>" + mapping);
}

// A LIN-UNCONDITIONAL-FRAME of that length carrying the PDU; none when pdu is empty.
inline std::string Frame(const std::string& name, const std::string& length, const std::string& pdu)
{
    const std::string mapping =
        pdu.empty() ? std::string()
                    : "<PDU-TO-FRAME-MAPPINGS>" +
                          Named("PDU-TO-FRAME-MAPPING", name + "_" + pdu,
                                Ref("PDU-REF", "I-SIGNAL-I-PDU", "/PDU/" + pdu) + "<START-POSITION>0</START-POSITION>") +
                          "</PDU-TO-FRAME-MAPPINGS>";
    return Named("LIN-UNCONDITIONAL-FRAME", name, "<FRAME-LENGTH>" + length + "</FRAME-LENGTH>" + mapping);
}

// A LIN-EVENT-TRIGGERED-FRAME of its associated frames; with a collision-
// resolving schedule table of the channel when table is not empty.
inline std::string EventTriggeredFrame(const std::string& name, const std::string& table,
                                       const std::vector<std::string>& frames)
{
    std::string associated;
    for (const std::string& frame : frames) {
        associated += Ref("LIN-UNCONDITIONAL-FRAME-REF", "LIN-UNCONDITIONAL-FRAME", "/Frames/" + frame);
    }
    return Named("LIN-EVENT-TRIGGERED-FRAME", name,
                 "<FRAME-LENGTH>2</FRAME-LENGTH>" +
                     (table.empty() ? std::string()
                                    : Ref("COLLISION-RESOLVING-SCHEDULE-REF", "LIN-SCHEDULE-TABLE", kChannel + table)) +
                     "<LIN-UNCONDITIONAL-FRAME-REFS>" + associated + "</LIN-UNCONDITIONAL-FRAME-REFS>");
}

// A LIN-FRAME-TRIGGERING of the frame (an element of that tag in /Frames)
// with the identifier and the frame ports ("<ECU>/Conn/<port>").
inline std::string Triggering(const std::string& name, const std::string& frameTag, const std::string& frame,
                              const std::string& id, const std::vector<std::string>& ports)
{
    std::string refs;
    for (const std::string& port : ports) {
        refs += Ref("FRAME-PORT-REF", "FRAME-PORT", "/ECUs/" + port);
    }
    return Named("LIN-FRAME-TRIGGERING", name,
                 "<FRAME-PORT-REFS>" + refs + "</FRAME-PORT-REFS>" + Ref("FRAME-REF", frameTag, "/Frames/" + frame) +
                     "<IDENTIFIER>" + id + "</IDENTIFIER>");
}

// A schedule entry that sends the frame of the triggering.
inline std::string Send(const std::string& delay, const std::string& position, const std::string& triggering)
{
    return "<APPLICATION-ENTRY><DELAY>" + delay + "</DELAY><POSITION-IN-TABLE>" + position + "</POSITION-IN-TABLE>" +
           Ref("FRAME-TRIGGERING-REF", "LIN-FRAME-TRIGGERING", kChannel + triggering) + "</APPLICATION-ENTRY>";
}

// A configuration entry of that tag for the slave (none when slave is
// empty), with further content.
inline std::string Configure(const std::string& tag, const std::string& delay, const std::string& position,
                             const std::string& slave, const std::string& content = "")
{
    return "<" + tag + "><DELAY>" + delay + "</DELAY><POSITION-IN-TABLE>" + position + "</POSITION-IN-TABLE>" +
           (slave.empty() ? std::string() : Ref("ASSIGNED-CONTROLLER-REF", "LIN-SLAVE", "/ECUs/" + slave + "/Ctrl")) +
           content + "</" + tag + ">";
}

// BYTE-VALUES of the bytes.
inline std::string Bytes(const std::vector<std::string>& bytes)
{
    std::string values;
    for (const std::string& byte : bytes) {
        values += "<BYTE-VALUE>" + byte + "</BYTE-VALUE>";
    }
    return "<BYTE-VALUES>" + values + "</BYTE-VALUES>";
}

inline std::string ScheduleTable(const std::string& name, const std::string& entries)
{
    return Named("LIN-SCHEDULE-TABLE", name,
                 "<RUN-MODE>RUN-CONTINUOUS</RUN-MODE><TABLE-ENTRYS>" + entries + "</TABLE-ENTRYS>");
}

struct LinSystem {
    std::string version = "2.1";
    std::vector<EcuSpec> ecus;
    std::string signals;     // I-SIGNALs
    std::string pdus;        // I-SIGNAL-I-PDUs
    std::vector<std::string> triggeredPdus; // PDU triggerings of the channel
    std::string frames;      // LIN frames
    std::string triggerings; // LIN-FRAME-TRIGGERINGs
    std::string tables;      // LIN-SCHEDULE-TABLEs
};

// The system as ARXML text: the cluster Lin at 19200 bit/s of the version,
// its one channel connecting every ECU.
inline std::string Text(const LinSystem& system)
{
    std::string connectors;
    std::string instances;
    for (const EcuSpec& ecu : system.ecus) {
        connectors += "<COMMUNICATION-CONNECTOR-REF-CONDITIONAL>" +
                      Ref("COMMUNICATION-CONNECTOR-REF", "LIN-COMMUNICATION-CONNECTOR", "/ECUs/" + ecu.name + "/Conn") +
                      "</COMMUNICATION-CONNECTOR-REF-CONDITIONAL>";
        instances += arxmltest::EcuInstance(ecu);
    }
    std::string pduTriggerings;
    for (const std::string& pdu : system.triggeredPdus) {
        pduTriggerings += Named("PDU-TRIGGERING", "PT_" + pdu, Ref("I-PDU-REF", "I-SIGNAL-I-PDU", "/PDU/" + pdu));
    }
    const std::string channel = Named("LIN-PHYSICAL-CHANNEL", "Channel",
                                      "<COMM-CONNECTORS>" + connectors + "</COMM-CONNECTORS><FRAME-TRIGGERINGS>" +
                                          system.triggerings + "</FRAME-TRIGGERINGS><PDU-TRIGGERINGS>" +
                                          pduTriggerings + "</PDU-TRIGGERINGS><SCHEDULE-TABLES>" + system.tables +
                                          "</SCHEDULE-TABLES>");
    return arxmltest::Autosar4(
        Package("PDU", system.pdus) + Package("Signals", system.signals) + Package("Frames", system.frames) +
        Package("ECUs", instances) +
        Package("Cluster", arxmltest::Cluster4("LIN-CLUSTER", "Lin",
                                               "<BAUDRATE>19200</BAUDRATE><PROTOCOL-VERSION>" + system.version +
                                                   "</PROTOCOL-VERSION>",
                                               channel)));
}

// The slave E2 sends the PDU PduL (the 8-bit signal SigL) in the frame FL,
// which two triggerings send: T1 with id 0x11 and T2 with id 0x12, the
// latter by the slave E3 when bySecondSlave; the master M receives both. The
// table Main sends T1, then T2, 10 ms each.
inline std::string TwiceTriggered(bool bySecondSlave = false)
{
    LinSystem system;
    system.ecus = {Master("M", "2.1", {{"In1", "IN"}, {"In2", "IN"}}),
                   Slave("E2", "<CONFIGURED-NAD>2</CONFIGURED-NAD>" + ProductId("1", "2"),
                         bySecondSlave ? PortSpecs{{"Out1", "OUT"}} : PortSpecs{{"Out1", "OUT"}, {"Out2", "OUT"}})};
    if (bySecondSlave) {
        system.ecus.push_back(
            Slave("E3", "<CONFIGURED-NAD>3</CONFIGURED-NAD>" + ProductId("1", "3"), {{"Out2", "OUT"}}));
    }
    system.signals = Signal("SigL", "8");
    system.pdus = Pdu("PduL", "1", "SigL");
    system.triggeredPdus = {"PduL"};
    system.frames = Frame("FL", "1", "PduL");
    system.triggerings =
        Triggering("T1", "LIN-UNCONDITIONAL-FRAME", "FL", "17", {"E2/Conn/Out1", "M/Conn/In1"}) +
        Triggering("T2", "LIN-UNCONDITIONAL-FRAME", "FL", "18",
                   {bySecondSlave ? "E3/Conn/Out2" : "E2/Conn/Out2", "M/Conn/In2"});
    system.tables = ScheduleTable("Main", Send("0.01", "1", "T1") + Send("0.01", "2", "T2"));
    return Text(system);
}

// Of the version: the slaves S1 and S2 send the frames F1 (id 0x10, the PDU
// P1 with the signal A) and F2 (id 0x11, P2 with B); the event-triggered
// frame ETF (id 0x3A) is associated with both, its collision-resolving table
// Collision (sending F1 and F2) given when withTable. The frame FX (id 0x20)
// carries no PDU and has no port. The table Main sends ETF, then FX; the
// table Bare sends only FX.
inline std::string EventTriggered(const std::string& version, bool withTable)
{
    LinSystem system;
    system.version = version;
    system.ecus = {Master("M", version, {{"In1", "IN"}, {"In2", "IN"}}),
                   Slave("S1", "<CONFIGURED-NAD>1</CONFIGURED-NAD>" + ProductId("1", "1"), {{"Out", "OUT"}}),
                   Slave("S2", "<CONFIGURED-NAD>2</CONFIGURED-NAD>" + ProductId("1", "2"), {{"Out", "OUT"}})};
    system.signals = Signal("A", "8") + Signal("B", "8");
    system.pdus = Pdu("P1", "2", "A") + Pdu("P2", "2", "B");
    system.triggeredPdus = {"P1", "P2"};
    system.frames = Frame("F1", "2", "P1") + Frame("F2", "2", "P2") + Frame("FX", "2", "") +
                    EventTriggeredFrame("ETF", withTable ? "Collision" : "", {"F1", "F2"});
    system.triggerings = Triggering("T1", "LIN-UNCONDITIONAL-FRAME", "F1", "16", {"S1/Conn/Out", "M/Conn/In1"}) +
                         Triggering("T2", "LIN-UNCONDITIONAL-FRAME", "F2", "17", {"S2/Conn/Out", "M/Conn/In2"}) +
                         Triggering("TE", "LIN-EVENT-TRIGGERED-FRAME", "ETF", "58", {}) +
                         Triggering("TX", "LIN-UNCONDITIONAL-FRAME", "FX", "32", {});
    system.tables = ScheduleTable("Main", Send("0.01", "1", "TE") + Send("0.01", "2", "TX")) +
                    ScheduleTable("Bare", Send("0.01", "1", "TX")) +
                    (withTable ? ScheduleTable("Collision", Send("0.01", "1", "T1") + Send("0.01", "2", "T2"))
                               : std::string());
    return Text(system);
}

// Of the version: the slave S1 (NAD 2, initial NAD 1) sends F1 (id 0x10, the
// PDU P1 with the signal A); the master sends the master request MRF (id
// 0x3C) and S1 the slave response SRF (id 0x3D), each a PDU without signals.
// The table Config holds one entry of each configuration kind and the two
// diagnostic frames, 20 ms each; the table Main sends F1.
inline std::string ConfigurationEntries(const std::string& version)
{
    LinSystem system;
    system.version = version;
    system.ecus = {Master("M", version, {{"In1", "IN"}, {"Req", "OUT"}}),
                   Slave("S1", "<CONFIGURED-NAD>2</CONFIGURED-NAD><INITIAL-NAD>1</INITIAL-NAD>" + ProductId("30", "4660"),
                         {{"Out", "OUT"}, {"Resp", "OUT"}})};
    system.signals = Signal("A", "8");
    system.pdus = Pdu("P1", "2", "A") + Pdu("PReq", "8", "") + Pdu("PResp", "8", "");
    system.triggeredPdus = {"P1", "PReq", "PResp"};
    system.frames = Frame("F1", "2", "P1") + Frame("MRF", "8", "PReq") + Frame("SRF", "8", "PResp");
    system.triggerings = Triggering("T1", "LIN-UNCONDITIONAL-FRAME", "F1", "16", {"S1/Conn/Out", "M/Conn/In1"}) +
                         Triggering("TReq", "LIN-UNCONDITIONAL-FRAME", "MRF", "60", {"M/Conn/Req"}) +
                         Triggering("TResp", "LIN-UNCONDITIONAL-FRAME", "SRF", "61", {"S1/Conn/Resp"});
    const std::string entries =
        Configure("ASSIGN-NAD", "0.02", "1", "S1", "<NEW-NAD>2</NEW-NAD>") +
        Configure("CONDITIONAL-CHANGE-NAD", "0.02", "2", "S1",
                  "<BYTE>1</BYTE><ID>0</ID><INVERT>255</INVERT><MASK>255</MASK><NEW-NAD>3</NEW-NAD>") +
        Configure("DATA-DUMP-ENTRY", "0.02", "3", "S1", Bytes({"1", "2", "3", "4", "5"})) +
        Configure("SAVE-CONFIGURATION-ENTRY", "0.02", "4", "S1") +
        Configure("ASSIGN-FRAME-ID-RANGE", "0.02", "5", "S1",
                  "<FRAME-PIDS><FRAME-PID><INDEX>0</INDEX><PID>0x10</PID></FRAME-PID><FRAME-PID><INDEX>1</INDEX>"
                  "<PID>0x11</PID></FRAME-PID></FRAME-PIDS><START-INDEX>0</START-INDEX>") +
        Configure("FREE-FORMAT", "0.02", "6", "", Bytes({"0x3C", "0xB2", "0", "1", "2", "3", "4", "255"})) +
        Configure("ASSIGN-FRAME-ID", "0.02", "7", "S1",
                  Ref("ASSIGNED-FRAME-TRIGGERING-REF", "LIN-FRAME-TRIGGERING", kChannel + "T1")) +
        Configure("UNASSIGN-FRAME-ID", "0.02", "8", "S1",
                  Ref("UNASSIGNED-FRAME-TRIGGERING-REF", "LIN-FRAME-TRIGGERING", kChannel + "T1")) +
        Send("0.02", "9", "TReq") + Send("0.02", "10", "TResp");
    system.tables = ScheduleTable("Config", entries) + ScheduleTable("Main", Send("0.01", "1", "T1"));
    return Text(system);
}

// Slaves in this order, each sending its own frame: E3 without any NAD; E5
// with CONFIGURED-NAD 1; E4 without any NAD; E6 with only INITIAL-NAD 2; E7
// with DIAGNOSTIC-ADDRESS 2016; E8 with CONFIGURED-NAD 256; E9 with
// CONFIGURED-NAD x. The table Main sends each frame; the entries of E7, E8
// and E9 have the delays -0.02, NaN and INF.
inline std::string Nads(const std::string& version = "2.1")
{
    LinSystem system;
    system.version = version;
    PortSpecs masterPorts;
    const struct {
        const char* name;
        const char* values;
        const char* instance;
        const char* delay;
    } slaves[] = {
        {"E3", "", "", "0.01"},
        {"E5", "<CONFIGURED-NAD>1</CONFIGURED-NAD>", "", "0.01"},
        {"E4", "", "", "0.01"},
        {"E6", "<INITIAL-NAD>2</INITIAL-NAD>", "", "0.01"},
        {"E7", "", "<DIAGNOSTIC-ADDRESS>2016</DIAGNOSTIC-ADDRESS>", "-0.02"},
        {"E8", "<CONFIGURED-NAD>256</CONFIGURED-NAD>", "", "NaN"},
        {"E9", "<CONFIGURED-NAD>x</CONFIGURED-NAD>", "", "INF"},
    };
    std::string entries;
    int id = 16;
    for (const auto& slave : slaves) {
        const std::string name = slave.name;
        masterPorts.emplace_back("In" + name, "IN");
        system.ecus.push_back(Slave(name, std::string(slave.values) + ProductId("1", std::to_string(id)),
                                    {{"Out", "OUT"}}, slave.instance));
        system.signals += Signal("Sig" + name, "8");
        system.pdus += Pdu("P" + name, "1", "Sig" + name);
        system.triggeredPdus.push_back("P" + name);
        system.frames += Frame("F" + name, "1", "P" + name);
        system.triggerings += Triggering("T" + name, "LIN-UNCONDITIONAL-FRAME", "F" + name, std::to_string(id),
                                         {name + "/Conn/Out", "M/Conn/In" + name});
        entries += Send(slave.delay, std::to_string(id), "T" + name);
        ++id;
    }
    system.ecus.insert(system.ecus.begin(), Master("M", version, masterPorts));
    system.tables = ScheduleTable("Main", entries);
    return Text(system);
}

// Forms of a LIN frame that no node publishes, beside F1 (id 0x10, the PDU
// P1 with the signal A), which the slave S1 (NAD 1) sends to the master M.
enum class Unpublished {
    WithoutOutPort,     // F2 (id 0x11, P2 with B): its triggering names only M's IN port
    WithoutPorts,       // F3 (id 0x12, P3 with A again): its triggering names no port
    InNoFrame,          // P4 with C: in no frame triggering, only a PDU triggering
};

// Of the version: F1 and the unpublished forms given. The table Main sends
// F1, then each triggered unpublished frame; the table Other sends F2 only.
inline std::string WithoutPublisher(const std::string& version, const std::vector<Unpublished>& forms)
{
    LinSystem system;
    system.version = version;
    system.ecus = {Master("M", version, {{"In1", "IN"}, {"In2", "IN"}}),
                   Slave("S1", "<CONFIGURED-NAD>1</CONFIGURED-NAD>" + ProductId("1", "1"), {{"Out", "OUT"}})};
    system.signals = Signal("A", "8") + Signal("B", "8") + Signal("C", "8");
    system.pdus = Pdu("P1", "1", "A");
    system.triggeredPdus = {"P1"};
    system.frames = Frame("F1", "1", "P1");
    system.triggerings = Triggering("T1", "LIN-UNCONDITIONAL-FRAME", "F1", "16", {"S1/Conn/Out", "M/Conn/In1"});
    std::string main = Send("0.01", "1", "T1");
    std::string other;
    for (const Unpublished form : forms) {
        switch (form) {
        case Unpublished::WithoutOutPort:
            system.pdus += Pdu("P2", "1", "B");
            system.triggeredPdus.push_back("P2");
            system.frames += Frame("F2", "1", "P2");
            system.triggerings += Triggering("T2", "LIN-UNCONDITIONAL-FRAME", "F2", "17", {"M/Conn/In2"});
            main += Send("0.01", "2", "T2");
            other += Send("0.01", "1", "T2");
            break;
        case Unpublished::WithoutPorts:
            system.pdus += Pdu("P3", "1", "A");
            system.triggeredPdus.push_back("P3");
            system.frames += Frame("F3", "1", "P3");
            system.triggerings += Triggering("T3", "LIN-UNCONDITIONAL-FRAME", "F3", "18", {});
            main += Send("0.01", "3", "T3");
            break;
        case Unpublished::InNoFrame:
            system.pdus += Pdu("P4", "1", "C");
            system.triggeredPdus.push_back("P4");
            break;
        }
    }
    system.tables = ScheduleTable("Main", main) + (other.empty() ? std::string() : ScheduleTable("Other", other));
    return Text(system);
}

} // namespace linfixture
