/*
 * Holds what was read for one cluster and answers lookups on it. AddPdu fills a list, a name index
 * and a membership set together, while frame records sit in a map keyed by PDU, one vector entry
 * per triggering. AddFrameData must come first for a PDU, since SetPlacements and SetFramePorts
 * only amend its newest record. CarriedInside works out from those records which PDUs travel only
 * within others.
 */
#include "arxml/ArxmlCluster.h"

#include "arxml/ArxmlEcu.h"
#include "arxml/ArxmlModelLookup.h"
#include "arxml/ArxmlPdu.h"

#include <iterator>

ArxmlCluster::ArxmlCluster() = default;

ArxmlCluster::~ArxmlCluster()
{
    Clear();
}

// Destroys the owned ECUs but only drops the PDU pointers. Frame records hold raw pointers to
// those ECUs in their ports, so both must be emptied together.
void ArxmlCluster::Clear()
{
    name_.clear();
    path_.clear();
    clusterType_ = ArxmlClusterType::Undefined;
    baudrate_ = 0;
    canFdBaudrate_ = 0;
    protocolName_.clear();
    protocolVersion_.clear();
    ecus_.clear();
    pdus_.clear();
    pduIndex_.clear();
    listed_.clear();
    frames_.clear();
    bareFrames_.clear();
    scheduleTables_.clear();
}

IArxmlEcu* ArxmlCluster::GetEcu(size_t index) const
{
    return arxml::ItemAt(ecus_, index);
}

IArxmlEcu* ArxmlCluster::FindEcuByName(const char* name) const
{
    return FindEcu(name);
}

ArxmlEcu* ArxmlCluster::FindEcu(const char* name) const
{
    return arxml::FindByName(ecus_, name);
}

IArxmlPdu* ArxmlCluster::GetPdu(size_t index) const
{
    return arxml::ItemAt(pdus_, index);
}

IArxmlPdu* ArxmlCluster::FindPduByName(const char* name) const
{
    return FindPdu(name);
}

ArxmlPdu* ArxmlCluster::FindPdu(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    const auto found = pduIndex_.find(name);
    if (found == pduIndex_.end()) {
        return nullptr;
    }
    if (arxml::HasName(*found->second, name)) {
        return found->second;
    }
    // A PDU renamed after it was listed: the list decides.
    return arxml::FindByName(pdus_, name);
}

const ArxmlFrameData* ArxmlCluster::FindFrameData(const IArxmlPdu* pdu) const
{
    // FindFrames gives null instead of an empty vector, so back() has an element. The pointer
    // returned can dangle once AddFrameData grows the same vector.
    const std::vector<ArxmlFrameData>* frames = FindFrames(pdu);
    return frames != nullptr ? &frames->back() : nullptr;
}

const std::vector<ArxmlFrameData>* ArxmlCluster::FindFrames(const IArxmlPdu* pdu) const
{
    const auto found = frames_.find(pdu);
    return found != frames_.end() && !found->second.empty() ? &found->second : nullptr;
}

void ArxmlCluster::AddFrameData(const ArxmlPdu* pdu, uint32_t id, uint16_t length, bool standard, bool extended,
                                bool canFd)
{
    if (pdu == nullptr) {
        return;
    }
    ArxmlFrameData data;
    data.id = id;
    data.length = length;
    data.standardAddressing = standard;
    data.extendedAddressing = extended;
    data.canFd = canFd;
    // Triggerings with ids 0x100 and then 0x200 leave two records; FindFrameData then returns the
    // 0x200 one.
    frames_[pdu].push_back(std::move(data));
}

void ArxmlCluster::SetPlacements(const ArxmlPdu* pdu, const ArxmlPduPlacement& own,
                                 std::vector<ArxmlPduPlacement> more)
{
    // A lookup with operator[] would insert an empty entry here, and CarriesFrames would then
    // report a frame that was never recorded.
    const auto found = frames_.find(pdu);
    if (found == frames_.end() || found->second.empty()) {
        return;
    }
    ArxmlFrameData& last = found->second.back();
    last.offsetBits = own.offsetBits;
    last.placed = own.placed;
    last.more = std::move(more);
}

void ArxmlCluster::SetFramePorts(const ArxmlPdu* pdu, ArxmlFramePorts ports)
{
    const auto found = frames_.find(pdu);
    if (found != frames_.end() && !found->second.empty()) {
        found->second.back().ports = std::move(ports);
    }
}

std::unordered_set<const ArxmlPdu*> ArxmlCluster::CarriedInside(Containers containers) const
{
    const auto opens = [containers](const ArxmlPdu& pdu) {
        return !pdu.GetParts().empty() && (containers == Containers::Opened || !pdu.IsContainer());
    };
    std::unordered_set<const ArxmlPdu*> inside;
    // Only PDUs made of others and frames of several PDUs carry any inside.
    for (const auto& frame : frames_) {
        const auto* pdu = static_cast<const ArxmlPdu*>(frame.first);
        if (opens(*pdu)) {
            pdu->AddPartsTo(inside, opens);
        }
        for (const ArxmlFrameData& data : frame.second) {
            for (const ArxmlPduPlacement& placement : data.more) {
                const ArxmlPdu* further = placement.pdu;
                // The insert runs before opens, so a closed container still enters the set and
                // only its parts stay out. A PDU already in the set is not expanded again.
                if (further != nullptr && inside.insert(further).second && opens(*further)) {
                    further->AddPartsTo(inside, opens);
                }
            }
        }
    }
    // Removal waits until all frames are walked: if A's frame also holds C, and C has its own
    // record, C is collected and then dropped here.
    for (auto it = inside.begin(); it != inside.end();) {
        it = frames_.count(*it) != 0 ? inside.erase(it) : std::next(it);
    }
    return inside;
}

void ArxmlCluster::AddEcu(std::unique_ptr<ArxmlEcu> ecu)
{
    if (ecu != nullptr) {
        ecus_.push_back(std::move(ecu));
    }
}

void ArxmlCluster::AddPdu(ArxmlPdu* pdu)
{
    if (pdu != nullptr) {
        pdus_.push_back(pdu);
        // emplace leaves an existing key alone, so the first PDU of a name stays indexed when a
        // second is listed.
        pduIndex_.emplace(pdu->GetName(), pdu);
        listed_.insert(pdu);
    }
}
