#include "arxml/ArxmlCluster.h"

#include "arxml/ArxmlEcu.h"
#include "arxml/ArxmlModelLookup.h"
#include "arxml/ArxmlPdu.h"

ArxmlCluster::ArxmlCluster() = default;

ArxmlCluster::~ArxmlCluster()
{
    Clear();
}

void ArxmlCluster::Clear()
{
    name_.clear();
    clusterType_ = ArxmlClusterType::Undefined;
    baudrate_ = 0;
    canFdBaudrate_ = 0;
    protocolName_.clear();
    protocolVersion_.clear();
    ecus_.clear();
    pdus_.clear();
    pduIndex_.clear();
    frames_.clear();
    bareFrames_.clear();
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
    const auto found = frames_.find(pdu);
    return found != frames_.end() ? &found->second : nullptr;
}

void ArxmlCluster::AddFrameData(const ArxmlPdu* pdu, uint32_t id, uint16_t length, bool standard, bool extended)
{
    if (pdu == nullptr) {
        return;
    }
    ArxmlFrameData& data = frames_[pdu];
    data.id = id;
    data.length = length;
    data.standardAddressing = data.standardAddressing || standard;
    data.extendedAddressing = data.extendedAddressing || extended;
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
        pduIndex_.emplace(pdu->GetName(), pdu);
    }
}
