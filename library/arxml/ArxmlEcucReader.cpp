/*
 * Builds one CAN cluster with one ECU from the ECUC values of the Com and CanIf modules. A first
 * pass sorts the containers by definition, and a second joins each Com PDU to the CanIf PDU that
 * refers to the same global PDU. Two passes are needed because the containers may stand in any
 * order. The file keeps the PDUs, while the cluster and the ECU get pointers to them. The cluster
 * is created at the first match and handed to the file at the end, so a file without a match is
 * left unchanged.
 */
#include "arxml/ArxmlEcucReader.h"

#include "arxml/ArxmlCluster.h"
#include "arxml/ArxmlEcu.h"
#include "arxml/ArxmlElementSearch.h"
#include "arxml/ArxmlPdu.h"
#include "arxml/ArxmlSignal.h"
#include "arxml/NetConfigArxmlFile.h"
#include "xml/NanoXML.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using arxml::FirstChild;
using arxml::ShortNameOf;
using arxml::TextOf;

namespace {

// The part of a path after its last "/".
std::string LastSegment(const std::string& path)
{
    // "/AUTOSAR/EcucDefs/Com/ComIPdu" gives "ComIPdu"; a path without "/" is returned whole, and
    // one that ends in "/" gives an empty text.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What an ECUC container or value is the value of: the last segment of its
// DEFINITION-REF.
std::string DefinitionOf(const NanoXML* element)
{
    // Dropping the packages in front lets definitions match whatever package they are kept in.
    return LastSegment(TextOf(FirstChild(element, "DEFINITION-REF")));
}

// The VALUE of the container's first parameter of that definition; empty
// when it has none.
std::string ParameterOf(const NanoXML* container, std::string_view definition)
{
    const NanoXML* values = FirstChild(container, "PARAMETER-VALUES");
    if (values != nullptr) {
        for (const NanoXML* value : values->children) {
            // The first parameter of the definition ends the search, even when its VALUE is empty;
            // callers cannot tell that from a missing parameter.
            if (!arxml::IsText(value) && DefinitionOf(value) == definition) {
                return TextOf(FirstChild(value, "VALUE"));
            }
        }
    }
    return std::string();
}

// The VALUE-REF elements of the container's references of that definition.
std::vector<const NanoXML*> ReferencesOf(const NanoXML* container, std::string_view definition)
{
    std::vector<const NanoXML*> references;
    const NanoXML* values = FirstChild(container, "REFERENCE-VALUES");
    if (values != nullptr) {
        for (const NanoXML* value : values->children) {
            if (arxml::IsText(value) || DefinitionOf(value) != definition) {
                continue;
            }
            // A reference value without VALUE-REF points nowhere and is left out, so the result
            // can be shorter than the list in the file.
            if (const NanoXML* reference = FirstChild(value, "VALUE-REF")) {
                references.push_back(reference);
            }
        }
    }
    return references;
}

// The global PDU a container refers to with that definition, by the name
// that ends the reference's path; empty when none.
std::string GlobalPduOf(const NanoXML* container, std::string_view definition)
{
    const std::vector<const NanoXML*> references = ReferencesOf(container, definition);
    // Only the first reference counts. Com and CanIf containers meet on this bare name, so both
    // sides must shorten their paths in the same way.
    return references.empty() ? std::string() : LastSegment(TextOf(references.front()));
}

bool IsContainerTag(std::string_view tag)
{
    return tag == "ECUC-CONTAINER-VALUE";
}

// A CAN PDU of the CanIf module.
struct CanPdu {
    uint32_t id = 0;
    bool extended = false;
    uint16_t length = 0;
};

// The prefix makes one reader serve both directions: "CanIfTxPdu" gives CanIfTxPduCanId,
// "CanIfRxPdu" gives CanIfRxPduCanId.
CanPdu ReadCanPdu(const NanoXML* container, const std::string& prefix)
{
    CanPdu pdu;
    pdu.id = arxml::ParseUnsigned32(ParameterOf(container, prefix + "CanId"));
    // A search within the text, so that EXTENDED_CAN and EXTENDED_FD_CAN both count. Any other
    // type, or none, means a standard identifier.
    pdu.extended = ParameterOf(container, prefix + "CanIdType").find("EXTENDED") != std::string::npos;
    pdu.length = static_cast<uint16_t>(arxml::ParseUnsigned32(ParameterOf(container, prefix + "Dlc")));
    return pdu;
}

void AddSignal(ArxmlPdu& pdu, const NanoXML* container)
{
    auto signal = std::make_unique<ArxmlSignal>();
    signal->SetName(ShortNameOf(container));
    // Position and size are cut to 16 bits by the casts, so a number above 65535 would lose its
    // upper part.
    signal->SetStartBit(static_cast<uint16_t>(arxml::ParseUnsigned32(ParameterOf(container, "ComBitPosition"))));
    signal->SetBitSize(static_cast<uint16_t>(arxml::ParseUnsigned32(ParameterOf(container, "ComBitSize"))));
    const std::string endianness = ParameterOf(container, "ComSignalEndianness");
    if (!endianness.empty()) {
        // Any text but BIG_ENDIAN gives '1'. Without the parameter the signal keeps the byte order
        // it was created with.
        signal->SetByteOrder(endianness == "BIG_ENDIAN" ? '0' : '1');
    }
    // Has to be set before the move below, which leaves signal null.
    signal->SetPdu(&pdu);
    pdu.AddSignal(std::move(signal));
}

// The name of the configuration: of its ECUC value collection, else "EcuC".
std::string ConfigurationName(const NetConfigArxmlFile& file, const NanoXML* autosar)
{
    const std::vector<const NanoXML*> collections = arxml::FindPackagedElements(
        file.GetReferenceIndex(), autosar, [](std::string_view tag) { return tag == "ECUC-VALUE-COLLECTION"; });
    // With several collections the first one found gives the name.
    return collections.empty() ? std::string("EcuC") : ShortNameOf(collections.front());
}

} // namespace

bool ReadEcuConfiguration(NetConfigArxmlFile& file, const NanoXML* autosar)
{
    const std::vector<const NanoXML*> containers =
        arxml::FindNamedElements(file.GetReferenceIndex(), autosar, &IsContainerTag);
    std::vector<const NanoXML*> comPdus;
    std::unordered_map<std::string, const NanoXML*> comSignals;
    std::unordered_map<std::string, CanPdu> canPdus; // by global PDU
    for (const NanoXML* container : containers) {
        const std::string definition = DefinitionOf(container);
        if (definition == "ComIPdu") {
            comPdus.push_back(container);
        } else if (definition == "ComSignal") {
            // emplace keeps the first signal of a name; later ones of that name can still be
            // reached through a resolved reference.
            comSignals.emplace(ShortNameOf(container), container);
        } else if (definition == "CanIfTxPduCfg" || definition == "CanIfRxPduCfg") {
            // The definition without its "Cfg" is the start of the parameter names:
            // "CanIfTxPduCfg" gives "CanIfTxPdu", and with "Ref" added "CanIfTxPduRef".
            const std::string prefix = definition == "CanIfTxPduCfg" ? "CanIfTxPdu" : "CanIfRxPdu";
            const std::string global = GlobalPduOf(container, prefix + "Ref");
            // Keeps the empty name out of the map. Otherwise a Com PDU without a global PDU, whose
            // name is also empty, would be joined to it below.
            if (!global.empty()) {
                canPdus.emplace(global, ReadCanPdu(container, prefix));
            }
        }
    }
    std::unique_ptr<ArxmlCluster> cluster;
    // Not owned. It is set together with the cluster, so it is not null wherever a PDU is added
    // below.
    ArxmlEcu* ecu = nullptr;
    for (const NanoXML* container : comPdus) {
        const auto onCan = canPdus.find(GlobalPduOf(container, "ComPduIdRef"));
        // A Com PDU with no CanIf counterpart, such as one sent on another bus, is skipped without
        // a log line.
        if (onCan == canPdus.end()) {
            continue;
        }
        if (cluster == nullptr) {
            const std::string name = ConfigurationName(file, autosar);
            cluster = std::make_unique<ArxmlCluster>();
            cluster->SetName(name);
            cluster->SetClusterType(ArxmlClusterType::Can);
            auto created = std::make_unique<ArxmlEcu>();
            created->SetName(name);
            created->SetClusterType(ArxmlClusterType::Can);
            // Taken before the ECU is moved into the cluster, as created is null afterwards.
            ecu = created.get();
            cluster->AddEcu(std::move(created));
        }
        const CanPdu& frame = onCan->second;
        auto created = std::make_unique<ArxmlPdu>();
        created->SetName(ShortNameOf(container));
        created->SetPduLength(frame.length);
        created->SetLength(frame.length);
        created->SetId(frame.id);
        if (frame.extended) {
            created->SetExtendedAddressing();
        } else {
            created->SetStandardAddressing();
        }
        // The file takes over the PDU; the signals, the cluster and the ECU work with the returned
        // pointer from here on.
        ArxmlPdu* pdu = file.AppendPdu(std::move(created));
        for (const NanoXML* reference : ReferencesOf(container, "ComIPduSignalRef")) {
            const NanoXML* signal = arxml::LinkTarget(reference);
            // The resolved link is preferred. If it leads nowhere or to something other than a
            // ComSignal, the name at the end of the path is tried, and a reference that fails both
            // ways adds no signal.
            if (signal == nullptr || DefinitionOf(signal) != "ComSignal") {
                const auto named = comSignals.find(LastSegment(TextOf(reference)));
                signal = named != comSignals.end() ? named->second : nullptr;
            }
            if (signal != nullptr) {
                AddSignal(*pdu, signal);
            }
        }
        cluster->AddPdu(pdu);
        // Of the two flags, standard and extended, exactly one is true.
        cluster->AddFrameData(pdu, frame.id, frame.length, !frame.extended, frame.extended);
        const std::string direction = ParameterOf(container, "ComIPduDirection");
        // With another direction, or none, the PDU stays in the cluster but enters neither list of
        // the ECU.
        if (direction == "SEND") {
            ecu->AddTxPdu(pdu);
        } else if (direction == "RECEIVE") {
            ecu->AddRxPdu(pdu);
        }
    }
    // No Com PDU was found on CAN. No PDU has been appended by then either, since the cluster is
    // created before the first one.
    if (cluster == nullptr) {
        return false;
    }
    file.AddCluster(std::move(cluster));
    return true;
}
