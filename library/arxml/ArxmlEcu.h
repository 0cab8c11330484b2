// An ECU of an ARXML cluster. The cluster owns it; the ECU owns its PDU
// groups, the PDUs of its sent and received lists belong to the file object.
#pragma once

#include "quarvel/IArxmlEcu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Declared only, so code that destroys the group list must be compiled where ArxmlPduGroup is
// complete; this is why the constructor and destructor are not defaulted here.
class ArxmlPdu;
class ArxmlPduGroup;

// The values that identify a LIN slave on its bus: its NADs and its product
// id. Each is kept with whether the file gives it.
struct ArxmlLinSlaveIdentity {
    // The values index both arrays below. Count is their size and not a value itself, so a new
    // entry goes before it; passing Count to a method would reach past the end.
    enum Value { ConfiguredNad, InitialNad, SupplierId, FunctionId, VariantId, Count };
    uint32_t values[Count] = {};
    // Needed because 0 can be a real value: the number alone does not tell "given as 0" from "not
    // in the file".
    bool given[Count] = {};

    bool Has(Value value) const { return given[value]; }
    // Gives 0 for a value that was not given; ask Has first where the difference matters.
    uint32_t Get(Value value) const { return values[value]; }
    // A later call for the same value replaces the earlier number. Setting 0 also counts as given.
    void Set(Value value, uint32_t number)
    {
        values[value] = number;
        given[value] = true;
    }
};

// One ECU as the interface shows it: const getters for users, setters for the readers. The setters
// store what they get without a range check. Apart from the LIN slave values, the ECU does not
// record whether a number was given, so 0 can mean either "not read" or "read as 0".
class ArxmlEcu final : public IArxmlEcu {
public:
    ArxmlEcu();
    // Copying is ruled out because the groups are held by unique_ptr and other objects may keep a
    // plain pointer to the ECU. With the copies deleted there are no implicit moves either, so an
    // ECU stays at its address.
    ArxmlEcu(const ArxmlEcu&) = delete;
    ArxmlEcu& operator=(const ArxmlEcu&) = delete;
    ~ArxmlEcu() override;

    void Clear() override;
    // The text getters return the string's own buffer. Such a pointer ends with the next set of
    // that text, with a Clear that empties it, or with the ECU; copy the text to keep it longer.
    const char* GetName() const override { return name_.c_str(); }
    ArxmlClusterType GetClusterType() const override { return clusterType_; }
    const char* GetLongName() const override { return longName_.c_str(); }
    const char* GetDescription() const override { return description_.c_str(); }
    uint32_t GetDiagnosticAddress() const override { return diagnosticAddress_; }
    bool IsSleepModeSupported() const override { return sleepModeSupported_ != 0; }
    bool IsWakeUpOverBusSupported() const override { return wakeUpOverBusSupported_ != 0; }

    // Valid indexes run from 0 to this count minus 1, in the order in which the groups were added.
    size_t GetPduGroupCount() const override { return pduGroups_.size(); }
    IArxmlPduGroup* GetPduGroup(size_t index) const override;
    IArxmlPduGroup* FindPduGroupByName(const char* name) const override;
    // Counts entries, not distinct PDUs: a PDU added twice counts twice.
    size_t GetTxPduCount() const override { return txPdus_.size(); }
    IArxmlPdu* GetTxPdu(size_t index) const override;
    IArxmlPdu* FindTxPduByName(const char* name) const override;
    size_t GetRxPduCount() const override { return rxPdus_.size(); }
    IArxmlPdu* GetRxPdu(size_t index) const override;
    IArxmlPdu* FindRxPduByName(const char* name) const override;

