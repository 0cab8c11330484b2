#include "arxml/ArxmlClusterReader.h"

#include "arxml/ArxmlCluster.h"
#include "arxml/ArxmlEcu.h"
#include "arxml/ArxmlEcuReader.h"
#include "arxml/ArxmlElementSearch.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlPduGroup.h"
#include "arxml/ArxmlScheduleTableReader.h"
#include "arxml/NetConfigArxmlFile.h"
#include "util/NumberParsing.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

using arxml::FindLevelByLevel;
using arxml::FindReachable;
using arxml::FirstChild;
using arxml::LinkTarget;
using arxml::ShortNameOf;

namespace {

// Depths of the searches that follow references from one list entry.
constexpr uint64_t kControllerDepth = 5;
constexpr uint64_t kFramePortDepth = 3;
constexpr uint8_t kWholeSubtree = 255;

// What the two schema releases name differently.
struct ReleaseTags {
    bool release4;
    const char* baudrate;
    const char* pduTriggerings;
    const char* frameTriggerings;
};

const ReleaseTags kRelease4{true, "BAUDRATE", "PDU-TRIGGERINGS", "FRAME-TRIGGERINGS"};
const ReleaseTags kRelease3{false, "SPEED", "I-PDU-TRIGGERINGS", "FRAME-TRIGGERINGSS"};

// One cluster being read: its ECUs by the ECU-INSTANCE they were read from,
// so that two ECUs of one name in two packages stay two.
struct ClusterRead {
    NetConfigArxmlFile& file;
    ArxmlCluster& cluster;
    const ReleaseTags& tags;
    std::unordered_map<const NanoXML*, ArxmlEcu*> ecuOfInstance;

    // The cluster's ECU of the instance; null when it has none.
    ArxmlEcu* EcuOf(const NanoXML* instance) const
    {
        const auto found = instance != nullptr ? ecuOfInstance.find(instance) : ecuOfInstance.end();
        return found != ecuOfInstance.end() ? found->second : nullptr;
    }

