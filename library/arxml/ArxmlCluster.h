// A communication cluster of an ARXML file. The file object owns it; the
// cluster owns its ECUs, the PDUs of its list belong to the file object.
#pragma once

#include "quarvel/IArxmlCluster.h"

#include "netmodel/NetScheduleTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class ArxmlEcu;
class ArxmlPdu;

// A PDU at its place in a frame: the bits by which its signals move, counted
// as the start bits of signals count (a whole number of bytes); not placed
// when the frame puts it off a byte boundary (its signals are then left out).
struct ArxmlPduPlacement {
    const ArxmlPdu* pdu = nullptr; // not owned
    uint16_t offsetBits = 0;
    bool placed = true;
};

// The ECUs whose frame ports on a LIN frame triggering send and receive its
// frame. Kept for LIN clusters, where each triggering is a frame of its own,
// published by its own sender.
struct ArxmlFramePorts {
    std::vector<const IArxmlEcu*> senders;   // not owned
    std::vector<const IArxmlEcu*> receivers; // not owned
};

// What one frame triggering of a cluster gives a PDU it carries: its own
// identifier, length, addressing and CAN FD flag (on a LIN cluster also its
// ports). The PDU is the first one its frame maps; the frame's further PDUs,
// which share its message, stand in more.
struct ArxmlFrameData {
    uint32_t id = 0xFFFFFFFFu;
    uint16_t length = 0;
    bool standardAddressing = false;
    bool extendedAddressing = false;
    bool canFd = false;
    uint16_t offsetBits = 0;
    bool placed = true;
    std::vector<ArxmlPduPlacement> more;
    ArxmlFramePorts ports;
};

// A frame that a triggering of the cluster sends without any PDU in it, with
// the ports of its triggering in data. A LIN event-triggered frame is one:
// it carries the responses of its associated frames (here the first PDU of
// each) and may name the schedule table that resolves their collisions.
struct ArxmlBareFrame {
    std::string name; // of the frame
    ArxmlFrameData data;
    bool eventTriggered = false;
    std::vector<const ArxmlPdu*> associated; // not owned
    std::string collisionTable;              // its name; empty: none
};

// An entry of a LIN schedule table and the delay after it in seconds, as
// AUTOSAR gives times. An entry that sends a frame, or assigns one to a
// slave, names it by its triggering: the triggering's frame, the first PDU
// that frame carries (null when none) and the triggering's identifier. A
// configuration entry names the ECU of its slave (empty when it names none)
// and its values (see NetScheduleEntry).
struct ArxmlScheduleEntry {
    NetScheduleCommand command = NetScheduleCommand::Frame;
    std::string frame;
    const ArxmlPdu* pdu = nullptr; // not owned
    uint32_t id = 0xFFFFFFFFu;
    std::string node;
    std::vector<uint32_t> values;
    double delaySeconds = 0;
};

// A LIN schedule table of a channel, its entries in table order.
struct ArxmlScheduleTable {
    std::string name;
    std::vector<ArxmlScheduleEntry> entries;
};

class ArxmlCluster final : public IArxmlCluster {
public:
    ArxmlCluster();
    ArxmlCluster(const ArxmlCluster&) = delete;
    ArxmlCluster& operator=(const ArxmlCluster&) = delete;
    ~ArxmlCluster() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    ArxmlClusterType GetClusterType() const override { return clusterType_; }
    uint64_t GetBaudrate() const override { return baudrate_; }
    uint64_t GetCanFdBaudrate() const override { return canFdBaudrate_; }
    const char* GetProtocolName() const override { return protocolName_.c_str(); }
    const char* GetProtocolVersion() const override { return protocolVersion_.c_str(); }
    size_t GetEcuCount() const override { return ecus_.size(); }
    IArxmlEcu* GetEcu(size_t index) const override;
    IArxmlEcu* FindEcuByName(const char* name) const override;
    size_t GetPduCount() const override { return pdus_.size(); }
    IArxmlPdu* GetPdu(size_t index) const override;
    IArxmlPdu* FindPduByName(const char* name) const override;

    // The model's own view of the ECUs (first of that name; null when none).
    ArxmlEcu* FindEcu(const char* name) const;
    // The model's own view of the PDUs (first of that name; null when none).
    ArxmlPdu* FindPdu(const char* name) const;