    bool IsCanFdSupported() const override { return canFdSupported_ != 0; }
    uint32_t GetCanFdMaxNumberOfTimeQuantaPerBit() const override { return canFdMaxTimeQuanta_; }
    float GetCanFdMaxSamplePoint() const override { return canFdMaxSamplePoint_; }
    float GetCanFdMaxSyncJumpWidth() const override { return canFdMaxSyncJumpWidth_; }
    float GetCanFdMaxTrcvDelayCompensationOffset() const override { return canFdMaxDelayCompensation_; }
    uint32_t GetCanFdMinNumberOfTimeQuantaPerBit() const override { return canFdMinTimeQuanta_; }
    float GetCanFdMinSamplePoint() const override { return canFdMinSamplePoint_; }
    float GetCanFdMinSyncJumpWidth() const override { return canFdMinSyncJumpWidth_; }
    float GetCanFdMinTrcvDelayCompensationOffset() const override { return canFdMinDelayCompensation_; }
    bool IsCanFdTxBitRateSwitch() const override { return canFdTxBitRateSwitch_ != 0; }
    bool IsCanWakeUpOverControllerSupported() const override { return canWakeUpOverController_ != 0; }

    uint32_t GetCanMaxNumberOfTimeQuantaPerBit() const override { return canMaxTimeQuanta_; }
    float GetCanMaxSamplePoint() const override { return canMaxSamplePoint_; }
    float GetCanMaxSyncJumpWidth() const override { return canMaxSyncJumpWidth_; }
    uint32_t GetCanMinNumberOfTimeQuantaPerBit() const override { return canMinTimeQuanta_; }
    float GetCanMinSamplePoint() const override { return canMinSamplePoint_; }
    float GetCanMinSyncJumpWidth() const override { return canMinSyncJumpWidth_; }

    const char* GetLinProtocolVersion() const override { return linProtocolVersion_.c_str(); }
    float GetLinTimeBase() const override { return linTimeBase_; }
    float GetLinTimeBaseJitter() const override { return linTimeBaseJitter_; }
    bool IsLinMaster() const override { return linMaster_ != 0; }

    // ---- Filled by the readers -------------------------------------------
    void SetName(std::string name) { name_ = std::move(name); }
    // The type is set by whoever creates the ECU, not by reading its ECU-INSTANCE.
    void SetClusterType(ArxmlClusterType type) { clusterType_ = type; }
    void SetLongName(std::string text) { longName_ = std::move(text); }
    void SetDescription(std::string text) { description_ = std::move(text); }
    void SetDiagnosticAddress(uint32_t address) { diagnosticAddress_ = address; }
    // The flag setters come in pairs so that a "false" in the file can overwrite an earlier
    // "true"; a flag that is never set reads as not supported.
    void SetSleepModeSupported() { sleepModeSupported_ = 1; }
    void SetSleepModeNotSupported() { sleepModeSupported_ = 0; }
    void SetWakeUpOverBusSupported() { wakeUpOverBusSupported_ = 1; }
    void SetWakeUpOverBusNotSupported() { wakeUpOverBusSupported_ = 0; }
    // Appends a non-null group, which the ECU then owns; null is ignored.
    void AddPduGroup(std::unique_ptr<ArxmlPduGroup> group);
    // Each appends a non-null PDU, also one listed already; null is ignored.
    void AddTxPdu(ArxmlPdu* pdu);
    void AddRxPdu(ArxmlPdu* pdu);