    // Adds the ECU to the cluster, as the ECU of the instance unless that
    // is null; the ECU added.
    ArxmlEcu* Add(std::unique_ptr<ArxmlEcu> ecu, const NanoXML* instance)
    {
        ArxmlEcu* added = ecu.get();
        cluster.AddEcu(std::move(ecu));
        if (instance != nullptr) {
            ecuOfInstance.emplace(instance, added);
        }
        return added;
    }
};

ArxmlClusterType ClusterTypeOf(std::string_view tag)
{
    if (StartsWith(tag, "CAN")) {
        return ArxmlClusterType::Can;
    }
    if (StartsWith(tag, "LIN")) {
        return ArxmlClusterType::Lin;
    }
    if (StartsWith(tag, "ETHERNET")) {
        return ArxmlClusterType::Ethernet;
    }
    return ArxmlClusterType::Undefined;
}


void ReadClusterProperties(ArxmlCluster& cluster, const NanoXML* holder, const ReleaseTags& tags)
{
    if (const NanoXML* baudrate = FirstChild(holder, tags.baudrate)) {
        cluster.SetBaudrate(arxml::ParseUnsigned32(baudrate->GetText()));
    }
    if (const NanoXML* name = FirstChild(holder, "PROTOCOL-NAME")) {
        cluster.SetProtocolName(name->GetText());
    }
    if (const NanoXML* version = FirstChild(holder, "PROTOCOL-VERSION")) {
        cluster.SetProtocolVersion(version->GetText());
    }
    if (const NanoXML* fdBaudrate = FirstChild(holder, "CAN-FD-BAUDRATE")) {
        cluster.SetCanFdBaudrate(arxml::ParseUnsigned32(fdBaudrate->GetText()));
    }
}

// The ECU of the controller, read by the reader of the cluster's kind (for
// a cluster of another kind, from its ECU-INSTANCE alone) and added unless
// the cluster has the ECU of that ECU-INSTANCE (of that name, for a
// controller outside any ECU-INSTANCE); the cluster's ECU.
ArxmlEcu* AddEcuOfController(ClusterRead& read, const NanoXML* controller)
{
    const NanoXML* instance = arxml::EcuInstanceOf(controller);
    if (ArxmlEcu* known = read.EcuOf(instance)) {
        return known;
    }
    ArxmlCluster& cluster = read.cluster;
    auto ecu = std::make_unique<ArxmlEcu>();
    ecu->SetClusterType(cluster.GetClusterType());
    switch (cluster.GetClusterType()) {
    case ArxmlClusterType::Can:
        ReadCanEcu(read.file, ecu.get(), controller);
        break;
    case ArxmlClusterType::Lin:
        if (read.tags.release4) {
            ReadLinEcuR4(read.file, ecu.get(), controller);
        } else {
            ReadLinEcuR3(read.file, ecu.get(), controller);
        }
        break;
    default:
        // Ethernet, and the kinds without a reader of their own (FlexRay):
        // the names and values of the ECU-INSTANCE.
        ReadEthernetEcu(read.file, ecu.get(), controller);
        break;
    }
    if (instance == nullptr) {
        if (ArxmlEcu* named = cluster.FindEcu(ecu->GetName())) {
            return named;
        }
    }
    return read.Add(std::move(ecu), instance);
}

// The first communication controller of the ECU-INSTANCE of the cluster's
// kind; null when it has none.
const NanoXML* ControllerOfKind(const NanoXML* instance, ArxmlClusterType type)
{
    const NanoXML* controllers = FirstChild(instance, "COMM-CONTROLLERS");
    if (controllers == nullptr) {
        return nullptr;
    }
    for (const NanoXML* controller : controllers->children) {
        if (!arxml::IsText(controller) && ClusterTypeOf(controller->name) == type) {
            return controller;
        }
    }
    return nullptr;
}

// The cluster's ECU of an ECU-INSTANCE that the file ties to the cluster
// (by a frame port or a network-management node), added when the cluster
// has none of that ECU-INSTANCE yet: read through the controller, when it
// belongs to the instance, else through the instance's controller of the
// cluster's kind, else from the ECU-INSTANCE alone. Null for a null instance.
ArxmlEcu* AddEcuOfInstance(ClusterRead& read, const NanoXML* instance, const NanoXML* controller)
{
    if (instance == nullptr) {
        return nullptr;
    }
    if (ArxmlEcu* known = read.EcuOf(instance)) {
        return known;
    }
    if (controller == nullptr || arxml::EcuInstanceOf(controller) != instance) {
        controller = ControllerOfKind(instance, read.cluster.GetClusterType());
    }
    if (controller != nullptr) {
        return AddEcuOfController(read, controller);
    }
    auto ecu = std::make_unique<ArxmlEcu>();
    ecu->SetClusterType(read.cluster.GetClusterType());
    ReadEcuInstance(read.file, *ecu, instance);
    return read.Add(std::move(ecu), instance);
}

// The frame port that a FRAME-PORT-REF leads to; null when none.
const NanoXML* FramePortOf(const NanoXML* portRef)
{
    static const std::string framePortTag = "FRAME-PORT";
    return portRef != nullptr && !arxml::IsText(portRef)
               ? FindReachable(portRef->GetLinkEnd(), framePortTag, kFramePortDepth - 1)
               : nullptr;
}

// The controller of the connector that holds the port; null when none.
const NanoXML* ControllerOfPort(const NanoXML* port)
{
    static const std::string controllerRefTag = "COMM-CONTROLLER-REF";
    for (const NanoXML* current = port; current != nullptr; current = current->parent) {
        if (EndsWith(current->name, "CONNECTOR")) {
            return LinkTarget(FirstChild(current, controllerRefTag));
        }
    }
    return nullptr;
}

// The ECUs whose frame ports the channel's frame triggerings name.
void ReadPortEcus(ClusterRead& read, const NanoXML* triggerings)
{
    for (const NanoXML* triggering : triggerings->children) {
        const NanoXML* portRefs = arxml::IsText(triggering) ? nullptr : FirstChild(triggering, "FRAME-PORT-REFS");
        if (portRefs == nullptr) {
            continue;
        }
        for (const NanoXML* portRef : portRefs->children) {
            const NanoXML* port = FramePortOf(portRef);
            AddEcuOfInstance(read, arxml::EcuInstanceOf(port), ControllerOfPort(port));
        }
    }
}

// One ECU per entry of the channel's connector list (release 4) or TP-NODES
// (release 3) that leads to a communication controller, in document order.
void ReadChannelEcus(ClusterRead& read, const NanoXML* channel)
{
    static const std::string controllerRefTag = "COMM-CONTROLLER-REF";
    const bool release4 = read.tags.release4;
    const NanoXML* list = FirstChild(channel, release4 ? "COMM-CONNECTORS" : "TP-NODES");
    if (list == nullptr) {
        return;
    }
    // An entry lies one level below the list, so its search is one level
    // less deep than one from the list.
    const uint64_t depth = release4 ? kControllerDepth - 1 : kControllerDepth;
    for (const NanoXML* entry : list->children) {
        if (arxml::IsText(entry)) {
            continue;
        }
        const NanoXML* start = release4 ? entry->GetLinkEnd() : entry;
        if (const NanoXML* controllerRef = FindReachable(start, controllerRefTag, depth)) {
            AddEcuOfController(read, LinkTarget(controllerRef));
        }
    }
}

// The PDUs of the channel's PDU triggerings, found by the paths of their
// references.
void ReadChannelPdus(ClusterRead& read, const NanoXML* channel)
{
    static const std::string pduRefTag = "I-PDU-REF";
    static const std::string none;
    const NanoXML* triggerings = FirstChild(channel, read.tags.pduTriggerings);
    if (triggerings == nullptr) {
        return;
    }
    std::vector<NanoXML*> references;
    triggerings->FindAllWildcard(references, pduRefTag, none, none, none, none, kWholeSubtree);
    for (const NanoXML* reference : references) {
        const NanoXML* target = LinkTarget(reference);
        if (FirstChild(target, "SHORT-NAME") != nullptr) {
            read.cluster.AddPdu(read.file.FindReferencedPdu(reference));
        }
    }
}

// Puts each PDU of the frame in the sent or received list of the ECU of
// every frame port the triggering lists: PDU by PDU, each through the ports
// in their order. On a LIN cluster, the ECUs of the ports, also of a frame
// without PDU.
ArxmlFramePorts LinkFramePorts(const ClusterRead& read, const std::vector<ArxmlPduPlacement>& carried,
                               const NanoXML* triggering)
{
    ArxmlFramePorts ports;
    const bool lin = read.cluster.GetClusterType() == ArxmlClusterType::Lin;
    const NanoXML* portRefs = FirstChild(triggering, "FRAME-PORT-REFS");
    if (portRefs == nullptr || (carried.empty() && !lin)) {
        return ports;
    }
    // The ECU of each port and whether it sends (true) or receives.
    std::vector<std::pair<ArxmlEcu*, bool>> ends;
    for (const NanoXML* portRef : portRefs->children) {
        const NanoXML* port = FramePortOf(portRef);
        if (port == nullptr) {
            continue;
        }
        ArxmlEcu* ecu = read.EcuOf(arxml::EcuInstanceOf(port));
        if (ecu == nullptr) {
            continue;
        }
        const std::string direction = arxml::TextOf(FirstChild(port, "COMMUNICATION-DIRECTION"));
        if (direction == "IN" || direction == "OUT") {
            ends.emplace_back(ecu, direction == "OUT");
        }
    }
    for (const ArxmlPduPlacement& placement : carried) {
        // The file's PDUs are the model's to change; a placement only points to them.
        auto* pdu = const_cast<ArxmlPdu*>(placement.pdu);
        for (const auto& [ecu, sends] : ends) {
            sends ? ecu->AddTxPdu(pdu) : ecu->AddRxPdu(pdu);
        }
    }
    if (lin) {
        for (const auto& [ecu, sends] : ends) {
            (sends ? ports.senders : ports.receivers).push_back(ecu);
        }
    }
    return ports;
}

// The cluster's PDU that a PDU-REF of a frame names, found by its path; null,
// with a line when the file has no such PDU. A PDU of the file that no PDU
// triggering of the channel lists is carried all the same: the triggering
// puts it on the bus, so the cluster lists it from here.
ArxmlPdu* FramePduOf(ClusterRead& read, const NanoXML* pduRef, const std::string& triggeringName)
{
    const NanoXML* target = LinkTarget(pduRef);
    if (target != nullptr && FirstChild(target, "SHORT-NAME") == nullptr) {
        return nullptr;
    }
    ArxmlPdu* pdu = read.file.FindReferencedPdu(pduRef);
    if (pdu == nullptr) {
        const std::string pduName =
            target != nullptr ? ShortNameOf(target) : arxml::LastPathSegment(pduRef->GetText());
        read.file.AppendLog("Pdu: " + pduName + " not found for frame triggering: " + triggeringName + ".\r\n");
        return nullptr;
    }
    if (!read.cluster.Lists(pdu)) {
        read.cluster.AddPdu(pdu);
    }
    return pdu;
}

// The bits by which the signals of a PDU move at the place its
// PDU-TO-FRAME-MAPPING gives it: its START-POSITION, which must stand on a
// byte boundary (for a most-significant-byte-first PDU also the bit 7 of
// that byte, its most significant bit). False for any other place.
bool PlacementOf(const NanoXML* mapping, uint16_t* offsetBits)
{
    *offsetBits = 0;
    const NanoXML* start = FirstChild(mapping, "START-POSITION");
    if (start == nullptr) {
        return true;
    }
    const uint32_t position = arxml::ParseUnsigned32(start->GetText());
    const uint32_t bit = position % 8;
    if (bit != 0 && (bit != 7 || arxml::TextOf(FirstChild(mapping, "PACKING-BYTE-ORDER")) != "MOST-SIGNIFICANT-BYTE-FIRST")) {
        return false;
    }
    if (position - bit > 0xFFFF) {
        return false;
    }
    *offsetBits = static_cast<uint16_t>(position - bit);
    return true;
}

// The PDUs a frame carries, each at its place: those of its
// PDU-TO-FRAME-MAPPINGS in document order (a frame without that list: the
// first PDU-REF below it). The first one found names the frame's message. A
// PDU off a byte boundary is left out, with a line. referencesPdu tells
// whether the frame has any PDU-REF at all, found or not.
std::vector<ArxmlPduPlacement> CarriedPdus(ClusterRead& read, const NanoXML* frame, const std::string& triggeringName,
                                           bool& referencesPdu)
{
    static const std::string pduRefTag = "PDU-REF";
    std::vector<ArxmlPduPlacement> carried;
    std::vector<std::pair<const NanoXML*, const NanoXML*>> references; // PDU-REF, its mapping
    if (const NanoXML* mappings = FirstChild(frame, "PDU-TO-FRAME-MAPPINGS")) {
        for (const NanoXML* mapping : mappings->children) {
            if (const NanoXML* reference = arxml::IsText(mapping) ? nullptr : FirstChild(mapping, "PDU-REF")) {
                references.emplace_back(reference, mapping);
            }
        }
    }
    if (references.empty()) {
        if (const NanoXML* reference = FindLevelByLevel(frame, pduRefTag)) {
            references.emplace_back(reference, nullptr);
        }
    }
    referencesPdu = !references.empty();
    if (!referencesPdu) {
        read.file.AppendLog("No pdu ref for frame triggering: " + triggeringName + ".\r\n");
        return carried;
    }
    for (const auto& [reference, mapping] : references) {
        ArxmlPdu* pdu = FramePduOf(read, reference, triggeringName);
        if (pdu == nullptr) {
            continue;
        }
        ArxmlPduPlacement placement{pdu, 0, true};
        if (!PlacementOf(mapping, &placement.offsetBits)) {
            read.file.AppendLog("Pdu: " + std::string(pdu->GetName()) + " stands at bit " +
                                arxml::TextOf(FirstChild(mapping, "START-POSITION")) + " of frame: " +
                                ShortNameOf(frame) + ", off a byte boundary: its signals are left out of the frame.\r\n");
            placement.placed = false;
        }
        carried.push_back(placement);
    }
    return carried;
}

// What a LIN event-triggered frame gives: the first PDU of each associated
// frame (those the file has) and the name of its collision-resolving table.
void ReadEventTriggeredFrame(ClusterRead& read, const NanoXML* frame, ArxmlBareFrame& bare)
{
    bare.eventTriggered = true;
    if (const NanoXML* table = FirstChild(frame, "COLLISION-RESOLVING-SCHEDULE-REF")) {
        const NanoXML* target = LinkTarget(table);
        bare.collisionTable = target != nullptr ? ShortNameOf(target) : arxml::LastPathSegment(table->GetText());
    }
    const NanoXML* frames = FirstChild(frame, "LIN-UNCONDITIONAL-FRAME-REFS");
    if (frames == nullptr) {
        return;
    }
    for (const NanoXML* reference : frames->children) {
        const NanoXML* associated = arxml::IsText(reference) ? nullptr : LinkTarget(reference);
        const NanoXML* pduRef = arxml::FirstPduRef(associated);
        if (const ArxmlPdu* pdu = pduRef != nullptr ? read.file.FindReferencedPdu(pduRef) : nullptr) {
            bare.associated.push_back(pdu);
        }
    }
}

void ReadFrameTriggering(ClusterRead& read, const NanoXML* triggering)
{
    uint32_t id = 0xFFFFFFFF;
    uint32_t frameLength = 0;
    bool standard = false;
    bool extended = false;
    std::vector<ArxmlPduPlacement> carried;
    const std::string name = ShortNameOf(triggering);
    // A frame that maps no PDU at all is still sent; so is an event-triggered
    // frame, which carries the PDUs of other frames.
    ArxmlBareFrame bare;
    if (const NanoXML* frame = LinkTarget(FirstChild(triggering, "FRAME-REF"))) {
        if (const NanoXML* length = FirstChild(frame, "FRAME-LENGTH")) {
            frameLength = arxml::ParseUnsigned32(length->GetText());
        }
        if (read.cluster.GetClusterType() == ArxmlClusterType::Lin && frame->name == "LIN-EVENT-TRIGGERED-FRAME") {
            bare.name = ShortNameOf(frame);
            ReadEventTriggeredFrame(read, frame, bare);
        } else {
            bool referencesPdu = false;
            carried = CarriedPdus(read, frame, name, referencesPdu);
            if (!referencesPdu) {
                bare.name = ShortNameOf(frame);
            }
        }
    }
    // The frame's PDUs are sent and received together.
    ArxmlFramePorts ports = LinkFramePorts(read, carried, triggering);
    const std::string mode = arxml::TextOf(FirstChild(triggering, "CAN-ADDRESSING-MODE"));
    standard = mode == "STANDARD";
    extended = mode == "EXTENDED";
    const std::string rxBehavior = arxml::TextOf(FirstChild(triggering, "CAN-FRAME-RX-BEHAVIOR"));
    const std::string txBehavior = arxml::TextOf(FirstChild(triggering, "CAN-FRAME-TX-BEHAVIOR"));
    if (const NanoXML* identifier = FirstChild(triggering, "IDENTIFIER")) {
        id = arxml::ParseUnsigned32(identifier->GetText());
    }
    const bool canFd = rxBehavior == "CAN-FD" || txBehavior == "CAN-FD";
    if (carried.empty()) {
        if (!bare.name.empty()) {
            bare.data.id = id;
            bare.data.length = static_cast<uint16_t>(frameLength);
            bare.data.standardAddressing = standard;
            bare.data.extendedAddressing = extended;
            bare.data.canFd = canFd;
            bare.data.ports = std::move(ports);
            read.cluster.AddBareFrame(std::move(bare));
        }
        return;
    }
    ArxmlPdu* pdu = const_cast<ArxmlPdu*>(carried.front().pdu);
    pdu->SetId(id);
    // A container's parts fill its own LENGTH; the bytes after it belong to
    // the frame, not to the container.
    if (!pdu->IsContainer()) {
        pdu->SetLength(static_cast<uint16_t>(frameLength));
    }
    if (standard) {
        pdu->SetStandardAddressing();
    }
    if (extended) {
        pdu->SetExtendedAddressing();
    }
    pdu->SetCanFrameRxBehavior(rxBehavior.c_str());
    pdu->SetCanFrameTxBehavior(txBehavior.c_str());
    // The PDU keeps the values of the last triggering of any cluster; the
    // cluster keeps those of each of its own, one message each in the
    // network made of it.
    read.cluster.AddFrameData(pdu, id, static_cast<uint16_t>(frameLength), standard, extended, canFd);
    if (!ports.senders.empty() || !ports.receivers.empty()) {
        read.cluster.SetFramePorts(pdu, std::move(ports));
    }
    const ArxmlPduPlacement& own = carried.front();
    if (carried.size() > 1 || own.offsetBits != 0 || !own.placed) {
        read.cluster.SetPlacements(pdu, own, std::vector<ArxmlPduPlacement>(carried.begin() + 1, carried.end()));
    }
}

void ReadChannel(ClusterRead& read, const NanoXML* channel)
{
    ReadChannelEcus(read, channel);
    ReadChannelPdus(read, channel);
    if (read.cluster.GetClusterType() == ArxmlClusterType::Lin) {
        ReadLinScheduleTables(read.file, read.cluster, channel);
    }
    const NanoXML* triggerings = FirstChild(channel, read.tags.frameTriggerings);
    if (triggerings == nullptr) {
        return;
    }
    ReadPortEcus(read, triggerings);
    for (const NanoXML* triggering : triggerings->children) {
        if (!arxml::IsText(triggering)) {
            ReadFrameTriggering(read, triggering);
        }
    }
}

// A PDU that an ECU sends (tx) or receives, for the ECUs that no frame port
// links to any PDU of the cluster.
struct DeclaredLink {
    ArxmlEcu* ecu;
    ArxmlPdu* pdu;
    bool tx;
};

// The ECUs of the network-management nodes of the NM clusters that name the
// cluster element, with the NM PDUs each node sends and receives.
void ReadNmEcus(ClusterRead& read, const NanoXML* element, const std::vector<const NanoXML*>& nmClusters,
                std::vector<DeclaredLink>& links)
{
    for (const NanoXML* nmCluster : nmClusters) {
        if (LinkTarget(FirstChild(nmCluster, "COMMUNICATION-CLUSTER-REF")) != element) {
            continue;
        }
        const NanoXML* nodes = FirstChild(nmCluster, "NM-NODES");
        if (nodes == nullptr) {
            continue;
        }
        for (const NanoXML* node : nodes->children) {
            const NanoXML* controller = arxml::IsText(node) ? nullptr : LinkTarget(FirstChild(node, "CONTROLLER-REF"));
            ArxmlEcu* ecu = AddEcuOfInstance(read, arxml::EcuInstanceOf(controller), controller);
            if (ecu == nullptr) {
                continue;
            }
            for (const bool tx : {true, false}) {
                const NanoXML* refs = FirstChild(node, tx ? "TX-NM-PDU-REFS" : "RX-NM-PDU-REFS");
                if (refs == nullptr) {
                    continue;
                }
                for (const NanoXML* ref : refs->children) {
                    ArxmlPdu* pdu = arxml::IsText(ref) ? nullptr : read.file.FindReferencedPdu(ref);
                    if (pdu != nullptr && read.cluster.Lists(pdu)) {
                        links.push_back({ecu, pdu, tx});
                    }
                }
            }
        }
    }
}

// The PDUs the cluster lists and, at any depth, the parts they are made of.
std::unordered_set<const ArxmlPdu*> ListedWithParts(const ArxmlCluster& cluster)
{
    const auto always = [](const ArxmlPdu&) { return true; };
    std::unordered_set<const ArxmlPdu*> reached;
    for (size_t i = 0; i < cluster.GetPduCount(); ++i) {
        const auto* pdu = static_cast<const ArxmlPdu*>(cluster.GetPdu(i));
        if (reached.insert(pdu).second) {
            pdu->AddPartsTo(reached, always);
        }
    }
    return reached;
}

// An ECU that no frame port links to a PDU of the cluster sends the PDUs of
// its outgoing PDU groups and receives those of its incoming ones (the
// cluster's PDUs and their parts among them, a part standing for the PDU
// it is part of), and the NM PDUs of its NM node.
void LinkDeclaredPdus(ArxmlCluster& cluster, const std::vector<DeclaredLink>& nmLinks)
{
    std::unordered_set<const ArxmlPdu*> reached;
    bool reachedKnown = false;
    for (size_t i = 0; i < cluster.GetEcuCount(); ++i) {
        auto* ecu = static_cast<ArxmlEcu*>(cluster.GetEcu(i));
        if (ecu->GetTxPduCount() != 0 || ecu->GetRxPduCount() != 0) {
            continue;
        }
        for (size_t g = 0; g < ecu->GetPduGroupCount(); ++g) {
            const IArxmlPduGroup& group = *ecu->GetPduGroup(g);
            const ArxmlCommunicationDirection direction = group.GetCommunicationDirection();
            if (group.GetPduCount() != 0 && !reachedKnown) {
                reached = ListedWithParts(cluster);
                reachedKnown = true;
            }
            for (size_t k = 0; k < group.GetPduCount(); ++k) {
                auto* pdu = static_cast<ArxmlPdu*>(group.GetPdu(k));
                if (reached.count(pdu) == 0) {
                    continue;
                }
                if (direction == ArxmlCommunicationDirection::Out) {
                    ecu->AddTxPdu(pdu);
                } else if (direction == ArxmlCommunicationDirection::In) {
                    ecu->AddRxPdu(pdu);
                }
            }
        }
        for (const DeclaredLink& link : nmLinks) {
            if (link.ecu == ecu) {
                link.tx ? ecu->AddTxPdu(link.pdu) : ecu->AddRxPdu(link.pdu);
            }
        }
    }
}

// On a CAN cluster whose triggerings send frames, a PDU that no frame of the
// cluster carries, neither itself nor inside another PDU, is no message of
// the bus: one line for each. So is a PDU that only a container carries,
// whose header places it at run time: one line for each that has signals,
// which no message then shows.
void LogPdusWithoutFrame(ClusterRead& read)
{
    const ArxmlCluster& cluster = read.cluster;
    if (!cluster.FramesMakeMessages()) {
        return;
    }
    const std::unordered_set<const ArxmlPdu*> inside = cluster.CarriedInside();
    std::unordered_set<const ArxmlPdu*> shown;
    bool shownKnown = false;
    std::unordered_set<const IArxmlPdu*> logged;
    std::unordered_set<const IArxmlPdu*> containedLogged;
    for (size_t i = 0; i < cluster.GetPduCount(); ++i) {
        const auto* pdu = static_cast<const ArxmlPdu*>(cluster.GetPdu(i));
        const bool carried = cluster.FindFrameData(pdu) != nullptr || inside.count(pdu) != 0;
        if (carried && pdu->IsContainer()) {
            if (!shownKnown) {
                shown = cluster.CarriedInside(ArxmlCluster::Containers::Closed);
                shownKnown = true;
            }
            for (const ArxmlPdu* part : pdu->GetParts()) {
                if (part->GetSignalCount() == 0 || cluster.FindFrameData(part) != nullptr || shown.count(part) != 0 ||
                    !containedLogged.insert(part).second) {
                    continue;
                }
                const size_t count = part->GetSignalCount();
                read.file.AppendLog("Pdu: " + std::string(part->GetName()) + " is contained in the container PDU " +
                                    pdu->GetName() + ", placed by its header at run time: its " +
                                    std::to_string(count) + (count == 1 ? " signal is" : " signals are") +
                                    " in no message.\r\n");
            }
        }
        if (carried || !logged.insert(pdu).second) {
            continue;
        }
        read.file.AppendLog("Pdu: " + std::string(pdu->GetName()) + " is carried by no frame of cluster: " +
                            cluster.GetName() + ": no message of its own.\r\n");
    }
}

void ReadCluster(NetConfigArxmlFile& file, const NanoXML* element, const ReleaseTags& tags,
                 const std::vector<const NanoXML*>& nmClusters)
{
    static const std::string channelsTag = "PHYSICAL-CHANNELS";
    auto cluster = std::make_unique<ArxmlCluster>();
    const ArxmlClusterType type = ClusterTypeOf(element->name);
    if (type == ArxmlClusterType::Undefined) {
        file.AppendLog("Unknown cluster name: " + element->name + ".\r\n");
    }
    cluster->SetClusterType(type);
    cluster->SetName(ShortNameOf(element));
    cluster->SetPath(file.PathOf(element));
    if (!tags.release4) {
        ReadClusterProperties(*cluster, element, tags);
    }
    const NanoXML* channels =
        tags.release4 ? FindLevelByLevel(element, channelsTag) : FirstChild(element, channelsTag);
    if (channels == nullptr) {
        return;
    }
    if (tags.release4) {
        ReadClusterProperties(*cluster, channels->parent, tags);
    }
    ClusterRead read{file, *cluster, tags, {}};
    for (const NanoXML* channel : channels->children) {
        if (!arxml::IsText(channel)) {
            ReadChannel(read, channel);
        }
    }
    // ECUs without frame ports: the frame ports linked none of their PDUs yet.
    std::vector<DeclaredLink> nmLinks;
    ReadNmEcus(read, element, nmClusters, nmLinks);
    LinkDeclaredPdus(*cluster, nmLinks);
    LogPdusWithoutFrame(read);
    file.AddCluster(std::move(cluster));
}

// Package names are the author's: the clusters are found by their kind,
// wherever they stand.
void ReadClustersByKind(NetConfigArxmlFile& file, const NanoXML* autosar, const ReleaseTags& tags)
{
    const NetConfigArxmlFile::KindScan& scan = file.ScanKinds(autosar);
    if (scan.clusters.empty()) {
        file.AppendLog("No communication cluster in the file: no clusters read.\r\n");
    }
    for (const NanoXML* element : scan.clusters) {
        ReadCluster(file, element, tags, scan.nmClusters);
    }
}

} // namespace

bool IsClusterTag(std::string_view tag)
{
    return EndsWith(tag, "-CLUSTER") && !IsNmClusterTag(tag);
}

bool IsNmClusterTag(std::string_view tag)
{
    return EndsWith(tag, "-NM-CLUSTER");
}

void ReadClustersR4(NetConfigArxmlFile& file, const NanoXML* autosar)
{
    ReadClustersByKind(file, autosar, kRelease4);
}

void ReadClustersR3(NetConfigArxmlFile& file, const NanoXML* autosar)
{
    ReadClustersByKind(file, autosar, kRelease3);
}
