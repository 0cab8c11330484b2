// A PDU group (I-SIGNAL-I-PDU-GROUP) of an ECU of the SOME/IP service
// database, with its direction, mode and PDUs (owned).
#pragma once

#include "quarvel/INode.h"

#include "someip/CPdu.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CNode final : public INode {
public:
    CNode() = default;
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    void Clear() override;
    const char* GetName() const override { return name_.c_str(); }
    CommunicationDirection GetCommunicationDirection() const override { return direction_; }
    const char* GetCommunicationDirectionText() const override { return directionText_.c_str(); }
    CommunicationMode GetCommunicationMode() const override { return mode_; }
    const char* GetCommunicationModeText() const override { return modeText_.c_str(); }
    size_t GetPduCount() const override { return pdus_.size(); }
    IPdu* GetPdu(size_t index) const override;
    IPdu* FindPduByName(const char* name) const override;

    void SetName(std::string name) { name_ = std::move(name); }
    // Sets the code with its text ("out", "in"; empty for None).
    void SetCommunicationDirection(CommunicationDirection direction);
    // Sets the code with its text ("canTransmitAll", "canReceiveAll"; empty for None).
    void SetCommunicationMode(CommunicationMode mode);
    // Takes ownership of a non-null PDU and appends it.
    void AddPdu(CPdu* pdu);

private:
    std::string name_;
    CommunicationDirection direction_ = CommunicationDirection::None;
    std::string directionText_;
    CommunicationMode mode_ = CommunicationMode::None;
    std::string modeText_;
    std::vector<std::unique_ptr<CPdu>> pdus_; // owned
};