    // The path of the cluster element ("/Package/Name"); empty for a cluster
    // that was not read from a file.
    const std::string& GetPath() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    void SetName(std::string name) { name_ = std::move(name); }
    void SetClusterType(ArxmlClusterType type) { clusterType_ = type; }
    void SetBaudrate(uint64_t bitsPerSecond) { baudrate_ = bitsPerSecond; }
    void SetCanFdBaudrate(uint64_t bitsPerSecond) { canFdBaudrate_ = bitsPerSecond; }
    void SetProtocolName(std::string text) { protocolName_ = std::move(text); }
    void SetProtocolVersion(std::string text) { protocolVersion_ = std::move(text); }
    // The frame data of the last of this cluster's triggerings that carries
    // the PDU; null when none of them carries it. A PDU on two clusters has
    // records on each.
    const ArxmlFrameData* FindFrameData(const IArxmlPdu* pdu) const;
    // The frame data of every triggering of this cluster that carries the
    // PDU, in reading order; null when none does.
    const std::vector<ArxmlFrameData>* FindFrames(const IArxmlPdu* pdu) const;
    // Records a frame triggering of this cluster that carries the PDU (alone,
    // at the frame's start, until SetPlacements says otherwise).
    void AddFrameData(const ArxmlPdu* pdu, uint32_t id, uint16_t length, bool standard, bool extended,
                      bool canFd = false);
    // Where the last recorded frame of the PDU places it and the frame's
    // further PDUs; nothing for a PDU without frame data.
    void SetPlacements(const ArxmlPdu* pdu, const ArxmlPduPlacement& own, std::vector<ArxmlPduPlacement> more);
    // The ports of the last recorded frame of the PDU; nothing for a PDU
    // without frame data.
    void SetFramePorts(const ArxmlPdu* pdu, ArxmlFramePorts ports);
    // True when a frame triggering of the cluster sends a frame, with or
    // without PDU.
    bool CarriesFrames() const { return !frames_.empty() || !bareFrames_.empty(); }
    // True for a CAN cluster that carries frames: only the PDUs its frames
    // carry are messages of its bus.
    bool FramesMakeMessages() const { return clusterType_ == ArxmlClusterType::Can && CarriesFrames(); }
    // The PDUs that reach the bus only inside a PDU that a frame of this
    // cluster carries: the further PDUs of its frames, and the parts of the
    // PDUs carried (at any depth), unless a frame carries them themselves.
    // Without containers: not the parts of container PDUs, whose signals no
    // message shows.
    enum class Containers { Opened, Closed };
    std::unordered_set<const ArxmlPdu*> CarriedInside(Containers containers = Containers::Opened) const;
    // True when the cluster's list holds the PDU.
    bool Lists(const IArxmlPdu* pdu) const { return listed_.count(pdu) != 0; }
    // The frames the cluster's triggerings send without a PDU, in reading order.
    const std::vector<ArxmlBareFrame>& GetBareFrames() const { return bareFrames_; }
    void AddBareFrame(ArxmlBareFrame frame) { bareFrames_.push_back(std::move(frame)); }
    // The LIN schedule tables of the cluster's channels, in reading order.
    const std::vector<ArxmlScheduleTable>& GetScheduleTables() const { return scheduleTables_; }
    void AddScheduleTable(ArxmlScheduleTable table) { scheduleTables_.push_back(std::move(table)); }
    // Appends a non-null ECU, which the cluster then owns; null is ignored.
    void AddEcu(std::unique_ptr<ArxmlEcu> ecu);
    // Appends a non-null PDU, also one listed already; null is ignored.
    void AddPdu(ArxmlPdu* pdu);

private:
    std::string name_;
    std::string path_;
    ArxmlClusterType clusterType_ = ArxmlClusterType::Undefined;
    uint64_t baudrate_ = 0;
    uint64_t canFdBaudrate_ = 0;
    std::string protocolName_;
    std::string protocolVersion_;
    std::vector<std::unique_ptr<ArxmlEcu>> ecus_;
    std::vector<ArxmlPdu*> pdus_; // not owned
    // The first listed PDU of each name, so that a frame triggering finds its
    // PDU without walking the list.
    std::unordered_map<std::string, ArxmlPdu*> pduIndex_;
    std::unordered_set<const IArxmlPdu*> listed_;
    std::unordered_map<const IArxmlPdu*, std::vector<ArxmlFrameData>> frames_;
    std::vector<ArxmlBareFrame> bareFrames_;
    std::vector<ArxmlScheduleTable> scheduleTables_;
};
