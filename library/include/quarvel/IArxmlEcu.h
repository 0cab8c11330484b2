// An ECU found on a communication cluster: its ECU-INSTANCE values, its PDU
// groups (owned), the PDUs it sends and receives (not owned) and the
// requirements of its CAN or LIN controller.
#pragma once

#include "quarvel/ArxmlTypes.h"

#include <cstddef>
#include <cstdint>

class IArxmlPdu;
class IArxmlPduGroup;

class IArxmlEcu {
public:
    virtual ~IArxmlEcu() = default;

    // Back to the constructed values, PDU groups destroyed; the description
    // and the LIN master flag stay.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    // Type of the cluster the ECU was found on.
    virtual ArxmlClusterType GetClusterType() const = 0;
    virtual const char* GetLongName() const = 0;
    virtual const char* GetDescription() const = 0;
    virtual uint32_t GetDiagnosticAddress() const = 0;
    virtual bool IsSleepModeSupported() const = 0;
    virtual bool IsWakeUpOverBusSupported() const = 0;

    virtual size_t GetPduGroupCount() const = 0;
    // PDU group at index; null when out of range.
    virtual IArxmlPduGroup* GetPduGroup(size_t index) const = 0;
    // First PDU group of exactly that name; null when none.
    virtual IArxmlPduGroup* FindPduGroupByName(const char* name) const = 0;
    // PDUs the ECU sends.
    virtual size_t GetTxPduCount() const = 0;
    virtual IArxmlPdu* GetTxPdu(size_t index) const = 0;
    virtual IArxmlPdu* FindTxPduByName(const char* name) const = 0;
    // PDUs the ECU receives.
    virtual size_t GetRxPduCount() const = 0;
    virtual IArxmlPdu* GetRxPdu(size_t index) const = 0;
    virtual IArxmlPdu* FindRxPduByName(const char* name) const = 0;

    // CAN FD requirements of the controller; all 0 unless supported.
    virtual bool IsCanFdSupported() const = 0;
    virtual uint32_t GetCanFdMaxNumberOfTimeQuantaPerBit() const = 0;
    virtual float GetCanFdMaxSamplePoint() const = 0;
    virtual float GetCanFdMaxSyncJumpWidth() const = 0;
    virtual float GetCanFdMaxTrcvDelayCompensationOffset() const = 0;
    virtual uint32_t GetCanFdMinNumberOfTimeQuantaPerBit() const = 0;
    virtual float GetCanFdMinSamplePoint() const = 0;
    virtual float GetCanFdMinSyncJumpWidth() const = 0;
    virtual float GetCanFdMinTrcvDelayCompensationOffset() const = 0;
    virtual bool IsCanFdTxBitRateSwitch() const = 0;
    virtual bool IsCanWakeUpOverControllerSupported() const = 0;

    // Classic CAN requirements of the controller.
    virtual uint32_t GetCanMaxNumberOfTimeQuantaPerBit() const = 0;
    virtual float GetCanMaxSamplePoint() const = 0;
    virtual float GetCanMaxSyncJumpWidth() const = 0;
    virtual uint32_t GetCanMinNumberOfTimeQuantaPerBit() const = 0;
    virtual float GetCanMinSamplePoint() const = 0;
    virtual float GetCanMinSyncJumpWidth() const = 0;

    // LIN master values of the controller; the times as the file gives them,
    // in seconds.
    virtual const char* GetLinProtocolVersion() const = 0;
    virtual float GetLinTimeBase() const = 0;
    virtual float GetLinTimeBaseJitter() const = 0;
    virtual bool IsLinMaster() const = 0;
};
