// A PDU of a PDU group of the SOME/IP service database, with its signals
// (owned) and its timing.
#pragma once

#include "quarvel/IPdu.h"

#include "someip/CSignal.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CPduTriggering;

class CPdu final : public IPdu {
public:
    CPdu() = default;
    CPdu(const CPdu&) = delete;
    CPdu& operator=(const CPdu&) = delete;
    // Undoes the links of every triggering that carries this PDU.
    ~CPdu() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    uint16_t GetLength() const override { return length_; }
    size_t GetSignalCount() const override { return signals_.size(); }
    ISignal* GetSignal(size_t index) const override;
    ISignal* FindSignalByName(const char* name) const override;
    double GetTimeOffset() const override { return timeOffset_; }
    double GetTimePeriod() const override { return timePeriod_; }
    uint16_t GetUnusedBitPattern() const override { return unusedBitPattern_; }
    IPduTriggering* GetPduTriggering() const override { return triggering_; }
    PduKind GetPduKind() const override { return kind_; }
    const char* GetPduKindName() const override { return kindName_.c_str(); }

    void SetName(std::string name) { name_ = std::move(name); }
    void SetLength(uint16_t length) { length_ = length; }
    // Takes ownership of a non-null signal and appends it.
    void AddSignal(CSignal* signal);
    void SetTimeOffset(double offset) { timeOffset_ = offset; }
    void SetTimePeriod(double period) { timePeriod_ = period; }
    void SetUnusedBitPattern(uint16_t pattern) { unusedBitPattern_ = pattern; }
    // triggering is not owned.
    void SetPduTriggering(IPduTriggering* triggering) { triggering_ = triggering; }
    // Called by a triggering that links this PDU: it becomes the PDU's
    // triggering and is told when the PDU is cleared or destroyed.
    void AttachTriggering(CPduTriggering* triggering);
    // Called by a triggering that drops its link: no longer told, and no
    // longer the PDU's triggering.
    void DetachTriggering(CPduTriggering* triggering);
    // The kind whose element name equals the whole name (None for any other),
    // the name kept as the kind name.
    void SetKindFromName(std::string_view elementName);

    // The kind of an element name; None for any other name.
    static PduKind KindOfName(std::string_view elementName);

private:
    // Every linked triggering forgets this PDU; no triggering stays.
    void ReleaseTriggerings();

    std::string name_;
    uint16_t length_ = 0;
    std::vector<std::unique_ptr<CSignal>> signals_; // owned
    double timeOffset_ = 0;
    double timePeriod_ = 0;
    uint16_t unusedBitPattern_ = 0;
    IPduTriggering* triggering_ = nullptr; // not owned
    // Every triggering linked to this PDU (not owned); several identifiers
    // may carry one PDU, the last one linked being triggering_.
    std::vector<CPduTriggering*> linkedTriggerings_;
    PduKind kind_ = PduKind::None;
    std::string kindName_;
};