    // Has no counterpart: once set, CAN FD support goes back to false only through Clear.
    void SetCanFdSupported() { canFdSupported_ = 1; }
    void SetCanFdMaxNumberOfTimeQuantaPerBit(uint32_t value) { canFdMaxTimeQuanta_ = value; }
    void SetCanFdMaxSamplePoint(float value) { canFdMaxSamplePoint_ = value; }
    void SetCanFdMaxSyncJumpWidth(float value) { canFdMaxSyncJumpWidth_ = value; }
    void SetCanFdMaxTrcvDelayCompensationOffset(float value) { canFdMaxDelayCompensation_ = value; }
    void SetCanFdMinNumberOfTimeQuantaPerBit(uint32_t value) { canFdMinTimeQuanta_ = value; }
    void SetCanFdMinSamplePoint(float value) { canFdMinSamplePoint_ = value; }
    void SetCanFdMinSyncJumpWidth(float value) { canFdMinSyncJumpWidth_ = value; }
    void SetCanFdMinTrcvDelayCompensationOffset(float value) { canFdMinDelayCompensation_ = value; }
    void SetCanFdTxBitRateSwitch() { canFdTxBitRateSwitch_ = 1; }
    void SetCanFdNoTxBitRateSwitch() { canFdTxBitRateSwitch_ = 0; }
    void SetCanWakeUpOverControllerSupported() { canWakeUpOverController_ = 1; }
    void SetCanWakeUpOverControllerNotSupported() { canWakeUpOverController_ = 0; }
    void SetCanMaxNumberOfTimeQuantaPerBit(uint32_t value) { canMaxTimeQuanta_ = value; }
    void SetCanMaxSamplePoint(float value) { canMaxSamplePoint_ = value; }
    void SetCanMaxSyncJumpWidth(float value) { canMaxSyncJumpWidth_ = value; }
    void SetCanMinNumberOfTimeQuantaPerBit(uint32_t value) { canMinTimeQuanta_ = value; }
    void SetCanMinSamplePoint(float value) { canMinSamplePoint_ = value; }
    void SetCanMinSyncJumpWidth(float value) { canMinSyncJumpWidth_ = value; }
    void SetLinProtocolVersion(std::string text) { linProtocolVersion_ = std::move(text); }
    void SetLinTimeBase(float value) { linTimeBase_ = value; }
    void SetLinTimeBaseJitter(float value) { linTimeBaseJitter_ = value; }
    // Has no counterpart, and Clear leaves the flag alone, so an ECU once marked as master stays
    // one for its lifetime.
    void SetLinMaster() { linMaster_ = 1; }
    const ArxmlLinSlaveIdentity& GetLinSlaveIdentity() const { return linSlave_; }
    // Gives write access to the values in place. The reference stays valid as long as the ECU, but
    // Clear resets the values behind it to "not given".
    ArxmlLinSlaveIdentity& LinSlaveIdentity() { return linSlave_; }

private:
    // Clear resets the fields one by one, so a field added below also needs its line there, or an
    // old value survives into the next reading.
    std::string name_;
    ArxmlClusterType clusterType_ = ArxmlClusterType::Undefined;
    std::string longName_;
    std::string description_;
    uint32_t diagnosticAddress_ = 0;
    uint8_t linMaster_ = 0;
    uint8_t sleepModeSupported_ = 0;
    uint8_t wakeUpOverBusSupported_ = 0;
    // Holding pointers keeps each group at its address while the vector grows, so a reference to a
    // group stays good when more are added.
    std::vector<std::unique_ptr<ArxmlPduGroup>> pduGroups_;
    std::vector<ArxmlPdu*> txPdus_; // not owned
    std::vector<ArxmlPdu*> rxPdus_; // not owned
    // The CAN FD limits that follow are kept apart from the classic CAN ones further down, since a
    // controller can give both under the same tags.
    uint8_t canFdSupported_ = 0;
    uint32_t canFdMaxTimeQuanta_ = 0;
    float canFdMaxSamplePoint_ = 0;
    float canFdMaxSyncJumpWidth_ = 0;
    float canFdMaxDelayCompensation_ = 0;
    uint32_t canFdMinTimeQuanta_ = 0;
    float canFdMinSamplePoint_ = 0;
    float canFdMinSyncJumpWidth_ = 0;
    float canFdMinDelayCompensation_ = 0;
    uint8_t canFdTxBitRateSwitch_ = 0;
    uint8_t canWakeUpOverController_ = 0;
    uint32_t canMaxTimeQuanta_ = 0;
    float canMaxSamplePoint_ = 0;
    float canMaxSyncJumpWidth_ = 0;
    uint32_t canMinTimeQuanta_ = 0;
    float canMinSamplePoint_ = 0;
    float canMinSyncJumpWidth_ = 0;
    std::string linProtocolVersion_;
    float linTimeBase_ = 0;
    float linTimeBaseJitter_ = 0;
    // Filled for a controller without LIN master values; for a master the values stay "not given".
    ArxmlLinSlaveIdentity linSlave_;
};
