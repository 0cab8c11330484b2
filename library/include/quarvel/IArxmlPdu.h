// A PDU of an AUTOSAR system description with its timing, the frame data of
// the frame triggerings that carry it and its signals and signal groups
// (owned).
#pragma once

#include <cstddef>
#include <cstdint>

class IArxmlSignal;
class IArxmlSignalGroup;

class IArxmlPdu {
public:
    virtual ~IArxmlPdu() = default;

    // Back to the constructed values, signals and groups destroyed; the two
    // addressing flags and the two behaviour texts stay.
    virtual void Clear() = 0;
    virtual const char* GetName() const = 0;
    // IDENTIFIER of the last frame triggering that carries the PDU;
    // 0xFFFFFFFF when none.
    virtual uint32_t GetId() const = 0;
    // Length in bytes: the PDU's LENGTH, or the FRAME-LENGTH of the last
    // carrying frame.
    virtual uint16_t GetLength() const = 0;
    virtual bool IsStandardAddressing() const = 0;
    virtual bool IsExtendedAddressing() const = 0;
    virtual const char* GetCanFrameRxBehavior() const = 0;
    virtual const char* GetCanFrameTxBehavior() const = 0;

    virtual size_t GetSignalCount() const = 0;
    // Signal at index; null when out of range.
    virtual IArxmlSignal* GetSignal(size_t index) const = 0;
    // First signal of exactly that name; null when none.
    virtual IArxmlSignal* FindSignalByName(const char* name) const = 0;
    // Signal groups (release 3 only).
    virtual size_t GetSignalGroupCount() const = 0;
    virtual IArxmlSignalGroup* GetSignalGroup(size_t index) const = 0;
    virtual IArxmlSignalGroup* FindSignalGroupByName(const char* name) const = 0;

    // Timing values as written; each counts only when its flag is set.
    virtual double GetRepeatingTime() const = 0;
    virtual bool HasRepeatingTime() const = 0;
    virtual double GetStartingTime() const = 0;
    virtual bool HasStartingTime() const = 0;
    virtual uint8_t GetNumberOfRepetitions() const = 0;
    virtual bool HasNumberOfRepetitions() const = 0;
    virtual double GetMinimumDelay() const = 0;
    virtual bool HasMinimumDelay() const = 0;
    // UNUSED-BIT-PATTERN; 0 when absent.
    virtual uint16_t GetUnusedBitPattern() const = 0;
};
