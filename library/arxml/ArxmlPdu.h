// A PDU of an ARXML file. The file object owns it; the PDU owns its signals
// and signal groups.
#pragma once

#include "quarvel/IArxmlPdu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class ArxmlSignal;
class ArxmlSignalGroup;

class ArxmlPdu final : public IArxmlPdu {
public:
    ArxmlPdu();
    ArxmlPdu(const ArxmlPdu&) = delete;
    ArxmlPdu& operator=(const ArxmlPdu&) = delete;
    ~ArxmlPdu() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    uint32_t GetId() const override { return id_; }
    uint16_t GetLength() const override { return length_; }
    bool IsStandardAddressing() const override { return standardAddressing_ != 0; }
    bool IsExtendedAddressing() const override { return extendedAddressing_ != 0; }
    const char* GetCanFrameRxBehavior() const override { return canFrameRxBehavior_.c_str(); }
    const char* GetCanFrameTxBehavior() const override { return canFrameTxBehavior_.c_str(); }

    size_t GetSignalCount() const override { return signals_.size(); }
    IArxmlSignal* GetSignal(size_t index) const override;
    IArxmlSignal* FindSignalByName(const char* name) const override;
    size_t GetSignalGroupCount() const override { return signalGroups_.size(); }
    IArxmlSignalGroup* GetSignalGroup(size_t index) const override;
    IArxmlSignalGroup* FindSignalGroupByName(const char* name) const override;

    double GetRepeatingTime() const override { return repeatingTime_; }
    bool HasRepeatingTime() const override { return hasRepeatingTime_ != 0; }
    double GetStartingTime() const override { return startingTime_; }
    bool HasStartingTime() const override { return hasStartingTime_ != 0; }
    uint8_t GetNumberOfRepetitions() const override { return numberOfRepetitions_; }
    bool HasNumberOfRepetitions() const override { return hasNumberOfRepetitions_ != 0; }
    double GetMinimumDelay() const override { return minimumDelay_; }
    bool HasMinimumDelay() const override { return hasMinimumDelay_ != 0; }
    uint16_t GetUnusedBitPattern() const override { return unusedBitPattern_; }

    // The model's own view of the signals (the same order as GetSignal).
    ArxmlSignal* GetArxmlSignal(size_t index) const;
    ArxmlSignal* FindSignal(const char* name) const;

    // The LENGTH of the PDU element itself, which a carrying frame's length
    // does not replace.
    uint16_t GetPduLength() const { return pduLength_; }
    // The PDU a secured PDU protects (its payload); null for other PDUs.
    const ArxmlPdu* GetPayload() const { return payload_; }
    // The PDUs that reach the bus inside this one: the parts of a multiplexed
    // PDU, the contained PDUs of a container PDU, the payload of a secured
    // PDU; in reading order, each once. Not owned.
    const std::vector<const ArxmlPdu*>& GetParts() const { return parts_; }
    // Adds the PDUs inside this one, at any depth, to reached: its parts, the
    // parts of each added part that opens (a predicate on const ArxmlPdu&)
    // lets through, and so on. A PDU that reached holds already is neither
    // added nor opened again, so that parts that name each other end.
    template <class Opens>
    void AddPartsTo(std::unordered_set<const ArxmlPdu*>& reached, Opens&& opens) const;

    void SetPayload(const ArxmlPdu* payload) { payload_ = payload; }
    // A container PDU: its parts are placed by headers at run time, so their
    // signals are not its own.
    bool IsContainer() const { return container_ != 0; }
    void SetContainer() { container_ = 1; }
    // Appends a part unless it is null, this PDU or listed already.
    void AddPart(const ArxmlPdu* part);
    void SetName(std::string name) { name_ = std::move(name); }
    void SetId(uint32_t id) { id_ = id; }
    void SetLength(uint16_t length) { length_ = length; }
    void SetPduLength(uint16_t length) { pduLength_ = length; }
    void SetStandardAddressing() { standardAddressing_ = 1; }
    void SetExtendedAddressing() { extendedAddressing_ = 1; }
    void SetCanFrameRxBehavior(const char* text);
    void SetCanFrameTxBehavior(const char* text);
    // Each appends a non-null object, which the PDU then owns; null is ignored.
    void AddSignal(std::unique_ptr<ArxmlSignal> signal);
    void AddSignalGroup(std::unique_ptr<ArxmlSignalGroup> group);

    // Each value setter also sets the value's presence flag.
    void SetRepeatingTime(double seconds);
    void SetStartingTime(double seconds);
    void SetNumberOfRepetitions(uint8_t count);
    void SetMinimumDelay(double seconds);
    void SetUnusedBitPattern(uint16_t pattern) { unusedBitPattern_ = pattern; }

private:
    std::string name_;
    uint32_t id_ = 0xFFFFFFFFu;
    uint16_t length_ = 0;
    uint16_t pduLength_ = 0;
    uint8_t standardAddressing_ = 0;
    uint8_t extendedAddressing_ = 0;
    uint8_t container_ = 0;
    std::string canFrameRxBehavior_;
    std::string canFrameTxBehavior_;
    std::vector<std::unique_ptr<ArxmlSignal>> signals_;
    std::vector<std::unique_ptr<ArxmlSignalGroup>> signalGroups_;
    double repeatingTime_ = 0;
    uint8_t hasRepeatingTime_ = 0;
    double startingTime_ = 0;
    uint8_t hasStartingTime_ = 0;
    uint8_t numberOfRepetitions_ = 0;
    uint8_t hasNumberOfRepetitions_ = 0;
    double minimumDelay_ = 0;
    uint8_t hasMinimumDelay_ = 0;
    uint16_t unusedBitPattern_ = 0;
    const ArxmlPdu* payload_ = nullptr; // not owned
    std::vector<const ArxmlPdu*> parts_;  // not owned
};

template <class Opens>
void ArxmlPdu::AddPartsTo(std::unordered_set<const ArxmlPdu*>& reached, Opens&& opens) const
{
    std::vector<const ArxmlPdu*> open{this};
    while (!open.empty()) {
        const ArxmlPdu* pdu = open.back();
        open.pop_back();
        for (const ArxmlPdu* part : pdu->GetParts()) {
            if (reached.insert(part).second && opens(*part)) {
                open.push_back(part);
            }
        }
    }
}
