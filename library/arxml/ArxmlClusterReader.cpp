#include "arxml/ArxmlClusterReader.h"

#include "arxml/ArxmlCluster.h"
#include "arxml/ArxmlEcu.h"
#include "arxml/ArxmlEcuReader.h"
#include "arxml/ArxmlElementSearch.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlPduGroup.h"
#include "arxml/NetConfigArxmlFile.h"
#include "util/NumberParsing.h"
#include "util/TextUtil.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string>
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

// The ECU of the controller, read by the reader of the cluster's kind and
// added unless the cluster has one of its name.
void AddEcuOfController(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* controller,
                        const ReleaseTags& tags)
{
    auto ecu = std::make_unique<ArxmlEcu>();
    ecu->SetClusterType(cluster.GetClusterType());
    switch (cluster.GetClusterType()) {
    case ArxmlClusterType::Can:
        ReadCanEcu(file, ecu.get(), controller);
        break;
    case ArxmlClusterType::Lin:
        if (tags.release4) {
            ReadLinEcuR4(file, ecu.get(), controller);
        } else {
            ReadLinEcuR3(file, ecu.get(), controller);
        }
        break;
    case ArxmlClusterType::Ethernet:
        ReadEthernetEcu(file, ecu.get(), controller);
        break;
    default:
        break;
    }
    if (cluster.FindEcu(ecu->GetName()) == nullptr) {
        cluster.AddEcu(std::move(ecu));
    }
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
// has none of its name yet: read through the controller, when it belongs to
// the instance, else through the instance's controller of the cluster's
// kind, else from the ECU-INSTANCE alone. Null for a null instance.
ArxmlEcu* AddEcuOfInstance(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* instance,
                           const NanoXML* controller, const ReleaseTags& tags)
{
    if (instance == nullptr) {
        return nullptr;
    }
    const std::string name = ShortNameOf(instance);
    if (ArxmlEcu* known = cluster.FindEcu(name.c_str())) {
        return known;
    }
    if (controller == nullptr || arxml::EcuInstanceOf(controller) != instance) {
        controller = ControllerOfKind(instance, cluster.GetClusterType());
    }
    if (controller != nullptr) {
        AddEcuOfController(file, cluster, controller, tags);
    } else {
        auto ecu = std::make_unique<ArxmlEcu>();
        ecu->SetClusterType(cluster.GetClusterType());
        ReadEcuInstance(file, *ecu, instance);
        cluster.AddEcu(std::move(ecu));
    }
    return cluster.FindEcu(name.c_str());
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
void ReadPortEcus(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* triggerings, const ReleaseTags& tags)
{
    for (const NanoXML* triggering : triggerings->children) {
        const NanoXML* portRefs = arxml::IsText(triggering) ? nullptr : FirstChild(triggering, "FRAME-PORT-REFS");
        if (portRefs == nullptr) {
            continue;
        }
        for (const NanoXML* portRef : portRefs->children) {
            const NanoXML* port = FramePortOf(portRef);
            AddEcuOfInstance(file, cluster, arxml::EcuInstanceOf(port), ControllerOfPort(port), tags);
        }
    }
}

// One ECU per entry of the channel's connector list (release 4) or TP-NODES
// (release 3) that leads to a communication controller, in document order.
void ReadChannelEcus(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* channel, const ReleaseTags& tags)
{
    static const std::string controllerRefTag = "COMM-CONTROLLER-REF";
    const NanoXML* list = FirstChild(channel, tags.release4 ? "COMM-CONNECTORS" : "TP-NODES");
    if (list == nullptr) {
        return;
    }
    // An entry lies one level below the list, so its search is one level
    // less deep than one from the list.
    const uint64_t depth = tags.release4 ? kControllerDepth - 1 : kControllerDepth;
    for (const NanoXML* entry : list->children) {
        if (arxml::IsText(entry)) {
            continue;
        }
        const NanoXML* start = tags.release4 ? entry->GetLinkEnd() : entry;
        if (const NanoXML* controllerRef = FindReachable(start, controllerRefTag, depth)) {
            AddEcuOfController(file, cluster, LinkTarget(controllerRef), tags);
        }
    }
}

void ReadChannelPdus(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* channel, const ReleaseTags& tags)
{
    static const std::string pduRefTag = "I-PDU-REF";
    static const std::string none;
    const NanoXML* triggerings = FirstChild(channel, tags.pduTriggerings);
    if (triggerings == nullptr) {
        return;
    }
    std::vector<NanoXML*> references;
    triggerings->FindAllWildcard(references, pduRefTag, none, none, none, none, kWholeSubtree);
    for (const NanoXML* reference : references) {
        const NanoXML* target = LinkTarget(reference);
        if (const NanoXML* shortName = FirstChild(target, "SHORT-NAME")) {
            cluster.AddPdu(file.FindPdu(shortName->GetText()));
        }
    }
}

// Puts the PDU in the sent or received list of the ECU of every frame port
// the triggering lists.
void LinkFramePorts(ArxmlCluster& cluster, ArxmlPdu* pdu, const NanoXML* triggering)
{
    const NanoXML* portRefs = FirstChild(triggering, "FRAME-PORT-REFS");
    if (portRefs == nullptr || pdu == nullptr) {
        return;
    }
    for (const NanoXML* portRef : portRefs->children) {
        const NanoXML* port = FramePortOf(portRef);
        if (port == nullptr) {
            continue;
        }
        ArxmlEcu* ecu = cluster.FindEcu(ShortNameOf(arxml::EcuInstanceOf(port)).c_str());
        if (ecu == nullptr) {
            continue;
        }
        const std::string direction = arxml::TextOf(FirstChild(port, "COMMUNICATION-DIRECTION"));
        if (direction == "IN") {
            ecu->AddRxPdu(pdu);
        } else if (direction == "OUT") {
            ecu->AddTxPdu(pdu);
        }
    }
}

// The cluster's PDU that the frame of the triggering carries; null, with a
// line when the frame names none or the file has no PDU of that name. A PDU
// of the file that no PDU triggering of the channel lists is carried all the
// same: the triggering puts it on the bus, so the cluster lists it from here.
ArxmlPdu* CarriedPdu(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* frame,
                     const std::string& triggeringName)
{
    static const std::string pduRefTag = "PDU-REF";
    const NanoXML* pduRef = FindLevelByLevel(frame, pduRefTag);
    if (pduRef == nullptr) {
        file.AppendLog("No pdu ref for frame triggering: " + triggeringName + ".\r\n");
        return nullptr;
    }
    std::string pduName;
    if (const NanoXML* target = LinkTarget(pduRef)) {
        const NanoXML* shortName = FirstChild(target, "SHORT-NAME");
        if (shortName == nullptr) {
            return nullptr;
        }
        pduName = shortName->GetText();
    } else {
        // A DEST that names another kind of PDU than the target's (a secured
        // PDU referred to as SIGNAL-I-PDU): the path names the PDU.
        pduName = arxml::LastPathSegment(pduRef->GetText());
    }
    ArxmlPdu* pdu = cluster.FindPdu(pduName.c_str());
    if (pdu == nullptr) {
        pdu = file.FindPdu(pduName);
        cluster.AddPdu(pdu);
    }
    if (pdu == nullptr) {
        file.AppendLog("Pdu: " + pduName + " not found for frame triggering: " + triggeringName + ".\r\n");
    }
    return pdu;
}

void ReadFrameTriggering(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* triggering)
{
    uint32_t id = 0xFFFFFFFF;
    uint32_t frameLength = 0;
    bool standard = false;
    bool extended = false;
    ArxmlPdu* pdu = nullptr;
    const std::string name = ShortNameOf(triggering);
    // A frame that maps no PDU at all is still sent.
    std::string bareFrame;
    if (const NanoXML* frame = LinkTarget(FirstChild(triggering, "FRAME-REF"))) {
        if (const NanoXML* length = FirstChild(frame, "FRAME-LENGTH")) {
            frameLength = arxml::ParseUnsigned32(length->GetText());
        }
        pdu = CarriedPdu(file, cluster, frame, name);
        if (FindLevelByLevel(frame, "PDU-REF") == nullptr) {
            bareFrame = ShortNameOf(frame);
        }
    }
    LinkFramePorts(cluster, pdu, triggering);
    const std::string mode = arxml::TextOf(FirstChild(triggering, "CAN-ADDRESSING-MODE"));
    standard = mode == "STANDARD";
    extended = mode == "EXTENDED";
    const std::string rxBehavior = arxml::TextOf(FirstChild(triggering, "CAN-FRAME-RX-BEHAVIOR"));
    const std::string txBehavior = arxml::TextOf(FirstChild(triggering, "CAN-FRAME-TX-BEHAVIOR"));
    if (const NanoXML* identifier = FirstChild(triggering, "IDENTIFIER")) {
        id = arxml::ParseUnsigned32(identifier->GetText());
    }
    if (pdu == nullptr) {
        if (!bareFrame.empty()) {
            cluster.AddBareFrame({bareFrame, {id, static_cast<uint16_t>(frameLength), standard, extended}});
        }
        return;
    }
    pdu->SetId(id);
    pdu->SetLength(static_cast<uint16_t>(frameLength));
    if (standard) {
        pdu->SetStandardAddressing();
    }
    if (extended) {
        pdu->SetExtendedAddressing();
    }
    pdu->SetCanFrameRxBehavior(rxBehavior.c_str());
    pdu->SetCanFrameTxBehavior(txBehavior.c_str());
    // The PDU keeps the values of the last triggering of any cluster; the
    // cluster keeps those of its own, for the network made of it.
    cluster.AddFrameData(pdu, id, static_cast<uint16_t>(frameLength), standard, extended);
}

void ReadChannel(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* channel, const ReleaseTags& tags)
{
    ReadChannelEcus(file, cluster, channel, tags);
    ReadChannelPdus(file, cluster, channel, tags);
    const NanoXML* triggerings = FirstChild(channel, tags.frameTriggerings);
    if (triggerings == nullptr) {
        return;
    }
    ReadPortEcus(file, cluster, triggerings, tags);
    for (const NanoXML* triggering : triggerings->children) {
        if (!arxml::IsText(triggering)) {
            ReadFrameTriggering(file, cluster, triggering);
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
void ReadNmEcus(NetConfigArxmlFile& file, ArxmlCluster& cluster, const NanoXML* element,
                const std::vector<const NanoXML*>& nmClusters, const ReleaseTags& tags,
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
            ArxmlEcu* ecu = AddEcuOfInstance(file, cluster, arxml::EcuInstanceOf(controller), controller, tags);
            if (ecu == nullptr) {
                continue;
            }
            for (const bool tx : {true, false}) {
                const NanoXML* refs = FirstChild(node, tx ? "TX-NM-PDU-REFS" : "RX-NM-PDU-REFS");
                if (refs == nullptr) {
                    continue;
                }
                for (const NanoXML* ref : refs->children) {
                    if (ArxmlPdu* pdu = cluster.FindPdu(ShortNameOf(LinkTarget(ref)).c_str())) {
                        links.push_back({ecu, pdu, tx});
                    }
                }
            }
        }
    }
}

// An ECU that no frame port links to a PDU of the cluster sends the PDUs of
// its outgoing PDU groups and receives those of its incoming ones (the
// cluster's PDUs among them), and the NM PDUs of its NM node.
void LinkDeclaredPdus(ArxmlCluster& cluster, const std::vector<DeclaredLink>& nmLinks)
{
    for (size_t i = 0; i < cluster.GetEcuCount(); ++i) {
        auto* ecu = static_cast<ArxmlEcu*>(cluster.GetEcu(i));
        if (ecu->GetTxPduCount() != 0 || ecu->GetRxPduCount() != 0) {
            continue;
        }
        for (size_t g = 0; g < ecu->GetPduGroupCount(); ++g) {
            const IArxmlPduGroup& group = *ecu->GetPduGroup(g);
            const ArxmlCommunicationDirection direction = group.GetCommunicationDirection();
            for (size_t k = 0; k < group.GetPduCount(); ++k) {
                ArxmlPdu* pdu = cluster.FindPdu(group.GetPdu(k)->GetName());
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
    for (const NanoXML* channel : channels->children) {
        if (!arxml::IsText(channel)) {
            ReadChannel(file, *cluster, channel, tags);
        }
    }
    // ECUs without frame ports: the frame ports linked none of their PDUs yet.
    std::vector<DeclaredLink> nmLinks;
    ReadNmEcus(file, *cluster, element, nmClusters, tags, nmLinks);
    LinkDeclaredPdus(*cluster, nmLinks);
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
