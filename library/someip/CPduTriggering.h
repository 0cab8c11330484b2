// A PDU triggering of the Ethernet topology: the PDU of the ECU model it
// carries and the signals of that PDU it triggers, none owned. The link to
// the PDU runs both ways and is undone from either side, so neither keeps
// pointing at the other once one of them is cleared or destroyed.
#pragma once

#include "quarvel/IPduTriggering.h"

#include <string>
#include <utility>
#include <vector>

class CPdu;
class CSignal;

class CPduTriggering final : public IPduTriggering {
public:
    CPduTriggering() = default;
    CPduTriggering(const CPduTriggering&) = delete;
    CPduTriggering& operator=(const CPduTriggering&) = delete;
    ~CPduTriggering() override;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    IPdu* GetPdu() const override;
    size_t GetSignalCount() const override { return signals_.size(); }
    ISignal* GetSignal(size_t index) const override;

    void SetName(std::string name) { name_ = std::move(name); }
    // Links this triggering and the PDU both ways (the PDU's triggering
    // becomes this one), after undoing the link to an earlier PDU; null only
    // undoes. The signals of an earlier PDU are dropped.
    void SetPdu(CPdu* pdu);
    CPdu* GetLinkedPdu() const { return pdu_; }
    // Appends a signal of the linked PDU (not owned); null is ignored.
    void AddSignal(CSignal* signal);
    // Called by the PDU when it is cleared or destroyed: PDU null, signals emptied.
    void ForgetPdu();

private:
    std::string name_;
    CPdu* pdu_ = nullptr;             // not owned
    std::vector<CSignal*> signals_;   // not owned: signals of pdu_
};
