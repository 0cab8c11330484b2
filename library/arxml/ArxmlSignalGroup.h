// A signal group of an ARXML PDU (release 3). Its PDU owns it; the member
// signals belong to the PDU.
#pragma once

#include "quarvel/IArxmlSignalGroup.h"

#include <string>
#include <utility>
#include <vector>

class ArxmlPdu;
class ArxmlSignal;

class ArxmlSignalGroup final : public IArxmlSignalGroup {
public:
    ArxmlSignalGroup() = default;
    ArxmlSignalGroup(const ArxmlSignalGroup&) = delete;
    ArxmlSignalGroup& operator=(const ArxmlSignalGroup&) = delete;
    ~ArxmlSignalGroup() override = default;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    size_t GetSignalCount() const override { return signals_.size(); }
    IArxmlSignal* GetSignal(size_t index) const override;
    IArxmlSignal* FindSignalByName(const char* name) const override;
    IArxmlPdu* GetPdu() const override;

    void SetName(std::string name) { name_ = std::move(name); }
    // Appends a non-null member; null is ignored.
    void AddSignal(ArxmlSignal* signal);
    void SetPdu(ArxmlPdu* pdu) { pdu_ = pdu; }

private:
    std::string name_;
    std::vector<ArxmlSignal*> signals_; // not owned
    ArxmlPdu* pdu_ = nullptr;           // not owned: the owner
};
